/*
 * Tests starting programs from a command line. The test folder holds an executable shell script
 * that writes its arguments to args.txt and exits with 7, a plain text file and an empty
 * subfolder. The tests cover lookup in the named folders and then PATH, splitting arguments with
 * quotes, waiting for a program exactly once, and refusing anything that cannot run.
 */
#include "programs.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

// A program that writes its arguments, one a line, to args.txt beside it and exits with 7.
const char* kEchoScript =
    "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\nexit 7\n";

class ProgramsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeTestFolder(disc / "sub");
        WriteTestFile(disc / "Tool.exe", kEchoScript, 0755);
        WriteTestFile(disc / "Text.txt", "not a program", 0644);
    }
    TestFolder disc;
};

TEST_F(ProgramsTest, StartsAProgramFoundInTheGivenFoldersAndWaitsForItsExitCode)
{
    // The quotes are dropped but the blanks inside them are kept, so the script gets "/C:dasetup
    // /N " as one argument with its trailing blank. The sub folder is searched first and has no
    // Tool.exe, so the tool is found in the second folder.
    const int id = StartProgram("Tool.exe /Q /C:\"dasetup /N \"", {disc / "sub", disc.path()});
    ASSERT_GT(id, 0);
    EXPECT_EQ(WaitForProgram(id), 7);
    EXPECT_EQ(ReadTestFile(disc / "args.txt"), "/Q\n/C:dasetup /N \n");
    EXPECT_EQ(WaitForProgram(id), -1) << "a program is waited for once";
}

TEST_F(ProgramsTest, RefusesWhatCannotBeStarted)
{
    EXPECT_EQ(StartProgram("Missing.exe /Q", {disc.path()}), -1);
    EXPECT_EQ(StartProgram("Text.txt", {disc.path()}), -1);
    EXPECT_EQ(StartProgram("   ", {disc.path()}), -1);
    EXPECT_EQ(FindProgram("Tool.exe", {disc / "sub"}), "") << "the program's folder is not searched unless named";
    EXPECT_EQ(FindProgram("sh", {}).empty(), false) << "PATH is searched last";
}

TEST_F(ProgramsTest, OpenRunsAnExecutableFileAndRefusesAnyOther)
{
    const int id = OpenFile(disc / "Tool.exe");
    ASSERT_GT(id, 0);
    EXPECT_EQ(WaitForProgram(id), 7);
    // Opened with no arguments, the script's loop writes nothing, so args.txt exists but is empty.
    EXPECT_EQ(ReadTestFile(disc / "args.txt"), "");

    EXPECT_EQ(OpenFile(disc / "Text.txt"), -1);
    EXPECT_EQ(OpenFile(disc / "Missing.exe"), -1);
    EXPECT_EQ(OpenFile(disc / "sub"), -1);
}

} // namespace
