/*
 * Finds children through the parent's transform to write their labels or switch them on and off. A
 * name that is not found changes nothing; only SetChildText reports it.
 */
#include "cash_sdk/panels/QoPanelText.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/RichText.h"

namespace QoPanelText {

GameObject* FindChild(GameObject& parent, std::string_view child)
{
    Transform* found = parent.GetTransform().Find(child);
    return found ? &found->GetGameObject() : nullptr;
}

bool SetChildText(GameObject& parent, std::string_view child, const std::string& text)
{
    GameObject* object = FindChild(parent, child);
    if (!object) {
        return false;
    }
    // A label on the named object itself wins over one deeper down; passing true lets the fallback
    // search reach inactive children.
    RichText* label = object->GetComponent<RichText>();
    if (!label) {
        label = object->GetComponentInChildren<RichText>(true);
    }
    if (!label) {
        return false;
    }
    label->SetText(text);
    return true;
}

void SetChildShown(GameObject& parent, std::string_view child, bool shown)
{
    if (GameObject* object = FindChild(parent, child)) {
        object->SetActive(shown);
    }
}

} // namespace QoPanelText
