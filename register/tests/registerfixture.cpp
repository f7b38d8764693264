/*
 * Holds the shared fixture for the main-window tests. SetUp makes the register's folder current,
 * sets the program title, routes failures to message boxes and records every message request,
 * answering each with Ok; TearDown closes the window and undoes these steps. Open makes a new
 * window on each call with a fixed clock, and the helpers act on that window, so a test must call
 * Open before using them.
 */
#include "registerfixture.h"

#include "demoregister.h"
#include "failure.h"
#include "failuremessages.h"
#include "windowdriver.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>

void RegisterWindowTest::SetUp()
{
    // The previous folder is saved for TearDown; the register's folder must be current while the
    // test runs because messages name it.
    previousFolder_ = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(reg.folder()));
    SetProgramTitle("Items List");
    ShowFailuresInMessageBoxes();
    previousHandler_ = SetMessageHandler([this](const MessageRequest& request) {
        messages.push_back(request);
        return QMessageBox::Ok;
    });
    if (OnServer())
        reg.MoveToServer();
}

void RegisterWindowTest::TearDown()
{
    // The window is destroyed first, while the message handler and sinks it may still call are
    // installed.
    window.reset();
    SetMessageHandler(previousHandler_);
    SetFailureSink({});
    SetNoticeSink({});
    QDir::setCurrent(previousFolder_);
}

void RegisterWindowTest::UseDemoRegister(int assets)
{
    // The existing file is removed so the demo register is created fresh with the asked number of
    // assets.
    std::remove(reg.path().c_str());
    std::string error;
    ASSERT_TRUE(CreateDemoRegister(reg.path(), {assets, "2026-12-16"}, error)) << error;
}

CTamberlyDlg& RegisterWindowTest::Open(const QDateTime& now)
{
    // Replacing the pointer destroys any window from an earlier Open.
    window = std::make_unique<CTamberlyDlg>();
    // The clock always returns `now`, so every time the window stamps is the one given.
    window->SetClock([now] { return now; });
    window->show();
    return *window;
}

void RegisterWindowTest::OpenActive()
{
    Open();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

void RegisterWindowTest::Click(ControlId id) { ::Click(*window, id); }

void RegisterWindowTest::Type(ControlId id, const QString& text) { ::Type(*window, id, text); }

void RegisterWindowTest::Choose(ControlId listId, const QString& entry) { ::Choose(*window, listId, entry); }

QString RegisterWindowTest::Text(ControlId id) const { return window->TextOf(id); }

QAction* RegisterWindowTest::SystemMenuItem(const QString& text) const
{
    for (QAction* action : window->SystemMenu()->actions())
        if (action->text() == text)
            return action;
    // The text must match exactly, including '&'. With no match the test is marked failed and null
    // is returned.
    ADD_FAILURE() << "no menu item " << text.toStdString();
    return nullptr;
}

bool RegisterWindowTest::Visible(ControlId id) const
{
    QWidget* control = window->Control(id);
    // A missing control fails the test but returns false, so a loop over many controls goes on
    // checking the rest.
    EXPECT_TRUE(control) << "no control " << id.Name();
    return control && control->isVisible();
}

std::vector<QString> RegisterWindowTest::Messages() const
{
    std::vector<QString> texts;
    for (const auto& m : messages)
        texts.push_back(m.text);
    return texts;
}
