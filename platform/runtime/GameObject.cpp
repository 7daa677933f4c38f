/*
 * Runs the life cycle of the object tree: building, activation, per-frame hooks and destruction.
 * An object is owned by its parent's child list or by a scene's root list, and the scene pointer
 * sits on the root, so scene and activity are found by walking up. Destruction has three stages:
 * QueueDestroy notes the object, FlushDestroys runs its hooks and moves it to a dead list, and
 * CollectGarbage frees it. Raw pointers in a behaviour list stay readable until CollectGarbage,
 * which must not run while such a list is in use.
 */
#include "platform/runtime/GameObject.h"

#include <algorithm>

#include "platform/runtime/Component.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/ObjectRuntime.h"
#include "platform/runtime/ObjectTemplate.h"
#include "platform/runtime/SceneManager.h"

namespace {

// Plain arrays of owners that are never destroyed themselves, so a scene torn down at process exit
// still has somewhere to park its objects.
auto& g_deadObjects = *new std::vector<std::unique_ptr<GameObject>>();
auto& g_deadComponents = *new std::vector<std::unique_ptr<Component>>();
// The token is kept beside the raw pointer because the object may be gone by the time of the
// flush; the token outlives it and tells whether the pointer may still be used.
auto& g_pendingDestroys = *new std::vector<std::pair<std::shared_ptr<LifeToken>, Object*>>();
int g_liveObjects = 0;

// Runs OnDestroy through a subtree, children first, and marks everything destroyed.
void RunDestroyHooks(GameObject& object)
{
    for (const auto& child : object.Children()) {
        if (!child->IsDestroyed()) {
            RunDestroyHooks(*child);
        }
    }
    for (const auto& component : object.Components()) {
        if (!component->IsDestroyed()) {
            component->RunDestroy();
        }
    }
}

// Takes the owning pointer out of the list that holds the object. The parent is asked first, and
// an object with neither parent nor scene yields nullptr, so whoever is building it keeps
// ownership.
std::unique_ptr<GameObject> DetachFromOwner(GameObject& object)
{
    if (GameObject* parent = object.GetParent()) {
        return parent->DetachChild(&object);
    }
    if (Scene* scene = object.GetScene()) {
        return scene->RemoveRoot(&object);
    }
    return nullptr;
}

// Appends depth first, an object's own components before its children's. An inactive object ends
// the walk for its whole subtree, so the self flag at each level is enough when the walk starts at
// a root.
void CollectFrom(GameObject& object, std::vector<Component*>& out)
{
    if (!object.IsActiveSelf() || object.IsDestroyed()) {
        return;
    }
    for (const auto& component : object.Components()) {
        if (component->IsEnabled() && !component->IsDestroyed()) {
            out.push_back(component.get());
        }
    }
    for (const auto& child : object.Children()) {
        CollectFrom(*child, out);
    }
}

// Asked again right before each hook, since an earlier hook in the same pass may have disabled or
// destroyed a component that was collected as active.
bool ShouldRun(const Component* c) { return !c->IsDestroyed() && c->IsActiveAndEnabled(); }

} // namespace

GameObject::GameObject(std::string name) : m_name(std::move(name)) { ++g_liveObjects; }

GameObject::~GameObject()
{
    --g_liveObjects;
    // Children first, then components, so no component outlives what it may point into.
    m_children.clear();
    m_components.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent)
{
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = object.get();
    // The new object has no components yet, so there is nothing to wake here; AttachComponent
    // wakes each one as it is added.
    if (parent) {
        parent->GetGameObject().AttachChild(std::move(object));
    } else {
        SceneManager::CreationScene().AddRoot(std::move(object));
    }
    return raw;
}

GameObject* GameObject::Create(std::string name, Scene& scene)
{
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = object.get();
    scene.AddRoot(std::move(object));
    return raw;
}

bool GameObject::IsActiveInHierarchy() const
{
    const GameObject* o = this;
    for (; o->m_parent; o = o->m_parent) {
        if (!o->m_activeSelf || o->IsDestroyed()) {
            return false;
        }
    }
    // A root with no scene is a subtree still being built from a template.
    return o->m_activeSelf && !o->IsDestroyed() && o->m_scene && !o->m_scene->IsBuilding();
}

void GameObject::SetActive(bool active)
{
    if (m_activeSelf == active || IsDestroyed()) {
        return;
    }
    // The effective state is compared before and after the flag changes. Under an inactive parent
    // both readings are false, so the flag is stored and the hooks wait until the parent is
    // switched on.
    const bool wasActive = IsActiveInHierarchy();
    m_activeSelf = active;
    const bool nowActive = IsActiveInHierarchy();
    if (wasActive != nowActive) {
        PropagateActivation(nowActive);
    }
}

