/*
 * Runs coroutines cooperatively from one list of tasks. Start steps a routine once; after that
 * each wait stores the suspended frame and a condition in the task, and the two frame passes
 * resume tasks whose condition holds. A nested routine shares its parent's task: current follows
 * the innermost frame, while root owns the outermost. Finished tasks stay listed until a pass or
 * Clear compacts the list.
 */
#include "platform/runtime/Routine.h"

#include <vector>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Log.h"

namespace {

std::vector<std::shared_ptr<RoutineTask>>& Tasks()
{
    // Never destroyed: scenes torn down during static destruction may still stop their routines.
    static auto* tasks = new std::vector<std::shared_ptr<RoutineTask>>();
    return *tasks;
}

void Finish(RoutineTask& task)
{
    if (task.root.IsValid()) {
        // Destroys nested frames too: each nested Routine is owned by its parent's frame.
        task.root = Routine();
    }
    task.current = {};
    task.finished = true;
}

void Resume(RoutineTask& task)
{
    if (task.finished || task.cancelled || !task.current) {
        return;
    }
    // Cleared before resuming, because the routine's next wait fills these fields again from
    // inside resume().
    task.wait = RoutineTask::Wait::None;
    task.predicate = nullptr;
    task.running = true;
    task.current.resume();
    task.running = false;
    // The coroutine is suspended again here, so a stop it requested on itself can now destroy its
    // frames.
    if (task.finished || task.cancelled) {
        Finish(task);
    }
}

void Compact()
{
    std::erase_if(Tasks(), [](const std::shared_ptr<RoutineTask>& t) { return t->finished; });
}

void Cancel(RoutineTask& task)
{
    task.cancelled = true;
    // A routine that stops itself is still executing, and destroying its frame would pull its
    // locals from under it. Only the flag is set then, and Resume finishes the job.
    if (!task.running) {
        Finish(task);
    }
}

RoutineTask& TaskOf(Routine::handle_type h) { return *h.promise().task; }

} // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(handle_type h) noexcept
{
    promise_type& p = h.promise();
    // A nested routine that ends passes control straight back to its parent within the same step.
    // An outermost one marks the task finished, and the no-op coroutine returns control to Resume.
    if (p.parent) {
        p.task->current = p.parent;
        return p.parent;
    }
    if (p.task) {
        p.task->finished = true;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(handle_type parent) noexcept
{
    // The child gets the parent's task before it starts, so a wait inside it holds up the whole
    // chain and Resume later re-enters at the child.
    child.promise().parent = parent;
    child.promise().task = parent.promise().task;
    child.promise().task->current = child;
    return child;
}

bool RoutineHandle::IsRunning() const
{
    auto task = m_task.lock();
    return task && !task->finished && !task->cancelled;
}

bool RoutineHandle::Awaiter::await_ready() const { return !RoutineHandle(task).IsRunning(); }

void RoutineHandle::Awaiter::await_suspend(Routine::handle_type h) const
{
    RoutineTask& t = TaskOf(h);
    t.current = h;
    t.wait = RoutineTask::Wait::OtherRoutine;
    // Held weakly: once the awaited task has been dropped from the list, the lock fails and it
    // counts as ended.
    t.other = task;
}

void WaitFrame::await_suspend(Routine::handle_type h) const
{
    RoutineTask& t = TaskOf(h);
    t.current = h;
    t.wait = RoutineTask::Wait::Frame;
}

void WaitEndOfFrame::await_suspend(Routine::handle_type h) const
{
    RoutineTask& t = TaskOf(h);
    t.current = h;
    t.wait = RoutineTask::Wait::EndOfFrame;
}

void WaitSeconds::await_suspend(Routine::handle_type h) const
{
    RoutineTask& t = TaskOf(h);
    t.current = h;
    t.wait = RoutineTask::Wait::GameSeconds;
    // An absolute deadline: at game time 10, a wait of 2.5 ends at 12.5. Even a wait of 0 suspends
    // until a later frame pass checks it.
    t.until = Clock::GameTime() + seconds;
}

void WaitSecondsRealtime::await_suspend(Routine::handle_type h) const
{
    RoutineTask& t = TaskOf(h);
    t.current = h;
    t.wait = RoutineTask::Wait::RealSeconds;
    t.until = Clock::UnscaledTime() + seconds;
}

void WaitUntil::await_suspend(Routine::handle_type h)
{
    RoutineTask& t = TaskOf(h);
    t.current = h;
    t.wait = RoutineTask::Wait::Predicate;
    t.predicate = std::move(predicate);
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine)
{
    if (!routine.IsValid()) {
        return {};
    }
    auto task = std::make_shared<RoutineTask>();
    task->owner = owner;
    // Awaiters find the task through the promise, so this must be set before the first step. The
    // task is also listed before that step, so a StopAll made inside it finds the task.
    routine.Handle().promise().task = task.get();
    task->current = routine.Handle();
    task->root = std::move(routine);
    Tasks().push_back(task);
    Resume(*task);
    return RoutineHandle(task);
}

void RoutineScheduler::Stop(const RoutineHandle& handle)
{
    if (auto task = handle.Task().lock()) {
        Cancel(*task);
    }
}

void RoutineScheduler::StopAll(Component* owner)
{
    for (const auto& task : Tasks()) {
        if (task->owner == owner && !task->finished) {
            Cancel(*task);
        }
    }
}

void RoutineScheduler::RunFrameWaits()
{
    // Routines started during this pass ran their first step already; they wait for the next frame.
    const size_t count = Tasks().size();
    for (size_t i = 0; i < count; ++i) {
        // Indexing and a copied pointer are needed because a resumed routine may start another and
        // reallocate the list.
        std::shared_ptr<RoutineTask> task = Tasks()[i];
        bool ready = false;
        switch (task->wait) {
        case RoutineTask::Wait::Frame: ready = true; break;
        case RoutineTask::Wait::GameSeconds: ready = Clock::GameTime() >= task->until - 1e-9; break;
        case RoutineTask::Wait::RealSeconds: ready = Clock::UnscaledTime() >= task->until - 1e-9; break;
        case RoutineTask::Wait::Predicate: ready = !task->predicate || task->predicate(); break;
        // Tasks are visited in start order, so a waiter listed after the awaited routine can
        // continue in the pass that ends it; one listed before it continues in the next pass.
        case RoutineTask::Wait::OtherRoutine: ready = !RoutineHandle(task->other).IsRunning(); break;
        default: break;
        }
        // A stopped task may still carry its old wait and look ready; Resume ignores it.
        if (ready) {
            Resume(*task);
        }
    }
    Compact();
}

void RoutineScheduler::RunEndOfFrameWaits()
{
    const size_t count = Tasks().size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineTask> task = Tasks()[i];
        if (task->wait == RoutineTask::Wait::EndOfFrame) {
            Resume(*task);
        }
    }
    Compact();
}

int RoutineScheduler::ActiveCount()
{
    int n = 0;
    for (const auto& task : Tasks()) {
        n += task->finished ? 0 : 1;
    }
    return n;
}

void RoutineScheduler::Clear()
{
    for (const auto& task : Tasks()) {
        Cancel(*task);
    }
    Compact();
}
