/*
 * Drives the alpha of a full-screen black cover and the scene switch hidden behind it. BeginFade
 * only sets direction and speed; the alpha itself moves in DrawOverlay, so a fade advances by
 * drawing passes. Update reads that alpha to decide when to start a queued load, when to let a
 * loaded scene activate and when to fade back to clear. m_sceneToLoad holds a switch still waiting
 * for black, m_async a load already started.
 */
#include "ui/FadeOutScreen.h"

#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/FileSystem.h"
#include "platform/ui/UiRuntime.h"

namespace {
constexpr float VISIBLE_ALPHA = 0.00001f;
}

void FadeOutScreen::Awake()
{
    LoadTexture();
    m_fAlpha = 0;
    m_nFadeDir = -1;
}

void FadeOutScreen::OnEnable() { UiRuntime::AddOverlay(this); }

void FadeOutScreen::OnDisable() { UiRuntime::RemoveOverlay(this); }

void FadeOutScreen::OnSingletonDestroy() { UiRuntime::RemoveOverlay(this); }

void FadeOutScreen::LoadTexture()
{
    if (m_fadeOutTexture && m_fadeOutTexture->IsValid()) {
        return;
    }
    Renderer* renderer = Renderer::I();
    if (!renderer || !renderer->IsInitialised()) {
        return;
    }
    const std::string path = FileSystem::Join(FileSystem::AssetPath(), "Textures/black_bg.png");
    if (FileSystem::Exists(path)) {
        m_fadeOutTexture = renderer->LoadTexture(path);
    }
    // Reached with no texture when the file is missing or fails to load. The bytes start as zero
    // and each fourth one, the alpha, becomes 255, which gives opaque black.
    if (!m_fadeOutTexture) {
        const uint8_t black[4 * 4 * 4] = { 0 };
        std::vector<uint8_t> pixels(std::begin(black), std::end(black));
        for (size_t i = 3; i < pixels.size(); i += 4) {
            pixels[i] = 255;
        }
        m_fadeOutTexture = renderer->CreateTexture(4, 4, pixels);
    }
}

float FadeOutScreen::BeginFade(int direction, float fSpeedFactor)
{
    m_nFadeDir = direction;
    m_fSpeedFactor = fSpeedFactor;
    // The answer is the time of a full sweep, whatever the current alpha: speed 2 with factor 1
    // gives 1 / 2 = 0.5 seconds.
    const float rate = m_fFadeSpeed * fSpeedFactor;
    return rate > 0 ? 1.f / rate : 0.f;
}

bool FadeOutScreen::IsFinished(int nDir) const
{
    if (nDir == -1) {
        return m_fAlpha <= 0.001f;
    }
    if (nDir == 1) {
        return m_fAlpha >= 0.999f;
    }
    return false;
}

void FadeOutScreen::LoadSceneAsync(const std::string& sScene, float speed)
{
    m_async.reset();
    m_sceneToLoad.clear();
    if (sScene.empty()) {
        return;
    }
    m_sceneToLoad = sScene;
    BeginFade(1, speed);
}

float FadeOutScreen::LoadScene(const std::string& sScene, float speed)
{
    if (sScene.empty()) {
        m_async.reset();
        m_sceneToLoad.clear();
        return 0;
    }
    m_async = SceneManager::LoadSceneAsync(sScene, LoadSceneMode::Single);
    m_async->allowSceneActivation = false;
    BeginFade(-1, speed);
    return 1.f / m_fFadeSpeed;
}

void FadeOutScreen::Update()
{
    if (!m_sceneToLoad.empty() && m_fAlpha >= 0.999f) {
        m_async = SceneManager::LoadSceneAsync(m_sceneToLoad, LoadSceneMode::Single);
        m_async->allowSceneActivation = false;
        // Cleared so that the load starts once, not in every frame the screen stays black.
        m_sceneToLoad.clear();
    }
    if (!m_async) {
        return;
    }
    if (m_async->isDone) {
        // The new scene is in, behind black: let it show.
        m_async.reset();
        BeginFade(-1, 1);
        return;
    }
    // Progress 0.9 counts as loaded but not yet activated. A fade to black already under way keeps
    // its own speed; activation waits for the alpha, so the old scene is never seen being
    // replaced.
    if (m_async->progress >= 0.9f && !m_async->allowSceneActivation) {
        if (m_nFadeDir != 1) {
            BeginFade(1, 1);
        }
        if (m_fAlpha >= 0.999f) {
            m_async->allowSceneActivation = true;
        }
    }
}

void FadeOutScreen::DrawOverlay(Renderer* renderer, Vector2 screenSize)
{
    if (renderer && !m_fadeOutTexture) {
        LoadTexture();
    }
    // Moved before the early return below; otherwise a fade starting at alpha 0 would never get
    // going. At speed 2, factor 1 and a 0.02 second frame, a step is 0.04.
    m_fAlpha = Mathf::Clamp01(m_fAlpha + m_fFadeSpeed * float(m_nFadeDir) * Clock::DeltaTime() * m_fSpeedFactor);
    if (m_fAlpha <= VISIBLE_ALPHA || !renderer) {
        return;
    }
    const Rect screen { 0, 0, screenSize.x, screenSize.y };
    const Color tint { 1, 1, 1, m_fAlpha };
    if (m_fadeOutTexture && m_fadeOutTexture->IsValid()) {
        renderer->DrawTexture(*m_fadeOutTexture, screen, { }, tint);
    } else {
        renderer->FillRect(screen, Color { 0, 0, 0, m_fAlpha });
    }
}
