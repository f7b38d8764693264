/*
 * Builds what the engine tests stand on. It provides a class registration file of the test's own,
 * ledger tables in kLedgerFields order, and a company laid out on disk with one user whose
 * password is kept as a libsodium hash string.
 */
#include "enginetesting.h"

#include "classregistration.h"

#include <gtest/gtest.h>
#include <sodium.h>

// classes_ is built after folder_, which is declared first. Then the body either registers the
// engine or writes a registration file that holds only a comment.
EngineRegistration::EngineRegistration(bool registered) : classes_("TAMBERLY_CLASSES", folder_ / "classes")
{
    std::string error;
    if (registered)
        EXPECT_TRUE(RegisterClassServer(kEngineClassId, ACCOUNTS_ENGINE, error)) << error;
    else
        WriteTestFile(File(), "# nothing registered\n");
}

CsvTable LedgerTable(const std::vector<std::vector<std::string>>& rows)
{
    CsvTable table;
    table.header.assign(std::begin(kLedgerFields), std::end(kLedgerFields));
    table.rows = rows;
    return table;
}

std::vector<std::string> LedgerRow(const std::string& reference, const std::string& costPrice,
                                   const std::string& description, const std::string& departmentCode,
                                   const std::string& employee, const std::string& supplierAccount)
{
    // The cost price fills both COST_PRICE and DEP_TO_DATE. The category is always "1", and the
    // serial number comes from the reference, so "A-1" gives "SN-A-1".
    return {reference,      "1",         costPrice, "07 March 2004", "SN-" + reference, costPrice,
            departmentCode, description, "",        "01 April 2006", employee,          supplierAccount};
}

// The users file is written here with the library's quickest hash, so that the many logins of the
// tests cost little; the engine reads the cost from the hash itself.
std::string MakeTestCompany(const std::string& accountsFolder, const std::string& password, const CsvTable& ledger)
{
    const std::string company = accountsFolder + "/Club";
    MakeTestFolder(company);
    // If sodium_init fails, the expectation sees -1. If crypto_pwhash_str fails, it sees a
    // non-zero code. Either way the test fails, but the files are still written.
    char hash[crypto_pwhash_STRBYTES];
    EXPECT_EQ(sodium_init() < 0 ? -1
                                : crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_MIN,
                                                    crypto_pwhash_MEMLIMIT_MIN),
              0);
    WriteTestFile(accountsFolder + "/COMPANY", "Club\n");
    // The users file is written with mode 0600.
    WriteTestFile(company + "/users.csv", FormatCsv(CsvTable{{"NAME", "PASSWORD_HASH"}, {{"manager", hash}}, false}),
                  0600);
    WriteTestFile(company + "/fixedassets.csv", FormatCsv(ledger));
    return company;
}
