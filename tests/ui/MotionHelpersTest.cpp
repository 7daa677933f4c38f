/*
 * Checks the small components that move, scale, fade and resize UI objects by advancing a
 * simulated clock frame by frame and reading transforms, alpha and sizes in between. At 60 frames
 * a second a frame count stands for a time, so Frames(15) is a quarter of a second, and tolerances
 * leave room for about a frame of drift. Many tests build an object while it is inactive, set up
 * its components and then activate it, because enabling is what starts the motion. The last
 * fixture does the same for the full-screen fade, which also switches scenes.
 */
#include "tests/ui/PageFixture.h"

#include "core/CombineEffect.h"
#include "framework/Singleton.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ObjectTemplate.h"
#include "ui/EffectHelper.h"
#include "ui/FadeOutScreen.h"
#include "ui/MovEffect.h"
#include "ui/UIFadeIn.h"
#include "ui/UIFixedSize.h"
#include "ui/UILightEffect.h"
#include "ui/UIListAutoResize.h"
#include "ui/UIMovHelper.h"
#include "ui/UIScalable.h"
#include "ui/UISnapItem.h"
#include "ui/WzRotateOnEnable.h"
#include "ui/WzScaleOnEnable.h"
#include "ui/WzScaleOnEnableIgnoreTimeScale.h"
#include "ui/WzShake.h"
#include "ui/WzSpriteAnimation.h"

namespace {
// The size arguments are not stored, so sprites made here differ by name alone, and by identity.
std::shared_ptr<Sprite> FakeSprite(const char* name, float w, float h)
{
    // Only the uv rect and a size matter here; no texture is drawn.
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->uv = { 0, 0, 1, 1 };
    (void)w;
    (void)h;
    return s;
}
} // namespace

class MotionHelpersTest : public PageFixture {
protected:
    // Creates the canvas on first use and returns the same one afterwards, so a test that needs
    // none pays nothing and one with several objects has them under a single root.
    GameObject* Canvas() { return canvas ? canvas : (canvas = UiFactory::CreateCanvas("Canvas", 0)); }
    GameObject* canvas { nullptr };
};

TEST_F(MotionHelpersTest, PageMoversSlideInFromTheMarkerEveryTimeThePageOpens)
{
    PageA* a = AddPage<PageA>("A");
    GameObject* panel = UiFactory::CreateRect("Panel", a->GetTransform());
    panel->GetComponent<RectTransform>()->Place({ 0.5f, 0.5f }, { 400, 400 }, { 0, 100 });
    // The marker is a child of the panel, so its position is an offset: the hidden place is 100 -
    // 800 = -700.
    GameObject* marker = GameObject::Create("markerOut", &panel->GetTransform());
    marker->GetTransform().localPosition = { 0, -800, 0 };
    auto* mover = panel->AddComponent<UIMovHelper>();
    Start();
    // The page has picked up the mover by itself; the test never registers it.
    EXPECT_EQ(a->m_moveUIs.size(), 1u);

    a->Enable(true); // the mover wakes with its page
    EXPECT_FLOAT_EQ(mover->GetOrgHidePosition().y, 100 - 800);
    EXPECT_FLOAT_EQ(panel->GetTransform().localPosition.y, -700) << "snapped to the hidden position";
    EXPECT_FLOAT_EQ(mover->m_fTransitionFactor, 0);
    // Five frames are enough to leave the hidden position but not to arrive; the 150 further down,
    // 2.5 s, are ample for the slide to finish.
    Frames(5);
    const float midway = panel->GetTransform().localPosition.y;
    EXPECT_GT(midway, -700);
    EXPECT_LT(midway, 100);
    Frames(150);
    EXPECT_NEAR(panel->GetTransform().localPosition.y, 100, 0.01f);
    // Transform and layout position are checked separately, because a layout that still held the
    // old value could put the panel back.
    EXPECT_NEAR(panel->GetComponent<RectTransform>()->GetAnchoredPosition().y, 100, 0.01f) << "the layout keeps the slide";

    a->Enable(false);
    Frames(3);
    EXPECT_LT(panel->GetTransform().localPosition.y, 100) << "slides out while the page fades";

    mover->SetDir({ 0, 1, 1 });
    mover->ResetMe();
    EXPECT_FLOAT_EQ(panel->GetTransform().localPosition.x, 0);
}

