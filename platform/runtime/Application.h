#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/runtime/FrameTimeHistogram.h"
#include "platform/runtime/Vector.h"

class Component;

// The frame loop. One Step() is one frame, in this order:
// input → first-frame hooks → per-frame hooks → routines waiting a frame or a time → late per-frame
// hooks → UI layout and drawing → end-of-frame routines → deferred destroys → main-thread dispatcher
// → settings-store commit → pending scene loads → release of destroyed objects.
// Platform layers plug into the phases that are theirs (events and web requests into Input, the UI
// into Draw, the settings store into Commit) so the runtime itself needs none of them.
class Application {
public:
    enum class Phase { Input, Draw, Commit, Count };
    using Callback = std::function<void()>;

    // One frame at 60 Hz.
    static constexpr double FRAME_BUDGET_MS = 16.7;
    struct Stats {
        int64_t frames { 0 };
        double gameSeconds { 0 };
        // Fixed-size, however long the run: the report's percentiles come from these.
        FrameTimeHistogram updateMs;
        FrameTimeHistogram drawMs;
        // The whole frame, update and drawing together.
        FrameTimeHistogram frameMs;
        // Frames whose update and drawing together took longer than FRAME_BUDGET_MS.
        int64_t framesOver16ms { 0 };
        int64_t storeCommits { 0 };
    };

    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The running application, or nullptr.
    static Application* I();

    void AddPhaseCallback(Phase phase, Callback callback);
    // One frame with the given unscaled frame time in seconds.
    void Step(float unscaledDeltaTime);
    void Quit() { m_quitRequested = true; }
    bool IsQuitting() const { return m_quitRequested; }
    const Stats& GetStats() const { return m_stats; }
    Stats& MutableStats() { return m_stats; }
    // Screen size in pixels, as the window or offscreen surface has it.
    static Vector2 ScreenSize() { return s_screenSize; }
    static void SetScreenSize(Vector2 size) { s_screenSize = size; }
    // Frames per second the window aims for when it cannot wait for the display (no vsync).
    static int TargetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }
    // Set once quitting has begun: persistent singletons refuse to be made again after it.
    static bool IsApplicationQuitting() { return s_applicationQuitting; }
    static void SetApplicationQuitting(bool quitting) { s_applicationQuitting = quitting; }

private:
    std::vector<Callback> m_callbacks[static_cast<int>(Phase::Count)];
    std::vector<Component*> m_behaviours;
    Stats m_stats;
    bool m_quitRequested { false };
    static inline Vector2 s_screenSize { 540, 960 };
    static inline bool s_applicationQuitting { false };
    static inline int s_targetFrameRate { 60 };
};
