#pragma once
#include <memory>

#include "platform/runtime/Component.h"

class AsyncOperation;

// The loading scene's component: counts the launch and opens the in-game scene on the very first
// launch, the home scene on every later one, keeping the loading screen up for over a second.
class LoadingGame : public Component {
public:
    static constexpr float ACTIVATION_PROGRESS = 0.85f;
    static constexpr float MIN_SECONDS = 1.0f;

    static inline bool IsGameLoaded { false };

    // Loads the loading scene when no game scene has been let in yet; true when it did.
    static bool CheckLoadGame();

    float GetTimer() const { return m_fTimer; }
    const std::shared_ptr<AsyncOperation>& GetOperation() const { return m_async; }

protected:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<AsyncOperation> m_async;
    float m_fTimer { 0 };
};
