#include "files.h"
#include "programs.h"
#include "runningprocesses.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace {

// A real process running under the name of an upgrade item: a copy of sleep called Marlowby.exe.
class RunningProgram {
public:
    explicit RunningProgram(const std::string& folder)
    {
        const std::string program = folder + "/Marlowby.exe";
        EXPECT_TRUE(CopyFileReplacing("/bin/sleep", program));
        id_ = StartProgram("\"" + program + "\" 300", {});
        EXPECT_GT(id_, 0);
    }
    ~RunningProgram() { Stop(); }
    void Stop()
    {
        if (id_ > 0) {
            kill(id_, SIGKILL);
            WaitForProgram(id_);
        }
        id_ = -1;
    }

private:
    int id_ = -1;
};

TEST(CRunningProcesses, FindsAProgramByItsFileNameInAnyCaseAndFolder)
{
    TestFolder folder;
    RunningProgram program(folder.path());
    CRunningProcesses processes;
    ASSERT_EQ(processes.GetSource(), CRunningProcesses::Source::ProcessFileSystem);

    EXPECT_TRUE(processes.IsProgramRunning("Marlowby.exe"));
    EXPECT_TRUE(processes.IsProgramRunning("MARLOWBY.EXE")) << "the comparison ignores case";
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
        if (entry.processId != static_cast<uint32_t>(getpid()))
            continue;
        selfFound = true;
        EXPECT_NE(entry.path.find("installer_tests"), std::string::npos) << entry.path;
        EXPECT_FALSE(entry.modules.empty());
    }
    EXPECT_TRUE(selfFound);
}

} // namespace
