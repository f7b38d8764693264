/*
 * Synchronises the register's assets with the accounts system's fixed-asset ledger in a single run
 * driven by Exchange. It opens the accounts session, reads every ledger record into LedgerRecord
 * values, and then reads the register's assets, the agreed values and the code tables into one
 * SyncState. Inside one register transaction, Import takes each readable record into the register
 * field by field. ExportAll then writes register assets back to the ledger, editing existing
 * records in ledger order before adding new ones, and Remember stores what both sides now hold
 * before the commit. A cancellation or an accounts error rolls the register back and releases the
 * session, and every outcome is collected in summary_.
 */
#include "accountslink.h"

#include "accountssession.h"
#include "jetdate.h"
#include "pipedprogram.h"
#include "spreadsheettext.h"
#include "trace.h"
#include "valuetext.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace {

// The register compares asset tags and codes without regard to case (ASCII letters, as SQLite's
// NOCASE does); the ledger's own search is exact.
std::string Folded(std::string_view text)
{
    // Only ASCII A to Z are lowered, and other bytes pass through unchanged, so "RSC-00A1" and
    // "rsc-00a1" give the same key; every map matched against the register is keyed by this form.
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// Wraps a value in double quotes for the conflict lines, so an empty value still shows as a
// visible pair of quotes.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The locale the ledger's amounts are read in: the user's decimal separator (in which the
// accounts system gives its numbers) with the locale's grouping and currency.
AmountLocale LedgerAmountLocale()
{
    AmountLocale locale = SystemAmountLocale();
    locale.decimalPoint = std::string(1, DecimalSeparator());
    // When grouping and decimals would share a character, the group separator moves aside: a
    // decimal "," gets a "." group, and any other decimal gets ",". This way no amount reads with
    // one character in both roles.
    if (locale.groupSeparator == locale.decimalPoint)
        locale.groupSeparator = locale.decimalPoint == "," ? "." : ",";
    return locale;
}

// An amount the accounts system gives: a number as it holds it, or a text a spreadsheet left.
FieldReading ReadAmountValue(const Variant& value, const AmountLocale& locale)
{
    // A number the accounts system holds is turned into text by to_chars, which writes "." as the
    // decimal point and no grouping, so it is read with the fixed locale {".", "", ""}; e.g.
    // 2161.5 reads from "2161.5" whatever the user's separators are.
    if (value.kind == Variant::Kind::Double || value.kind == Variant::Kind::Integer) {
        char text[40];
        const double number = value.kind == Variant::Kind::Double ? value.number : value.integer;
        const auto end = std::to_chars(text, text + sizeof text, number).ptr;
        return ReadLedgerAmount(std::string_view(text, static_cast<size_t>(end - text)), {".", "", ""});
    }
    // Any other value, a text or an empty one, is read with the separators from
    // LedgerAmountLocale.
    return ReadLedgerAmount(VariantToText(value), locale);
}

// The key of each code: the first row that carries it.
std::unordered_map<std::string, int> KeysByCode(CADO& connection, const std::string& query)
{
    ColumnTable columns;
    ResultTable rows;
    std::unordered_map<std::string, int> keys;
    // Column 0 holds the code and column 1 its key; emplace leaves an existing entry in place, so
    // among codes that fold alike the row the query returns first wins.
    const int count = connection.GetADOData(query, columns, rows);
    for (int row = 0; row < count; ++row)
        keys.emplace(Folded(ListCellText(GetCellValue(row, 0, rows))), TextToInt(GetCellText(row, 1, rows)));
    return keys;
}

std::optional<int> KeyOf(const std::unordered_map<std::string, int>& keys, const std::string& code)
{
    // A code absent from the map gives nullopt, which Import passes on as no department, person or
    // supplier.
    const auto found = keys.find(Folded(code));
    return found == keys.end() ? std::nullopt : std::optional<int>(found->second);
}

// The value a field is written to the ledger with; Empty for a missing one.
Variant LedgerValueOf(LedgerField field, const CellValue& cell)
{
    // Null and empty cells become an Empty variant, so a missing value is not written as "" or 0.
    if (cell.isNull() || cell.isEmpty())
        return {};
    // Amounts go as doubles and dates as the long date text. Every other field is guarded for
    // spreadsheets, which is what ReadRecord's UnguardedFromSpreadsheet undoes and its asWritten
    // check expects.
    if (IsAmountField(field))
        return Variant::Double(TextToNumber(ValueToText(cell)));
    if (IsDateField(field))
        return Variant(ValueToText(cell)); // "07 March 2004", which nobody misreads
    return Variant(GuardedForSpreadsheet(ListCellText(cell)));
}

// The static_assert below checks only that this list's length equals kLedgerFieldCount, so loops
// over it reach as many slots as LedgerValues holds.
constexpr LedgerField kAllFields[] = {LedgerField::CostPrice, LedgerField::PurchaseDate, LedgerField::SerialNumber,
                                      LedgerField::DepToDate, LedgerField::DeptNumber,   LedgerField::Details1,
                                      LedgerField::Details3,  LedgerField::Employee,     LedgerField::PurchaseRef};
static_assert(std::size(kAllFields) == kLedgerFieldCount);

// "07 March 2004", as the export writes the date "2004-03-07"; "" for none.
std::string LongDate(const std::string& iso)
{
    // An unparsable date gives "", the same as no date; ReadRecord compares the ledger's text with
    // this to tell whether a date is exactly as the export writes it.
    const auto civil = iso.empty() ? std::nullopt : ParseIsoDateTime(iso);
    const auto count = civil ? CivilToDayCount(*civil) : std::nullopt;
    return count ? ValueToText(CellValue::DateTime(*count)) : "";
}

// Rows of Accounts_Agreed written by one statement.
constexpr size_t kAgreedRowsAStatement = 200;

// A field's cell in a row of SyncAssetsQuery.
CellValue FieldCell(const ResultTable& rows, int row, LedgerField field)
{
    // The field columns follow kSyncFirstField in LedgerField order, so the enum's value is the
    // column offset.
    return GetCellValue(row, kSyncFirstField + static_cast<int>(field), rows);
}

LedgerValues RegisterValuesAt(const ResultTable& rows, int row)
{
    // Converts each field of the row into the form the register's values are compared in, which is
    // also the form Remember keeps as agreed.
    LedgerValues values;
    for (size_t i = 0; i < kLedgerFieldCount; ++i)
        values[i] = RegisterFieldValue(static_cast<LedgerField>(i), FieldCell(rows, row, static_cast<LedgerField>(i)));
    return values;
}

} // namespace

