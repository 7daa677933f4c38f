#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"

class RectTransform;

// Slides a layout element in from an offset (its anchored position) every time it is enabled.
class WzUIMovOnEnable : public Component {
public:
    float m_delayTimer { 0 };
    float m_timer { 0 };
    float m_speedFactor { 1 };
    bool m_firstTime { true };
    Vector2 m_orgPos { };
    Vector2 m_offsetOut { };
    float m_factor { 0 };
    float m_factorVel { 0 };
    float m_desiredFactor { 1 };
    Handle<RectTransform> m_rectTM;
    // Extra offset on top of the authored position (set by Activate).
    Vector2 m_offset { };

    void SetOut() { m_desiredFactor = 0; }
    // Restarts the slide-in, then moves the resting place by `offset`.
    void Activate(Vector2 offset);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Place(Vector2 position);
};
