#pragma once
#include <string>

// When a composite effect's part starts, how it ends, and when its triggers fire.
enum class START { Time = 0, Trigger = 1 };
enum class END { Time = 0, Trigger = 1, Move = 2 };
enum class TRIGGER { Time = 0, End = 1, Move = 2 };

// A trigger of an effect part: at a time after the part started, at a movement progress, or at
// the part's end, it starts (or ends, for a part that ends by trigger) the named part, and
// records its id in the effect when the id is 0 or more.
struct EffectTrigger {
    TRIGGER m_type { TRIGGER::Time };
    float m_time { 0 };          // seconds after the part started (Time)
    float m_moveProgress { 1 };  // 0..1 of the part's movement (Move)
    std::string m_target;        // the part to start; empty starts nothing
    bool m_passMarkers { false }; // hand the part's start and end markers over to the target
    int m_id { -1 };
    bool m_fired { false };
};
