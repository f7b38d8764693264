/*
 * Drives the asset form of the register window through its buttons and fields, and checks both
 * what it shows and what reaches the Asset table. The AssetForm fixture adds departments, a
 * person, a supplier, an asset type and three assets (IDs 10, 11 and 12) before opening the
 * window, so each test starts on Alpha bike as record 1 of 3. Tests act through the fixture
 * helpers Type, Choose and Click on whichever dialog `window` holds. They read results with Text,
 * Visible and Position, and compare stored values through Column. Message boxes are recorded in
 * `messages`, and a HandlerGuard lets a test pick the answer each box gets.
 */
#include "cado.h"
#include "handlerguard.h"
#include "registerfixture.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QTest>
#include <optional>
#include <sqlite3.h>

namespace {

// The Asset rows list their columns by position, so a change to the Asset table's column order
// breaks this fixture. The tests rely on several of these values: asset 10 has a purchase value of
// 100.5, a current value of 80, a test period of 30 and a purchase time of 09:30. Asset 11 has
// person 99, who is not in Person, along with the note 'Keep dry' and the network name 'GYM-PC01'.
// Asset 12 has no purchase date.
const char* const kFixture = R"sql(
INSERT INTO Department VALUES (2, 'Sales', 'S', 1);
INSERT INTO Department VALUES (3, 'Accounts', 'A', 1);
INSERT INTO Person (Person_ID, First_Name, Last_Name, Department_ID) VALUES (2, 'Sarah', 'Jones', 2);
INSERT INTO Supplier (Supplier_ID, Description) VALUES (2, 'Fitness Ltd');
INSERT INTO Asset_Type (Asset_Type_ID, Description) VALUES (2, 'Treadmill');
INSERT INTO Asset VALUES (10, 'T-10', 'Alpha bike', 'SN-A', 2, 2, 2, 2, 1, '2020-05-01 09:30:00', 100.5, 80,
    NULL, '2026-12-01 00:00:00', 30, NULL, NULL, NULL, NULL, 0, NULL);
INSERT INTO Asset VALUES (11, 'T-11', 'Beta rower', 'SN-B', 3, 99, 2, 2, 1, '2021-01-01 00:00:00', 900, 700,
    '2022-04-01 00:00:00', NULL, 0, 'Keep dry', 'GYM-PC01', NULL, NULL, 0, NULL);
INSERT INTO Asset VALUES (12, 'T-12', 'Gamma weights', 'SN-C', 2, 2, 2, 2, 1, NULL, 50, 50,
    NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL);
)sql";

// Each test gets a register holding the fixture rows and an open window showing the first asset.
class AssetForm : public RegisterWindowTest {
protected:
    // The order matters: the base class creates the register, the rows go in, and only then does
    // Open load the window, so the window sees all three assets. The assertion ensures that
    // opening raised no message box, which later checks on `messages` depend on.
    void SetUp() override
    {
        RegisterWindowTest::SetUp();
        reg.exec(kFixture);
        Open();
        ASSERT_TRUE(messages.empty());
    }

    // Opens a second window on the register; `window` stays the first.
    std::unique_ptr<CTamberlyDlg> OpenSecondWindow()
    {
        // Open assigns its new dialog to `window`, so the first dialog is moved aside beforehand
        // and put back afterwards.
        auto first = std::move(window);
        Open();
        auto second = std::move(window);
        window = std::move(first);
        return second;
    }

    // Returns a column of one asset as text; NULL comes back as '<null>', so a test can tell a
    // NULL from an empty string.
    std::string Column(const char* column, int assetId)
    {
        // The column name is pasted into the SQL as it stands, so it must be a literal column
        // name.
        return reg.scalar(std::string("SELECT ifnull(") + column +
                          ", '<null>') FROM Asset WHERE Asset_ID = " + std::to_string(assetId));
    }
};

// The form's tests run on a register file and on a register on a PostgreSQL server alike.
using AssetFormInBothHomes = InBothHomes<AssetForm>;
INSTANTIATE_IN_BOTH_HOMES(AssetFormInBothHomes);

// Each step clicks a button and checks the position text and the description shown. Previous on
// record 1 and Next on record 3 stay where they are, and Del replaces the position text with
// kAssetsAreKept.
TEST_P(AssetFormInBothHomes, StepsThroughTheSetAndStopsAtBothEnds)
{
    // A local table of button, expected position text and expected description.
    const struct {
        ctl::Control button;
        const char* position;
        const char* description;
    } steps[] = {
        {ctl::Previous, "Current Record is 1 of 3", "Alpha bike"},
        {ctl::Next, "Current Record is 2 of 3", "Beta rower"},
        {ctl::Next, "Current Record is 3 of 3", "Gamma weights"},
        {ctl::Next, "Current Record is 3 of 3", "Gamma weights"},
        {ctl::First, "Current Record is 1 of 3", "Alpha bike"},
        {ctl::Last, "Current Record is 3 of 3", "Gamma weights"},
        {ctl::Del, CTamberlyDlg::kAssetsAreKept, "Gamma weights"}, // Del deletes nothing and says why
        {ctl::Previous, "Current Record is 2 of 3", "Beta rower"},
    };
    // The button's name is streamed into each failure, so a failed check shows which step it was.
    for (const auto& step : steps) {
        const char* button = ControlId(step.button).Name();
        Click(step.button);
        EXPECT_EQ(Position(), step.position) << button;
        EXPECT_EQ(Text(ctl::Description), step.description) << button;
    }
    // Del left all three rows in place.
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Asset"), "3");
    EXPECT_EQ(window->Control(ctl::Del)->toolTip(), CTamberlyDlg::kAssetsAreKept);
    EXPECT_FALSE(window->Control(ctl::GroupManagerDots)->isEnabled()); // it has nothing to open
    EXPECT_EQ(window->Control(ctl::GroupManagerDots)->toolTip(), CTamberlyDlg::kNoGroupManagers);
}

