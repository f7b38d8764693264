#pragma once
// The audit's windows over the known rows (see auditfixture.h), driven as a user would: clicks on
// list rows, typing, menu choices. Every message box and database failure is recorded and answered.

#include "auditfixture.h"
#include "failure.h"
#include "handlerguard.h"
#include "menurunner.h"
#include "messagebox.h"

#include <QPoint>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

class CListView;

class AuditWindowTest : public ::testing::Test {
protected:
    AuditWindowTest();

    // Clicks the rows, the first alone and the others with Ctrl held, as a user highlights them.
    static void Highlight(CListView& list, const std::vector<int>& rows);
    static std::vector<QString> Column(const CListView& list, int column);
    // Every installation row and the number of titles, to see that nothing changed.
    std::string Everything() const;
    std::vector<QString> Messages() const;

    // Chooses the action at `path` ("Software Status/Approved") from the next menu that opens;
    // counts the menus that open.
    void OnNextMenu(const QString& path);

    AuditFixture fixture;
    std::vector<std::string> failures;
    std::vector<MessageRequest> messages;
    int menusOpened = 0;

private:
    QString menuPath_;
    HandlerGuard<FailureSink> failureSink_;
    HandlerGuard<MessageHandler> answers_;
    HandlerGuard<MenuHandler> menus_;
};
