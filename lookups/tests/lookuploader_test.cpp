/*
 * Tests the lookup loader against a temporary register. SetUp replaces the department and person
 * rows and adds certificates for assets 7 and 8. Each test fills the shared combo box and compares
 * its entries as (text, key) pairs. The `failures` member records reported failures, and one test
 * counts them.
 */
#include "capturefailures.h"
#include "lookuploader.h"
#include "tempregister.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// Reads the list back as (text, key) pairs, taking the key from each entry's item data, so one
// comparison checks both the order and the keys.
std::vector<std::pair<QString, int>> Entries(const QComboBox& list)
{
    std::vector<std::pair<QString, int>> entries;
    for (int i = 0; i < list.count(); ++i)
        entries.emplace_back(list.itemText(i), list.itemData(i).toInt());
    return entries;
}

class LookupLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        reg.exec("DELETE FROM Department; DELETE FROM Person;"
                 "INSERT INTO Department VALUES (1, 'Sales', 'S', 1); INSERT INTO Department VALUES (2, 'Accounts', "
                 "'A', 1); INSERT INTO Department VALUES (3, 'gym', 'G', 1);"
                 "INSERT INTO Person (Person_ID, First_Name, Last_Name) VALUES (5, 'Sam', 'Ng'), (6, 'Sam', 'Ode');"
                 "INSERT INTO Certificate (Certificate_ID, Description, Certificate_Date, Asset_ID) VALUES "
                 "(1, 'Later', '2026-02-01 00:00:00', 7), (2, 'Earlier', '2025-02-01 00:00:00', 7), "
                 "(3, 'Other asset', '2025-01-01 00:00:00', 8);");
    }
    TempRegister reg;
    CaptureFailures failures;
    QComboBox list;
};

TEST_F(LookupLists, AreSortedByTextAndCarryTheirKeys)
{
    LookupLoader loader(reg.connectionText());
    EXPECT_EQ(loader.FillDepartmentList(list, 1), 1);
    // The lowercase "gym" sorts between "Accounts" and "Sales", where a byte-wise comparison would
    // put it last.
    EXPECT_EQ(Entries(list), (std::vector<std::pair<QString, int>>{{"Accounts", 2}, {"gym", 3}, {"Sales", 1}}));
    EXPECT_EQ(list.currentText(), "Sales");
    EXPECT_EQ(loader.FillDepartmentList(list, 42), 1);
    EXPECT_EQ(list.currentText(), "Accounts"); // no such key: the first entry
    EXPECT_EQ(LookupLoader::SelectByKey(list, 1), 1);
    EXPECT_EQ(list.currentText(), "Sales");
    EXPECT_EQ(LookupLoader::SelectByKey(list, 99), 0);
    EXPECT_EQ(list.currentText(), "Sales");
    EXPECT_EQ(LookupLoader::SelectedKey(list), 1);
}

TEST_F(LookupLists, PeopleWhoShareAFirstNameAreToldApartByTheirLastName)
{
    // Adds a second "Sam Ng" and a Sam with no last name, whose entry shows the first name alone.
    reg.exec("INSERT INTO Person (Person_ID, First_Name, Last_Name) VALUES (7, 'Sam', NULL), (8, 'Sam', 'Ng')");
    LookupLoader loader(reg.connectionText());
    loader.FillPersonList(list, 6);
    // Equal texts keep their own keys, in the order the query gave them.
    EXPECT_EQ(Entries(list),
              (std::vector<std::pair<QString, int>>{{"Sam", 7}, {"Sam Ng", 5}, {"Sam Ng", 8}, {"Sam Ode", 6}}));
    EXPECT_EQ(list.currentText(), "Sam Ode");
}

TEST_F(LookupLists, CertificatesOfOneAssetInDateOrder)
{
    LookupLoader loader(reg.connectionText());
    // Only asset 7's two certificates are listed. Key 0 matches none of them, so the first entry
    // is selected.
    loader.FillCertificateList(list, 7, 0);
    EXPECT_EQ(Entries(list), (std::vector<std::pair<QString, int>>{{"Earlier", 2}, {"Later", 1}}));
    // Asset key 0 lists all three certificates, and key 3 selects "Other asset".
    loader.FillCertificateList(list, 0, 3);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.currentText(), "Other asset");
}

TEST_F(LookupLists, AnEmptyTableGivesAnEmptyListWithNoKey)
{
    reg.exec("DELETE FROM Asset_Status");
    // An entry from before the fill must be removed even when the table is empty.
    list.addItem("left over", 9);
    LookupLoader loader(reg.connectionText());
    EXPECT_EQ(loader.FillStatusList(list, 0), 1);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(LookupLoader::SelectedKey(list), -1);
}

TEST_F(LookupLists, AConnectionThatFailsLeavesTheListAsItWas)
{
    list.addItem("kept", 4);
    // The register file does not exist in the temporary folder, so the connection cannot open and
    // exactly one failure is reported.
    LookupLoader loader("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + reg.folder() + "/none.adb");
    EXPECT_EQ(loader.FillSupplierList(list, 0), 0);
    EXPECT_EQ(Entries(list), (std::vector<std::pair<QString, int>>{{"kept", 4}}));
    EXPECT_EQ(failures.messages().size(), 1u);
}

} // namespace