// One ledger record as read: its values in register form, whether it can be imported (refusal
// empty) and whether an edit of it can be skipped (asWritten).
struct CAccountsLink::LedgerRecord {
    std::string assetRef;
    LedgerValues values;
    std::string netName;   // DETAILS_2, which only the register writes
    bool asWritten = true; // its texts are exactly those the export writes for its values
    std::string refusal;   // why the register cannot take it
};

// An asset already in the register: its key and its field values, which Import updates in memory
// when it takes the ledger's values.
struct CAccountsLink::RegisterAsset {
    int assetId = 0;
    LedgerValues values;
};

// Everything one run shares between reading, Import, ExportAll and Remember; each Exchange builds
// it afresh.
struct CAccountsLink::SyncState {
    DateOrder dateOrder = DateOrder::DMY;
    AmountLocale amounts;
    std::unordered_map<std::string, RegisterAsset> assets;   // by folded tag, the lowest key's
    std::unordered_map<std::string, LedgerValues> agreed;    // by folded tag
    std::unordered_map<std::string, size_t> ledgerPositions; // by exact tag, the first record's
    std::unordered_set<std::string> leftAlone;               // folded tags not to send
    std::unordered_map<std::string, int> departments, people, suppliers;
    std::optional<int> typeId;
    // The number of ledger records; ExportAll increases it for each record it adds.
    size_t ledgerSize = 0;
    std::vector<std::pair<std::string, LedgerValues>> sent; // what both sides now hold
};

std::string SyncProgressText(const SyncProgress& progress)
{
    // While reading the total is unknown, so only the reference is shown.
    if (progress.step == SyncProgress::Step::Reading)
        return "Reading " + progress.reference + " ...";
    return "Sending " + progress.reference + " (" + IntToText(progress.done) + " of " + IntToText(progress.total) +
           ") ...";
}

