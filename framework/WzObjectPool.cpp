/*
 * Keeps handles to copies of m_template in m_list and hands them out through Get. New copies come
 * from MakeCopy, which leaves them inactive, while children that already exist are adopted by
 * Awake and SetUpPool(bool). Pooled objects can be destroyed elsewhere, so Get, Return and
 * ResetPool call Prune before they rely on the list's contents or size. Without auto-return,
 * m_count is the size up to which Return refills the list.
 */
#include "framework/WzObjectPool.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/ObjectTemplate.h"

namespace {
// GetTemplateName returns a reference, so the empty name needs an object that outlives the call.
const std::string EMPTY;
}

const std::string& WzObjectPool::GetTemplateName() const { return m_template ? m_template->GetName() : EMPTY; }

void WzObjectPool::Awake()
{
    m_list.clear();
    for (const auto& child : GetGameObject().Children()) {
        if (!child->IsDestroyed()) {
            m_list.emplace_back(child.get());
        }
    }
}

void WzObjectPool::Prune()
{
    std::erase_if(m_list, [](const Handle<GameObject>& h) { return !h; });
}

GameObject* WzObjectPool::MakeCopy(const std::string* name)
{
    if (!m_template || !m_template->IsValid()) {
        Log::Error("WzObjectPool " + GetGameObject().GetName() + ": no template to copy");
        return nullptr;
    }
    GameObject* copy = m_template->Instantiate(&GetTransform());
    if (!copy) {
        return nullptr;
    }
    if (name) {
        copy->SetName(*name);
    }
    // An inactive copy is what Get takes for a free one in auto-return mode.
    copy->SetActive(false);
    m_list.emplace_back(copy);
    return copy;
}

GameObject* WzObjectPool::Get()
{
    Prune();
    if (m_autoReturn) {
        // The first pass looks for a free object and grows the pool if there is none; the second
        // finds a fresh copy. The object is handed out still inactive, so until the caller
        // activates it the next Get can return the same one.
        for (int attempt = 0; attempt < 2; ++attempt) {
            for (const Handle<GameObject>& h : m_list) {
                if (!h->IsActiveSelf()) {
                    return h.Get();
                }
            }
            if (m_visual && !m_list.empty()) {
                return m_list.front().Get();
            }
            if (attempt == 0) {
                CreateMore(std::max(1, m_step), true);
            }
        }
        Log::Error("WzObjectPool " + GetGameObject().GetName() + ": no free object and none could be made");
        return nullptr;
    }
    // Growth happens only once the list has run dry: with m_step 5 and m_count 10, five copies are
    // made, m_count becomes 15, and four copies remain after this call. A step of 0 keeps the pool
    // at its size.
    if (m_list.empty() && m_step > 0) {
        CreateMore(m_step, true);
    }
    if (m_list.empty()) {
        Log::Error("WzObjectPool " + GetGameObject().GetName() + ": empty and not allowed to grow (step "
                   + std::to_string(m_step) + ")");
        return nullptr;
    }
    GameObject* object = m_list.front().Get();
    m_list.erase(m_list.begin());
    return object;
}

void WzObjectPool::Return(GameObject* object)
{
    // In auto-return mode the object never left the list, so there is nothing to put back.
    if (!object || object->IsDestroyed() || m_autoReturn) {
        return;
    }
    Prune();
    // A second entry for the same object would let Get hand it to two users.
    if (std::find(m_list.begin(), m_list.end(), Handle<GameObject>(object)) != m_list.end()) {
        return; // already back
    }
    if (int(m_list.size()) < m_count) {
        object->GetTransform().SetParent(&GetTransform(), false);
        object->SetActive(false);
        m_list.emplace_back(object);
    } else {
        // The list is full, for example 10 objects with m_count 10, so the surplus one is detached
        // from its parent and destroyed.
        object->GetTransform().SetParent(nullptr);
        GameObject::Destroy(object);
    }
}

void WzObjectPool::CreateMore(int count, bool add)
{
    if (count <= 0) {
        return;
    }
    if (add) {
        // Raising the limit along with the stock lets Return keep the additional objects instead
        // of destroying them.
        m_count += count;
    }
    for (int i = 0; i < count; ++i) {
        if (!MakeCopy(nullptr)) {
            return;
        }
    }
}

// The list must not be empty. The object leaves both the list and the pool's children before it is
// destroyed, so neither refers to it afterwards.
void WzObjectPool::DropFront(bool immediate)
{
    GameObject* object = m_list.front().Get();
    m_list.erase(m_list.begin());
    if (!object) {
        return;
    }
    object->GetTransform().SetParent(nullptr);
    if (immediate) {
        GameObject::DestroyImmediate(object);
    } else {
        GameObject::Destroy(object);
    }
}

void WzObjectPool::ResetPool(int count, bool clear)
{
    Prune();
    m_count = count;
    // Surplus objects go from the front: with 8 in the list and count 5, three are dropped and
    // none made; with clear, all 8 are dropped and 5 made. Objects taken off the list by Get are
    // not counted.
    while (!m_list.empty() && (clear || int(m_list.size()) > m_count)) {
        DropFront(false);
    }
    CreateMore(count - int(m_list.size()), false);
}

void WzObjectPool::DisableAll()
{
    for (const Handle<GameObject>& h : m_list) {
        if (h) {
            h->SetActive(false);
        }
    }
}

void WzObjectPool::SetUpPool(std::shared_ptr<const ObjectTemplate> objectTemplate, int count)
{
    m_template = std::move(objectTemplate);
    m_count = count;
    CreateMore(count, false);
}

void WzObjectPool::SetUpPool(bool editor)
{
    if (editor) {
        // The loop ends only because DestroyImmediate removes the child at once; a deferred
        // destroy would leave the same child in front forever.
        while (!GetGameObject().Children().empty()) {
            GameObject::DestroyImmediate(GetGameObject().Children().front().get());
        }
        m_list.clear();
    }
    m_list.clear();
    for (const auto& child : GetGameObject().Children()) {
        if (!child->IsDestroyed()) {
            m_list.emplace_back(child.get());
        }
    }
    while (int(m_list.size()) != m_count) {
        if (int(m_list.size()) > m_count) {
            DropFront(editor);
            continue;
        }
        // Numbering continues after the adopted children, which keep their own names: with two of
        // them and m_count 4, the new copies end in -3 and -4.
        const std::string name = GetTemplateName() + "-" + std::to_string(m_list.size() + 1);
        if (!MakeCopy(&name)) {
            return; // no template: stop rather than loop
        }
    }
}

WzObjectPool* WzObjectPool::CreatePool(std::shared_ptr<const ObjectTemplate> objectTemplate, int count, Transform* parent,
                                       bool editor)
{
    const std::string name = (objectTemplate ? objectTemplate->GetName() : std::string()) + "Pool";
    GameObject* object = GameObject::Create(name, parent);
    auto* pool = object->AddComponent<WzObjectPool>();
    // SetUpPool reads the template and the count, so both must be set before it runs.
    pool->m_template = std::move(objectTemplate);
    pool->m_count = count;
    pool->SetUpPool(editor);
    return pool;
}
