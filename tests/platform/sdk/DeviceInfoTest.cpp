/*
 * Checks that the device id is stable and repaired when damaged, and that the network state can be
 * forced from code or from the environment.
 */
#include <gtest/gtest.h>

#include "platform/sdk/DeviceInfo.h"
#include "platform/store/FileSystem.h"
#include "tests/platform/store/TempFolder.h"

namespace {

TEST(DeviceInfoTest, DeviceIdIsMadeOnceAndAnUnreadableOneIsReplaced)
{
    TempFolder folder;
    // Points storage at an empty temporary folder, so the first call has to make the id.
    FileSystem::SetPersistentDataPath(folder.Path());
    const std::string id = DeviceInfo::DeviceId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(DeviceInfo::DeviceId(), id);
    // The text is written behind the class's back: the next call must notice it, which means the
    // file is read again, and must store the replacement.
    ASSERT_TRUE(FileSystem::WriteAll(folder.File(DeviceInfo::DEVICE_ID_FILE), "not an id"));
    const std::string replaced = DeviceInfo::DeviceId();
    EXPECT_EQ(replaced.size(), 32u);
    EXPECT_NE(replaced, id);
    EXPECT_EQ(DeviceInfo::DeviceId(), replaced);
}

TEST(DeviceInfoTest, NetworkStateFollowsTheOverrideAndTheEnvironment)
{
    DeviceInfo::OverrideNetworkState("none");
    EXPECT_EQ(DeviceInfo::NetworkState(), "none");
    EXPECT_FALSE(DeviceInfo::IsReachable());
    DeviceInfo::OverrideNetworkState(std::nullopt);
    ::setenv("FRANDLE_NETWORK", "4g", 1);
    EXPECT_EQ(DeviceInfo::NetworkState(), "4g");
    ::setenv("FRANDLE_NETWORK", "satellite", 1);
    // An unknown name in the variable is not passed through to callers.
    EXPECT_NE(DeviceInfo::NetworkState(), "satellite");
    ::unsetenv("FRANDLE_NETWORK");
    // Loopback alone counts as a local network.
    EXPECT_NE(DeviceInfo::NetworkState(), "none");
}

} // namespace
