#pragma once
// A register with known rows and the list window and editors driven as a user would: every
// message box is recorded and answered, every editor the list opens is handed to the test.

#include "cdialog.h"
#include "failuremessages.h"
#include "handlerguard.h"
#include "listqueries.h"
#include "maintainlist.h"
#include "messagebox.h"
#include "modalrunner.h"
#include "tempregister.h"
#include "windowdriver.h"

#include <QMessageBox>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class EditorsTest : public ::testing::Test {
public:
    static int Accept(CDialog& editor); // presses Accept; returns the editor's result

protected:
    EditorsTest();
    // Fills the register with the known rows, first moving it to the server when OnServer().
    void SetUp() override;
    // True: the register starts on the private PostgreSQL server instead of in a file.
    virtual bool OnServer() const { return false; }

    // The list with that code, configured as the main window configures it, started.
    CMaintainList& OpenList(const std::string& listCode, int assetKey = 10, const std::string& searchCondition = "");
    // The texts of the list's first column, top to bottom.
    std::vector<QString> Column(int column = 0) const;
    // Selects the row whose first column reads `text` (as a click would).
    void SelectRow(const QString& text, int column = 0);
    // Chooses a command of the right-click menu (by its text) over the selected row; false when
    // no menu came up.
    bool ChooseFromMenu(const QString& command);

    // What the next editor or child window does, when the list (or an editor) opens one.
    void OnNextWindow(std::function<int(CDialog&)> answer);

    std::string Scalar(const std::string& sql) const { return reg.scalar(sql); }
    std::vector<QString> Messages() const;

    TempRegister reg;
    std::vector<MessageRequest> messages;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    std::unique_ptr<CMaintainList> list;
    int windowsOpened = 0;

private:
    std::function<int(CDialog&)> nextWindow_;
    HandlerGuard<FailureSink> failures_;
    HandlerGuard<MessageHandler> answers_;
    HandlerGuard<ModalHandler> windows_;
};
