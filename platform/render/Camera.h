#pragma once
#include "platform/runtime/Affine2D.h"
#include "platform/runtime/Vector.h"

enum class CameraProjection {
    // World units are screen pixels; the camera's x, y (plus shake) is the world point at the
    // screen's lower-left corner. With the camera at the origin, world = screen.
    ScreenPixels,
    // An orthographic view: the camera's x, y (plus shake) is the world point at the screen's
    // centre, and orthographicSize is half the view's height in world units.
    Orthographic,
};

// The camera that turns world points into screen pixels and back. Screen points are pixels with
// the origin at the lower-left, y up; their z is the distance in front of the camera (the camera
// looks along +z), so a screen point with z = -camera.z lands on the world plane z = 0.
class Camera {
public:
    // The main camera; the renderer keeps its screen size in step with the output.
    static Camera& Main();

    Vector3 position { 0, 0, -10 };
    Vector3 shakeOffset { 0, 0, 0 };
    CameraProjection projection { CameraProjection::ScreenPixels };
    float orthographicSize { 5 };
    float nearClipPlane { 0.3f };
    float farClipPlane { 1000 };

    void SetScreenSize(int widthPixels, int heightPixels);
    int GetScreenWidth() const { return m_screenWidth; }
    int GetScreenHeight() const { return m_screenHeight; }
    float GetAspect() const { return m_screenHeight > 0 ? float(m_screenWidth) / float(m_screenHeight) : 1.f; }
    // World units per screen pixel.
    float GetUnitsPerPixel() const;

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Viewport: (0, 0) lower-left to (1, 1) upper-right of the screen.
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const { return ScreenToViewportPoint(WorldToScreenPoint(world)); }
    Vector3 ViewportToWorldPoint(Vector3 viewport) const { return ScreenToWorldPoint(ViewportToScreenPoint(viewport)); }

    // The 2D part as matrices: world -> screen pixels (what world-space drawing multiplies in) and back.
    Affine2D WorldToScreenMatrix() const;
    Affine2D ScreenToWorldMatrix() const { return WorldToScreenMatrix().Inverse(); }

private:
    int m_screenWidth { 540 };
    int m_screenHeight { 960 };
};
