/*
 * Maps template names to the object pools found on this object's direct children, and forwards Get
 * and Return to the pool of the given name. CreatePools rebuilds the children and then calls
 * SetUp, which refills the map from them. Pools added or removed by other means are not reflected
 * until SetUp runs again.
 */
#include "framework/WzCategoryPool.h"

#include "framework/WzObjectPool.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

void WzCategoryPool::SetUp(bool editor)
{
    PreSet::SetUp(editor);
    m_pools.clear();
    for (const auto& child : GetGameObject().Children()) {
        // A destroyed child can still be listed here, and its pool must not be mapped.
        if (child->IsDestroyed()) {
            continue;
        }
        WzObjectPool* pool = child->GetComponent<WzObjectPool>();
        if (!pool) {
            continue;
        }
        const std::string& name = pool->GetTemplateName();
        // The first child in order wins: with two pools copying "Coin", the later one stays a
        // child but cannot be reached by name.
        if (m_pools.count(name)) {
            Log::Error("WzCategoryPool " + GetGameObject().GetName() + ": two pools copy \"" + name + "\"; keeping the first");
            continue;
        }
        m_pools.emplace(name, pool);
    }
}

void WzCategoryPool::CreatePools()
{
    // Takes the front child anew each time, because destroying it at once shortens the list; the
    // loop would not end if destruction were deferred.
    while (!GetGameObject().Children().empty()) {
        GameObject::DestroyImmediate(GetGameObject().Children().front().get());
    }
    for (const auto& objectTemplate : templates) {
        WzObjectPool* pool = WzObjectPool::CreatePool(objectTemplate, m_poolSettings.m_count, &GetTransform(), false);
        pool->m_step = m_poolSettings.m_step;
        pool->m_visual = m_poolSettings.m_visual;
        pool->m_autoReturn = m_poolSettings.m_autoReturn;
    }
    SetUp(false);
}

WzObjectPool* WzCategoryPool::GetPool(const std::string& category) const
{
    auto it = m_pools.find(category);
    return it == m_pools.end() ? nullptr : it->second.Get();
}

GameObject* WzCategoryPool::Get(const std::string& category)
{
    WzObjectPool* pool = GetPool(category);
    if (!pool) {
        Log::Error("WzCategoryPool " + GetGameObject().GetName() + ": no pool for \"" + category + "\"");
        return nullptr;
    }
    return pool->Get();
}

void WzCategoryPool::Return(const std::string& category, GameObject* object)
{
    WzObjectPool* pool = GetPool(category);
    if (!pool) {
        Log::Error("WzCategoryPool " + GetGameObject().GetName() + ": no pool for \"" + category + "\"");
        return;
    }
    pool->Return(object);
}
