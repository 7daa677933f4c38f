/*
 * Tests the touch-radius hit test at three levels: taps that must arrive as recorded clicks, hit
 * lists taken from the event system, and direct calls to the raycaster's own comparison and
 * geometry functions. Pages and buttons are added while the root canvas is still inactive; then
 * the manager is started, pages are enabled and thirty frames run, so that graphics are drawn
 * before anything is touched. Layout positions are canvas units, and the tests that set no screen
 * size use the same numbers as screen positions.
 */
#include "tests/ui/PageFixture.h"

#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEventData.h"
#include "ui/RadiusRaycasterResult.h"

// OnePage sets `page` and Go reads it, so a test calls OnePage, adds its buttons, then calls Go.
// Tests with two pages use neither and call Start and Enable themselves.
class RadiusRaycasterTest : public PageFixture {
protected:
    // One enabled page; returns it after the first draw so graphics have depths.
    PageA* OnePage()
    {
        PageA* a = AddPage<PageA>("A");
        page = a;
        return a;
    }
    // Dereferences `page` unchecked, so OnePage must have run. The frames give the graphics their
    // depth, without which they cannot be hit, and let the page's fade advance.
    void Go()
    {
        Start();
        page->Enable(true);
        Frames(30);
    }
    // Asks the event system rather than one raycaster, so a RadiusRaycastHandler takes part
    // whenever one exists.
    std::vector<RaycastResult> HitsAt(Vector2 screen)
    {
        PointerEventData data;
        data.position = screen;
        std::vector<RaycastResult> hits;
        EventSystem::Current()->RaycastAll(data, hits);
        return hits;
    }
    // The front entry is taken as the winner. The check for an empty list comes first because a
    // miss is an expected outcome here.
    std::string HitName(Vector2 screen)
    {
        auto hits = HitsAt(screen);
        return hits.empty() ? std::string() : hits.front().gameObject->GetName();
    }

    UIPage* page { nullptr };
};

TEST_F(RadiusRaycasterTest, TouchRadiusAroundAButton)
{
    struct Case {
        Vector2 screen;
        bool radius;
        Vector2 offset; // from the button's centre, canvas units
        bool hits;
    };
    // The button spans 490..590 by 910..1010, so an offset of -70 touches x = 470, which is 20
    // outside. The rows put the default reach at 34 or more on the top and below 36 on the right.
    const Case cases[] = {
        { { 1080, 1920 }, true, { -70, 0 }, true },  // 20 left of the left edge
        { { 1080, 1920 }, true, { -90, 0 }, false }, // 40 left
        { { 1080, 1920 }, true, { 0, 84 }, true },   // 34 above
        { { 1080, 1920 }, true, { 86, 0 }, false },  // 36 right
        { { 1080, 1920 }, false, { -70, 0 }, false }, // no radius without RadiusTouchUI
        { { 540, 960 }, true, { -70, 0 }, true },    // the radius is in layout units, not pixels
        { { 540, 960 }, true, { -90, 0 }, false },
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once, so each row tears that down before building
        // its own. The last row's SetUp is matched by the framework's closing TearDown.
        TearDown();
        SetUp();
        Application::SetScreenSize(c.screen);
        PageA* a = OnePage();
        int clicks = 0;
        Button* b = AddButton(a, "PlayButton", { 540, 960 }, c.radius);
        (void)b;
        Go();
        // Converts layout units to pixels. On the 540-wide screen the scale is 0.5, so an offset
        // of -70 becomes a touch at (470 * 0.5, 960 * 0.5) = (235, 480).
        const float scale = c.screen.x / 1080.f;
        const Vector2 touch { (540 + c.offset.x) * scale, (960 + c.offset.y) * scale };
        Tap(touch);
        clicks = int(a->clicks.size());
        // A row that expects a hit needs exactly one click, so a tap delivered twice fails it too.
        EXPECT_EQ(clicks == 1, c.hits) << "screen " << c.screen.x << " offset " << c.offset.x << "," << c.offset.y
                                       << " radius " << c.radius;
    }
}

