#pragma once
// CAccountsLink: exchanges the register's assets with the fixed-asset ledger of the accounts
// system, which it reaches only through the accounts engine's automation objects (class
// kAccountsEngineClass). Both sides match by the company's asset reference (the asset tag).
//
// One synchronisation is one connection to the accounts system and one transaction of the
// register: it reads every ledger record, takes into the register what changed in the ledger,
// sends every asset back, and keeps what both sides now agree on (Accounts_Agreed). For each
// field (ledgervalues.h): changed only in the ledger, the register takes it; changed only in the
// register, the ledger takes it; changed on both, the ledger's value stands and the register's
// is reported. A register without that memory (a first synchronisation) takes the ledger's.
//
// Settings read: "SageLogin", "SagePassword" (passed to the connect call and nowhere else),
// "SageCompany" (chosen through the engine and stored when it reads "NULL"), "SageCompanyPath"
// and "DateOrder" (how the ledger's slash dates read: DMY, MDY or YMD; the locale's without it).
//
// What stops it whole: the engine cannot be created (not registered: nothing is shown), or the
// accounts system fails or cannot keep the ledger (the log-on is refused, the ledger is open in
// a spreadsheet or was changed meanwhile ...): one message saying what to do, and nothing is
// imported and nothing written. A record the register cannot take (a number or date that does
// not read) is left alone on both sides; an asset the ledger cannot take, or one without a tag,
// is not sent. The totals say which and why.

#include "cado.h"
#include "settingsstore.h"
#include "transferstatements.h"

#include <functional>
#include <string>
#include <vector>

class AccountsSession;
class Cancellation;
struct AccountsError;

constexpr char kAccountsEngineClass[] = "{628BB044-85C8-4AC8-8200-262808C07550}";

// Shows why a synchronisation stopped: the window's warning box, the tool's standard error.
class AccountsErrorSink {
public:
    virtual ~AccountsErrorSink() = default;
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
    std::string stopped;          // why nothing was exchanged; "" when the run went through
    int recordsRead = 0;
    int assetsSent = 0;
    int failed = 0;                     // records the register refused plus assets the ledger refused
    long long recordsVisited = 0;       // accounts records the export moved over
    std::vector<std::string> leftAlone; // "RSC-00011: its COST_PRICE \"2;161\" is not an amount"
    std::vector<std::string> notSent;   // "asset 12 (Kettle): it has no asset tag"
    std::vector<std::string> conflicts; // "RSC-00001 DETAILS_1: the register's \"x\" gave way to the ledger's \"y\""
};

// "Reading RSC-00001 ...", "Sending RSC-00001 (3 of 500) ...": short, as the window's status label is.
std::string SyncProgressText(const SyncProgress& progress);
// "Sync: 40 read, 500 sent, 0 failed", then the records left alone, the assets not sent and the
// fields changed on both sides when there are any; or why nothing was exchanged.
std::string SyncSummaryText(const SyncSummary& summary);
// One line for each record left alone, asset not sent and field changed on both sides.
std::vector<std::string> SyncDetailLines(const SyncSummary& summary);

class CAccountsLink {
public:
    // Once `cancel` (when given) is cancelled, the synchronisation stops between two steps and
    // changes nothing on either side.
    CAccountsLink(AccountsErrorSink& errors, SyncProgressHandler progress = {}, const Cancellation* cancel = nullptr);
    ~CAccountsLink();

    // Connects the settings store and the link's own connection; keeps the text. Returns the
    // connection's SetConnection result (1 when the register is open).
    int Connect(const std::string& connectionText);

    // The whole exchange, as described above.
    void Synchronise();

    const SyncSummary& Summary() const { return summary_; }
    const std::string& ConnectionText() const { return connectionText_; }

private:
    struct LedgerRecord;
    struct RegisterAsset;
    struct SyncState;

    struct Cancelled {};

    void Exchange(AccountsSession& session, bool& writing);
    void StopIfCancelled() const;
    bool OpenAccounts(AccountsSession& session);
    std::vector<LedgerRecord> ReadLedger(AccountsSession& session, SyncState& state);
    LedgerRecord ReadRecord(AccountsSession& session, const SyncState& state);
    void ReadRegister(SyncState& state);
    void Import(const LedgerRecord& record, SyncState& state);
    void ExportAll(AccountsSession& session, const std::vector<LedgerRecord>& records, SyncState& state);
    static bool HoldsAlready(const LedgerRecord& record, const LedgerValues& values, const ResultTable& rows, int row);
    bool ExportAsset(AccountsSession& session, const ResultTable& rows, int row, bool existing);
    void MoveTo(AccountsSession& session, size_t position, size_t& at);
    void Remember(const SyncState& state);
    void Stop(AccountsSession& session, const AccountsError& error);
    void Report(SyncProgress::Step step, int done, int total, const std::string& reference);

    AccountsErrorSink& errors_;
    SyncProgressHandler progress_;
    const Cancellation* cancel_;
    SettingsStore settings_;
    CADO connection_;
    std::string connectionText_;
    SyncSummary summary_;
    bool loggedOn_ = true;
};

// The main window's synchronisation: creates a link, connects it with `connectionText` and
// synchronises. Nothing runs when the register cannot be opened (its failure has been shown).
SyncSummary SyncAccounts(const std::string& connectionText, AccountsErrorSink& errors,
                         const SyncProgressHandler& progress = {}, const Cancellation* cancel = nullptr);
