/*
 * Checks that WzScreenMarker keeps its object on the middle of one screen edge, and that markers
 * hide their own picture. A marker remembers its position at creation; each frame then recomputes
 * it from Camera::Main(), whose position, screen size and projection the tests change between
 * frames. The main camera is shared by the whole process, so the fixture restores it before and
 * after each test. An edge value outside the enumeration leaves the object where it was.
 */
#include <gtest/gtest.h>

#include "framework/WzMarker.h"
#include "framework/WzScreenMarker.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/UiImage.h"

namespace {

class WzScreenMarkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::Reset();
        RoutineScheduler::Clear();
        Clock::Reset();
        Camera::Main() = Camera {};
        // A portrait screen with unequal sides, so that swapping width and height would give wrong
        // positions.
        Camera::Main().SetScreenSize(540, 960);
    }
    void TearDown() override
    {
        SceneManager::Reset();
        RoutineScheduler::Clear();
        Camera::Main() = Camera {};
    }
    void Frame() { m_app.Step(1.f / 60); }

    WzScreenMarker* Marker(WzScreenMarker::Marker edge, Vector3 start = { 7, 8, 9 })
    {
        GameObject* o = GameObject::Create("Marker");
        // Must come before the component is added, because the marker reads its position at
        // creation.
        o->GetTransform().SetPosition(start);
        return o->AddComponent<WzScreenMarker>(edge);
    }

    Application m_app;
};

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3) << what;
}

} // namespace

TEST_F(WzScreenMarkerTest, EachEdgeSitsOnTheCameraPlane)
{
    struct Case {
        const char* name;
        WzScreenMarker::Marker edge;
        Vector3 expected; // camera at (100, 50, -20), screen 540 x 960, world units are pixels
    };
    // The camera's x and y are the lower left corner of the view here. Top is 100 + 540 / 2 = 370
    // and 50 + 960 = 1010; right is 100 + 540 = 640 and 50 + 960 / 2 = 530. The camera's z of -20
    // does not carry over: markers sit at z 0.
    const Case cases[] = {
        { "top", WzScreenMarker::Marker::Top, { 370, 1010, 0 } },
        { "left", WzScreenMarker::Marker::Left, { 100, 530, 0 } },
        { "bottom", WzScreenMarker::Marker::Bottom, { 370, 50, 0 } },
        { "right", WzScreenMarker::Marker::Right, { 640, 530, 0 } },
    };
    Camera::Main().position = { 100, 50, -20 };
    for (const Case& c : cases) {
        WzScreenMarker* marker = Marker(c.edge);
        // No frame has run yet, so GetPos still gives the starting point.
        ExpectNear(marker->GetPos(), { 7, 8, 9 }, std::string(c.name) + ": remembered at creation");
        Frame();
        ExpectNear(marker->GetTransform().GetPosition(), c.expected, c.name);
        ExpectNear(marker->GetPos(), c.expected, c.name);
    }
}

TEST_F(WzScreenMarkerTest, FollowsTheScreenAndTheCamera)
{
    WzScreenMarker* right = Marker(WzScreenMarker::Marker::Right);
    Frame();
    ExpectNear(right->GetPos(), { 540, 480, 0 }, "first frame");
    // No call is made on the marker after the change; the next frame alone has to pick up the new
    // size, giving x 960 and y 540 / 2 = 270.
    Camera::Main().SetScreenSize(960, 540);
    Frame();
    ExpectNear(right->GetPos(), { 960, 270, 0 }, "turned to landscape");
    Camera::Main().projection = CameraProjection::Orthographic;
    Camera::Main().orthographicSize = 5;
    // In the orthographic view the camera's position is the centre of the view, not its corner, so
    // the right edge lies at y 0 and at x 5 × 960 / 540, about 8.89.
    Camera::Main().position = { 0, 0, -10 };
    Frame();
    // Half the view is 5 units high, so the right edge of a 16:9 view is 5 × 16/9 units out.
    ExpectNear(right->GetPos(), { 5.f * 960 / 540, 0, 0 }, "orthographic view");
}

TEST_F(WzScreenMarkerTest, AnUnknownEdgeStaysWhereItIs)
{
    // The cast makes a value that none of the four edges has. Two frames are stepped to show that
    // the position does not drift.
    WzScreenMarker* marker = Marker(static_cast<WzScreenMarker::Marker>(7));
    Frame();
    Frame();
    ExpectNear(marker->GetPos(), { 7, 8, 9 }, "unknown edge");
}

TEST_F(WzScreenMarkerTest, MarkersHideTheirOwnPictureOnTheFirstFrame)
{
    GameObject* o = GameObject::Create("Spawn");
    UiImage* own = o->AddComponent<UiImage>();
    // A picture on a child object, to show that hiding does not reach down the hierarchy.
    UiImage* child = GameObject::Create("Label", &o->GetTransform())->AddComponent<UiImage>();
    o->AddComponent<WzMarker>();
    EXPECT_TRUE(own->IsEnabled()) << "visible until the first frame";
    Frame();
    EXPECT_FALSE(own->IsEnabled());
    EXPECT_TRUE(child->IsEnabled()) << "only the marker's own object";

    UiImage* edgePicture = GameObject::Create("Edge")->AddComponent<UiImage>();
    // The edge plays no part here; what counts is that a screen marker hides its picture on its
    // first frame like the plain one.
    edgePicture->GetGameObject().AddComponent<WzScreenMarker>(WzScreenMarker::Marker::Bottom);
    Frame();
    EXPECT_FALSE(edgePicture->IsEnabled()) << "a screen marker is a marker too";
}