std::string SyncSummaryText(const SyncSummary& summary)
{
    // A stopped run shows only its reason, whatever counts were gathered before it stopped.
    if (!summary.stopped.empty())
        return "Sync: nothing was exchanged: " + summary.stopped;
    std::string text = "Sync: " + IntToText(summary.recordsRead) + " read, " + IntToText(summary.assetsSent) +
                       " sent, " + IntToText(summary.failed) + " failed";
    // Empty lists add nothing to the text; e.g. two conflicts add ", 2 changed on both sides".
    const auto add = [&](size_t count, const char* what) {
        if (count)
            text += ", " + std::to_string(count) + what;
    };
    add(summary.leftAlone.size(), " left alone");
    add(summary.notSent.size(), " not sent");
    add(summary.conflicts.size(), " changed on both sides");
    return text;
}

std::vector<std::string> SyncDetailLines(const SyncSummary& summary)
{
    std::vector<std::string> lines;
    for (const auto& line : summary.leftAlone)
        lines.push_back("Left alone on both sides: " + line);
    for (const auto& line : summary.notSent)
        lines.push_back("Not sent: " + line);
    for (const auto& line : summary.conflicts)
        lines.push_back("Changed on both sides: " + line);
    return lines;
}

CAccountsLink::CAccountsLink(AccountsErrorSink& errors, SyncProgressHandler progress, const Cancellation* cancel)
    : errors_(errors), progress_(std::move(progress)), cancel_(cancel)
{
}

CAccountsLink::~CAccountsLink() = default;

int CAccountsLink::Connect(const std::string& connectionText)
{
    // The register is opened first, so that a register that cannot be opened is reported once.
    const int opened = connection_.SetConnection(connectionText);
    // The settings store is connected only when the register opened (1); with any other result
    // SyncAccounts runs no synchronisation.
    if (opened == 1)
        settings_.Connect(connectionText);
    connectionText_ = connectionText;
    summary_.registerOpened = opened == 1;
    return opened;
}

bool CAccountsLink::OpenAccounts(AccountsSession& session)
{
    // The login and password are passed to session.Connect only.
    const std::string login = settings_.GetSetting("SageLogin");
    const std::string password = settings_.GetSetting("SagePassword");
    std::string company = settings_.GetSetting("SageCompany");
    const std::string companyPath = settings_.GetSetting("SageCompanyPath");

    const int32_t created = CreateDispatchObject(kAccountsEngineClass, session.engine);
    // Failing to create the engine returns without a message or a stopped reason, and
    // reachedAccounts stays false.
    if (created != DispResult::kOk) {
        Trace(" Accounts engine %s not created: %s \n ", kAccountsEngineClass, DispResultText(created).c_str());
        return false;
    }
    summary_.reachedAccounts = true;
    // "NULL" means no company has been chosen: the session picks one from the path, and the choice
    // is stored so later runs skip it.
    if (company == "NULL") {
        company = session.SelectCompany(companyPath);
        settings_.SetSetting("SageCompany", company);
    }
    session.CreateWorkspace();
    Trace(" Accounts connect to %s as %s \n ", company.c_str(), login.c_str());
    // Stop reads loggedOn_ to choose between log-on advice and general advice.
    loggedOn_ = session.Connect(company, login, password);
    session.CreateAssetRecord();
    return true;
}

// One message in plain words; the accounts system's own texts go to the trace.
void CAccountsLink::Stop(AccountsSession& session, const AccountsError& error)
{
    // The accounts system's source and description go to the trace, while the user sees the
    // description with the advice chosen by loggedOn_.
    Trace(" Accounts error %s: %s \n ", error.source.c_str(), error.description.c_str());
    const std::string advice = loggedOn_ ? "Put that right, then synchronise again."
                                         : "Check the accounts user name and password (the settings SageLogin and "
                                           "SagePassword), then synchronise again.";
    summary_.stopped = loggedOn_ ? "the accounts system reported a problem" : "the accounts system refused the log-on";
    errors_.ShowAccountsError("The assets were not synchronised with the accounts system, and nothing was changed on "
                              "either side.\n\n" +
                              error.description + "\n\n" + advice);
    // Disconnect is tried only when Connect was called; an error it throws here is traced and
    // dropped, so Release still runs.
    if (session.connectCalled) {
        try {
            session.Disconnect();
        } catch (const AccountsError& again) {
            Trace(" Accounts error %s: %s \n ", again.source.c_str(), again.description.c_str());
        }
    }
    session.Release();
}

