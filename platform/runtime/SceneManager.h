#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"

enum class LoadSceneMode { Single, Additive };

// An asynchronous scene load. Progress climbs to 0.9 over a few frames and stops there while
// activation is held; once allowed, the scene is built at the end of a frame and progress reaches 1.
class AsyncOperation {
public:
    float progress { 0 };
    bool isDone { false };
    bool allowSceneActivation { true };

    const std::string& SceneName() const { return m_sceneName; }

private:
    friend class SceneManager;
    std::string m_sceneName;
    LoadSceneMode m_mode { LoadSceneMode::Single };
};

class SceneManager {
public:
    static constexpr const char* PERSISTENT_SCENE_NAME = "DontDestroyOnLoad";

    static void Register(std::string name, SceneBuilder builder);
    static bool IsRegistered(std::string_view name);
    static std::vector<std::string> RegisteredNames();

    // Queues a load; it happens at the end of the current frame. Unknown names log an error.
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads now, outside the frame loop (start-up and tests).
    static bool LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);

    static Scene* GetActiveScene();
    static Scene* GetSceneByName(std::string_view name);
    static Scene& PersistentScene();
    // Every loaded scene, the persistent scene last.
    static const std::vector<Scene*>& LoadedScenes();
    // Scene names in the order they were loaded, for reports.
    static const std::vector<std::string>& LoadHistory();
    // The scene that objects created without a parent go to.
    static Scene& CreationScene();

    template<typename T>
    static T* FindObjectOfType(bool includeInactive = false)
    {
        for (Scene* scene : LoadedScenes()) {
            for (const auto& root : scene->Roots()) {
                if (T* t = root->GetComponentInChildren<T>(includeInactive)) {
                    return t;
                }
            }
        }
        return nullptr;
    }

    template<typename T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false)
    {
        std::vector<T*> out;
        for (Scene* scene : LoadedScenes()) {
            for (const auto& root : scene->Roots()) {
                root->GetComponentsInChildren<T>(out, includeInactive);
            }
        }
        return out;
    }

    // Frame loop: advances asynchronous loads and performs queued ones.
    static void ProcessPending();
    // Unloads everything, the persistent scene included; for tests and shutdown.
    static void Reset();

private:
    static bool Activate(const std::string& name, LoadSceneMode mode);
};
