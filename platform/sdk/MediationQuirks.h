#pragma once
#include <optional>
#include <string>
#include <string_view>

// Misbehaviour that real mediation layers have been seen to show with the reward and close
// callbacks, for tests and soak runs: each call twice, late, or held until the next scene load.
struct MediationQuirks {
    bool duplicate { false };
    // Main-thread frames the callback waits before it is sent.
    int lateFrames { 0 };
    bool afterSceneLoad { false };

    bool Any() const { return duplicate || lateFrames > 0 || afterSceneLoad; }

    // "duplicate,late:30,after-reload" (any subset, comma separated); none with the reason.
    static std::optional<MediationQuirks> Parse(std::string_view text, std::string& error);
    // FRANDLE_AD_QUIRKS, when set and valid; otherwise none.
    static MediationQuirks FromEnvironment();
};
