/*
 * Answers questions about the machine and app from environment variables, system calls and stored
 * settings. Process-wide state holds the app id, the frame rate, an optional network override and
 * records of opened addresses and vibrations. Language and region are both cut from the same
 * locale name, while dates follow the time locale. Opening an address or vibrating only updates
 * the records here, which callers can read back and reset.
 */
#include "platform/device/Device.h"

#include <clocale>
#include <cstdio>
#include <ctime>
#include <locale.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/runtime/Log.h"
#include "platform/store/SettingsStore.h"

namespace {

// One instance is shared by all the functions and has no locking of its own.
struct State {
    std::string appId;
    std::optional<NetworkReachability> reachability;
    int targetFrameRate { 60 };
    std::vector<std::string> openedUrls;
    int vibrations { 0 };
};

State& S()
{
    static State state;
    return state;
}

// LC_ALL wins over LC_MESSAGES, which wins over LANG, as the C library orders them.
std::string LocaleName()
{
    // A variable that is set but empty counts as unset, so the next one is tried.
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        if (const char* v = std::getenv(name); v && *v) {
            return v;
        }
    }
    return {};
}

// Removes whitespace at the end only.
std::string Trimmed(std::string s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) {
        s.pop_back();
    }
    return s;
}

// Looks for an interface that is up, running and not loopback. This shows a local link, not that
// the internet can be reached.
bool HasUsableInterface()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return false;
    }
    bool found = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // The address pointer can be null for an interface without one, and such entries are
        // skipped.
        if (a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK)) {
            found = true;
            break;
        }
    }
    // The list belongs to the caller of getifaddrs, so it is released whether or not a match ended
    // the loop.
    freeifaddrs(list);
    return found;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

} // namespace

std::string Device::AppIdentifier()
{
    // A non-empty environment variable wins even over an id set by the program; the built-in
    // default comes last.
    if (const char* env = std::getenv("FRANDLE_APP_ID"); env && *env) {
        return env;
    }
    return S().appId.empty() ? std::string(DEFAULT_APP_ID) : S().appId;
}

void Device::SetAppIdentifier(std::string id) { S().appId = std::move(id); }

std::string Device::Model()
{
    std::ifstream product("/sys/devices/virtual/dmi/id/product_name");
    std::string name;
    // The product name may be unreadable or blank, in which case the machine type from uname is
    // used instead.
    if (product && std::getline(product, name) && !Trimmed(name).empty()) {
        return Trimmed(name);
    }
    utsname u {};
    if (uname(&u) == 0) {
        return std::string("Desktop ") + u.machine;
    }
    return "Desktop";
}

std::string Device::OperatingSystem()
{
    utsname u {};
    if (uname(&u) == 0) {
        return std::string(u.sysname) + " " + u.release;
    }
    return "Unknown";
}

std::string Device::LanguageNameFromCode(std::string_view code)
{
    struct Pair {
        std::string_view code;
        std::string_view name;
    };
    static constexpr Pair NAMES[] = {
        { "en", "English" }, { "de", "German" }, { "fr", "French" }, { "es", "Spanish" }, { "it", "Italian" },
        { "pt", "Portuguese" }, { "ru", "Russian" }, { "ja", "Japanese" }, { "ko", "Korean" }, { "zh", "Chinese" },
        { "nl", "Dutch" }, { "sv", "Swedish" }, { "pl", "Polish" }, { "tr", "Turkish" }, { "ar", "Arabic" },
        { "id", "Indonesian" }, { "th", "Thai" }, { "vi", "Vietnamese" }, { "uk", "Ukrainian" }, { "cs", "Czech" },
        { "da", "Danish" }, { "fi", "Finnish" }, { "el", "Greek" }, { "he", "Hebrew" }, { "hu", "Hungarian" },
        { "no", "Norwegian" }, { "nb", "Norwegian" }, { "ro", "Romanian" },
    };
    for (const Pair& p : NAMES) {
        if (p.code == code) {
            return std::string(p.name);
        }
    }
    return "Unknown";
}

std::string Device::SystemLanguage()
{
    const std::string locale = LocaleName();
    // Cuts off the territory, encoding and modifier: "de_DE.UTF-8" becomes "de". When none is
    // present the position is npos and the whole name is used.
    const size_t end = locale.find_first_of("_.@");
    return LanguageNameFromCode(std::string_view(locale).substr(0, end));
}

std::string Device::Region()
{
    const std::string locale = LocaleName();
    const size_t underscore = locale.find('_');
    if (underscore == std::string::npos) {
        return {};
    }
    std::string region = locale.substr(underscore + 1, 2);
    // Takes two letters after the underscore, so "pt_BR.UTF-8" gives "BR"; a shorter or non-letter
    // part gives an empty region.
    if (region.size() != 2 || !std::isalpha(static_cast<unsigned char>(region[0])) || !std::isalpha(static_cast<unsigned char>(region[1]))) {
        return {};
    }
    return region;
}

