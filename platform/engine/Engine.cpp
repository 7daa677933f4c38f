/*
 * Ties SDL, the renderer, the settings store, web requests and audio into one frame loop. Init
 * must succeed before frames are stepped: it opens the services and registers the work of the
 * Input, Draw and Commit phases with the Application, which StepFrame then drives. Window events
 * and scripted actions both end in the Input feed calls, so game code sees no difference between a
 * player and a test. Leaving the foreground goes through Suspend, which saves, and SetPaused,
 * which tells listeners.
 */
#include "platform/engine/Engine.h"

#include <SDL.h>

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/net/WebRequests.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"
#include "platform/store/FileSystem.h"
#include "platform/store/SettingsStore.h"

namespace {

// The engine constructed last; the constructor sets it before Init has run, so I() can return an
// engine that has opened nothing yet.
Engine* g_engine = nullptr;

// A long stall (a debugger, a dragged window) must not make the game jump ahead by seconds.
constexpr float MAX_FRAME_TIME = 0.1f;

// Returns false and leaves `key` untouched for keys the game does not use, so callers must test
// the result before reading it. Both Enter keys map to Return, and the Android back button acts as
// Escape.
bool ToKey(SDL_Keycode code, Key& key)
{
    switch (code) {
    case SDLK_LEFT: key = Key::Left; return true;
    case SDLK_RIGHT: key = Key::Right; return true;
    case SDLK_UP: key = Key::Up; return true;
    case SDLK_DOWN: key = Key::Down; return true;
    case SDLK_SPACE: key = Key::Space; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key = Key::Return; return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: key = Key::Escape; return true;
    case SDLK_BACKSPACE: key = Key::Backspace; return true;
    case SDLK_DELETE: key = Key::Delete; return true;
    case SDLK_HOME: key = Key::Home; return true;
    case SDLK_END: key = Key::End; return true;
    case SDLK_TAB: key = Key::Tab; return true;
    default: return false;
    }
}

} // namespace

Engine::Engine(EngineOptions options) : m_options(std::move(options)), m_renderer(std::make_unique<Renderer>()), m_web(std::make_unique<WebRequests>())
{
    g_engine = this;
}

Engine::~Engine()
{
    // Requests are aborted before the store, audio and renderer are closed. The global pointer
    // goes last, so I() still answers during these calls.
    m_web->AbortAll();
    // Mirrors Init: an engine told not to open the store does not close it for others.
    if (m_options.openStore) {
        SettingsStore::Close();
    }
    AudioDevice::Close();
    m_renderer->Shutdown();
    // A newer engine may have taken over the pointer; it must keep it.
    if (g_engine == this) {
        g_engine = nullptr;
    }
}

Engine* Engine::I() { return g_engine; }

