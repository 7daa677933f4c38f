/*
 * Draws one image per call by choosing among a partial fill, a panel, a nine-slice and a plain
 * textured rect. OnDraw first settles the sprite and the rect, then handles partial fills, and
 * only full images reach the ordinary paths at its end. Panels go through DrawPanel and radial
 * fills through DrawRadial. Drawing changes no member, so fades and tints are worked out afresh
 * each time.
 */
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/Renderer.h"

namespace {

QuadColors Tinted(const QuadColors& q, Color c)
{
    return { q.bottomLeft * c, q.bottomRight * c, q.topRight * c, q.topLeft * c };
}

bool IsPlainRect(const RoundedRectStyle& s) { return s.radius <= 0 && s.borderWidth <= 0 && !s.hasShadow; }

// The rect fitted inside `rect` with the sprite's aspect ratio, centred.
Rect FitAspect(const Rect& rect, float spriteW, float spriteH)
{
    // An empty size has no usable ratio and would divide by zero, so the rect is returned as it
    // came.
    if (spriteW <= 0 || spriteH <= 0 || rect.width <= 0 || rect.height <= 0) {
        return rect;
    }
    const float aspect = spriteW / spriteH;
    Rect r = rect;
    // A rect wider than the sprite loses width, otherwise height. A square sprite in a 200 by 100
    // rect has aspect 1 against 2, so the width becomes 100 and x moves right by 50.
    if (rect.width / rect.height > aspect) {
        r.width = rect.height * aspect;
        r.x = rect.x + (rect.width - r.width) / 2;
    } else {
        r.height = rect.width / aspect;
        r.y = rect.y + (rect.height - r.height) / 2;
    }
    return r;
}

// Encloses the transformed rect in an axis-aligned box. All four corners are checked, because
// under rotation any of them can be the outermost.
Rect WorldBounds(const Rect& r, const Affine2D& m)
{
    const Vector2 c[4] = { m.Apply({ r.XMin(), r.YMin() }), m.Apply({ r.XMax(), r.YMin() }), m.Apply({ r.XMax(), r.YMax() }),
                           m.Apply({ r.XMin(), r.YMax() }) };
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return { x0, y0, x1 - x0, y1 - y0 };
}

} // namespace

void UiImage::OnDraw(const UiDrawContext& context, Color color)
{
    Renderer* renderer = context.renderer;
    if (!renderer) {
        return;
    }
    // An invalid sprite counts as none, so the panel is drawn in its place.
    const Sprite* sprite = GetActiveSprite() && GetActiveSprite()->IsValid() ? GetActiveSprite().get() : nullptr;
    Rect rect = context.rect;
    // Sliced images are left out, since nine-slicing is there to stretch to the whole rect.
    if (sprite && m_preserveAspect && m_type != Type::Sliced) {
        rect = FitAspect(rect, sprite->PixelWidth(), sprite->PixelHeight());
    }

    if (m_type == Type::Filled && m_fillAmount < 1.f) {
        if (m_fillAmount <= 0.f) {
            return;
        }
        if (m_fillMethod == FillMethod::Radial360) {
            DrawRadial(context, rect, color, sprite);
            return;
        }
        // Linear fills cut the rect (and the sprite's uv) along one axis.
        Rect part = rect;
        UvRect uv = sprite ? sprite->uv : UvRect { };
        const bool fromFar = m_fillOrigin == 1;
        // The uv range shrinks by the same share as the rect, so the sprite is uncovered rather
        // than squeezed. At 0.25 from the right, a width of 200 leaves x from 150 to 200 and, for
        // a full texture, u from 0.75 to 1.
        if (m_fillMethod == FillMethod::Horizontal) {
            part.width = rect.width * m_fillAmount;
            const float du = (uv.u1 - uv.u0) * m_fillAmount;
            if (fromFar) {
                part.x = rect.XMax() - part.width;
                uv.u0 = uv.u1 - du;
            } else {
                uv.u1 = uv.u0 + du;
            }
        } else {
            part.height = rect.height * m_fillAmount;
            const float dv = (uv.v1 - uv.v0) * m_fillAmount;
            // Here v runs down while y runs up, so v1 belongs to the bottom edge. With v from 0 to
            // 1 and a fill of 0.25, filling from the top keeps v 0 to 0.25 and from the bottom
            // 0.75 to 1.
            if (fromFar) {
                part.y = rect.YMax() - part.height;
                uv.v1 = uv.v0 + dv;
            } else {
                uv.v0 = uv.v1 - dv;
            }
        }
        if (sprite) {
            renderer->DrawTexture(*sprite->texture, part, uv, color, context.transform);
        } else if (IsPlainRect(m_shape)) {
            DrawPanel(context, part, color);
        } else {
            // A rounded bar fills by clipping, so its ends keep their shape.
            renderer->PushClipRect(WorldBounds(part, context.transform));
            DrawPanel(context, rect, color);
            renderer->PopClipRect();
        }
        return;
    }

    if (!sprite) {
        DrawPanel(context, rect, color);
        return;
    }
    if (m_type == Type::Sliced && !sprite->border.IsZero()) {
        renderer->DrawNineSlice(*sprite->texture, rect, sprite->uv, sprite->border, color, context.transform, m_borderScale);
    } else {
        renderer->DrawTexture(*sprite->texture, rect, sprite->uv, color, context.transform);
    }
}

