/*
 * Runs coroutines on a component and checks in which frame each one resumes and what stops it. The
 * coroutines of Host append to its steps, so the order of that list shows how they interleave with
 * frames and with each other. StartRoutine runs a coroutine up to its first wait before it
 * returns; the later parts run from the fixture's Frames.
 */
#include "tests/platform/runtime/RuntimeFixture.h"

#include "platform/runtime/Log.h"

class Routines : public RuntimeFixture { };

namespace {

struct Host : Component {
    std::vector<std::string> steps;

    // Waits n times and adds "done" after the last wait: for n = 2 the start gives "frame0", the
    // next frame "frame1" and the one after it "done".
    Routine Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            steps.push_back("frame" + std::to_string(i));
            co_await WaitFrame {};
        }
        steps.push_back("done");
    }
    Routine Seconds(float s)
    {
        steps.push_back("begin");
        co_await WaitSeconds { s };
        steps.push_back("after");
    }
    Routine EndOfFrame()
    {
        co_await WaitEndOfFrame {};
        steps.push_back("eof");
    }
    Routine Child()
    {
        steps.push_back("child-begin");
        co_await WaitFrame {};
        steps.push_back("child-end");
    }
    // The child is passed straight to co_await without a start of its own. Its first part runs
    // within the parent's step, and the parent goes on in the frame in which the child ends.
    Routine Parent()
    {
        steps.push_back("parent-begin");
        co_await Child();
        steps.push_back("parent-end");
    }
    // Waits for a routine started separately, through its handle, and so does not own or drive it.
    Routine AwaitOther(RoutineHandle other)
    {
        co_await other;
        steps.push_back("other-finished");
    }
    // Has no end of its own, so a handle that reads as not running proves that something stopped
    // it.
    Routine Forever()
    {
        for (;;) {
            steps.push_back("tick");
            co_await WaitFrame {};
        }
    }
};

} // namespace

TEST_F(Routines, FirstStepRunsInsideStart)
{
    Host* h = GameObject::Create("h")->AddComponent<Host>();
    RoutineHandle handle = h->StartRoutine(h->Frames(2));
    EXPECT_EQ(h->steps, (std::vector<std::string> { "frame0" }));
    EXPECT_TRUE(handle.IsRunning());
    Frames(1);
    EXPECT_EQ(h->steps.back(), "frame1");
    Frames(1);
    EXPECT_EQ(h->steps.back(), "done");
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(Routines, TimedWaitFollowsScaledTime)
{
    Host* h = GameObject::Create("h")->AddComponent<Host>();
    h->StartRoutine(h->Seconds(0.5f));
    // 29 frames come to 0.483 s, just short of the wait.
    Frames(29, 1.f / 60.f);
    EXPECT_EQ(h->steps.back(), "begin");
    Frames(1, 1.f / 60.f);
    EXPECT_EQ(h->steps.back(), "after") << "0.5 s is 30 frames of 1/60 s";

    h->steps.clear();
    h->StartRoutine(h->Seconds(0.1f));
    Clock::SetTimeScale(0);
    // 100 frames are 1.67 s of unscaled time, far beyond the 0.1 s wait, so only the scale can be
    // holding it. Afterwards 6 frames would make up 0.1 s, and the seventh leaves room for
    // rounding.
    Frames(100);
    EXPECT_EQ(h->steps.back(), "begin") << "time scale 0 holds timed waits";
    Clock::SetTimeScale(1);
    Frames(7);
    EXPECT_EQ(h->steps.back(), "after");
}

TEST_F(Routines, EndOfFrameRunsAfterLateUpdateInSameFrame)
{
    struct Late : Component {
        std::vector<std::string>* steps { nullptr };
        void LateUpdate() override { steps->push_back("late"); }
    };
    GameObject* go = GameObject::Create("h");
    Host* h = go->AddComponent<Host>();
    // The pointer must be set before the first frame, because LateUpdate follows it without a
    // check.
    go->AddComponent<Late>()->steps = &h->steps;
    Frames(1); // Late starts
    h->steps.clear();
    h->StartRoutine(h->EndOfFrame());
    Frames(1);
    EXPECT_EQ(h->steps, (std::vector<std::string> { "late", "eof" }));
}

TEST_F(Routines, NestedAndAwaitedRoutinesRunToTheirEnd)
{
    Host* h = GameObject::Create("h")->AddComponent<Host>();
    RoutineHandle parent = h->StartRoutine(h->Parent());
    EXPECT_EQ(h->steps, (std::vector<std::string> { "parent-begin", "child-begin" }));
    RoutineHandle watcher = h->StartRoutine(h->AwaitOther(parent));
    // One frame ends the child and the parent together. The watcher is given a second frame, so
    // the test does not fix in which of the two it resumes.
    Frames(1);
    EXPECT_EQ(h->steps[2], "child-end");
    EXPECT_EQ(h->steps[3], "parent-end");
    Frames(1);
    EXPECT_EQ(h->steps.back(), "other-finished");
    EXPECT_FALSE(watcher.IsRunning());
}

TEST_F(Routines, StopSingleStopAllAndDeactivation)
{
    GameObject* go = GameObject::Create("h");
    Host* h = go->AddComponent<Host>();
    RoutineHandle a = h->StartRoutine(h->Forever());
    // Both handles come from the same coroutine function on the same component, so stopping one
    // must go by the handle.
    RoutineHandle b = h->StartRoutine(h->Forever());
    h->StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    h->StopAllRoutines();
    EXPECT_FALSE(b.IsRunning());

    RoutineHandle c = h->StartRoutine(h->Forever());
    h->SetEnabled(false);
    EXPECT_TRUE(c.IsRunning()) << "disabling a component leaves its routines running";
    h->SetEnabled(true);
    go->SetActive(false);
    EXPECT_FALSE(c.IsRunning()) << "deactivating the object stops them";

    Log::Capture log;
    // Starting on an inactive object still returns a handle that can be asked; it just is not
    // running.
    RoutineHandle d = h->StartRoutine(h->Forever());
    EXPECT_FALSE(d.IsRunning()) << "an inactive object cannot start routines";

    go->SetActive(true);
    RoutineHandle e = h->StartRoutine(h->Forever());
    GameObject::DestroyImmediate(go);
    EXPECT_FALSE(e.IsRunning());
    EXPECT_EQ(RoutineScheduler::ActiveCount(), 0);
}

TEST_F(Routines, RoutineMayStopItself)
{
    struct SelfStopper : Component {
        RoutineHandle self;
        int ran { 0 };
        Routine Run()
        {
            // The first step runs inside StartRoutine, before its result is assigned to self. This
            // wait puts off the stop until self holds the handle.
            co_await WaitFrame {};
            ++ran;
            // Stopping does not cut off the step in progress: the code runs on to the next
            // co_await and is not resumed from there, so ran stays at 1.
            StopRoutine(self);
            co_await WaitFrame {};
            ++ran;
        }
    };
    SelfStopper* s = GameObject::Create("s")->AddComponent<SelfStopper>();
    s->self = s->StartRoutine(s->Run());
    Frames(3);
    EXPECT_EQ(s->ran, 1);
    EXPECT_FALSE(s->self.IsRunning());
}