TEST_F(MotionHelpersTest, ElasticPopOnEnable)
{
    GameObject* o = UiFactory::CreateRect("Pop", Canvas()->GetTransform());
    o->SetActive(false);
    // The authored scale is the target of the pop, so the expected values are multiples of 2: the
    // first frame shows 2 * 0.717 = 1.434.
    o->GetTransform().localScale = { 2, 2, 1 };
    auto* pop = o->AddComponent<WzScaleOnEnable>();
    o->SetActive(true);
    EXPECT_EQ(o->GetTransform().localScale.x, 0);
    Frames(1);
    EXPECT_NEAR(o->GetTransform().localScale.x, 2 * 0.717f, 0.01f) << "starts at about 0.72";
    // 21 frames in all are 0.35 s, just past the third of a second at which the scale settles. The
    // finished flag comes later: still false here, true after 61 frames, about one second.
    Frames(20);
    EXPECT_FLOAT_EQ(o->GetTransform().localScale.x, 2) << "settled from a third of a second on";
    EXPECT_FALSE(pop->IsFnished());
    Frames(40);
    EXPECT_TRUE(pop->IsFnished());

    // A delay of 0.25 s is 15 frames. After 14 the object is still at scale 0, and after 17 the
    // pop has begun. Switching off and on restarts the component with the new delay.
    pop->m_delayTimer = 0.25f;
    o->SetActive(false);
    o->SetActive(true);
    Frames(14);
    EXPECT_EQ(o->GetTransform().localScale.x, 0) << "waits out its delay";
    Frames(3);
    EXPECT_GT(o->GetTransform().localScale.x, 1);
}

TEST_F(MotionHelpersTest, PopThatIgnoresTimeScalePlaysItsEffectOnce)
{
    GameObject* effectObject = GameObject::Create("Effect");
    auto* effect = effectObject->AddComponent<CombineEffect>();
    GameObject* o = UiFactory::CreateRect("Pop", Canvas()->GetTransform());
    o->SetActive(false);
    auto* pop = o->AddComponent<WzScaleOnEnableIgnoreTimeScale>();
    pop->m_effect = effect;
    // With a time scale of 0 scaled time stands still, so the pop can move on unscaled time alone.
    Clock::SetTimeScale(0);
    o->SetActive(true);
    Frames(1);
    EXPECT_TRUE(effect->IsPlaying()) << "played as the timer passed 0";
    // Two more frames are enough for an effect without particles to end. It has to stay ended,
    // because a timer check that held on every later frame would start it again.
    Frames(2);
    EXPECT_FALSE(effect->IsPlaying()) << "with no particles it resets, and is not played again";
    Frames(30);
    EXPECT_FLOAT_EQ(o->GetTransform().localScale.x, 1) << "popped with the game stopped";
}

TEST_F(MotionHelpersTest, FlipInTakesFourTenthsOfASecond)
{
    GameObject* o = UiFactory::CreateRect("Flip", Canvas()->GetTransform());
    o->SetActive(false);
    o->AddComponent<WzRotateOnEnable>();
    o->SetActive(true);
    EXPECT_EQ(o->GetTransform().localEulerAngles.x, 90);
    // Scale 0 hides the object until its first update; then it jumps to full scale and the
    // rotation alone is animated.
    EXPECT_EQ(o->GetTransform().localScale.x, 0);
    Frames(12); // 0.2 s
    // Half of 0.4 s gives half of 90 degrees. One frame turns it by 90 / 24 = 3.75 degrees, which
    // the tolerance of 4 covers.
    EXPECT_NEAR(o->GetTransform().localEulerAngles.x, 45, 4);
    EXPECT_EQ(o->GetTransform().localScale.x, 1);
    Frames(14);
    EXPECT_EQ(o->GetTransform().localEulerAngles.x, 0);
}

