// Work run off the caller's thread and handed back on the context's thread.

#include "background.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr int kBound = 10'000; // ms: far above any wait here, far below a hang

TEST(Background, TheResultComesBackOnTheContextsThreadAfterTheCall)
{
    QObject context;
    QThread* worker = nullptr;
    QThread* calledOn = nullptr;
    int result = 0;
    RunThenCallback(
        &context,
        [&worker](BackgroundWork&) {
            worker = QThread::currentThread();
            return 42;
        },
        [&](int value) {
            calledOn = QThread::currentThread();
            result = value;
        });
    // The callback reaches the context through a queued event, and no event loop has run yet.
    EXPECT_EQ(result, 0) << "never inside the call";
    // qWaitFor runs the event loop, which delivers the queued callback.
    ASSERT_TRUE(QTest::qWaitFor([&] { return result != 0; }, kBound));
    EXPECT_EQ(result, 42);
    EXPECT_EQ(calledOn, context.thread());
    EXPECT_NE(worker, context.thread());
}

TEST(Background, PostedStepsComeInOrderBeforeTheResult)
{
    QObject context;
    std::vector<int> seen;
    const BackgroundTask task = RunThenCallback(
        &context,
        [&seen](BackgroundWork& work) {
            for (int step = 1; step <= 3; ++step)
                work.Post([&seen, step] { seen.push_back(step); });
            return 4;
        },
        [&seen](int last) { seen.push_back(last); });
    // The final posted step clears the link, and that step is posted after the callback. So
    // Running stays true until the callback has run.
    EXPECT_TRUE(task.Running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !task.Running(); }, kBound));
    // Steps 1 to 3 are posted before the callback's own post, and queued events arrive in posting
    // order, so 4 comes last.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

TEST(Background, AClosedContextGetsNothingAndItsWorkIsCancelled)
{
    auto context = std::make_unique<QObject>();
    std::atomic<bool> started{false};
    std::atomic<bool> sawCancel{false};
    std::atomic<bool> ended{false};
    bool called = false;
    RunThenCallback(
        context.get(),
        [&](BackgroundWork& work) {
            started = true;
            // Blocks until cancelled, as a fetch from a computer that never answers would.
            sawCancel = PollUntil(-1, 0, Deadline::max(), &work.Cancel()) == -2;
            // The link is already gone by now, so this post is skipped.
            work.Post([&called] { called = true; });
            ended = true;
            return 1;
        },
        [&called](int) { called = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, kBound));
    // The link is the context's child. Its destructor clears the link under the lock and then
    // cancels, which releases the poll.
    context.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.load(); }, kBound));
    // Delivers anything still queued; nothing should reach the cleared link.
    QCoreApplication::processEvents();
    EXPECT_TRUE(sawCancel);
    EXPECT_FALSE(called);
}

TEST(Background, CancelEndsTheWorkAndTheCallbackStillComes)
{
    QObject context;
    std::atomic<bool> started{false};
    int result = 0;
    const BackgroundTask task = RunThenCallback(
        &context,
        [&started](BackgroundWork& work) {
            started = true;
            return PollUntil(-1, 0, Deadline::max(), &work.Cancel());
        },
        [&result](int polled) { result = polled; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, kBound));
    // The context still lives, so the link stays and the callback comes with what the poll
    // returned.
    task.Cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return result != 0; }, kBound));
    EXPECT_EQ(result, -2);
}

} // namespace