// Asset 10 has no network name, asset 11 has 'GYM-PC01' and asset 12 has none, so the label and
// the software audit button must appear only on the second record.
TEST_P(AssetFormInBothHomes, ShowsTheNetworkNameOnlyForComputers)
{
    EXPECT_FALSE(Visible(ctl::NetNameLabel));
    EXPECT_FALSE(Visible(ctl::AuditSoftware));
    Click(ctl::Next);
    EXPECT_TRUE(Visible(ctl::NetNameLabel));
    EXPECT_EQ(Text(ctl::NetNameLabel), "GYM-PC01");
    EXPECT_TRUE(Visible(ctl::AuditSoftware));
    EXPECT_EQ(Text(ctl::Notes), "Keep dry");
    Click(ctl::Next);
    EXPECT_FALSE(Visible(ctl::NetNameLabel));
    EXPECT_FALSE(Visible(ctl::AuditSoftware));
    EXPECT_EQ(Text(ctl::Notes), ""); // a Null note is an empty box, not the word NULL
}

// Typing puts the form into edit mode: Accept and Cancel appear, and every navigation and lookup
// button in the list is hidden. Cancel restores the stored text without writing anything.
TEST_P(AssetFormInBothHomes, AnEditCanBeCancelled)
{
    Type(ctl::Description, "Changed bike");
    EXPECT_TRUE(window->Modified());
    EXPECT_TRUE(Visible(ctl::Accept));
    EXPECT_TRUE(Visible(ctl::Cancel));
    for (ctl::Control hidden : {ctl::First, ctl::Previous, ctl::Next, ctl::Last, ctl::New, ctl::Del, ctl::Find,
                                ctl::DueTest, ctl::CertExp, ctl::Maintenance, ctl::Certificates, ctl::AssetList})
        EXPECT_FALSE(Visible(hidden)) << ControlId(hidden).Name();
    Click(ctl::Cancel);
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(Text(ctl::Description), "Alpha bike");
    EXPECT_TRUE(Visible(ctl::Next));
    EXPECT_EQ(Column("Description", 10), "Alpha bike");
}

