#include "accountslink.h"

#include "accountssession.h"
#include "failure.h"
#include "trace.h"
#include "valuetext.h"

namespace {

// The fields of a record, in the order the import reads them.
constexpr const char* kImportedFields[] = {"ASSET_REF",   "COST_PRICE",  "PURCHASE_DATE", "SERIAL_NUMBER",
                                           "DEP_TO_DATE", "DEPT_NUMBER", "DETAILS_1",     "DETAILS_2",
                                           "DETAILS_3",   "EMPLOYEE",    "PURCHASE_REF"};

ExportedAsset ExportedAssetAt(const ResultTable& rows, int row)
{
    const auto text = [&](int column) { return GetCellText(row, column, rows); };
    return {text(1), text(2),  text(3),  text(4),  text(5),  text(6),  text(7), text(8),
            text(9), text(10), text(11), text(12), text(13), text(14), text(15)};
}

// A record the register cannot take is reported as a statement the register refused.
void ReportRefusal(const std::string& description)
{
    ReportFailure(FormatFailure("GetColumnList  %d : %s \n %s\n", {DbStatus::kErrorsInCommand, description}));
}

} // namespace

std::string SyncProgressText(const SyncProgress& progress)
{
    if (progress.step == SyncProgress::Step::Reading)
        return "Reading " + progress.reference + " ...";
    return "Sending " + progress.reference + " (" + IntToText(progress.done) + " of " + IntToText(progress.total) +
           ") ...";
}

std::string SyncSummaryText(const SyncSummary& summary)
{
    return "Sync: " + IntToText(summary.recordsRead) + " read, " + IntToText(summary.assetsSent) + " sent, " +
           IntToText(summary.failed) + " failed";
}

CAccountsLink::CAccountsLink(AccountsErrorSink& errors, SyncProgressHandler progress)
    : errors_(errors), progress_(std::move(progress))
{
}

CAccountsLink::~CAccountsLink() = default;

int CAccountsLink::Connect(const std::string& connectionText)
{
    // The register is opened first, so that a register that cannot be opened is reported once.
    const int opened = connection_.SetConnection(connectionText);
    if (opened == 1)
        settings_.Connect(connectionText);
    connectionText_ = connectionText;
    summary_.registerOpened = opened == 1;
    return opened;
}

bool CAccountsLink::OpenAccounts(AccountsSession& session)
{
    const std::string login = settings_.GetSetting("SageLogin");
    const std::string password = settings_.GetSetting("SagePassword");
    std::string company = settings_.GetSetting("SageCompany");
    const std::string companyPath = settings_.GetSetting("SageCompanyPath");

    const int32_t created = CreateDispatchObject(kAccountsEngineClass, session.engine);
    if (created != DispResult::kOk) {
        Trace(" Accounts engine %s not created: %s \n ", kAccountsEngineClass, DispResultText(created).c_str());
        return false;
    }
    summary_.reachedAccounts = true;
    if (company == "NULL") {
        company = session.SelectCompany(companyPath);
        settings_.SetSetting("SageCompany", company);
    }
    session.CreateWorkspace();
    Trace(" Accounts connect to %s as %s \n ", company.c_str(), login.c_str());
    session.Connect(company, login, password);
    session.CreateAssetRecord();
    return true;
}

void CAccountsLink::ShowError(const AccountsError& error)
{
    Trace(" Accounts error %s: %s \n ", error.source.c_str(), error.description.c_str());
    errors_.ShowAccountsError(error.source + "\n\nhas returned the error\n\n" + error.description);
}

// Disconnects (when connected) and gives the objects back. The assets written in the session are
// sent only when the disconnect keeps them. False when it failed (shown).
bool CAccountsLink::CloseSession(AccountsSession& session)
{
    bool kept = true;
    if (session.connectCalled) {
        try {
            session.Disconnect();
        } catch (const AccountsError& error) {
            ShowError(error);
            kept = false;
        }
    }
    (kept ? summary_.assetsSent : summary_.failed) += unsaved_;
    unsaved_ = 0;
    session.Release();
    return kept;
}

void CAccountsLink::Report(SyncProgress::Step step, int done, int total, const std::string& reference)
{
    if (progress_)
        progress_({step, done, total, reference});
}

void CAccountsLink::ImportAssets()
{
    // Each record is saved on its own; the file itself takes them all at the end.
    const DeferredCheckpoints deferred(connection_);
    AccountsSession session;
    try {
        if (!OpenAccounts(session))
            return;
        for (bool more = session.MoveFirst(); more; more = session.MoveNext()) {
            const ImportedRecord record = ReadRecord(session);
            ++summary_.recordsRead;
            Report(SyncProgress::Step::Reading, summary_.recordsRead, 0, record.assetRef);
            if (!StoreImportedAsset(record))
                ++summary_.failed;
        }
    } catch (const AccountsError& error) {
        ShowError(error); // the import ends here; what it stored stays
    }
    CloseSession(session);
}

ImportedRecord CAccountsLink::ReadRecord(AccountsSession& session)
{
    ImportedRecord r;
    std::string* const texts[] = {&r.assetRef,  &r.costPrice,  &r.purchaseDate, &r.serialNumber,
                                  &r.depToDate, &r.deptNumber, &r.details1,     &r.details2,
                                  &r.details3,  &r.employee,   &r.purchaseRef};
    static_assert(std::size(texts) == std::size(kImportedFields));
    for (size_t i = 0; i < std::size(texts); ++i)
        *texts[i] = session.ReadField(kImportedFields[i]);
    return r;
}

