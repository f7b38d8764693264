#pragma once
// A register holding the known rows (statementcases.h) beside an accounts company "Club" whose
// ledger a test chooses, with the engine registered for the test alone and the four settings
// pointing at the company ("SageCompany" left "NULL"; the password stored sealed).

#include "accountslink.h"
#include "capturefailures.h"
#include "enginetesting.h"
#include "tempregister.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The errors of the accounts system, as the window's boxes would show them.
class RecordedErrors : public AccountsErrorSink {
public:
    void ShowAccountsError(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

class AccountsFixture : public ::testing::Test {
protected:
    static const std::string kPassword;

    // The register's locale is British here: "£", "," between thousands, day-first dates.
    void SetUp() override;
    void TearDown() override;

    // Replaces the company's ledger.
    void UseLedger(const CsvTable& ledger);
    // Runs the synchronisation as the main window does, recording its progress.
    SyncSummary Sync();

    std::string AccountsFolder() const { return reg.folder() + "/Accounts"; }
    std::string LedgerPath() const { return company + "/fixedassets.csv"; }
    std::string LedgerText() const;
    CsvTable Ledger() const;
    // The ledger's rows whose ASSET_REF is exactly `reference`.
    std::vector<std::vector<std::string>> LedgerRows(const std::string& reference) const;
    // A field of the last ledger row of that reference ("" when there is none).
    std::string LedgerField(const std::string& reference, const char* field) const;

    EngineRegistration registration;
    TempRegister reg;
    TestFolder keys;
    EnvironmentScope keyFile{"TAMBERLY_KEY_FILE", keys / "settings.key"};
    CaptureFailures failures;
    RecordedErrors errors;
    std::vector<SyncProgress> progress;
    std::string company;

private:
    QLocale savedLocale_;
};
