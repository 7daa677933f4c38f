#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "platform/runtime/Application.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneManager.h"

// The readable name of a type, for log lines and object names.
inline std::string SingletonTypeName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? std::string(name.get()) : std::string(type.name());
    // The class name alone, as the engine's type names read.
    const size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

// A persistent component singleton: the first access finds the one T in the loaded scenes or makes
// one on an object that survives scene loads. Once an instance of T has been destroyed (scene unload
// or quitting) the access answers none for the rest of the process, so nothing is rebuilt during
// shutdown. Derived classes put their own destruction work in OnSingletonDestroy().
template<typename T>
class Singleton : public Component {
public:
    static T* Instance()
    {
        if (applicationIsQuitting || Application::IsApplicationQuitting()) {
            Log::Warning("[Singleton] Instance '" + SingletonTypeName(typeid(T))
                + "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard lock(s_lock);
        if (!s_instance) {
            s_instance = SceneManager::FindObjectOfType<T>();
            if (SceneManager::FindObjectsOfType<T>().size() > 1) {
                Log::Error("[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene might fix it.");
                return s_instance.Get();
            }
            if (!s_instance) {
                GameObject* object = GameObject::Create(SingletonTypeName(typeid(T)) + "(Singleton)",
                    SceneManager::PersistentScene());
                s_instance = object->AddComponent<T>();
                Log::Info("[Singleton] An instance of " + SingletonTypeName(typeid(T))
                    + " is needed in the scene, so '" + object->GetName() + "' was created with DontDestroyOnLoad.");
            } else {
                Log::Info("[Singleton] Using instance already created: " + s_instance->GetGameObject().GetName());
            }
        }
        bInstalled = true;
        return s_instance.Get();
    }

    static void Initialize() { Instance(); }

    static inline bool bInstalled { false };
    static inline bool bInitializedData { false };
    static inline bool applicationIsQuitting { false };

    // A fresh process for T; for tests only.
    static void ResetForTests()
    {
        std::lock_guard lock(s_lock);
        s_instance.Reset();
        bInstalled = false;
        bInitializedData = false;
        applicationIsQuitting = false;
    }

protected:
    void OnDestroy() final
    {
        applicationIsQuitting = true;
        OnSingletonDestroy();
    }
    virtual void OnSingletonDestroy() { }

private:
    static inline std::mutex s_lock;
    static inline Handle<T> s_instance;
};
