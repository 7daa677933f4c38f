/*
 * Keeps one banner holder in a static handle, claimed in Awake and released in OnDestroy.
 */
#include "ads/UIBanner.h"

#include "platform/runtime/GameObject.h"

void UIBanner::Awake()
{
    if (s_instance && s_instance.Get() != this) {
        GameObject::Destroy(&GetGameObject());
        return;
    }
    s_instance = this;
    if (!GetTransform().GetParent()) {
        GameObject::DontDestroyOnLoad(&GetGameObject());
    }
}

void UIBanner::OnDestroy()
{
    // A destroyed duplicate also comes here and must not clear the first instance's handle.
    if (s_instance.Get() == this) {
        s_instance.Reset();
    }
}
