// Cost and heap allocations of one pointer event through the event system with the radius
// raycaster handler: 20 enabled pages of 30 graphics each (15 buttons, each a rounded image with
// a label). Every event is a real press, move or release fed to Input and processed by the event
// system, so clicks reach the pages' button handlers too.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/runtime/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/FileSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRuntime.h"
#include "ui/RadiusRaycastHandler.h"
#include "ui/RadiusRaycaster.h"
#include "ui/RadiusTouchUI.h"
#include "ui/UIHandler.h"
#include "ui/UIPage.h"

namespace {

std::atomic<long long> g_allocations { 0 };

class BenchPage final : public UIPage {
public:
    long long clicks { 0 };
    void OnButtonClicked(Button& button) override
    {
        UIPage::OnButtonClicked(button);
        ++clicks;
    }
};

constexpr int PAGES = 20;
constexpr int BUTTONS_PER_PAGE = 15; // an image and a label each: 30 graphics

struct World {
    Application app;
    std::vector<BenchPage*> pages;
    std::vector<Vector2> targets;

    World()
    {
        Log::SetEnabled(false);
        FileSystem::SetAssetPath(FRANDLE_BENCH_ASSET_DIR);
        Application::SetScreenSize({ 1080, 1920 });
        UiRuntime::Install(app);
        UiFactory::CreateEventSystem(SceneManager::CreationScene());
        GameObject::Create("RaycastHandler")->AddComponent<RadiusRaycastHandler>();
        GameObject* root = UiFactory::CreateCanvas("UIHandler", 0);
        root->SetActive(false);
        for (int p = 0; p < PAGES; ++p) {
            GameObject* o = GameObject::Create("Page" + std::to_string(p), &root->GetTransform());
            o->AddComponent<RectTransform>()->Stretch();
            o->AddComponent<Canvas>();
            o->AddComponent<CanvasGroup>();
            o->AddComponent<RadiusRaycaster>();
            for (int b = 0; b < BUTTONS_PER_PAGE; ++b) {
                Button* button = UiFactory::CreateButton("Button" + std::to_string(b), o->GetTransform(), "Go",
                                                         Color::FromRgb(0x3366CC));
                auto* rt = button->GetComponent<RectTransform>();
                rt->SetAnchors({ 0, 0 }, { 0, 0 });
                rt->SetSizeDelta({ 160, 100 });
                // A 3 x 5 grid, shifted a little per page so touches see candidates on many canvases.
                rt->SetAnchoredPosition({ 200.f + 340.f * float(b % 3) + float(p * 7), 300.f + 320.f * float(b / 3) + float(p * 5) });
                button->GetGameObject().AddComponent<RadiusTouchUI>();
            }
            pages.push_back(o->AddComponent<BenchPage>());
        }
        root->AddComponent<UIHandler>();
        root->SetActive(true);
        for (BenchPage* page : pages) {
            page->Enable(true);
        }
        for (int b = 0; b < BUTTONS_PER_PAGE; ++b) {
            targets.push_back({ 200.f + 340.f * float(b % 3) + 60, 300.f + 320.f * float(b / 3) + 50 });
            targets.push_back({ 200.f + 340.f * float(b % 3) - 110, 300.f + 320.f * float(b / 3) }); // beside a button
        }
        for (int i = 0; i < 60; ++i) {
            app.Step(1.f / 60.f); // fades in, first draw gives every graphic its depth
        }
    }

    ~World()
    {
        SceneManager::Reset();
        Log::SetEnabled(true);
    }

    int GraphicCount() const
    {
        int n = 0;
        for (const BenchPage* page : pages) {
            n += int(page->GetGameObject().GetComponentsInChildren<Graphic>().size());
        }
        return n;
    }
};

// One event: the frame's input edges are cleared, the pointer fed, the event system run.
void PointerEvent(EventSystem& events, int kind, Vector2 p)
{
    Input::BeginFrame();
    if (kind == 0) {
        Input::FeedPointerDown(p);
    } else if (kind == 1) {
        Input::FeedPointerMove(p + Vector2 { 3, 2 });
    } else {
        Input::FeedPointerUp(p + Vector2 { 3, 2 });
    }
    events.Process();
}

void BM_PointerEvent(benchmark::State& state)
{
    World world;
    EventSystem& events = *EventSystem::Current();
    size_t target = 0;
    int kind = 0;
    // Warm-up: scratch lists reach their working size.
    for (int i = 0; i < 300; ++i) {
        PointerEvent(events, kind, world.targets[target]);
        kind = (kind + 1) % 3;
        target = kind == 0 ? (target + 1) % world.targets.size() : target;
    }
    const long long before = g_allocations.load();
    long long events_ = 0;
    for (auto _ : state) {
        PointerEvent(events, kind, world.targets[target]);
        kind = (kind + 1) % 3;
        target = kind == 0 ? (target + 1) % world.targets.size() : target;
        ++events_;
    }
    const long long allocations = g_allocations.load() - before;
    long long clicks = 0;
    for (const BenchPage* page : world.pages) {
        clicks += page->clicks;
    }
    state.counters["allocs_per_event"] = double(allocations) / double(events_ ? events_ : 1);
    state.counters["pages"] = PAGES;
    state.counters["graphics"] = world.GraphicCount();
    state.counters["raycasters"] = double(RadiusRaycastHandler::I()->GetEnabledList().size());
    state.counters["clicks"] = double(clicks);
    state.counters["events"] = double(events_);
}
BENCHMARK(BM_PointerEvent)->Unit(benchmark::kMicrosecond);

} // namespace

// Counting replacements of the global allocation functions, for this program only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
