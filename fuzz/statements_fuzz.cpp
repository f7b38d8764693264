// The statement builders of the six editors, the asset form and the audit's software titles, with
// any texts: each record is saved through CADO on a real register and loaded back with the
// builders' own query, and every text must come back byte for byte (SQLText quotes it whole),
// every key, flag, date and amount as it went in; then the same for an update of it. A text holding a NUL byte cannot
// be stored: its statement must be refused. Each input's work is rolled back.

#include "assetrecord.h"
#include "cado.h"
#include "editorstatements.h"
#include "fuzzsupport.h"
#include "jetdate.h"
#include "softwarestatements.h"
#include "valuetext.h"

#include <cmath>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

// Jet's dates run from the year 100 to 9999: day counts -657434 to 2958465, here in whole seconds.
constexpr int64_t kFirstSecond = -657434LL * 86400;
// Adding 86399 takes in the final second, 23:59:59, of the last day.
constexpr int64_t kLastSecond = 2958465LL * 86400 + 86399;

// A text is up to 80 bytes and may hold any byte, NUL included, which is the case Runs expects to
// be refused.
std::string Text(FuzzedDataProvider& in) { return in.ConsumeRandomLengthString(80); }

// Null when the consumed bool is true. Otherwise a whole second is turned into a day count with a
// fraction: 129600 seconds / 86400 gives 1.5, noon of day 1.
CellValue Date(FuzzedDataProvider& in)
{
    if (in.ConsumeBool())
        return CellValue::Null();
    return CellValue::DateTime(static_cast<double>(in.ConsumeIntegralInRange(kFirstSecond, kLastSecond)) / 86400);
}

// A date as the register keeps it: to the second.
std::string DateText(const CellValue& value)
{
    // Null compares as "no date", so a null written must read back as null and not as any date.
    if (value.isNull())
        return "no date";
    // Outside Jet's range DayCountToCivil gives nothing, and every such date compares as the same
    // text.
    const auto civil = DayCountToCivil(value.dayCount());
    return civil ? FormatIsoDateTime(*civil) : "out of range";
}

// An amount in whole pence, small enough for the twelve digits a statement writes.
double Amount(FuzzedDataProvider& in) { return in.ConsumeIntegralInRange<int64_t>(-99999999999, 99999999999) / 100.0; }

// llround absorbs the error of the multiply, so an amount a hair off a whole penny still gives the
// same count when written and when read.
std::string Pence(double amount) { return std::to_string(std::llround(amount * 100)); }

// Any int32 may be drawn, including zero and negatives.
int Key(FuzzedDataProvider& in) { return in.ConsumeIntegral<int32_t>(); }

// Fields are consumed in a fixed order, which decides which input bytes feed which field;
// reordering changes what a saved corpus input means.
PersonRecord MakePerson(FuzzedDataProvider& in)
{
    PersonRecord p;
    p.employeeNumber = Text(in);
    p.firstName = Text(in);
    p.lastName = Text(in);
    p.gender = Text(in);
    p.dateJoined = Date(in);
    p.dateLeft = Date(in);
    p.departmentKey = Key(in);
    p.email = Text(in);
    return p;
}

// Dates go through DateText and keys through IntToText, so written and read records are compared
// at the register's precision.
Fields FieldsOf(const PersonRecord& p)
{
    return {p.employeeNumber,           p.firstName, p.lastName, p.gender, DateText(p.dateJoined), DateText(p.dateLeft),
            IntToText(p.departmentKey), p.email};
}

// A braced list is evaluated left to right, so the first text consumed goes to the first member.
DepartmentRecord MakeDepartment(FuzzedDataProvider& in) { return {Text(in), Text(in)}; }

Fields FieldsOf(const DepartmentRecord& d) { return {d.name, d.code}; }

SupplierRecord MakeSupplier(FuzzedDataProvider& in)
{
    SupplierRecord s;
    s.name = Text(in);
    s.reference = Text(in);
    // Every element of the address array is filled, as many as the array holds.
    for (std::string& line : s.address)
        line = Text(in);
    s.postCode = Text(in);
    s.contact = Text(in);
    s.phone = Text(in);
    s.email = Text(in);
    return s;
}

