#pragma once
#include <memory>
#include <optional>

#include "platform/render/RenderTypes.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

// An image: a sprite (simple, nine-sliced or filled), or with no sprite a plain, gradient or
// rounded panel (corner radius, border, drop shadow). Named so to stay clear of the render
// layer's CPU-side Image.
class UiImage final : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    // A sprite shown instead of the assigned one while set.
    const std::shared_ptr<Sprite>& GetOverrideSprite() const { return m_overrideSprite; }
    void SetOverrideSprite(std::shared_ptr<Sprite> sprite) { m_overrideSprite = std::move(sprite); }
    // The sprite that is drawn: the override when set, else the assigned one.
    const std::shared_ptr<Sprite>& GetActiveSprite() const { return m_overrideSprite ? m_overrideSprite : m_sprite; }

    Type GetType() const { return m_type; }
    void SetType(Type type) { m_type = type; }
    bool GetPreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve) { m_preserveAspect = preserve; }
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    float GetFillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount) { m_fillAmount = Mathf::Clamp01(amount); }
    FillOrigin GetFillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { m_fillOrigin = origin; }
    bool GetFillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise) { m_fillClockwise = clockwise; }
    // Local units per texture pixel of a sliced sprite's border.
    float GetBorderScale() const { return m_borderScale; }
    void SetBorderScale(float scale) { m_borderScale = scale; }

    // Panel look when there is no sprite.
    const RoundedRectStyle& GetShape() const { return m_shape; }
    void SetShape(const RoundedRectStyle& shape) { m_shape = shape; }
    void SetCornerRadius(float radius) { m_shape.radius = radius; }
    // Corner colours (multiplied by the colour) instead of a flat fill.
    void SetGradient(std::optional<QuadColors> gradient) { m_gradient = gradient; }
    const std::optional<QuadColors>& GetGradient() const { return m_gradient; }

protected:
    void OnDraw(const UiDrawContext& context, Color color) override;

private:
    void DrawPanel(const UiDrawContext& context, const Rect& rect, Color color);
    void DrawRadial(const UiDrawContext& context, const Rect& rect, Color color, const Sprite* sprite);

    std::shared_ptr<Sprite> m_sprite;
    std::shared_ptr<Sprite> m_overrideSprite;
    Type m_type { Type::Simple };
    bool m_preserveAspect { false };
    FillMethod m_fillMethod { FillMethod::Horizontal };
    float m_fillAmount { 1 };
    FillOrigin m_fillOrigin { 0 };
    bool m_fillClockwise { true };
    float m_borderScale { 1 };
    RoundedRectStyle m_shape { };
    std::optional<QuadColors> m_gradient;
};