void GameObject::PropagateActivation(bool nowActive)
{
    // Index loops: a hook may add components or children while we walk.
    for (size_t i = 0; i < m_components.size(); ++i) {
        // A hook that adds a component may make the vector move its owners, but the component
        // itself stays where it is, so the raw pointer holds.
        Component* c = m_components[i].get();
        if (c->IsDestroyed()) {
            continue;
        }
        if (nowActive) {
            if (!IsActiveInHierarchy()) {
                return; // a hook switched us off again; that call already ran the disable side
            }
            if (!c->IsAwake()) {
                c->RunAwake();
            }
            // Awake may have switched the object off, so activity is read again before the enable
            // hook.
            if (c->IsEnabled() && IsActiveInHierarchy()) {
                c->RunEnable();
            }
        } else {
            c->RunDisable();
            // Stopped after the disable hook, so a routine started inside that hook ends too.
            c->StopAllRoutines();
        }
    }
    for (size_t i = 0; i < m_children.size(); ++i) {
        GameObject* child = m_children[i].get();
        // A child that is switched off itself was inactive before and stays so, and its subtree
        // with it, so there is nothing to run below it in either direction.
        if (child->m_activeSelf && !child->IsDestroyed()) {
            if (nowActive && !IsActiveInHierarchy()) {
                return;
            }
            child->PropagateActivation(nowActive);
        }
    }
}

Scene* GameObject::GetScene() const
{
    const GameObject* o = this;
    while (o->m_parent) {
        o = o->m_parent;
    }
    return o->m_scene;
}

// The component is stored before Awake runs, so a lookup from inside Awake finds it. On an
// inactive object, or a subtree still being built, no hook runs here and PropagateActivation wakes
// it later.
void GameObject::AttachComponent(std::unique_ptr<Component> component)
{
    Component* raw = component.get();
    raw->Attach(*this);
    m_components.push_back(std::move(component));
    if (IsActiveInHierarchy()) {
        raw->RunAwake();
        // Awake may disable or destroy the component or switch the object off. A destroyed one is
        // parked in the dead list, so raw can still be read here.
        if (raw->IsEnabled() && IsActiveInHierarchy() && !raw->IsDestroyed()) {
            raw->RunEnable();
        }
    }
}

std::unique_ptr<Component> GameObject::DetachComponent(Component* component)
{
    auto it = std::find_if(m_components.begin(), m_components.end(), [&](const auto& c) { return c.get() == component; });
    if (it == m_components.end()) {
        return nullptr;
    }
    std::unique_ptr<Component> owned = std::move(*it);
    m_components.erase(it);
    return owned;
}

// The scene pointer is cleared because a child finds its scene through its root. A negative index
// or one past the last child appends: with three children, 2 inserts before the last and 3 goes to
// the end. No hooks run here.
void GameObject::AttachChild(std::unique_ptr<GameObject> child, int index)
{
    child->m_parent = this;
    child->m_scene = nullptr;
    if (index < 0 || index >= static_cast<int>(m_children.size())) {
        m_children.push_back(std::move(child));
    } else {
        m_children.insert(m_children.begin() + index, std::move(child));
    }
}

std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child)
{
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const auto& c) { return c.get() == child; });
    if (it == m_children.end()) {
        return nullptr;
    }
    std::unique_ptr<GameObject> owned = std::move(*it);
    m_children.erase(it);
    owned->m_parent = nullptr;
    return owned;
}

void GameObject::Destroy(Object* object) { ObjectRuntime::QueueDestroy(object); }

void GameObject::DestroyImmediate(Object* object)
{
    if (!object || object->IsDestroyed()) {
        return;
    }
    if (auto* component = dynamic_cast<Component*>(object)) {
        GameObject& owner = component->GetGameObject();
        if (owner.IsActiveInHierarchy()) {
            component->RunDisable();
        }
        component->RunDestroy();
        // Parked rather than freed: one of this component's own hooks may be the caller, and a
        // behaviour list may still hold its pointer.
        if (auto owned = owner.DetachComponent(component)) {
            g_deadComponents.push_back(std::move(owned));
        }
        return;
    }
    auto* gameObject = dynamic_cast<GameObject*>(object);
    if (!gameObject) {
        return;
    }
    // The disable hooks of the whole subtree run before the first destroy hook.
    if (gameObject->IsActiveInHierarchy()) {
        gameObject->PropagateActivation(false);
    }
    RunDestroyHooks(*gameObject);
    // Marked after the hooks, and children along with the parent, because handles to any object of
    // the subtree must read as none from here on.
    gameObject->MarkSubtreeDestroyed();
    if (auto owned = DetachFromOwner(*gameObject)) {
        g_deadObjects.push_back(std::move(owned));
    }
}

void GameObject::MarkSubtreeDestroyed()
{
    for (const auto& child : m_children) {
        child->MarkSubtreeDestroyed();
    }
    MarkDestroyed();
}