// Escape must be taken by the edit rather than by the dialog, which would otherwise close; no
// message box may appear.
TEST_P(AssetFormInBothHomes, EscapeWhileEditingCancelsTheEditAndKeepsTheWindowOpen)
{
    Type(ctl::Description, "Half typed");
    QTest::keyClick(window->Control(ctl::Description), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(Text(ctl::Description), "Alpha bike");
    EXPECT_TRUE(messages.empty());
}

// Only some fields are typed; the checks on the untouched columns show that Accept writes the rest
// back as loaded.
TEST_P(AssetFormInBothHomes, AcceptSavesEveryFieldAsTyped)
{
    Type(ctl::Description, "Alpha bike's frame");
    Choose(ctl::Department, "Accounts");
    Type(ctl::PurchaseValue, "1234.5");
    // The field takes at most 32000, so typing 40000 leaves 32000 in the box before anything is
    // saved.
    Type(ctl::TestValid, "40000");
    EXPECT_EQ(Text(ctl::TestValid), "32000");
    Click(ctl::Accept);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(window->Modified());
    EXPECT_FALSE(Visible(ctl::Accept));
    EXPECT_EQ(Column("Description", 10), "Alpha bike's frame");
    EXPECT_EQ(Column("Department_ID", 10), "3");
    EXPECT_EQ(Column("Purchase_Value", 10), "1234.5");
    // Current_Value was not typed, so it keeps its fixture value of 80.
    EXPECT_EQ(Column("Current_Value", 10), "80");
    EXPECT_EQ(Column("Test_Valid_Period", 10), "32000");
    EXPECT_EQ(Column("Date_Purchased", 10), "2020-05-01 09:30:00"); // the picker keeps the time of day
    EXPECT_EQ(Column("Notes", 10), "");                             // not the word NULL
    EXPECT_EQ(Column("Last_Devalue", 10), "<null>");                // a date that was never set stays unset
    EXPECT_EQ(Column("Group_Manager_ID", 10), "0");
    EXPECT_EQ(Text(ctl::Description), "Alpha bike's frame");
}

// Asset 11 refers to person 99, who is missing from the Employee list, so the combo box shows no
// choice (index -1). Saving another field must still write 99 back, not NULL or the first entry.
TEST_P(AssetFormInBothHomes, AKeyMissingFromItsListIsShownAsNoChoiceAndKeptWhenSaving)
{
    Click(ctl::Next); // Beta rower: held by person 99, who is no longer in the list
    auto* employee = window->ControlAs<QComboBox>(ctl::Employee);
    EXPECT_EQ(employee->currentIndex(), -1);
    EXPECT_EQ(Text(ctl::Employee), "");
    Type(ctl::Notes, "Keep dry, oil weekly");
    Click(ctl::Accept);
    EXPECT_EQ(Column("Person_ID", 11), "99");
    EXPECT_EQ(Column("Notes", 11), "Keep dry, oil weekly");

    Type(ctl::Notes, "Moved");
    // Once the user picks an entry, its key replaces the missing one.
    Choose(ctl::Employee, "Sarah Jones");
    Click(ctl::Accept);
    EXPECT_EQ(Column("Person_ID", 11), "2"); // a choice the user makes is saved
}

// Every text field gets an apostrophe, so a save that built SQL by pasting text would fail or
// store something else.
TEST_P(AssetFormInBothHomes, NewAssetsAreAddedWithApostrophesInEveryText)
{
    Click(ctl::New);
    EXPECT_TRUE(window->NewMode());
    EXPECT_EQ(Text(ctl::Description), "");
    EXPECT_EQ(Text(ctl::PurchaseValue), "0");
    EXPECT_EQ(Text(ctl::Department), "Accounts"); // the alphabetically first entry
    Type(ctl::AssetTag, "O'T-13");
    Type(ctl::Description, "O'Brien's bike");
    Type(ctl::SerialNumber, "S'N 1");
    Type(ctl::Notes, "It's new");
    Type(ctl::CurrentValue, "12.75");
    Choose(ctl::Department, "Sales");
    // In new mode Modified stays false; a new asset is tracked by NewMode instead.
    EXPECT_FALSE(window->Modified()); // typing in a new asset is not a change of the shown one
    Click(ctl::Accept);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(window->NewMode());
    // The new asset gets ID 13, after the fixture's highest ID of 12.
    EXPECT_EQ(window->CurrentAssetID(), 13);
    EXPECT_EQ(Column("Company_Asset_ID", 13), "O'T-13");
    EXPECT_EQ(Column("Description", 13), "O'Brien's bike");
    EXPECT_EQ(Column("Serial_Number", 13), "S'N 1");
    EXPECT_EQ(Column("Notes", 13), "It's new");
    EXPECT_EQ(Column("Current_Value", 13), "12.75");
    EXPECT_EQ(Column("Department_ID", 13), "2");
    EXPECT_EQ(Text(ctl::Description), "O'Brien's bike");
    EXPECT_EQ(window->RecordCount(), 4);
    EXPECT_EQ(Position(), "Current Record is 4 of 4"); // the counter follows the new asset
    // The position bar reaches its maximum at record 4 of 4 and stays above its minimum at record
    // 1.
    auto* bar = window->ControlAs<QProgressBar>(ctl::PositionBar);
    EXPECT_EQ(bar->value(), bar->maximum()); // full at the last asset
    Click(ctl::First);
    EXPECT_GT(bar->value(), bar->minimum()); // and not empty at the first
}

// One case of the new-asset status: the NewAssetStatus setting to insert, the status the form
// shows, and the Asset_Status_ID that is stored.
struct NewStatusCase {
    const char* name;
    const char* setting; // NewAssetStatus; nullptr for none
    const char* shown;
    const char* stored;
};

// Prints only the case name, so gtest output names the case instead of dumping the struct's bytes.
void PrintTo(const NewStatusCase& c, std::ostream* os) { *os << c.name; }

class NewAssetStatus : public AssetForm, public ::testing::WithParamInterface<NewStatusCase> {};

// Before the form opens a new asset, the setting row is inserted only when the case has one. The
// new asset starts with the shown asset's four date and period fields, each marked by the dynamic
// "carried" property and the kCarriedOver tooltip. Typing into a field clears its mark alone.
TEST_P(NewAssetStatus, ComesFromTheSettingAndTheShownAssetsDatesAreMarkedAsCarriedOver)
{
    if (GetParam().setting)
        reg.exec(std::string("INSERT INTO Settings (Setting, Value) VALUES ('NewAssetStatus', '") + GetParam().setting +
                 "')");
    Click(ctl::New);
    EXPECT_EQ(Text(ctl::Status), GetParam().shown);
    for (ctl::Control carried : {ctl::DatePurchased, ctl::LastDepreciation, ctl::LastTest, ctl::TestValid}) {
        EXPECT_TRUE(window->Control(carried)->property("carried").toBool()) << ControlId(carried).Name();
        EXPECT_EQ(window->Control(carried)->toolTip(), CTamberlyDlg::kCarriedOver);
    }
    Type(ctl::TestValid, "90"); // touched: the user's own now
    EXPECT_FALSE(window->Control(ctl::TestValid)->property("carried").toBool());
    EXPECT_TRUE(window->Control(ctl::LastTest)->property("carried").toBool());
    Type(ctl::Description, "Delta mat");
    Click(ctl::Accept);
    EXPECT_EQ(Messages(), std::vector<QString>{});
    // Three columns are joined with '|' so that one query checks the status, the typed period and
    // the carried purchase date together.
    EXPECT_EQ(reg.scalar("SELECT Asset_Status_ID || '|' || Test_Valid_Period || '|' || Date_Purchased FROM Asset "
                         "WHERE Asset_ID = 13"),
              std::string(GetParam().stored) + "|90|2020-05-01 09:30:00");      // the dates as carried over
    // After the save, the form shows the stored asset, which has no carried marks.
    EXPECT_FALSE(window->Control(ctl::LastTest)->property("carried").toBool()); // a stored asset shows no marks
}

// Without a setting the status is key 1. A description is matched regardless of case ("in store"
// gives In Store), a number is matched as a key, and a name that matches no status falls back to
// key 1.
INSTANTIATE_TEST_SUITE_P(AssetForm, NewAssetStatus,
                         ::testing::Values(NewStatusCase{"lowest_key_without_a_setting", nullptr, "In Use", "1"},
                                           NewStatusCase{"named_by_description", "in store", "In Store", "2"},
                                           NewStatusCase{"named_by_key", "4", "Under Repair", "4"},
                                           NewStatusCase{"naming_no_status", "Lost", "In Use", "1"}),
                         [](const ::testing::TestParamInfo<NewStatusCase>& info) { return info.param.name; });

// Find mode turns the Description field into a criterion, so "Beta" narrows the selection to one
// asset. A new asset saved outside that selection is still shown, with a position text saying it
// is outside, and First returns to the selection.
TEST_P(AssetFormInBothHomes, ANewAssetOutsideTheSelectionIsShownAndSaysSo)
{
    Click(ctl::Find);
    Type(ctl::Description, "Beta");
    Click(ctl::Accept);
    ASSERT_EQ(window->RecordCount(), 1);
    Click(ctl::New);
    Type(ctl::Description, "Delta mat");
    Click(ctl::Accept);
    EXPECT_EQ(Text(ctl::Description), "Delta mat");
    EXPECT_EQ(Position(), "New asset, not in this selection of 1");
    Click(ctl::First);
    EXPECT_EQ(Text(ctl::Description), "Beta rower");
}

// Cancel in new mode goes back to the asset that was shown before New, Beta rower, and adds no
// row.
TEST_P(AssetFormInBothHomes, CancellingANewAssetReturnsToTheOneShownBefore)
{
    Click(ctl::Next);
    Click(ctl::New);
    Type(ctl::Description, "Never saved");
    Click(ctl::Cancel);
    EXPECT_FALSE(window->NewMode());
    EXPECT_EQ(Text(ctl::Description), "Beta rower");
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Asset"), "3");
}

// Runs only on a register file, since it opens the SQLite file directly. A second connection holds
// an exclusive transaction, so the window's save cannot write.
TEST_F(AssetForm, ASaveTheDatabaseRefusesKeepsWhatWasTyped)
{
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(reg.path().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // With no busy timeout, the save fails at once instead of waiting. The timeout is put back
    // before any assertion, so a failed ASSERT cannot leave it at 0 for later tests.
    CADO::SetBusyTimeout(0);
    Type(ctl::Description, "Typed while locked");
    Click(ctl::Accept);
    CADO::SetBusyTimeout(5000);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains("locked by another program")) << messages[0].text.toStdString();
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(Text(ctl::Description), "Typed while locked");
    // Releasing the lock lets the second Accept save the typing that was kept.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    Click(ctl::Accept);
    EXPECT_EQ(Column("Description", 10), "Typed while locked");
}

// Each parameter is a purchase value typed as text that the form must refuse.
class HugeAmounts : public AssetForm, public ::testing::WithParamInterface<const char*> {};

// A refused amount names its field, keeps the typed text and the edit mode, and leaves the stored
// 100.5 as it was.
TEST_P(HugeAmounts, AreRefusedNamingTheFieldAndTheTypingStays)
{
    Type(ctl::PurchaseValue, GetParam());
    Click(ctl::Accept);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains("Purchase Value")) << messages[0].text.toStdString();
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(Text(ctl::PurchaseValue), GetParam());
    EXPECT_EQ(Column("Purchase_Value", 10), "100.5");
}

