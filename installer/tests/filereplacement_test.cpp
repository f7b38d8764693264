/*
 * Tests replacing an installed file with its disc copy, either in one call through ReplaceFile or
 * in two steps through CFileReplacement, where Prepare stages a copy beside the target and
 * Complete puts it in place. Destroying a CFileReplacement without Complete is expected to drop
 * the staged copy and leave the target as it was. Each check reads back the contents, the
 * permission bits and the folder's listing, so a stray staged file fails the test. Two in-place
 * cases close the folder to new files and run as the file's owner, so Complete has to write into
 * the existing target.
 */
#include "closedfolder.h"
#include "filereplacement.h"
#include "testfiles.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorrel {

namespace {

// A product folder with one installed file and a disc folder with its new copy.
class FileReplacementTest : public ::testing::Test {
protected:
    // The source is 10000 bytes so that the 4096-byte FileSizeLimit further down cuts its write
    // off part way.
    void SetUp() override
    {
        MakeTestFolder(folder);
        WriteTestFile(target, "old contents", 0644);
        WriteTestFile(source, std::string(10000, 'n'), 0644);
    }

    TestFolder product;
    TestFolder disc;
    // Members are initialised in declaration order, so product and disc must stay declared above
    // these paths that are built from them.
    std::string folder = product / "Marlowby";
    std::string target = folder + "/ReadMe.txt";
    std::string source = disc / "ReadMe.txt";
};

// Mode 0540 gives the owner no write bit, yet the replacement is expected to succeed and keep 0540
// rather than take the source's 0755. The one-entry listing shows that no staged copy is left
// behind.
TEST_F(FileReplacementTest, ReplacesAReadOnlyTargetAndKeepsItsPermissions)
{
    ASSERT_EQ(chmod(source.c_str(), 0755), 0);
    ASSERT_EQ(chmod(target.c_str(), 0540), 0);
    std::string error;
    ASSERT_TRUE(ReplaceFile(source, target, &error)) << error;
    EXPECT_EQ(ReadTestFile(target), std::string(10000, 'n'));
    EXPECT_EQ(PermissionsOf(target), 0540u);
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"ReadMe.txt"});
}

// With no file at the target, the only permissions available are the source's, so 0555 is
// expected.
TEST_F(FileReplacementTest, ANewFileTakesTheSourcesPermissions)
{
    ASSERT_EQ(std::remove(target.c_str()), 0);
    ASSERT_EQ(chmod(source.c_str(), 0555), 0);
    ASSERT_TRUE(ReplaceFile(source, target));
    EXPECT_EQ(PermissionsOf(target), 0555u);
}

// lstat does not follow links, so S_ISREG proves the link itself was replaced by a regular file.
// The new file has the source's 0644, and the file the link pointed to keeps its contents and its
// 0444.
TEST_F(FileReplacementTest, ReplacesASymbolicLinkAndLeavesWhatItPointedTo)
{
    TestFolder elsewhere;
    WriteTestFile(elsewhere / "kept.txt", "kept", 0444);
    ASSERT_EQ(std::remove(target.c_str()), 0);
    ASSERT_EQ(symlink((elsewhere / "kept.txt").c_str(), target.c_str()), 0);

    ASSERT_TRUE(ReplaceFile(source, target));

    struct stat info {};
    ASSERT_EQ(lstat(target.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(ReadTestFile(target), std::string(10000, 'n'));
    EXPECT_EQ(PermissionsOf(target), 0644u);
    EXPECT_EQ(ReadTestFile(elsewhere / "kept.txt"), "kept");
    EXPECT_EQ(PermissionsOf(elsewhere / "kept.txt"), 0444u);
}

// The inner scope ends without Complete, so the destructor alone must remove the second entry seen
// during the scope.
TEST_F(FileReplacementTest, ACopyThatIsNotCompletedLeavesNothingBehind)
{
    {
        CFileReplacement copy;
        ASSERT_TRUE(copy.Prepare(source, target));
        EXPECT_EQ(FolderNames(folder).size(), 2u) << "the copy waits beside the target";
        EXPECT_EQ(ReadTestFile(target), "old contents");
    }
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"ReadMe.txt"});
    EXPECT_EQ(ReadTestFile(target), "old contents");
}

// Each case must fail, give a non-empty error, keep the old contents and leave only ReadMe.txt. In
// the missing-folder case the real target is checked, to show that a failure elsewhere does not
// touch it.
TEST_F(FileReplacementTest, AFailedCopyLeavesTheOldFileWholeAndNothingBehind)
{
    MakeTestFolder(disc / "a-folder");
    struct Failure {
        const char* name;
        std::string source;
        std::string target;
    };
    const Failure failures[] = {{"missing source", disc / "missing.txt", target},
                                {"source is a folder", disc / "a-folder", target},
                                {"missing folder", source, folder + "/no-such-folder/ReadMe.txt"}};
    for (const auto& failure : failures) {
        std::string error;
        EXPECT_FALSE(ReplaceFile(failure.source, failure.target, &error)) << failure.name;
        EXPECT_FALSE(error.empty()) << failure.name;
        EXPECT_EQ(ReadTestFile(target), "old contents") << failure.name;
        EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"ReadMe.txt"}) << failure.name;
    }
}

