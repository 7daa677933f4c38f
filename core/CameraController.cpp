/*
 * Eases a camera toward its target during play, or jolts it around a fixed point for a moment.
 * Both paths write the position of the camera that Cam() picks.
 */
#include "core/CameraController.h"

#include "core/BoardSpace.h"
#include "core/LevelManager.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/SmoothDamp.h"

Camera& CameraController::Cam() const { return m_camera ? *m_camera : Camera::Main(); }

void CameraController::Update()
{
    const LevelManager* flow = LevelManager::I();
    if (!flow || !flow->IsState(GameState::Playing) || !playerTransform) {
        return;
    }
    Camera& cam = Cam();
    const Vector3 target = playerTransform->GetTransform().GetPosition() + m_offset;
    // m_velocity is a member because the damping needs its speed from the frame before.
    cam.position = SmoothDamp(cam.position, target, m_velocity, smoothTime);
}

void CameraController::ShakeCamera() { StartRoutine(Shake()); }

Routine CameraController::Shake()
{
    Camera& cam = Cam();
    const Vector3 remembered = cam.position;
    float remaining = shakeDuration;
    while (remaining > 0) {
        const Vector3 r = Random::InsideUnitSphere() * BoardSpace::Units(shakeAmount);
        // Offsets start from the remembered position, not the current one, so the jolts do not add
        // up to a drift.
        cam.position = remembered + r;
        // The factor stretches the shake: 0.1 at a factor of 0.3 lasts about 0.33 s. It must be
        // above zero or the loop would not end.
        remaining -= Clock::DeltaTime() * decreaseFactor;
        co_await WaitFrame {};
    }
    cam.position = remembered;
}