Fields FieldsOf(const SupplierRecord& s)
{
    Fields fields{s.name, s.reference};
    // The address lines sit between the reference and the post code, in array order.
    fields.insert(fields.end(), std::begin(s.address), std::end(s.address));
    fields.insert(fields.end(), {s.postCode, s.contact, s.phone, s.email});
    return fields;
}

EquipmentTypeRecord MakeType(FuzzedDataProvider& in)
{
    // Braced-list evaluation consumes the description first, then the four flags in member order.
    return {Text(in), in.ConsumeBool(), in.ConsumeBool(), in.ConsumeBool(), in.ConsumeBool()};
}

Fields FieldsOf(const EquipmentTypeRecord& t)
{
    // Each flag compares as "1" or "0".
    return {t.description, IntToText(t.networked), IntToText(t.computer), IntToText(t.electrical), IntToText(t.safety)};
}

CertificateRecord MakeCertificate(FuzzedDataProvider& in)
{
    CertificateRecord c;
    c.description = Text(in);
    c.number = Text(in);
    c.date = Date(in);
    c.validationPeriod = Key(in);
    c.supplierKey = Key(in);
    c.assetKey = Key(in);
    c.notes = Text(in);
    return c;
}

// The certificate's query does not read its asset back.
Fields FieldsOf(const CertificateRecord& c)
{
    return {c.description, c.number, DateText(c.date), IntToText(c.validationPeriod), IntToText(c.supplierKey),
            c.notes};
}

// The asset key is drawn last; on an update it is replaced by the saved record's through
// Builders::keep.
MaintenanceRecord MakeVisit(FuzzedDataProvider& in)
{
    MaintenanceRecord m;
    m.description = Text(in);
    m.notes = Text(in);
    m.supplierKey = Key(in);
    m.testFailed = in.ConsumeBool();
    m.certificateKey = Key(in);
    m.sentAway = Date(in);
    m.returned = Date(in);
    m.assetKey = Key(in);
    return m;
}

Fields FieldsOf(const MaintenanceRecord& m)
{
    return {m.description,
            m.notes,
            IntToText(m.supplierKey),
            IntToText(m.testFailed),
            IntToText(m.certificateKey),
            DateText(m.sentAway),
            DateText(m.returned),
            IntToText(m.assetKey)};
}

AssetRecord MakeAsset(FuzzedDataProvider& in)
{
    AssetRecord a;
    a.tag = Text(in);
    a.description = Text(in);
    a.serial = Text(in);
    a.notes = Text(in);
    a.departmentKey = Key(in);
    a.personKey = Key(in);
    a.supplierKey = Key(in);
    a.typeKey = Key(in);
    a.statusKey = Key(in);
    a.purchased = Date(in);
    a.lastDevalue = Date(in);
    a.lastTest = Date(in);
    a.purchaseValue = Amount(in);
    a.currentValue = Amount(in);
    a.testValid = Key(in);
    return a;
}

Fields FieldsOf(const AssetRecord& a)
{
    return {a.tag,
            a.description,
            a.serial,
            a.notes,
            IntToText(a.departmentKey),
            IntToText(a.personKey),
            IntToText(a.supplierKey),
            IntToText(a.typeKey),
            IntToText(a.statusKey),
            DateText(a.purchased),
            DateText(a.lastDevalue),
            DateText(a.lastTest),
            Pence(a.purchaseValue),
            Pence(a.currentValue),
            IntToText(a.testValid)};
}

// The asset form reads its row by AssetColumn; there is no record reader to call.
AssetRecord AssetFromRow(const ResultTable& row)
{
    // A null cell becomes an empty string, so an empty text written and a null read back compare
    // equal.
    const auto text = [&](int column) {
        return GetCellValue(0, column, row).isNull() ? std::string() : GetCellText(0, column, row);
    };
    // Keys are read from the cell text with no null check.
    const auto key = [&](int column) { return TextToInt(GetCellText(0, column, row)); };
    AssetRecord a;
    a.tag = text(kAssetTag);
    a.description = text(kAssetDescription);
    a.serial = text(kAssetSerial);
    a.notes = text(kAssetNotes);
    a.departmentKey = key(kAssetDepartment);
    a.personKey = key(kAssetPerson);
    a.supplierKey = key(kAssetSupplier);
    a.typeKey = key(kAssetType);
    a.statusKey = key(kAssetStatus);
    // Dates stay cell values, so DateText treats a null read back the same way as a null written.
    a.purchased = GetCellValue(0, kAssetPurchased, row);
    a.lastDevalue = GetCellValue(0, kAssetLastDevalue, row);
    a.lastTest = GetCellValue(0, kAssetLastTest, row);
    // Amounts are parsed from text and then compared in whole pence through Pence.
    a.purchaseValue = TextToNumber(GetCellText(0, kAssetPurchaseValue, row));
    a.currentValue = TextToNumber(GetCellText(0, kAssetCurrentValue, row));
    a.testValid = key(kAssetTestValid);
    return a;
}