INSTANTIATE_TEST_SUITE_P(AssetForm, HugeAmounts,
                         ::testing::Values("1e20", "99999999999999999999", "1e309", "-1e20", "922337203685478"));

// Amounts are read as the user's locale writes them, whole; a whole-number field takes whole
// numbers only. Nothing is ever saved as a part of what was typed.
struct TypedNumber {
    const char* name;
    // Language and territory form the default QLocale that the form uses to read and show numbers
    // while the case runs.
    QLocale::Language language;
    QLocale::Territory territory;
    ctl::Control field;
    const char* typed;
    const char* stored; // nullptr: refused, naming the field, and the stored value stays
};

void PrintTo(const TypedNumber& c, std::ostream* os) { *os << c.name; }

// Sets the default locale for each case and restores it afterwards, so later tests keep the locale
// the run started with.
class TypedNumbers : public AssetForm, public ::testing::WithParamInterface<TypedNumber> {
protected:
    void TearDown() override
    {
        // Restores the locale before the base teardown, so anything that teardown formats uses the
        // usual locale again.
        QLocale::setDefault(before_);
        AssetForm::TearDown();
    }

private:
    // A default-constructed QLocale copies the default locale at the time the fixture is built,
    // which is before the test changes it.
    const QLocale before_;
};

TEST_P(TypedNumbers, AreSavedWholeOrRefusedNamingTheField)
{
    const TypedNumber& c = GetParam();
    QLocale::setDefault(QLocale(c.language, c.territory));
    // Only two fields are used by the cases; anything other than PurchaseValue is treated as
    // TestValid.
    const bool amount = c.field == ctl::PurchaseValue;
    const char* column = amount ? "Purchase_Value" : "Test_Valid_Period";
    const QString field = amount ? "Purchase Value" : "Test Valid";
    const std::string before = Column(column, 10);
    Type(c.field, QString::fromUtf8(c.typed));
    Click(ctl::Accept);
    // A refusal names the field in a message, keeps the typing in the box and leaves the column
    // unchanged.
    if (!c.stored) {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.contains(field)) << messages[0].text.toStdString();
        EXPECT_EQ(Text(c.field), QString::fromUtf8(c.typed)); // the typing stays to be corrected
        EXPECT_EQ(Column(column, 10), before);
        return;
    }
    EXPECT_EQ(Messages(), std::vector<QString>{});
    EXPECT_EQ(Column(column, 10), c.stored);
    // A second save of an unrelated field reads the amount back in its displayed, locale-formatted
    // form. It must store the same value, so display and parsing agree in each locale.
    Type(ctl::Notes, "Checked"); // the amount as shown again is read back the same
    Click(ctl::Accept);
    EXPECT_EQ(Messages(), std::vector<QString>{});
    EXPECT_EQ(Column(column, 10), c.stored);
}

