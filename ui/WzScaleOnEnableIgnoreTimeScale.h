#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"

class CombineEffect;

// The elastic pop on enable for popups shown while the game stands still: it advances by the
// fixed step every frame, so a time scale of 0 does not stop it, and it plays an effect as the
// pop begins.
class WzScaleOnEnableIgnoreTimeScale : public Component {
public:
    float m_scaleAmp { 0.4f };
    float m_delayTimer { 0 };
    Handle<CombineEffect> m_effect;
    float m_timer { 0 };
    Vector3 m_orgScale { 1, 1, 1 };

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
};
