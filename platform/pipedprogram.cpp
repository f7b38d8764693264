#include "pipedprogram.h"

#include "programs.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

Cancellation::Cancellation() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

Cancellation::~Cancellation()
{
    if (fd_ >= 0)
        close(fd_);
}

void Cancellation::Cancel()
{
    const uint64_t one = 1;
    // The count only grows; a full counter (never reached) still reads as cancelled.
    [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof one);
}

bool Cancellation::Cancelled() const
{
    pollfd wait{fd_, POLLIN, 0};
    return fd_ >= 0 && poll(&wait, 1, 0) == 1;
}

int PollUntil(int fd, short events, Deadline deadline, const Cancellation* cancel)
{
    for (;;) {
        if (cancel && cancel->Cancelled())
            return -2;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return 0;
        pollfd waits[2] = {{fd, events, 0}, {cancel ? cancel->Descriptor() : -1, POLLIN, 0}};
        const int ready = poll(waits, 2, static_cast<int>(std::min<long long>(left.count(), 60'000)));
        if (ready < 0 && errno != EINTR)
            return -1;
        if (ready > 0 && waits[1].revents)
            return -2;
        if (ready > 0)
            return 1;
    }
}

namespace {

// Between fork and exec only calls that are safe in a child of a threaded process.
// A failure before the program runs is written as errno to `failed` (close-on-exec: the parent
// reads nothing once the program runs).
[[noreturn]] void BecomeProgram(const PipedProgram& program, char* const* argv, char* const* envp, int output,
                                int failed, pid_t parent)
{
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have gone before the line above took effect.
    if (getppid() != parent)
        _exit(127);
    const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    bool ready = devNull >= 0 && dup2(output, 1) >= 0 && dup2(output, 2) >= 0 && dup2(devNull, 0) >= 0;
    // dup2 onto itself keeps close-on-exec.
    if (ready && program.handedDescriptor == 3)
        ready = fcntl(3, F_SETFD, 0) == 0;
    else if (ready && program.handedDescriptor >= 0)
        ready = dup2(program.handedDescriptor, 3) >= 0;
    if (ready)
        execve(program.program.c_str(), argv, envp);
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(failed, &error, sizeof error);
    _exit(127);
}

// Whether the child reached its program (reads until the status pipe closes).
bool Started(int failed)
{
    int error = 0;
    ssize_t got;
    while ((got = read(failed, &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(failed);
    return got == 0;
}

void EndGroup(pid_t id)
{
    // The group first, then the program itself in case it had not yet made the group.
    kill(-id, SIGKILL);
    kill(id, SIGKILL);
}

int Reap(pid_t id)
{
    int status = 0;
    while (waitpid(id, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

PipedRun RunPiped(const PipedProgram& program, Deadline deadline, const Cancellation* cancel)
{
    PipedRun run;
    int ends[2];
    int status[2];
    // Close-on-exec, so that programs started at the same time on other threads hold no end of them.
    if (pipe2(ends, O_CLOEXEC) != 0)
        return run;
    if (pipe2(status, O_CLOEXEC) != 0) {
        close(ends[0]);
        close(ends[1]);
        return run;
    }
    const std::vector<char*> argv = ExecPointers(program.arguments);
    const std::vector<char*> envp = ExecPointers(program.environment);
    const pid_t parent = getpid();
    const pid_t id = fork();
    if (id == 0)
        BecomeProgram(program, argv.data(), envp.data(), ends[1], status[1], parent);
    close(ends[1]);
    close(status[1]);
    // Both sides set the group, so that it exists whichever runs first.
    if (id > 0)
        setpgid(id, id);
    if (id < 0 || !Started(status[0])) {
        close(ends[0]);
        if (id > 0)
            Reap(id);
        if (id < 0)
            close(status[0]);
        return run;
    }
    run.end = PipedEnd::Ended;
    char buffer[4096];
    for (;;) {
        const int ready = PollUntil(ends[0], POLLIN, deadline, cancel);
        if (ready == 0 || ready == -2) {
            run.end = ready == 0 ? PipedEnd::TimedOut : PipedEnd::Cancelled;
            EndGroup(id);
            break;
        }
        const ssize_t got = ready > 0 ? read(ends[0], buffer, sizeof buffer) : -1;
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        run.output.append(buffer, static_cast<size_t>(got));
    }
    close(ends[0]);
    // What the program left running in its group goes with it.
    kill(-id, SIGKILL);
    run.exitCode = Reap(id);
    return run;
}
