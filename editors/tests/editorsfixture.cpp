/*
 * Gives each editor test a seeded register and an open list window. Message boxes, modal windows
 * and context menus are routed to handlers, so tests run without a user. The message handler
 * records each request in messages and answers it with answer. A test calls OnNextWindow first and
 * then the action that opens a modal window; the modal handler hands that window to the callback
 * once, with the window shown while it runs. ChooseFromMenu and SelectRow act on the list that
 * OpenList created last.
 */
#include "editorsfixture.h"

#include "editordlg.h"

#include "listview.h"
#include "menurunner.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QStyleOptionButton>
#include <QTest>

namespace {

// Fixed ids that the tests' queries depend on, such as Department 2 "Gym", Person 2 "E002", asset
// 10, Certificate 1 and Maintenance 1. New records are expected to take the next ids.
const char* const kRows = R"sql(
INSERT INTO Department VALUES (2, 'Gym', 'G1', 1), (3, 'Accounts', '200', 1), (4, 'Bar', 'B1', 1);
INSERT INTO Person VALUES (2, 'E002', 'Sarah', 'O''Brien', 'Female', '2020-01-01 00:00:00', '9999-12-31 00:00:00', 2,
    'sarah@club.example');
INSERT INTO Supplier (Supplier_ID, Description, Account_Number, Phone_Number_2, Email_2)
    VALUES (2, 'Fitness Supplies', 'FIT001', '0114', 'd@e.f');
INSERT INTO Asset_Type VALUES (2, 'Treadmill', 0, 0, -1, -1, 0);
INSERT INTO Asset VALUES (10, 'T-10', 'Treadmill', 'SN1', 2, 2, 2, 2, 1, '2004-03-07 14:30:00', 1234.5, 1000,
    NULL, '2026-12-01 00:00:00', 10, NULL, 'GYM-PC01', NULL, NULL, 0, NULL);
INSERT INTO Asset VALUES (11, 'T-11', 'Rower', 'SN2', 2, 2, 2, 2, 1, NULL, 99.99, 50, NULL, NULL, 0, NULL, NULL, NULL,
    NULL, 0, NULL);
INSERT INTO Certificate VALUES (1, 'PAT test', 'C-001', '2026-12-01 00:00:00', 365, 2, 10, 'Passed');
INSERT INTO Maintenance VALUES (1, 10, 'Annual service', 'ok', 2, 0, 1, '2026-11-28 00:00:00', '2026-12-01 00:00:00');
)sql";

} // namespace

EditorsTest::EditorsTest()
    : failures_(SetFailureSink, MessageBoxFailureSink()), answers_(SetMessageHandler,
                                                                   [this](const MessageRequest& request) {
                                                                       // Each message is recorded before it is answered, so
                                                                       // tests can check its text after the dialog has
                                                                       // closed.
                                                                       messages.push_back(request);
                                                                       return answer;
                                                                   }),
      windows_(SetModalHandler, [this](CDialog& dialog) {
          ++windowsOpened;
          // A window with no pending answer is closed as Rejected without being shown, but it
          // still counts in windowsOpened.
          if (!nextWindow_)
              return static_cast<int>(QDialog::Rejected);
          // The answer is cleared before it runs, so an answer may set the next one for a window
          // opened from inside it.
          auto answer = std::exchange(nextWindow_, nullptr);
          dialog.show();
          const int result = answer(dialog);
          dialog.hide();
          return result;
      })
{
}

void EditorsTest::SetUp()
{
    // The seed rows are written after the move, through whatever connection reg then uses.
    if (OnServer())
        reg.MoveToServer();
    reg.exec(kRows);
}

CMaintainList& EditorsTest::OpenList(const std::string& listCode, int assetKey, const std::string& searchCondition)
{
    ListConfig config;
    // Reports the list code when no configuration exists for it. The list is still created from
    // the config as it stands.
    EXPECT_TRUE(ListConfigFor(listCode, {searchCondition, "", assetKey, "T-10 Treadmill"}, config)) << listCode;
    // Replaces any list from an earlier OpenList call.
    list = std::make_unique<CMaintainList>();
    list->Configure(config, reg.connectionText());
    list->show();
    return *list;
}

std::vector<QString> EditorsTest::Column(int column) const
{
    std::vector<QString> texts;
    for (int r = 0; r < list->List().ItemCount(); ++r)
        texts.push_back(list->List().ItemText(r, column));
    return texts;
}

// Selects only the first row whose text matches, and records a test failure if none does.
void EditorsTest::SelectRow(const QString& text, int column)
{
    CListView& view = list->List();
    for (int r = 0; r < view.ItemCount(); ++r) {
        if (view.ItemText(r, column) == text) {
            view.selectRow(r);
            return;
        }
    }
    ADD_FAILURE() << "no row " << text.toStdString();
}

bool EditorsTest::ChooseFromMenu(const QString& command)
{
    bool shown = false;
    const HandlerGuard menu(SetMenuHandler, [&](QMenu& m, const QPoint&) {
        shown = true;
        return FindMenuAction(m, command);
    });
    CListView& view = list->List();
    // Requests the menu at the centre of the first cell, the same as a right-click inside the
    // list.
    const QPoint inside = view.visualRect(view.model()->index(0, 0)).center();
    emit view.customContextMenuRequested(inside);
    return shown;
}

void EditorsTest::OnNextWindow(std::function<int(CDialog&)> answer) { nextWindow_ = std::move(answer); }

int EditorsTest::Accept(CDialog& editor)
{
    Click(editor, ctl::editor::Accept);
    // Returns the dialog's result. If a refused save leaves the dialog open, the result is not
    // Accepted.
    return editor.result();
}

std::vector<QString> EditorsTest::Messages() const
{
    std::vector<QString> texts;
    for (const auto& m : messages)
        texts.push_back(m.text);
    return texts;
}
