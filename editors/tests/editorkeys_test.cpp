// The six editors with the keyboard alone, as a new user works: the first field has the focus,
// Tab goes through the fields top to bottom and then to Accept and Cancel, Enter saves what was
// typed and Escape saves nothing. Typing never presses a button, so no blank record is saved.

#include "addeditassettypedlg.h"
#include "addeditcertificatedlg.h"
#include "addeditdepartmentsdlg.h"
#include "addeditmaintenancedlg.h"
#include "addeditpersonsdlg.h"
#include "addeditsuppliersdlg.h"
#include "editorsfixture.h"

#include <QTest>

namespace {

// Drives each of the six editors by keyboard alone and checks three things: where the focus starts
// and where Tab takes it, that typed text is saved on Enter, and that Escape leaves the table
// untouched. Each case names a list, the controls Tab should visit, the texts to type, and queries
// whose results the tests compare with what was expected. WithNewEditor opens a new record's
// editor from that list. The test body runs inside the window handler while the dialog is modal,
// and its result is passed back out. TypeFields turns a case's texts into keystrokes with Tab
// between them, so the texts must follow the tab order.
struct KeyboardCase {
    const char* name;
    const char* listCode;
    QStringList tabOrder;   // the controls Tab visits, from the one that has the focus at the start
    QStringList typed;      // typed into the field with the focus, Tab between one and the next
    std::string countQuery; // counts the records of the editor's table
    std::string savedQuery; // a plain query of the record saved by Enter
    std::string savedRow;
};

// GoogleTest uses this overload to print a case by its name in test output instead of dumping the
// struct's bytes.
void PrintTo(const KeyboardCase& c, std::ostream* os) { *os << c.name; }

// Mixes an apostrophe, a hash and brackets, and every savedRow expects it back exactly as typed.
const QString kName = "O'Brien's #1 [Gym]";

class EditorKeyboard : public EditorsTest, public ::testing::WithParamInterface<KeyboardCase> {
protected:
    // Opens a new record's editor from its list and hands it to `act` with the keyboard in it.
    int WithNewEditor(const std::function<void(CDialog&)>& act)
    {
        // Registers the handler before the click, because clicking New opens the editor modally
        // and the click returns only after the handler has run.
        OpenList(GetParam().listCode);
        // Stays -1 if no editor window opens, so a test comparing with Accepted or Rejected fails
        // instead of passing by chance.
        int result = -1;
        OnNextWindow([&](CDialog& editor) {
            editor.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
            act(editor);
            result = editor.result();
            return result;
        });
        Click(*list, ctl::list::New);
        return result;
    }