// Each field goes in brackets after a space, so empty fields and field boundaries show in a
// report.
std::string Joined(const Fields& fields)
{
    std::string joined;
    for (const std::string& field : fields)
        joined += " [" + Shown(field) + "]";
    return joined;
}

bool HoldsNul(const Fields& fields)
{
    for (const std::string& field : fields)
        if (field.find('\0') != std::string::npos)
            return true;
    return false;
}

// The builders of one kind of record.
template <typename Record> struct Builders {
    // Draws a record from the input; called once for the insert and again for the update.
    Record (*make)(FuzzedDataProvider&);
    std::string (*insert)(const Record&);
    std::string (*update)(const Record&, int key);
    // Takes the record as well as the key because a visit's query also needs its asset.
    std::string (*load)(const Record&, int key);
    // Turns row 0 of the load query's result back into a record.
    Record (*fromRow)(const ResultTable&);
    // What an update keeps of the record it changes (a visit stays with its asset); may be null.
    void (*keep)(const Record& saved, Record& changed) = nullptr;
};

// Runs `statement` for `record`; returns false when a record holding a NUL byte was (rightly) refused.
bool Runs(CADO& ado, const std::string& statement, const Fields& fields, ResultTable* identity)
{
    ForgetFailures();
    // With `identity` the statement runs through ExecuteSQLGetID, which fills the table
    // SaveAndLoad reads the new key from. 1 counts as success and -1 as refusal.
    const int result = identity ? ado.ExecuteSQLGetID(statement, *identity) : ado.ExecuteSQL(statement);
    // The statement has already run, so a NUL-holding record is tested for its refusal and not
    // skipped.
    if (HoldsNul(fields)) {
        if (result != -1)
            Finding("a text holding a NUL byte was stored", Shown(statement));
        // False tells the caller not to read back a record that was never stored.
        return false;
    }
    if (result != 1)
        Finding("a record was refused", Shown(statement) + "\n" + LastFailure());
    return true;
}

template <typename Record>
void ReadsBack(CADO& ado, const Builders<Record>& b, const Record& record, int key, const char* after)
{
    ColumnTable columns;
    ResultTable rows;
    // The load query picks the record by its key; `record` matters only to builders that need more
    // than the key.
    const std::string query = b.load(record, key);
    if (ado.GetADOData(query, columns, rows) != 1)
        Finding(std::string("the record is not found after its ") + after, query + "\n" + LastFailure());
    const Fields wrote = FieldsOf(record);
    // Both sides pass through FieldsOf, so the comparison sees only the fields that query returns.
    const Fields read = FieldsOf(b.fromRow(rows));
    if (read != wrote)
        Finding(std::string("the record reads back otherwise after its ") + after,
                "wrote" + Joined(wrote) + "\nread " + Joined(read));
}

template <typename Record> void SaveAndLoad(CADO& ado, FuzzedDataProvider& in, const Builders<Record>& b)
{
    // The insert is checked and read back first; a second record from later bytes then updates the
    // same key.
    const Record first = b.make(in);
    ResultTable identity;
    if (!Runs(ado, b.insert(first), FieldsOf(first), &identity))
        return;
    // The new record's key is the first cell of the identity result.
    const int key = TextToInt(GetCellText(0, 0, identity));
    ReadsBack(ado, b, first, key, "insert");
    Record second = b.make(in);
    // Copies what must survive the update; for a visit the asset key, so its load query still
    // looks under the saved asset.
    if (b.keep)
        b.keep(first, second);
    // When the update is refused no read-back follows; the inserted row stays until the rollback.
    if (Runs(ado, b.update(second, key), FieldsOf(second), nullptr))
        ReadsBack(ado, b, second, key, "update");
}