// Accepted: grouping by comma (UK), by space (France) or by dot (Germany); a pound sign in the UK;
// and brackets for a negative amount. Refused: a decimal comma under UK rules, another currency's
// sign, trailing words, and days given as a fraction or below zero. Spaces around whole days are
// trimmed.
INSTANTIATE_TEST_SUITE_P(
    AssetForm, TypedNumbers,
    ::testing::Values(
        TypedNumber{"british_grouped", QLocale::English, QLocale::UnitedKingdom, ctl::PurchaseValue, "1,234.50",
                    "1234.5"},
        TypedNumber{"british_pounds", QLocale::English, QLocale::UnitedKingdom, ctl::PurchaseValue, "£500", "500"},
        TypedNumber{"french_blank_grouped", QLocale::French, QLocale::France, ctl::PurchaseValue, "1 234,50", "1234.5"},
        TypedNumber{"german_grouped", QLocale::German, QLocale::Germany, ctl::PurchaseValue, "1.234,50", "1234.5"},
        TypedNumber{"accounting_negative", QLocale::English, QLocale::UnitedKingdom, ctl::PurchaseValue, "(12.00)",
                    "-12"},
        TypedNumber{"decimal_comma_in_british", QLocale::English, QLocale::UnitedKingdom, ctl::PurchaseValue,
                    "1 234,50", nullptr},
        TypedNumber{"other_currency", QLocale::English, QLocale::UnitedKingdom, ctl::PurchaseValue, "$500", nullptr},
        TypedNumber{"words", QLocale::English, QLocale::UnitedKingdom, ctl::PurchaseValue, "500 pounds", nullptr},
        TypedNumber{"whole_days", QLocale::English, QLocale::UnitedKingdom, ctl::TestValid, " 45 ", "45"},
        TypedNumber{"decimal_days", QLocale::English, QLocale::UnitedKingdom, ctl::TestValid, "7.5", nullptr},
        TypedNumber{"negative_days", QLocale::English, QLocale::UnitedKingdom, ctl::TestValid, "-5", nullptr}),
    [](const ::testing::TestParamInfo<TypedNumber>& info) { return std::string(info.param.name); });

// A stored 1e20 is beyond what the form can save, so it is shown in full digits. A save of any
// other field is refused, naming Current Depreciated Value, rather than writing a wrapped number.
TEST_F(AssetForm, AStoredAmountBeyondTheRangeIsShownAsItIsAndNeverSavedWrapped)
{
    reg.exec("UPDATE Asset SET Current_Value = 1e20 WHERE Asset_ID = 10");
    // Moving away and back reloads asset 10 after the UPDATE made behind the window.
    Click(ctl::Next);
    Click(ctl::Previous);
    EXPECT_EQ(Text(ctl::CurrentValue), "100000000000000000000");
    Type(ctl::Notes, "Serviced");
    Click(ctl::Accept);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains("Current Depreciated Value")) << messages[0].text.toStdString();
    // SQLite's text for the unchanged real 1e20.
    EXPECT_EQ(Column("Current_Value", 10), "1.0e+20");
    Type(ctl::CurrentValue, "12345.67");
    Click(ctl::Accept);
    // Once a value in range is typed, the earlier note is saved with it.
    EXPECT_EQ(Column("Current_Value", 10), "12345.67");
    EXPECT_EQ(Column("Notes", 10), "Serviced");
}

