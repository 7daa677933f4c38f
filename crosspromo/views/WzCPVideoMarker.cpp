/*
 * Copies this object's placement onto the banner's video holder on every update, and does nothing
 * while there is no holder.
 */
#include "crosspromo/views/WzCPVideoMarker.h"

#include "crosspromo/views/UIWzCrossPromotionBanner.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

void WzCPVideoMarker::Update()
{
    RectTransform* holder = UIWzCrossPromotionBanner::GetVideoTransform();
    if (!holder) {
        return;
    }
    Vector3 position = GetTransform().GetPosition();
    Canvas* canvas = m_canvas.Get();
    // With a world camera the position becomes a screen point; otherwise it is used as it is, with
    // its depth set to 0.
    if (canvas && canvas->GetWorldCamera()) {
        position = canvas->GetWorldCamera()->WorldToScreenPoint(position);
    } else {
        position.z = 0;
    }
    Transform& target = holder->GetTransform();
    target.SetPosition(position);
    target.localEulerAngles = GetTransform().localEulerAngles;
    target.localScale = GetTransform().localScale;
}
