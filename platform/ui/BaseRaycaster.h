#pragma once
#include <climits>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/ui/RaycastResult.h"

class Camera;
struct PointerEventData;

// A module the event system asks for hits at the pointer. Every enabled raycaster is asked;
// the hits of all of them are then ordered by the modules' priorities (higher first), then by
// sorting layer and order, depth (later drawn first), distance and index.
class BaseRaycaster : public Component {
public:
    static constexpr int DEFAULT_PRIORITY = INT_MIN;

    virtual void Raycast(PointerEventData& data, std::vector<RaycastResult>& results) = 0;
    virtual Camera* GetEventCamera() { return nullptr; }
    virtual int GetSortOrderPriority() { return DEFAULT_PRIORITY; }
    virtual int GetRenderOrderPriority() { return DEFAULT_PRIORITY; }

    // While an enabled raycaster is exclusive, only exclusive raycasters see pointer events: a page
    // that stands for another app above the game (a full-screen ad) takes every touch, whatever the
    // priorities of the game's own raycasters.
    bool IsExclusive() const { return m_exclusive; }
    void SetExclusive(bool exclusive) { m_exclusive = exclusive; }

    // The enabled raycasters, in the order they were enabled.
    static const std::vector<BaseRaycaster*>& All();

protected:
    void OnEnable() final;
    void OnDisable() final;
    virtual void OnRaycasterEnable() { }
    virtual void OnRaycasterDisable() { }

private:
    bool m_exclusive { false };
};
