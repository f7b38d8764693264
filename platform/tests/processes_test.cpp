/*
 * Checks that the process listing includes the running test itself, and that its entry is right.
 * Its program path must match the target of /proc/self/exe. Its modules must include libc with a
 * nonzero handle and must not repeat the program. The whole list must be sorted by process id.
 */
#include "processes.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(ListProcesses, ListsThisProcessWithItsProgramAndLibraries)
{
    ASSERT_TRUE(ProcessListingAvailable());
    char self[4096] = {};
    // readlink writes no terminating zero, so one byte of the zeroed buffer is kept free and self
    // stays a terminated string.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);

    const auto processes = ListProcesses();
    const auto me = std::find_if(processes.begin(), processes.end(),
                                 [](const ProcessInfo& p) { return p.processId == static_cast<uint32_t>(getpid()); });
    ASSERT_NE(me, processes.end());
    EXPECT_EQ(me->programPath, self);
    EXPECT_NE(me->programHandle, 0u);
    const bool hasLibc = std::any_of(me->modules.begin(), me->modules.end(), [](const ModuleInfo& m) {
        return m.path.find("libc.so") != std::string::npos && m.handle != 0;
    });
    EXPECT_TRUE(hasLibc);
    const bool programAmongModules = std::any_of(me->modules.begin(), me->modules.end(),
                                                 [&](const ModuleInfo& m) { return m.path == me->programPath; });
    EXPECT_FALSE(programAmongModules);
    EXPECT_TRUE(std::is_sorted(processes.begin(), processes.end(),
                               [](const auto& a, const auto& b) { return a.processId < b.processId; }));
}

} // namespace
