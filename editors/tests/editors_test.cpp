// The six editors, opened from their lists as the user opens them: adding and changing records
// with apostrophes and other awkward characters in every text, Cancel, refused saves, and the
// certificate entered from a maintenance visit.

#include "addeditassettypedlg.h"
#include "addeditcertificatedlg.h"
#include "addeditdepartmentsdlg.h"
#include "addeditmaintenancedlg.h"
#include "addeditpersonsdlg.h"
#include "addeditsuppliersdlg.h"
#include "cado.h"
#include "datepicker.h"
#include "editorfactory.h"
#include "editorsfixture.h"
#include "listview.h"
#include "trace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <map>
#include <sqlite3.h>

namespace {

// What the user does in an editor: types a text, picks an entry, or ticks a box.
struct Entry {
    // Kind picks which helper Fill calls. For Tick, only the text "1" ticks the box, and any other
    // value clears it.
    enum Kind { Text, Choice, Tick } kind;
    ControlId id;
    QString value;
};

struct EditorCase {
    const char* name;
    const char* listCode;
    std::vector<Entry> added;
    // The query joins several columns with '|' so that a single scalar result checks them all at
    // once.
    std::string addedCheck; // a plain query of the added record and what it gives
    std::string addedRow;
    // SelectRow matches it against column 0 of the list.
    const char* rowToChange; // the list's first column of the row to change
    std::vector<Entry> changed;
    std::string changedCheck;
    std::string changedRow;
};

void PrintTo(const EditorCase& c, std::ostream* os) { *os << c.name; }

// Applies entries in vector order, one helper call for each, and does not press Accept itself.
void Fill(CDialog& editor, const std::vector<Entry>& entries)
{
    for (const Entry& e : entries) {
        switch (e.kind) {
        case Entry::Text:
            Type(editor, e.id, e.value);
            break;
        case Entry::Choice:
            Choose(editor, e.id, e.value);
            break;
        case Entry::Tick:
            Tick(editor, e.id, e.value == "1");
            break;
        }
    }
}

class EachEditor : public EditorsTest, public ::testing::WithParamInterface<EditorCase> {};

// Adds a record through New, then changes an existing one through the context menu's "Edit
// Selected Item", checking the stored rows after each step.
TEST_P(EachEditor, AddsAndChangesRecordsKeepingEveryTextVerbatim)
{
    const EditorCase& c = GetParam();
    OpenList(c.listCode);
    const int before = list->List().ItemCount();
    OnNextWindow([&](CDialog& editor) {
        Fill(editor, c.added);
        return Accept(editor);
    });
    Click(*list, ctl::list::New);
    // GoogleTest evaluates the streamed text only when the check fails, so front() is never called
    // on an empty vector.
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_EQ(Scalar(c.addedCheck), c.addedRow);
    EXPECT_EQ(list->List().ItemCount(), before + 1); // the list reloads after the editor

    // The row must be selected before the menu is opened, because the edit command works on the
    // selected row.
    SelectRow(c.rowToChange);
    OnNextWindow([&](CDialog& editor) {
        Fill(editor, c.changed);
        return Accept(editor);
    });
    // Returns false when no context menu was shown, and then the editor callback above never runs.
    EXPECT_TRUE(ChooseFromMenu("Edit Selected Item"));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Scalar(c.changedCheck), c.changedRow);
}

// Holds an apostrophe, a hash, brackets, a double dash and double quotes. kAwkwardStored is the
// same text, so the stored value must match the typed one exactly, with nothing doubled or
// escaped.
const QString kAwkward = "O'Neil's #1 [main] -- \"best\"";
const std::string kAwkwardStored = "O'Neil's #1 [main] -- \"best\"";