bool CAccountsLink::ReadNumbersAndDates(const ImportedRecord& record, ImportedAsset& asset)
{
    const struct {
        const char* field;
        const std::string& text;
        double& value;
        bool date;
    } values[] = {{"PURCHASE_DATE", record.purchaseDate, asset.purchased, true},
                  {"COST_PRICE", record.costPrice, asset.purchaseValue, false},
                  {"DEP_TO_DATE", record.depToDate, asset.currentValue, false},
                  {"DETAILS_3", record.details3, asset.lastDevalue, true}};
    for (const auto& v : values) {
        const bool read = v.date ? ReadAccountsDate(v.text, v.value) : ReadAccountsNumber(v.text, v.value);
        if (!read) {
            ReportRefusal("The accounts record \"" + record.assetRef + "\" was not written to the register: its " +
                          v.field + " \"" + v.text + "\" is not a " + (v.date ? "date." : "number."));
            return false;
        }
    }
    return true;
}

// The key in the first cell of the query; nothing when the query finds none (or fails).
std::optional<int> CAccountsLink::LookUpKey(const std::string& query)
{
    ColumnTable columns;
    ResultTable rows;
    if (connection_.GetADOData(query, columns, rows) < 1)
        return std::nullopt;
    const int key = TextToInt(GetCellText(0, 0, rows));
    return key ? std::optional<int>(key) : std::nullopt;
}

bool CAccountsLink::StoreImportedAsset(const ImportedRecord& record)
{
    ImportedAsset asset;
    if (!ReadNumbersAndDates(record, asset))
        return false;
    asset.assetRef = record.assetRef;
    asset.description = record.details1;
    asset.serialNumber = record.serialNumber;

    ColumnTable columns;
    ResultTable found;
    const int matches = connection_.GetADOData(ImportFindAssetQuery(record.assetRef), columns, found);
    if (matches < 0)
        return false; // reported; writing now could add the asset a second time
    asset.assetId = TextToInt(GetCellText(0, 0, found));
    const bool existing = asset.assetId > 0;

    // An existing asset keeps the department, person and supplier that the accounts record does
    // not name: the export sends no supplier and a department's description, not its code, so a
    // second synchronisation would otherwise take them away.
    const auto keyOf = [&](const std::string& code, const std::string& query) {
        return existing && code.empty() ? std::nullopt : LookUpKey(query);
    };
    asset.departmentId = keyOf(record.deptNumber, ImportDepartmentQuery(record.deptNumber));
    asset.personId = keyOf(record.employee, ImportPersonQuery(record.employee));
    asset.supplierId = keyOf(record.purchaseRef, ImportSupplierQuery(record.purchaseRef));
    if (existing)
        return connection_.ExecuteSQL(ImportUpdateStatement(asset)) == 1;
    asset.typeId = LookUpKey(ImportTypeQuery()).value_or(0);
    ResultTable identity;
    return connection_.ExecuteSQLGetID(ImportInsertStatement(asset), identity) == 1;
}

void CAccountsLink::ExportAssets()
{
    ColumnTable columns;
    ResultTable rows;
    const int count = connection_.GetADOData(ExportAssetsQuery(), columns, rows);
    AccountsSession session;
    for (int row = 0; row < count; ++row) {
        const ExportedAsset asset = ExportedAssetAt(rows, row);
        if (!session.record) {
            try {
                if (!OpenAccounts(session))
                    break; // no engine: nothing to show
            } catch (const AccountsError& error) {
                // Without a connection no asset can be sent: one box, not one for each asset.
                ShowError(error);
                CloseSession(session);
                summary_.failed += count - row;
                break;
            }
        }
        Report(SyncProgress::Step::Sending, row + 1, count, asset.assetRef);
        if (!ExportAsset(session, asset))
            ++summary_.failed;
    }
    CloseSession(session);
}

bool CAccountsLink::ExportAsset(AccountsSession& session, const ExportedAsset& asset)
{
    try {
        if (FindRecord(session, asset.assetRef))
            session.Edit();
        else
            session.AddNew();
        WriteFields(session, asset);
        const bool written = session.Update();
        unsaved_ += written;
        return written;
    } catch (const AccountsError& error) {
        ShowError(error);
        CloseSession(session); // the assets written before this one are kept
        return false;
    }
}

// Walks the records from the first to the one whose reference is exactly the asset's.
bool CAccountsLink::FindRecord(AccountsSession& session, const std::string& assetRef)
{
    for (bool more = session.MoveFirst(); more; more = session.MoveNext()) {
        ++summary_.recordsVisited;
        if (session.ReadField("ASSET_REF") == assetRef)
            return true;
    }
    return false;
}

void CAccountsLink::WriteFields(AccountsSession& session, const ExportedAsset& asset)
{
    session.WriteField("ASSET_CAT", Variant::Integer(1));
    session.WriteField("ASSET_REF", Variant(asset.assetRef));
    session.WriteField("COST_PRICE", Variant::Double(TextToNumber(asset.purchaseValue)));
    session.WriteField("PURCHASE_DATE", Variant(asset.purchased));
    session.WriteField("SERIAL_NUMBER", Variant(asset.serialNumber));
    session.WriteField("DEP_TO_DATE", Variant::Double(TextToNumber(asset.currentValue)));
    session.WriteField("DEPT_NUMBER", Variant::Double(TextToNumber(asset.department)));
    session.WriteField("DETAILS_1", Variant(asset.description));
    session.WriteField("DETAILS_2", Variant(asset.netName));
    session.WriteField("DETAILS_3", Variant(asset.lastDevalue));
    session.WriteField("EMPLOYEE", Variant(asset.employeeNumber));
}

SyncSummary SyncAccounts(const std::string& connectionText, AccountsErrorSink& errors,
                         const SyncProgressHandler& progress)
{
    CAccountsLink link(errors, progress);
    if (link.Connect(connectionText) == 1) {
        link.ImportAssets();
        link.ExportAssets();
    }
    return link.Summary();
}