TEST_F(RadiusRaycasterTest, PriorityBeatsContainment)
{
    struct Case {
        RadiusTouchUI::Priority inner, outer;
        const char* winner;
    };
    // The touch is inside Inner and 10 left of Outer, so at equal priority containment decides for
    // Inner. Raising Outer or lowering Inner is each enough to turn that round.
    const Case cases[] = {
        { RadiusTouchUI::Priority::Normal, RadiusTouchUI::Priority::High, "Outer" },
        { RadiusTouchUI::Priority::Normal, RadiusTouchUI::Priority::Normal, "Inner" },
        { RadiusTouchUI::Priority::Low, RadiusTouchUI::Priority::Normal, "Outer" },
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        PageA* a = OnePage();
        AddButton(a, "Inner", { 540, 960 })->GetComponent<RadiusTouchUI>()->m_priority = c.inner;
        AddButton(a, "Outer", { 640, 960 })->GetComponent<RadiusTouchUI>()->m_priority = c.outer;
        Go();
        // Inside Inner (490..590), outside Outer (590..690) but within its radius.
        EXPECT_EQ(HitName({ 580, 960 }), c.winner);
    }
}

TEST_F(RadiusRaycasterTest, SmallerGapWinsAndTiesGoToTheSecondArgument)
{
    PageA* a = OnePage();
    Button* left = AddButton(a, "Left", { 400, 960 });
    Button* right = AddButton(a, "Right", { 680, 960 });
    // Left ends at x = 450 and Right starts at 630. The gaps tested below are 50, 40 and 90, more
    // than the default reach, so both sides are widened to 100.
    for (Button* b : { left, right }) {
        auto* t = b->GetComponent<RadiusTouchUI>();
        t->m_touchRadiusLeft = t->m_touchRadiusRight = 100;
    }
    Go();
    Graphic* gl = left->GetTargetGraphic();
    Graphic* gr = right->GetTargetGraphic();
    auto* caster = a->m_raycaster.Get();

    // A negative result puts the first argument first. The comparison still ranks Right at a gap
    // of 130, beyond its radius of 100, while the hit query after it has only Left within reach.
    EXPECT_LT(RadiusRaycaster::CompareGraphics(gl, gr, { 500, 960 }, caster), 0) << "50 from Left, 130 from Right";
    EXPECT_EQ(HitName({ 500, 960 }), "Left");
    EXPECT_EQ(HitName({ 590, 960 }), "Right");

    // Midway: equal gaps, the second argument comes first either way round.
    EXPECT_GT(RadiusRaycaster::CompareGraphics(gl, gr, { 540, 960 }, caster), 0);
    // On a tie the result is positive in both orders, so it must not be read as "equal" or as a
    // consistent order. A sort predicate testing `> 0` would put each before the other, which
    // std::sort forbids; `< 0` is false both ways.
    EXPECT_GT(RadiusRaycaster::CompareGraphics(gr, gl, { 540, 960 }, caster), 0);
}

TEST_F(RadiusRaycasterTest, CentreLineCountsAsWithinTheSpan)
{
    // The rectangle covers -50..50 on both axes. The result is the sum of the squared gaps, and an
    // axis within its span adds nothing: (60, -70) is 10 right and 20 below, giving 100 + 400 =
    // 500.
    const Rect r { -50, -50, 100, 100 };
    struct Case {
        Vector2 p;
        float squared;
    };
    const Case cases[] = {
        { { -70, 0 }, 400 },    // on the centre line, 20 to the left
        { { -70, 10 }, 400 },
        { { -70, -10 }, 400 },
        { { 0, 80 }, 900 },     // above, on the vertical centre line
        { { 60, -70 }, 100 + 400 }, // diagonal: both gaps
        { { 0, 0 }, 0 },
        { { 50, 50 }, 0 },      // on the corner
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(RadiusRaycaster::AxisDistance(r, c.p), c.squared) << c.p.x << "," << c.p.y;
    }

    // A touch on one button's centre line, beside it, beats a farther button it is not level with.
    PageA* a = OnePage();
    Button* level = AddButton(a, "Level", { 400, 960 });
    Button* offset = AddButton(a, "Offset", { 600, 1000 });
    // With 100 on every side both buttons are candidates. Offset covers y 950..1050, so a touch at
    // y = 960 has no vertical gap to either, and the horizontal gaps of 20 and 80 decide.
    for (Button* b : { level, offset }) {
        auto* t = b->GetComponent<RadiusTouchUI>();
        t->m_touchRadiusLeft = t->m_touchRadiusRight = t->m_touchRadiusTop = t->m_touchRadiusBottom = 100;
    }
    Go();
    EXPECT_EQ(HitName({ 470, 960 }), "Level") << "20 from Level, 80 from Offset";
}