void GameObject::DontDestroyOnLoad(GameObject* object)
{
    if (!object || object->IsDestroyed()) {
        return;
    }
    // A child passed in brings along the whole tree it belongs to, as a scene holds roots.
    GameObject* root = object;
    while (root->m_parent) {
        root = root->m_parent;
    }
    Scene& persistent = SceneManager::PersistentScene();
    if (root->m_scene == &persistent) {
        return;
    }
    // Read before the move: a root whose scene is still being built counts as inactive there, so
    // the move itself can make it active, and then its hooks must run.
    const bool wasActive = root->IsActiveInHierarchy();
    std::unique_ptr<GameObject> owned = root->m_scene ? root->m_scene->RemoveRoot(root) : nullptr;
    if (!owned) {
        return;
    }
    persistent.AddRoot(std::move(owned));
    if (!wasActive && root->IsActiveInHierarchy()) {
        root->PropagateActivation(true);
    }
}

GameObject* GameObject::Find(std::string_view name)
{
    GameObject* found = nullptr;
    // A lambda cannot name itself, so it receives itself as the first argument in order to
    // recurse.
    auto visit = [&](auto& self, GameObject& o) -> bool {
        if (!o.IsActiveSelf() || o.IsDestroyed()) {
            return false;
        }
        if (o.GetName() == name) {
            found = &o;
            return true;
        }
        for (const auto& child : o.Children()) {
            if (self(self, *child)) {
                return true;
            }
        }
        return false;
    };
    for (Scene* scene : SceneManager::LoadedScenes()) {
        for (const auto& root : scene->Roots()) {
            if (visit(visit, *root)) {
                return found;
            }
        }
    }
    return nullptr;
}

GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent)
{
    if (!original.m_template) {
        Log::Error("Instantiate: " + original.GetName() + " was not made from a template");
        return nullptr;
    }
    GameObject* copy = original.m_template->Instantiate(parent);
    if (copy) {
        // The copy's activation hooks have already run inside the template's Instantiate, so Awake
        // sees the template's name and transform, not these. Other changes made to the original
        // since it was built are not carried over.
        copy->SetName(original.GetName());
        copy->GetTransform().localPosition = original.GetTransform().localPosition;
        copy->GetTransform().localScale = original.GetTransform().localScale;
        copy->GetTransform().localEulerAngles = original.GetTransform().localEulerAngles;
    }
    return copy;
}

GameObject* ObjectTemplate::Instantiate(Transform* parent) const
{
    if (!m_build) {
        Log::Error("template " + m_name + " has no build function");
        return nullptr;
    }
    // Built as an orphan (inactive), then attached, so activation runs once over the whole subtree.
    auto root = std::make_unique<GameObject>(m_name);
    GameObject* raw = root.get();
    // Lets the copy be passed to GameObject::Instantiate in its turn.
    raw->SetTemplate(this);
    m_build(*raw);
    if (parent) {
        parent->GetGameObject().AttachChild(std::move(root));
    } else {
        SceneManager::CreationScene().AddRoot(std::move(root));
    }
    if (raw->IsActiveInHierarchy()) {
        raw->PropagateActivation(true);
    }
    return raw;
}

void ObjectRuntime::CollectBehaviours(std::vector<Component*>& out)
{
    out.clear();
    for (Scene* scene : SceneManager::LoadedScenes()) {
        if (scene->IsBuilding()) {
            continue;
        }
        for (const auto& root : scene->Roots()) {
            CollectFrom(*root, out);
        }
    }
}

void ObjectRuntime::RunStartHooks(const std::vector<Component*>& behaviours)
{
    for (Component* c : behaviours) {
        if (!c->IsStarted() && ShouldRun(c)) {
            c->RunStart();
        }
    }
}

void ObjectRuntime::RunUpdateHooks(const std::vector<Component*>& behaviours)
{
    for (Component* c : behaviours) {
        // A component first enabled by an earlier update hook in this pass has not started yet, so
        // it waits until RunStartHooks has handled it.
        if (c->IsStarted() && ShouldRun(c)) {
            c->RunUpdate();
        }
    }
}

void ObjectRuntime::RunLateUpdateHooks(const std::vector<Component*>& behaviours)
{
    for (Component* c : behaviours) {
        if (c->IsStarted() && ShouldRun(c)) {
            c->RunLateUpdate();
        }
    }
}

void ObjectRuntime::QueueDestroy(Object* object)
{
    // An object may be queued twice; the flush skips the second entry because the first has
    // destroyed it.
    if (object && !object->IsDestroyed()) {
        g_pendingDestroys.emplace_back(object->LifeTokenPtr(), object);
    }
}

void ObjectRuntime::FlushDestroys()
{
    // Destroy hooks may queue more destroys; keep going until none are left.
    while (!g_pendingDestroys.empty()) {
        // Moved out first, since hooks append to the global list and growing it would break a loop
        // over it.
        auto pending = std::move(g_pendingDestroys);
        g_pendingDestroys.clear();
        for (auto& [token, object] : pending) {
            // A parent earlier in the batch may have taken this object with it.
            if (token->target) {
                GameObject::DestroyImmediate(object);
            }
        }
    }
}

void ObjectRuntime::CollectGarbage()
{
    // Components first: a dead component may still point at its (also dead) object.
    g_deadComponents.clear();
    g_deadObjects.clear();
}

// Counts parked dead objects too, until CollectGarbage frees them.
int ObjectRuntime::LiveObjectCount() { return g_liveObjects; }
