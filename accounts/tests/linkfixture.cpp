/*
 * Prepares a temporary register holding the known rows and a test accounts company, then stores
 * the login, password and company path that the synchronisation reads. Tests then replace the
 * company's ledger file and run SyncAccounts with errors and progress recorded. Afterwards they
 * read the ledger back as text, as a parsed table or as single fields. SetUp must run first,
 * because company and the settings come from it.
 */
#include "linkfixture.h"

#include "settingsstore.h"
#include "statementcases.h"

const std::string AccountsFixture::kPassword = "Pa55 'w0rd' of the club";

void AccountsFixture::SetUp()
{
    // The locale is set before the company and settings are made, so all later formatting in the
    // test follows British conventions; TearDown restores the locale held in savedLocale_.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    reg.exec(kStatementFixture);
    company = MakeTestCompany(AccountsFolder(), kPassword, LedgerTable({}));
    SettingsStore settings;
    ASSERT_EQ(settings.Connect(reg.connectionText()), 1);
    ASSERT_EQ(settings.SetSetting("SageLogin", "manager"), 1);
    ASSERT_EQ(settings.SetSetting("SagePassword", kPassword), 1);
    ASSERT_EQ(settings.SetSetting("SageCompanyPath", AccountsFolder()), 1);
}

void AccountsFixture::TearDown() { QLocale::setDefault(savedLocale_); }

void AccountsFixture::UseLedger(const CsvTable& ledger) { WriteTestFile(LedgerPath(), FormatCsv(ledger)); }

SyncSummary AccountsFixture::Sync()
{
    return SyncAccounts(reg.connectionText(), errors, [this](const SyncProgress& p) { progress.push_back(p); });
}

std::string AccountsFixture::LedgerText() const { return ReadTestFile(LedgerPath()).value_or("(no ledger)"); }

CsvTable AccountsFixture::Ledger() const
{
    CsvTable table;
    std::string error;
    EXPECT_TRUE(ParseCsv(LedgerText(), LedgerPath(), table, error)) << error;
    return table;
}

std::vector<std::vector<std::string>> AccountsFixture::LedgerRows(const std::string& reference) const
{
    const CsvTable table = Ledger();
    const int column = table.ColumnOf("ASSET_REF");
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : table.rows)
        if (column >= 0 && row[static_cast<size_t>(column)] == reference)
            rows.push_back(row);
    return rows;
}

std::string AccountsFixture::LedgerField(const std::string& reference, const char* field) const
{
    const auto rows = LedgerRows(reference);
    const int column = Ledger().ColumnOf(field);
    // Only the last matching row is used, so with duplicate references the latest wins; an unknown
    // field or reference gives "".
    return rows.empty() || column < 0 ? "" : rows.back()[static_cast<size_t>(column)];
}
