// The main window's buttons that open the list window: the "..." beside each choice refill the
// choice however the list was closed, keeping what was chosen, also an entry deleted meanwhile; the other three open
// the lists of the current set and of the shown asset.

#include "expectmodal.h"
#include "handlerguard.h"
#include "listqueries.h"
#include "lookuploader.h"
#include "maintainlist.h"
#include "modalrunner.h"
#include "registerfixture.h"

#include <QComboBox>

namespace {

// Extra rows that point asset 10 ("Bike") at the lookup entries with id 2 and asset 11 ("Rower")
// at those with id 1, so the shown asset's choices differ from the first entries.
const char* const kRows = R"sql(
INSERT INTO Department VALUES (2, 'Gym', 'G', 1);
INSERT INTO Supplier (Supplier_ID, Description) VALUES (2, 'Fitness Ltd');
INSERT INTO Asset_Type (Asset_Type_ID, Description) VALUES (2, 'Treadmill');
INSERT INTO Person (Person_ID, First_Name, Last_Name, Department_ID) VALUES (2, 'Sarah', 'Jones', 2);
INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Department_ID, Person_ID, Supplier_ID, Asset_Type_ID,
                   Asset_Status_ID) VALUES (10, 'T-10', 'Bike', 2, 2, 2, 2, 2), (11, 'T-11', 'Rower', 1, 1, 1, 1, 1);
)sql";

// One "..." button case: the button clicked, the combo box it must refill, the list code whose
// configuration gives the expected query, the row added while the list is open and the text that
// row shows as an entry.
struct DotsCase {
    const char* name;
    ctl::Control button;
    ctl::Control choice;
    const char* listCode;
    const char* added; // a row the user adds while the list is open (sorting before the chosen one)
    // The text the added row must show after the refill, for example "Abe Ng" built from a
    // person's first and last name.
    const char* newEntry;
};

// Gives each parameter its `name` in test output instead of a dump of the struct's bytes.
void PrintTo(const DotsCase& c, std::ostream* os) { *os << c.name; }

class DotsButtons : public RegisterWindowTest, public ::testing::WithParamInterface<DotsCase> {
protected:
    void SetUp() override
    {
        RegisterWindowTest::SetUp();
        // The rows go in before Open so that the window loads them when it starts.
        reg.exec(kRows);
        Open();
    }
};

TEST_P(DotsButtons, RefillTheirChoiceHoweverTheListClosesKeepingTheChosenEntry)
{
    const DotsCase& c = GetParam();
    auto* choice = window->ControlAs<QComboBox>(c.choice);
    const QString chosen = choice->currentText();
    // Both closings run on one window, Cancel first and then OK. The added rows use INSERT OR
    // IGNORE, so the second pass's insert does nothing instead of clashing on its key.
    for (const bool ok : {false, true}) {
        std::string opened;
        // Runs in place of the list window's modal loop: it records the query the list opened
        // with, adds a row behind the main window's back, and closes with this pass's result.
        const ExpectModal<CMaintainList> listWindow([&](CMaintainList& list) {
            opened = list.Query();
            reg.exec(c.added);
            return ok ? QDialog::Accepted : QDialog::Rejected;
        });
        Click(c.button);
        ListConfig expected;
        // The expected query comes from the list configuration for the code with no arguments, so
        // each button must open exactly that list.
        ASSERT_TRUE(ListConfigFor(c.listCode, {}, expected));
        EXPECT_EQ(opened, expected.query);
        // Every added name begins with 'A' so it sorts before the chosen entry. The chosen text
        // must still be current afterwards, which an index kept from before the refill would miss,
        // because the index shifts by one.
        EXPECT_GE(choice->findText(c.newEntry), 0) << "refilled after " << (ok ? "OK" : "Cancel");
        EXPECT_EQ(choice->currentText(), chosen);
        EXPECT_FALSE(window->Modified()); // refilling is not a change of the asset
    }
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, DotsButtons,
    ::testing::Values(
        DotsCase{"department", ctl::DepartmentDots, ctl::Department,
                 "DEPTMT:", "INSERT OR IGNORE INTO Department VALUES (3, 'Aardvarks', 'A', 1)", "Aardvarks"},
        DotsCase{"employee", ctl::EmployeeDots, ctl::Employee, "PERSON:",
                 "INSERT OR IGNORE INTO Person (Person_ID, First_Name, Last_Name) VALUES (3, 'Abe', 'Ng')", "Abe Ng"},
        DotsCase{"supplier", ctl::SupplierDots, ctl::Supplier,
                 "SUPPLR:", "INSERT OR IGNORE INTO Supplier (Supplier_ID, Description) VALUES (3, 'Acme')", "Acme"},
        DotsCase{"type", ctl::TypeDots, ctl::EquipmentType, "ASTTYP:",
                 "INSERT OR IGNORE INTO Asset_Type (Asset_Type_ID, Description) VALUES (3, 'Abacus')", "Abacus"},
        DotsCase{"status", ctl::StatusDots, ctl::Status,
                 "STATUS:", "INSERT OR IGNORE INTO Asset_Status (Asset_Status_ID, Description) VALUES (6, 'Awaiting')",
                 "Awaiting"}),
    [](const ::testing::TestParamInfo<DotsCase>& info) { return std::string(info.param.name); });

