/*
 * Checks CRunningProcesses against the live system: one test runs a copy of sleep named like the
 * product's program and asks for it by file name, and the other walks the whole list to find the
 * test process itself with its path and loaded modules.
 */
#include "filereplacement.h"
#include "runningprocesses.h"
#include "testfiles.h"
#include "testprograms.h"

#include <gtest/gtest.h>

namespace quorrel {

namespace {

// A real process running under the name of an upgrade item: a copy of sleep called Marlowby.exe.
std::string SleepCalledMarlowby(const std::string& folder)
{
    // The copy sits in a temporary test folder, so the lookups below must match on the file name
    // alone, whatever the folder.
    const std::string program = folder + "/Marlowby.exe";
    EXPECT_TRUE(ReplaceFile("/bin/sleep", program));
    return program;
}

TEST(CRunningProcesses, FindsAProgramByItsFileNameInAnyCaseAndFolder)
{
    TestFolder folder;
    RunningTestProgram program(SleepCalledMarlowby(folder.path()), {"300"});
    CRunningProcesses processes;
    ASSERT_EQ(processes.GetSource(), CRunningProcesses::Source::ProcessFileSystem);

    EXPECT_TRUE(processes.IsProgramRunning("Marlowby.exe"));
    EXPECT_TRUE(processes.IsProgramRunning("MARLOWBY.EXE")) << "the comparison ignores case";
    // The whole file name must match, so the name without its extension is not a hit.
    EXPECT_FALSE(processes.IsProgramRunning("Marlowby"));
    EXPECT_FALSE(processes.IsProgramRunning("libc.so.6")) << "a library is never a running program";
    EXPECT_GT(processes.Count(), 1);

    program.Stop();
    EXPECT_FALSE(processes.IsProgramRunning("Marlowby.exe")) << "every question lists the processes afresh";
}

TEST(CRunningProcesses, ListsEachProcessWithItsModules)
{
    CRunningProcesses processes;
    processes.Refresh();
    bool selfFound = false;
    for (int i = 0; i < processes.Count(); ++i) {
        const auto& entry = processes.Entry(i);
        // getpid returns a signed pid_t, so it is cast to the entry's unsigned type before the
        // comparison.
        if (entry.processId != static_cast<uint32_t>(getpid()))
            continue;
        selfFound = true;
        EXPECT_NE(entry.path.find("installer_tests"), std::string::npos) << entry.path;
        EXPECT_FALSE(entry.modules.empty());
    }
    EXPECT_TRUE(selfFound);
}

} // namespace

} // namespace quorrel
