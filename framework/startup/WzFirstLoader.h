#pragma once
#include <memory>

#include "platform/runtime/Component.h"

class AsyncOperation;

// The bootstrap scene's component: prepares the stores and the SDK host, then brings in the
// loading scene beside it.
class WzFirstLoader : public Component {
public:
    static constexpr const char* LOADING_SCENE = "LoadingScene";
    // The loading scene activates as soon as its load has passed this progress.
    static constexpr float ACTIVATION_PROGRESS = 0.815f;

protected:
    void Awake() override;
    void Start() override;

private:
    Routine Load();
    std::shared_ptr<AsyncOperation> m_async;
};
