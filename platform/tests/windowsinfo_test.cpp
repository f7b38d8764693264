/*
 * Tests the parsing of version texts, the version read from QUORREL_WINVER, the Windows and system
 * folders derived from QUORREL_WINDIR or XDG_DATA_HOME, and the computer name. Each
 * EnvironmentScope restores its variable when its block ends, so one case's settings do not reach
 * the next.
 */
#include "testfiles.h"
#include "windowsinfo.h"

#include <gtest/gtest.h>

namespace {

TEST(ParsePlatformVersion, ReadsFamilyAndNumber)
{
    struct Case {
        const char* name;
        const char* text;
        bool valid;
        PlatformVersion::Family family;
        int number;
    };
    using F = PlatformVersion::Family;
    // The number is major times 100 plus minor, so "9x 4.10" gives 410 and "NT 4" gives 400; every
    // refused text expects the version to read NT, 501 afterwards.
    const Case cases[] = {
        {"Windows 98", "9x 4.10", true, F::Consumer, 410},      {"Windows ME", "9x 4.90", true, F::Consumer, 490},
        {"NT 4 without minor", "NT 4", true, F::NT, 400},       {"family in lower case", "nt 5.0", true, F::NT, 500},
        {"unknown family", "OS2 4.0", false, F::NT, 501},       {"no number", "NT", false, F::NT, 501},
        {"letters in the number", "NT 5.x", false, F::NT, 501}, {"negative", "NT -5.1", false, F::NT, 501},
    };
    for (const auto& c : cases) {
        PlatformVersion version;
        EXPECT_EQ(ParsePlatformVersion(c.text, version), c.valid) << c.name;
        EXPECT_EQ(version.family, c.family) << c.name;
        EXPECT_EQ(version.Number(), c.number) << c.name;
    }
}

TEST(GetPlatformVersion, ComesFromTheSettingWithXpAsDefault)
{
    {
        // An empty value is expected to count as unset, giving the NT 501 default.
        EnvironmentScope unset("QUORREL_WINVER", "");
        EXPECT_EQ(GetPlatformVersion().Number(), 501);
        EXPECT_EQ(GetPlatformVersion().family, PlatformVersion::Family::NT);
    }
    // Set after the inner block has restored the variable, so only this value applies here.
    EnvironmentScope ninetyEight("QUORREL_WINVER", "9x 4.10");
    EXPECT_EQ(GetPlatformVersion().Number(), 410);
    EXPECT_EQ(GetPlatformVersion().family, PlatformVersion::Family::Consumer);
}

TEST(WindowsFolders, LieUnderTheSettingAndExistOnceAskedFor)
{
    TestFolder root;
    EnvironmentScope windir("QUORREL_WINDIR", root / "WINDOWS");
    EXPECT_EQ(GetWindowsDirectory(), root / "WINDOWS");
    EXPECT_EQ(GetSystemDirectory(), root / "WINDOWS/system32");
    // Only system32 is expected on disk: asking for the system folder creates it, while asking for
    // the Windows folder adds nothing else beside it.
    EXPECT_EQ(FolderNames(root / "WINDOWS"), std::vector<std::string>{"system32"});
}

TEST(WindowsFolders, DefaultUnderTheXdgDataHome)
{
    TestFolder home;
    // An empty QUORREL_WINDIR is expected to make the folder come from XDG_DATA_HOME instead.
    EnvironmentScope windir("QUORREL_WINDIR", "");
    EnvironmentScope xdg("XDG_DATA_HOME", home.path());
    EXPECT_EQ(GetWindowsDirectory(), home / "quorrel/windows");
}

TEST(GetComputerName, IsTheShortHostNameInCapitals)
{
    const std::string name = GetComputerName();
    ASSERT_FALSE(name.empty());
    // A short host name has no dot; the loop then checks that no lower-case letter is left.
    EXPECT_EQ(name.find('.'), std::string::npos);
    for (char c : name)
        EXPECT_FALSE(c >= 'a' && c <= 'z') << name;
}

} // namespace