// Only ".quorrel-copy-Ab12Cd" goes, so the count is 1. The same prefix with a one-letter suffix,
// the name without its leading dot, and a folder are all kept. A folder that does not exist gives
// 0.
TEST(RemoveAbandonedCopies, RemovesOnlyTheFilesNamedAsCopies)
{
    TestFolder folder;
    WriteTestFile(folder / ".quorrel-copy-Ab12Cd", "half a copy");
    WriteTestFile(folder / ".quorrel-copy-x", "someone's file");
    WriteTestFile(folder / "quorrel-copy-Ab12Cd", "someone's file");
    MakeTestFolder(folder / ".quorrel-copy-Folder");
    EXPECT_EQ(RemoveAbandonedCopies(folder.path()), 1);
    EXPECT_EQ(FolderNames(folder.path()),
              (std::vector<std::string>{".quorrel-copy-Folder", ".quorrel-copy-x", "quorrel-copy-Ab12Cd"}));
    EXPECT_EQ(RemoveAbandonedCopies(folder / "missing"), 0);
}

// A clean-up run while Prepare's copy is staged must remove only the planted leftover (count 1).
// Complete must still find its own copy and install it.
TEST_F(FileReplacementTest, AnotherInstallersCleanUpRemovesOnlyAbandonedCopies)
{
    WriteTestFile(folder + "/.quorrel-copy-Ab12Cd", "left by a killed installer");
    CFileReplacement copy;
    ASSERT_TRUE(copy.Prepare(source, target));
    ASSERT_EQ(FolderNames(folder).size(), 3u) << "the staged copy stands beside the target";

    EXPECT_EQ(RemoveAbandonedCopies(folder), 1);
    std::string error;
    EXPECT_TRUE(copy.Complete(&error)) << error;
    EXPECT_EQ(ReadTestFile(target), std::string(10000, 'n'));
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"ReadMe.txt"});
}

// Keeps every file this process writes below `bytes`, so that a longer write fails half way.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored before the limit is lowered, so a write past the limit fails with "File
    // too large" instead of ending the test process. Only the soft limit changes, so the
    // destructor may raise it again.
    explicit FileSizeLimit(rlim_t bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is restored before the handler, so the small limit is never active while the
    // signal has its default action.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would restore the old limit and handler a second time.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int);
};

// The folder is closed to new files, so Prepare is expected to choose in-place writing. Complete
// then writes the 10000-byte source under a 4096-byte limit and fails part way. The error text and
// the read-back show that the old bytes were put back. The guards end with the scope, so the
// checks run without them.
TEST_F(FileReplacementTest, InPlaceAWriteThatFailsHalfWayGivesTheOldContentsBack)
{
    AFolderClosedToNewFiles closed(folder, {target}, {product.path(), disc.path()});
    bool written = true;
    std::string error;
    {
        AsTheFilesOwner user;
        FileSizeLimit limit(4096);
        CFileReplacement copy;
        ASSERT_TRUE(copy.Prepare(source, target, &error)) << error;
        EXPECT_TRUE(copy.InPlace());
        written = copy.Complete(&error);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(error, "cannot write " + target + " (its old contents are kept): File too large");
    EXPECT_EQ(ReadTestFile(target), "old contents");
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"ReadMe.txt"});
}

// With the target a link to a file outside and the folder closed to new files, the replacement
// must fail on the folder. It must not write through the link, and the outside file stays
// "outside".
TEST_F(FileReplacementTest, InPlaceASymbolicLinkIsNotFollowed)
{
    TestFolder elsewhere;
    const std::string outside = elsewhere / "ReadMe.txt";
    WriteTestFile(outside, "outside", 0666);
    ASSERT_EQ(std::remove(target.c_str()), 0);
    ASSERT_EQ(symlink(outside.c_str(), target.c_str()), 0);
    AFolderClosedToNewFiles closed(folder, {}, {product.path(), disc.path(), elsewhere.path()});
    std::string error;
    {
        AsTheFilesOwner user;
        EXPECT_FALSE(ReplaceFile(source, target, &error));
    }
    EXPECT_EQ(error, "cannot write in the folder of " + target + ": Permission denied");
    EXPECT_EQ(ReadTestFile(outside), "outside");
}

} // namespace

} // namespace quorrel
