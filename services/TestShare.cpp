/*
 * Both share calls take one path: drop any old file, request a capture, then wait in a routine
 * until the file exists and open the share sheet.
 */
#include "services/TestShare.h"

#include "platform/render/Renderer.h"
#include "platform/share/NativeShare.h"
#include "platform/store/FileSystem.h"
#include "services/WzNativeShare.h"

void TestShare::Share() { CaptureAndShare(ScreenshotName); }

void TestShare::ShareTimed() { CaptureAndShare(TimedFileName()); }

std::string TestShare::TimedFileName() const { return WzNativeShare::TimeStamp() + "_" + ScreenshotName; }

void TestShare::CaptureAndShare(const std::string& name)
{
    // The name is a public, editable field, so one that is not a plain file name is refused before
    // anything is deleted.
    if (!FileSystem::IsPlainFileName(name)) {
        return;
    }
    const std::string path = FileSystem::Join(FileSystem::PersistentDataPath(), name);
    // The wait tests existence only; a leftover file would be shared in place of the new capture.
    FileSystem::Delete(path);
    if (Renderer* renderer = Renderer::I()) {
        renderer->RequestScreenshot(path);
    }
    (void)StartRoutine(ShareWhenReady(path));
}

Routine TestShare::ShareWhenReady(std::string path)
{
    while (!FileSystem::Exists(path)) {
        co_await WaitSecondsRealtime { WzNativeShare::FILE_CHECK_SECONDS };
    }
    NativeShare::Share({ TEXT, path, "", SUBJECT, WzNativeShare::MIME_TYPE, true, WzNativeShare::CHOOSER_TITLE });
}
