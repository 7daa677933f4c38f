#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector.h"

// A page mover: slides its element between its authored position and a hidden one (the child
// "markerOut" gives the offset) with damped smoothing. Its page drives it: it hides and resets
// the mover when the page is enabled and steps it every frame.
class UIMovHelper : public Component {
public:
    bool m_bHide { false };
    float m_fTransitionFactor { 0 };
    float m_fVelocity { 0 };
    float m_fSmoothDampTime { 0.25f };
    Vector3 m_vOrgPosition { };
    Vector3 m_vOrgHidePosition { };
    bool m_bSetUp { false };

    void Show(bool bShow) { m_bHide = !bShow; }
    bool IsShowing() const { return !m_bHide; }
    // Snaps to the hidden position with factor 0.
    void ResetMe();
    void OnUpdate();
    Vector3 GetOrgHidePosition() const { return m_vOrgHidePosition; }
    // Component-wise scale of the hidden position.
    Vector3 GetDir() const { return m_dir; }
    void SetDir(Vector3 dir) { m_dir = dir; }

protected:
    void Awake() override { SetUpOnce(); }

private:
    void SetUpOnce();
    Vector3 HiddenPosition() const;

    Vector3 m_dir { 1, 1, 1 };
};
