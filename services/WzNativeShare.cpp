/*
 * Gets a screenshot onto the disk in one of several ways and hands its path to a shared waiting
 * routine, which opens the share sheet when the file exists. The renderer writes requested
 * captures on its own time, the marker version writes before returning, and Screenshot reads the
 * finished frame and saves it under a timed name. The first component to wake holds the
 * process-wide handle.
 */
#include "services/WzNativeShare.h"

#include <cstdio>

#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/share/NativeShare.h"
#include "platform/store/FileSystem.h"
#include "services/WzScreenShotHelper.h"

void WzNativeShare::Initialize()
{
    if (!I) {
        GameObject::Create("WzNativeShare")->AddComponent<WzNativeShare>();
    }
}

void WzNativeShare::Awake()
{
    if (!I) {
        I = this;
        GameObject::DontDestroyOnLoad(&GetGameObject());
    } else if (I.Get() != this) {
        // A second copy removes its whole object, and OnDestroy then leaves the handle with the
        // first.
        GameObject::Destroy(&GetGameObject());
    }
}

void WzNativeShare::OnDestroy()
{
    if (I.Get() == this) {
        I.Reset();
    }
}

int WzNativeShare::width() { return static_cast<int>(Application::ScreenSize().x); }

int WzNativeShare::height() { return static_cast<int>(Application::ScreenSize().y); }

std::string WzNativeShare::TimeStamp()
{
    // The clock is read once, so all fields belong to the same moment even at a change of second
    // or day.
    const DateTime now = Clock::Now();
    // The text takes 19 characters plus the terminator, well within 32.
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d_%02d:%02d:%02d", now.Day(), now.Month(), now.Year(), now.Hour(), now.Minute(),
        now.Second());
    return text;
}

void WzNativeShare::ShareScreenshotWithText(const std::string& text, const std::string& subject, const std::string& url)
{
    const std::string path = WzScreenShotHelper::GetScreenShotPath();
    // Without this, the previous screenshot would satisfy the wait at once and be shared instead
    // of the new one.
    FileSystem::Delete(path);
    if (Renderer* renderer = Renderer::I()) {
        renderer->RequestScreenshot(path);
    }
    (void)StartRoutine(ShareWhenReady(path, text, subject, url));
}

void WzNativeShare::ShareScreenshotWithText(const std::string& text, const std::string& subject, const std::string& url, RectTransform* TL,
    RectTransform* TR, RectTransform* BL, RectTransform* BR)
{
    // On success the file is already written here, so the routine's first check finds it.
    const std::string path = WzScreenShotHelper::TakeScreenshotStatic(TL, TR, BL, BR);
    (void)StartRoutine(ShareWhenReady(path.empty() ? WzScreenShotHelper::GetScreenShotPath() : path, text, subject, url));
}

// Captures and deletes nothing: the caller's file is shared as soon as it exists.
void WzNativeShare::ShareScreenshotWithText(const std::string& screenShotPath, const std::string& text, const std::string& subject,
    const std::string& url)
{
    (void)StartRoutine(ShareWhenReady(screenShotPath, text, subject, url));
}

// The strings are taken by value because the routine outlives the callers' locals and arguments
// while it waits.
Routine WzNativeShare::ShareWhenReady(std::string path, std::string text, std::string subject, std::string url)
{
    // Real seconds: a paused game (time scale 0) still gets its share sheet.
    while (!FileSystem::Exists(path)) {
        co_await WaitSecondsRealtime { FILE_CHECK_SECONDS };
    }
    NativeShareImage(path, text, subject, url);
}

void WzNativeShare::NativeShareImage(const std::string& screenShotPath, const std::string& text, const std::string& subject,
    const std::string& url)
{
    NativeShare::Share({ text, screenShotPath, url, subject, MIME_TYPE, true, CHOOSER_TITLE });
}

void WzNativeShare::Screenshot() { (void)StartRoutine(ScreenshotAtEndOfFrame()); }

Routine WzNativeShare::ScreenshotAtEndOfFrame()
{
    co_await WaitEndOfFrame {};
    // No region means the whole screen. If nothing can be read, the routine ends without sharing.
    if (const std::optional<Image> image = WzScreenShotHelper::ReadScreen(std::nullopt)) {
        SaveScreenshot(*image);
    }
}

void WzNativeShare::SaveScreenshot(const Image& texture)
{
    const std::string path = FileSystem::PersistentDataPath() + "/" + TimeStamp() + "_screenshot.png";
    // A failed save must not start the routine, which would wait for a file that never appears.
    if (!texture.SavePng(path)) {
        return;
    }
    (void)StartRoutine(ShareWhenReady(path, {}, {}, {}));
}

void WzNativeShare::ClearSavedScreenShots()
{
    const std::string& folder = FileSystem::PersistentDataPath();
    // The pattern is the extension alone, so every PNG in the data folder goes, not just the timed
    // ones.
    for (const std::string& name : FileSystem::List(folder, "*.png")) {
        FileSystem::Delete(FileSystem::Join(folder, name));
    }
}

bool NativeReviewRequest::RequestReview() { return NativeShare::RequestReview(); }
