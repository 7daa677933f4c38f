#pragma once
#include <functional>
#include <string>

class GameObject;
class Transform;

// A recipe for a subtree (a "prefab"): a factory function that fills a fresh root object. The subtree
// is built while inactive, so every component's Awake sees its siblings and children already there.
class ObjectTemplate {
public:
    using Build = std::function<void(GameObject& root)>;

    ObjectTemplate() = default;
    ObjectTemplate(std::string name, Build build) : m_name(std::move(name)), m_build(std::move(build)) { }

    const std::string& GetName() const { return m_name; }
    bool IsValid() const { return static_cast<bool>(m_build); }
    GameObject* Instantiate(Transform* parent = nullptr) const;

private:
    std::string m_name;
    Build m_build;
};
