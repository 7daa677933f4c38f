#pragma once
#include "framework/PreSet.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"

class RectTransform;

// An item of a snapping list: scaled by its list while it is the current item, and counting the
// seconds it has been current.
class UISnapItem : public PreSet {
public:
    int m_nID { -1 };
    Handle<RectTransform> m_rectTM;
    Transform* m_TM { nullptr };
    bool m_isCurrItem { false };
    float m_scaleFactor { 1 };
    Vector3 m_orgScale { 1, 1, 1 };
    float m_timeSinceSelected { 0 };

    void SetUp(bool editor) override;
    float GetTimeSinceSelected() const { return m_timeSinceSelected; }

protected:
    void Update() override;
};