void CAccountsLink::Report(SyncProgress::Step step, int done, int total, const std::string& reference)
{
    // The handler is optional; a run without one still checks for cancellation at every step.
    if (progress_)
        progress_({step, done, total, reference});
    StopIfCancelled(); // each step reported is a point where the run may stop
}

void CAccountsLink::Synchronise()
{
    // The session lives for the whole run, so the cancel path below can release it.
    AccountsSession session;
    // Exchange sets this only once BeginTransaction succeeds, so a cancel before then has no
    // transaction to roll back.
    bool writing = false;
    try {
        Exchange(session, writing);
    } catch (const Cancelled&) {
        // The ledger is written by Disconnect alone, which a cancelled run never reaches, and the
        // register's transaction goes back: neither side changes.
        if (writing)
            connection_.RollbackTransaction();
        // The lists are cleared because nothing they describe took effect; counts such as
        // recordsRead stay as they were.
        summary_.leftAlone.clear();
        summary_.notSent.clear();
        summary_.conflicts.clear();
        summary_.stopped = "the sync was cancelled";
        session.Release();
    }
}

void CAccountsLink::StopIfCancelled() const
{
    // Throws rather than returning, so one check at any depth unwinds straight to Synchronise.
    if (cancel_ && cancel_->Cancelled())
        throw Cancelled{};
}

// `writing` is set once the register's transaction is open.
void CAccountsLink::Exchange(AccountsSession& session, bool& writing)
{
    SyncState state;
    // A DateOrder setting that names no order falls back to the system's order.
    state.dateOrder = DateOrderNamed(settings_.GetSetting("DateOrder")).value_or(SystemDateOrder());
    state.amounts = LedgerAmountLocale();
    std::vector<LedgerRecord> records;
    try {
        // Only accounts errors raised while opening and reading go to Stop; a Cancelled thrown by
        // Report while reading passes through to Synchronise.
        if (!OpenAccounts(session))
            return;
        records = ReadLedger(session, state);
    } catch (const AccountsError& error) {
        Stop(session, error);
        return;
    }
    // The register is read after the ledger and before its transaction begins, so Import compares
    // each record with the register as it stood at the start.
    ReadRegister(state);
    if (connection_.BeginTransaction() != 1) {
        summary_.stopped = "the register could not be written";
        session.Release();
        return;
    }
    writing = true;
    {
        // DeferredCheckpoints is held across the imports only and is released before the export
        // starts.
        const DeferredCheckpoints deferred(connection_);
        for (const LedgerRecord& record : records) {
            StopIfCancelled();
            // Every record is imported in ledger order, so state.assets and state.leftAlone are
            // complete before ExportAll decides what to send.
            Import(record, state);
        }
    }
    try {
        ExportAll(session, records, state);
        StopIfCancelled();
        session.Disconnect(); // the ledger is written here, or not at all
    } catch (const AccountsError& error) {
        // An accounts error during the export or Disconnect rolls the register back and clears the
        // lists, so the summary reports only the stop.
        connection_.RollbackTransaction();
        summary_.leftAlone.clear();
        summary_.notSent.clear();
        summary_.conflicts.clear();
        Stop(session, error);
        return;
    }
    // The agreed values are stored inside the transaction, so a failed commit drops them together
    // with the imports.
    Remember(state);
    if (connection_.CommitTransaction() != 1)
        summary_.stopped = "the register could not be written";
}

std::vector<CAccountsLink::LedgerRecord> CAccountsLink::ReadLedger(AccountsSession& session, SyncState& state)
{
    std::vector<LedgerRecord> records;
    // MoveFirst and MoveNext return false at the end, so an empty ledger gives no records.
    for (bool more = session.MoveFirst(); more; more = session.MoveNext()) {
        records.push_back(ReadRecord(session, state));
        // emplace keeps the first position for an exact reference, so a duplicated ASSET_REF is
        // edited only at its first record.
        state.ledgerPositions.emplace(records.back().assetRef, records.size() - 1);
        ++summary_.recordsRead;
        Report(SyncProgress::Step::Reading, summary_.recordsRead, 0, records.back().assetRef);
    }
    state.ledgerSize = records.size();
    return records;
}

