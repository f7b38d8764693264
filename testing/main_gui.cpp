#include "qtwarnings.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// Warnings that are no fault of the code under test. Every other warning fails the test that
// caused it, as QTest::failOnWarning does: "QObject::connect: No such signal" is a fault, not a
// line in a log. A test that provokes a warning on purpose expects it (qtwarnings.h).
const char* const kKnownWarnings[] = {
    // The offscreen platform has no window manager: no shaped windows, raising, grabbing the
    // keyboard or size hints; it says so for every window that asks.
    "This plugin does not support ",
    // Tests run without a desktop session.
    "QStandardPaths: XDG_RUNTIME_DIR not set",
};

bool Known(const QString& message)
{
    for (const char* known : kKnownWarnings)
        if (message.startsWith(QLatin1String(known)))
            return true;
    return false;
}

void FailOnUnexpectedWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (Known(message) || ExpectedQtWarning(message))
        return;
    g_defaultHandler(type, context, message);
    const bool warning = type == QtWarningMsg || type == QtCriticalMsg;
    if (warning && ::testing::UnitTest::GetInstance()->current_test_info())
        ADD_FAILURE() << "unexpected Qt warning: " << message.toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    g_defaultHandler = qInstallMessageHandler(FailOnUnexpectedWarnings);
    // Windows are driven headless; a developer may still override the platform to watch them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
