#pragma once
#include <string>

class CanShowResult;
class QoCallbackManager;
class QoConfig;

// What the SDK asks of the UI the host registers: the game's reward popup or the SDK's own panels.
class QoUIInterface {
public:
    virtual ~QoUIInterface() = default;
    virtual void OpenQo(const QoConfig& config, QoCallbackManager& manager) = 0;
    virtual void ShowCollectPanel(const std::string& name, const CanShowResult& result) = 0;
    virtual void CollectAdFinish(bool isSuccess) = 0;
};