TEST_F(RadiusRaycasterTest, NonTargetsAndUndrawnGraphicsAreNeverCandidates)
{
    PageA* a = OnePage();
    Button* b = AddButton(a, "PlayButton", { 540, 960 });
    Go();
    // No frame runs between changing the flag and asking, so the flag has to be read at query time
    // and not remembered from the last draw.
    b->GetTargetGraphic()->SetRaycastTarget(false);
    EXPECT_EQ(HitName({ 540, 960 }), "");
    b->GetTargetGraphic()->SetRaycastTarget(true);
    EXPECT_EQ(HitName({ 540, 960 }), "PlayButton");

    // Made after the last draw: no depth yet, so no touches until it has been drawn once.
    Button* late = AddButton(a, "Late", { 200, 200 });
    // -1 is the depth of a graphic that no frame has drawn.
    EXPECT_EQ(late->GetTargetGraphic()->GetDepth(), -1);
    EXPECT_EQ(HitName({ 200, 200 }), "");
    Frames(1);
    EXPECT_EQ(HitName({ 200, 200 }), "Late");
}

TEST_F(RadiusRaycasterTest, HigherCanvasWinsWhenBothContainTheTouch)
{
    PageA* a = AddPage<PageA>("A");
    PageB* b = AddPage<PageB>("B");
    AddButton(a, "OnA", { 540, 960 });
    // Both buttons contain the touch, so no gap separates them and canvas order has to decide. The
    // larger size of OnB must not matter.
    AddButton(b, "OnB", { 540, 960 }, true, { 300, 300 });
    Start();
    b->Enable(true);
    a->Enable(true); // A is raised above B
    Frames(30);
    EXPECT_EQ(HitName({ 540, 960 }), "OnA");
    // Enabling an already enabled page still raises it, so B moves over A without being closed
    // first.
    b->Enable(true);
    Frames(1);
    EXPECT_EQ(HitName({ 540, 960 }), "OnB");
}

TEST_F(RadiusRaycasterTest, ResultComparison)
{
    PageA* a = AddPage<PageA>("A");
    PageB* b = AddPage<PageB>("B");
    AddButton(a, "OnA", { 300, 960 });
    AddButton(b, "OnB", { 700, 960 });
    Start();
    a->Enable(true);
    b->Enable(true);
    Frames(30);
    PointerEventData data;
    // The two results are reused for each touch, so they are cleared before refilling. They point
    // at `data` instead of copying it: after moving the touch both must be refilled, or their
    // lists belong to the old position.
    auto resultFor = [&](UIPage* page, RadiusRaycasterResult& r) {
        r.Clear();
        r.m_eventData = &data;
        r.m_rayCaster = page->m_raycaster.Get();
        r.m_rayCaster->RaycastManual(data, r.m_list);
    };
    RadiusRaycasterResult ra, rb;
    data.position = { 360, 960 }; // 10 right of OnA, far from OnB
    resultFor(a, ra);
    ASSERT_EQ(ra.m_list.size(), 1u);
    EXPECT_EQ(ra.m_list[0].gameObject->GetName(), "OnA");
    resultFor(b, rb);
    EXPECT_TRUE(rb.m_list.empty());

    // Move OnB's radius out to reach the touch: OnA's gap is smaller.
    auto* t = b->GetComponentInChildren<RadiusTouchUI>();
    // OnB's left edge is at 650, 290 from the touch at 360, so a reach of 400 makes it a candidate
    // against OnA's gap of 10.
    t->m_touchRadiusLeft = 400;
    resultFor(b, rb);
    ASSERT_EQ(rb.m_list.size(), 1u);
    EXPECT_LT(RadiusRaycasterResult::Compare(ra, rb), 0);
    EXPECT_GT(RadiusRaycasterResult::Compare(rb, ra), 0);

    // Inside OnA beats any gap; the same result compares equal.
    data.position = { 300, 960 };
    // The touch is now 350 from OnB's edge, still within its reach of 400, so both results hold a
    // hit and the comparison is a real one.
    resultFor(a, ra);
    resultFor(b, rb);
    EXPECT_LT(RadiusRaycasterResult::Compare(ra, rb), 0);
    EXPECT_EQ(RadiusRaycasterResult::Compare(ra, ra), 0);
}

