/*
 * Handles a group of particle systems as one effect. Awake gathers them, Play activates the object
 * and starts them, and Update resets and deactivates it once none is playing. m_isPlaying turns
 * away a second Play until Stop or that reset clears it.
 */
#include "core/CombineEffect.h"

#include "core/EffectParticles.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

void CombineEffect::Awake()
{
    if (OnValidate()) {
        CollectParticles();
    }
}

void CombineEffect::CollectParticles()
{
    // Emptied first, so that collecting again does not enter a system twice.
    m_particles.clear();
    for (EffectParticles* p : GetGameObject().GetComponentsInChildren<EffectParticles>(true)) {
        m_particles.emplace_back(p);
    }
}

bool CombineEffect::IsAnyParticlePlaying() const
{
    for (const Handle<EffectParticles>& p : m_particles) {
        if (p && p->IsPlaying()) {
            return true;
        }
    }
    return false;
}

// With a follow object m_offsetPos is an offset from it; without one it is the position itself.
void CombineEffect::Place()
{
    Transform& t = GetTransform();
    if (GameObject* follow = m_followObj.Get()) {
        t.SetPosition(follow->GetTransform().GetPosition() + m_offsetPos);
    } else {
        t.SetPosition(m_offsetPos);
    }
}

void CombineEffect::StartParticles()
{
    for (const Handle<EffectParticles>& p : m_particles) {
        if (p) {
            p->Play();
        }
    }
}

void CombineEffect::Play()
{
    if (m_isPlaying) {
        return;
    }
    // An old follow target would make Update pull the object away, so plain Play drops it and the
    // burst stays where the object is.
    m_followObj.Reset();
    m_offsetPos = {};
    GetGameObject().SetActive(true);
    m_isPlaying = true;
    StartParticles();
}

void CombineEffect::Play(Vector3 pos, Transform* followObj)
{
    if (m_isPlaying) {
        return;
    }
    m_followObj = followObj ? &followObj->GetGameObject() : nullptr;
    m_offsetPos = pos;
    // Placed before the systems start, so the burst does not begin at its last position.
    Place();
    GetGameObject().SetActive(true);
    m_isPlaying = true;
    StartParticles();
    Place();
}

void CombineEffect::Stop(bool reset)
{
    // The reset argument only bypasses this test; Stop neither clears the particles nor hides the
    // object, which is left to Update.
    if (!m_isPlaying && !reset) {
        return;
    }
    m_isPlaying = false;
    for (const Handle<EffectParticles>& p : m_particles) {
        if (p) {
            p->Stop();
        }
    }
}

void CombineEffect::ResetMe()
{
    m_followObj.Reset();
    m_isPlaying = false;
    for (const Handle<EffectParticles>& p : m_particles) {
        if (p) {
            p->Clear();
        }
    }
    GetGameObject().SetActive(false);
}

void CombineEffect::Update()
{
    // A group with no live systems counts as finished and hides at its first update.
    if (!IsAnyParticlePlaying()) {
        ResetMe();
        return;
    }
    if (m_followObj) {
        Place();
    }
}
