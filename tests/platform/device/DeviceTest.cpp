/*
 * Checks what the program learns about its machine and what it asks of it: language, region,
 * application id, links, reachability, installed packages and date text. Most inputs come from
 * environment variables or the settings store, so the tests change those and then call Device
 * again. Device keeps its records and its application id between calls, which is why tests reset
 * them around their checks. ScopedEnv undoes the changes to the environment, even when an
 * assertion ends a test early.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/device/Device.h"
#include "platform/store/SettingsStore.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable, which differs from setting it to an empty string.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            // Copied, because the text getenv points to may change or go away with the next
            // setenv.
            m_old = old;
            m_had = true;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        // A variable that was absent before is removed again instead of being left empty.
        if (m_had) {
            ::setenv(m_name, m_old.c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* m_name;
    std::string m_old;
    bool m_had { false };
};

} // namespace

TEST(DeviceTest, LanguageAndRegionComeFromTheLocale)
{
    struct Case {
        const char* locale;
        const char* language;
        const char* region;
    };
    // The encoding after the dot and the modifier after the @ do not reach the region, and the 1
    // of xx_1 does not count as one.
    const Case cases[] = {
        { "en_US.UTF-8", "English", "US" },
        { "de_DE", "German", "DE" },
        { "fr", "French", "" },
        { "C", "Unknown", "" },
        { "pt_BR@euro", "Portuguese", "BR" },
        { "xx_1", "Unknown", "" },
    };
    // LC_ALL and LC_MESSAGES outrank LANG in the usual locale lookup, so the host's own values
    // could hide the one set in the loop.
    ScopedEnv noAll("LC_ALL", nullptr);
    ScopedEnv noMessages("LC_MESSAGES", nullptr);
    for (const Case& c : cases) {
        ScopedEnv lang("LANG", c.locale);
        EXPECT_EQ(Device::SystemLanguage(), c.language) << c.locale;
        EXPECT_EQ(Device::Region(), c.region) << c.locale;
    }
}

TEST(DeviceTest, AppIdentifierPrefersTheEnvironment)
{
    ScopedEnv none("FRANDLE_APP_ID", nullptr);
    // An empty identifier counts as none, which brings back the default.
    Device::SetAppIdentifier("");
    EXPECT_EQ(Device::AppIdentifier(), Device::DEFAULT_APP_ID);
    Device::SetAppIdentifier("com.example.set");
    EXPECT_EQ(Device::AppIdentifier(), "com.example.set");
    // The variable is set after earlier calls and still wins, so the answer cannot be one
    // remembered from the first call.
    ScopedEnv env("FRANDLE_APP_ID", "com.example.env");
    EXPECT_EQ(Device::AppIdentifier(), "com.example.env");
    // The identifier outlives the test, so it is cleared for whichever test runs next.
    Device::SetAppIdentifier("");
}

TEST(DeviceTest, OpenUrlRecordsWebAndStoreLinksOnly)
{
    Device::ResetRecords();
    EXPECT_TRUE(Device::OpenURL("https://example.org/page"));
    EXPECT_TRUE(Device::OpenURL("market://details?id=com.example"));
    EXPECT_FALSE(Device::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Device::OpenURL("; rm -rf /"));
    // The two refused links must leave no trace in the record, and the accepted ones keep their
    // order.
    EXPECT_EQ(Device::OpenedUrls(), (std::vector<std::string> { "https://example.org/page", "market://details?id=com.example" }));
}

TEST(DeviceTest, ReachabilityCanBePinned)
{
    Device::OverrideReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Device::Reachability(), NetworkReachability::NotReachable);
    Device::OverrideReachability(NetworkReachability::ViaCarrierDataNetwork);
    EXPECT_EQ(Device::Reachability(), NetworkReachability::ViaCarrierDataNetwork);
    Device::ResetRecords();
}

TEST(DeviceTest, FactsAreNeverEmptyAndVibrationsCount)
{
    Device::ResetRecords();
    EXPECT_FALSE(Device::Model().empty());
    EXPECT_FALSE(Device::OperatingSystem().empty());
    EXPECT_FALSE(Device::CanLaunchPackage("com.example.other"));
    Device::Vibrate();
    Device::Vibrate();
    EXPECT_EQ(Device::VibrationCount(), 2);
}

TEST(DeviceTest, InstalledPackagesComeFromTheSettingAndABadIdIsAFailedTest)
{
    // The space after the first comma and the empty entry between the next two are deliberate:
    // both must be tolerated.
    SettingsStore::I().SetString(Device::INSTALLED_PACKAGES_KEY, "com.frandle.one, com.frandle.two,,com.frandle.three");
    struct Case {
        const char* id;
        bool launchable;
        bool failed;
    };
    // An id has to match a whole entry, so com.frandle is not found although three entries start
    // with it. An id that is malformed reports an error, while one that is merely not installed
    // does not.
    const Case cases[] = {
        { "com.frandle.one", true, false },
        { "com.frandle.two", true, false },
        { "com.frandle.three", true, false },
        { "com.frandle.four", false, false },
        { "com.frandle", false, false },
        { "", false, true },
        { "com.frandle.one,com.frandle.two", false, true },
        { "../etc", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Device::LaunchTest test = Device::TestLaunchPackage(c.id);
        EXPECT_EQ(test.launchable, c.launchable);
        EXPECT_EQ(!test.error.empty(), c.failed);
        // This call folds both kinds of failure into false.
        EXPECT_EQ(Device::CanLaunchPackage(c.id), c.launchable);
    }
    SettingsStore::I().DeleteKey(Device::INSTALLED_PACKAGES_KEY);
    // The list is looked up again after the key is gone, so nothing is launchable any more.
    EXPECT_FALSE(Device::CanLaunchPackage("com.frandle.one"));
}

TEST(DeviceTest, DatesAreWrittenInTheTimeLocaleOrInUsEnglishWithoutOne)
{
    struct Case {
        // Null leaves LC_TIME unset.
        const char* locale;
        int hour;
        const char* text;
    };
    // Only the C locales are installed on a build machine: a named locale that cannot be loaded
    // falls back to the same US English text, never to an empty one.
    const Case cases[] = {
        { "C", 0, "12/17/2024 12:00:00 AM" },
        { "POSIX", 13, "12/17/2024 1:05:09 PM" },
        { "xx_NOWHERE.UTF-8", 12, "12/17/2024 12:05:09 PM" },
        { nullptr, 0, "12/17/2024 12:00:00 AM" },
    };
    ScopedEnv noAll("LC_ALL", nullptr);
    ScopedEnv noLang("LANG", nullptr);
    for (const Case& c : cases) {
        ScopedEnv time("LC_TIME", c.locale);
        // Midnight is tested on the full hour; the others use 5 and 9 to show that minutes and
        // seconds are padded but the hour is not, as in 1:05:09 PM for hour 13.
        const int minute = c.hour == 0 ? 0 : 5;
        const int second = c.hour == 0 ? 0 : 9;
        EXPECT_EQ(Device::FormatLocalDateTime(2024, 12, 17, c.hour, minute, second), c.text) << (c.locale ? c.locale : "none");
    }
}
