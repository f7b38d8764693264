#pragma once
// Outside programs that may hang (Samba's client programs talking to computers that do not
// answer) run under a deadline and can be ended at once from another thread. Each runs in a
// process group of its own, so that ending it ends whatever it started, and is killed by the
// system when the thread that started it goes (PR_SET_PDEATHSIG): a program killed with -9
// leaves no child behind.

#include <chrono>
#include <string>
#include <vector>

// A signal to end work from another thread: programs run with it are ended, waits on it wake.
// Cancel may be called from any thread, any number of times.
class Cancellation {
public:
    Cancellation();
    ~Cancellation();
    Cancellation(const Cancellation&) = delete;
    Cancellation& operator=(const Cancellation&) = delete;

    void Cancel();
    bool Cancelled() const;
    // Readable (for poll) once cancelled; -1 when the system gave no descriptor, and then only
    // Cancelled tells.
    int Descriptor() const { return fd_; }

private:
    int fd_ = -1;
};

using Deadline = std::chrono::steady_clock::time_point;

// A program to run: `arguments` are its whole argument list (the first its own name),
// `environment` ("NAME=value" each) replaces the caller's.
struct PipedProgram {
    std::string program; // a path
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    // A descriptor the program inherits as descriptor 3 (see sambalogin.h), or -1.
    int handedDescriptor = -1;
};

enum class PipedEnd {
    NotStarted, // the program could not be started
    Ended,      // it ended of itself: exitCode holds its exit code (-1 when a signal ended it)
    TimedOut,   // the deadline passed first: it was ended
    Cancelled,  // the cancellation came first: it was ended
};

struct PipedRun {
    PipedEnd end = PipedEnd::NotStarted;
    int exitCode = -1;
    std::string output; // its standard output and error together
};

// Runs `program` with standard input from /dev/null until it ends, `deadline` passes or `cancel`
// (when given) is cancelled, whichever is first; then its whole process group is killed and
// waited for. Returns at most a moment after the deadline or the cancellation. Any thread.
PipedRun RunPiped(const PipedProgram& program, Deadline deadline, const Cancellation* cancel = nullptr);

// Waits until `fd` is ready for `events` (poll's), the deadline passes or `cancel` is cancelled.
// Returns 1 when ready, 0 when the time is up, -2 when cancelled, -1 on an error (errno).
int PollUntil(int fd, short events, Deadline deadline, const Cancellation* cancel);
