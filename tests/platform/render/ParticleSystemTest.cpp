/*
 * Runs particle systems as components of game objects, with Frames advancing the runtime instead
 * of direct calls to Simulate. The object's transform decides where particles are born, the
 * clock's time scale how fast they age, and the active flag whether they step or are drawn. Clock,
 * Random and the count of live systems are shared by the whole process, so tests seed, restore or
 * compare against a starting value. The last test draws several systems through a renderer of its
 * own.
 */
#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "tests/platform/runtime/RuntimeFixture.h"

namespace {

// With a speed of zero particles stay where they were born, so a position can be compared exactly
// and tells where the object stood at that moment.
ParticleSettings Steady(int burst, float lifetime, float rate = 0, float duration = 0)
{
    ParticleSettings s;
    s.burstCount = burst;
    s.ratePerSecond = rate;
    s.duration = duration;
    s.lifetimeMin = s.lifetimeMax = lifetime;
    s.speedMin = s.speedMax = 0;
    s.sizeMin = s.sizeMax = 10;
    return s;
}

} // namespace

class ParticleSystemTest : public RuntimeFixture {
protected:
    void SetUp() override
    {
        RuntimeFixture::SetUp();
        // Seeded after the base set-up, so whatever that does to the generator cannot shift the
        // sequence the tests see.
        Random::Seed(11);
    }
};

TEST_F(ParticleSystemTest, PlaysAtItsObjectsWorldPosition)
{
    GameObject* parent = GameObject::Create("holder");
    parent->GetTransform().localPosition = { 100, 50, 0 };
    GameObject* effect = GameObject::Create("effect", &parent->GetTransform());
    effect->GetTransform().localPosition = { 10, 20, 0 };
    auto* ps = effect->AddComponent<ParticleSystem>(Steady(5, 1));
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    ASSERT_EQ(ps->GetParticleCount(), 5);
    for (const auto& p : ps->GetEmitter().GetParticles()) {
        // The parent's offset is added to the child's: 100 + 10 and 50 + 20.
        EXPECT_EQ(p.position, (Vector2 { 110, 70 }));
    }
}

TEST_F(ParticleSystemTest, StepsWithTheScaledClockAndFinishes)
{
    GameObject* go = GameObject::Create("effect");
    auto* ps = go->AddComponent<ParticleSystem>(Steady(3, 0.5f));
    ps->Play();
    Clock::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(ps->GetParticleCount(), 3) << "a stopped clock holds the effect";
    Clock::SetTimeScale(1);
    // The stopped frames must not count towards the lifetime. 20 frames have to stay under 0.5 s
    // and 35 go past it, which holds for a step of 1/60 s: 0.33 s and 0.58 s.
    Frames(20);
    EXPECT_TRUE(ps->IsPlaying());
    Frames(15);
    EXPECT_FALSE(ps->IsPlaying());
    ps->useUnscaledTime = true;
    ps->Play();
    Clock::SetTimeScale(0);
    Frames(35);
    EXPECT_FALSE(ps->IsPlaying()) << "unscaled systems run on while the game is paused";
    // The scale belongs to Clock and outlives this test, so it goes back to 1.
    Clock::SetTimeScale(1);
}

TEST_F(ParticleSystemTest, FollowsItsObjectWhileEarlierParticlesStayPut)
{
    GameObject* go = GameObject::Create("effect");
    auto* ps = go->AddComponent<ParticleSystem>(Steady(1, 5, 60, 10));
    ps->Play();
    Frames(1);
    // The burst particle was born at x = 0 in the lines above. Ten frames at 60 per second then
    // add about ten at x = 300; asking for eight leaves slack for rounding.
    go->GetTransform().localPosition = { 300, 0, 0 };
    Frames(10);
    int atStart = 0, atNew = 0;
    for (const auto& p : ps->GetEmitter().GetParticles()) {
        atStart += p.position.x == 0 ? 1 : 0;
        atNew += p.position.x == 300 ? 1 : 0;
    }
    EXPECT_GE(atStart, 1);
    EXPECT_GE(atNew, 8);
}

