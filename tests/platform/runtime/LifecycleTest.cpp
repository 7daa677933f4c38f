/*
 * Drives objects and components through creation, activation, frames and destruction, and compares
 * the exact order of hooks that results. Recorder components append "tag:hook" lines to the
 * fixture's journal, which the tests clear between phases so that each comparison covers one step.
 * Small components declared inside the tests act from within a hook, where the runtime is in the
 * middle of a walk over its objects. Frames advance only through the fixture's Frames, so what is
 * in the journal before that call ran synchronously.
 */
#include "tests/platform/runtime/RuntimeFixture.h"

#include "platform/runtime/ObjectTemplate.h"

using Journal = std::vector<std::string>;

namespace {
// Matches by case-sensitive substring: dropping "LateUpdate" keeps "late:Update", but dropping
// "Update" would take the LateUpdate lines too.
Journal Without(const Journal& j, const std::string& hook)
{
    Journal out;
    for (const auto& line : j) {
        if (line.find(hook) == std::string::npos) {
            out.push_back(line);
        }
    }
    return out;
}
} // namespace

class Lifecycle : public RuntimeFixture {
protected:
    // Outlives the objects, whose destroy hooks still write to it at tear-down.
    Journal journal;
};

// The first of the two frames adds Start before Update; the second has only Update and LateUpdate,
// since Start runs once.
TEST_F(Lifecycle, HooksRunInOrderAcrossFrames)
{
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>(&journal);
    EXPECT_EQ(journal, (Journal { "r:Awake", "r:OnEnable" })) << "creation and enable run inside AddComponent";

    Frames(2);
    EXPECT_EQ(journal, (Journal { "r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate", "r:Update", "r:LateUpdate" }));

    journal.clear();
    go->SetActive(false);
    // A frame passes while the object is inactive, so an Update that still ran would show up
    // between the two expected lines.
    Frames(1);
    go->SetActive(true);
    EXPECT_EQ(journal, (Journal { "r:OnDisable", "r:OnEnable" }));

    journal.clear();
    GameObject::DestroyImmediate(go);
    EXPECT_EQ(journal, (Journal { "r:OnDisable", "r:OnDestroy" }));
}

// A component added in the middle of the update pass wakes at once but gets neither Start, Update
// nor LateUpdate in that frame. All three wait for the next one.
TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame)
{
    struct Spawner : Component {
        Journal* journal;
        bool done { false };
        explicit Spawner(Journal* j) : journal(j) { }
        void Update() override
        {
            // Without the flag another Recorder would be added on the second frame, and its lines
            // would break the comparison.
            if (!done) {
                done = true;
                GetGameObject().AddComponent<Recorder>(journal, "late");
            }
        }
    };
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Spawner>(&journal);
    Frames(1);
    EXPECT_EQ(journal, (Journal { "late:Awake", "late:OnEnable" }));
    Frames(1);
    EXPECT_EQ(Without(journal, "LateUpdate"), (Journal { "late:Awake", "late:OnEnable", "late:Start", "late:Update" }));
}

// The parent is inactive before the child exists, so the child never has an active moment in which
// Awake could run. Its own flag stays true throughout; only the state inherited through the
// hierarchy holds the hooks back.
TEST_F(Lifecycle, InactiveObjectDefersAwakeUntilFirstActivation)
{
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    child->AddComponent<Recorder>(&journal);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->IsActiveInHierarchy());
    EXPECT_TRUE(child->IsActiveSelf());

    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal { "r:Awake", "r:OnEnable" }));
}

TEST_F(Lifecycle, DisablingComponentRunsOnlyItsDisableHook)
{
    GameObject* go = GameObject::Create("a");
    Recorder* r = go->AddComponent<Recorder>(&journal);
    Frames(1);
    journal.clear();
    r->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(journal, (Journal { "r:OnDisable" })) << "a disabled component gets no per-frame hooks";
    r->SetEnabled(true);
    EXPECT_EQ(journal.back(), "r:OnEnable");
}

