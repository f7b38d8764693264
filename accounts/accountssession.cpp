/*
 * Wraps the accounts system's dispatch objects in typed calls, and every member goes through Call,
 * which turns an exception result or any other non-OK code into a thrown AccountsError. The
 * objects form a chain: the engine, its workspace collection, one workspace, then a record object
 * made by that workspace. So CreateWorkspace must come before Connect, and CreateAssetRecord
 * before any record or field call; otherwise Call throws on the null object. Field objects are
 * fetched lazily through the record's field collection and cached by name until a new record
 * object is created or Release clears everything.
 */
#include "accountssession.h"

#include "valuetext.h"

#include <array>

namespace {

namespace member {
// Dispatch identifiers of the members called, grouped by the object they belong to: the engine,
// the workspace collection, the workspace, the record, the field collection and a field.
constexpr int32_t kSelectCompany = 7, kWorkspaces = 1;
constexpr int32_t kAddWorkspace = 2;
constexpr int32_t kConnect = 4, kCreateObject = 5, kDisconnect = 6;
constexpr int32_t kFields = 0x10001, kMoveFirst = 0x10004, kMoveNext = 0x10006, kUpdate = 0x1000A, kAddNew = 0x1000B,
                  kEdit = 0x1000F;
constexpr int32_t kItem = 2;
constexpr int32_t kValue = 6;
} // namespace member

// A call that the object could not take has no error info of its own; it is described by its result.
constexpr char kCallSource[] = "Accounts data objects";

// Invokes member `id` of `object` with the arguments packed, in order, into an array of Variants.
// A null object, an exception result or any result other than kOk ends in AccountsError, so a
// caller only gets a returned value when the call succeeded.
template <typename... Args> Variant Call(const DispatchPtr& object, int32_t id, InvokeKind kind, Args... args)
{
    if (!object)
        throw AccountsError{kCallSource, "An object of the accounts system is missing."};
    std::array<Variant, sizeof...(Args)> arguments{Variant(std::move(args))...};
    Variant result;
    DispatchError error;
    const int32_t code = object->Invoke(id, kind, arguments, result, error);
    // kException is the one result that carries error info filled in by the object, so it is
    // tested before the general non-OK case; otherwise that info would be replaced by the text of
    // the code.
    if (code == DispResult::kException)
        throw AccountsError{error.source, error.description};
    if (code != DispResult::kOk)
        throw AccountsError{kCallSource, DispResultText(code)};
    return result;
}

// Takes over the object that a Get or method call returned; a non-object result or a null object
// throws, so a member assigned from this is never left null after a call that returned.
DispatchPtr ObjectOf(Variant value)
{
    if (value.kind != Variant::Kind::Object || !value.object)
        throw AccountsError{kCallSource, "The accounts system gave no object where one was expected."};
    return std::move(value.object);
}

// Reads a returned flag: booleans as they are, integers and doubles as true when non-zero, and any
// other kind as false. For example, integer -1 reads as true and double 0.0 as false.
bool TruthOf(const Variant& value)
{
    switch (value.kind) {
    case Variant::Kind::Boolean:
        return value.boolean;
    case Variant::Kind::Integer:
        return value.integer != 0;
    case Variant::Kind::Double:
        return value.number != 0;
    default:
        return false;
    }
}

} // namespace

std::string AccountsSession::SelectCompany(const std::string& companyPath)
{
    return VariantToText(Call(engine, member::kSelectCompany, InvokeKind::Method, Variant(companyPath)),
                         DecimalSeparator());
}

void AccountsSession::CreateWorkspace()
{
    // The collection is kept in its own member because the workspace is obtained from it; Release
    // resets it only after the workspace.
    workspaces = ObjectOf(Call(engine, member::kWorkspaces, InvokeKind::Get));
    workspace = ObjectOf(Call(workspaces, member::kAddWorkspace, InvokeKind::Method, Variant("WS")));
}

bool AccountsSession::Connect(const std::string& company, const std::string& user, const std::string& password)
{
    // Set before the call, so the flag is true even when the log-on is refused or Call throws.
    connectCalled = true;
    return TruthOf(Call(workspace, member::kConnect, InvokeKind::Method, Variant(company), Variant(user),
                        Variant(password), Variant("SDO")));
}

void AccountsSession::CreateAssetRecord()
{
    // A new record object makes the cached field collection and fields of the old one stale, so
    // both are dropped; the next FindField asks the new record again.
    record = ObjectOf(Call(workspace, member::kCreateObject, InvokeKind::Method, Variant("AssetRecord")));
    fieldsByName_.clear();
    fields_.reset();
}

void AccountsSession::Disconnect()
{
    // Cleared before the call, so a throwing Disconnect still leaves the session marked as not
    // connected.
    connectCalled = false;
    Call(workspace, member::kDisconnect, InvokeKind::Method);
}

// Each record member returns the accounts system's flag read through TruthOf, and none of them
// touches the field cache.
bool AccountsSession::MoveFirst() { return TruthOf(Call(record, member::kMoveFirst, InvokeKind::Method)); }
bool AccountsSession::MoveNext() { return TruthOf(Call(record, member::kMoveNext, InvokeKind::Method)); }
bool AccountsSession::AddNew() { return TruthOf(Call(record, member::kAddNew, InvokeKind::Method)); }
bool AccountsSession::Edit() { return TruthOf(Call(record, member::kEdit, InvokeKind::Method)); }
bool AccountsSession::Update() { return TruthOf(Call(record, member::kUpdate, InvokeKind::Method)); }

// The record object keeps its field collection, and the collection its fields, while it lives:
// each is asked for once.
const DispatchPtr& AccountsSession::FindField(const char* name)
{
    // Fetched on first use and kept until CreateAssetRecord or Release resets it.
    if (!fields_)
        fields_ = ObjectOf(Call(record, member::kFields, InvokeKind::Get));
    // operator[] inserts a null entry for an unseen name; if the Item call below throws, that null
    // entry stays and is asked for again on the next call.
    DispatchPtr& field = fieldsByName_[name];
    if (!field)
        field = ObjectOf(Call(fields_, member::kItem, InvokeKind::Method, Variant(name)));
    // The reference points into fieldsByName_, and unordered_map keeps element references valid
    // until the map is cleared.
    return field;
}

std::string AccountsSession::ReadField(const char* name)
{
    // The same Get as ReadValue, but converted to text with the user's decimal separator.
    return VariantToText(Call(FindField(name), member::kValue, InvokeKind::Get), DecimalSeparator());
}

Variant AccountsSession::ReadValue(const char* name) { return Call(FindField(name), member::kValue, InvokeKind::Get); }

void AccountsSession::WriteField(const char* name, Variant value)
{
    Call(FindField(name), member::kValue, InvokeKind::Put, std::move(value));
}

void AccountsSession::Release()
{
    // Released in the reverse of the order obtained: fields before their collection, the record
    // before the workspace, the workspace before its collection, and the engine last. The
    // destructor runs this too.
    fieldsByName_.clear();
    fields_.reset();
    record.reset();
    workspace.reset();
    workspaces.reset();
    engine.reset();
    connectCalled = false;
}