TEST_F(MotionHelpersTest, ShakeSquashesAndDiesOutAfterASecond)
{
    // This is a plain object rather than a component, so the frames do not update it; the test
    // calls OnUpdate itself and takes the scale from its result.
    WzShake shake;
    EXPECT_EQ(shake.OnUpdate(), (Vector3 { 1, 1, 1 }));
    shake.Shake(1);
    Frames(1);
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        const Vector3 s = shake.OnUpdate();
        // What x gains, y loses: a width of 1.05 goes with a height of 0.95.
        EXPECT_NEAR(s.x - 1, 1 - s.y, 1e-5f) << "squash and stretch balance";
        widest = std::max(widest, s.x);
    }
    EXPECT_GT(widest, 1.05f);
    // With the frames above this makes 71, about 1.18 s, so the shake is over and the scale must
    // be exactly 1 again, with no remainder left on the object.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        shake.OnUpdate();
    }
    EXPECT_EQ(shake.OnUpdate(), (Vector3 { 1, 1, 1 }));
}

TEST_F(MotionHelpersTest, SpriteAnimationStepsAndStopsWithoutLoop)
{
    GameObject* o = UiFactory::CreateRect("Anim", Canvas()->GetTransform());
    o->SetActive(false);
    auto* image = o->AddComponent<UiImage>();
    auto* anim = o->AddComponent<WzSpriteAnimation>();
    // The list and timing are set while the object is inactive, since enabling shows the first
    // sprite at once.
    anim->m_list = { FakeSprite("a", 1, 1), FakeSprite("b", 1, 1), FakeSprite("c", 1, 1) };
    anim->m_timer = 0.1f;
    anim->m_loop = false;
    o->SetActive(true);
    EXPECT_EQ(image->GetSprite()->name, "a");
    // Seven frames are 0.117 s, a little over one step, so each group of seven crosses exactly one
    // step: 14 frames lie past 0.2 s and 21 past 0.3 s.
    Frames(7); // 0.1 s a frame at 60 frames a second
    EXPECT_EQ(image->GetSprite()->name, "b");
    Frames(7);
    EXPECT_EQ(image->GetSprite()->name, "c");
    Frames(7);
    EXPECT_FALSE(o->IsActiveSelf()) << "past the last frame without looping";
    o->SetActive(true);
    EXPECT_EQ(image->GetSprite()->name, "a") << "enabling restarts it";
}

TEST_F(MotionHelpersTest, FadeInAndShineSweep)
{
    GameObject* o = UiFactory::CreateRect("Fade", Canvas()->GetTransform());
    o->SetActive(false);
    auto* group = o->AddComponent<CanvasGroup>();
    o->AddComponent<UIFadeIn>();
    o->SetActive(true);
    EXPECT_EQ(group->GetAlpha(), 0);
    Frames(15);
    // Half the alpha after 15 frames, 0.25 s, means a full fade of half a second. The 45 frames
    // reached below must then hold at exactly 1, without overshooting.
    EXPECT_NEAR(group->GetAlpha(), 0.5f, 0.04f);
    Frames(30);
    EXPECT_EQ(group->GetAlpha(), 1);

    GameObject* shine = UiFactory::CreateRect("Shine", Canvas()->GetTransform());
    shine->GetComponent<RectTransform>()->Place({ 0.5f, 0.5f }, { 50, 300 }, { 10, 20 });
    auto* light = shine->AddComponent<UILightEffect>();
    // The range is an offset from the authored x of 10, so the sweep starts at 10 - 200 = -190 and
    // passes x = 10 half way. The y position stays as authored.
    light->m_range = { -200, 200 };
    Frames(1);
    EXPECT_FLOAT_EQ(shine->GetComponent<RectTransform>()->GetAnchoredPosition().x, 10 - 200);
    Frames(30);
    // One frame moves the shine by about 400 / 60 = 6.7 units, so a tolerance of 8 allows one
    // frame of drift.
    EXPECT_NEAR(shine->GetComponent<RectTransform>()->GetAnchoredPosition().x, 10, 8) << "half way at half the sweep";
    EXPECT_FLOAT_EQ(shine->GetComponent<RectTransform>()->GetAnchoredPosition().y, 20);
    // 67 frames are about 1.12 s, past the restart at 1.1, so the timer must be near 0 again.
    Frames(36);
    EXPECT_LT(light->m_timer, 0.1f) << "restarted after 1.1";
}

