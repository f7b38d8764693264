#pragma once
// tamberly-db run as a script runs it, for the tests of its commands.

#include <QProcessEnvironment>
#include <QStringList>
#include <string>
#include <sys/resource.h>

struct RunResult {
    int exitCode; // -1 when the tool crashed or was stopped by a signal
    std::string out, err;
};

// Runs tamberly-db with `arguments`, `input` on its standard input and the environment `env`
// (this one when empty). A `fileSizeLimit` stops the tool with SIGXFSZ as soon as it writes past
// it: an interruption at a point that does not depend on timing.
RunResult RunTool(const QStringList& arguments, const std::string& input = "", const QProcessEnvironment& env = {},
                  rlim_t fileSizeLimit = RLIM_INFINITY);
