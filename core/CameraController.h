#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"

class Camera;

// Follows a target with damped smoothing while the game is played, and can shake. Without a
// follow target the camera stays where the scene put it.
class CameraController : public Component {
public:
    void ShakeCamera();
    // The camera it drives; the main camera unless set.
    void SetCamera(Camera* camera) { m_camera = camera; }

    Handle<GameObject> playerTransform;
    float smoothTime { 0.1f };
    float shakeDuration { 0.1f };
    float shakeAmount { 0.2f };
    float decreaseFactor { 0.3f };

protected:
    void Update() override;

private:
    Camera& Cam() const;
    Routine Shake();

    Camera* m_camera { nullptr };
    Vector3 m_offset { };
    Vector3 m_velocity { };
};
