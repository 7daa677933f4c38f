#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector.h"

// An elastic pop every time the object is enabled: from about 0.72 of its size it wobbles and
// settles at its size a third of a second later (after an optional delay).
class WzScaleOnEnable : public Component {
public:
    float m_scaleAmp { 0.4f };
    float m_delayTimer { 0 };
    float m_timer { 0 };
    Vector3 m_orgScale { 1, 1, 1 };
    float m_factor { 1 };

    float GetTimer() const { return m_timer; }
    void SetTimer(float timer) { m_timer = timer; }
    bool IsFnished() const { return m_timer >= 1; }
    void SetOrgScale(Vector3 scale) { m_orgScale = scale; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