CAccountsLink::LedgerRecord CAccountsLink::ReadRecord(AccountsSession& session, const SyncState& state)
{
    LedgerRecord record;
    // Each text is unguarded, then guarded again and compared with what was read. Any difference,
    // such as a text the export would never produce, clears asWritten, so HoldsAlready cannot skip
    // the record.
    const auto text = [&](const char* name) {
        const std::string written = VariantToText(session.ReadValue(name));
        std::string value = UnguardedFromSpreadsheet(written);
        record.asWritten = record.asWritten && GuardedForSpreadsheet(value) == written;
        return value;
    };
    record.assetRef = text("ASSET_REF");
    record.netName = text("DETAILS_2");
    // ASSET_CAT must read "1", the category ExportAsset writes, for the record to count as written
    // by the export.
    record.asWritten = record.asWritten && VariantToText(session.ReadValue("ASSET_CAT")) == "1";
    for (LedgerField field : kAllFields) {
        FieldReading reading;
        if (IsAmountField(field)) {
            const Variant value = session.ReadValue(LedgerFieldName(field));
            reading = ReadAmountValue(value, state.amounts);
            // An amount counts as written only when the ledger holds a double or nothing; an
            // integer or a text amount forces a rewrite.
            record.asWritten =
                record.asWritten && (value.kind == Variant::Kind::Double || VariantToText(value).empty());
        } else if (IsDateField(field)) {
            const std::string written = VariantToText(session.ReadValue(LedgerFieldName(field)));
            // The date is read in the user's date order, and its text must then match LongDate of
            // the ISO value exactly, e.g. "07 March 2004" for "2004-03-07".
            reading = ReadLedgerDate(written, state.dateOrder);
            record.asWritten = record.asWritten && written == LongDate(reading.value);
        } else {
            reading.value = text(LedgerFieldName(field));
        }
        // Only the first field that fails to read gives the refusal, and the reading's value is
        // stored either way.
        if (!reading.read && record.refusal.empty())
            record.refusal = std::string("its ") + LedgerFieldName(field) + " " + reading.reason;
        record.values[static_cast<size_t>(field)] = reading.value;
    }
    // An empty ASSET_REF refuses the record only when no field has refused it already.
    if (record.assetRef.empty() && record.refusal.empty())
        record.refusal = "it has no ASSET_REF";
    return record;
}

void CAccountsLink::ReadRegister(SyncState& state)
{
    ColumnTable columns;
    ResultTable rows;
    // Column 0 is the asset's key and column 1 its tag, followed by the fields from
    // kSyncFirstField.
    const int count = connection_.GetADOData(SyncAssetsQuery(), columns, rows);
    for (int row = 0; row < count; ++row) {
        RegisterAsset asset{TextToInt(GetCellText(row, 0, rows)), {}};
        for (LedgerField field : kAllFields)
            asset.values[static_cast<size_t>(field)] = RegisterFieldValue(field, FieldCell(rows, row, field));
        // emplace keeps the first row the query returns for each folded tag.
        state.assets.emplace(Folded(ListCellText(GetCellValue(row, 1, rows))), std::move(asset));
    }
    ResultTable agreed;
    // Each agreed row holds the tag in column 0, then each field's kept text in LedgerField order
    // from column 1.
    const int remembered = connection_.GetADOData(AgreedValuesQuery(), columns, agreed);
    for (int row = 0; row < remembered; ++row) {
        LedgerValues values;
        for (size_t i = 0; i < kLedgerFieldCount; ++i)
            values[i] = ListCellText(GetCellValue(row, static_cast<int>(i) + 1, agreed));
        state.agreed.emplace(Folded(ListCellText(GetCellValue(row, 0, agreed))), std::move(values));
    }
    state.departments = KeysByCode(connection_, DepartmentCodesQuery());
    state.people = KeysByCode(connection_, EmployeeNumbersQuery());
    state.suppliers = KeysByCode(connection_, SupplierAccountsQuery());
    ResultTable type;
    // Without an import type row, typeId stays empty and new assets get type 0.
    if (connection_.GetADOData(ImportTypeQuery(), columns, type) > 0)
        state.typeId = TextToInt(GetCellText(0, 0, type));
}

