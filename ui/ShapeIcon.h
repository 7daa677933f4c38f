#pragma once
#include "platform/ui/Graphic.h"

// An icon drawn from shapes at any size: no image files, crisp at every scale.
class ShapeIcon final : public Graphic {
public:
    enum class Shape { Play, Pause, Home, Restart, Speaker, Slash, Vibrate, Star, Cash, Close, Trophy };

    explicit ShapeIcon(Shape shape) : m_shape(shape) { SetRaycastTarget(false); }
    Shape GetShape() const { return m_shape; }

protected:
    void OnDraw(const UiDrawContext& context, Color color) override;

private:
    Shape m_shape;
};
