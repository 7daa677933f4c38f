#pragma once
#include <string>

// A timed sound marker inside a composite effect. The effect marks it triggered when its time comes;
// no sound is played from it.
struct EffectSoundTrigger {
    // The effect trigger types, by value: 0 fires on time, 1 at the part's end, 2 on movement progress.
    static constexpr int TRIGGER_TIME = 0;

    int m_nTriggerType { TRIGGER_TIME };
    float m_val { 0 };
    bool m_loop { false };
    bool m_startEffect { false };
    std::string m_soundEvent;
    bool m_triggered { false };
    bool m_bSoundTriggered { false };

    // Called when the owning effect part is prepared.
    void SetUp() { m_startEffect = true; }
};
