/*
 * Steps a particle emitter once a frame and draws it through the canvas. Play, Emit and Update
 * move the emitter to the object first, so new particles start where the object is now rather than
 * where it was a frame ago.
 */
#include "core/EffectParticles.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Canvas.h"

void EffectParticles::Follow() { m_emitter.SetPosition(GetTransform().GetPosition().XY()); }

void EffectParticles::Play()
{
    Follow();
    m_emitter.Play();
}

void EffectParticles::Emit(int count)
{
    Follow();
    m_emitter.Emit(count);
}

void EffectParticles::Update()
{
    Follow();
    m_emitter.Simulate(Clock::DeltaTime());
}

void EffectParticles::OnDraw(const UiDrawContext& context, Color)
{
    if (!context.renderer || m_emitter.GetParticleCount() == 0) {
        return;
    }
    Canvas* canvas = GetCanvas();
    m_emitter.Draw(*context.renderer, canvas ? canvas->WorldToScreenMatrix() : Affine2D {});
}
