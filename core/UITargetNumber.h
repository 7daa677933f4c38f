#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

class RichText;

// The target display: the level's target number, and the point flying tiles land in.
class UITargetNumber : public Component {
public:
    void SetNumberNumber(int number);
    int GetTargetNumber() const { return m_number; }
    void StartAnim();
    GameObject* GetCenterMarker() const { return m_centerMarker.Get(); }

    Handle<GameObject> m_holder;
    Handle<GameObject> m_centerMarker;
    Handle<RichText> m_text;

private:
    int m_number { 0 };
};
