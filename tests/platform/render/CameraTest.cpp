/*
 * Checks how a camera turns screen points into world points and back, in pixel and orthographic
 * projection. A table pairs matching points, and each pair is tried in both directions and through
 * the matrix form. The other tests cover round trips, viewport fractions and the screen size the
 * main camera reports while a headless renderer has a frame open.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Application.h"

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST(CameraTest, ConvertsBetweenScreenAndWorld)
{
    struct Case {
        const char* name;
        CameraProjection projection;
        Vector3 position;
        Vector3 shake;
        float size;
        Vector3 screen;
        Vector3 world;
    };
    // Size 5 is half the visible height: 960 pixels span 10 units, so the top edge is y = 5 and
    // the left edge lies 270 * 10 / 960 = 2.8125 units out. Screen z is the distance from the
    // camera: 12 from a camera at z = -10 gives world z 2.
    const Case cases[] = {
        { "pixels at the origin", CameraProjection::ScreenPixels, { 0, 0, -10 }, { }, 5, { 100, 200, 10 }, { 100, 200, 0 } },
        { "pixels, moved", CameraProjection::ScreenPixels, { 30, -40, -10 }, { }, 5, { 100, 200, 10 }, { 130, 160, 0 } },
        { "pixels, shaken", CameraProjection::ScreenPixels, { 0, 0, -10 }, { 2, 3, 0 }, 5, { 0, 0, 10 }, { 2, 3, 0 } },
        { "ortho centre", CameraProjection::Orthographic, { 1, 2, -10 }, { }, 5, { 270, 480, 10 }, { 1, 2, 0 } },
        { "ortho top edge", CameraProjection::Orthographic, { 0, 0, -10 }, { }, 5, { 270, 960, 10 }, { 0, 5, 0 } },
        { "ortho lower-left", CameraProjection::Orthographic, { 0, 0, -10 }, { }, 5, { 0, 0, 12 }, { -5 * 540.f / 960.f, -5, 2 } },
        { "ortho shaken", CameraProjection::Orthographic, { 0, 0, -10 }, { 0.5f, 0, 0 }, 5, { 270, 480, 10 }, { 0.5f, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera camera;
        camera.SetScreenSize(540, 960);
        camera.projection = c.projection;
        camera.position = c.position;
        camera.shakeOffset = c.shake;
        camera.orthographicSize = c.size;
        ExpectNear(camera.ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(camera.WorldToScreenPoint(c.world), c.screen);
        // The matrix form agrees with the point form.
        const Vector2 m = camera.WorldToScreenMatrix().Apply(c.world.XY());
        EXPECT_NEAR(m.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(m.y, c.screen.y, 1e-3f);
    }
}

TEST(CameraTest, RoundTripsAndViewport)
{
    Camera camera;
    camera.SetScreenSize(1080, 1920);
    camera.projection = CameraProjection::Orthographic;
    camera.orthographicSize = 7.5f;
    camera.position = { 3, -2, -10 };
    for (Vector3 p : { Vector3 { 0, 0, 1 }, Vector3 { 1080, 1920, 5 }, Vector3 { 13.5f, 777.25f, 0 } }) {
        // One unit is 1920 / 15 = 128 pixels here, so rounding in the world point comes back 128
        // times larger; hence the looser tolerance.
        ExpectNear(camera.WorldToScreenPoint(camera.ScreenToWorldPoint(p)), p, 1e-2f);
        ExpectNear(camera.ViewportToScreenPoint(camera.ScreenToViewportPoint(p)), p, 1e-3f);
    }
    ExpectNear(camera.ScreenToViewportPoint({ 540, 1920, 0 }), { 0.5f, 1, 0 });
    // The middle of the view is the camera's own x and y, and depth 10 from z = -10 lands on 0.
    ExpectNear(camera.ViewportToWorldPoint({ 0.5f, 0.5f, 10 }), { 3, -2, 0 });
    EXPECT_NEAR(camera.GetUnitsPerPixel(), 15.f / 1920.f, 1e-6f);
    camera.SetScreenSize(0, -5); // ignored
    EXPECT_EQ(camera.GetScreenWidth(), 1080);
}

TEST(CameraTest, MainCameraAndScreenSizeFollowTheOutput)
{
    Renderer renderer;
    RendererOptions options;
    options.headless = true;
    options.width = 320;
    options.height = 480;
    ASSERT_TRUE(renderer.Init(options));
    renderer.BeginFrame();
    EXPECT_EQ(Camera::Main().GetScreenWidth(), 320);
    EXPECT_EQ(Camera::Main().GetScreenHeight(), 480);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Application::ScreenSize(), (Vector2 { 320, 480 }));
    renderer.EndFrame();
}
