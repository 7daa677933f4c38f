#pragma once
#include <string>
#include <vector>

#include "cash_sdk/InitInfo.h"
#include "platform/runtime/Component.h"

class QoUIInterface;

// A harness for the SDK on its own: it registers a UI and a video requester, starts the SDK as the
// game does, and raises the two predefined events from its buttons. The game does not use it.
class QoDemo : public Component {
public:
    // The start record of a development install.
    static InitInfo DevelopmentInitInfo();

    // The UI to register (the SDK's default panels in the harness scene); set before Start.
    QoUIInterface* ui { nullptr };
    // Without an ad network the requested video counts as watched at once.
    bool videosComplete { true };
    std::vector<std::string> requestedVideos;

    void ClickLevelUp();
    void ClickMissionComplete();

protected:
    void Start() override;

private:
    void Raise(const std::string& eventName);
};
