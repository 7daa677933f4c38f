/*
 * Turns corner markers into a pixel rectangle, reads that part of the drawn frame, makes it opaque
 * and encodes it as PNG. The static capture and the two member captures share these steps but
 * differ in timing and in what a missing marker means. TakeScreenshot2 is a routine: it waits for
 * the end of the frame, then starts a flash and saves under its own file name.
 */
#include "services/WzScreenShotHelper.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/store/FileSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/FadeOutScreen.h"

std::string WzScreenShotHelper::GetScreenShotPath() { return FileSystem::PersistentDataPath() + "/" + SCREENSHOT_FILE; }

Vector2 WzScreenShotHelper::ScreenPoint(RectTransform& marker)
{
    const Vector3 world = marker.GetTransform().GetPosition();
    if (Canvas* canvas = marker.GetComponentInParent<Canvas>()) {
        if (Camera* camera = canvas->GetEventCamera()) {
            const Vector3 screen = camera->WorldToScreenPoint(world);
            return { screen.x, screen.y };
        }
    }
    // Without a canvas camera, the marker's world position is taken as the screen point itself.
    return { world.x, world.y };
}

Rect WzScreenShotHelper::CornerRect(RectTransform& TL, RectTransform& TR, RectTransform& BL)
{
    const Vector2 tl = ScreenPoint(TL);
    const Vector2 tr = ScreenPoint(TR);
    const Vector2 bl = ScreenPoint(BL);
    // With TL (100.6, 500.2), TR (300.9, 500.2) and BL (100.6, 200.7) the result is x 100, y 200,
    // width 200, height 299. Sizes are floored from the unrounded distances, not from the floored
    // corners.
    return Rect { std::floor(tl.x), std::floor(bl.y), std::floor(std::fabs(tl.x - tr.x)), std::floor(std::fabs(tl.y - bl.y)) };
}

std::optional<Image> WzScreenShotHelper::ReadScreen(const std::optional<Rect>& region)
{
    Renderer* renderer = Renderer::I();
    if (!renderer || !renderer->IsInitialised()) {
        return std::nullopt;
    }
    std::optional<Image> image = region ? renderer->ReadPixels(*region) : renderer->ReadPixels();
    if (!image || image->IsEmpty()) {
        return std::nullopt;
    }
    // Captures carry no transparency.
    std::vector<uint8_t>& pixels = image->GetPixels();
    // Pixels are four bytes each, with alpha at offset 3.
    for (size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;
    }
    return image;
}

std::string WzScreenShotHelper::TakeScreenshotStatic(RectTransform* TL, RectTransform* TR, RectTransform* BL, RectTransform* BR)
{
    const std::string path = GetScreenShotPath();
    // Removed first, so a failed capture leaves no older picture that could pass for the new one.
    FileSystem::Delete(path);
    std::optional<Rect> region;
    // All four markers are required, although the rectangle is worked out from three.
    if (TL && TR && BL && BR) {
        region = CornerRect(*TL, *TR, *BL);
    }
    const std::optional<Image> image = ReadScreen(region);
    if (!image || !image->SavePng(path)) {
        Log::Info("screenshot: nothing written to " + path);
        return {};
    }
    return path;
}

std::vector<uint8_t> WzScreenShotHelper::TakeScreenshot()
{
    m_isProcessing = true;
    // A missing marker gives an empty result here, not the whole screen as in the other two
    // captures.
    if (!m_topLeft || !m_topRight || !m_bottomLeft) {
        return {};
    }
    const std::optional<Image> image = ReadScreen(CornerRect(*m_topLeft, *m_topRight, *m_bottomLeft));
    if (!image) {
        return {};
    }
    // A failed encode also becomes an empty vector, so callers have one failure value to test.
    return image->EncodePng().value_or(std::vector<uint8_t> {});
}

std::string WzScreenShotHelper::TakeScreenshotAndSave()
{
    const std::vector<uint8_t> png = TakeScreenshot();
    const std::string path = GetScreenShotPath();
    // An empty capture stops before the write, leaving any existing file as it was.
    if (png.empty() || !FileSystem::WriteAll(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
        return {};
    }
    return path;
}

Routine WzScreenShotHelper::TakeScreenshot2()
{
    m_isProcessing = true;
    std::optional<Rect> region;
    if (m_topLeft && m_topRight && m_bottomLeft) {
        // Measured before the wait, so markers that move later in the frame do not shift the
        // region.
        region = CornerRect(*m_topLeft, *m_topRight, *m_bottomLeft);
    }
    co_await WaitEndOfFrame {};
    // Read before the fade begins, so the flash is not in the picture.
    const std::optional<Image> image = ReadScreen(region);
    if (FadeOutScreen* fader = FadeOutScreen::I()) {
        fader->Reset(1);
        // The speed cancels out: this factor times m_fFadeSpeed is 1 / 0.15, about 6.67, for any
        // nonzero speed.
        fader->BeginFade(-1, 1.f / (FLASH_SECONDS * fader->m_fFadeSpeed));
    }
    const std::string path = FileSystem::Join(FileSystem::PersistentDataPath(), FLASH_SCREENSHOT_FILE);
    if (image && image->SavePng(path)) {
        // Set only after a successful save; on failure the previous path stays.
        m_screenShotPath = path;
        Log::Info(path);
    }
    m_isProcessing = false;
}
