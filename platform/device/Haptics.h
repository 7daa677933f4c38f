#pragma once
#include <functional>
#include <string_view>
#include <vector>

// The haptics plug-in: short pulses of the vibration motor. A pulse plays only while the player's
// vibration setting is on; every pulse that plays is recorded, so tests and the desktop build can
// see what a phone would have felt.
enum class HapticPulse { Light, Medium, Heavy, Success, Failure };

class Haptics {
public:
    // The settings-store key of the vibration switch: 1 on, anything else off; absent means on.
    static constexpr std::string_view VIBRATION_SETTING_KEY = "WZ_VIBRATE";

    // Plays the pulse if vibration is on. Returns whether it played.
    static bool Play(HapticPulse pulse);
    static bool Light() { return Play(HapticPulse::Light); }
    static bool Medium() { return Play(HapticPulse::Medium); }
    static bool Heavy() { return Play(HapticPulse::Heavy); }
    static bool Success() { return Play(HapticPulse::Success); }
    static bool Failure() { return Play(HapticPulse::Failure); }

    static bool IsVibrationOn();

    // The pulses that played, oldest first, and their count per kind.
    static const std::vector<HapticPulse>& Played();
    static int CountOf(HapticPulse pulse);
    static void ClearRecord();

    // A device layer that can really vibrate plugs in here; desktop builds only record.
    using Motor = std::function<void(HapticPulse)>;
    static void SetMotor(Motor motor);

    static const char* NameOf(HapticPulse pulse);
};
