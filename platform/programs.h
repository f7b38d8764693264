#pragma once
// Starting programs and waiting for them (the stand-in for CreateProcess, WaitForSingleObject
// and the shell's "open").

#include <string>
#include <vector>

// Finds the program that a command line's first word names. A name holding "/" is taken as it
// is; a bare name is looked for in each of `folders` in turn and then in the folders of PATH.
// Returns the path of the first executable file found, or "" when there is none.
std::string FindProgram(const std::string& name, const std::vector<std::string>& folders);

// The folder of the running program itself ("" when it cannot be read).
std::string RunningProgramFolder();

// Starts the program of `commandLine` (split by the Windows rules, see commandline.h; the
// program found by FindProgram with `searchFolders`) in the caller's working folder and
// environment. Returns the started program's id, or -1 when it cannot be started (not found,
// not executable, no resources).
int StartProgram(const std::string& commandLine, const std::vector<std::string>& searchFolders);

// Starts `program` (a path; not searched for) with `arguments` as its whole argument list, the
// first being the name it sees itself under, in the caller's working folder and environment.
// Returns the started program's id, or -1 when it cannot be started.
int StartProgramWithArguments(const std::string& program, const std::vector<std::string>& arguments);

// Starts `program` (a path) with `arguments` (the first being its own name) and its standard
// output and error into one pipe, whose reading end (close-on-exec) goes to `*output`; its
// standard input comes from the descriptor `input`, or /dev/null for -1. `environment` ("NAME=value"
// each), when given, replaces the caller's. Returns the program's id, which the caller waits for
// with waitpid, or -1 (then `*output` is untouched) when it cannot be started.
int StartProgramPiped(const std::string& program, const std::vector<std::string>& arguments, int* output,
                      int input = -1, const std::vector<std::string>* environment = nullptr);
// Waits, without a time limit, until the started program ends. Returns its exit code, 128 plus
// the signal number when a signal ended it, or -1 when `id` is not a program this process
// started and has not waited for yet.
int WaitForProgram(int id);

// The shell's "open" of a file: runs `path` (with no arguments) when it is an executable file,
// and does not wait for it. Returns the program's id (WaitForProgram may be called with it), or
// -1 when the file is missing or is not executable. Programs opened this way and never waited
// for are reaped at the next start, so none is left as a zombie for long.
int OpenFile(const std::string& path);

// The texts as the list of pointers that ends in nullptr, as exec and posix_spawn take them; they
// point into `texts`, which must outlive them.
std::vector<char*> ExecPointers(const std::vector<std::string>& texts);
