/*
 * Converts points between world, screen and viewport space. WorldToScreenMatrix serves both world
 * directions, one applying it and the other its inverse, while depth bypasses it and is shifted by
 * the camera's z plus shake.
 */
#include "platform/render/Camera.h"

Camera& Camera::Main()
{
    static Camera main;
    return main;
}

void Camera::SetScreenSize(int widthPixels, int heightPixels)
{
    // A zero or negative size is ignored and the old one kept, so the viewport divisions never
    // meet a zero.
    if (widthPixels > 0 && heightPixels > 0) {
        m_screenWidth = widthPixels;
        m_screenHeight = heightPixels;
    }
}

float Camera::GetUnitsPerPixel() const
{
    if (projection == CameraProjection::ScreenPixels || m_screenHeight <= 0 || orthographicSize <= 0) {
        return 1;
    }
    return 2 * orthographicSize / float(m_screenHeight);
}

Affine2D Camera::WorldToScreenMatrix() const
{
    const Vector3 eye = position + shakeOffset;
    if (projection == CameraProjection::ScreenPixels) {
        return Affine2D::Translation(-eye.x, -eye.y);
    }
    const float k = 1 / GetUnitsPerPixel();
    // With a 540 by 960 screen and orthographicSize 5, k is 96; an eye at x = 1 gives the offset
    // 270 - 96 = 174, so it lands at 96 + 174 = 270, mid-screen.
    return { k, 0, 0, k, float(m_screenWidth) / 2 - eye.x * k, float(m_screenHeight) / 2 - eye.y * k };
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const
{
    const Vector2 p = ScreenToWorldMatrix().Apply(screen.XY());
    return { p.x, p.y, position.z + shakeOffset.z + screen.z };
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const
{
    const Vector2 p = WorldToScreenMatrix().Apply(world.XY());
    return { p.x, p.y, world.z - (position.z + shakeOffset.z) };
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const
{
    return { screen.x / float(m_screenWidth), screen.y / float(m_screenHeight), screen.z };
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const
{
    return { viewport.x * float(m_screenWidth), viewport.y * float(m_screenHeight), viewport.z };
}