using ListButtons = InBothHomes<RegisterWindowTest>;
INSTANTIATE_IN_BOTH_HOMES(ListButtons);

TEST_P(ListButtons, DeletingTheShownAssetsDepartmentKeepsItsKeyUntilTheUserChooses)
{
    reg.exec(kRows);
    Open();
    // Asset 10 is shown first because "Bike" sorts before "Rower". Its department is id 2, which
    // the handler deletes while the list is open.
    ASSERT_EQ(window->CurrentAssetID(), 10);
    const ExpectModal<CMaintainList> listWindow([&](CMaintainList&) {
        reg.exec("DELETE FROM Department WHERE Department_ID = 2");
        return QDialog::Accepted;
    });
    Click(ctl::DepartmentDots);
    auto* department = window->ControlAs<QComboBox>(ctl::Department);
    // With its entry gone the box shows no choice and the missing-entry placeholder, yet the
    // window is not modified. Saving an unrelated change must then write the old key 2 back beside
    // the new notes without any message.
    EXPECT_EQ(department->currentIndex(), -1);
    EXPECT_EQ(department->placeholderText(), LookupLoader::kMissingEntry);
    EXPECT_FALSE(window->Modified());
    Type(ctl::Notes, "Saddle replaced");
    Click(ctl::Accept);
    EXPECT_EQ(Messages(), std::vector<QString>{});
    EXPECT_EQ(reg.scalar("SELECT Department_ID || '|' || Notes FROM Asset WHERE Asset_ID = 10"), "2|Saddle replaced");
}

TEST_P(ListButtons, OpenTheCurrentSetAndTheShownAssetsRecords)
{
    reg.exec(kRows);
    Open();
    // Finding "Rower" narrows the set to asset 11, which gives the window a non-empty search
    // condition and puts T-11 in the two record lists' titles.
    Click(ctl::Find);
    Type(ctl::Description, "Rower");
    Click(ctl::Accept);
    ASSERT_EQ(window->CurrentAssetID(), 11);
    std::vector<std::string> opened;
    const ExpectModal<CMaintainList> listWindow([&](CMaintainList& list) {
        opened.push_back(list.Query() + " | " + list.windowTitle().toStdString());
        return QDialog::Accepted;
    });
    for (ctl::Control button : {ctl::AssetList, ctl::Certificates, ctl::Maintenance})
        Click(button);
    // Each button opens the list window once. The equipment list is built from the window's
    // current search condition, the other two from the shown asset's id, and their titles use its
    // tag and description.
    EXPECT_EQ(opened, (std::vector<std::string>{EquipmentListQuery(window->SearchCondition()) + " | Equipment List",
                                                CertificateListQuery(11) + " | Certificates of T-11 Rower",
                                                MaintenanceListQuery(11) + " | Maintenance of T-11 Rower"}));
}

} // namespace
