/*
 * Checks where the data, configuration and cache folders are placed. An absolute XDG_*_HOME is
 * used as given, while an unset, empty or relative one falls back to the folder under HOME. The
 * setting lookups join a fixed subfolder onto that base when their own variable is empty.
 */
#include "locations.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

struct XdgCase {
    const char* name;
    const char* xdgDataHome;
    const char* expected; // with HOME set to /home/ann
};

class DataHomeTest : public ::testing::TestWithParam<XdgCase> {};

// A relative XDG_DATA_HOME would put the files wherever the program happens to start (a disc's
// folder, say); the XDG rules say to ignore it.
TEST_P(DataHomeTest, ComesFromAnAbsoluteXdgDataHomeOnly)
{
    EnvironmentScope home("HOME", "/home/ann");
    EnvironmentScope xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
    // An empty QUORREL_WINDIR makes LocationSetting fall back to the data home, so with HOME at
    // /home/ann and a relative XDG_DATA_HOME the expected result is
    // /home/ann/.local/share/quorrel/windows.
    EnvironmentScope unset("QUORREL_WINDIR", "");
    EXPECT_EQ(DataHome(), GetParam().expected);
    EXPECT_EQ(LocationSetting("QUORREL_WINDIR", "quorrel/windows"),
              std::string(GetParam().expected) + "/quorrel/windows");
}

INSTANTIATE_TEST_SUITE_P(Locations, DataHomeTest,
                         ::testing::Values(XdgCase{"unset", "", "/home/ann/.local/share"},
                                           XdgCase{"absolute", "/srv/data", "/srv/data"},
                                           XdgCase{"relative", "data", "/home/ann/.local/share"},
                                           XdgCase{"dot_relative", "./data", "/home/ann/.local/share"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Locations, ARelativeXdgConfigOrCacheHomeIsIgnoredToo)
{
    EnvironmentScope home("HOME", "/home/ann");
    EnvironmentScope config("XDG_CONFIG_HOME", "conf");
    EnvironmentScope cache("XDG_CACHE_HOME", "cache");
    EnvironmentScope classes("TAMBERLY_CLASSES", "");
    EnvironmentScope remote("TAMBERLY_REGISTRY_CACHE", "");
    // With both XDG variables relative, the configuration setting falls back to HOME's .config and
    // the cache setting to HOME's .cache.
    EXPECT_EQ(ConfigLocationSetting("TAMBERLY_CLASSES", "tamberly/classes"), "/home/ann/.config/tamberly/classes");
    EXPECT_EQ(CacheLocationSetting("TAMBERLY_REGISTRY_CACHE", "x"), "/home/ann/.cache/x");
}

} // namespace
