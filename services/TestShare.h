#pragma once
#include <string>

#include "platform/runtime/Component.h"

// A test harness for the share path: captures the screen and shares it with a fixed text, as a
// screen would call the share component.
class TestShare : public Component {
public:
    static constexpr const char* TEXT = "Test text";
    static constexpr const char* SUBJECT = "Test subject.";

    std::string ScreenshotName { "screenshot.png" };

    // The screen to ScreenshotName in the data folder, shared once it is written.
    void Share();
    // The same with the time in front of the name.
    void ShareTimed();
    std::string TimedFileName() const;

private:
    void CaptureAndShare(const std::string& name);
    Routine ShareWhenReady(std::string path);
};
