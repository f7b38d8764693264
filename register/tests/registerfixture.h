#pragma once
// A main window over a register of its own, driven as a user would: clicks, typing and choices,
// with every message box recorded and answered with OK.

#include "bothhomes.h"
#include "messagebox.h"
#include "tamberlydlg.h"
#include "tempregister.h"

#include <QAction>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class RegisterWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // True: the register starts on the private PostgreSQL server instead of in a file.
    virtual bool OnServer() const { return false; }

    // Replaces the empty register with a demo register of `assets` assets around 16 December 2026.
    void UseDemoRegister(int assets);
    // Opens the window on the register, its clock at `now`.
    CTamberlyDlg& Open(const QDateTime& now = QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    // Opens it as the active window, so that keys and shortcuts reach it as they reach the user's.
    void OpenActive();

    void Click(ControlId id);
    void Type(ControlId id, const QString& text); // replaces the box's text as the user would
    void Choose(ControlId listId, const QString& entry);
    QString Text(ControlId id) const;
    // The item of the window's background menu with this text (the test fails without one).
    QAction* SystemMenuItem(const QString& text) const;
    bool Visible(ControlId id) const;
    QString Position() const { return Text(ctl::PositionText); }
    std::vector<QString> Messages() const;

    TempRegister reg;
    std::unique_ptr<CTamberlyDlg> window;
    std::vector<MessageRequest> messages;

private:
    QString previousFolder_;
    MessageHandler previousHandler_;
};