// A last test date that another program wrote: read as the date it is, or shown as it is stored
// when it is none; saving an unrelated change never loses it.
struct FormDate {
    const char* name;
    const char* stored; // an SQLite literal
    const char* shown;  // the picker's text
    const char* saved;  // Last_Test after Notes was changed and saved
};

void PrintTo(const FormDate& c, std::ostream* os) { *os << c.name; }

class ForeignDatesOnTheForm : public AssetForm, public ::testing::WithParamInterface<FormDate> {};

TEST_P(ForeignDatesOnTheForm, ShowTheDateOrTheTextAndSurviveASave)
{
    // The literal is pasted in as it is, so each case's stored value is written in its SQL form,
    // with quotes or without.
    reg.exec(std::string("UPDATE Asset SET Last_Test = ") + GetParam().stored + " WHERE Asset_ID = 10");
    // Going to the last asset and back to the first makes the form reload asset 10.
    Click(ctl::Last);
    Click(ctl::First); // shows the asset as stored now
    EXPECT_EQ(window->ControlAs<QDateTimeEdit>(ctl::LastTest)->text(), GetParam().shown);
    Type(ctl::Notes, "Serviced");
    Click(ctl::Accept);
    EXPECT_TRUE(messages.empty()) << messages[0].text.toStdString();
    EXPECT_EQ(Column("Notes", 10), "Serviced");
    EXPECT_EQ(Column("Last_Test", 10), GetParam().saved);
}

// ISO text, with or without a T, and a Julian day number are read as dates and saved in the form's
// own date-time text. Text that is not read as a date is shown and saved as it is; an empty string
// stays empty and NULL stays NULL.
INSTANTIATE_TEST_SUITE_P(
    Written, ForeignDatesOnTheForm,
    ::testing::Values(FormDate{"IsoWithT", "'2025-03-01T10:00:00'", "01 Mar 2025", "2025-03-01 10:00:00"},
                      FormDate{"IsoDateAlone", "'2025-03-01'", "01 Mar 2025", "2025-03-01 00:00:00"},
                      FormDate{"JulianDayNumber", "2460736.5", "02 Mar 2025", "2025-03-02 00:00:00"},
                      FormDate{"Slash", "'01/03/2025'", "01/03/2025", "01/03/2025"},
                      FormDate{"Garbage", "'next spring'", "next spring", "next spring"},
                      FormDate{"Empty", "''", " ", ""}, FormDate{"Null", "NULL", " ", "<null>"}),
    [](const auto& info) { return std::string(info.param.name); });

// Amounts with eleven or twelve whole digits and pennies must survive a save that changes only
// Notes, with no rounding of the values shown or written.
TEST_P(AssetFormInBothHomes, ASaveKeepsEveryPennyOfAnAmountItDidNotChange)
{
    reg.exec("UPDATE Asset SET Purchase_Value = 123456789012.34, Current_Value = 98765432109.87 WHERE Asset_ID = 10");
    Click(ctl::Last);
    Click(ctl::First);
    EXPECT_EQ(Text(ctl::PurchaseValue), "123456789012.34");
    Type(ctl::Notes, "Serviced");
    Click(ctl::Accept);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Column("Purchase_Value", 10), "123456789012.34");
    EXPECT_EQ(Column("Current_Value", 10), "98765432109.87");
}

TEST_P(AssetFormInBothHomes, TestValidTakesWholeDaysFromNoneTo32000)
{
    // "-12x5" is refused as a whole rather than saved as the -12 it begins with.
    Type(ctl::TestValid, "-12x5");
    Click(ctl::Accept);
    ASSERT_EQ(messages.size(), 1u); // refused in words, not typed as a part of it
    EXPECT_TRUE(messages[0].text.contains("Test Valid")) << messages[0].text.toStdString();
    EXPECT_EQ(Text(ctl::TestValid), "-12x5");
    EXPECT_EQ(Column("Test_Valid_Period", 10), "30");
    messages.clear();
    // A negative period is written behind the window for asset 11. Cancel drops the refused
    // typing, so Next can leave asset 10.
    reg.exec("UPDATE Asset SET Test_Valid_Period = -2147483648 WHERE Asset_ID = 11");
    Click(ctl::Cancel);
    Click(ctl::Next);
    // The stored value is shown as it is, even though the form would never accept it.
    EXPECT_EQ(Text(ctl::TestValid), "-2147483648");
    Type(ctl::Description, "Beta rower mk2");
    // Saving only the description is still refused, because the period being written back is out
    // of range. The description in the table stays as it was.
    Click(ctl::Accept);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains("Test Valid")) << messages[0].text.toStdString();
    EXPECT_EQ(Column("Description", 11), "Beta rower");
    // 0 is the lowest value the field takes.
    Type(ctl::TestValid, "0");
    Click(ctl::Accept);
    EXPECT_EQ(Column("Test_Valid_Period", 11), "0");
}

// The row under the edit is deleted before Accept. The save must report the missing asset instead
// of inserting it again, and keep the typing.
TEST_P(AssetFormInBothHomes, AcceptOnAnAssetDeletedBehindTheWindowSaysSoAndKeepsTheTyping)
{
    reg.exec("DELETE FROM Asset WHERE Asset_ID = 10");
    Type(ctl::Description, "Alpha bike, new saddle");
    Click(ctl::Accept);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains("no longer in the register")) << messages[0].text.toStdString();
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(Text(ctl::Description), "Alpha bike, new saddle");
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Asset"), "2");
}

