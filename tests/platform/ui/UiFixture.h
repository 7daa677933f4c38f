#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/FileSystem.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiRuntime.h"

// A fresh runtime per test with the UI wired into the frame loop the way the engine wires it:
// scripted pointer input is fed in the Input phase just before the event system runs, and the
// Draw phase lays out and draws (into an offscreen renderer when the test asks for one).
class UiFixture : public ::testing::Test {
protected:
    static constexpr float DT = 1.f / 60.f;

    void SetUp() override
    {
        SceneManager::Reset();
        RoutineScheduler::Clear();
        Clock::Reset();
        Input::Reset();
        FileSystem::SetAssetPath(FRANDLE_TEST_ASSET_DIR);
        UiFont::Reset();
        Application::SetScreenSize({ 1080, 1920 });
        app = std::make_unique<Application>();
        app->AddPhaseCallback(Application::Phase::Input, [this] {
            if (!script.empty()) {
                auto step = std::move(script.front());
                script.pop_front();
                if (step) {
                    step();
                }
            }
            UiRuntime::ProcessInput();
        });
        app->AddPhaseCallback(Application::Phase::Draw, [this] {
            if (renderer) {
                renderer->BeginFrame(Color::Black());
            }
            UiRuntime::Draw(renderer.get());
            if (renderer) {
                renderer->EndFrame();
                renderer->Present();
            }
        });
    }

    void TearDown() override
    {
        SceneManager::Reset();
        RoutineScheduler::Clear();
        Clock::Reset();
        Input::Reset();
        UiFont::Reset();
        renderer.reset();
        app.reset();
    }

    // An offscreen renderer of the screen's size; the UI draws into it from then on.
    void UseRenderer(int width, int height)
    {
        Application::SetScreenSize({ float(width), float(height) });
        renderer = std::make_unique<Renderer>();
        RendererOptions options;
        options.headless = true;
        options.width = width;
        options.height = height;
        options.fontPath = std::string(FRANDLE_TEST_ASSET_DIR) + "/fonts/DejaVuSans.ttf";
        ASSERT_TRUE(renderer->Init(options));
        UiFont::Reset();
    }

    std::optional<Image> Frame() { return renderer ? renderer->ReadPixels() : std::nullopt; }

    void Frames(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            app->Step(DT);
        }
    }
    // Queues input for the next frames: one entry per frame (an empty entry feeds nothing).
    void Script(std::function<void()> step) { script.push_back(std::move(step)); }
    void Press(Vector2 p)
    {
        Script([p] { Input::FeedPointerDown(p); });
        Frames(1);
    }
    void Release(Vector2 p)
    {
        Script([p] { Input::FeedPointerUp(p); });
        Frames(1);
    }
    void MoveTo(Vector2 p)
    {
        Script([p] { Input::FeedPointerMove(p); });
        Frames(1);
    }
    // A press and a release in two frames, as a finger taps.
    void Tap(Vector2 p)
    {
        Press(p);
        Release(p);
    }

    std::unique_ptr<Application> app;
    std::unique_ptr<Renderer> renderer;
    std::deque<std::function<void()>> script;
};
