#pragma once
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

class Image;
class RectTransform;

// Shares a screenshot with a text, a subject and a link through the device's share sheet. A
// capture may still be on its way to the disk, so sharing a path waits, checking every
// FILE_CHECK_SECONDS, until the file is there, and then opens the sheet once. One per process.
class WzNativeShare : public Component {
public:
    static constexpr const char* ScreenshotName = "screenshot.png";
    static constexpr float FILE_CHECK_SECONDS = 0.05f;
    static constexpr const char* MIME_TYPE = "image/png";
    static constexpr const char* CHOOSER_TITLE = "Select sharing app";

    static inline Handle<WzNativeShare> I;

    static void Initialize();

    void ShareScreenshotWithText(const std::string& text, const std::string& subject, const std::string& url);
    void ShareScreenshotWithText(const std::string& text, const std::string& subject, const std::string& url, RectTransform* TL,
        RectTransform* TR, RectTransform* BL, RectTransform* BR);
    void ShareScreenshotWithText(const std::string& screenShotPath, const std::string& text, const std::string& subject,
        const std::string& url);
    // At the end of this frame: the whole screen to a timed file, then shared.
    void Screenshot();
    void SaveScreenshot(const Image& texture);
    void ClearSavedScreenShots();
    void NativeShareImage(const std::string& screenShotPath, const std::string& text, const std::string& subject, const std::string& url);

    static int width();
    static int height();
    // "dd-MM-yyyy_HH:mm:ss" of the local time now.
    static std::string TimeStamp();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine ShareWhenReady(std::string path, std::string text, std::string subject, std::string url);
    Routine ScreenshotAtEndOfFrame();
};

// The store's review prompt, which this platform does not offer.
class NativeReviewRequest {
public:
    static bool RequestReview();
};