INSTANTIATE_TEST_SUITE_P(
    Editors, EachEditor,
    ::testing::Values(
        EditorCase{"person",
                   "PERSON:",
                   {{Entry::Text, ctl::person::EmployeeNumber, "E'9"},
                    {Entry::Text, ctl::person::FirstName, "D'Arcy"},
                    {Entry::Text, ctl::person::LastName, kAwkward},
                    {Entry::Text, ctl::person::Gender, "Prefer not to say"},
                    {Entry::Choice, ctl::person::Department, "Bar"},
                    {Entry::Text, ctl::person::Email, "d'arcy@club.example"}},
                   "SELECT Employee_Number || '|' || First_Name || '|' || Last_Name || '|' || Gender || '|' || "
                   "Department_ID || '|' || Date_Left || '|' || Email_Address FROM Person WHERE Person_ID = 3",
                   "E'9|D'Arcy|" + kAwkwardStored + "|Prefer not to say|4|9999-12-31 00:00:00|d'arcy@club.example",
                   "E002",
                   {{Entry::Text, ctl::person::FirstName, "Sara"}, {Entry::Choice, ctl::person::Gender, "Female"}},
                   "SELECT First_Name || Last_Name || Department_ID || Gender FROM Person WHERE Person_ID = 2",
                   "SaraO'Brien2Female"},
        EditorCase{"department",
                   "DEPTMT:",
                   {{Entry::Text, ctl::department::Name, kAwkward}, {Entry::Text, ctl::department::Code, "C'1"}},
                   "SELECT Description || '|' || Department_Code || '|' || Company_ID FROM Department "
                   "WHERE Department_ID = 5",
                   kAwkwardStored + "|C'1|1",
                   "Gym",
                   {{Entry::Text, ctl::department::Name, "Gym 'n' Swim"}},
                   "SELECT Description || Department_Code FROM Department WHERE Department_ID = 2",
                   "Gym 'n' SwimG1"},
        EditorCase{"supplier",
                   "SUPPLR:",
                   {{Entry::Text, ctl::supplier::Name, kAwkward},
                    {Entry::Text, ctl::supplier::Reference, "R'1"},
                    {Entry::Text, ctl::supplier::Address1, "1 Mill's Lane"},
                    {Entry::Text, ctl::supplier::Address5, "Leeds"},
                    {Entry::Text, ctl::supplier::PostCode, "LS1"},
                    {Entry::Text, ctl::supplier::Contact, "Dev O'Hara"},
                    {Entry::Text, ctl::supplier::Phone, "0113"},
                    {Entry::Text, ctl::supplier::Email, "dev@s.c"}},
                   "SELECT Description || '|' || Address_1 || '|' || Address_2 || '|' || Address_5 || '|' || "
                   "Contact || '|' || Email_1 FROM Supplier WHERE Supplier_ID = 3",
                   kAwkwardStored + "|1 Mill's Lane||Leeds|Dev O'Hara|dev@s.c",
                   "Fitness Supplies",
                   {{Entry::Text, ctl::supplier::Email, "new@x.y"}},
                   "SELECT Email_1 || '|' || Phone_Number_2 || '|' || Email_2 FROM Supplier WHERE Supplier_ID = 2",
                   "new@x.y|0114|d@e.f"},
        EditorCase{"equipment type",
                   "ASTTYP:",
                   {{Entry::Text, ctl::assettype::Description, kAwkward},
                    {Entry::Tick, ctl::assettype::Electrical, "1"},
                    {Entry::Tick, ctl::assettype::Computer, "1"},
                    {Entry::Tick, ctl::assettype::Networked, "1"},
                    {Entry::Tick, ctl::assettype::Safety, "1"}},
                   "SELECT Description || '|' || Is_Electrical || Is_Computer || Is_Networked || Is_Safety FROM "
                   "Asset_Type WHERE Asset_Type_ID = 3",
                   kAwkwardStored + "|-1-1-1-1",
                   "Treadmill",
                   {{Entry::Tick, ctl::assettype::Electrical, "0"}, {Entry::Tick, ctl::assettype::Networked, "1"}},
                   "SELECT Is_Electrical || Is_Networked || Is_Safety FROM Asset_Type WHERE Asset_Type_ID = 2",
                   "0-1-1"},
        EditorCase{"certificate",
                   "CERTCTE:",
                   {{Entry::Text, ctl::certificate::Description, kAwkward},
                    {Entry::Text, ctl::certificate::Number, "C'2"},
                    {Entry::Choice, ctl::certificate::Supplier, "Fitness Supplies"},
                    {Entry::Text, ctl::certificate::Period, " 365 "},
                    {Entry::Text, ctl::certificate::Notes, "Don't lose it"}},
                   "SELECT Description || '|' || Certificate_Number || '|' || Certificate_Validation_Period || '|' || "
                   "Supplier_ID || '|' || Asset_ID || '|' || Note FROM Certificate WHERE Certificate_ID = 2",
                   kAwkwardStored + "|C'2|365|2|10|Don't lose it",
                   "PAT test",
                   {{Entry::Text, ctl::certificate::Number, "C-9"}},
                   "SELECT Certificate_Number || Asset_ID || Supplier_ID FROM Certificate WHERE Certificate_ID = 1",
                   "C-9102"},
        EditorCase{"maintenance visit",
                   "MAINTCE:",
                   {{Entry::Text, ctl::maintenance::Description, kAwkward},
                    {Entry::Text, ctl::maintenance::Notes, "Belt's worn"},
                    {Entry::Tick, ctl::maintenance::TestFailed, "1"},
                    {Entry::Choice, ctl::maintenance::Supplier, "Fitness Supplies"},
                    {Entry::Choice, ctl::maintenance::Certificate, "PAT test"}},
                   "SELECT Description || '|' || Notes || '|' || Test_Failed || '|' || Supplier_ID || '|' || "
                   "Certificate_ID || '|' || Asset_ID || '|' || Equipment_Tested FROM Maintenance WHERE "
                   "Maintenance_ID = 2",
                   kAwkwardStored + "|Belt's worn|-1|2|1|10|9999-12-31 00:00:00",
                   "Annual service",
                   {{Entry::Tick, ctl::maintenance::TestFailed, "1"}, {Entry::Text, ctl::maintenance::Notes, ""}},
                   "SELECT Test_Failed || '|' || Notes || '|' || Certificate_ID FROM Maintenance WHERE "
                   "Maintenance_ID = 1",
                   "-1||1"}),
    [](const ::testing::TestParamInfo<EditorCase>& info) {
        std::string name = info.param.name;
        // Test names may not contain spaces, so "maintenance visit" becomes "maintenance_visit".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

using Editors = EditorsTest;

// controls enumerates an editor's control ids, and MissingControls checks each one by name.
struct EditorControls {
    const char* name;
    EditorNumber editor;
    QMetaEnum controls;
};

void PrintTo(const EditorControls& c, std::ostream* os) { *os << c.name; }

class EditorWindow : public ::testing::TestWithParam<EditorControls> {};

// Uses plain TestWithParam, not EditorsTest, so no database rows or message handlers are set up.
// The editor is only built, never shown.
TEST_P(EditorWindow, HasEveryNamedControl)
{
    const std::unique_ptr<CEditorDlg> editor = MakeEditor(GetParam().editor, nullptr);
    ASSERT_TRUE(editor);
    EXPECT_EQ(MissingControls(*editor, GetParam().controls), std::vector<std::string>{});
    EXPECT_TRUE(editor->Control(ctl::editor::Accept) && editor->Control(ctl::editor::Cancel));
}

INSTANTIATE_TEST_SUITE_P(
    Editors, EditorWindow,
    ::testing::Values(
        EditorControls{"person", EditorNumber::Person, QMetaEnum::fromType<ctl::person::Control>()},
        EditorControls{"department", EditorNumber::Department, QMetaEnum::fromType<ctl::department::Control>()},
        EditorControls{"supplier", EditorNumber::Supplier, QMetaEnum::fromType<ctl::supplier::Control>()},
        EditorControls{"assettype", EditorNumber::EquipmentType, QMetaEnum::fromType<ctl::assettype::Control>()},
        EditorControls{"certificate", EditorNumber::Certificate, QMetaEnum::fromType<ctl::certificate::Control>()},
        EditorControls{"maintenance", EditorNumber::Maintenance, QMetaEnum::fromType<ctl::maintenance::Control>()}),
    [](const ::testing::TestParamInfo<EditorControls>& info) { return std::string(info.param.name); });

// Labels are keyed by their text, so if two labels share a text, the later one found replaces the
// earlier.
TEST(EditorLayout, TheTestFailedTextLinesUpWithTheOtherLabelsAndItsBoxWithTheFields)
{
    const std::unique_ptr<CEditorDlg> visit = MakeEditor(EditorNumber::Maintenance, nullptr);
    std::map<QString, QRect> labels;
    for (const QLabel* label : visit->findChildren<QLabel*>())
        labels[label->text()] = label->geometry();
    ASSERT_TRUE(labels.count("Test Failed") && labels.count("Supplier"));
    EXPECT_EQ(labels["Test Failed"].x(), labels["Supplier"].x());
    EXPECT_EQ(visit->Control(ctl::maintenance::TestFailed)->x(), visit->Control(ctl::maintenance::Supplier)->x());
}

// Cancel after typing must leave Department 2 as "Gym" and the row count at the fixture's 4.
TEST_F(Editors, CancelWritesNothing)
{
    OpenList("DEPTMT:");
    SelectRow("Gym");
    OnNextWindow([](CDialog& editor) {
        Type(editor, ctl::department::Name, "Never saved");
        Click(editor, ctl::editor::Cancel);
        return editor.result();
    });
    EXPECT_TRUE(ChooseFromMenu("Edit Selected Item"));
    EXPECT_EQ(Scalar("SELECT Description FROM Department WHERE Department_ID = 2"), "Gym");
    EXPECT_EQ(Scalar("SELECT count(*) FROM Department"), "4");
}

TEST_F(Editors, ARefusedSaveKeepsTheEditorOpenWithWhatWasTyped)
{
    OpenList("DEPTMT:");
    SelectRow("Gym");
    // A second connection to the same file takes an exclusive lock, so the editor's save cannot
    // write.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(reg.path().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // A busy timeout of 0 makes the save fail at once instead of waiting for the lock. It is put
    // back to 5000 after the editor closes.
    CADO::SetBusyTimeout(0);
    OnNextWindow([&](CDialog& editor) {
        Type(editor, ctl::department::Name, "Gym & Pool");
        EXPECT_NE(Accept(editor), QDialog::Accepted);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.TextOf(ctl::department::Name), "Gym & Pool");
        // Rolling back releases the lock, so the second Accept in the same editor can save "Gym &
        // Pool".
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        return Accept(editor); // the user tries again once the other program is done
    });
    EXPECT_TRUE(ChooseFromMenu("Edit Selected Item"));
    CADO::SetBusyTimeout(5000);
    sqlite3_close(holder);
    ASSERT_GE(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains("locked")) << messages[0].text.toStdString();
    EXPECT_EQ(Scalar("SELECT Description FROM Department WHERE Department_ID = 2"), "Gym & Pool");
}

TEST_F(Editors, APeriodThatIsNoWholeNumberIsRefusedAndTheTypingStays)
{
    OpenList("CERTCTE:");
    OnNextWindow([&](CDialog& editor) {
        EXPECT_EQ(editor.TextOf(ctl::certificate::Period), "");
        EXPECT_EQ(editor.ControlAs<QComboBox>(ctl::certificate::Supplier)->currentIndex(), -1);
        Type(editor, ctl::certificate::Description, "PAT");
        // Checks four refused inputs in turn: empty, text after the number, a decimal, and a value
        // beyond a 32-bit int (2147483647). Each should add one kPeriodMessage, four in all.
        for (const char* typed : {"", "12 days", "1.5", "99999999999"}) {
            Type(editor, ctl::certificate::Period, typed);
            EXPECT_NE(Accept(editor), QDialog::Accepted) << typed;
        }
        // The last refused text stays in the field, so a refusal does not clear what was typed.
        EXPECT_EQ(editor.TextOf(ctl::certificate::Period), "99999999999");
        Type(editor, ctl::certificate::Period, "-30");
        return Accept(editor);
    });
    Click(*list, ctl::list::New);
    // "-30" is accepted. With no supplier picked, the combo index stays -1 and Supplier_ID is
    // stored as -1.
    EXPECT_EQ(Messages(), std::vector<QString>(4, CAddEditCertificate::kPeriodMessage));
    EXPECT_EQ(Scalar("SELECT Certificate_Validation_Period || '|' || Supplier_ID FROM Certificate "
                     "WHERE Certificate_ID = 2"),
              "-30|-1");
}

TEST_F(Editors, ACertificateEnteredFromAVisitIsChosenForIt)
{
    OpenList("MAINTCE:");
    SelectRow("Annual service");
    OnNextWindow([&](CDialog& visit) {
        auto* certificates = visit.ControlAs<QComboBox>(ctl::maintenance::Certificate);
        EXPECT_EQ(certificates->currentText(), "PAT test");
        // This nested answer works because the fixture clears its pending answer before calling
        // the visit's answer, so this one is taken by the certificate editor that EnterCertificate
        // opens.
        OnNextWindow([&](CDialog& certificate) {
            Type(certificate, ctl::certificate::Description, "Lift's check");
            Type(certificate, ctl::certificate::Period, "90");
            return Accept(certificate);
        });
        Click(visit, ctl::maintenance::EnterCertificate);
        // The new certificate is added to the visit's combo box and selected: two entries, with
        // "Lift's check" current.
        EXPECT_EQ(certificates->currentText(), "Lift's check");
        EXPECT_EQ(certificates->count(), 2);
        return Accept(visit);
    });
    EXPECT_TRUE(ChooseFromMenu("Edit Selected Item"));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Scalar("SELECT Asset_ID || '|' || Description FROM Certificate WHERE Certificate_ID = 2"),
              "10|Lift's check");
    // Accepting the visit stores the new certificate's id 2 against Maintenance 1.
    EXPECT_EQ(Scalar("SELECT Certificate_ID FROM Maintenance WHERE Maintenance_ID = 1"), "2");
}

