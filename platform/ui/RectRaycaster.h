#pragma once
#include <vector>

#include "platform/runtime/Handle.h"
#include "platform/ui/BaseRaycaster.h"

class Canvas;
class Graphic;

// The toolkit's own raycaster for a canvas (on the canvas's object): a touch hits every raycast
// target whose rectangle contains it, nearest drawn on top first.
class RectRaycaster final : public BaseRaycaster {
public:
    bool ignoreReversedGraphics { true };

    void Raycast(PointerEventData& data, std::vector<RaycastResult>& results) override;
    Camera* GetEventCamera() override;
    // A screen-overlay canvas ranks by its sorting order (and draw order): the canvas on top wins.
    int GetSortOrderPriority() override;
    int GetRenderOrderPriority() override;

    Canvas* GetCanvas();

private:
    Handle<Canvas> m_canvas;
};