TEST_F(MotionHelpersTest, LayoutFixers)
{
    // Aspect keeper: a wide sprite keeps the authored width and shrinks the height.
    GameObject* fixed = UiFactory::CreateRect("Fixed", Canvas()->GetTransform());
    fixed->SetActive(false);
    auto* image = fixed->AddComponent<UiImage>();
    fixed->AddComponent<UIFixedSize>();
    // Enabled once while the image has no sprite yet, which the component has to survive.
    fixed->SetActive(true);
    fixed->SetActive(false);
    // Needed before the textures are made, since they come from the renderer.
    UseRenderer(540, 960);
    auto wide = std::make_shared<Sprite>();
    wide->texture = renderer->CreateTexture(200, 100, std::vector<uint8_t>(200 * 100 * 4, 255));
    image->SetSprite(wide);
    fixed->SetActive(true);
    // The texture is 200 by 100, so the height is scaled by 100 / 200 = 0.5.
    EXPECT_EQ(fixed->GetTransform().localScale, (Vector3 { 1, 0.5f, 1 })) << "a wide sprite keeps the width";
    fixed->SetActive(false);
    auto tall = std::make_shared<Sprite>();
    tall->texture = renderer->CreateTexture(50, 100, std::vector<uint8_t>(50 * 100 * 4, 255));
    image->SetSprite(tall);
    fixed->SetActive(true);
    // For 50 by 100 the width is scaled by 50 / 100 = 0.5. The height is back at 1, so each
    // enabling starts from the authored scale and does not multiply the previous result.
    EXPECT_EQ(fixed->GetTransform().localScale, (Vector3 { 0.5f, 1, 1 })) << "a tall one keeps the height";

    // Sliced sprite: a new sprite with the border; the shared one is untouched.
    GameObject* sliced = UiFactory::CreateRect("Sliced", Canvas()->GetTransform());
    auto shared = FakeSprite("panel", 64, 64);
    sliced->SetActive(false);
    sliced->AddComponent<UiImage>()->SetSprite(shared);
    auto* scalable = sliced->AddComponent<UIScalable>();
    // Four different values show which slot goes where: index 0 must come out as left and index 3
    // as top.
    scalable->m_border[0] = 8;
    scalable->m_border[1] = 9;
    scalable->m_border[2] = 10;
    scalable->m_border[3] = 11;
    sliced->SetActive(true);
    Frames(1);
    const auto& now = sliced->GetComponent<UiImage>()->GetSprite();
    // The sprite may be used by other images, so the border goes onto a copy; writing it to the
    // shared one would change them as well.
    EXPECT_NE(now, shared);
    EXPECT_EQ(now->border.left, 8);
    EXPECT_EQ(now->border.top, 11);
    EXPECT_TRUE(shared->border.IsZero());
    EXPECT_EQ(now->pivot, (Vector2 { 0.5f, 0.5f }));
    EXPECT_EQ(now->pixelsPerUnit, 100);
    EXPECT_EQ(now->extrude, 1u);
    EXPECT_TRUE(now->fullRectMesh);

    // List width follows its content, never below the minimum.
    GameObject* content = UiFactory::CreateRect("Content", Canvas()->GetTransform());
    content->GetComponent<RectTransform>()->Place({ 0, 0.5f }, { 900, 100 });
    GameObject* list = UiFactory::CreateRect("List", Canvas()->GetTransform());
    list->GetComponent<RectTransform>()->Place({ 0.5f, 0.5f }, { 100, 100 });
    auto* resize = list->AddComponent<UIListAutoResize>();
    resize->m_holderList = content->GetComponent<RectTransform>();
    resize->m_fItemSize = 200;
    resize->m_fExtra = 40;
    Frames(1);
    // 740 is the content width less one item plus the extra: 900 - 200 + 40.
    EXPECT_FLOAT_EQ(list->GetComponent<RectTransform>()->GetSize().x, 740);
    content->GetComponent<RectTransform>()->SetSizeDelta({ 300, 100 });
    Frames(1);
    // The same sum for 300 gives 140, which is below the minimum, so the width stops at 450.
    EXPECT_FLOAT_EQ(list->GetComponent<RectTransform>()->GetSize().x, 450);

    // Snap item: scaled while it has a factor, timing while current.
    GameObject* item = UiFactory::CreateRect("Item", Canvas()->GetTransform());
    auto* snap = item->AddComponent<UISnapItem>();
    snap->m_scaleFactor = 1.5f;
    snap->m_isCurrItem = true;
    Frames(30);
    EXPECT_FLOAT_EQ(item->GetTransform().localScale.x, 1.5f);
    // 30 frames are half a second. The time counts while the item is current and must be exactly 0
    // one frame after it no longer is.
    EXPECT_NEAR(snap->GetTimeSinceSelected(), 0.5f, 0.02f);
    snap->m_isCurrItem = false;
    Frames(1);
    EXPECT_EQ(snap->GetTimeSinceSelected(), 0);
}

