#include "capturefailures.h"
#include "failure.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// Work off the window's thread keeps its failures and notices; the window's thread, and any other,
// still reach the program's sinks meanwhile.
TEST(ThreadSinks, TakeWhatTheirThreadReportsAndNothingElse)
{
    CaptureFailures program;
    CaptureNotices programNotices;
    std::vector<std::string> kept;
    std::thread worker([&kept] {
        SetThreadFailureSink([&kept](const std::string& m) { kept.push_back("failure: " + m); });
        SetThreadNoticeSink([&kept](const std::string& m) { kept.push_back("notice: " + m); });
        ReportFailure("locked");
        ReportNotice("in the -wal");
    });
    worker.join();
    ReportFailure("on the window's thread");
    std::thread([] { ReportFailure("another thread"); }).join();

    EXPECT_EQ(kept, (std::vector<std::string>{"failure: locked", "notice: in the -wal"}));
    EXPECT_EQ(program.messages(), (std::vector<std::string>{"on the window's thread", "another thread"}));
    EXPECT_TRUE(programNotices.messages.empty());
}

} // namespace