TEST_F(ParticleSystemTest, StopAndClear)
{
    GameObject* go = GameObject::Create("effect");
    auto* ps = go->AddComponent<ParticleSystem>(Steady(4, 5, 60, 10));
    ps->Play();
    Frames(5);
    ps->Stop();
    const int out = ps->GetParticleCount();
    Frames(5);
    EXPECT_EQ(ps->GetParticleCount(), out);
    EXPECT_TRUE(ps->IsPlaying());
    // Plain Stop leaves the particles to live out their time; this form drops them as well, so the
    // system is no longer playing at once.
    ps->Stop(ParticleStop::EmittingAndClear);
    EXPECT_EQ(ps->GetParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    ps->Clear();
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, PlayOnEnableAndInactiveObjectsPause)
{
    GameObject* go = GameObject::Create("effect");
    // The object is inactive while the component is added, so playOnEnable can be set before the
    // first enabling reads it.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>(Steady(2, 0.2f));
    ps->playOnEnable = true;
    EXPECT_FALSE(ps->IsPlaying());
    go->SetActive(true);
    EXPECT_EQ(ps->GetParticleCount(), 2);
    go->SetActive(false);
    // Long enough to outlive the 0.2 s lifetime if the system were stepped.
    Frames(30);
    EXPECT_EQ(ps->GetParticleCount(), 2) << "an inactive object's effect does not step";
}

TEST_F(ParticleSystemTest, DrawAllDrawsLiveActiveSystemsInOrder)
{
    Renderer renderer;
    RendererOptions options;
    options.headless = true;
    options.width = 100;
    options.height = 100;
    ASSERT_TRUE(renderer.Init(options));
    // Other systems may be alive already, so counts are compared with this one. An inactive system
    // still counts: only the destroyed one is missing at the end.
    const int before = ParticleSystem::GetLiveCount();
    ParticleSettings red = Steady(1, 5);
    red.shape = ParticleShape::Square;
    red.sizeMin = red.sizeMax = 20;
    red.palette = { Color { 1, 0, 0, 1 } };
    ParticleSettings blue = red;
    blue.palette = { Color { 0, 0, 1, 1 } };
    GameObject* a = GameObject::Create("a");
    a->GetTransform().localPosition = { 50, 50, 0 };
    GameObject* b = GameObject::Create("b");
    b->GetTransform().localPosition = { 50, 50, 0 };
    GameObject* c = GameObject::Create("c");
    c->GetTransform().localPosition = { 20, 20, 0 };
    // The red system is created before the blue one at the same spot. Creation order would leave
    // blue on top, so red there proves that the sorting order decides.
    auto* top = a->AddComponent<ParticleSystem>(red);
    top->sortingOrder = 5;
    b->AddComponent<ParticleSystem>(blue);
    auto* hidden = c->AddComponent<ParticleSystem>(red);
    EXPECT_EQ(ParticleSystem::GetLiveCount(), before + 3);
    // All three play before one object is switched off, so the hidden one has a particle to draw
    // and is missing from the picture only for being inactive.
    for (auto* ps : { top, b->GetComponent<ParticleSystem>(), hidden }) {
        ps->Play();
    }
    c->SetActive(false);
    renderer.BeginFrame();
    ParticleSystem::DrawAll(renderer, { });
    renderer.EndFrame();
    EXPECT_EQ(renderer.ReadPixel(50, 50)->r, 255) << "the higher sorting order draws last";
    EXPECT_EQ(renderer.ReadPixel(20, 20)->r, 0) << "inactive objects are not drawn";
    GameObject::DestroyImmediate(a);
    Frames(1);
    EXPECT_EQ(ParticleSystem::GetLiveCount(), before + 2);
}