// Cancel cannot reload a deleted asset, so it shows the first stored one, asset 11, as record 1 of
// 2, and nothing typed was saved.
TEST_P(AssetFormInBothHomes, CancelAfterTheAssetWasDeletedBehindTheWindowShowsAStoredAsset)
{
    reg.exec("DELETE FROM Asset WHERE Asset_ID = 10");
    Type(ctl::Description, "Alpha bike, new saddle");
    Click(ctl::Accept);
    Click(ctl::Cancel);
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(window->CurrentAssetID(), 11);
    EXPECT_EQ(Text(ctl::Description), "Beta rower");
    EXPECT_EQ(Position(), "Current Record is 1 of 2");
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Asset WHERE Description LIKE '%saddle%'"), "0");
}

// Two windows on one register: B opens, A saves a change, then B, still showing the asset as it
// was, saves a change of its own.
TEST_P(AssetFormInBothHomes, ASecondWindowsSaveAsksBeforeOverwritingTheFirstsChange)
{
    // Window B opens before window A saves.
    std::unique_ptr<CTamberlyDlg> second = OpenSecondWindow();
    // Window A saves a change while B still holds the asset as loaded before it.
    Type(ctl::Description, "Alpha bike (A)");
    Click(ctl::Accept);
    ASSERT_EQ(Column("Description", 10), "Alpha bike (A)");

    // swap makes `window` refer to B, so the helpers act on B; A is kept in `second`.
    window.swap(second); // B still shows "Alpha bike"
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    // The lambda captures `answer` by reference, so setting `answer` below changes the reply given
    // to each later message box.
    const HandlerGuard answers(SetMessageHandler, [&](const MessageRequest& request) {
        messages.push_back(request);
        return answer;
    });
    Type(ctl::SerialNumber, "SN-B");
    Click(ctl::Accept);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains("changed by someone else")) << messages[0].text.toStdString();
    EXPECT_EQ(messages[0].buttons, MessageButtons::YesNoCancel);
    // Cancel returns to B's typing and writes nothing.
    EXPECT_TRUE(window->Modified()); // Cancel: back to the typing, nothing written
    EXPECT_EQ(Text(ctl::SerialNumber), "SN-B");
    EXPECT_EQ(Column("Serial_Number", 10), "SN-A");

    // No drops B's typing and shows the stored asset, A's change included.
    answer = QMessageBox::No; // drop B's change and show the stored asset
    Click(ctl::Accept);
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(Text(ctl::Description), "Alpha bike (A)");
    EXPECT_EQ(Text(ctl::SerialNumber), "SN-A");
    EXPECT_EQ(Column("Description", 10), "Alpha bike (A)");

    // A writes again, so B's freshly loaded copy is out of date once more and its next save must
    // ask again.
    window.swap(second); // A changes again; B, now up to date, must ask again
    Type(ctl::Notes, "A's note");
    Click(ctl::Accept);
    window.swap(second);
    answer = QMessageBox::Yes; // overwrite
    Type(ctl::SerialNumber, "SN-B2");
    Click(ctl::Accept);
    // Three conflict questions in all: the ones answered Cancel, No and Yes.
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(Column("Serial_Number", 10), "SN-B2");
    // Yes writes B's whole form, including the empty Notes it loaded, over A's note.
    EXPECT_EQ(Column("Notes", 10), ""); // overwritten, as the user chose

    // Destroys window B while the test is still running, since the fixture's teardown handles only
    // `window`.
    second.reset();
}

// On a server a window hears at once that another user saved the asset it shows.
class AssetFormOnServer : public AssetForm {
protected:
    // Forces the server path for this fixture, so its TEST_F tests run only against a server.
    bool OnServer() const override { return true; }
};

// After A saves, B must show the Reload button within five seconds while keeping its old text.
// Window A, which made the save, must not show Reload.
TEST_F(AssetFormOnServer, SaysWhenAnotherWindowSavedTheShownAssetAndNeverTouchesTheTyping)
{
    std::unique_ptr<CTamberlyDlg> second = OpenSecondWindow();
    Type(ctl::Description, "Alpha bike (A)");
    Click(ctl::Accept);

    window.swap(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Visible(ctl::Reload); }, 5000));
    EXPECT_EQ(Text(ctl::Description), "Alpha bike"); // nothing is replaced behind the user's back
    window.swap(second);
    // Waits briefly, then checks that A ignored the notice of its own save.
    QTest::qWait(200); // the saving window had the same word at the same time: its own save
    EXPECT_FALSE(Visible(ctl::Reload));
    window.swap(second);
    Click(ctl::Reload);
    EXPECT_EQ(Text(ctl::Description), "Alpha bike (A)");
    EXPECT_FALSE(Visible(ctl::Reload));

    // B is typing when A saves again: B says so, keeps the typing, and asks before dropping it.
    Type(ctl::SerialNumber, "SN-B");
    window.swap(second);
    Type(ctl::Notes, "A's note");
    Click(ctl::Accept);
    window.swap(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Visible(ctl::Reload); }, 5000));
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(Text(ctl::SerialNumber), "SN-B");
    // Reload on a modified form asks first; No keeps the typing and Yes loads A's stored version.
    QMessageBox::StandardButton answer = QMessageBox::No;
    const HandlerGuard answers(SetMessageHandler, [&](const MessageRequest& request) {
        messages.push_back(request);
        return answer;
    });
    Click(ctl::Reload);
    ASSERT_EQ(messages.size(), 1u);
    // The question defaults to No, so pressing Enter keeps the typing.
    EXPECT_EQ(messages[0].defaultButton, QMessageBox::No);
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(Text(ctl::SerialNumber), "SN-B");
    answer = QMessageBox::Yes;
    Click(ctl::Reload);
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(Text(ctl::SerialNumber), "SN-A");
    EXPECT_EQ(Text(ctl::Notes), "A's note");
    EXPECT_EQ(Column("Serial_Number", 10), "SN-A");

    second.reset();
}

