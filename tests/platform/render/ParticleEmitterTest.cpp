/*
 * Steps a particle emitter by hand in sixtieths of a second and checks its particle count, state
 * and motion at chosen times. Each test seeds the shared random generator first, builds its
 * settings, calls Play and then Simulate as often as the time under test needs. A playing emitter
 * is one that still emits or still has live particles, so emission and playing are checked apart.
 * The last test draws the presets and counts lit pixels.
 */
#include <gtest/gtest.h>

#include "platform/render/ParticleEmitter.h"
#include "platform/runtime/Random.h"
#include "tests/platform/render/RenderFixture.h"

namespace {

// Equal minimum and maximum take chance out of lifetime and speed, so the tests can work out times
// and distances exactly.
ParticleSettings Burst(int count, float lifetime)
{
    ParticleSettings s;
    s.burstCount = count;
    s.lifetimeMin = s.lifetimeMax = lifetime;
    s.speedMin = s.speedMax = 100;
    return s;
}

} // namespace

TEST(ParticleEmitterTest, BurstLivesItsLifetimeThenStops)
{
    Random::Seed(1);
    ParticleEmitter e(Burst(12, 0.5f));
    EXPECT_FALSE(e.IsPlaying());
    e.Play();
    EXPECT_EQ(e.GetParticleCount(), 12);
    EXPECT_TRUE(e.IsPlaying());
    EXPECT_FALSE(e.IsEmitting()) << "a pure burst is out at once";
    // 29 steps come to 0.483 s, just short of the 0.5 s lifetime; the three after them reach 0.533
    // s, past it.
    for (int i = 0; i < 29; ++i) {
        e.Simulate(1 / 60.f);
    }
    EXPECT_EQ(e.GetParticleCount(), 12);
    for (int i = 0; i < 3; ++i) {
        e.Simulate(1 / 60.f);
    }
    EXPECT_EQ(e.GetParticleCount(), 0);
    EXPECT_FALSE(e.IsPlaying());
}

TEST(ParticleEmitterTest, PlayStopClearAndTheCap)
{
    Random::Seed(2);
    ParticleSettings s = Burst(5, 10);
    s.ratePerSecond = 60;
    s.duration = 1;
    s.maxParticles = 40;
    ParticleEmitter e(s);
    e.Play();
    e.Play(); // already playing: no second burst
    EXPECT_EQ(e.GetParticleCount(), 5);
    // Half a second at 60 per second adds 30 to the burst of 5. One either way allows for rounding
    // in the summed steps, and with a lifetime of 10 s none has died.
    for (int i = 0; i < 30; ++i) {
        e.Simulate(1 / 60.f);
    }
    EXPECT_NEAR(e.GetParticleCount(), 35, 1);
    e.Stop();
    const int stopped = e.GetParticleCount();
    for (int i = 0; i < 30; ++i) {
        e.Simulate(1 / 60.f);
    }
    EXPECT_EQ(e.GetParticleCount(), stopped) << "stopping ends emission, not the particles";
    EXPECT_TRUE(e.IsPlaying());
    // Emitting by hand works after Stop too, but the cap of 40 cuts the 100.
    e.Emit(100);
    EXPECT_EQ(e.GetParticleCount(), 40);
    e.Clear();
    EXPECT_EQ(e.GetParticleCount(), 0);
    EXPECT_FALSE(e.IsPlaying());
}

TEST(ParticleEmitterTest, LoopsKeepEmittingAndAStoppedClockFreezes)
{
    Random::Seed(3);
    ParticleSettings s = Burst(4, 0.2f);
    s.duration = 0.5f;
    s.loop = true;
    ParticleEmitter e(s);
    e.Play();
    // 120 steps are 2 s, four times the duration, so emission can only go on by looping.
    for (int i = 0; i < 120; ++i) {
        e.Simulate(1 / 60.f);
    }
    EXPECT_TRUE(e.IsEmitting());
    EXPECT_GT(e.GetParticleCount(), 0);
    const auto before = e.GetParticles();
    e.Simulate(0);
    ASSERT_EQ(e.GetParticles().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(e.GetParticles()[i].age, before[i].age);
        EXPECT_EQ(e.GetParticles()[i].position, before[i].position);
    }
}

TEST(ParticleEmitterTest, GravityAndDirectionShapeTheMotion)
{
    Random::Seed(4);
    ParticleSettings s = Burst(20, 5);
    s.directionDegrees = 0;
    s.spreadDegrees = 0;
    s.gravity = { 0, -1000 };
    ParticleEmitter e(s);
    e.SetPosition({ 50, 50 });
    e.Play();
    // After 0.5 s x is near 50 + 100 * 0.5 = 100 and the downward speed near 1000 * 0.5 = 500; the
    // limits below leave room for the stepping.
    for (int i = 0; i < 30; ++i) {
        e.Simulate(1 / 60.f);
    }
    for (const auto& p : e.GetParticles()) {
        EXPECT_GT(p.position.x, 90);   // thrown along +x at 100/s for half a second
        EXPECT_LT(p.position.y, 0);    // and pulled down by gravity
        EXPECT_LT(p.velocity.y, -400);
    }
}

using ParticleDrawTest = RenderFixture;

TEST_F(ParticleDrawTest, EveryPresetDrawsAroundItsEmitter)
{
    const ParticleSettings presets[] = { ParticleSettings::MergeBurst(Color::FromRgb(0xF4A261)),
                                         ParticleSettings::DropBurst(), ParticleSettings::ComboBurst(),
                                         ParticleSettings::WinBurst() };
    for (const ParticleSettings& preset : presets) {
        Random::Seed(5);
        renderer.BeginFrame(Color::Black());
        ParticleEmitter e(preset.Scaled(0.25f));
        e.SetPosition({ 100, 80 });
        e.Play();
        // Scaling a preset must leave its burst count alone.
        EXPECT_EQ(e.GetParticleCount(), preset.burstCount);
        e.Simulate(1 / 60.f);
        e.Draw(renderer);
        const Image& image = Frame();
        int lit = 0;
        for (int y = 30; y < 130; ++y) {
            for (int x = 50; x < 150; ++x) {
                lit += IsBlack(image.GetPixelYUp(x, y)) ? 0 : 1;
            }
        }
        EXPECT_GT(lit, 20);
    }
}
