#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Vector.h"

class Renderer;
class WebRequests;

struct EngineOptions {
    bool headless { false };
    int width { 540 };
    int height { 960 };
    std::string title { "Frandle" };
    // Empty: the default persistent data folder.
    std::string dataDir;
    // Empty: "assets" beside the executable.
    std::string assetDir;
    // Headless frames advance by exactly this much, so a run is repeatable.
    float fixedFrameTime { 1.f / 60.f };
    // Opens the settings store in the data folder ("settings.db").
    bool openStore { true };
    Color clearColor { 0.09f, 0.10f, 0.16f, 1 };
    // The sound output the engine opens at Init.
    AudioDeviceSettings audio;
};

// Everything a frame needs, put together once: the window (or offscreen surface), the settings
// store, web requests, and the frame loop with its phases. Tests use it headless with scripted input;
// the executable uses it with a window or headless from the command line.
class Engine {
public:
    using DrawCallback = std::function<void(Renderer&)>;

    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* I();

    // False (with a log line) when the window or surface cannot be made.
    bool Init();
    // One frame: real elapsed time in a window (capped), the fixed frame time headless.
    void StepFrame();
    void StepFrames(int count);
    // Steps until `seconds` of unscaled time have passed.
    void StepSeconds(float seconds);
    bool ShouldQuit() const { return m_app.IsQuitting(); }

    Application& App() { return m_app; }
    Renderer& GetRenderer() { return *m_renderer; }
    const EngineOptions& Options() const { return m_options; }

    // Drawing of this frame, in registration order, between the renderer's begin and end of frame.
    void AddDrawCallback(DrawCallback callback);
    // Runs in the input phase after the pointer has been fed (the UI's event system).
    void AddInputCallback(std::function<void()> callback);
    // Runs when the window is closed or the app is sent to the background (save the game).
    void AddSuspendCallback(std::function<void()> callback);
    // Runs with true when the app goes to the background or the window loses focus, and with false
    // when it comes back; each change is told once, however many window events announce it.
    void AddPauseCallback(std::function<void(bool isPaused)> callback);
    bool IsPaused() const { return m_paused; }

    // Scripted pointer and keys, fed at the start of the next frame, one action per frame.
    void QueuePointerDown(Vector2 screen);
    void QueuePointerMove(Vector2 screen);
    void QueuePointerUp(Vector2 screen);
    void QueueKey(Key key);
    void QueueText(std::string utf8);
    bool HasQueuedInput() const { return !m_script.empty(); }
    // A whole tap: press and release on consecutive frames.
    void Tap(Vector2 screen);

    // Writes the last drawn frame as PNG.
    bool SaveScreenshot(const std::string& path);

private:
    struct ScriptedAction {
        enum class Kind { Down, Move, Up, KeyDown, Text } kind;
        Vector2 position;
        Key key { Key::Escape };
        std::string text;
    };

    void PumpEvents();
    void FeedScript();
    void Suspend();
    void SetPaused(bool paused);

    EngineOptions m_options;
    Application m_app;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<WebRequests> m_web;
    std::vector<DrawCallback> m_drawCallbacks;
    std::vector<std::function<void()>> m_inputCallbacks;
    std::vector<std::function<void()>> m_suspendCallbacks;
    std::vector<std::function<void(bool)>> m_pauseCallbacks;
    std::deque<ScriptedAction> m_script;
    uint64_t m_lastCounter { 0 };
    bool m_keyReleasePending { false };
    bool m_paused { false };
    Key m_pendingKeyRelease { Key::Escape };
};
