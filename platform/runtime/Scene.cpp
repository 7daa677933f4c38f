/*
 * Owns a scene's root objects in order, and sets or clears each root's link to the scene as it is
 * added or removed.
 */
#include "platform/runtime/Scene.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"

Scene::~Scene() { DestroyAll(); }

void Scene::AddRoot(std::unique_ptr<GameObject> root, int index)
{
    root->SetSceneOfRoot(this);
    // A negative index, or one at or past the end, appends: with three roots, 1 inserts before the
    // second and 3 goes last.
    if (index < 0 || index >= static_cast<int>(m_roots.size())) {
        m_roots.push_back(std::move(root));
    } else {
        m_roots.insert(m_roots.begin() + index, std::move(root));
    }
}

std::unique_ptr<GameObject> Scene::RemoveRoot(GameObject* root)
{
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [&](const auto& r) { return r.get() == root; });
    if (it == m_roots.end()) {
        return nullptr;
    }
    std::unique_ptr<GameObject> owned = std::move(*it);
    m_roots.erase(it);
    owned->SetSceneOfRoot(nullptr);
    return owned;
}

void Scene::DestroyAll()
{
    // DestroyImmediate detaches each root from this scene and parks it until the end of the frame.
    while (!m_roots.empty()) {
        // The last root is looked up afresh each time, so roots added by destroy hooks are taken
        // down too.
        GameObject* root = m_roots.back().get();
        if (root->IsDestroyed()) {
            m_roots.pop_back();
            continue;
        }
        GameObject::DestroyImmediate(root);
    }
}
