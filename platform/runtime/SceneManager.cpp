/*
 * Keeps the registered scene builders and the loaded scenes, and switches between scenes.
 * LoadScene and LoadSceneAsync only record a request, which ProcessPending later carries out
 * through Activate; LoadSceneNow calls Activate directly. Activate unloads the old scenes for a
 * Single load, runs the builder, then wakes the roots. The state sits in one static struct, and
 * code that adds or removes a scene must set viewDirty, because LoadedScenes returns a cached list
 * of raw pointers.
 */
#include "platform/runtime/SceneManager.h"

#include <algorithm>
#include <map>

#include "platform/runtime/Log.h"
#include "platform/runtime/ObjectRuntime.h"

namespace {

struct State {
    // The transparent comparator lets a string_view be looked up without building a string.
    std::map<std::string, SceneBuilder, std::less<>> builders;
    std::vector<std::unique_ptr<Scene>> scenes; // loaded, load order
    std::unique_ptr<Scene> persistent;
    // Points into scenes without owning; null before the first load and while a Single load runs
    // its builder.
    Scene* active { nullptr };
    Scene* building { nullptr };
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads;
    std::vector<std::pair<std::string, LoadSceneMode>> queued;
    std::vector<std::string> history;
    std::unique_ptr<Scene> fallback; // objects made before any scene is loaded
    // What LoadedScenes() answers, rebuilt only when the set of scenes changes: the frame loop asks
    // for it every frame.
    std::vector<Scene*> loadedView;
    bool viewDirty { true };
};

State& S()
{
    static State state;
    return state;
}

// Frames an asynchronous load takes to reach 0.9, so a loading bar has something to show.
constexpr float ASYNC_PROGRESS_PER_FRAME = 0.3f;

} // namespace