// Ends every other server connection to this database, including the window's, but not the test's
// own session, so the UPDATE-free check below still works.
TEST_F(AssetFormOnServer, AConnectionLostWhileOpenSavesNothingSaysSoAndWorksAgainAtTheNextCommand)
{
    Type(ctl::Description, "Alpha bike (after the restart)");
    // As when the server restarts: every connection to the register ends, the window's too.
    reg.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
             "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    // Accept fails with a message saying the connection was lost and nothing was saved; the typing
    // and edit mode stay.
    Click(ctl::Accept);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains("connection to the register's server was lost"))
        << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains("nothing of this command was saved"));
    EXPECT_TRUE(window->Modified()); // never shown as saved: the typing stays
    EXPECT_EQ(Text(ctl::Description), "Alpha bike (after the restart)");
    EXPECT_EQ(Column("Description", 10), "Alpha bike");

    // The next Accept works with no further message, so the window reconnects on the next command.
    Click(ctl::Accept);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(Column("Description", 10), "Alpha bike (after the restart)");
}

// One exit case: whether a new asset is being typed, the answer given to "Save changes", whether
// the window closes, and whether the typed description is stored.
struct ExitCase {
    const char* name;
    bool newAsset;
    QMessageBox::StandardButton answer;
    bool closes;
    bool saved;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ExitWithTyping : public AssetForm, public ::testing::WithParamInterface<ExitCase> {};

// Each case runs once for the Exit button, once for the close box and once for a direct close(),
// reopening the window each time.
TEST_P(ExitWithTyping, AsksToSaveFirst)
{
    const ExitCase& c = GetParam();
    // std::nullopt stands for closing by calling close() directly.
    const std::optional<ctl::Control> closers[] = {ctl::Exit, ctl::CloseBox, std::nullopt}; // none: close()
    for (const auto& closer : closers) {
        SCOPED_TRACE(closer ? ControlId(*closer).Name() : "close()");
        Open();
        if (c.newAsset)
            Click(ctl::New);
        Type(ctl::Description, c.name);
        // Clears any messages from opening and typing, so only the save question is counted.
        messages.clear();
        {
            // The guard is scoped to the close alone, so the later checks run without the recorded
            // answers.
            const HandlerGuard answers(SetMessageHandler, [&](const MessageRequest& request) {
                messages.push_back(request);
                return c.answer;
            });
            if (closer)
                Click(*closer);
            else
                window->close();
        }
        ASSERT_EQ(Messages(), std::vector<QString>{"Save changes to this asset?"});
        EXPECT_EQ(messages[0].buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(window->isVisible(), !c.closes);
        if (!c.closes) {
            EXPECT_EQ(Text(ctl::Description), c.name); // still there to finish
        }
        // The case name doubles as the typed description and is pasted into SQL, so names must not
        // contain an apostrophe.
        EXPECT_EQ(reg.scalar(std::string("SELECT count(*) FROM Asset WHERE Description = '") + c.name + "'"),
                  c.saved ? "1" : "0");
        // Removes any saved new asset and restores asset 10's description, so the next closer
        // starts from the fixture's rows.
        reg.exec("DELETE FROM Asset WHERE Asset_ID > 12; "
                 "UPDATE Asset SET Description = 'Alpha bike' WHERE Asset_ID = 10");
    }
}

// Yes saves and closes, No closes without saving, and Cancel keeps the window open with the
// typing; each answer is tried for an edit and for a new asset.
INSTANTIATE_TEST_SUITE_P(AssetForm, ExitWithTyping,
                         ::testing::Values(ExitCase{"change saved", false, QMessageBox::Yes, true, true},
                                           ExitCase{"change dropped", false, QMessageBox::No, true, false},
                                           ExitCase{"change kept", false, QMessageBox::Cancel, false, false},
                                           ExitCase{"new saved", true, QMessageBox::Yes, true, true},
                                           ExitCase{"new dropped", true, QMessageBox::No, true, false},
                                           ExitCase{"new kept", true, QMessageBox::Cancel, false, false}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) {
                             std::string name = info.param.name;
                             // Spaces become underscores, because gtest takes only letters, digits
                             // and underscores in parameter names.
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

} // namespace
