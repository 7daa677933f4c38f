/*
 * Gates each pulse on the player's vibration setting, then records it and hands it to the motor,
 * if one is set. The record and the motor are function-local statics shared by the whole program.
 */
#include "platform/device/Haptics.h"

#include <algorithm>

#include "platform/store/SettingsStore.h"

namespace {

std::vector<HapticPulse>& Record()
{
    static std::vector<HapticPulse> record;
    return record;
}

Haptics::Motor& TheMotor()
{
    static Haptics::Motor motor;
    return motor;
}

// A long session must not grow the record without bound; the oldest half goes.
constexpr size_t MAX_RECORD = 4096;

} // namespace

bool Haptics::IsVibrationOn() { return SettingsStore::I().GetInt(VIBRATION_SETTING_KEY, 1) == 1; }

bool Haptics::Play(HapticPulse pulse)
{
    // The setting is read at each pulse, so a change applies at once; a muted pulse is not
    // recorded either.
    if (!IsVibrationOn()) {
        return false;
    }
    auto& record = Record();
    // At 4096 entries the oldest 2048 go, so CountOf covers only what remains.
    if (record.size() >= MAX_RECORD) {
        record.erase(record.begin(), record.begin() + MAX_RECORD / 2);
    }
    record.push_back(pulse);
    // An empty std::function throws when called.
    if (TheMotor()) {
        TheMotor()(pulse);
    }
    return true;
}

const std::vector<HapticPulse>& Haptics::Played() { return Record(); }

int Haptics::CountOf(HapticPulse pulse) { return static_cast<int>(std::count(Record().begin(), Record().end(), pulse)); }

void Haptics::ClearRecord() { Record().clear(); }

void Haptics::SetMotor(Motor motor) { TheMotor() = std::move(motor); }

const char* Haptics::NameOf(HapticPulse pulse)
{
    switch (pulse) {
    case HapticPulse::Light: return "light";
    case HapticPulse::Medium: return "medium";
    case HapticPulse::Heavy: return "heavy";
    case HapticPulse::Success: return "success";
    case HapticPulse::Failure: return "failure";
    }
    return "?";
}