// Registering a name again replaces its builder.
void SceneManager::Register(std::string name, SceneBuilder builder) { S().builders[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(std::string_view name) { return S().builders.find(name) != S().builders.end(); }

std::vector<std::string> SceneManager::RegisteredNames()
{
    std::vector<std::string> names;
    for (const auto& [name, builder] : S().builders) {
        names.push_back(name);
    }
    return names;
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode)
{
    if (!IsRegistered(name)) {
        Log::Error("scene not registered: " + std::string(name));
        return;
    }
    S().queued.emplace_back(std::string(name), mode);
}

bool SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode)
{
    if (!IsRegistered(name)) {
        Log::Error("scene not registered: " + std::string(name));
        return false;
    }
    return Activate(std::string(name), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode)
{
    auto op = std::make_shared<AsyncOperation>();
    op->m_sceneName = std::string(name);
    op->m_mode = mode;
    if (!IsRegistered(name)) {
        Log::Error("scene not registered: " + std::string(name));
        // An unknown name still returns an operation, already done, so a caller polling isDone
        // does not wait forever. No scene is loaded for it.
        op->isDone = true;
        op->progress = 1;
        return op;
    }
    S().asyncLoads.push_back(op);
    return op;
}

bool SceneManager::Activate(const std::string& name, LoadSceneMode mode)
{
    State& s = S();
    auto it = s.builders.find(name);
    if (it == s.builders.end()) {
        return false;
    }
    if (mode == LoadSceneMode::Single) {
        // Unload the replaced scenes newest first; their objects' destroy hooks run now.
        while (!s.scenes.empty()) {
            std::unique_ptr<Scene> old = std::move(s.scenes.back());
            // The scene leaves the list before its destroy hooks run, so a hook that asks for
            // LoadedScenes no longer sees it.
            s.scenes.pop_back();
            s.viewDirty = true;
            if (s.active == old.get()) {
                s.active = nullptr;
            }
            old->DestroyAll();
        }
        s.active = nullptr;
    }
    auto scene = std::make_unique<Scene>(name);
    Scene* raw = scene.get();
    s.scenes.push_back(std::move(scene));
    s.viewDirty = true;
    s.history.push_back(name);
    raw->SetBuilding(true);
    // Saved and restored so that a builder which additively loads another scene goes on creating
    // objects in its own scene afterwards.
    Scene* previousBuilding = s.building;
    s.building = raw;
    it->second(*raw);
    s.building = previousBuilding;
    raw->SetBuilding(false);
    // An additive load becomes the active scene only when there is none.
    if (mode == LoadSceneMode::Single || !s.active) {
        s.active = raw;
    }
    // Every root activates once the whole scene exists, so Awake can find what the scene holds.
    // A copy, since a root may move itself to the persistent scene while it wakes.
    std::vector<Handle<GameObject>> roots;
    roots.reserve(raw->Roots().size());
    for (const auto& root : raw->Roots()) {
        roots.emplace_back(root.get());
    }
    // Waking one root may destroy another; its handle then reads as none and it is skipped.
    for (const Handle<GameObject>& root : roots) {
        if (root && root->IsActiveInHierarchy()) {
            root->PropagateActivation(true);
        }
    }
    return true;
}

Scene* SceneManager::GetActiveScene() { return S().active; }

// Looks only at scenes loaded by name, not the persistent or fallback scene. If a name is loaded
// twice, the earlier load wins.
Scene* SceneManager::GetSceneByName(std::string_view name)
{
    for (const auto& scene : S().scenes) {
        if (scene->GetName() == name) {
            return scene.get();
        }
    }
    return nullptr;
}

Scene& SceneManager::PersistentScene()
{
    if (!S().persistent) {
        S().persistent = std::make_unique<Scene>(PERSISTENT_SCENE_NAME);
        S().viewDirty = true;
    }
    return *S().persistent;
}

const std::vector<Scene*>& SceneManager::LoadedScenes()
{
    State& s = S();
    if (s.viewDirty) {
        // Must come before the flag is cleared below, since creating the persistent scene on first
        // use sets viewDirty again.
        Scene& persistent = PersistentScene();
        s.loadedView.clear();
        for (const auto& scene : s.scenes) {
            s.loadedView.push_back(scene.get());
        }
        if (s.fallback) {
            s.loadedView.push_back(s.fallback.get());
        }
        s.loadedView.push_back(&persistent);
        s.viewDirty = false;
    }
    return s.loadedView;
}

const std::vector<std::string>& SceneManager::LoadHistory() { return S().history; }

Scene& SceneManager::CreationScene()
{
    State& s = S();
    // The scene under construction comes first, then the active one. The fallback is made on
    // demand, is not unloaded by later loads, and goes away only in Reset.
    if (s.building) {
        return *s.building;
    }
    if (s.active) {
        return *s.active;
    }
    if (!s.fallback) {
        s.fallback = std::make_unique<Scene>("Untitled");
        s.viewDirty = true;
    }
    return *s.fallback;
}

void SceneManager::ProcessPending()
{
    State& s = S();
    // Plain loads queued this frame; the last single load wins over earlier ones.
    auto queued = std::move(s.queued);
    // Emptied before any load runs, so a LoadScene made by a builder or hook waits for the next
    // call instead of changing the list being walked.
    s.queued.clear();
    for (auto& [name, mode] : queued) {
        Activate(name, mode);
    }
    for (size_t i = 0; i < s.asyncLoads.size();) {
        std::shared_ptr<AsyncOperation> op = s.asyncLoads[i];
        // Progress goes 0.3, 0.6, 0.9 over three calls, and the fourth activates the scene if that
        // is allowed.
        if (op->progress < 0.9f) {
            op->progress = std::min(0.9f, op->progress + ASYNC_PROGRESS_PER_FRAME);
            ++i;
            continue;
        }
        if (!op->allowSceneActivation) {
            ++i;
            continue;
        }
        // Erased before Activate, because builders and hooks may add further loads to this vector.
        // The index stays put, as the next operation has moved into this slot.
        s.asyncLoads.erase(s.asyncLoads.begin() + static_cast<long>(i));
        Activate(op->m_sceneName, op->m_mode);
        op->progress = 1;
        op->isDone = true;
    }
}

void SceneManager::Reset()
{
    State& s = S();
    // Pending loads are dropped, but registered builders stay, so scenes can be loaded again after
    // a reset.
    s.asyncLoads.clear();
    s.queued.clear();
    while (!s.scenes.empty()) {
        std::unique_ptr<Scene> old = std::move(s.scenes.back());
        s.scenes.pop_back();
        old->DestroyAll();
    }
    s.viewDirty = true;
    if (s.fallback) {
        s.fallback->DestroyAll();
        s.fallback.reset();
    }
    if (s.persistent) {
        // The persistent scene is emptied but not freed, so references returned by PersistentScene
        // stay valid.
        s.persistent->DestroyAll();
    }
    s.active = nullptr;
    s.building = nullptr;
    s.history.clear();
    ObjectRuntime::CollectGarbage();
}
