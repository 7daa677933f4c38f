#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

class Component;
struct RoutineTask;

// A resumable routine: a C++20 coroutine started from a component with StartRoutine. Its first step
// runs inside the call that starts it; it then waits with one of the awaitables below. A routine may
// also `co_await` another Routine directly, which runs it to its end as a nested step.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineTask* task { nullptr };
        handle_type parent;

        Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(handle_type h) noexcept;
            void await_resume() noexcept { }
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() { }
        // Routines are game logic; an exception escaping one is a programming error.
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(handle_type h) : m_handle(h) { }
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) { }
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o) {
            Destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool IsValid() const { return static_cast<bool>(m_handle); }
    handle_type Handle() const { return m_handle; }

    // Awaiting a Routine runs it as a nested step of the awaiting one.
    struct NestedAwaiter {
        handle_type child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(handle_type parent) noexcept;
        void await_resume() const noexcept { }
    };
    NestedAwaiter operator co_await() & { return { m_handle }; }
    NestedAwaiter operator co_await() && { return { m_handle }; }

private:
    void Destroy()
    {
        if (m_handle) {
            m_handle.destroy();
            m_handle = {};
        }
    }
    handle_type m_handle;
};

// A started routine as the scheduler sees it.
struct RoutineTask {
    enum class Wait { None, Frame, EndOfFrame, GameSeconds, RealSeconds, Predicate, OtherRoutine };

    Routine root;
    std::coroutine_handle<> current;
    Component* owner { nullptr };
    Wait wait { Wait::None };
    double until { 0 };
    std::function<bool()> predicate;
    std::weak_ptr<RoutineTask> other;
    bool running { false };
    bool finished { false };
    bool cancelled { false };
};

// What StartRoutine returns: a weak reference that can stop or await the routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineTask> task) : m_task(std::move(task)) { }
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    const std::weak_ptr<RoutineTask>& Task() const { return m_task; }
    void Reset() { m_task.reset(); }

    // `co_await handle` waits until that routine has ended.
    struct Awaiter {
        std::weak_ptr<RoutineTask> task;
        bool await_ready() const;
        void await_suspend(Routine::handle_type h) const;
        void await_resume() const noexcept { }
    };
    Awaiter operator co_await() const { return { m_task }; }

private:
    std::weak_ptr<RoutineTask> m_task;
};

// Awaitables. All but the real-time wait follow scaled game time, so a time scale of 0 holds them.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const;
    void await_resume() const noexcept { }
};
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const;
    void await_resume() const noexcept { }
};
struct WaitSeconds {
    float seconds { 0 };
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const;
    void await_resume() const noexcept { }
};
struct WaitSecondsRealtime {
    float seconds { 0 };
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const;
    void await_resume() const noexcept { }
};
// Resumes in the first frame (checked with the frame waits) in which the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::handle_type h);
    void await_resume() const noexcept { }
};

// The scheduler the frame loop drives.
class RoutineScheduler {
public:
    static RoutineHandle Start(Component* owner, Routine routine);
    static void Stop(const RoutineHandle& handle);
    static void StopAll(Component* owner);
    // Resumes routines waiting a frame, a time, a predicate or another routine.
    static void RunFrameWaits();
    static void RunEndOfFrameWaits();
    static int ActiveCount();
    // Drops every routine (scene teardown in tests, process end).
    static void Clear();
};
