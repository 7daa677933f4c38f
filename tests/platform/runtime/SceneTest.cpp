/*
 * Loads scenes through the immediate, end-of-frame and asynchronous calls and checks which objects
 * exist at each point. A scene is a registered function that creates its objects when the scene is
 * loaded, so finding "a-root" or "b-root" tells which scenes are present. The later tests use
 * builders that hand a component pointer back to the test, to check when waking happens relative
 * to building.
 */
#include "tests/platform/runtime/RuntimeFixture.h"

class Scenes : public RuntimeFixture {
protected:
    void SetUp() override
    {
        // The base reset comes first, so none falls between registering the scenes and the test
        // body.
        RuntimeFixture::SetUp();
        SceneManager::Register("A", [](Scene&) { GameObject::Create("a-root"); });
        SceneManager::Register("B", [](Scene&) { GameObject::Create("b-root"); });
    }
};

TEST_F(Scenes, PlainLoadHappensAtEndOfFrameAndReplacesScene)
{
    ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
    EXPECT_NE(GameObject::Find("a-root"), nullptr);
    SceneManager::LoadScene("B");
    EXPECT_NE(GameObject::Find("a-root"), nullptr) << "nothing changes before the end of the frame";
    Frames(1);
    EXPECT_EQ(GameObject::Find("a-root"), nullptr);
    EXPECT_NE(GameObject::Find("b-root"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "B");
    EXPECT_EQ(SceneManager::LoadHistory(), (std::vector<std::string> { "A", "B" }));
}

TEST_F(Scenes, PersistentObjectsSurviveLoads)
{
    ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
    // Created while A is active, the object belongs to A at first and would go with it if it were
    // not moved to the persistent scene.
    GameObject* keeper = GameObject::Create("keeper");
    GameObject::DontDestroyOnLoad(keeper);
    Handle<GameObject> handle(keeper);
    SceneManager::LoadScene("B");
    Frames(2);
    EXPECT_TRUE(handle);
    EXPECT_EQ(keeper->GetScene(), &SceneManager::PersistentScene());
}

TEST_F(Scenes, AsyncLoadHoldsAtNinetyPercentUntilActivationAllowed)
{
    ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
    auto op = SceneManager::LoadSceneAsync("B");
    op->allowSceneActivation = false;
    // Ten frames are plenty for the load, so it is the withheld permission that keeps progress at
    // 0.9 and scene A in place. Once allowed, the swap takes one frame.
    Frames(10);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(GameObject::Find("a-root"), nullptr);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_EQ(GameObject::Find("a-root"), nullptr);
    EXPECT_NE(GameObject::Find("b-root"), nullptr);
}

TEST_F(Scenes, AdditiveLoadKeepsExistingScene)
{
    ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
    auto op = SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
    Frames(5);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(GameObject::Find("a-root"), nullptr);
    EXPECT_NE(GameObject::Find("b-root"), nullptr);
    // An additive load leaves the active scene as it was, even though B is now loaded too.
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "A");
}

TEST_F(Scenes, UnknownSceneIsAnErrorNotACrash)
{
    EXPECT_FALSE(SceneManager::LoadSceneNow("Nowhere"));
    // The operation comes back non-null and already done, so code that waits for isDone does not
    // wait for ever on a wrong name.
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    EXPECT_TRUE(op->isDone);
}

TEST_F(Scenes, SceneObjectsAwakeOnlyAfterWholeSceneIsBuilt)
{
    struct FindsSibling : Component {
        bool found { false };
        void Awake() override { found = GameObject::Find("built-later") != nullptr; }
    };
    FindsSibling* probe = nullptr;
    SceneManager::Register("C", [&probe](Scene&) {
        // The sibling does not exist yet at this point, so an Awake run inside AddComponent, as
        // happens outside a scene build, would leave found false.
        probe = GameObject::Create("first")->AddComponent<FindsSibling>();
        GameObject::Create("built-later");
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("C"));
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->found);
}

TEST_F(Scenes, RootMovingItselfToPersistentSceneWhileWakingSkipsNoSibling)
{
    struct Mover : Component {
        // Takes its own root out of the scene while the scene's roots are being woken. A walk by
        // position over a shrinking list would step past the next root, which is why "next" is
        // checked.
        void Awake() override { GameObject::DontDestroyOnLoad(&GetGameObject()); }
    };
    struct Woken : Component {
        bool awake { false };
        void Awake() override { awake = true; }
    };
    Woken* next = nullptr;
    SceneManager::Register("D", [&next](Scene&) {
        GameObject::Create("mover")->AddComponent<Mover>();
        next = GameObject::Create("next")->AddComponent<Woken>();
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("D"));
    EXPECT_TRUE(next->awake);
}
