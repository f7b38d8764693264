/*
 * Keeps a stack of expected warning prefixes under one lock. Each guard pushes one,
 * ExpectedQtWarning counts the matches, and each guard's end pops it and fails the test if nothing
 * matched.
 */
#include "qtwarnings.h"

#include <QMutex>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

struct Expected {
    QString start;
    int seen = 0;
};

// Warnings may come from any thread.
QMutex g_lock;
std::vector<Expected> g_expected;

} // namespace

ExpectQtWarning::ExpectQtWarning(QString start)
{
    const QMutexLocker locked(&g_lock);
    g_expected.push_back({std::move(start)});
}

ExpectQtWarning::~ExpectQtWarning()
{
    const QMutexLocker locked(&g_lock);
    // This pops the last entry rather than this guard's own, so guards must end in reverse order
    // of creation, as scoped locals do.
    const Expected expected = g_expected.back();
    g_expected.pop_back();
    EXPECT_GT(expected.seen, 0) << "Qt never warned \"" << expected.start.toStdString() << "\"";
}

bool ExpectedQtWarning(const QString& message)
{
    const QMutexLocker locked(&g_lock);
    for (Expected& expected : g_expected)
        if (message.startsWith(expected.start)) {
            ++expected.seen;
            return true;
        }
    return false;
}
