/*
 * Starts a test program and polls the process list until it shows loaded modules for that id.
 * Stop, or destruction, kills the program and waits for it.
 */
#include "testprograms.h"

#include "processes.h"
#include "programs.h"

#include <chrono>
#include <gtest/gtest.h>
#include <signal.h>
#include <thread>

namespace {

bool HasLoadedLibraries(int id)
{
    // A listed process with no modules counts the same as an unlisted one: not ready yet.
    for (const auto& process : ListProcesses())
        if (process.processId == static_cast<uint32_t>(id))
            return !process.modules.empty();
    return false;
}

} // namespace

RunningTestProgram::RunningTestProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> all{program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    id_ = StartProgramWithArguments(program, all);
    EXPECT_GT(id_, 0) << program << " did not start";
    if (id_ <= 0)
        return;
    // Generous: a loaded machine may take a while; a loaded program answers at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls every 5 ms until modules appear or the 30-second deadline passes.
    while (!HasLoadedLibraries(id_) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Checked once more after the loop, so a timeout fails the test rather than hanging it.
    EXPECT_TRUE(HasLoadedLibraries(id_)) << program << " started but never loaded its libraries";
}

RunningTestProgram::~RunningTestProgram() { Stop(); }

void RunningTestProgram::Stop()
{
    if (id_ > 0) {
        kill(id_, SIGKILL);
        WaitForProgram(id_);
    }
    // The -1 makes a later Stop, or the destructor after an explicit Stop, do nothing.
    id_ = -1;
}
