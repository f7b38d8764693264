// Outside programs run under a deadline, ended with their children on cancellation, handed a
// login that never rests in a file.

#include "pipedprogram.h"
#include "sambalogin.h"
#include "testfiles.h"

#include <QTest>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::steady_clock;

constexpr int kBound = 10'000; // ms: far below the programs' own minute

// Runs the script with only PATH in the environment. handed is a descriptor given to the program,
// or -1 for none.
PipedProgram Shell(const std::string& script, int handed = -1)
{
    return {"/bin/sh", {"sh", "-c", script}, {"PATH=/usr/bin:/bin"}, handed};
}

// Dead: no such process, or one that has ended and waits to be reaped.
bool Gone(int id)
{
    // In /proc/<id>/stat the state letter follows the closing parenthesis of the command name, so
    // ") Z" marks a process that has ended but not been reaped.
    const auto stat = ReadTestFile("/proc/" + std::to_string(id) + "/stat");
    return !stat || stat->find(") Z") != std::string::npos;
}

TEST(PipedProgram, GivesTheOutputAndExitCodeOfAProgramThatEnds)
{
    // Standard error goes into the same output as standard output, in the order written, and the
    // exit code is kept.
    const PipedRun run = RunPiped(Shell("echo out; echo err >&2; exit 3"), steady_clock::now() + seconds(60));
    EXPECT_EQ(run.end, PipedEnd::Ended);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.output, "out\nerr\n");
}

TEST(PipedProgram, AMissingProgramIsNotStarted)
{
    const PipedRun run = RunPiped({"/no/such/program", {"x"}, {}, -1}, steady_clock::now() + seconds(60));
    EXPECT_EQ(run.end, PipedEnd::NotStarted);
}

struct EndingCase {
    const char* name;
    PipedEnd end;
};

class EndingAHangingProgram : public ::testing::TestWithParam<EndingCase> {};

// The program starts a child of its own, writes its number to a file, and waits a minute.
TEST_P(EndingAHangingProgram, EndsItAndItsChildrenAtOnce)
{
    TestFolder folder;
    const std::string running = folder / "running";
    Cancellation cancel;
    // TimedOut comes from a one-second deadline. Cancelled comes from a thread that waits for the
    // child's number file and then cancels, under a 60-second deadline that must not be reached.
    const bool byDeadline = GetParam().end == PipedEnd::TimedOut;
    const auto deadline = steady_clock::now() + (byDeadline ? milliseconds(1000) : seconds(60));
    std::thread canceller;
    if (!byDeadline)
        canceller = std::thread([&cancel, running] {
            const auto bound = steady_clock::now() + milliseconds(kBound);
            while (!ReadTestFile(running) && steady_clock::now() < bound)
                std::this_thread::yield();
            cancel.Cancel();
        });
    const auto started = steady_clock::now();
    // The child's number goes to a .new file and is then renamed, so the reading thread never sees
    // half a number.
    const PipedRun run =
        RunPiped(Shell("sleep 60 & echo $! > " + running + ".new; mv " + running + ".new " + running + "; wait"),
                 deadline, &cancel);
    const auto took = steady_clock::now() - started;
    if (canceller.joinable())
        canceller.join();

    EXPECT_EQ(run.end, GetParam().end);
    // Either way the run must end in under five seconds. The background child must be gone too,
    // not just the shell.
    EXPECT_LT(took, seconds(5));
    const int child = std::stoi(ReadTestFile(running).value_or("0"));
    ASSERT_GT(child, 0);
    EXPECT_TRUE(QTest::qWaitFor([child] { return Gone(child); }, kBound)) << "the program's child " << child;
}

const EndingCase kEndings[] = {{"ByTheDeadline", PipedEnd::TimedOut}, {"ByCancelling", PipedEnd::Cancelled}};

INSTANTIATE_TEST_SUITE_P(Piped, EndingAHangingProgram, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PipedProgram, ACancelledCancellationStartsNothingThatLasts)
{
    Cancellation cancel;
    cancel.Cancel();
    EXPECT_TRUE(cancel.Cancelled());
    // A cancellation set before the call must give Cancelled rather than wait out the sleep.
    const PipedRun run = RunPiped(Shell("sleep 60"), steady_clock::now() + seconds(60), &cancel);
    EXPECT_EQ(run.end, PipedEnd::Cancelled);
}

TEST(SambaLogin, TheProgramReadsTheLoginFromItsDescriptorAndNoFileHoldsIt)
{
    TestFolder temporary;
    // TMPDIR points at an empty folder that is checked afterwards, showing that no temporary file
    // held the login.
    const EnvironmentScope tmpdir("TMPDIR", temporary.path());
    const SambaLogin login("ANNA", "CLUB", "Corn'flower #7");
    ASSERT_TRUE(login.Fits());
    ASSERT_GE(login.Descriptor(), 0);
    // Read twice, as a program that opens the file again would.
    const std::string script = std::string("cat ") + SambaLogin::kPath + "; cat " + SambaLogin::kPath;
    // The program reaches the login through SambaLogin::kPath on the handed descriptor, and both
    // reads must give the whole text.
    const PipedRun run = RunPiped(Shell(script, login.Descriptor()), steady_clock::now() + seconds(60));
    // The login text is username, password and domain lines, in that order.
    const std::string text = "username = ANNA\npassword = Corn'flower #7\ndomain = CLUB\n";
    EXPECT_EQ(run.output, text + text);
    EXPECT_EQ(FolderNames(temporary.path()), std::vector<std::string>{});
}

struct UnfitLoginCase {
    const char* name;
    const char* user;
    const char* password;
};

class UnfitLogin : public ::testing::TestWithParam<UnfitLoginCase> {};

TEST_P(UnfitLogin, HasNoDescriptor)
{
    // Each case puts a line break or a leading blank into the login. Such a login does not fit and
    // gets descriptor -1.
    const SambaLogin login(GetParam().user, "", GetParam().password);
    EXPECT_FALSE(login.Fits());
    EXPECT_EQ(login.Descriptor(), -1);
}

const UnfitLoginCase kUnfitLogins[] = {
    {"LineBreakInTheUser", "ANNA\npassword = x", "secret"},
    {"LineBreakInThePassword", "ANNA", "se\rcret"},
    {"PasswordBeginningWithABlank", "ANNA", " secret"},
};

INSTANTIATE_TEST_SUITE_P(Samba, UnfitLogin, ::testing::ValuesIn(kUnfitLogins),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
