#include "platform/ui/UiParts.h"

#include <array>
#include <cstdint>
#include <typeinfo>

#include "platform/runtime/Component.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectClip.h"
#include "platform/ui/RectTransform.h"

namespace {

// The few dozen component types a game has, in a small open-addressed table keyed by the address
// of each type's description (one object per type in the program), so a hit compares no name.
constexpr size_t TABLE_SIZE = 1024; // a power of two, far above the number of component types

struct TypeParts {
    const std::type_info* type { nullptr };
    uint8_t parts { 0 };
};

std::array<TypeParts, TABLE_SIZE>& Table()
{
    static std::array<TypeParts, TABLE_SIZE> table { };
    return table;
}

size_t SlotOf(const std::type_info* type)
{
    const auto bits = reinterpret_cast<uintptr_t>(type);
    return size_t((bits >> 3) ^ (bits >> 13)) & (TABLE_SIZE - 1);
}

uint8_t Work(Component& c)
{
    uint8_t parts = UiParts::NONE;
    parts |= dynamic_cast<Canvas*>(&c) ? UiParts::CANVAS : 0;
    parts |= dynamic_cast<CanvasGroup*>(&c) ? UiParts::CANVAS_GROUP : 0;
    parts |= dynamic_cast<RectClip*>(&c) ? UiParts::RECT_CLIP : 0;
    parts |= dynamic_cast<Graphic*>(&c) ? UiParts::GRAPHIC : 0;
    parts |= dynamic_cast<GridLayoutGroup*>(&c) ? UiParts::GRID_LAYOUT : 0;
    parts |= dynamic_cast<RectTransform*>(&c) ? UiParts::RECT_TRANSFORM : 0;
    return uint8_t(parts);
}

// Looked up by the component's type, worked out once for each type.
uint8_t OfType(const Component& component)
{
    const std::type_info* type = &typeid(component);
    auto& table = Table();
    for (size_t probe = 0, slot = SlotOf(type); probe < TABLE_SIZE; ++probe, slot = (slot + 1) & (TABLE_SIZE - 1)) {
        TypeParts& entry = table[slot];
        if (entry.type == type) {
            return entry.parts;
        }
        if (!entry.type) {
            entry.parts = Work(const_cast<Component&>(component));
            entry.type = type;
            return entry.parts;
        }
    }
    return Work(const_cast<Component&>(component)); // a full table: answer without keeping it
}

} // namespace

uint8_t UiParts::Of(const Component& component)
{
    // Asked for every component of every node every frame: the answer is kept on the object.
    if (const uint16_t known = component.GetKindCache(); known != Component::UNKNOWN_KIND) {
        return uint8_t(known);
    }
    const uint8_t parts = OfType(component);
    component.SetKindCache(parts);
    return parts;
}


Canvas* UiParts::AsCanvas(Component& c) { return (Of(c) & CANVAS) ? static_cast<Canvas*>(&c) : nullptr; }
CanvasGroup* UiParts::AsCanvasGroup(Component& c) { return (Of(c) & CANVAS_GROUP) ? static_cast<CanvasGroup*>(&c) : nullptr; }
RectClip* UiParts::AsRectClip(Component& c) { return (Of(c) & RECT_CLIP) ? static_cast<RectClip*>(&c) : nullptr; }
Graphic* UiParts::AsGraphic(Component& c) { return (Of(c) & GRAPHIC) ? static_cast<Graphic*>(&c) : nullptr; }
GridLayoutGroup* UiParts::AsGridLayout(Component& c) { return (Of(c) & GRID_LAYOUT) ? static_cast<GridLayoutGroup*>(&c) : nullptr; }
RectTransform* UiParts::AsRectTransform(Component& c) { return (Of(c) & RECT_TRANSFORM) ? static_cast<RectTransform*>(&c) : nullptr; }
