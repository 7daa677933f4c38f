#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the device reaches the internet, as phones report it.
enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// Device and application facts, opening links and the plain device vibration. On a desktop the
// facts come from the machine and its locale, links are logged and recorded rather than opened
// (nothing is handed to a shell), and vibrations are counted.
class Device {
public:
    // The application's package id: the FRANDLE_APP_ID environment variable, else the value set by
    // start-up, else the development default.
    static std::string AppIdentifier();
    static void SetAppIdentifier(std::string id);
    static constexpr std::string_view DEFAULT_APP_ID = "com.frandle.puzzle";

    static std::string Model();
    static std::string OperatingSystem();
    // The system language as a name ("English", "German", …); "Unknown" when the locale says nothing.
    static std::string SystemLanguage();
    // The two-letter region of the locale ("US"); empty when the locale has none.
    static std::string Region();
    // A local date and time written in the device's default date-and-time format (its time locale);
    // without a usable locale, US English: "12/17/2024 12:00:00 AM".
    static std::string FormatLocalDateTime(int year, int month, int day, int hour, int minute, int second);

    static NetworkReachability Reachability();
    // Tests and the headless runner pin the answer; nullopt goes back to asking the machine.
    static void OverrideReachability(std::optional<NetworkReachability> reachability);

    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Opens a store page or web link. Only http, https and market links are accepted; anything
    // else is refused with a log line. Returns whether the link was accepted.
    static bool OpenURL(std::string_view url);
    static const std::vector<std::string>& OpenedUrls();

    // Whether another installed app answers the launch intent of this package id. A desktop has no
    // other apps: the settings store's INSTALLED_PACKAGES_KEY lists the ids that count as installed
    // (comma-separated), so tests and local play can say which games the player has.
    static bool CanLaunchPackage(std::string_view packageId);
    static constexpr std::string_view INSTALLED_PACKAGES_KEY = "DEVICE_INSTALLED_PACKAGES";
    // The same test with the platform's failure kept apart: `error` is set (and `launchable` false)
    // when the test itself could not run, as for an id that is not a package id at all.
    struct LaunchTest {
        bool launchable { false };
        std::string error;
    };
    static LaunchTest TestLaunchPackage(std::string_view packageId);

    // One default vibration of the device.
    static void Vibrate();
    static int VibrationCount();

    // Clears the records and overrides; for tests.
    static void ResetRecords();

    // The language name for an ISO 639-1 code ("en" -> "English"); "Unknown" for other codes.
    static std::string LanguageNameFromCode(std::string_view code);
};
