/*
 * Answers, for an object, how transparent it is and whether it may be touched or used, by
 * combining the groups on it and on its parents. Groups enter a shared per-type index in Awake and
 * leave it in OnDestroy, and the three static queries walk that index upwards.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/ObjectIndex.h"

namespace {
// Walks the groups that apply to `object`, nearest first; `visit` answers false to stop early.
template<typename Visit>
void ForEachGroup(const GameObject& object, Visit visit)
{
    // With no group registered, the queries return their defaults without climbing the hierarchy.
    if (ObjectIndex<CanvasGroup>::Empty()) {
        return;
    }
    for (const GameObject* o = &object; o; o = o->GetParent()) {
        bool stop = false;
        bool done = false;
        ObjectIndex<CanvasGroup>::ForEach(*o, [&](CanvasGroup& group) {
            if (group.IsDestroyed() || !group.IsEnabled()) {
                return true;
            }
            if (!visit(group)) {
                done = true;
                return false;
            }
            // An ignoring group still counts itself, and so do other groups on its object; only
            // the parents are skipped.
            stop = stop || group.GetIgnoreParentGroups();
            return true;
        });
        if (done || stop) {
            return;
        }
    }
}
} // namespace

void CanvasGroup::Awake() { ObjectIndex<CanvasGroup>::Add(GetGameObject(), this); }

void CanvasGroup::OnDestroy() { ObjectIndex<CanvasGroup>::Remove(GetGameObject(), this); }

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
        // Returning the flag ends the walk at the first group that refuses.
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
