/*
 * Checks SetFileAttributesNormal's permission change and refusal of symbolic links, and
 * CanOpenForReading's refusal of folders and missing files.
 */
#include "files.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(SetFileAttributesNormal, GivesTheOwnerWriteAccessAndKeepsTheRest)
{
    TestFolder folder;
    WriteTestFile(folder / "f", "x", 0555);
    // 0555 becomes 0755: only the owner's write bit is added.
    EXPECT_TRUE(SetFileAttributesNormal(folder / "f"));
    EXPECT_EQ(PermissionsOf(folder / "f"), 0755u);
    EXPECT_FALSE(SetFileAttributesNormal(folder / "missing"));
}

TEST(SetFileAttributesNormal, NeverFollowsASymbolicLink)
{
    TestFolder folder;
    TestFolder elsewhere;
    WriteTestFile(elsewhere / "f", "x", 0444);
    // The link points at a read-only file elsewhere; the call must fail and leave the target at
    // 0444.
    ASSERT_EQ(symlink((elsewhere / "f").c_str(), (folder / "link").c_str()), 0);
    EXPECT_FALSE(SetFileAttributesNormal(folder / "link"));
    EXPECT_EQ(PermissionsOf(elsewhere / "f"), 0444u);
}

TEST(CanOpenForReading, TakesFilesOnly)
{
    TestFolder folder;
    WriteTestFile(folder / "License.txt", "x");
    EXPECT_TRUE(CanOpenForReading(folder / "License.txt"));
    // A folder exists and can be read, yet is refused.
    EXPECT_FALSE(CanOpenForReading(folder.path()));
    EXPECT_FALSE(CanOpenForReading(folder / "missing.txt"));
}

} // namespace
