/*
 * Runs one part of a MovEffect, moving its object from a start to an end marker while particles
 * play and triggers fire. SetUp gathers markers and particles. Step begins parts that start by
 * time, then advances clock, progress and position, fires due triggers and tests for the end.
 * TriggerStart and TriggerEnd start or end a part on request. Begin and Finish switch m_running
 * and m_finished, and Stop clears both.
 */
#include "ui/EffectHelper.h"

#include <algorithm>
#include <cmath>

#include "core/EffectParticles.h"
#include "platform/runtime/GameObject.h"
#include "ui/MovEffect.h"

void EffectHelper::SetUp(MovEffect& effect)
{
    // The effect's markers are taken only when all three are empty; a single marker already set
    // keeps the others as they are.
    if (!m_startPos && !m_endPos && !m_lookPos) {
        m_startPos = effect.GetStartMarker();
        m_endPos = effect.GetEndMarker();
        m_lookPos = effect.GetLookMarker();
    }
    for (EffectSoundTrigger& sound : m_soundTriggers) {
        sound.SetUp();
    }
    // Cleared first so that a second SetUp does not list the particles twice.
    m_particles.clear();
    for (EffectParticles* p : GetGameObject().GetComponentsInChildren<EffectParticles>(true)) {
        m_particles.emplace_back(p);
    }
}

bool EffectHelper::ParticlesAlive() const
{
    return std::any_of(m_particles.begin(), m_particles.end(), [](const Handle<EffectParticles>& p) { return p && p->IsPlaying(); });
}

bool EffectHelper::IsBusy(const MovEffect&) const
{
    // A part that starts by time is busy even while it waits for its start. One started by a
    // trigger is not busy until it begins.
    return m_running || ParticlesAlive() || (!m_finished && m_startType == START::Time);
}

void EffectHelper::Place()
{
    GameObject* from = m_startPos.Get();
    GameObject* to = m_endPos.Get();
    if (!from || !to) {
        return;
    }
    const Vector3 a = from->GetTransform().GetPosition();
    const Vector3 b = to->GetTransform().GetPosition();
    const Vector3 p = Vector3::Lerp(a, b, m_progress);
    GetTransform().SetPosition(p);
    if (GameObject* look = m_lookPos.Get()) {
        const Vector3 target = look->GetTransform().GetPosition();
        // With the target at the same x and y there is no direction to turn to, so the rotation
        // stays. A target one unit right and one up gives 45 degrees.
        if (target.x != p.x || target.y != p.y) {
            GetTransform().SetWorldRotationZ(std::atan2(target.y - p.y, target.x - p.x) * Mathf::RAD2DEG);
        }
    }
}

void EffectHelper::Begin(MovEffect&)
{
    m_running = true;
    m_finished = false;
    m_time = 0;
    m_progress = 0;
    // Clearing the marks lets every trigger fire again on a new run.
    for (EffectTrigger& t : m_triggers) {
        t.m_fired = false;
    }
    for (EffectSoundTrigger& sound : m_soundTriggers) {
        sound.m_triggered = false;
    }
    GetGameObject().SetActive(true);
    Place();
    for (const Handle<EffectParticles>& p : m_particles) {
        if (EffectParticles* particles = p.Get()) {
            particles->GetGameObject().SetActive(true);
            particles->Play();
        }
    }
}

void EffectHelper::Fire(MovEffect& effect, EffectTrigger& trigger)
{
    // Marked before StartPart, so that if the call leads back to this part the trigger does not
    // fire a second time.
    trigger.m_fired = true;
    if (!trigger.m_target.empty()) {
        effect.StartPart(trigger.m_target, trigger.m_passMarkers ? this : nullptr);
    }
    if (trigger.m_id >= 0) {
        effect.RecordTrigger(trigger.m_id);
    }
}

void EffectHelper::Finish(MovEffect& effect)
{
    m_running = false;
    m_finished = true;
    // Particles are stopped but not cleared, unlike in Stop, and IsBusy still asks them through
    // ParticlesAlive.
    for (const Handle<EffectParticles>& p : m_particles) {
        if (EffectParticles* particles = p.Get()) {
            particles->Stop();
        }
    }
    for (EffectTrigger& t : m_triggers) {
        if (!t.m_fired && t.m_type == TRIGGER::End) {
            Fire(effect, t);
        }
    }
    MarkSoundTriggers(true);
}

void EffectHelper::MarkSoundTriggers(bool atEnd)
{
    for (EffectSoundTrigger& sound : m_soundTriggers) {
        if (sound.m_triggered) {
            continue;
        }
        const TRIGGER type = static_cast<TRIGGER>(sound.m_nTriggerType);
        // Time and Move compare with the part's own clock and progress; End counts only when
        // Finish makes the call.
        if ((type == TRIGGER::Time && m_time >= sound.m_val) || (type == TRIGGER::Move && m_progress >= sound.m_val) || (type == TRIGGER::End && atEnd)) {
            sound.m_triggered = true;
        }
    }
}

void EffectHelper::Step(MovEffect& effect, float dt)
{
    // A part begun here also takes this step's dt, so its clock reads dt, not 0, after the first
    // Step.
    if (!m_running && !m_finished && m_startType == START::Time && effect.m_time >= m_startTime) {
        Begin(effect);
    }
    if (!m_running) {
        return;
    }
    m_time += dt;
    // The factor is progress per unit of time: 0.5 with a dt of 0.1 adds 0.05. A negative factor
    // counts as 0, and progress stops at 1.
    m_progress = std::min(1.f, m_progress + dt * std::max(0.f, m_vMovementFactor));
    Place();
    for (EffectTrigger& t : m_triggers) {
        if (t.m_fired) {
            continue;
        }
        if ((t.m_type == TRIGGER::Time && m_time >= t.m_time) || (t.m_type == TRIGGER::Move && m_progress >= t.m_moveProgress)) {
            Fire(effect, t);
        }
    }
    MarkSoundTriggers(false);
    // Tested after the triggers, so one that falls due in the last step fires before those of type
    // End.
    if ((m_endType == END::Time && m_time >= m_endTime) || (m_endType == END::Move && m_progress >= 1)) {
        Finish(effect);
    }
}

void EffectHelper::TriggerStart(MovEffect& effect, const EffectHelper* markersFrom)
{
    if (m_running) {
        // A trigger aimed at a running part ends it when that is how it ends.
        if (m_endType == END::Trigger) {
            Finish(effect);
        }
        return;
    }
    // Markers must be in place before Begin, which positions the object at once. With null the
    // part keeps its own.
    if (markersFrom) {
        m_startPos = markersFrom->m_startPos;
        m_endPos = markersFrom->m_endPos;
        m_lookPos = markersFrom->m_lookPos;
    }
    Begin(effect);
}

void EffectHelper::TriggerEnd(MovEffect& effect)
{
    if (m_running) {
        Finish(effect);
    }
}

// Resets the part without firing End triggers. With m_finished cleared, a part that starts by time
// can begin again in a later Step.
void EffectHelper::Stop()
{
    m_running = false;
    m_finished = false;
    m_time = 0;
    m_progress = 0;
    for (EffectTrigger& t : m_triggers) {
        t.m_fired = false;
    }
    for (const Handle<EffectParticles>& p : m_particles) {
        if (EffectParticles* particles = p.Get()) {
            particles->Stop();
            particles->Clear();
        }
    }
}
