/*
 * Plays a composite effect by stepping its parts and collecting the trigger ids reported to it.
 * Awake gathers markers and parts, Play resets them and sets m_playing, and Update then calls
 * OnUpdate, which waits out the delay, steps the parts and finishes when none is busy. m_playing
 * stays set after such an ending, so m_finished is what stops further steps.
 */
#include "ui/MovEffect.h"

#include <algorithm>

#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "ui/EffectHelper.h"

void MovEffect::Awake()
{
    auto marker = [this](const char* name) -> GameObject* {
        Transform* t = GetTransform().Find(name);
        return t ? &t->GetGameObject() : nullptr;
    };
    // The markers are looked up before the loop below because SetUp may take them over from the
    // effect.
    m_startPos = marker("StartPos");
    m_endPos = marker("EndPos");
    m_lookPos = marker("LookPos");
    m_parts.clear();
    for (EffectHelper* part : GetGameObject().GetComponentsInChildren<EffectHelper>(true)) {
        m_parts.emplace_back(part);
        part->SetUp(*this);
    }
}

void MovEffect::Start()
{
    if (TEST) {
        Play(0);
    }
}

void MovEffect::Update()
{
    if (m_playing) {
        OnUpdate();
    }
}

void MovEffect::Play(float delayTimer)
{
    // Stopping the parts first lets Play restart an effect that is still running.
    for (const Handle<EffectHelper>& part : m_parts) {
        if (part) {
            part->Stop();
        }
    }
    m_activatedTriggers.clear();
    m_finished = false;
    m_paused = false;
    m_delay = delayTimer;
    m_time = 0;
    m_playing = true;
    GetGameObject().SetActive(true);
}

void MovEffect::Stop()
{
    m_finished = true;
    m_playing = false;
    m_activatedTriggers.clear();
    for (const Handle<EffectHelper>& part : m_parts) {
        if (part) {
            part->Stop();
        }
    }
    GetGameObject().SetActive(false);
}

bool MovEffect::OnUpdate()
{
    // A pause also answers true, so callers that must tell the two apart need IsFinished. Delay
    // and time both stand still meanwhile.
    if (m_finished || m_paused) {
        return true;
    }
    const float dt = Clock::DeltaTime();
    if (m_delay > 0) {
        // With a delay of 0.05 and frames of 0.02, the first two calls leave 0.03 and 0.01, and
        // the third goes on to step the parts with its full dt.
        m_delay -= dt;
        if (m_delay > 0) {
            return false;
        }
    }
    GetGameObject().SetActive(true);
    m_time += dt;
    for (size_t i = 0; i < m_parts.size(); ++i) {
        if (EffectHelper* part = m_parts[i].Get()) {
            part->Step(*this, dt);
        }
    }
    // Asked after all parts have stepped, so whatever they did in this frame still counts before
    // the effect is declared finished.
    const bool busy = std::any_of(m_parts.begin(), m_parts.end(), [this](const Handle<EffectHelper>& p) { return p && p->IsBusy(*this); });
    if (!busy) {
        m_finished = true;
    }
    return m_finished;
}

bool MovEffect::IsTriggerActivated(int nIndex, bool bRemove)
{
    auto it = std::find(m_activatedTriggers.begin(), m_activatedTriggers.end(), nIndex);
    if (it == m_activatedTriggers.end()) {
        return false;
    }
    // Removing makes the query one-shot: the next one for this id answers false until it is
    // recorded again. One erase is enough because RecordTrigger stores no id twice.
    if (bRemove) {
        m_activatedTriggers.erase(it);
    }
    return true;
}

// With duplicate names the part collected first in Awake wins.
EffectHelper* MovEffect::GetEffectHelperByName(const std::string& sName) const
{
    for (const Handle<EffectHelper>& part : m_parts) {
        if (part && part->GetName() == sName) {
            return part.Get();
        }
    }
    return nullptr;
}

EffectHelper* MovEffect::GetEffectHelperByIndex(int nIndex) const
{
    if (nIndex < 0 || nIndex >= int(m_parts.size())) {
        return nullptr;
    }
    return m_parts[size_t(nIndex)].Get();
}

void MovEffect::SetFromToPos(Vector3 from, Vector3 to)
{
    SetFromPos(from);
    SetToPos(to);
}

void MovEffect::SetFromPos(Vector3 from)
{
    if (GameObject* m = m_startPos.Get()) {
        m->GetTransform().SetPosition(from);
    }
}

void MovEffect::SetToPos(Vector3 to)
{
    if (GameObject* m = m_endPos.Get()) {
        m->GetTransform().SetPosition(to);
    }
}

void MovEffect::HideTestNodes()
{
    for (const Handle<GameObject>* m : { &m_startPos, &m_endPos, &m_lookPos }) {
        if (GameObject* o = m->Get()) {
            o->SetActive(false);
        }
    }
}

void MovEffect::Unload(MovEffect* effect)
{
    if (effect) {
        GameObject::Destroy(&effect->GetGameObject());
    }
}

void MovEffect::RecordTrigger(int id)
{
    if (std::find(m_activatedTriggers.begin(), m_activatedTriggers.end(), id) == m_activatedTriggers.end()) {
        m_activatedTriggers.push_back(id);
    }
}

void MovEffect::StartPart(const std::string& name, const EffectHelper* markersFrom)
{
    if (EffectHelper* part = GetEffectHelperByName(name)) {
        part->TriggerStart(*this, markersFrom);
    }
}