bool Engine::Init()
{
    // The paths come first because the store, the data folder and the fonts below are all located
    // through them.
    if (!m_options.assetDir.empty()) {
        FileSystem::SetAssetPath(m_options.assetDir);
    }
    if (!m_options.dataDir.empty()) {
        FileSystem::SetPersistentDataPath(m_options.dataDir);
    }
    FileSystem::CreateDirectories(FileSystem::PersistentDataPath());
    if (m_options.openStore) {
        SettingsStore::Open(FileSystem::Join(FileSystem::PersistentDataPath(), "settings.db"));
    }

    RendererOptions ro;
    ro.headless = m_options.headless;
    ro.width = m_options.width;
    ro.height = m_options.height;
    ro.title = m_options.title;
    ro.fontPath = FileSystem::Join(FileSystem::AssetPath(), "fonts/DejaVuSans.ttf");
    // The other packaged face: bold text reads better than none when the regular file is damaged.
    ro.fallbackFontPath = FileSystem::Join(FileSystem::AssetPath(), "fonts/DejaVuSans-Bold.ttf");
    // On failure no phase callback is registered, but the store may already be open; the
    // destructor closes it.
    if (!m_renderer->Init(ro)) {
        return false;
    }
    m_web->MakeCurrent();
    // An SDL_AUDIODRIVER already in the environment wins. The variable has to be set before
    // AudioDevice::Open to have an effect.
    if (m_options.headless && !SDL_getenv("SDL_AUDIODRIVER")) {
        // A headless run has no one listening; the dummy driver keeps the mixer's timing without a device.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    AudioDevice::Open(m_options.audio); // without a device the game runs silent
    // Gives code that runs before the first Draw phase a real screen size.
    Application::SetScreenSize({ static_cast<float>(m_renderer->GetWidth()), static_cast<float>(m_renderer->GetHeight()) });

    // The order matters: events and the scripted action are fed first, then web requests and audio
    // advance, so the registered callbacks run with this frame's input already in place.
    m_app.AddPhaseCallback(Application::Phase::Input, [this] {
        PumpEvents();
        FeedScript();
        m_web->Step();
        AudioDevice::Update();
        for (const auto& callback : m_inputCallbacks) {
            callback();
        }
    });
    // The size is read again each frame because the window can change; it is set before the draw
    // callbacks so that they lay out against the current surface.
    m_app.AddPhaseCallback(Application::Phase::Draw, [this] {
        m_renderer->BeginFrame(m_options.clearColor);
        Application::SetScreenSize({ static_cast<float>(m_renderer->GetWidth()), static_cast<float>(m_renderer->GetHeight()) });
        for (const auto& callback : m_drawCallbacks) {
            callback(*m_renderer);
        }
        m_renderer->EndFrame();
        m_renderer->Present();
    });
    // storeCommits counts only the frames in which CommitIfDirty reports a commit, not every
    // frame.
    m_app.AddPhaseCallback(Application::Phase::Commit, [this] {
        if (SettingsStore::I().CommitIfDirty()) {
            ++m_app.MutableStats().storeCommits;
        }
    });
    // Starting the count here keeps the loading time above out of the first windowed frame.
    m_lastCounter = SDL_GetPerformanceCounter();
    return true;
}

// Callbacks cannot be removed, so whatever they capture must outlive the engine's use of them.
// Adding one from inside a running callback of the same kind would invalidate the loop walking
// that vector.
void Engine::AddDrawCallback(DrawCallback callback) { m_drawCallbacks.push_back(std::move(callback)); }
void Engine::AddInputCallback(std::function<void()> callback) { m_inputCallbacks.push_back(std::move(callback)); }
void Engine::AddSuspendCallback(std::function<void()> callback) { m_suspendCallbacks.push_back(std::move(callback)); }
void Engine::AddPauseCallback(std::function<void(bool)> callback) { m_pauseCallbacks.push_back(std::move(callback)); }

void Engine::StepFrame()
{
    float dt = m_options.fixedFrameTime;
    if (!m_options.headless) {
        const uint64_t now = SDL_GetPerformanceCounter();
        // A normal frame of 0.016 s passes through; a stall of 3 s is cut to 0.1 s by the clamp
        // below. The counter is still moved to the present, so the lost time is not made up later.
        dt = static_cast<float>(static_cast<double>(now - m_lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency()));
        m_lastCounter = now;
        dt = std::clamp(dt, 0.f, MAX_FRAME_TIME);
    }
    m_app.Step(dt);
}

void Engine::StepFrames(int count)
{
    for (int i = 0; i < count && !ShouldQuit(); ++i) {
        StepFrame();
    }
}

void Engine::StepSeconds(float seconds)
{
    // The small tolerance absorbs rounding: sixty steps of 1/60 s may add up to slightly less than
    // 1 s, which would otherwise cost an extra frame.
    const double end = Clock::UnscaledTime() + seconds - 1e-6;
    while (Clock::UnscaledTime() < end && !ShouldQuit()) {
        StepFrame();
    }
}

void Engine::Suspend()
{
    // Callbacks run before the flush so that settings they write are included in it. Suspend can
    // run twice for one departure, as when focus loss is followed by minimising, so callbacks must
    // bear repetition.
    for (const auto& callback : m_suspendCallbacks) {
        callback();
    }
    SettingsStore::I().Flush();
    SettingsStore::I().BackupIfDue(); // going to the background is a safe moment for the copy
}

void Engine::SetPaused(bool paused)
{
    if (m_paused == paused) {
        return;
    }
    // Set before the callbacks, so IsPaused already gives the new state inside them.
    m_paused = paused;
    for (const auto& callback : m_pauseCallbacks) {
        callback(paused);
    }
}

void Engine::PumpEvents()
{
    // Releases the key that FeedScript pressed in the previous frame. This comes before the next
    // scripted action, so one pending slot is enough and scripted keys do not overlap.
    if (m_keyReleasePending) {
        Input::FeedKeyUp(m_pendingKeyRelease);
        m_keyReleasePending = false;
    }
    // Mouse positions are in window points, the renderer's size in pixels. With a ratio of 2 and a
    // height of 1920, the point (100, 50) becomes (200, 1820).
    const float ratio = m_renderer->GetPixelRatio();
    const float height = static_cast<float>(m_renderer->GetHeight());
    // SDL counts window points from the top; the game counts pixels from the bottom.
    auto toScreen = [&](float x, float y) { return Vector2 { x * ratio, height - y * ratio }; };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            // Saving happens before the quit flag is set, while the frame is still running
            // normally.
            Suspend();
            m_app.Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Suspend();
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                Suspend();
                SetPaused(true);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
                SetPaused(false);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events; those are dropped here because the finger
            // cases below feed them, and a touch would otherwise count twice.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                Input::FeedPointerDown(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                Input::FeedPointerUp(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                Input::FeedPointerMove(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Touch positions are normalised to the window; the first finger is the pointer.
            if (e.tfinger.fingerId != 0 && e.type == SDL_FINGERDOWN && Input::GetMouseButton()) {
                break;
            }
            // A touch at y 0.25 on a surface 1920 high lands at 1440 from the bottom. No pixel
            // ratio is needed, since the fractions are scaled by the pixel size directly.
            const Vector2 p { e.tfinger.x * static_cast<float>(m_renderer->GetWidth()), height - e.tfinger.y * height };
            if (e.type == SDL_FINGERDOWN) {
                Input::FeedPointerDown(p);
            } else if (e.type == SDL_FINGERUP) {
                Input::FeedPointerUp(p);
            } else {
                Input::FeedPointerMove(p);
            }
            break;
        }
        case SDL_KEYDOWN: {
            Key key;
            // Auto-repeat is ignored, so a held key gives one press until it is released.
            if (!e.key.repeat && ToKey(e.key.keysym.sym, key)) {
                Input::FeedKeyDown(key);
            }
            break;
        }
        case SDL_KEYUP: {
            Key key;
            if (ToKey(e.key.keysym.sym, key)) {
                Input::FeedKeyUp(key);
            }
            break;
        }
        case SDL_TEXTINPUT: Input::FeedText(e.text.text); break;
        default: break;
        }
    }
}

