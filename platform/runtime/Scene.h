#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameObject;

// A loaded scene: a name and its root objects (owned).
class Scene {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) { }
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return m_name; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return m_roots; }
    bool IsBuilding() const { return m_building; }

    // Runtime internals.
    void AddRoot(std::unique_ptr<GameObject> root, int index = -1);
    std::unique_ptr<GameObject> RemoveRoot(GameObject* root);
    void SetBuilding(bool building) { m_building = building; }
    // Destroys every root now (hooks run).
    void DestroyAll();

private:
    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_roots;
    bool m_building { false };
};

using SceneBuilder = std::function<void(Scene&)>;