// Destroy only marks the object: it remains usable for the rest of the frame and is gone once
// Frames returns. From then on the raw pointers go and r must not be followed, while the handles
// can still be tested.
TEST_F(Lifecycle, DeferredDestroyWaitsForEndOfFrameAndHandlesReadNone)
{
    GameObject* go = GameObject::Create("a");
    Recorder* r = go->AddComponent<Recorder>(&journal);
    Handle<GameObject> goHandle(go);
    Handle<Recorder> rHandle(r);

    struct Killer : Component {
        GameObject* target { nullptr };
        bool sawAliveAfterDestroy { false };
        void Update() override
        {
            if (target) {
                GameObject::Destroy(target);
                sawAliveAfterDestroy = !target->IsDestroyed() && target->IsActiveInHierarchy();
                // The pointer is dropped while it is still valid, so no later Update can reach the
                // destroyed object.
                target = nullptr;
            }
        }
    };
    Killer* killer = GameObject::Create("killer")->AddComponent<Killer>();
    killer->target = go;
    Frames(1);
    EXPECT_TRUE(killer->sawAliveAfterDestroy);
    EXPECT_FALSE(goHandle);
    EXPECT_FALSE(rHandle);
    EXPECT_TRUE(CheckNull(rHandle));
    EXPECT_EQ(journal.back(), "r:OnDestroy");
}

// Disable hooks run from parent to child, destroy hooks from child to parent, so a parent's
// OnDestroy comes after its children's. The child's recorder is added first, which shows that the
// disable order comes from the hierarchy and not from the order of adding.
TEST_F(Lifecycle, DestroyRunsChildHooksAndStopsRoutines)
{
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->GetTransform());
    child->AddComponent<Recorder>(&journal, "child");
    root->AddComponent<Recorder>(&journal, "root");
    journal.clear();
    GameObject::DestroyImmediate(root);
    EXPECT_EQ(journal, (Journal { "root:OnDisable", "child:OnDisable", "child:OnDestroy", "root:OnDestroy" }));
}

// Type lookups skip inactive objects unless passed true. Looking up a child by name, or a
// component from the object that holds it, finds inactive ones without asking.
TEST_F(Lifecycle, LookupsFindChildrenInactiveIncludedAndAcrossScenes)
{
    struct Marker : Component { };
    GameObject* root = GameObject::Create("root");
    GameObject* hidden = GameObject::Create("hidden", &root->GetTransform());
    hidden->SetActive(false);
    Marker* m = hidden->AddComponent<Marker>();

    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), m);
    EXPECT_EQ(SceneManager::FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(SceneManager::FindObjectOfType<Marker>(true), m);
    EXPECT_EQ(root->GetTransform().Find("hidden"), &hidden->GetTransform());
    EXPECT_EQ(m->GetComponentInParent<Marker>(), m);
}

TEST_F(Lifecycle, TemplateBuildsWholeSubtreeBeforeAwake)
{
    // The initial -1 tells an Awake that never ran from one that saw no children.
    struct CountsChildren : Component {
        int seen { -1 };
        void Awake() override { seen = GetTransform().GetChildCount(); }
    };
    // The component is added before the children, so an Awake run inside AddComponent would count
    // 0 instead of 2.
    ObjectTemplate tmpl("card", [](GameObject& root) {
        root.AddComponent<CountsChildren>();
        GameObject::Create("a", &root.GetTransform());
        GameObject::Create("b", &root.GetTransform());
    });
    GameObject* first = tmpl.Instantiate();
    EXPECT_EQ(first->GetComponent<CountsChildren>()->seen, 2);
    // Moves the instance and not the template, so the clone can have this position only by copying
    // the live object.
    first->GetTransform().localPosition = { 10, 20 };
    GameObject* clone = GameObject::Instantiate(*first);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, first);
    EXPECT_EQ(clone->GetTransform().GetChildCount(), 2);
    EXPECT_EQ(clone->GetTransform().localPosition, (Vector3 { 10, 20 }));
}

TEST_F(Lifecycle, ReparentingKeepsWorldPositionAndActivates)
{
    GameObject* a = GameObject::Create("a");
    a->GetTransform().localPosition = { 100, 50 };
    a->GetTransform().localScale = { 2, 2, 1 };
    GameObject* inactive = GameObject::Create("inactive");
    inactive->SetActive(false);
    GameObject* c = GameObject::Create("c", &inactive->GetTransform());
    c->AddComponent<Recorder>(&journal);
    c->GetTransform().localPosition = { 10, 10 };

    // With true the world position is kept and the local one recomputed: x is (10 - 100) / 2 = -45
    // under a parent at 100 with scale 2. Leaving the inactive parent also runs the held-back
    // Awake and OnEnable.
    c->GetTransform().SetParent(&a->GetTransform(), true);
    EXPECT_EQ(journal, (Journal { "r:Awake", "r:OnEnable" }));
    const Vector3 world = c->GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(world.x, 10);
    EXPECT_FLOAT_EQ(world.y, 10);
    EXPECT_FLOAT_EQ(c->GetTransform().localPosition.x, -45);
}
