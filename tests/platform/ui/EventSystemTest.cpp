/*
 * Feeds pointer input through the fixture and checks which object receives it: clicks, selection,
 * drags and raycast order. A touch goes from the event system to the raycasters on the canvases,
 * which decide the target by sorting order, group settings and exclusivity. Tests build their
 * canvases and buttons, let one frame pass, and only then touch the screen. Results are read from
 * counters that the button listeners and the drag recorder increase.
 */
#include "tests/platform/ui/UiFixture.h"

#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

namespace {

// Counts the drag callbacks it receives, so a test can tell a drag that began from one that merely
// continued or ended.
struct DragRecorder : Component, DragHandler {
    int begins { 0 };
    int drags { 0 };
    int ends { 0 };
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnEndDrag(PointerEventData&) override { ++ends; }
};

} // namespace

// Screen 1080 x 1920, scale 1: canvas units are screen pixels, centre at (540, 960).
class EventSystemTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        UiFactory::CreateEventSystem(SceneManager::CreationScene());
    }

    GameObject* MakeCanvas(int order)
    {
        GameObject* canvas = UiFactory::CreateCanvas("Canvas" + std::to_string(order), order);
        canvas->AddComponent<RectRaycaster>();
        return canvas;
    }

    // The parent can be any object with a rect, not just a canvas. The listener keeps the raw
    // clicks pointer, so the counter must live as long as the button can be clicked.
    Button* MakeButton(GameObject* canvas, const std::string& name, Vector2 centre, int* clicks)
    {
        Button* b = UiFactory::CreateButton(name, canvas->GetTransform(), name, Color::FromRgb(0x3366CC));
        b->GetComponent<RectTransform>()->Place({ 0, 0 }, { 200, 100 }, centre);
        b->GetComponent<RectTransform>()->SetPivot({ 0.5f, 0.5f });
        // With the anchors at the lower left and the pivot in the middle, the anchored position is
        // the button's centre on screen. A centre of (300, 500) covers x 200 to 400 and y 450 to
        // 550.
        b->GetComponent<RectTransform>()->SetAnchoredPosition(centre);
        b->OnClick().AddListener([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(EventSystemTest, AClickIsAPressAndAReleaseOnTheSameButton)
{
    GameObject* canvas = MakeCanvas(0);
    int left = 0, right = 0;
    MakeButton(canvas, "Left", { 300, 500 }, &left);
    MakeButton(canvas, "Right", { 700, 500 }, &right);
    Frames(1);

    Press({ 300, 500 });
    Release({ 700, 500 });
    EXPECT_EQ(left, 0) << "released elsewhere";
    EXPECT_EQ(right, 0) << "never pressed";

    // Still inside Left, whose top edge is at y 550, so a tap need not hit the exact centre.
    Tap({ 300, 520 });
    EXPECT_EQ(left, 1);

    // Press and release fed within one frame still count as a click.
    Script([] {
        Input::FeedPointerDown({ 700, 480 });
        Input::FeedPointerUp({ 700, 480 });
    });
    Frames(1);
    EXPECT_EQ(right, 1);

    // Lies in the gap between the buttons, x 400 to 600, and also above their top edge at y 550.
    Tap({ 540, 900 });
    EXPECT_EQ(left + right, 2) << "empty space clicks nothing";
}

TEST_F(EventSystemTest, InteractableAndCanvasGroupsGateClicks)
{
    GameObject* canvas = MakeCanvas(0);
    int clicks = 0;
    Button* b = MakeButton(canvas, "B", { 540, 960 }, &clicks);
    Frames(1);

    b->SetInteractable(false);
    Tap({ 540, 960 });
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->GetState(), Selectable::State::Disabled);
    EXPECT_EQ(b->GetTargetGraphic()->GetTint(), b->GetColors().disabled);

    b->SetInteractable(true);
    // The button's own flag is on again by now, so only the group can be what stops the next tap.
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tap({ 540, 960 });
    EXPECT_EQ(clicks, 0) << "a non-interactable group above disables the button";

    group->SetInteractable(true);
    Tap({ 540, 960 });
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TouchesPassThroughNonBlockingGroupsAndNonTargets)
{
    GameObject* lower = MakeCanvas(0);
    GameObject* upper = MakeCanvas(5);
    int below = 0, above = 0;
    MakeButton(lower, "Below", { 540, 960 }, &below);
    MakeButton(upper, "Above", { 540, 960 }, &above);
    Frames(1);

    Tap({ 540, 960 });
    EXPECT_EQ(above, 1) << "the canvas with the higher sorting order is on top";
    EXPECT_EQ(below, 0);

    auto* group = upper->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    Tap({ 540, 960 });
    EXPECT_EQ(below, 1) << "a group that does not block touches lets them through";

    // Blocking is restored first, so the next tap can get past the upper button only because its
    // image is no longer a target.
    group->SetBlocksRaycasts(true);
    upper->GetTransform().Find("Above")->GetGameObject().GetComponent<UiImage>()->SetRaycastTarget(false);
    Tap({ 540, 960 });
    EXPECT_EQ(below, 2) << "its label is no target either, so the touch reaches the lower button";
}

TEST_F(EventSystemTest, HigherSortingOrderWinsWhateverTheHierarchyOrder)
{
    // The canvas that should win is created first, so a rule based on creation order would give
    // the opposite result.
    GameObject* upper = MakeCanvas(3);
    GameObject* lower = MakeCanvas(1); // later in the hierarchy, lower in the drawing order
    int u = 0, l = 0;
    MakeButton(upper, "U", { 540, 960 }, &u);
    MakeButton(lower, "L", { 540, 960 }, &l);
    Frames(1);
    Tap({ 540, 960 });
    EXPECT_EQ(u, 1);
    EXPECT_EQ(l, 0);
}

// A page standing for another app above the game takes every touch while it is up, even from
// raycasters that rank above it; once it goes, the game hears touches again.
TEST_F(EventSystemTest, AnExclusiveRaycasterTakesEveryTouchWhileItIsEnabled)
{
    // The game canvas ranks higher, 5 against 1, so sorting order alone would give it the touches.
    GameObject* game = MakeCanvas(5);
    GameObject* ad = MakeCanvas(1);
    ad->GetComponent<RectRaycaster>()->SetExclusive(true);
    int g = 0, a = 0;
    MakeButton(game, "Game", { 540, 960 }, &g);
    MakeButton(ad, "Ad", { 540, 960 }, &a);
    MakeButton(game, "GameOnly", { 540, 400 }, &g);
    Frames(1);
    Tap({ 540, 960 });
    // The ad has no button at this point, yet the touch must not fall through to GameOnly. Both
    // game buttons share one counter, so a single zero covers them both.
    Tap({ 540, 400 });
    EXPECT_EQ(a, 1);
    EXPECT_EQ(g, 0) << "nothing below the exclusive page hears a touch";

    // Exclusivity lasts only while the page is active; the same tap then reaches the game button.
    ad->SetActive(false);
    Frames(1);
    Tap({ 540, 960 });
    EXPECT_EQ(g, 1);
}

TEST_F(EventSystemTest, PressSelectsTheButtonAndPressingElsewhereClearsIt)
{
    GameObject* canvas = MakeCanvas(0);
    int clicks = 0;
    Button* b = MakeButton(canvas, "B", { 540, 960 }, &clicks);
    Frames(1);
    EventSystem* es = EventSystem::Current();
    ASSERT_NE(es, nullptr);

    Press({ 540, 960 });
    // Selection happens on the press, before any release or click.
    EXPECT_EQ(es->GetCurrentSelectedGameObject(), &b->GetGameObject());
    EXPECT_EQ(b->GetState(), Selectable::State::Pressed);
    EXPECT_EQ(b->GetTargetGraphic()->GetTint(), b->GetColors().pressed);
    Release({ 540, 960 });
    EXPECT_EQ(b->GetState(), Selectable::State::Normal);
    EXPECT_EQ(es->GetCurrentSelectedGameObject(), &b->GetGameObject()) << "still selected after the click";

    Tap({ 100, 100 });
    EXPECT_EQ(es->GetCurrentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndCancelsTheClick)
{
    GameObject* canvas = MakeCanvas(0);
    UiImage* area = UiFactory::CreateImage("Area", canvas->GetTransform(), Color::FromRgb(0x202020));
    // The recorder sits on the parent of the button, so a drag that starts on the button has to be
    // passed up to it.
    auto* drag = area->GetGameObject().AddComponent<DragRecorder>();
    int clicks = 0;
    Button* b = MakeButton(&area->GetGameObject(), "Item", { 540, 960 }, &clicks);
    (void)b;
    Frames(1);

    Press({ 540, 960 });
    MoveTo({ 545, 960 });
    EXPECT_EQ(drag->begins, 0) << "5 px is below the threshold";
    // Now 60 px from the press point. This single move both begins the drag and delivers its first
    // drag event.
    MoveTo({ 600, 960 });
    EXPECT_EQ(drag->begins, 1);
    EXPECT_EQ(drag->drags, 1);
    // Going back to the start puts the release over the pressed button again, so only the drag can
    // be the reason that no click follows.
    MoveTo({ 540, 960 });
    Release({ 540, 960 });
    EXPECT_EQ(drag->ends, 1);
    EXPECT_EQ(clicks, 0) << "a drag takes the press over";

    // The cancelled click belongs to that one press; the next tap counts as usual.
    Tap({ 540, 960 });
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, RaycastAllOrdersHitsTopFirst)
{
    GameObject* lower = MakeCanvas(0);
    GameObject* upper = MakeCanvas(2);
    int a = 0, b = 0;
    MakeButton(lower, "Low", { 540, 960 }, &a);
    MakeButton(upper, "High", { 540, 960 }, &b);
    Frames(1);
    PointerEventData data;
    data.position = { 540, 960 };
    std::vector<RaycastResult> hits;
    EventSystem::Current()->RaycastAll(data, hits);
    // Stops the test before front() and back() are used on an empty list. More than two hits are
    // allowed, since only the first and last are compared.
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(hits.front().gameObject->GetName(), "High");
    EXPECT_EQ(hits.back().gameObject->GetName(), "Low");
}

TEST_F(EventSystemTest, CameraModeCanvasFollowsItsCamera)
{
    Camera camera;
    // The camera gets the same size as the screen, so one world unit is one pixel and only its
    // position shifts the canvas.
    camera.SetScreenSize(1080, 1920);
    camera.position = { 300, -200, -10 }; // the world point at the screen's lower-left
    GameObject* canvas = MakeCanvas(0);
    auto* c = canvas->GetComponent<Canvas>();
    c->SetRenderMode(CanvasRenderMode::Camera);
    c->SetWorldCamera(&camera);
    int clicks = 0;
    Button* b = MakeButton(canvas, "B", { 540, 960 }, &clicks);
    Frames(1);
    EXPECT_EQ(c->GetEventCamera(), &camera);
    // The canvas sits in front of the camera: in world space it is offset by the camera...
    const Rect world = b->GetComponent<RectTransform>()->GetWorldBounds();
    EXPECT_NEAR(world.Center().x, 540 + 300, 0.01f);
    EXPECT_NEAR(world.Center().y, 960 - 200, 0.01f);
    // ...and on screen it is where an overlay would put it.
    Tap({ 540, 960 });
    EXPECT_EQ(clicks, 1);
    // The button's world centre, (840, 760), used as a screen point. On screen the button covers x
    // 440 to 640 and y 910 to 1010, so this tap misses.
    Tap({ 540 + 300, 960 - 200 });
    EXPECT_EQ(clicks, 1) << "screen points go through the camera";
}
