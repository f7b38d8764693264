#pragma once
// CAccountsLink: exchanges the register's assets with the fixed-asset ledger of the accounts
// system, which it reaches only through the accounts engine's automation objects (class
// kAccountsEngineClass). The synchronisation first imports every accounts record into the register,
// then exports every register asset; both match by the company's asset reference.
//
// Settings read by every transfer: "SageLogin", "SagePassword" (passed to the connect call and
// nowhere else), "SageCompany" (chosen through the engine and stored when it reads "NULL") and
// "SageCompanyPath".
//
// Failures:
//  - the engine cannot be created (not registered): the transfer ends at once, showing nothing;
//  - an error of the accounts system: the warning box (AccountsErrorSink), then the workspace is
//    disconnected; it ends the whole import, but during the export only the asset being sent;
//  - a record the register cannot take (a number or date that does not read, a statement that
//    fails): reported through the register connection's failure sink; the import goes on.
//
// One connection to the accounts system serves the whole export: the ledger is read once and
// written once, when it disconnects. After an asset's error the next asset connects anew.

#include "cado.h"
#include "settingsstore.h"
#include "transferstatements.h"

#include <functional>
#include <string>

class AccountsSession;
struct AccountsError;

constexpr char kAccountsEngineClass[] = "{628BB044-85C8-4AC8-8200-262808C07550}";

// Shows an error of the accounts system: the window's warning box, the tool's standard error.
class AccountsErrorSink {
public:
    virtual ~AccountsErrorSink() = default;
    // `text` is the source, "\n\nhas returned the error\n\n", then the description.
    virtual void ShowAccountsError(const std::string& text) = 0;
};

// Where a synchronisation has got to: the record read or the asset being sent.
struct SyncProgress {
    enum class Step { Reading, Sending } step = Step::Reading;
    int done = 0;  // records read so far, or the asset being sent (from 1)
    int total = 0; // assets to send; 0 while reading (the accounts system does not say how many)
    std::string reference;
};
using SyncProgressHandler = std::function<void(const SyncProgress&)>;

// What a synchronisation did.
struct SyncSummary {
    bool registerOpened = false;
    bool reachedAccounts = false; // the engine could be created
    int recordsRead = 0;
    int assetsSent = 0;
    int failed = 0;               // records not stored plus assets not sent
    long long recordsVisited = 0; // accounts records the export's searches walked over
};

// "Reading RSC-00001 ...", "Sending RSC-00001 (3 of 500) ...": short, as the window's status label is.
std::string SyncProgressText(const SyncProgress& progress);
// "Sync: 40 read, 500 sent, 0 failed": records read, assets sent, records and assets that failed.
std::string SyncSummaryText(const SyncSummary& summary);

// The fifteen column texts of one exported asset, as the export query gives them.
struct ExportedAsset {
    std::string assetRef, department, employeeNumber, supplierAccount, typeDescription, description, serialNumber,
        purchased, purchaseValue, currentValue, lastDevalue, notes, netName, domain, lastAudit;
};

class CAccountsLink {
public:
    CAccountsLink(AccountsErrorSink& errors, SyncProgressHandler progress = {});
    ~CAccountsLink();

    // Connects the settings store and the link's own connection; keeps the text. Returns the
    // connection's SetConnection result (1 when the register is open).
    int Connect(const std::string& connectionText);

    // Reads every accounts record into the register.
    void ImportAssets();
    // Writes one record's texts into the register. False when it was not written (reported).
    bool StoreImportedAsset(const ImportedRecord& record);
    // Sends every register asset that has its related rows.
    void ExportAssets();
    // Sends one asset over an open session; the result of the final write. An error of the accounts
    // system is shown, the session closed, and false returned.
    bool ExportAsset(AccountsSession& session, const ExportedAsset& asset);

    const SyncSummary& Summary() const { return summary_; }
    const std::string& ConnectionText() const { return connectionText_; }

private:
    bool OpenAccounts(AccountsSession& session);
    ImportedRecord ReadRecord(AccountsSession& session);
    bool FindRecord(AccountsSession& session, const std::string& assetRef);
    void WriteFields(AccountsSession& session, const ExportedAsset& asset);
    bool ReadNumbersAndDates(const ImportedRecord& record, ImportedAsset& asset);
    std::optional<int> LookUpKey(const std::string& query);
    void ShowError(const AccountsError& error);
    bool CloseSession(AccountsSession& session);
    void Report(SyncProgress::Step step, int done, int total, const std::string& reference);

    AccountsErrorSink& errors_;
    SyncProgressHandler progress_;
    SettingsStore settings_;
    CADO connection_;
    std::string connectionText_;
    SyncSummary summary_;
    int unsaved_ = 0; // assets written in the open session, kept by the accounts system only at its disconnect
};

// The main window's synchronisation: creates a link, connects it with `connectionText`, imports,
// then exports. Nothing runs when the register cannot be opened (its failure has been shown).
SyncSummary SyncAccounts(const std::string& connectionText, AccountsErrorSink& errors,
                         const SyncProgressHandler& progress = {});
