#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Transform.h"

class Scene;
class ObjectTemplate;

// A node of a scene: a name, an active flag, a transform, components and children (owned).
class GameObject final : public Object {
public:
    // A new active object under parent, or a root of the scene being built (else the active scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    static GameObject* Create(std::string name, Scene& scene);

    // Deferred to the end of the frame; the object works normally until then.
    static void Destroy(Object* object);
    // Runs the disable and destroy hooks now; memory is released at the end of the frame.
    static void DestroyImmediate(Object* object);
    // Moves a root object into the persistent scene, which no scene load unloads.
    static void DontDestroyOnLoad(GameObject* object);
    // The first active object with that name in any loaded scene.
    static GameObject* Find(std::string_view name);
    // A fresh copy made from the template the original was built from (its transform and name copied).
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }
    bool IsActiveSelf() const { return m_activeSelf; }
    bool IsActiveInHierarchy() const;
    void SetActive(bool active);
    Scene* GetScene() const;
    GameObject* GetParent() const { return m_parent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return m_children; }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }
    const ObjectTemplate* GetTemplate() const { return m_template; }
    void SetTemplate(const ObjectTemplate* objectTemplate) { m_template = objectTemplate; }

    template<typename T, typename... Args>
    T* AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }

    template<typename T>
    T* GetComponent() const
    {
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
                return t;
            }
        }
        return nullptr;
    }

    template<typename T>
    void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
                out.push_back(t);
            }
        }
    }

    // Depth first, this object included; inactive objects only when asked.
    template<typename T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !IsActiveInHierarchy()) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (const auto& child : m_children) {
            if (child->IsDestroyed()) {
                continue;
            }
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }

    template<typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !IsActiveInHierarchy()) {
            return;
        }
        GetComponents<T>(out);
        for (const auto& child : m_children) {
            if (!child->IsDestroyed()) {
                child->GetComponentsInChildren<T>(out, includeInactive);
            }
        }
    }

    template<typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }

    template<typename T>
    T* GetComponentInParent() const
    {
        for (const GameObject* o = this; o; o = o->m_parent) {
            if (T* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }

    // Runtime internals.
    explicit GameObject(std::string name);
    void AttachComponent(std::unique_ptr<Component> component);
    std::unique_ptr<Component> DetachComponent(Component* component);
    void AttachChild(std::unique_ptr<GameObject> child, int index = -1);
    std::unique_ptr<GameObject> DetachChild(GameObject* child);
    void SetSceneOfRoot(Scene* scene) { m_scene = scene; }
    // Runs Awake/OnEnable (becoming active) or OnDisable (becoming inactive) through the subtree.
    void PropagateActivation(bool nowActive);
    void MarkSubtreeDestroyed();

private:
    friend class Transform;

    std::string m_name;
    Transform m_transform { *this };
    bool m_activeSelf { true };
    GameObject* m_parent { nullptr };
    Scene* m_scene { nullptr }; // roots only; children ask their root
    const ObjectTemplate* m_template { nullptr };
    std::vector<std::unique_ptr<Component>> m_components;
    std::vector<std::unique_ptr<GameObject>> m_children;
};

template<typename T>
T* Component::GetComponent() const { return m_gameObject->GetComponent<T>(); }

template<typename T>
T* Component::GetComponentInChildren(bool includeInactive) const { return m_gameObject->GetComponentInChildren<T>(includeInactive); }

template<typename T>
T* Component::GetComponentInParent() const { return m_gameObject->GetComponentInParent<T>(); }
