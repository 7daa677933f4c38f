#include "ui/RadiusTouchUI.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"

Canvas* RadiusTouchUI::FindCanvas(Transform* transform)
{
    for (Transform* t = transform ? transform->GetParent() : nullptr; t; t = t->GetParent()) {
        if (Canvas* canvas = t->GetGameObject().GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}
