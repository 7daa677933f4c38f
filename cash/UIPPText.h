#pragma once
#include <cstdint>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

class RichText;

// A label of the player's cash balance, and the amount text formats. It follows the stored balance
// every frame; SetUSD shows another amount (the exit routine's count-up) without touching the cache,
// so the next frame that finds the stored balance different shows it again.
class UIPPText : public Component {
public:
    Handle<RichText> m_text;
    int32_t m_usd { -1 };

    // Shows the stored balance and caches it.
    void ResetMe();
    void SetUSD(int32_t cents);

    static std::string GetUSDText(int32_t cents);
    static std::string GetUSDText2(int32_t cents);
    static std::string GetPPCardText(int32_t cents);
    static std::string GetUSDText(float dollars);
    static std::string GetUSDPlusText(float dollars);

protected:
    void OnEnable() override;
    void Update() override;
};
