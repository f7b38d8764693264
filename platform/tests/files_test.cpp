#include "files.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

class CopyFileReplacingTest : public ::testing::Test {
protected:
    TestFolder folder;
    std::string source = folder / "new.exe";
    std::string target = folder / "old.exe";
};

TEST_F(CopyFileReplacingTest, ReplacesAReadOnlyTargetAndKeepsTheSourcesPermissions)
{
    WriteTestFile(source, "new contents", 0555);
    WriteTestFile(target, "old", 0444);

    std::string error;
    ASSERT_TRUE(CopyFileReplacing(source, target, &error)) << error;

    EXPECT_EQ(ReadTestFile(target), "new contents");
    EXPECT_EQ(PermissionsOf(target), 0555u);
    EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"new.exe", "old.exe"}));
}

TEST_F(CopyFileReplacingTest, AStagedCopyThatIsNotCommittedLeavesNothingBehind)
{
    WriteTestFile(source, "new contents");
    WriteTestFile(target, "old");
    {
        StagedCopy copy;
        ASSERT_TRUE(copy.Stage(source, target));
        EXPECT_EQ(FolderNames(folder.path()).size(), 3u) << "the copy waits beside the target";
        EXPECT_EQ(ReadTestFile(target), "old");
    }
    EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"new.exe", "old.exe"}));
    EXPECT_EQ(ReadTestFile(target), "old");
}

TEST_F(CopyFileReplacingTest, AFailedCopyLeavesTheOldFileWholeAndNothingBehind)
{
    WriteTestFile(target, "old", 0644);
    MakeTestFolder(folder / "a-folder");
    struct Failure {
        const char* name;
        std::string source;
    };
    const Failure failures[] = {{"missing source", folder / "missing.exe"}, {"source is a folder", folder / "a-folder"}};
    for (const auto& failure : failures) {
        std::string error;
        EXPECT_FALSE(CopyFileReplacing(failure.source, target, &error)) << failure.name;
        EXPECT_FALSE(error.empty()) << failure.name;
        EXPECT_EQ(ReadTestFile(target), "old") << failure.name;
        EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"a-folder", "old.exe"})) << failure.name;
    }
}

TEST_F(CopyFileReplacingTest, FailsIntoAMissingFolder)
{
    WriteTestFile(source, "x");
    EXPECT_FALSE(CopyFileReplacing(source, folder / "no-such-folder/x.exe"));
}

TEST(SetFileAttributesNormal, GivesTheOwnerWriteAccessAndKeepsTheRest)
{
    TestFolder folder;
    WriteTestFile(folder / "f", "x", 0555);
    EXPECT_TRUE(SetFileAttributesNormal(folder / "f"));
    EXPECT_EQ(PermissionsOf(folder / "f"), 0755u);
    EXPECT_FALSE(SetFileAttributesNormal(folder / "missing"));
}

TEST(CanOpenForReading, TakesFilesOnly)
{
    TestFolder folder;
    WriteTestFile(folder / "License.txt", "x");
    EXPECT_TRUE(CanOpenForReading(folder / "License.txt"));
    EXPECT_FALSE(CanOpenForReading(folder.path()));
    EXPECT_FALSE(CanOpenForReading(folder / "missing.txt"));
}

} // namespace