void CAccountsLink::Import(const LedgerRecord& record, SyncState& state)
{
    const std::string tag = Folded(record.assetRef);
    // A refused record counts as failed, and its tag goes into leftAlone so that ExportAll does
    // not send the register's asset of that tag either.
    if (!record.refusal.empty()) {
        Trace(" Accounts record %s left alone: %s \n ", record.assetRef.c_str(), record.refusal.c_str());
        summary_.leftAlone.push_back((record.assetRef.empty() ? "a record" : record.assetRef) + ": " + record.refusal);
        state.leftAlone.insert(tag);
        ++summary_.failed;
        return;
    }
    ImportedAsset asset;
    asset.assetRef = record.assetRef;
    asset.values = record.values;
    const auto existing = state.assets.find(tag);
    const auto agreed = state.agreed.find(tag);
    for (LedgerField field : kAllFields) {
        const size_t i = static_cast<size_t>(field);
        // A record with no register asset takes every field.
        if (existing == state.assets.end()) {
            asset.take[i] = true;
            continue;
        }
        // ChooseField weighs the ledger's value, the register's value and the agreed value (none
        // on a first synchronisation), and says which to keep and whether both sides changed.
        const FieldChoice choice =
            ChooseField(record.values[i], existing->second.values[i],
                        agreed == state.agreed.end() ? std::nullopt : std::optional(agreed->second[i]));
        asset.take[i] = choice.takeLedger;
        if (choice.conflict) {
            Trace(" Accounts record %s: %s changed on both sides \n ", record.assetRef.c_str(), LedgerFieldName(field));
            summary_.conflicts.push_back(record.assetRef + " " + LedgerFieldName(field) + ": the register's " +
                                         Quoted(existing->second.values[i]) + " gave way to the ledger's " +
                                         Quoted(record.values[i]));
        }
    }
    // A code naming nothing gives a new asset none; an existing asset keeps its own, as it does
    // for an empty code.
    const bool isNew = existing == state.assets.end();
    const auto keyOf = [&](LedgerField field, const std::unordered_map<std::string, int>& keys) {
        const std::string& code = record.values[static_cast<size_t>(field)];
        return !isNew && code.empty() ? std::nullopt : KeyOf(keys, code);
    };
    asset.departmentId = keyOf(LedgerField::DeptNumber, state.departments);
    asset.personId = keyOf(LedgerField::Employee, state.people);
    asset.supplierId = keyOf(LedgerField::PurchaseRef, state.suppliers);

    bool stored = true;
    if (isNew) {
        asset.typeId = state.typeId.value_or(0);
        ResultTable identity;
        // ExecuteSQLGetID returns the new key in identity. On success the asset joins state.assets
        // under its folded tag, so a later record with the same folded tag updates it instead of
        // inserting it again.
        stored = connection_.ExecuteSQLGetID(ImportInsertStatement(asset), identity) == 1;
        if (stored)
            state.assets.emplace(tag, RegisterAsset{TextToInt(GetCellText(0, 0, identity)), record.values});
    } else {
        asset.assetId = existing->second.assetId;
        const std::string update = ImportUpdateStatement(asset);
        // An empty update statement means nothing to change and counts as stored; the taken fields
        // are copied into the in-memory asset only when it was stored.
        stored = update.empty() || connection_.ExecuteSQL(update) == 1;
        for (size_t i = 0; stored && i < kLedgerFieldCount; ++i)
            if (asset.take[i])
                existing->second.values[i] = record.values[i];
    }
    // A failed store also keeps the asset out of the export, through state.leftAlone.
    if (!stored) {
        summary_.leftAlone.push_back(record.assetRef + ": the register could not store it");
        state.leftAlone.insert(tag);
        ++summary_.failed;
    }
}

