/*
 * Draws one of several icons from triangles, rectangles, rings and lines. Coordinates are
 * fractions of the box's shorter side, measured from its centre with y pointing up, so an icon
 * keeps its proportions in a box of any shape. The element's transform is passed along with each
 * draw call.
 */
#include "ui/ShapeIcon.h"

#include <algorithm>
#include <cmath>
#include <array>

#include "platform/render/Renderer.h"

void ShapeIcon::OnDraw(const UiDrawContext& context, Color color)
{
    Renderer* r = context.renderer;
    if (!r) {
        return;
    }
    const Rect& box = context.rect;
    // The shorter side sets the scale: in a 200 by 100 box s is 100 and the icon sits in the
    // middle, with room left over at both sides.
    const float s = std::min(box.width, box.height);
    const Vector2 c = box.Center();
    const Affine2D& t = context.transform;
    auto P = [&](float x, float y) { return Vector2 { c.x + x * s, c.y + y * s }; };
    const float stroke = s * 0.11f;

    switch (m_shape) {
    case Shape::Play:
        r->FillTriangle(P(-0.28f, -0.36f), P(0.38f, 0), P(-0.28f, 0.36f), color, t);
        break;
    case Shape::Pause:
        // The bars span -0.3 to -0.1 and 0.1 to 0.3, which leaves a gap as wide as one bar.
        r->DrawRoundedRect({ c.x - 0.3f * s, c.y - 0.36f * s, 0.2f * s, 0.72f * s }, { 0.05f * s }, color, t);
        r->DrawRoundedRect({ c.x + 0.1f * s, c.y - 0.36f * s, 0.2f * s, 0.72f * s }, { 0.05f * s }, color, t);
        break;
    case Shape::Home:
        // The roof's base lies at 0.02 and the walls below reach up to 0.04, so the two overlap a
        // little and no seam opens between them.
        r->FillTriangle(P(-0.44f, 0.02f), P(0.44f, 0.02f), P(0, 0.42f), color, t);
        r->FillRect({ c.x - 0.3f * s, c.y - 0.4f * s, 0.6f * s, 0.44f * s }, color, t);
        break;
    case Shape::Restart: {
        r->DrawRing(c, 0.3f * s, stroke, color, t, 60, 280);
        const float a = 60.f * Mathf::DEG2RAD;
        // The arrow head is placed on the ring at 60 degrees, the angle also given to DrawRing.
        // With s at 100 that point is 15 right of the centre and about 26 above it.
        const Vector2 tip { c.x + std::cos(a) * 0.3f * s, c.y + std::sin(a) * 0.3f * s };
        r->FillTriangle({ tip.x - 0.17f * s, tip.y + 0.05f * s }, { tip.x + 0.1f * s, tip.y + 0.14f * s }, { tip.x + 0.04f * s, tip.y - 0.16f * s }, color, t);
        break;
    }
    case Shape::Speaker: {
        const Vector2 body[] = { P(-0.38f, -0.13f), P(-0.2f, -0.13f), P(0.04f, -0.34f), P(0.04f, 0.34f), P(-0.2f, 0.13f), P(-0.38f, 0.13f) };
        r->FillPolygon(body, color, t);
        // Both arcs share a centre just inside the body's right edge, so they read as waves
        // spreading from it.
        r->DrawRing(P(0.02f, 0), 0.2f * s, stroke * 0.7f, color, t, -45, 90);
        r->DrawRing(P(0.02f, 0), 0.36f * s, stroke * 0.7f, color, t, -45, 90);
        break;
    }
    case Shape::Slash:
        r->DrawLine(P(-0.42f, -0.42f), P(0.42f, 0.42f), stroke * 1.1f, color, t, LineCap::Round);
        break;
    case Shape::Vibrate:
        // The fill has zero alpha, so only the border shows and the body is an outline.
        r->DrawRoundedRect({ c.x - 0.17f * s, c.y - 0.33f * s, 0.34f * s, 0.66f * s }, { 0.07f * s, stroke * 0.6f, color }, color.WithAlpha(0), t);
        r->FillCircle(P(0, -0.22f), 0.035f * s, color, t);
        // The sign mirrors the lines to both sides; the outer ones are shorter, 0.2 against 0.32
        // of the side.
        for (float side : { -1.f, 1.f }) {
            r->DrawLine(P(side * 0.29f, -0.16f), P(side * 0.29f, 0.16f), stroke * 0.55f, color, t, LineCap::Round);
            r->DrawLine(P(side * 0.41f, -0.1f), P(side * 0.41f, 0.1f), stroke * 0.55f, color, t, LineCap::Round);
        }
        break;
    case Shape::Star: {
        // On the stack: an icon is drawn every frame it is dirty, and a frame allocates nothing.
        std::array<Vector2, 10> points {};
        for (size_t i = 0; i < points.size(); ++i) {
            // Even points lie on the outer radius and odd ones on the inner, 36 degrees apart.
            // Point 0 is at 90 degrees, so a tip points straight up, and point 1 is the notch at
            // 126 degrees.
            const float radius = (i % 2 == 0 ? 0.44f : 0.19f) * s;
            const float angle = (90.f + 36.f * static_cast<float>(i)) * Mathf::DEG2RAD;
            points[i] = { c.x + std::cos(angle) * radius, c.y + std::sin(angle) * radius };
        }
        // A star is not convex: a fan of triangles from its centre.
        for (size_t i = 0; i < points.size(); ++i) {
            // The remainder closes the outline: point 9 is joined to point 0.
            r->FillTriangle(c, points[i], points[(i + 1) % points.size()], color, t);
        }
        break;
    }
    case Shape::Cash:
        r->DrawRoundedRect({ c.x - 0.44f * s, c.y - 0.26f * s, 0.88f * s, 0.52f * s }, { 0.08f * s }, color, t);
        r->FillCircle(c, 0.14f * s, color.WithAlpha(0.0f), t);
        // The ring has a fixed colour to stand out from the plate, but takes its alpha from
        // `color` so that it fades with the icon.
        r->DrawRing(c, 0.14f * s, stroke * 0.6f, Color::FromRgb(0x14532D).WithAlpha(color.a), t);
        break;
    case Shape::Close:
        r->DrawLine(P(-0.3f, -0.3f), P(0.3f, 0.3f), stroke, color, t, LineCap::Round);
        r->DrawLine(P(-0.3f, 0.3f), P(0.3f, -0.3f), stroke, color, t, LineCap::Round);
        break;
    case Shape::Trophy:
        // The cup's corner radius is half its height, so its ends are fully round. The stem
        // reaches from -0.26 up to 0, slightly into the cup, and stands on the foot, whose top is
        // at -0.26.
        r->DrawRoundedRect({ c.x - 0.28f * s, c.y - 0.02f * s, 0.56f * s, 0.4f * s }, { 0.2f * s }, color, t);
        r->FillRect({ c.x - 0.06f * s, c.y - 0.26f * s, 0.12f * s, 0.26f * s }, color, t);
        r->DrawRoundedRect({ c.x - 0.22f * s, c.y - 0.4f * s, 0.44f * s, 0.14f * s }, { 0.05f * s }, color, t);
        break;
    }
}