TEST_F(MotionHelpersTest, CompositeEffectChainsPartsByTriggers)
{
    GameObject* root = GameObject::Create("Effect");
    // The root stays inactive until its parts, markers and triggers are in place, so the effect
    // finds them complete when it wakes.
    root->SetActive(false);
    GameObject* start = GameObject::Create("StartPos", &root->GetTransform());
    GameObject* end = GameObject::Create("EndPos", &root->GetTransform());
    start->GetTransform().localPosition = { 0, 0, 0 };
    end->GetTransform().localPosition = { 100, 0, 0 };
    auto* fly = GameObject::Create("Fly", &root->GetTransform())->AddComponent<EffectHelper>();
    fly->m_endType = END::Move;
    fly->m_vMovementFactor = 2; // half a second
    // When the flight ends this entry starts the part named "Burst" and records id 7, which the
    // test later asks for with IsTriggerActivated.
    fly->m_triggers.push_back({ TRIGGER::End, 0, 1, "Burst", true, 7 });
    // Sound markers by time, by movement and at the end.
    EffectSoundTrigger byTime;
    byTime.m_nTriggerType = static_cast<int>(TRIGGER::Time);
    byTime.m_val = 0.1f;
    EffectSoundTrigger byMove = byTime;
    byMove.m_nTriggerType = static_cast<int>(TRIGGER::Move);
    byMove.m_val = 0.8f;
    EffectSoundTrigger atEnd = byTime;
    atEnd.m_nTriggerType = static_cast<int>(TRIGGER::End);
    // The list holds copies, so the state is checked through fly->m_soundTriggers; the local
    // variables never change.
    fly->m_soundTriggers = { byTime, byMove, atEnd };
    auto* burst = GameObject::Create("Burst", &root->GetTransform())->AddComponent<EffectHelper>();
    // Burst does not start with the effect but waits for a trigger naming it, then runs for 0.3 s.
    burst->m_startType = START::Trigger;
    burst->m_endTime = 0.3f;
    auto* effect = root->AddComponent<MovEffect>();
    root->SetActive(true);

    effect->Play(0.1f);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_FALSE(effect->IsImmediate());
    // The delay of 0.1 s is six frames, so the flight has not begun at this point.
    Frames(6);
    EXPECT_FALSE(fly->IsRunning()) << "the effect's delay runs first";
    // 16 frames after the delay are 0.27 s. At factor 2 that is about 53 percent of the way, near
    // x = 50: past the sound at 0.1 s, short of the one at 0.8 of the movement.
    Frames(16); // about a quarter second of movement
    EXPECT_TRUE(fly->IsRunning());
    EXPECT_NEAR(fly->GetTransform().GetPosition().x, 50, 12);
    EXPECT_FALSE(burst->IsRunning());
    EXPECT_TRUE(fly->m_soundTriggers[0].m_startEffect) << "prepared with the part";
    EXPECT_TRUE(fly->m_soundTriggers[0].m_triggered) << "its time has come";
    EXPECT_FALSE(fly->m_soundTriggers[1].m_triggered) << "the movement is not that far yet";
    EXPECT_FALSE(fly->m_soundTriggers[2].m_triggered);
    // Now 32 frames, 0.53 s, have passed since the delay, more than the half second of flight. The
    // end is reached, and the movement and end sounds and the burst have all been set off.
    Frames(16);
    EXPECT_TRUE(fly->IsFinished());
    EXPECT_TRUE(fly->m_soundTriggers[1].m_triggered);
    EXPECT_TRUE(fly->m_soundTriggers[2].m_triggered) << "at the part's end";
    EXPECT_TRUE(burst->IsRunning()) << "started by the flight's end";
    // Passing false asks without consuming; the call with true further down also removes the
    // entry, after which nothing is left triggered.
    EXPECT_TRUE(effect->IsTriggerActivated(7, false));
    EXPECT_NEAR(fly->GetTransform().GetPosition().x, 100, 0.01f);
    // The burst needs 18 frames, so 25 let it finish, and the effect as a whole counts as finished
    // with its last part.
    Frames(25);
    EXPECT_TRUE(effect->IsFinished());
    EXPECT_TRUE(effect->IsTriggerActivated(7, true));
    EXPECT_FALSE(effect->IsTriggered()) << "removed";

    effect->Stop();
    EXPECT_FALSE(root->IsActiveSelf());
    // Parts are indexed in child order without the two position markers: Fly is 0 and Burst is 1.
    // Lookups still work after Stop has deactivated the root.
    EXPECT_EQ(effect->GetEffectHelperByIndex(1), burst);
    EXPECT_EQ(effect->GetEffectHelperByName("Fly"), fly);
    EXPECT_EQ(effect->GetEffectHelperByName("None"), nullptr);
}

