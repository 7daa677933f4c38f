#pragma once
#include <utility>
#include <vector>

#include "platform/render/RenderTypes.h"
#include "platform/runtime/Affine2D.h"
#include "platform/runtime/Vector.h"

class Renderer;

enum class ParticleShape { Circle, Square, Spark };

// What an emitter makes. Distances are world units (pixels on a screen canvas), times seconds,
// angles degrees (0 = +x, counter-clockwise; y is up).
struct ParticleSettings {
    int maxParticles { 256 };
    int burstCount { 20 };          // emitted at once by Play()
    float ratePerSecond { 0 };      // continuous emission while playing, for `duration` seconds
    float duration { 0 };           // 0 = only the burst
    bool loop { false };
    float lifetimeMin { 0.4f };
    float lifetimeMax { 0.8f };
    float speedMin { 100 };
    float speedMax { 300 };
    float directionDegrees { 90 };
    float spreadDegrees { 360 };    // the full cone around the direction
    float spawnRadius { 0 };        // particles start within this distance of the emitter
    Vector2 gravity { 0, 0 };       // acceleration, world units per s² (negative y falls)
    float drag { 0 };               // fraction of velocity lost per second
    float sizeMin { 8 };
    float sizeMax { 16 };
    float sizeEnd { 0.2f };         // size multiplier reached at the end of life (linear from 1)
    float spinMin { 0 };            // degrees per second
    float spinMax { 0 };
    ParticleShape shape { ParticleShape::Circle };
    // Each particle starts with a colour picked from the palette, then fades towards endColor's
    // tint and alpha; alpha holds until fadeStart (a fraction of life), then falls.
    std::vector<Color> palette { Color::White() };
    Color endColor { 1, 1, 1, 0 };
    float fadeStart { 0.5f };

    // Looks the game's effects want.
    static ParticleSettings MergeBurst(Color tint);
    static ParticleSettings DropBurst();
    static ParticleSettings ComboBurst();
    static ParticleSettings WinBurst();
    // The same look at another scale: sizes, speeds, gravity and spawn radius times k (the presets
    // are tuned for a 1080-pixel-wide canvas).
    ParticleSettings Scaled(float k) const;
};

// A plain particle simulation: no component, no clock of its own. Particles live in world space,
// so moving the emitter does not drag particles already emitted.
class ParticleEmitter {
public:
    ParticleEmitter() = default;
    explicit ParticleEmitter(ParticleSettings settings) { SetSettings(std::move(settings)); }

    void SetSettings(ParticleSettings settings);
    const ParticleSettings& GetSettings() const { return m_settings; }
    void SetPosition(Vector2 world) { m_position = world; }
    Vector2 GetPosition() const { return m_position; }

    // Starts playing: emits the burst and begins continuous emission; nothing while already playing.
    void Play();
    // Stops emitting; particles already out finish their lives.
    void Stop();
    // Stops and removes every particle.
    void Clear();
    // Emits n particles now (capped at maxParticles alive).
    void Emit(int count);
    // Playing while emitting or while any particle is alive.
    bool IsPlaying() const { return m_emitting || !m_particles.empty(); }
    bool IsEmitting() const { return m_emitting; }
    int GetParticleCount() const { return int(m_particles.size()); }

    void Simulate(float deltaTime);
    // `worldToScreen` maps world units to output pixels (identity on a pixel canvas).
    void Draw(Renderer& renderer, const Affine2D& worldToScreen = { }) const;

    struct Particle {
        Vector2 position { };
        Vector2 velocity { };
        Color color { };
        float age { 0 };
        float lifetime { 1 };
        float size { 1 };
        float rotation { 0 };
        float spin { 0 };
    };
    const std::vector<Particle>& GetParticles() const { return m_particles; }

private:
    void SpawnOne();

    ParticleSettings m_settings { };
    std::vector<Particle> m_particles;
    Vector2 m_position { };
    bool m_emitting { false };
    float m_playTime { 0 };
    float m_emitDebt { 0 };
};
