#pragma once
// For tests that reach the accounts engine: its registration in a class registration file of the
// test's own, and companies laid out in temporary folders.

#include "companyfolder.h"
#include "testfiles.h"

#include <string>
#include <vector>

constexpr char kEngineClassId[] = "{628BB044-85C8-4AC8-8200-262808C07550}";

// While it lives, TAMBERLY_CLASSES names a file of its own that registers the engine built
// beside the tests (or, with `registered` false, a file that registers nothing).
class EngineRegistration {
public:
    explicit EngineRegistration(bool registered = true);
    std::string File() const { return folder_ / "classes"; }

private:
    TestFolder folder_;
    EnvironmentScope classes_;
};

// A ledger holding the header of every field and the given rows, each in kLedgerFields order.
CsvTable LedgerTable(const std::vector<std::vector<std::string>>& rows);

// A ledger row in kLedgerFields order from the fields that matter to a test; the others empty.
std::vector<std::string> LedgerRow(const std::string& reference, const std::string& costPrice = "100",
                                   const std::string& description = "", const std::string& departmentCode = "",
                                   const std::string& employee = "", const std::string& supplierAccount = "");

// Makes `accountsFolder` naming the company folder "Club", with the user "manager" and that
// password, and the ledger; returns the company folder. A failure fails the test.
std::string MakeTestCompany(const std::string& accountsFolder, const std::string& password, const CsvTable& ledger);