TEST_F(Editors, ANewPersonStartsTodayUntilTheEndOfTime)
{
    OpenList("PERSON:");
    OnNextWindow([&](CDialog& person) {
        EXPECT_EQ(person.TextOf(ctl::person::TopLine), "Adding New Person");
        EXPECT_EQ(person.TextOf(ctl::person::Gender), "");
        EXPECT_EQ(person.TextOf(ctl::person::Department), "Unassigned");
        EXPECT_EQ(person.ControlAs<CDatePicker>(ctl::person::DateJoined)->date(), QDate::currentDate());
        EXPECT_EQ(person.ControlAs<CDatePicker>(ctl::person::DateLeft)->date(), QDate(9999, 12, 31));
        EXPECT_FALSE(person.Control(ctl::editor::MinimizeBox)); // the person editor has no minimise button
        // Returns Rejected straight from the handler without clicking anything, so the dialog
        // closes with nothing saved.
        return static_cast<int>(QDialog::Rejected);
    });
    Click(*list, ctl::list::New);
    SelectRow("E002");
    OnNextWindow([&](CDialog& person) {
        EXPECT_EQ(person.TextOf(ctl::person::TopLine), "Sarah O'Brien");
        Type(person, ctl::person::FirstName, "Sally");
        // TopLine shows the name loaded from the record and does not follow typing in FirstName.
        EXPECT_EQ(person.TextOf(ctl::person::TopLine), "Sarah O'Brien"); // the name as loaded
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_TRUE(ChooseFromMenu("Edit Selected Item"));
}

TEST_F(Editors, TextsAreStoredTrimmedAndNoLongerThanTheirColumnHolds)
{
    // The text is 65 characters: two spaces, 48 'x', five symbols and 10 'y'.
    const QString longName = "  " + QString(48, 'x') + "'#[--" + QString(10, 'y');
    OpenList("DEPTMT:");
    OnNextWindow([&](CDialog& editor) {
        Type(editor, ctl::department::Name, longName);
        Type(editor, ctl::department::Code, " B'2  ");
        return Accept(editor);
    });
    Click(*list, ctl::list::New);
    // The first 50 characters are two spaces and 48 'x', and trimming leaves 48 'x'. This shows
    // that cutting to length happens before trimming. Trimming first would keep "'#" as well.
    EXPECT_EQ(Scalar("SELECT Description || '|' || Department_Code FROM Department WHERE Department_ID = 5"),
              QString(48, 'x').toStdString() + "|B'2"); // the 50 characters the column holds, trimmed
}

TEST_F(Editors, AChangeToARecordThatIsGoneSaysSoAndKeepsTheTyping)
{
    OpenList("DEPTMT:");
    SelectRow("Gym");
    OnNextWindow([&](CDialog& editor) {
        // Deletes the record behind the open editor, so the save finds nothing to update.
        reg.exec("DELETE FROM Department WHERE Department_ID = 2"); // another program
        Type(editor, ctl::department::Name, "Gym & Pool");
        EXPECT_NE(Accept(editor), QDialog::Accepted);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.TextOf(ctl::department::Name), "Gym & Pool");
        Click(editor, ctl::editor::Cancel);
        return editor.result();
    });
    EXPECT_TRUE(ChooseFromMenu("Edit Selected Item"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("This department is no longer in the register"))
        << messages[0].text.toStdString();
    // The name must not have been inserted as a new row when the update found no record.
    EXPECT_EQ(Scalar("SELECT count(*) FROM Department WHERE Description = 'Gym & Pool'"), "0");
}

TEST_F(Editors, TheWindowRunsTheStatementItsRecordGives)
{
    const std::string traceFile = reg.folder() + "/trace.txt";
    // Sends trace output to a file in the register's folder. The destination is reset before the
    // file is read back.
    SetTraceDestination(traceFile);
    OpenList("DEPTMT:");
    OnNextWindow([&](CDialog& editor) {
        Type(editor, ctl::department::Name, "Bar's back room");
        Type(editor, ctl::department::Code, "B'2");
        return Accept(editor);
    });
    Click(*list, ctl::list::New);
    SetTraceDestination("");
    std::ifstream trace(traceFile);
    const std::string text((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
    // Expects the exact statement from DepartmentInsert for the typed values, between " SQL " and
    // " \n", somewhere in the trace.
    EXPECT_NE(text.find(" SQL " + DepartmentInsert({"Bar's back room", "B'2"}) + " \n"), std::string::npos) << text;
}

} // namespace
