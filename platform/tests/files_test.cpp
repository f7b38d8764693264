#include "files.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class CopyFileReplacingTest : public ::testing::Test {
protected:
    TestFolder folder;
    std::string source = folder / "new.exe";
    std::string target = folder / "old.exe";
};

TEST_F(CopyFileReplacingTest, ReplacesAReadOnlyTargetAndKeepsItsPermissions)
{
    WriteTestFile(source, "new contents", 0755);
    WriteTestFile(target, "old", 0540);

    std::string error;
    ASSERT_TRUE(CopyFileReplacing(source, target, &error)) << error;

    EXPECT_EQ(ReadTestFile(target), "new contents");
    EXPECT_EQ(PermissionsOf(target), 0540u);
    EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"new.exe", "old.exe"}));
}

TEST_F(CopyFileReplacingTest, ANewFileTakesTheSourcesPermissions)
{
    WriteTestFile(source, "new contents", 0555);
    ASSERT_TRUE(CopyFileReplacing(source, target));
    EXPECT_EQ(PermissionsOf(target), 0555u);
}

TEST_F(CopyFileReplacingTest, ReplacesASymbolicLinkAndLeavesWhatItPointedTo)
{
    TestFolder elsewhere;
    WriteTestFile(source, "new contents", 0755);
    WriteTestFile(elsewhere / "kept.exe", "kept", 0444);
    ASSERT_EQ(symlink((elsewhere / "kept.exe").c_str(), target.c_str()), 0);

    ASSERT_TRUE(CopyFileReplacing(source, target));

    struct stat info {};
    ASSERT_EQ(lstat(target.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(ReadTestFile(target), "new contents");
    EXPECT_EQ(PermissionsOf(target), 0755u);
    EXPECT_EQ(ReadTestFile(elsewhere / "kept.exe"), "kept");
    EXPECT_EQ(PermissionsOf(elsewhere / "kept.exe"), 0444u);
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

TEST(RemoveStaleCopies, RemovesOnlyTheTemporaryFilesOfCopies)
{
    TestFolder folder;
    WriteTestFile(folder / ".quorrel-copy-Ab12Cd", "half a copy");
    WriteTestFile(folder / ".quorrel-copy-x", "someone's file");
    WriteTestFile(folder / "quorrel-copy-Ab12Cd", "someone's file");
    MakeTestFolder(folder / ".quorrel-copy-Folder");
    EXPECT_EQ(RemoveStaleCopies(folder.path()), 1);
    EXPECT_EQ(FolderNames(folder.path()),
              (std::vector<std::string>{".quorrel-copy-Folder", ".quorrel-copy-x", "quorrel-copy-Ab12Cd"}));
    EXPECT_EQ(RemoveStaleCopies(folder / "missing"), 0);
}

TEST_F(CopyFileReplacingTest, AFailedCopyLeavesTheOldFileWholeAndNothingBehind)
{
    WriteTestFile(target, "old", 0644);
    MakeTestFolder(folder / "a-folder");
    struct Failure {
        const char* name;
        std::string source;
    };
    const Failure failures[] = {{"missing source", folder / "missing.exe"},
                                {"source is a folder", folder / "a-folder"}};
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

TEST(SetFileAttributesNormal, NeverFollowsASymbolicLink)
{
    TestFolder folder;
    TestFolder elsewhere;
    WriteTestFile(elsewhere / "f", "x", 0444);
    ASSERT_EQ(symlink((elsewhere / "f").c_str(), (folder / "link").c_str()), 0);
    EXPECT_FALSE(SetFileAttributesNormal(folder / "link"));
    EXPECT_EQ(PermissionsOf(elsewhere / "f"), 0444u);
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
