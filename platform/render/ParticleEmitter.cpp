/*
 * Simulates and draws short-lived particles from a ParticleSettings description. Play, Emit and
 * the timed emission in Simulate all create particles through SpawnOne, which rolls their random
 * values once from the current settings. Simulate then ages and moves them, and Draw works out
 * size and colour from age without changing anything. Shape, fade and end size are read from the
 * settings at draw time, so SetSettings also alters the look of particles already out.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/runtime/Random.h"

namespace {

// Moves each channel the fraction t of the way to white and keeps alpha: a channel of 0.4 with t
// 0.5 becomes 0.7.
Color Lighter(Color c, float t)
{
    return { c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a };
}

} // namespace

ParticleSettings ParticleSettings::MergeBurst(Color tint)
{
    ParticleSettings s;
    s.burstCount = 18;
    s.shape = ParticleShape::Spark;
    s.lifetimeMin = 0.25f;
    s.lifetimeMax = 0.5f;
    s.speedMin = 180;
    s.speedMax = 420;
    s.spreadDegrees = 360;
    s.spawnRadius = 10;
    // At 60 steps a second each step keeps 1 - 3/60 = 0.95 of the velocity, so the sparks shoot
    // out and then slow down.
    s.drag = 3;
    s.sizeMin = 10;
    s.sizeMax = 18;
    s.sizeEnd = 0.1f;
    s.palette = { tint, Lighter(tint, 0.5f), Color::White() };
    s.fadeStart = 0.3f;
    return s;
}

ParticleSettings ParticleSettings::DropBurst()
{
    ParticleSettings s;
    s.burstCount = 10;
    s.shape = ParticleShape::Circle;
    s.lifetimeMin = 0.25f;
    s.lifetimeMax = 0.45f;
    s.speedMin = 60;
    s.speedMax = 160;
    s.directionDegrees = 90;
    // Half the spread falls on each side of straight up, so directions run from 20 to 160 degrees
    // before gravity pulls the particles back.
    s.spreadDegrees = 140;
    s.spawnRadius = 14;
    s.gravity = { 0, -400 };
    s.sizeMin = 6;
    s.sizeMax = 12;
    s.sizeEnd = 0.3f;
    s.palette = { Color { 1, 1, 1, 0.8f }, Color { 0.85f, 0.87f, 0.92f, 0.8f } };
    s.fadeStart = 0.2f;
    return s;
}

ParticleSettings ParticleSettings::ComboBurst()
{
    ParticleSettings s;
    s.burstCount = 36;
    s.shape = ParticleShape::Circle;
    s.lifetimeMin = 0.5f;
    s.lifetimeMax = 0.9f;
    s.speedMin = 250;
    s.speedMax = 600;
    s.spreadDegrees = 360;
    s.spawnRadius = 12;
    s.gravity = { 0, -600 };
    s.drag = 2.5f;
    s.sizeMin = 10;
    s.sizeMax = 20;
    s.sizeEnd = 0.2f;
    s.palette = { Color::FromRgb(0xFFD54F), Color::FromRgb(0xFFA726), Color::FromRgb(0xFFF59D), Color::White() };
    s.fadeStart = 0.5f;
    return s;
}

ParticleSettings ParticleSettings::WinBurst()
{
    ParticleSettings s;
    s.maxParticles = 400;
    s.burstCount = 80;
    // Adds about 60 * 0.6 = 36 particles after the burst of 80, well under the cap of 400.
    s.ratePerSecond = 60;
    s.duration = 0.6f;
    s.shape = ParticleShape::Square;
    s.lifetimeMin = 1.2f;
    s.lifetimeMax = 2.0f;
    s.speedMin = 500;
    s.speedMax = 1000;
    s.directionDegrees = 90;
    s.spreadDegrees = 70;
    s.spawnRadius = 20;
    s.gravity = { 0, -900 };
    s.drag = 1.2f;
    s.sizeMin = 10;
    s.sizeMax = 18;
    s.sizeEnd = 0.8f;
    s.spinMin = -360;
    s.spinMax = 360;
    s.palette = { Color::FromRgb(0xEF5350), Color::FromRgb(0xFFEE58), Color::FromRgb(0x66BB6A),
                  Color::FromRgb(0x42A5F5), Color::FromRgb(0xAB47BC), Color::FromRgb(0xFFA726) };
    s.fadeStart = 0.7f;
    return s;
}

// Lifetimes, drag, spin and counts stay as they are, so the effect keeps its timing and only its
// distances change.
ParticleSettings ParticleSettings::Scaled(float k) const
{
    ParticleSettings s = *this;
    s.speedMin *= k;
    s.speedMax *= k;
    s.spawnRadius *= k;
    s.gravity = s.gravity * k;
    s.sizeMin *= k;
    s.sizeMax *= k;
    return s;
}

// Makes the settings usable by the rest of the class: a negative cap becomes 0, and an empty
// palette gets white because SpawnOne indexes it unchecked. Living particles beyond a lowered cap
// are cut from the end of the list.
void ParticleEmitter::SetSettings(ParticleSettings settings)
{
    m_settings = std::move(settings);
    m_settings.maxParticles = std::max(0, m_settings.maxParticles);
    if (m_settings.palette.empty()) {
        m_settings.palette.push_back(Color::White());
    }
    m_particles.reserve(size_t(m_settings.maxParticles));
    if (int(m_particles.size()) > m_settings.maxParticles) {
        m_particles.resize(size_t(m_settings.maxParticles));
    }
}

// Resets the clock and the emission debt before the burst, so nothing carries over from an earlier
// run. A pure burst leaves the emitting state at once and can be played again while its particles
// are still alive; a loop with no duration keeps emitting until Stop or Clear.
void ParticleEmitter::Play()
{
    if (m_emitting) {
        return;
    }
    m_emitting = true;
    m_playTime = 0;
    m_emitDebt = 0;
    Emit(m_settings.burstCount);
    if (m_settings.duration <= 0 && !m_settings.loop) {
        m_emitting = false; // a pure burst: done emitting once it is out
    }
}

void ParticleEmitter::Stop()
{
    m_emitting = false;
}

void ParticleEmitter::Clear()
{
    m_emitting = false;
    m_particles.clear();
}

// Requests beyond the cap are dropped, not queued: with 250 alive and a cap of 256, Emit(20) makes
// 6. Zero or negative counts do nothing.
void ParticleEmitter::Emit(int count)
{
    for (int i = 0; i < count && int(m_particles.size()) < m_settings.maxParticles; ++i) {
        SpawnOne();
    }
}

void ParticleEmitter::SpawnOne()
{
    const ParticleSettings& s = m_settings;
    Particle p;
    const float angle = (s.directionDegrees + Random::Range(-s.spreadDegrees / 2, s.spreadDegrees / 2)) * Mathf::DEG2RAD;
    const float speed = Random::Range(s.speedMin, s.speedMax);
    p.velocity = { std::cos(angle) * speed, std::sin(angle) * speed };
    p.position = m_position + (s.spawnRadius > 0 ? Random::InsideUnitCircle() * s.spawnRadius : Vector2 { });
    // The floor keeps the lifetime above zero, because Draw divides by it.
    p.lifetime = std::max(0.01f, Random::Range(s.lifetimeMin, s.lifetimeMax));
    p.size = Random::Range(s.sizeMin, s.sizeMax);
    p.spin = Random::Range(s.spinMin, s.spinMax);
    // Particles start at a random angle only when the spin range has some width; otherwise they
    // start unrotated.
    p.rotation = s.spinMin != s.spinMax ? Random::Range(0.f, 360.f) : 0.f;
    p.color = s.palette[size_t(Random::Range(0, int(s.palette.size())))];
    m_particles.push_back(p);
}

void ParticleEmitter::Simulate(float dt)
{
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!(dt > 0)) {
        return; // a stopped clock freezes the effect
    }
    const ParticleSettings& s = m_settings;
    if (m_emitting) {
        m_playTime += dt;
        if (s.ratePerSecond > 0) {
            // The fraction of a particle still owed carries over to the next step. At 60 per
            // second and a step of 0.016, the debt is 0.96 and emits none, then 1.92 emits one and
            // leaves 0.92.
            m_emitDebt += s.ratePerSecond * dt;
            const int n = int(m_emitDebt);
            m_emitDebt -= float(n);
            Emit(n);
        }
        if (m_playTime >= s.duration) {
            if (s.loop && s.duration > 0) {
                // Keeps the overshoot so loops do not drift. A step spanning several durations
                // still gives a single burst.
                m_playTime = std::fmod(m_playTime, s.duration);
                Emit(s.burstCount);
            } else if (!s.loop) {
                m_emitting = false;
            }
        }
    }
    // Clamped at zero because a long step would otherwise reverse the motion: drag 3 over 0.5 s
    // gives -0.5.
    const float damping = std::max(0.f, 1 - s.drag * dt);
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is still stepped
            // in this pass. The order of the list is not kept.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + s.gravity * dt) * damping;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
}

void ParticleEmitter::Draw(Renderer& renderer, const Affine2D& worldToScreen) const
{
    const ParticleSettings& s = m_settings;
    for (const Particle& p : m_particles) {
        const float t = Mathf::Clamp01(p.age / p.lifetime);
        const float size = p.size * Mathf::LerpUnclamped(1, s.sizeEnd, t);
        if (size <= 0) {
            continue;
        }
        float alpha = p.color.a;
        if (t > s.fadeStart) {
            // Rescales the time after fadeStart to run from 0 to 1: with fadeStart 0.5 and t 0.75,
            // f is 0.5.
            const float f = s.fadeStart < 1 ? (t - s.fadeStart) / (1 - s.fadeStart) : 1.f;
            alpha *= Mathf::Lerp(1, s.endColor.a, f);
        }
        const Color c { p.color.r * Mathf::Lerp(1, s.endColor.r, t), p.color.g * Mathf::Lerp(1, s.endColor.g, t),
                        p.color.b * Mathf::Lerp(1, s.endColor.b, t), alpha };
        switch (s.shape) {
        case ParticleShape::Circle:
            renderer.FillCircle(p.position, size / 2, c, worldToScreen);
            break;
        case ParticleShape::Square: {
            // Applied from right to left: the square turns about its own centre, moves to the
            // particle's position and is then mapped to the screen.
            const Affine2D t2 = worldToScreen * Affine2D::Translation(p.position.x, p.position.y) * Affine2D::Rotation(p.rotation);
            renderer.FillRect({ -size / 2, -size / 2, size, size }, c, t2);
            break;
        }
        case ParticleShape::Spark: {
            const float speed = p.velocity.Length();
            // A spark that has almost stopped has no usable direction, so it lies along x instead
            // of dividing by a speed near zero.
            const Vector2 dir = speed > 1e-3f ? p.velocity / speed : Vector2 { 1, 0 };
            // The streak grows with speed up to four times its size: three times at 300 units per
            // second, and the full four from 450.
            const float length = size * (1 + std::min(speed / 150.f, 3.f));
            renderer.DrawLine(p.position - dir * (length / 2), p.position + dir * (length / 2), size * 0.35f, c,
                              worldToScreen, LineCap::Round);
            break;
        }
        }
    }
}
