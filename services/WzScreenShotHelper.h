#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"

class Image;
class RectTransform;

// Captures the screen region between four interface corner markers as PNG. The region is read from
// the frame last drawn: left edge at the top-left marker, bottom edge at the bottom-left one, width
// and height the distances to the top-right and bottom-left markers, in whole pixels.
class WzScreenShotHelper : public Component {
public:
    static constexpr const char* SCREENSHOT_FILE = "screenshot.png";
    // The file TakeScreenshot2 writes, named so by the apps that read it.
    static constexpr const char* FLASH_SCREENSHOT_FILE = "sceenshot.png";
    static constexpr float FLASH_SECONDS = 0.15f;

    Handle<RectTransform> m_topLeft;
    Handle<RectTransform> m_topRight;
    Handle<RectTransform> m_bottomRight;
    Handle<RectTransform> m_bottomLeft;
    bool m_isProcessing { true };
    std::string m_screenShotPath;

    // The data folder's "screenshot.png".
    static std::string GetScreenShotPath();
    // The region between the markers, or the whole screen when any marker is missing, written to
    // GetScreenShotPath(); empty when nothing could be read or written.
    static std::string TakeScreenshotStatic(RectTransform* TL, RectTransform* TR, RectTransform* BL, RectTransform* BR);
    std::vector<uint8_t> TakeScreenshot();
    std::string TakeScreenshotAndSave();
    Routine TakeScreenshot2();

    // The corner rectangle in screen pixels (origin bottom-left).
    static Rect CornerRect(RectTransform& TL, RectTransform& TR, RectTransform& BL);
    // A marker's position as a screen point, through its canvas' camera when it has one.
    static Vector2 ScreenPoint(RectTransform& marker);
    // The pixels of a screen rectangle as an opaque (RGB) image; the whole screen without one.
    static std::optional<Image> ReadScreen(const std::optional<Rect>& region);
};
