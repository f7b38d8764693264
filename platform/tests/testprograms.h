#pragma once
// A program that a test starts and that must be seen running (an upgrade item's program).

#include <string>
#include <vector>

// Starts `program` with `arguments` (after its own name) and returns only once the process lists
// the libraries it loaded: a process is listed from the moment exec begins, before the loader
// maps anything, and a question asked in that gap sees a program with no modules. Stops the
// program (kill, then wait) when it goes. A program that does not start or load fails the test.
class RunningTestProgram {
public:
    RunningTestProgram(const std::string& program, const std::vector<std::string>& arguments);
    ~RunningTestProgram();
    RunningTestProgram(const RunningTestProgram&) = delete;
    RunningTestProgram& operator=(const RunningTestProgram&) = delete;

    void Stop();
    int id() const { return id_; }

private:
    int id_ = -1;
};
