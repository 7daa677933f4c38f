/*
 * Ties particle emitters to game objects and draws them as a group. Constructors add each system
 * to a shared registry and the destructor takes it out. LateUpdate moves the emitter to the object
 * and steps it, and DrawAll picks the visible systems from the registry and sorts them.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>

#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"

// Built on first use, so a system can register itself whatever the order of static initialisation.
std::vector<ParticleSystem*>& ParticleSystem::Registry()
{
    static std::vector<ParticleSystem*> systems;
    return systems;
}

ParticleSystem::ParticleSystem()
{
    Registry().push_back(this);
}

ParticleSystem::ParticleSystem(ParticleSettings settings) : m_emitter(std::move(settings))
{
    Registry().push_back(this);
}

ParticleSystem::~ParticleSystem()
{
    auto& systems = Registry();
    // Removal keeps the remaining order, which DrawAll relies on for ties.
    systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
}

void ParticleSystem::FollowTransform()
{
    m_emitter.SetPosition(GetTransform().GetPosition().XY());
}

void ParticleSystem::Play()
{
    FollowTransform();
    m_emitter.Play();
}

void ParticleSystem::Stop(ParticleStop behavior)
{
    if (behavior == ParticleStop::EmittingAndClear) {
        m_emitter.Clear();
    } else {
        m_emitter.Stop();
    }
}

void ParticleSystem::Clear()
{
    m_emitter.Clear();
}

void ParticleSystem::OnEnable()
{
    if (playOnEnable) {
        Play();
    }
}

void ParticleSystem::LateUpdate()
{
    // Comes before the step so that particles emitted in it start where the object is now.
    FollowTransform();
    m_emitter.Simulate(useUnscaledTime ? Clock::UnscaledDeltaTime() : Clock::DeltaTime());
}

void ParticleSystem::Draw(Renderer& renderer, const Affine2D& worldToScreen) const
{
    if (!IsDestroyed() && IsActiveAndEnabled()) {
        m_emitter.Draw(renderer, worldToScreen);
    }
}

void ParticleSystem::DrawAll(Renderer& renderer, const Affine2D& worldToScreen)
{
    // Reused between frames so drawing allocates nothing once it has seen the most systems.
    static std::vector<ParticleSystem*> order;
    // Pointers left from the last call may belong to destroyed systems, so they go before anything
    // reads the list.
    order.clear();
    for (ParticleSystem* system : Registry()) {
        if (system->GetParticleCount() > 0 && !system->IsDestroyed() && system->IsActiveAndEnabled()) {
            order.push_back(system);
        }
    }
    std::stable_sort(order.begin(), order.end(), [](const ParticleSystem* a, const ParticleSystem* b) { return a->sortingOrder < b->sortingOrder; });
    for (const ParticleSystem* system : order) {
        system->m_emitter.Draw(renderer, worldToScreen);
    }
}