    void TypeFields(CDialog& editor)
    {
        const QStringList& typed = GetParam().typed;
        // Presses Tab only between texts, so n texts take n-1 Tabs. For the certificate case, ""
        // twice leaves Supplier and Date untouched and "30" lands in Period.
        for (int i = 0; i < typed.size(); ++i) {
            if (i > 0)
                Press(editor, Qt::Key_Tab);
            TypeHere(editor, typed[i]);
        }
    }
};

TEST_P(EditorKeyboard, StartsInTheFirstFieldAndTabsThroughTheFieldsThenAcceptAndCancel)
{
    const QStringList& order = GetParam().tabOrder;
    WithNewEditor([&](CDialog& editor) {
        // The control focused before any Tab counts as the first visit, so order.size() Tabs end
        // one step past Cancel.
        QStringList visited{FocusedControl(editor)};
        for (int i = 1; i <= order.size(); ++i) {
            Press(editor, Qt::Key_Tab);
            visited << FocusedControl(editor);
        }
        // Expects Tab to wrap from Cancel back to the first field. For the department case that is
        // Name, Code, Accept, Cancel, Name.
        EXPECT_EQ(visited, order + QStringList{order.front()});
        Press(editor, Qt::Key_Escape);
    });
}

TEST_P(EditorKeyboard, TypingFillsTheFieldsAndEnterSavesThem)
{
    const std::string before = Scalar(GetParam().countQuery);
    EXPECT_EQ(WithNewEditor([&](CDialog& editor) {
                  TypeFields(editor);
                  Press(editor, Qt::Key_Return);
              }),
              QDialog::Accepted);
    // An empty list means no message box appeared during the save.
    EXPECT_EQ(Messages(), std::vector<QString>{});
    // The count comes back as text, so it is parsed, raised by one and turned back into text
    // before comparing. "4" becomes "5".
    EXPECT_EQ(Scalar(GetParam().countQuery), std::to_string(std::stoi(before) + 1));
    // Compares trimmed values: " Pat " is expected back as "Pat" and " G 2 " as "G 2".
    EXPECT_EQ(Scalar(GetParam().savedQuery), GetParam().savedRow);
}

TEST_P(EditorKeyboard, EscapeAfterTypingSavesNothing)
{
    const std::string before = Scalar(GetParam().countQuery);
    EXPECT_EQ(WithNewEditor([&](CDialog& editor) {
                  TypeFields(editor);
                  Press(editor, Qt::Key_Escape);
              }),
              QDialog::Rejected);
    EXPECT_EQ(Scalar(GetParam().countQuery), before);
}

TEST_P(EditorKeyboard, EnterOnAnUntouchedEditorSavesNoBlankRecord)
{
    const std::string before = Scalar(GetParam().countQuery);
    EXPECT_NE(WithNewEditor([&](CDialog& editor) {
                  // Three spaces count as nothing typed: the editor must refuse the save, stay
                  // open and show one "Please fill in the" message.
                  TypeHere(editor, "   ");
                  Press(editor, Qt::Key_Return);
                  EXPECT_TRUE(editor.isVisible());
                  Press(editor, Qt::Key_Escape);
              }),
              QDialog::Accepted);
    // ASSERT stops the test here, so messages[0] is never read from an empty vector.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("Please fill in the ")) << messages[0].text.toStdString();
    EXPECT_EQ(Scalar(GetParam().countQuery), before);
}

INSTANTIATE_TEST_SUITE_P(
    Editors, EditorKeyboard,
    ::testing::Values(
        KeyboardCase{"person",
                     "PERSON:",
                     {"EmployeeNumber", "FirstName", "LastName", "Gender", "DateJoined", "DateLeft", "Department",
                      "Email", "Accept", "Cancel"},
                     {"E 7", " Pat ", kName},
                     "SELECT count(*) FROM Person",
                     "SELECT Employee_Number || '|' || First_Name || '|' || Last_Name FROM Person WHERE Person_ID = 3",
                     "E 7|Pat|O'Brien's #1 [Gym]"},
        KeyboardCase{"department",
                     "DEPTMT:",
                     {"Name", "Code", "Accept", "Cancel"},
                     {kName, " G 2 "},
                     "SELECT count(*) FROM Department",
                     "SELECT Description || '|' || Department_Code FROM Department WHERE Department_ID = 5",
                     "O'Brien's #1 [Gym]|G 2"},
        KeyboardCase{"supplier",
                     "SUPPLR:",
                     {"Name", "Reference", "Address1", "Address2", "Address3", "Address4", "Address5", "PostCode",
                      "Contact", "Phone", "Email", "Accept", "Cancel"},
                     {kName, "R 1"},
                     "SELECT count(*) FROM Supplier",
                     "SELECT Description || '|' || Account_Number FROM Supplier WHERE Supplier_ID = 3",
                     "O'Brien's #1 [Gym]|R 1"},
        KeyboardCase{"equipment_type",
                     "ASTTYP:",
                     {"Description", "Electrical", "Computer", "Networked", "Safety", "Accept", "Cancel"},
                     {kName, " "}, // Space ticks the box that has the focus
                     "SELECT count(*) FROM Asset_Type",
                     "SELECT Description || '|' || Is_Electrical FROM Asset_Type WHERE Asset_Type_ID = 3",
                     "O'Brien's #1 [Gym]|-1"},
        KeyboardCase{"certificate",
                     "CERTCTE:",
                     {"Description", "Number", "Supplier", "Date", "Period", "Notes", "Accept", "Cancel"},
                     {kName, "C 1", "", "", "30"},
                     "SELECT count(*) FROM Certificate",
                     "SELECT Description || '|' || Certificate_Number || '|' || Certificate_Validation_Period FROM "
                     "Certificate WHERE Certificate_ID = 2",
                     "O'Brien's #1 [Gym]|C 1|30"},
        KeyboardCase{"maintenance",
                     "MAINTCE:",
                     {"Description", "Notes", "Supplier", "TestFailed", "SentAway", "Returned", "Certificate",
                      "EnterCertificate", "Accept", "Cancel"},
                     {kName, "Belt worn "},
                     "SELECT count(*) FROM Maintenance",
                     "SELECT Description || '|' || Notes || '|' || Asset_ID FROM Maintenance WHERE Maintenance_ID = 2",
                     "O'Brien's #1 [Gym]|Belt worn|10"}),
    [](const ::testing::TestParamInfo<KeyboardCase>& info) { return std::string(info.param.name); });

} // namespace
