/*
 * Moves one icon through two phases chosen by a single countdown: while it is not negative the
 * icon eases along a random offset, afterwards it is damped towards the local origin. The caller
 * must place the icon before Collect, which captures the starting position. OnUpdate reports
 * arrival but leaves the icon active, so retiring it is the caller's job.
 */
#include "cash/UIDiamond.h"

#include <algorithm>
#include <cmath>

#include "core/Math.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/SmoothDamp.h"

namespace {

float RandomSign() { return Random::Range(0, 2) == 0 ? -1.f : 1.f; }

} // namespace

void UIDiamond::Collect(int coins, float delay)
{
    Transform& t = GetTransform();
    m_orgRot = { 0, 0, Random::Range(0.f, 360.f) };
    t.localEulerAngles = m_orgRot;
    t.localScale = { 1, 1, 1 };
    // The countdown runs at 2.5 per second, so 0.9 lasts 0.36 s and a delay of 1 adds 0.4 s.
    m_moveTimer = std::max(delay, 0.f) + 0.9f;
    GetGameObject().SetActive(true);
    m_startedPos = t.localPosition;
    m_randomDir = { Random::Range(0.1f, 1.f) * 200.f * RandomSign(), Random::Range(0.1f, 1.f) * 200.f * RandomSign(), 0 };
    m_coins = coins;
    m_speedFactor = Random::Value() * 0.4f + 0.8f;
}

bool UIDiamond::OnUpdate()
{
    Transform& t = GetTransform();
    const float speed = std::sqrt(m_vel.x * m_vel.x + m_vel.y * m_vel.y + m_vel.z * m_vel.z);
    // A velocity near zero gives no usable heading, so the last rotation is kept.
    if (speed >= 0.01f) {
        // Nose along the flight, keeping the icon's own random tilt.
        const float heading = std::atan2(m_vel.y, m_vel.x) * 57.29578f + 90.f;
        t.localEulerAngles = { m_orgRot.x, m_orgRot.y, m_orgRot.z + heading };
    }
    m_moveTimer -= 2.5f * Clock::DeltaTime();
    if (m_moveTimer >= 0) {
        const float s = Math::SmoothStep(1.f - m_moveTimer);
        t.localPosition = { m_startedPos.x + m_randomDir.x * s, m_startedPos.y + m_randomDir.y * s, m_startedPos.z + m_randomDir.z * s };
        return false;
    }
    // The marker is the parent: homing is towards the local origin.
    const Vector3 p = t.localPosition;
    const float distance = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    // At 50 units the scale is 0.5; from 35 units inwards it stays at 0.35.
    const float scale = std::clamp(distance / 100.f, 0.35f, 1.f);
    t.localScale = { scale, scale, scale };
    t.localPosition = SmoothDamp(p, Vector3 { 0, 0, 0 }, m_vel, m_speedFactor * 0.175f);
    const Vector3 q = t.localPosition;
    return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z) <= ARRIVE_DISTANCE;
}

void UIDiamond::Show(float, float delayTimer)
{
    // A delay of 2 starts the timer at -2, so it must gain 3 before IsFnished answers true.
    m_timer = delayTimer > 0 ? -delayTimer : 0;
    GetTransform().localScale = { 0, 0, 0 };
    SetEnabled(true);
    // Already negative, so the next OnUpdate skips the burst and homes at once.
    m_moveTimer = -0.5f;
    m_orgRot = { 0, 0, Random::Range(0.f, 360.f) };
    GetTransform().localEulerAngles = m_orgRot;
}
