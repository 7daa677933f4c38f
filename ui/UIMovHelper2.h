#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector.h"

// A stand-alone mover: like the page mover, but it steps itself every frame and its hidden
// position is used as it is.
class UIMovHelper2 : public Component {
public:
    bool m_bHide { false };
    float m_fTransitionFactor { 0 };
    float m_fVelocity { 0 };
    float m_fSmoothDampTime { 0.25f };
    Vector3 m_vOrgPosition { };
    Vector3 m_vOrgHidePosition { };
    bool m_bSetUp { false };

    void Show(bool bShow) { m_bHide = !bShow; }
    // Snaps to the hidden position with factor 0.
    void Reset();

protected:
    void Awake() override { SetUpOnce(); }
    void Update() override;

private:
    void SetUpOnce();
};