void CAccountsLink::ExportAll(AccountsSession& session, const std::vector<LedgerRecord>& records, SyncState& state)
{
    ColumnTable columns;
    ResultTable rows;
    // The register is read again after the imports, so the export sends the values the register
    // now holds.
    const int count = connection_.GetADOData(SyncAssetsQuery(), columns, rows);
    // The records to edit in the ledger's order, so that one pass reaches them all; then the new
    // ones, each reference's assets together (the second of one reference overwrites the first).
    std::vector<std::pair<size_t, int>> edits;
    std::vector<std::pair<std::string, std::vector<int>>> additions;
    std::map<std::string, size_t> additionOf;
    for (int row = 0; row < count; ++row) {
        const std::string tag = ListCellText(GetCellValue(row, 1, rows));
        // A kSyncComplete of 0 marks an asset without its related rows.
        if (TextToInt(GetCellText(row, kSyncComplete, rows)) == 0)
            continue; // an asset without its related rows is never sent
        if (tag.empty()) {
            summary_.notSent.push_back("asset " + GetCellText(row, 0, rows) + " (" +
                                       ListCellText(FieldCell(rows, row, LedgerField::Details1)) +
                                       "): it has no asset tag");
            continue;
        }
        // Tags that were refused, or not stored, on import are skipped, matched by folded tag.
        if (state.leftAlone.count(Folded(tag)))
            continue;
        // Edits match the ledger's reference exactly, so a tag that differs only in case goes to
        // the additions.
        const auto found = state.ledgerPositions.find(tag);
        if (found != state.ledgerPositions.end()) {
            edits.emplace_back(found->second, row);
            continue;
        }
        // additionOf keeps each new tag's group in first-seen order; e.g. rows 3 and 7 with tag
        // "A" form one group.
        const auto [at, added] = additionOf.emplace(tag, additions.size());
        if (added)
            additions.push_back({tag, {}});
        additions[at->second].second.push_back(row);
    }
    // stable_sort keeps the register's order among assets aimed at the same record, so the last of
    // them is written last.
    std::stable_sort(edits.begin(), edits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    const int total = static_cast<int>(edits.size()) +
                      std::accumulate(additions.begin(), additions.end(), 0,
                                      [](int n, const auto& a) { return n + static_cast<int>(a.second.size()); });
    int done = 0;
    // The ledger cursor's position; SIZE_MAX means it has not been placed yet, so the first MoveTo
    // starts from MoveFirst.
    size_t at = SIZE_MAX;
    // Reports and writes one asset; only an asset the ledger kept goes into state.sent.
    const auto send = [&](int row, bool existing) {
        const std::string tag = ListCellText(GetCellValue(row, 1, rows));
        Report(SyncProgress::Step::Sending, ++done, total, tag);
        if (!ExportAsset(session, rows, row, existing))
            return false;
        state.sent.emplace_back(tag, RegisterValuesAt(rows, row));
        return true;
    };
    // A record is skipped as unchanged only while nothing has been written to it in this run, so
    // once one asset has been written there, a later asset for the same record is always written.
    std::vector<bool> written(records.size());
    for (const auto& [position, row] : edits) {
        LedgerValues values = RegisterValuesAt(rows, row);
        if (!written[position] && HoldsAlready(records[position], values, rows, row)) {
            // Nothing to write: the record stays as it is, and counts as sent.
            Report(SyncProgress::Step::Sending, ++done, total, records[position].assetRef);
            state.sent.emplace_back(records[position].assetRef, std::move(values));
            continue;
        }
        MoveTo(session, position, at);
        // written stays true once set, even if a later send to the same record fails.
        written[position] = send(row, true) || written[position];
    }
    for (const auto& [tag, group] : additions) {
        // The first asset of a group that the ledger keeps is added; the later ones go with
        // existing set to true, and at and ledgerSize advance to count the added record.
        bool added = false;
        for (int row : group)
            if (send(row, added)) {
                added = true;
                at = state.ledgerSize++;
            }
    }
    // assetsSent also counts unchanged records that were skipped as already holding their values.
    summary_.assetsSent = static_cast<int>(state.sent.size());
}

// True when the record holds, as the export would write them, the asset's values in every field
// the export writes.
bool CAccountsLink::HoldsAlready(const LedgerRecord& record, const LedgerValues& values, const ResultTable& rows,
                                 int row)
{
    // A record not as the export writes it, or whose DETAILS_2 differs from the asset's network
    // name, is always rewritten.
    if (!record.asWritten || record.netName != ListCellText(GetCellValue(row, kSyncNetName, rows)))
        return false;
    // PURCHASE_REF is not compared because the export never writes it.
    for (LedgerField field : kAllFields)
        if (field != LedgerField::PurchaseRef &&
            values[static_cast<size_t>(field)] != record.values[static_cast<size_t>(field)])
            return false;
    return true;
}

// Moves forward to the record at `position` (back to the first only when it lies behind).
void CAccountsLink::MoveTo(AccountsSession& session, size_t position, size_t& at)
{
    // The cursor only moves forward or restarts at the first record, which is why the edits are
    // sorted. Each move adds to recordsVisited; e.g. positions 2 and then 5 from an unplaced
    // cursor cost 3 + 3 = 6 moves.
    if (at == SIZE_MAX || position < at) {
        session.MoveFirst();
        ++summary_.recordsVisited;
        at = 0;
    }
    for (; at < position; ++at) {
        session.MoveNext();
        ++summary_.recordsVisited;
    }
}

bool CAccountsLink::ExportAsset(AccountsSession& session, const ResultTable& rows, int row, bool existing)
{
    const std::string tag = ListCellText(GetCellValue(row, 1, rows));
    try {
        // Edit changes the current record, which MoveTo has placed; AddNew starts a new record.
        if (existing)
            session.Edit();
        else
            session.AddNew();
        // ASSET_CAT 1 and a guarded ASSET_REF are written every time, matching what ReadRecord
        // checks for asWritten.
        session.WriteField("ASSET_CAT", Variant::Integer(1));
        session.WriteField("ASSET_REF", Variant(GuardedForSpreadsheet(tag)));
        // PURCHASE_REF is the accounts' own: the register reads it but never writes it.
        for (LedgerField field : kAllFields)
            if (field != LedgerField::PurchaseRef)
                session.WriteField(LedgerFieldName(field), LedgerValueOf(field, FieldCell(rows, row, field)));
        // DETAILS_2 gets the network name column, formatted as Details1 is, as a guarded text.
        session.WriteField("DETAILS_2", LedgerValueOf(LedgerField::Details1, GetCellValue(row, kSyncNetName, rows)));
        // An Update that returns false and an error thrown during the write both count the asset
        // as failed and not sent.
        if (session.Update())
            return true;
    } catch (const AccountsError& error) {
        Trace(" Accounts error %s: %s \n ", error.source.c_str(), error.description.c_str());
        summary_.notSent.push_back(tag + ": " + error.description);
        ++summary_.failed;
        return false;
    }
    summary_.notSent.push_back(tag + ": the accounts system did not keep it");
    ++summary_.failed;
    return false;
}

// Keeps what both sides hold now for every asset sent, where it differs from what was kept.
void CAccountsLink::Remember(const SyncState& state)
{
    // The last asset sent of a tag is what the ledger holds for it.
    std::vector<AgreedRow> changed;
    // rowOf maps each folded tag to its row in changed. A later sending of a tag that is already
    // there overwrites its values, so the last one sent is kept. A tag whose first sending matches
    // its agreed values is erased again, so a later sending of it is judged afresh.
    std::unordered_map<std::string, size_t> rowOf;
    for (const auto& [tag, values] : state.sent) {
        const auto agreed = state.agreed.find(Folded(tag));
        const auto [at, added] = rowOf.emplace(Folded(tag), changed.size());
        if (!added)
            changed[at->second].second = values;
        else if (agreed == state.agreed.end() || agreed->second != values)
            changed.emplace_back(tag, values);
        else
            rowOf.erase(at);
    }
    // Each batch first forgets and then stores its rows; e.g. 450 changed tags take three pairs of
    // statements, for 200, 200 and 50 rows.
    for (size_t first = 0; first < changed.size(); first += kAgreedRowsAStatement) {
        const std::vector<AgreedRow> some(
            changed.begin() + static_cast<std::ptrdiff_t>(first),
            changed.begin() + static_cast<std::ptrdiff_t>(std::min(changed.size(), first + kAgreedRowsAStatement)));
        connection_.ExecuteSQL(ForgetAgreedStatement(some));
        connection_.ExecuteSQL(StoreAgreedStatement(some));
    }
}

SyncSummary SyncAccounts(const std::string& connectionText, AccountsErrorSink& errors,
                         const SyncProgressHandler& progress, const Cancellation* cancel)
{
    CAccountsLink link(errors, progress, cancel);
    // A link whose register did not open returns its summary with registerOpened false and nothing
    // else set.
    if (link.Connect(connectionText) == 1)
        link.Synchronise();
    return link.Summary();
}
