/*
 * Moves the object to the middle of its screen edge in Start and again in each LateUpdate, so a
 * changed camera or screen size needs no notification. m_lastPos records the resulting position
 * for GetPos.
 */
#include "framework/WzScreenMarker.h"

#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"

void WzScreenMarker::Awake()
{
    m_camera = &Camera::Main();
    m_lastPos = GetTransform().GetPosition();
}

void WzScreenMarker::Start()
{
    // This override replaces the base Start, so the marker's graphics are switched off only
    // through this call.
    WzMarker::Start();
    m_camera = &Camera::Main();
    UpdateMe();
}

void WzScreenMarker::LateUpdate()
{
    UpdateMe();
    m_lastPos = GetTransform().GetPosition();
}

void WzScreenMarker::UpdateMe()
{
    if (!m_camera) {
        return;
    }
    // The depth that reaches the plane z = 0: a camera at z = -10 gives 10.
    m_zOffest = -m_camera->position.z;
    const float width = static_cast<float>(m_camera->GetScreenWidth());
    const float height = static_cast<float>(m_camera->GetScreenHeight());
    Vector2 screen;
    switch (marker) {
    case Marker::Top: screen = { width / 2, height }; break;
    case Marker::Left: screen = { 0, height / 2 }; break;
    case Marker::Bottom: screen = { width / 2, 0 }; break;
    case Marker::Right: screen = { width, height / 2 }; break;
    default: return; // an edge this marker does not know: it stays where it is
    }
    GetTransform().SetPosition(m_camera->ScreenToWorldPoint({ screen.x, screen.y, m_zOffest }));
}
