#pragma once
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "services/EffectSoundTrigger.h"
#include "ui/EffectTrigger.h"

class EffectParticles;
class MovEffect;

// One part of a composite effect (MovEffect): particles that start by time or by another part's
// trigger, move from a start marker to an end marker, fire triggers, and end by time, by trigger
// or when the movement is complete.
class EffectHelper : public Component {
public:
    START m_startType { START::Time };
    float m_startTime { 0 };
    END m_endType { END::Time };
    float m_endTime { 1 };
    // Movement progress per second; the part travels from start to end in 1 / factor seconds.
    float m_vMovementFactor { 1 };
    Handle<GameObject> m_startPos;
    Handle<GameObject> m_endPos;
    Handle<GameObject> m_lookPos;
    std::vector<EffectTrigger> m_triggers;
    // Sound markers, marked triggered when their time, movement progress or the part's end comes.
    std::vector<EffectSoundTrigger> m_soundTriggers;

    // Takes the effect's markers when it has none of its own and finds its particles.
    void SetUp(MovEffect& effect);
    void Step(MovEffect& effect, float dt);
    // Started by a trigger; with markers handed over, it uses those.
    void TriggerStart(MovEffect& effect, const EffectHelper* markersFrom);
    // A trigger aimed at a part that ends by trigger.
    void TriggerEnd(MovEffect& effect);
    void Stop();

    bool IsRunning() const { return m_running; }
    bool IsFinished() const { return m_finished; }
    // Still has something to do: running, waiting for its start time, or particles still out.
    bool IsBusy(const MovEffect& effect) const;
    float GetProgress() const { return m_progress; }

private:
    void Begin(MovEffect& effect);
    void Finish(MovEffect& effect);
    void Fire(MovEffect& effect, EffectTrigger& trigger);
    void Place();
    void MarkSoundTriggers(bool atEnd);
    bool ParticlesAlive() const;

    std::vector<Handle<EffectParticles>> m_particles;
    bool m_running { false };
    bool m_finished { false };
    float m_time { 0 };
    float m_progress { 0 };
};
