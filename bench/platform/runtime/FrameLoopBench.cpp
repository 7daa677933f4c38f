#include <benchmark/benchmark.h>

#include "platform/runtime/Application.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/SceneManager.h"

namespace {

// Typical game work per frame: read a transform, move it a little.
class Spinner final : public Component {
protected:
    void Update() override
    {
        Transform& t = GetTransform();
        t.localEulerAngles.z += 1.f;
        t.localPosition.x += m_direction;
        if (t.localPosition.x > 100 || t.localPosition.x < -100) {
            m_direction = -m_direction;
        }
    }

private:
    float m_direction { 0.5f };
};

class Waiter final : public Component {
protected:
    void Start() override { StartRoutine(Loop()); }

private:
    Routine Loop()
    {
        for (;;) {
            co_await WaitSeconds { 0.05f };
        }
    }
};

// Frame cost with N live components spread over a shallow tree (10 per parent), a tenth of them
// also running a timed routine.
void BM_FrameLoop(benchmark::State& state)
{
    SceneManager::Reset();
    const int count = static_cast<int>(state.range(0));
    SceneManager::Register("bench", [count](Scene&) {
        GameObject* parent = nullptr;
        for (int i = 0; i < count; ++i) {
            if (i % 10 == 0) {
                parent = GameObject::Create("group");
            }
            GameObject* go = GameObject::Create("c", &parent->GetTransform());
            go->AddComponent<Spinner>();
            if (i % 10 == 0) {
                go->AddComponent<Waiter>();
            }
        }
    });
    SceneManager::LoadSceneNow("bench");
    Application app;
    app.Step(1.f / 60.f);
    for (auto _ : state) {
        app.Step(1.f / 60.f);
    }
    state.SetItemsProcessed(state.iterations() * count);
    SceneManager::Reset();
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