// The fade screen is one static instance that outlives scenes, so it is reset before and after
// each test to keep its alpha or a pending load from reaching the next. Two small scenes are
// registered by name and the first is loaded, giving the tests something to switch from.
class FadeOutScreenTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        FadeOutScreen::ResetForTests();
        SceneManager::Register("fade-a", [](Scene& s) { GameObject::Create("InA", s); });
        SceneManager::Register("fade-b", [](Scene& s) { GameObject::Create("InB", s); });
        SceneManager::LoadSceneNow("fade-a");
    }
    void TearDown() override
    {
        UiFixture::TearDown();
        FadeOutScreen::ResetForTests();
    }
};

TEST_F(FadeOutScreenTest, FadesAtItsSpeedAndSwitchesScenesBehindBlack)
{
    FadeOutScreen* fade = FadeOutScreen::I();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->m_fAlpha, 0);
    // BeginFade takes a direction, 1 to black and -1 to clear, and a speed, and returns the
    // duration. Speed 1 takes 0.5 s, so 15 frames bring alpha to about 0.5.
    EXPECT_FLOAT_EQ(fade->BeginFade(1, 1), 0.5f);
    Frames(15);
    EXPECT_NEAR(fade->m_fAlpha, 0.5f, 0.03f);
    Frames(20);
    EXPECT_TRUE(fade->IsFinished(1));
    fade->BeginFade(-1, 2);
    // Speed 2 halves the duration to 0.25 s, or 15 frames, so 20 are enough.
    Frames(20);
    EXPECT_TRUE(fade->IsFinished(-1));

    fade->LoadSceneAsync("fade-b", 1);
    bool switchedBehindBlack = false;
    for (int i = 0; i < 200 && !SceneManager::GetSceneByName("fade-b"); ++i) {
        // Alpha is taken before the frame, because the frame that switches scenes may already
        // begin to lighten. The limit of 200 frames turns a load that never happens into a failed
        // check instead of a hang.
        const float alphaBefore = fade->m_fAlpha;
        Frames(1);
        if (SceneManager::GetSceneByName("fade-b")) {
            switchedBehindBlack = alphaBefore >= 0.999f;
        }
    }
    ASSERT_NE(SceneManager::GetSceneByName("fade-b"), nullptr);
    EXPECT_TRUE(switchedBehindBlack);
    EXPECT_EQ(SceneManager::GetSceneByName("fade-a"), nullptr);
    Frames(60);
    EXPECT_TRUE(fade->IsFinished(-1)) << "the black fades away over the new scene";
    EXPECT_EQ(FadeOutScreen::I(), fade) << "one instance, kept across the load";

    // An empty name starts no load and returns a duration of 0.
    EXPECT_EQ(fade->LoadScene("", 1), 0);
    // Returns the time of the fade to black, 0.5 s at speed 1. The scene itself changes during
    // later frames, which the loop below runs.
    EXPECT_FLOAT_EQ(fade->LoadScene("fade-a", 1), 0.5f);
    for (int i = 0; i < 200 && !SceneManager::GetSceneByName("fade-a"); ++i) {
        Frames(1);
    }
    EXPECT_NE(SceneManager::GetSceneByName("fade-a"), nullptr);
}
