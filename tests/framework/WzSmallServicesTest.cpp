/*
 * Exercises the singleton base, the helper functions and the small platform, validation and resize
 * components against the scene runtime. Scenes, the singleton's state, the device's records and
 * links, and the screen size are static and outlive a test, so tests clear them before use or put
 * them back at the end. Frame-driven behaviour is reached by stepping an Application by hand; the
 * rest is called directly. Several checks read the log or the device's record of opened links
 * instead of a return value.
 */
#include <gtest/gtest.h>

#include "framework/OnScreenResize.h"
#include "framework/Singleton.h"
#include "framework/WzHelper.h"
#include "framework/WzOnValidate.h"
#include "framework/WzPlatform.h"
#include "platform/device/Device.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"

namespace {

// Counts Awake() calls on the instance itself, so a second Awake() on the same object would show
// up as 2.
class Probe : public Singleton<Probe> {
public:
    int awakeCount { 0 };

protected:
    void Awake() override { ++awakeCount; }
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scene is emptied before the singleton's state is reset. Destroying a Probe makes
        // Instance() return null from then on, so the reset has to come last to clear that for the
        // next test.
        SceneManager::Reset();
        Probe::ResetForTests();
    }
    void TearDown() override
    {
        SceneManager::Reset();
        Probe::ResetForTests();
    }
};

} // namespace

TEST_F(SingletonTest, FirstAccessCreatesOnePersistentObject)
{
    Log::Capture log;
    Probe* probe = Probe::Instance();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->GetGameObject().GetName(), "Probe(Singleton)");
    EXPECT_EQ(probe->GetGameObject().GetScene(), &SceneManager::PersistentScene());
    EXPECT_EQ(probe->awakeCount, 1);
    EXPECT_TRUE(Probe::bInstalled);
    // Taken after the creation, so the comparison below holds however many lines the creation
    // logged.
    const int lines = log.Count();
    EXPECT_EQ(Probe::Instance(), probe);
    EXPECT_EQ(log.Count(), lines) << "a second access logs nothing";
}

TEST_F(SingletonTest, UsesAnInstanceAlreadyInTheScene)
{
    GameObject* object = GameObject::Create("Placed");
    Probe* placed = object->AddComponent<Probe>();
    Log::Capture log;
    // The component was added by hand, so Instance() has to find it in the scene and adopt it
    // instead of creating a second one.
    EXPECT_EQ(Probe::Instance(), placed);
    EXPECT_TRUE(log.Contains("[Singleton] Using instance already created: Placed"));
}

