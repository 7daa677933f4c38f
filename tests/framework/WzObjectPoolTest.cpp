/*
 * Checks how WzObjectPool hands out, takes back, grows and replaces copies of a template, and how
 * WzCategoryPool finds a pool by its template's name. There are two ways of keeping track. With
 * automatic return an object stays in the list and being active marks it as in use; with manual
 * return Get takes it out of the list and Return puts it back. Destroyed objects are checked after
 * a frame has been stepped.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/WzCategoryPool.h"
#include "framework/WzObjectPool.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/ObjectTemplate.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::Reset();
        RoutineScheduler::Clear();
        Clock::Reset();
        coin = std::make_shared<ObjectTemplate>("Coin", [](GameObject&) { });
        gem = std::make_shared<ObjectTemplate>("Gem", [](GameObject&) { });
    }
    void TearDown() override { SceneManager::Reset(); }
    void Frame() { app.Step(1.f / 60.f); }
    // Children marked as destroyed can still be in the list, so they are left out of the count.
    static int CountLive(const WzObjectPool& pool)
    {
        int n = 0;
        for (const auto& c : pool.GetGameObject().Children()) {
            n += c->IsDestroyed() ? 0 : 1;
        }
        return n;
    }

    Application app;
    std::shared_ptr<ObjectTemplate> coin;
    std::shared_ptr<ObjectTemplate> gem;
};

TEST_F(PoolTest, AutoReturnPoolGrowsByItsStepWhenAllAreInUse)
{
    WzObjectPool* pool = WzObjectPool::CreatePool(coin, 3, nullptr, false);
    ASSERT_EQ(pool->GetListCount(), 3);
    EXPECT_EQ(pool->m_list[1]->GetName(), "Coin-2");
    for (const auto& h : pool->m_list) {
        EXPECT_FALSE(h->IsActiveSelf());
        // Activating a copy marks it as in use, so after this loop the pool of three has nothing
        // free.
        h->SetActive(true);
    }
    // Nothing is free, so the pool grows by its step: 3 + 5 = 8. The new copies follow the old
    // ones, which puts the first of them at index 3.
    GameObject* got = pool->Get();
    EXPECT_EQ(pool->m_count, 8);
    EXPECT_EQ(pool->GetListCount(), 8);
    EXPECT_EQ(got, pool->m_list[3].Get()) << "the first new copy";

    // Deactivating an object returns it.
    pool->m_list[1]->SetActive(false);
    // The freed copy at index 1 comes before the new ones in the list, and the first free one in
    // list order is handed out.
    EXPECT_EQ(pool->Get(), pool->m_list[1].Get());
}

TEST_F(PoolTest, VisualPoolHandsOutTheFirstObjectAgain)
{
    WzObjectPool* pool = WzObjectPool::CreatePool(coin, 3, nullptr, false);
    // In this mode a full pool does not grow but gives out its first object again, though it is
    // still active. Callers must accept that an object in use is taken over.
    pool->m_visual = true;
    for (const auto& h : pool->m_list) {
        h->SetActive(true);
    }
    EXPECT_EQ(pool->Get(), pool->m_list[0].Get());
    EXPECT_EQ(pool->GetListCount(), 3);
}

TEST_F(PoolTest, ManualReturnKeepsAtMostTheCount)
{
    WzObjectPool* pool = WzObjectPool::CreatePool(coin, 2, nullptr, false);
    pool->m_autoReturn = false;
    GameObject* a = pool->Get();
    ASSERT_NE(a, nullptr);
    // With manual return the object leaves the list, 2 down to 1, and it is up to the caller to
    // give it back.
    EXPECT_EQ(pool->GetListCount(), 1);
    pool->Return(a);
    EXPECT_EQ(pool->GetListCount(), 2);

    GameObject* stranger = coin->Instantiate();
    // The handle turns false once its object is destroyed, where the raw pointer would dangle.
    Handle<GameObject> watch(stranger);
    pool->Return(stranger);
    EXPECT_EQ(pool->GetListCount(), 2);
    Frame();
    EXPECT_FALSE(watch) << "a third object is destroyed";
}

TEST_F(PoolTest, ResetPoolLeavesFreshInactiveCopies)
{
    WzObjectPool* pool = WzObjectPool::CreatePool(coin, 6, nullptr, false);
    Handle<GameObject> old(pool->m_list[0].Get());
    pool->ResetPool(4, true);
    EXPECT_EQ(pool->m_count, 4);
    ASSERT_EQ(pool->GetListCount(), 4);
    for (const auto& h : pool->m_list) {
        EXPECT_FALSE(h->IsActiveSelf());
        EXPECT_NE(h.Get(), old.Get());
    }
    // The frame lets the destruction of the six old copies finish; any survivor would push the
    // count above 4.
    Frame();
    EXPECT_EQ(CountLive(*pool), 4);
}

TEST_F(PoolTest, FailedLookupsLogAndAnswerNone)
{
    Log::Capture log;
    // No copies, no automatic return and a step of 0: there is nothing to hand out and no way to
    // grow, so Get has to log and answer null.
    WzObjectPool* empty = WzObjectPool::CreatePool(coin, 0, nullptr, false);
    empty->m_autoReturn = false;
    empty->m_step = 0;
    EXPECT_EQ(empty->Get(), nullptr);
    EXPECT_TRUE(log.Contains("not allowed to grow"));

    WzObjectPool* noTemplate = GameObject::Create("Bare")->AddComponent<WzObjectPool>();
    EXPECT_EQ(noTemplate->Get(), nullptr);

    GameObject* holder = GameObject::Create("Pools");
    auto* category = holder->AddComponent<WzCategoryPool>();
    EXPECT_EQ(category->Get("Coin"), nullptr);
    category->Return("Coin", nullptr);
    EXPECT_TRUE(log.Contains("no pool for \"Coin\""));
}

TEST_F(PoolTest, CategoryPoolAddressesPoolsByTemplateName)
{
    GameObject* holder = GameObject::Create("Pools");
    auto* category = holder->AddComponent<WzCategoryPool>();
    category->templates = { coin, gem };
    // Two copies per pool and a step of 1. Templates and settings must be in place before
    // CreatePools reads them.
    category->m_poolSettings = { 2, 1, false, false };
    category->CreatePools();
    ASSERT_NE(category->GetPool("Gem"), nullptr);
    EXPECT_EQ(category->GetPool("Gem")->m_step, 1);
    EXPECT_FALSE(category->GetPool("Gem")->m_autoReturn);

    GameObject* g = category->Get("Gem");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetName(), "Gem-1");
    category->Return("Gem", g);
    EXPECT_EQ(category->GetPool("Gem")->GetListCount(), 2);

    // A second pool copying the same template is reported, and the first one stays mapped.
    Log::Capture log;
    WzObjectPool* first = category->GetPool("Coin");
    // Hangs the second pool under the same holder, where SetUp comes across it when it maps the
    // pools again.
    WzObjectPool::CreatePool(coin, 1, &holder->GetTransform(), false);
    category->SetUp(false);
    EXPECT_TRUE(log.Contains("two pools copy \"Coin\""));
    EXPECT_EQ(category->GetPool("Coin"), first);
}