TEST_F(RadiusRaycasterTest, OffScreenTouchesGiveNoResult)
{
    PageA* a = OnePage();
    AddButton(a, "Edge", { 1060, 960 });
    Go();
    PointerEventData data;
    // The button spans 1010..1110, so only the screen's right edge at 1080 can rule this touch
    // out.
    data.position = { 1100, 960 }; // within the button's radius, but off the screen
    std::vector<RaycastResult> hits;
    a->m_raycaster->RaycastManual(data, hits);
    EXPECT_TRUE(hits.empty());

    // Drawn through a camera whose screen is smaller: the viewport test uses that camera.
    Camera camera;
    camera.SetScreenSize(540, 960);
    // The mode and camera are set on the root canvas, yet the raycaster sits on the page's nested
    // canvas and must report the same camera.
    Canvas* rootCanvas = root->GetComponent<Canvas>();
    rootCanvas->SetRenderMode(CanvasRenderMode::Camera);
    rootCanvas->SetWorldCamera(&camera);
    EXPECT_EQ(a->m_raycaster->GetEventCamera(), &camera);
    data.position = { 700, 100 };
    a->m_raycaster->RaycastManual(data, hits);
    EXPECT_TRUE(hits.empty());
    // The canvas holds the address of a local camera, so it is detached before the test body ends
    // and TearDown runs.
    rootCanvas->SetWorldCamera(nullptr);
    EXPECT_EQ(a->m_raycaster->GetEventCamera(), nullptr) << "camera mode without a camera is an overlay";
}

TEST_F(RadiusRaycasterTest, HandlerTakesOverRaycastersEnabledBeforeIt)
{
    PageA* a = OnePage();
    AddButton(a, "PlayButton", { 540, 960 });
    Go();
    GameObject::DestroyImmediate(&RadiusRaycastHandler::I()->GetGameObject());
    EXPECT_EQ(RadiusRaycastHandler::I(), nullptr);
    EXPECT_EQ(HitName({ 540, 960 }), "PlayButton") << "without a handler the raycaster reports itself";

    // The raycaster was enabled long before this handler existed, so its entry must come from the
    // handler collecting what is already enabled.
    auto* handler = GameObject::Create("Late handler")->AddComponent<RadiusRaycastHandler>();
    ASSERT_EQ(handler->GetEnabledList().size(), 1u);
    EXPECT_EQ(handler->GetEnabledList()[0], a->m_raycaster.Get());
    Frames(1);
    Tap({ 540, 960 });
    EXPECT_EQ(a->clicks.size(), 1u);
}

TEST_F(RadiusRaycasterTest, PoolDoesNotGrowInTheSteadyState)
{
    PageA* a = AddPage<PageA>("A");
    PageB* b = AddPage<PageB>("B");
    AddButton(a, "OnA", { 300, 960 });
    AddButton(b, "OnB", { 700, 960 });
    Start();
    a->Enable(true);
    b->Enable(true);
    Frames(30);
    RadiusRaycastHandler* handler = RadiusRaycastHandler::I();
    EXPECT_EQ(handler->GetPoolSize(), RadiusRaycastHandler::INITIAL_POOL);
    // The taps run from x = 200 to 770 in steps of 30, crossing OnA, the empty space between and
    // OnB, so hits and misses both go through the pool.
    for (int i = 0; i < 20; ++i) {
        Tap({ float(200 + 30 * i), 960 });
    }
    EXPECT_EQ(handler->GetPoolSize(), RadiusRaycastHandler::INITIAL_POOL);
    EXPECT_EQ(handler->GetOwnedCount(), RadiusRaycastHandler::INITIAL_POOL);
}

TEST_F(RadiusRaycasterTest, RectToScreenSpaceHasItsOriginTopLeft)
{
    PageA* a = OnePage();
    Button* b = AddButton(a, "B", { 540, 960 }, true, { 200, 100 });
    Go();
    const Rect r = RadiusRaycaster::RectTransformToScreenSpace(*b->GetComponent<RectTransform>());
    // The button covers 440..640 by 910..1010 from the lower left. Measured from the top, its
    // upper edge is 1920 - 1010 = 910.
    EXPECT_FLOAT_EQ(r.x, 440);
    EXPECT_FLOAT_EQ(r.y, 910);
    EXPECT_FLOAT_EQ(r.width, 200);
    EXPECT_FLOAT_EQ(r.height, 100);
    // The search stops at the page's own nested canvas and does not go on to the root canvas.
    EXPECT_EQ(RadiusTouchUI::FindCanvas(&b->GetTransform()), a->m_canvas.Get());
}