// Tries the user's locale first and falls back to a fixed month/day/year form with a 12-hour
// clock. The values are formatted as given, with no range check or time zone conversion.
std::string Device::FormatLocalDateTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm parts {};
    // The C structure counts years from 1900 and months from 0, so March 2021 is stored as 121 and
    // 2.
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // The time locale, as the C library orders its variables: LC_ALL, then LC_TIME, then LANG.
    std::string name;
    for (const char* variable : { "LC_ALL", "LC_TIME", "LANG" }) {
        if (const char* v = std::getenv(variable); v && *v) {
            name = v;
            break;
        }
    }
    // The plain C locales, including forms such as "C.UTF-8", go straight to the fixed format
    // below.
    if (!name.empty() && name != "C" && name != "POSIX" && name.rfind("C.", 0) != 0) {
        // Yields null when the named locale isn't installed, which also leads to the fallback.
        // Using a separate locale object leaves the process-wide locale unchanged.
        if (locale_t locale = newlocale(LC_TIME_MASK, name.c_str(), static_cast<locale_t>(0))) {
            char text[128] = {};
            const size_t written = strftime_l(text, sizeof text, "%x %X", &parts, locale);
            freelocale(locale);
            // Zero means that the text didn't fit or was empty, so the buffer can't be used.
            if (written > 0) {
                return text;
            }
        }
    }
    // Hours 0 and 12 both show as 12, and 13 shows as 1: seven minutes past midnight prints as
    // 12:07 AM.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d %s", month, day, year, hour12, minute, second, hour < 12 ? "AM" : "PM");
    return text;
}

NetworkReachability Device::Reachability()
{
    // An override replaces the interface check entirely until it is cleared.
    if (S().reachability) {
        return *S().reachability;
    }
    return HasUsableInterface() ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Device::OverrideReachability(std::optional<NetworkReachability> reachability) { S().reachability = reachability; }

int Device::TargetFrameRate() { return S().targetFrameRate; }

void Device::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }

bool Device::OpenURL(std::string_view url)
{
    if (!StartsWith(url, "https://") && !StartsWith(url, "http://") && !StartsWith(url, "market://")) {
        Log::Info("open url refused: " + std::string(url));
        return false;
    }
    Log::Info("open url: " + std::string(url));
    S().openedUrls.emplace_back(url);
    return true;
}

const std::vector<std::string>& Device::OpenedUrls() { return S().openedUrls; }

bool Device::CanLaunchPackage(std::string_view packageId) { return TestLaunchPackage(packageId).launchable; }

// Looks the id up in a comma-separated list from the settings; no system package manager is asked.
// A malformed id comes back with a reason, while a well-formed but unlisted one has an empty
// reason.
Device::LaunchTest Device::TestLaunchPackage(std::string_view packageId)
{
    constexpr size_t MAX_PACKAGE_ID = 255;
    // The allowed characters exclude commas and spaces, so an id can't match across two list
    // entries.
    const bool valid = !packageId.empty() && packageId.size() <= MAX_PACKAGE_ID
        && std::all_of(packageId.begin(), packageId.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
           });
    if (!valid) {
        return { false, "invalid package id" };
    }
    const std::string list = SettingsStore::I().GetString(INSTALLED_PACKAGES_KEY);
    size_t start = 0;
    // The position after the last entry is one past the size, which ends the loop. An empty list
    // gets one pass with an empty entry, which can't match because empty ids were refused above.
    while (start <= list.size()) {
        // Without another comma, find returns npos and the minimum turns that into the end of the
        // list.
        const size_t comma = std::min(list.find(',', start), list.size());
        std::string_view id = std::string_view(list).substr(start, comma - start);
        // Spaces around entries are ignored, so "a, b" contains "b".
        while (!id.empty() && id.front() == ' ') {
            id.remove_prefix(1);
        }
        while (!id.empty() && id.back() == ' ') {
            id.remove_suffix(1);
        }
        if (id == packageId) {
            return { true, {} };
        }
        start = comma + 1;
    }
    return { false, {} };
}

void Device::Vibrate() { ++S().vibrations; }

int Device::VibrationCount() { return S().vibrations; }

// Also drops the network override and restores 60 frames per second, but keeps the app id.
void Device::ResetRecords()
{
    S().openedUrls.clear();
    S().vibrations = 0;
    S().reachability.reset();
    S().targetFrameRate = 60;
}