TEST_F(SingletonTest, TwoInstancesLogAnErrorAndStayUninstalled)
{
    GameObject::Create("A")->AddComponent<Probe>();
    GameObject::Create("B")->AddComponent<Probe>();
    Log::Capture log;
    // Two candidates still give a non-null result; the test leaves open which one it is.
    EXPECT_NE(Probe::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene might fix it."));
    EXPECT_FALSE(Probe::bInstalled);
}

TEST_F(SingletonTest, NeverRebuiltAfterItsDestruction)
{
    Probe* probe = Probe::Instance();
    GameObject::DestroyImmediate(&probe->GetGameObject());
    Log::Capture log;
    EXPECT_EQ(Probe::Instance(), nullptr);
    // The second call shows that the refusal lasts; the search at the end shows that no new object
    // was made behind the null.
    EXPECT_EQ(Probe::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("[Singleton] Instance 'Probe' already destroyed on application quit. Won't create again - returning null."));
    EXPECT_EQ(SceneManager::FindObjectOfType<Probe>(), nullptr);
}

TEST(WzHelperTest, Angles)
{
    struct Case {
        Vector3 dir;
        float expected;
    };
    const Vector3 up { 0, 1, 0 };
    // Angles are signed and grow counterclockwise from up: left is 90, right is -90. Length does
    // not matter, as { 0, -3, 0 } still gives 180.
    for (const Case c : { Case { { 0, 1, 0 }, 0 }, Case { { -1, 0, 0 }, 90 }, Case { { 1, 0, 0 }, -90 }, Case { { 0, -3, 0 }, 180 },
             Case { { -1, 1, 0 }, 45 } }) {
        EXPECT_NEAR(WzHelper::GetAngle(c.dir, up), c.expected, 1e-3) << c.dir.x << "," << c.dir.y;
    }
    // With two points the direction runs from the first to the second: { 0, 1 } minus { 1, 1 } is
    // { -1, 0 }, which is the 90 degree case above.
    EXPECT_NEAR(WzHelper::GetAngle(Vector3 { 1, 1, 0 }, Vector3 { 0, 1, 0 }, up), 90, 1e-3);
    // Each helper shifts by a full turn: 190 - 360 = -170, -200 + 360 = 160, -30 + 360 = 330. The
    // bounds matter too: GetNormalAngle leaves -180 alone and GetNegativeAngle leaves 180 alone.
    EXPECT_EQ(WzHelper::GetNormalAngle(190), -170);
    EXPECT_EQ(WzHelper::GetNormalAngle(-180), -180);
    EXPECT_EQ(WzHelper::GetNormalAngle(-200), 160);
    EXPECT_EQ(WzHelper::GetPositiveAngle(-30), 330);
    EXPECT_EQ(WzHelper::GetNegativeAngle(200), -160);
    EXPECT_EQ(WzHelper::GetNegativeAngle(180), 180);
}

TEST(WzHelperTest, LinksOpenOnlyWhenAsked)
{
    Device::ResetRecords();
    EXPECT_FALSE(WzHelper::RateUs(false));
    EXPECT_TRUE(Device::OpenedUrls().empty()) << "RateUs(false) opens nothing";
    WzHelper::SetStudioLinks({ "https://store.test/details?id=", "https://store.test/dev", "https://social.test/studio" });
    Device::SetAppIdentifier("com.example.game");
    EXPECT_TRUE(WzHelper::RateUs(true));
    // An empty argument falls back to the second studio link; a non-empty one is opened as given.
    WzHelper::MoreGames("");
    WzHelper::MoreGames("https://store.test/other");
    WzHelper::LikeFacebook();
    // Comparing the whole list checks the order and also that no call opened an extra link.
    EXPECT_EQ(Device::OpenedUrls(), (std::vector<std::string> { "https://store.test/details?id=com.example.game", "https://store.test/dev",
                                        "https://store.test/other", "https://social.test/studio" }));
    // The characters &, = and / are dropped while letters, digits and dots stay.
    EXPECT_EQ(WzHelper::GetStoreLink("com.x&y=1/../z"), "https://store.test/details?id=com.xy1..z") << "an id cannot change the address";
    Device::OverrideReachability(NetworkReachability::NotReachable);
    EXPECT_FALSE(WzHelper::IsOnline());
    Device::OverrideReachability(NetworkReachability::ViaCarrierDataNetwork);
    EXPECT_TRUE(WzHelper::IsOnline());
    Device::ResetRecords();
    // The identifier and the links are static, so they are emptied for later tests.
    Device::SetAppIdentifier("");
    WzHelper::SetStudioLinks({});
}

// The nested target sits under root/a/a1 and a is the first child, so a depth-first walk meets it
// before the target directly under root. A breadth-first walk would return the shallow one.
TEST(WzHelperTest, FindChildRecursiveIsDepthFirst)
{
    SceneManager::Reset();
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", &root->GetTransform());
    GameObject* deep = GameObject::Create("target", &GameObject::Create("a1", &a->GetTransform())->GetTransform());
    GameObject* shallow = GameObject::Create("target", &root->GetTransform());
    GameObject::Create("target", &root->GetTransform()); // no component
    deep->AddComponent<WzPlatform>();
    shallow->AddComponent<WzPlatform>();
    EXPECT_EQ(WzHelper::FindChildRecursive<WzPlatform>(*root, "target"), deep->GetComponent<WzPlatform>());
    EXPECT_EQ(WzHelper::FindChildRecursive<WzPlatform>(*root, "missing"), nullptr);
    SceneManager::Reset();
}

TEST(WzSmallServicesTest, PlatformValidateAndResize)
{
    SceneManager::Reset();
    GameObject* ios = GameObject::Create("ios");
    // The component switches its object off when its OS is not the current one. The test expects
    // Android to be current, so the iOS object goes inactive and the Android one stays on.
    ios->AddComponent<WzPlatform>(WzPlatform::OS::iOS);
    EXPECT_FALSE(ios->IsActiveSelf());
    GameObject* android = GameObject::Create("android");
    android->AddComponent<WzPlatform>(WzPlatform::OS::Android);
    EXPECT_TRUE(android->IsActiveSelf());

    struct Validated : WzOnValidate { };
    Validated* v = GameObject::Create("v")->AddComponent<Validated>();
    // Works like a flag that starts set: the first call uses it up, the second finds nothing to
    // do, and RequestValidate() sets it again.
    EXPECT_TRUE(v->OnValidate());
    EXPECT_FALSE(v->OnValidate());
    v->RequestValidate();
    EXPECT_TRUE(v->OnValidate());

    struct Counter : OnScreenResize {
        int calls { 0 };
        void OnResize() override
        {
            OnScreenResize::OnResize();
            ++calls;
        }
    };
    Application app;
    Application::SetScreenSize({ 540, 960 });
    Counter* counter = GameObject::Create("resize")->AddComponent<Counter>();
    // The first step reports the size once even though it has not changed since the component was
    // added; the second step sees the same size and adds nothing.
    app.Step(1.f / 60);
    app.Step(1.f / 60);
    EXPECT_EQ(counter->calls, 1);
    Application::SetScreenSize({ 960, 540 });
    app.Step(1.f / 60);
    EXPECT_EQ(counter->calls, 2);
    // Makes the next step report again without any change of size.
    counter->ResetMe();
    app.Step(1.f / 60);
    EXPECT_EQ(counter->calls, 3);
    // The screen size and the scheduled routines outlive this test's Application, so both are put
    // back by hand.
    Application::SetScreenSize({ 540, 960 });
    SceneManager::Reset();
    RoutineScheduler::Clear();
}