void Engine::FeedScript()
{
    if (m_script.empty()) {
        return;
    }
    // One action per frame lets the game see a press and its release in separate frames.
    ScriptedAction action = std::move(m_script.front());
    m_script.pop_front();
    switch (action.kind) {
    case ScriptedAction::Kind::Down: Input::FeedPointerDown(action.position); break;
    case ScriptedAction::Kind::Move: Input::FeedPointerMove(action.position); break;
    case ScriptedAction::Kind::Up: Input::FeedPointerUp(action.position); break;
    case ScriptedAction::Kind::KeyDown:
        Input::FeedKeyDown(action.key);
        // The release is left to PumpEvents in the next frame, so the key is held for one frame.
        m_keyReleasePending = true;
        m_pendingKeyRelease = action.key;
        break;
    case ScriptedAction::Kind::Text: Input::FeedText(action.text); break;
    }
}

void Engine::QueuePointerDown(Vector2 screen) { m_script.push_back({ ScriptedAction::Kind::Down, screen }); }
void Engine::QueuePointerMove(Vector2 screen) { m_script.push_back({ ScriptedAction::Kind::Move, screen }); }
void Engine::QueuePointerUp(Vector2 screen) { m_script.push_back({ ScriptedAction::Kind::Up, screen }); }
void Engine::QueueKey(Key key) { m_script.push_back({ ScriptedAction::Kind::KeyDown, {}, key }); }
// The position and key are only fillers to reach the text member; FeedScript does not read them
// for Text.
void Engine::QueueText(std::string utf8) { m_script.push_back({ ScriptedAction::Kind::Text, {}, Key::Escape, std::move(utf8) }); }

// Joins the end of the queue, so the press waits for actions queued earlier.
void Engine::Tap(Vector2 screen)
{
    QueuePointerDown(screen);
    QueuePointerUp(screen);
}

bool Engine::SaveScreenshot(const std::string& path) { return m_renderer->SavePng(path); }
