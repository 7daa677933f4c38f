/*
 * Gives runtime tests a clean start and a way to advance frames by hand, plus a component that
 * logs its hooks. The scene, routine, clock and input state is static and shared by the whole
 * process, so the fixture resets it around each test.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"

// A fresh runtime per test: no scenes, time zero, a fixed 1/60 s frame.
class RuntimeFixture : public ::testing::Test {
protected:
    // A fixture that overrides this must call it first, or its test starts with what the previous
    // one left.
    void SetUp() override
    {
        SceneManager::Reset();
        RoutineScheduler::Clear();
        Clock::Reset();
        Input::Reset();
    }
    void TearDown() override
    {
        // Objects are destroyed here, while the members of the derived fixture still exist, so
        // their hooks can write to a journal kept there.
        SceneManager::Reset();
        RoutineScheduler::Clear();
        Clock::Reset();
    }
    void Frames(int n, float dt = 1.f / 60.f)
    {
        for (int i = 0; i < n; ++i) {
            app.Step(dt);
        }
    }

    Application app;
};

// Records its hooks into a shared journal as "name:hook".
class Recorder : public Component {
public:
    // The journal is not owned and must outlive the component, whose last line is written on
    // destruction.
    explicit Recorder(std::vector<std::string>* journal, std::string tag = "r") : m_journal(journal), m_tag(std::move(tag)) { }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { m_journal->push_back(m_tag + ":" + hook); }
    std::vector<std::string>* m_journal;
    std::string m_tag;
};
