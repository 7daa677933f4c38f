/*
 * Gathers PreSet components first, then calls the virtual SetUp(true) on each, so every derived
 * class runs its own lookup.
 */
#include "framework/PreSet.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"

void PreSet::SetUpS(GameObject* object)
{
    std::vector<PreSet*> found;
    if (object) {
        object->GetComponentsInChildren<PreSet>(found, true);
    } else {
        found = SceneManager::FindObjectsOfType<PreSet>(true);
    }
    for (PreSet* p : found) {
        p->SetUp(true);
    }
}