void UiImage::DrawPanel(const UiDrawContext& context, const Rect& rect, Color color)
{
    Renderer& renderer = *context.renderer;
    if (IsPlainRect(m_shape)) {
        if (m_gradient) {
            renderer.FillRect(rect, Tinted(*m_gradient, color), context.transform);
        } else {
            renderer.FillRect(rect, color, context.transform);
        }
        return;
    }
    // Works on a copy; fading m_shape itself would darken it further with each frame.
    RoundedRectStyle style = m_shape;
    // The border has its own colour and takes only the group alpha, so 0.8 under a group of 0.5
    // draws at 0.4. The shadow follows the fill's alpha instead.
    style.borderColor.a *= context.alpha;
    style.shadow.color.a *= color.a;
    if (m_gradient) {
        renderer.DrawRoundedRect(rect, style, Tinted(*m_gradient, color), context.transform);
    } else {
        renderer.DrawRoundedRect(rect, style, color, context.transform);
    }
}

void UiImage::DrawRadial(const UiDrawContext& context, const Rect& rect, Color color, const Sprite* sprite)
{
    // A fan from the centre to points on the rect's edge, with the corners inserted exactly.
    constexpr int MAX_POINTS = 100;
    constexpr float STEP_DEGREES = 5;
    // Degrees run counter-clockwise from the right, indexed by fill origin: bottom, right, top,
    // left.
    static constexpr float ORIGIN_DEGREES[4] = { 270, 0, 90, 180 };
    const float start = ORIGIN_DEGREES[std::clamp(m_fillOrigin, 0, 3)];
    // Clockwise is a negative sweep. A quarter from the bottom goes from 270 by -90 to 180, the
    // left side.
    const float sweep = 360.f * m_fillAmount * (m_fillClockwise ? -1.f : 1.f);
    const Vector2 c = rect.Center();
    const float hw = rect.width / 2, hh = rect.height / 2;
    // Also protects the divisions by width and height in vertexAt.
    if (hw <= 0 || hh <= 0) {
        return;
    }
    const float cornerDegrees[4] = { std::atan2(hh, hw) * Mathf::RAD2DEG, 180 - std::atan2(hh, hw) * Mathf::RAD2DEG,
                                     180 + std::atan2(hh, hw) * Mathf::RAD2DEG, 360 - std::atan2(hh, hw) * Mathf::RAD2DEG };

    std::array<float, MAX_POINTS> offsets { };
    int count = 0;
    const float total = std::fabs(sweep);
    // A partial fill stays below 360 degrees, so there are at most 72 steps; four corners and the
    // end bring that to 77, within the array.
    for (float a = 0; a < total && count < MAX_POINTS - 6; a += STEP_DEGREES) {
        offsets[size_t(count++)] = a;
    }
    for (float corner : cornerDegrees) {
        // Offset of the corner along the sweep direction from the start angle.
        float d = sweep < 0 ? start - corner : corner - start;
        // The double fmod brings negative offsets into 0 to 360: clockwise from 270, the corner at
        // 315 gives -45, hence 315.
        d = std::fmod(std::fmod(d, 360.f) + 360.f, 360.f);
        // Corners outside the sweep are skipped. One that falls on a step is stored twice, which
        // adds only an empty triangle.
        if (d > 0 && d < total && count < MAX_POINTS - 1) {
            offsets[size_t(count++)] = d;
        }
    }
    offsets[size_t(count++)] = total;
    // Corners were appended after the steps, but the fan joins neighbouring points and needs them
    // in angle order.
    std::sort(offsets.begin(), offsets.begin() + count);

    const UvRect uv = sprite ? sprite->uv : UvRect { };
    // Takes uv from the position in the rect, flipping v, so the sprite stays undistorted whatever
    // the angle.
    auto vertexAt = [&](Vector2 p) {
        const float u = (p.x - rect.x) / rect.width;
        const float v = (p.y - rect.y) / rect.height;
        return Vertex2D { p, color, { uv.u0 + (uv.u1 - uv.u0) * u, uv.v0 + (uv.v1 - uv.v0) * (1 - v) } };
    };
    std::array<Vertex2D, MAX_POINTS + 1> vertices { };
    std::array<int, MAX_POINTS * 3> indices { };
    vertices[0] = vertexAt(c);
    for (int i = 0; i < count; ++i) {
        const float degrees = start + (sweep < 0 ? -offsets[size_t(i)] : offsets[size_t(i)]);
        const float r = degrees * Mathf::DEG2RAD;
        const float dx = std::cos(r), dy = std::sin(r);
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        // The nearer side is where the ray leaves the rect. With half sizes 100 and 50 at 45
        // degrees, the distances are about 141 and 71, so the point lies 50 right and 50 up. A ray
        // parallel to a side gets a huge distance for it and never picks it.
        const float t = std::min(tx, ty);
        vertices[size_t(i + 1)] = vertexAt({ c.x + dx * t, c.y + dy * t });
    }
    int n = 0;
    // Vertex 0 is the centre, so count edge points make count - 1 triangles.
    for (int i = 1; i < count; ++i) {
        indices[size_t(n++)] = 0;
        indices[size_t(n++)] = i;
        indices[size_t(n++)] = i + 1;
    }
    context.renderer->DrawMesh(std::span<const Vertex2D>(vertices.data(), size_t(count + 1)),
                               std::span<const int>(indices.data(), size_t(n)), sprite ? sprite->texture.get() : nullptr,
                               context.transform);
}
