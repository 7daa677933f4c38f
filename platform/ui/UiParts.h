#pragma once
#include <cstdint>

class Canvas;
class CanvasGroup;
class Component;
class Graphic;
class GridLayoutGroup;
class RectClip;
class RectTransform;

// What the UI pass needs to know of a component, found without a dynamic_cast per component per
// node (each failing one walks the class hierarchy and compares type names). The answer depends
// only on the component's dynamic type, so it is worked out once per type and looked up by type.
namespace UiParts {

enum Part : uint8_t {
    NONE = 0,
    CANVAS = 1 << 0,
    CANVAS_GROUP = 1 << 1,
    RECT_CLIP = 1 << 2,
    GRAPHIC = 1 << 3,
    GRID_LAYOUT = 1 << 4,
    RECT_TRANSFORM = 1 << 5,
};

// The parts the component's type is (a bit set of Part).
uint8_t Of(const Component& component);

// The component as that part, or nullptr; the same answers as a dynamic_cast.
Canvas* AsCanvas(Component& component);
CanvasGroup* AsCanvasGroup(Component& component);
RectClip* AsRectClip(Component& component);
Graphic* AsGraphic(Component& component);
GridLayoutGroup* AsGridLayout(Component& component);
RectTransform* AsRectTransform(Component& component);

} // namespace UiParts