// A title as the audit records it from a computer's registry, and an installation of it: the
// title is found by its name, and the installation's state and note read back.
void SoftwareTitle(CADO& ado, FuzzedDataProvider& in)
{
    // Separate declarators are initialised in order: name, then state, then note.
    const std::string name = Text(in), state = Text(in), note = Text(in);
    const int asset = Key(in);
    ResultTable identity;
    // Only the name goes into the statement, so only a NUL in the name must bring a refusal.
    if (!Runs(ado, TitleInsertStatement(name), {name}, &identity))
        return;
    const int title = TextToInt(GetCellText(0, 0, identity));
    ColumnTable columns;
    ResultTable rows;
    // A lookup by name must give back the key the insert returned.
    if (ado.GetADOData(TitleByNameQuery(name), columns, rows) != 1 || TextToInt(GetCellText(0, 0, rows)) != title)
        Finding("a title is not found by its name", Shown(name) + "\n" + LastFailure());
    // The asset key is any int32; only state and note are checked for a NUL byte.
    if (!Runs(ado, InstallationInsertStatement(asset, title, state, note), {state, note}, nullptr))
        return;
    if (ado.GetADOData(InstallationStateQuery(name, asset), columns, rows) != 1)
        Finding("an installation is not found by its title", Shown(name) + "\n" + LastFailure());
    // The state query returns state in column 0 and note in column 1.
    const Fields read = {GetCellText(0, 0, rows), GetCellText(0, 1, rows)};
    if (read != Fields{state, note})
        Finding("an installation reads back otherwise", "wrote" + Joined({state, note}) + "\nread " + Joined(read));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // All inputs share one connection; the transaction makes the rollback below undo this input's
    // work.
    CADO& ado = RunConnection();
    if (ado.BeginTransaction() != 1)
        Finding("cannot begin a transaction", LastFailure());
    // The selector picks one record kind per input; 7 falls to the default, the asset form.
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0:
        SaveAndLoad<PersonRecord>(ado, in,
                                  {MakePerson, PersonInsert, PersonUpdate,
                                   [](const PersonRecord&, int key) { return PersonLoadQuery(key); }, PersonFromRow});
        break;
    case 1:
        SaveAndLoad<DepartmentRecord>(ado, in,
                                      {MakeDepartment, DepartmentInsert, DepartmentUpdate,
                                       [](const DepartmentRecord&, int key) { return DepartmentLoadQuery(key); },
                                       DepartmentFromRow});
        break;
    case 2:
        SaveAndLoad<SupplierRecord>(ado, in,
                                    {MakeSupplier, SupplierInsert, SupplierUpdate,
                                     [](const SupplierRecord&, int key) { return SupplierLoadQuery(key); },
                                     SupplierFromRow});
        break;
    case 3:
        SaveAndLoad<EquipmentTypeRecord>(
            ado, in,
            {MakeType, EquipmentTypeInsert, EquipmentTypeUpdate,
             [](const EquipmentTypeRecord&, int key) { return EquipmentTypeLoadQuery(key); }, EquipmentTypeFromRow});
        break;
    case 4:
        SaveAndLoad<CertificateRecord>(ado, in,
                                       {MakeCertificate, CertificateInsert, CertificateUpdate,
                                        [](const CertificateRecord&, int key) { return CertificateLoadQuery(key); },
                                        CertificateFromRow});
        break;
    case 5:
        SaveAndLoad<MaintenanceRecord>(
            ado, in,
            {MakeVisit, MaintenanceInsert, MaintenanceUpdate,
             [](const MaintenanceRecord& m, int key) { return MaintenanceLoadQuery(key, m.assetKey); },
             MaintenanceFromRow,
             [](const MaintenanceRecord& saved, MaintenanceRecord& changed) { changed.assetKey = saved.assetKey; }});
        break;
    case 6:
        SoftwareTitle(ado, in);
        break;
    default:
        SaveAndLoad<AssetRecord>(ado, in,
                                 {MakeAsset, AssetInsertStatement, AssetUpdateStatement,
                                  [](const AssetRecord&, int key) { return AssetQuery(key); }, AssetFromRow});
        break;
    }
    // Undoes each insert and update, so every input meets the register as it was before.
    ado.RollbackTransaction();
    return 0;
}
