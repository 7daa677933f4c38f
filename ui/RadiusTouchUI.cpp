/*
 * Ties touch settings to the graphic on the same object through a slot on that graphic, so hit
 * tests need not search the components each time. Awake fills the slot, Of fills it on demand, and
 * OnDestroy empties it.
 */
#include "ui/RadiusTouchUI.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

Canvas* RadiusTouchUI::FindCanvas(Transform* transform)
{
    for (Transform* t = transform ? transform->GetParent() : nullptr; t; t = t->GetParent()) {
        if (Canvas* canvas = t->GetGameObject().GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

RadiusTouchUI* RadiusTouchUI::Of(Graphic& graphic)
{
    if (!graphic.IsTouchSettingsSearched()) {
        graphic.SetTouchSettings(graphic.GetComponent<RadiusTouchUI>());
    }
    // Only RadiusTouchUI ever sets itself here.
    return static_cast<RadiusTouchUI*>(graphic.GetTouchSettings());
}

void RadiusTouchUI::Awake()
{
    if (Graphic* graphic = GetComponent<Graphic>()) {
        graphic->SetTouchSettings(this);
    }
}

void RadiusTouchUI::OnDestroy()
{
    // The slot is emptied only while it still points here, so settings put there by another
    // component survive.
    if (Graphic* graphic = GetComponent<Graphic>(); graphic && graphic->GetTouchSettings() == this) {
        graphic->SetTouchSettings(nullptr);
    }
}
