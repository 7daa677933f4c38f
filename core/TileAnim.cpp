/*
 * Plays the cell effects as routines that write this transform frame by frame until it is at rest,
 * or at scale zero after a hide. Effects started through Run do nothing on an inactive object and
 * do not stop one already running. MaginStartEffect stops the others first, and ResetMe cuts any
 * effect short.
 */
#include "core/TileAnim.h"

#include <cmath>

#include "core/Math.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Transform.h"

namespace {

void SetUniformScale(Transform& t, float s) { t.localScale = { s, s, 1 }; }

} // namespace

float TileAnim::RandomSign() { return Random::Value() - 0.5f < 0 ? -1.f : 1.f; }

void TileAnim::Run(Routine routine)
{
    // A cell on an inactive board has nothing to show; its rest state is what matters.
    if (!GetGameObject().IsActiveInHierarchy()) {
        return;
    }
    StartRoutine(std::move(routine));
}

void TileAnim::StartEffect() { Run(Appear()); }
void TileAnim::MergeEffect() { Run(Pop()); }
void TileAnim::DropEffect(float delay) { Run(Squash(delay)); }
void TileAnim::HideEffect() { Run(Disappear()); }

void TileAnim::MaginStartEffect()
{
    StopAllRoutines();
    if (!GetGameObject().IsActiveInHierarchy()) {
        ResetMe();
        return;
    }
    StartRoutine(DropIn());
}

void TileAnim::ResetMe()
{
    // Stopped first, or a running routine would write over the rest values. A stopped routine also
    // never reaches its own clearing of m_isInMotion, so that is done here.
    StopAllRoutines();
    Transform& t = GetTransform();
    t.localPosition = {};
    t.localScale = Vector3::One();
    t.localEulerAngles = {};
    m_isInMotion = false;
}

Routine TileAnim::Appear()
{
    Transform& t = GetTransform();
    // Set before the random wait, so the cell is not seen at full size meanwhile.
    SetUniformScale(t, 0);
    co_await WaitSeconds { Random::Range(0.f, 0.35f) };
    float time = 0;
    const float sign = RandomSign();
    while (time < 1) {
        const float s = Math::SmoothStep(time);
        SetUniformScale(t, s);
        // Three full turns, so the spin ends upright in either direction.
        t.localEulerAngles.z = s * sign * 1080.f;
        time += 2 * Clock::DeltaTime();
        co_await WaitFrame {};
    }
    t.localScale = Vector3::One();
    t.localEulerAngles.z = 0;
}

Routine TileAnim::Pop()
{
    Transform& t = GetTransform();
    m_isInMotion = true;
    float time = 0;
    // The wobble rests after a third of a second, yet m_isInMotion stays set for the whole second.
    while (time < 1) {
        SetUniformScale(t, Math::ScaleHandler2(true, time, 0.35f));
        time += Clock::DeltaTime();
        co_await WaitFrame {};
    }
    t.localScale = Vector3::One();
    m_isInMotion = false;
}

Routine TileAnim::Squash(float delay)
{
    if (delay > 0) {
        co_await WaitSeconds { delay };
    }
    Transform& t = GetTransform();
    float time = 0;
    while (time <= 1) {
        // At half time a is 1: the cell is 1.2 wide, 0.8 high and 17 units down. The squash takes
        // a sixth of a second.
        const float a = std::sin(time * Mathf::PI);
        t.localScale = { 1 + 0.2f * a, 1 - 0.2f * a, 1 };
        t.localPosition = { 0, SQUASH_DEPTH * a, 0 };
        time += 6 * Clock::DeltaTime();
        co_await WaitFrame {};
    }
    t.localScale = Vector3::One();
    t.localPosition = {};
}

Routine TileAnim::DropIn()
{
    Transform& t = GetTransform();
    m_isInMotion = true;
    const Vector3 start { 0, DROP_IN_HEIGHT, 0 };
    float time = 0;
    while (time < 1) {
        time += 4 * Clock::DeltaTime();
        // Past the end 1 - time is negative and SmoothStep clamps it, so the cell lands exactly at
        // zero.
        t.localPosition = start * Math::SmoothStep(1 - time);
        if (time >= 1) {
            break;
        }
        co_await WaitFrame {};
    }
    // Runs on as its own routine, so m_isInMotion covers the fall but not the squash.
    StartRoutine(Squash(0));
    m_isInMotion = false;
}

Routine TileAnim::Disappear()
{
    Transform& t = GetTransform();
    m_isInMotion = true;
    co_await WaitSeconds { Random::Range(0.f, 0.25f) };
    float time = 0;
    const float sign = RandomSign();
    while (time < 1) {
        const float s = Math::SmoothStep(time);
        // Starts at 1.25, a short swell, and passes 1 when s reaches 0.2.
        SetUniformScale(t, (1 - s) / 0.8f);
        t.localEulerAngles.z = (1 - s) * sign * 360.f;
        time += 3 * Clock::DeltaTime();
        co_await WaitFrame {};
    }
    SetUniformScale(t, 0);
    t.localEulerAngles.z = 0;
    m_isInMotion = false;
}
