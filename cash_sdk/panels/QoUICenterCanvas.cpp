/*
 * Places the bar once, in Start, from the main camera's screen size. The bar moves first and its
 * button second, since the button moves along with its parent and then keeps that new height.
 */
#include "cash_sdk/panels/QoUICenterCanvas.h"

#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"

void QoUICenterCanvas::Start()
{
    Transform* top = GetTransform().Find("MulitTarget/Top");
    if (!top) {
        if (Transform* multi = GetTransform().Find("MulitTarget")) {
            top = multi->Find("Top");
        }
    }
    if (!top) {
        return;
    }
    const Camera& camera = Camera::Main();
    // A screen 1920 high puts the bar at y = 1920 - 80 = 1840.
    top->SetPosition({ static_cast<float>(camera.GetScreenWidth() / 2), static_cast<float>(camera.GetScreenHeight()) - TOP_MARGIN, 0 });
    if (Transform* back = top->Find("ReturnButton")) {
        const Vector3 p = back->GetPosition();
        back->SetPosition({ RETURN_X, p.y, p.z });
    }
}
