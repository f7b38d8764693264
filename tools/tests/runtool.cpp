/*
 * Starts tamberly-db as a child process with the given arguments, environment and file size limit,
 * writes `input` to it, and closes its standard input so it sees the end. It waits up to a minute,
 * then returns the exit code and both output streams.
 */
#include "runtool.h"

#include <QProcess>

RunResult RunTool(const QStringList& arguments, const std::string& input, const QProcessEnvironment& env,
                  rlim_t fileSizeLimit)
{
    QProcess tool;
    if (!env.isEmpty())
        tool.setProcessEnvironment(env);
    // The modifier runs in the child before exec, so the limit binds only the tool.
    tool.setChildProcessModifier([fileSizeLimit] {
        if (fileSizeLimit != RLIM_INFINITY) {
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
    });
    tool.start(TAMBERLY_DB, arguments);
    tool.write(input.c_str());
    tool.closeWriteChannel();
    tool.waitForFinished(60000);
    const int exitCode = tool.exitStatus() == QProcess::CrashExit ? -1 : tool.exitCode();
    return {exitCode, tool.readAllStandardOutput().toStdString(), tool.readAllStandardError().toStdString()};
}
