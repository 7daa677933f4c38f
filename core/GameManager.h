#pragma once
#include "framework/WzGameManager.h"

// The game's manager: the base's video entry points plus a current instance of its own type.
class GameManager : public WzGameManager {
public:
    static GameManager* I() { return s_instance.Get(); }
    // Coins come from the board and the cash flow; this entry point stays for scene controls.
    void AddCoins(int) { }

protected:
    void Awake() override
    {
        WzGameManager::Awake();
        s_instance = this;
    }
    void OnDestroy() override
    {
        WzGameManager::OnDestroy();
        if (s_instance.Get() == this) {
            s_instance.Reset();
        }
    }

private:
    static inline Handle<GameManager> s_instance;
};
