/*
 * Runs one frame per Step and times it. Phase callbacks and the object runtime's hooks take turns
 * on the calling thread, sharing one list of behaviours collected after input. Destroys and
 * garbage collection come after the last hook that uses that list.
 */
#include "platform/runtime/Application.h"

#include <chrono>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/MainThreadDispatcher.h"
#include "platform/runtime/ObjectRuntime.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"

namespace {
Application* g_application = nullptr;

double NowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

Application::Application()
{
    g_application = this;
    m_behaviours.reserve(1024);
}

Application::~Application()
{
    // A later Application may have taken the global over, so only the current holder clears it.
    if (g_application == this) {
        g_application = nullptr;
    }
}

Application* Application::I() { return g_application; }

void Application::AddPhaseCallback(Phase phase, Callback callback) { m_callbacks[static_cast<int>(phase)].push_back(std::move(callback)); }

void Application::Step(float unscaledDeltaTime)
{
    auto run = [this](Phase phase) {
        // Callbacks run in the order they were added. One must not add another to its own phase
        // while running, since growing the vector invalidates this loop.
        for (const Callback& callback : m_callbacks[static_cast<int>(phase)]) {
            callback();
        }
    };

    const double start = NowMs();
    Clock::BeginFrame(unscaledDeltaTime);
    Input::BeginFrame();
    run(Phase::Input);

    ObjectRuntime::CollectBehaviours(m_behaviours);
    ObjectRuntime::RunStartHooks(m_behaviours);
    ObjectRuntime::RunUpdateHooks(m_behaviours);
    RoutineScheduler::RunFrameWaits();
    ObjectRuntime::RunLateUpdateHooks(m_behaviours);
    const double drawStart = NowMs();

    run(Phase::Draw);
    const double drawEnd = NowMs();

    RoutineScheduler::RunEndOfFrameWaits();
    ObjectRuntime::FlushDestroys();
    MainThreadDispatcher::RunPending();
    run(Phase::Commit);
    SceneManager::ProcessPending();
    ObjectRuntime::CollectGarbage();
    const double end = NowMs();

    ++m_stats.frames;
    m_stats.gameSeconds = Clock::GameTime();
    // Update time is what lies on both sides of drawing: marks at 0, 4, 9 and 10 ms record update
    // 5, draw 5 and frame 10.
    m_stats.updateMs.Record((drawStart - start) + (end - drawEnd));
    m_stats.drawMs.Record(drawEnd - drawStart);
    m_stats.frameMs.Record(end - start);
    m_stats.framesOver16ms += end - start > FRAME_BUDGET_MS ? 1 : 0;
}
