#include "platform/ui/CanvasGroup.h"

#include "platform/runtime/GameObject.h"

namespace {
// Walks the groups that apply to `object`, nearest first; `visit` answers false to stop early.
template<typename Visit>
void ForEachGroup(const GameObject& object, Visit visit)
{
    for (const GameObject* o = &object; o; o = o->GetParent()) {
        bool stop = false;
        for (const auto& component : o->Components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (!group || group->IsDestroyed() || !group->IsEnabled()) {
                continue;
            }
            if (!visit(*group)) {
                return;
            }
            stop = stop || group->GetIgnoreParentGroups();
        }
        if (stop) {
            return;
        }
    }
}
} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object)
{
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.GetAlpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsTouches(const GameObject& object)
{
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        allowed = g.GetBlocksRaycasts();
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object)
{
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        allowed = g.IsInteractable();
        return allowed;
    });
    return allowed;
}
