// The stand-in accounts engine, served to the dispatch layer from a component library: the engine,
// its workspace collection, a workspace, the record object "AssetRecord", its field collection and
// a field, with the members the accounts link calls (numbers as the accounts system gives them).
//
// A workspace connects to a company folder (companyfolder.h) after checking the user's password.
// Its ledger is read once, when the first record object is made, and the records written
// (member 0x1000A) are kept in memory until the workspace disconnects, which writes the file once.
// A failed connect answers false; the next call then fails with the reason.

#include "companyfolder.h"
#include "dispatch.h"
#include "textcodec.h"

#include <charconv>
#include <cstring>
#include <strings.h>

namespace {

// The class identifier that CreateClassObject accepts, compared without regard to case.
constexpr char kEngineClass[] = "{628BB044-85C8-4AC8-8200-262808C07550}";
// The only application name that Connect accepts, compared exactly.
constexpr char kApplicationName[] = "SDO";
constexpr char kAssetRecord[] = "AssetRecord";

namespace member {
// Each number means something only together with the object and the call kind checked in that
// object's Call; 2, for example, is Add on the workspace collection and Item on the field
// collection.
constexpr int32_t kSelectCompany = 7, kWorkspaces = 1;              // engine
constexpr int32_t kAddWorkspace = 2;                                // workspace collection
constexpr int32_t kConnect = 4, kCreateObject = 5, kDisconnect = 6; // workspace
constexpr int32_t kFields = 0x10001, kMoveFirst = 0x10004, kMoveNext = 0x10006, kUpdate = 0x1000A, kAddNew = 0x1000B,
                  kEdit = 0x1000F; // record object
constexpr int32_t kItem = 2;       // field collection
constexpr int32_t kValue = 6;      // field
} // namespace member

// Every object reports its failures as an exception with its own source text.
class EngineObject : public IDispatchObject {
public:
    explicit EngineObject(const char* source) : source_(source) {}

    // The result is cleared before each call, so a failing member leaves it empty; an exception
    // from Call becomes a dispatch exception carrying this object's source.
    int32_t Invoke(int32_t id, InvokeKind kind, std::span<Variant> args, Variant& result, DispatchError& error) final
    {
        try {
            result = {};
            return Call(id, kind, args, result, error);
        } catch (const std::exception& e) { // nothing may leave the library
            return Fail(error, e.what());
        }
    }

protected:
    virtual int32_t Call(int32_t id, InvokeKind kind, std::span<Variant> args, Variant& result,
                         DispatchError& error) = 0;

    int32_t Fail(DispatchError& error, const std::string& description) const
    {
        error = {source_, description};
        return DispResult::kException;
    }

    // True only for exactly `count` arguments that are all text; callers then look at the count
    // again to tell a wrong count (kBadParamCount) from a wrong type (kTypeMismatch).
    static bool Texts(std::span<Variant> args, size_t count)
    {
        if (args.size() != count)
            return false;
        for (const Variant& a : args)
            if (a.kind != Variant::Kind::Text)
                return false;
        return true;
    }

private:
    const char* source_;
};

// What a workspace's objects share: the connection and the ledger read through it.
struct Connection {
    // Shared through shared_ptr by the workspace and, through RecordState, by its records, field
    // collections and fields. Connect replaces the workspace's pointer, so objects made earlier
    // keep the old Connection, whose connected is then false.
    bool connected = false;
    std::string failure; // why connecting failed
    std::string company;
    // Once set, later record objects share the rows already read instead of reading the file
    // again.
    bool loaded = false;
    // Set by every Update; Disconnect writes the file only when it is set.
    bool dirty = false;
    LedgerFile ledger;
};

enum class EditMode { None, Editing, Adding };

// A record object's place in the ledger and the record it is writing.
struct RecordState {
    explicit RecordState(std::shared_ptr<Connection> c) : connection(std::move(c)) {}
    std::shared_ptr<Connection> connection;
    // An index into the ledger rows; a position at or past the row count means there is no current
    // record.
    size_t position = 0;
    EditMode mode = EditMode::None;
    // A copy of the row being written, one text for each header column; it reaches the rows only
    // through Update.
    std::vector<std::string> buffer;

    // Reached through the connection on every call, so all record objects of one connection see
    // the rows the others have kept.
    std::vector<std::vector<std::string>>& Rows() { return connection->ledger.table.rows; }
    bool HasCurrent() { return position < Rows().size(); }
};

constexpr char kNotConnected[] = "The workspace is not connected to a company.";

enum class FieldType { Text, Integer, Number };

// ASSET_CAT reads as a whole number, COST_PRICE and DEP_TO_DATE as numbers, and every other column
// as text; names compare without regard to case.
FieldType TypeOfField(const std::string& name)
{
    if (strcasecmp(name.c_str(), "ASSET_CAT") == 0)
        return FieldType::Integer;
    for (const char* number : {"COST_PRICE", "DEP_TO_DATE"})
        if (strcasecmp(name.c_str(), number) == 0)
            return FieldType::Number;
    return FieldType::Text;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Spaces around the text and one leading plus are accepted, but the rest must parse whole: " +12 "
// gives 12, while "12a" and "" fail, and so does "1.5" for an int32_t.
template <typename T> bool ReadWhole(std::string_view text, T& value)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// General notation with 15 significant digits: 1234.5 gives "1234.5", 0.1 gives "0.1" rather than
// a longer expansion, and very large or small values take an exponent.
std::string NumberText(double value)
{
    char text[40];
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15).ptr);
}

class Field : public EngineObject {
public:
    Field(std::shared_ptr<RecordState> state, size_t column, const std::string& name)
        : EngineObject("AccountsData.Field"), state_(std::move(state)), column_(column), name_(name),
          type_(TypeOfField(name))
    {
    }

protected:
    int32_t Call(int32_t id, InvokeKind kind, std::span<Variant> args, Variant& result, DispatchError& error) override
    {
        if (id != member::kValue || kind == InvokeKind::Method)
            return DispResult::kMemberNotFound;
        // Checked on every call because a field may outlive a Disconnect or a later Connect.
        if (!state_->connection->connected)
            return Fail(error, kNotConnected);
        if (kind == InvokeKind::Get)
            return args.empty() ? Get(result, error) : DispResult::kBadParamCount;
        return args.size() == 1 ? Put(args[0], error) : DispResult::kBadParamCount;
    }

private:
    int32_t Get(Variant& result, DispatchError& error) const
    {
        const std::string* cell = nullptr;
        // While a record is being written the buffer is read, so a value that was just put reads
        // back before Update.
        if (state_->mode != EditMode::None)
            cell = &state_->buffer[column_];
        else if (state_->HasCurrent())
            cell = &state_->Rows()[state_->position][column_];
        else
            return Fail(error, "There is no current record: the records have been passed or there are none.");
        int32_t integer = 0;
        double number = 0;
        // A typed variant is returned only when the whole cell parses; " 12 " in ASSET_CAT, for
        // example, gives the integer 12.
        if (type_ == FieldType::Integer && ReadWhole(*cell, integer))
            result = Variant::Integer(integer);
        else if (type_ == FieldType::Number && ReadWhole(*cell, number))
            result = Variant::Double(number);
        else
            result = Variant(*cell); // a cell a spreadsheet left unreadable comes as its text
        return DispResult::kOk;
    }

    int32_t Put(const Variant& value, DispatchError& error) const
    {
        if (state_->mode == EditMode::None)
            return Fail(error, "The record is not being written: start it with Edit or AddNew first.");
        std::string text;
        if (value.kind == Variant::Kind::Text && !IsValidUtf8(value.text))
            return Fail(error,
                        "The value for the field " + name_ + " is not UTF-8 text, so the ledger cannot keep it.");
        if (!Convert(value, text))
            return Fail(error, "The value \"" + VariantToText(value) + "\" is not a " +
                                   (type_ == FieldType::Integer ? "whole number" : "number") + " for the field " +
                                   name_ + ".");
        state_->buffer[column_] = std::move(text);
        return DispResult::kOk;
    }

    bool Convert(const Variant& value, std::string& text) const
    {
        using Kind = Variant::Kind;
        // Text columns take any value as its text, and an empty value blanks a column of any type.
        if (type_ == FieldType::Text || value.kind == Kind::Empty) {
            text = VariantToText(value);
            return true;
        }
        double number = 0;
        if (value.kind == Kind::Integer)
            number = value.integer;
        else if (value.kind == Kind::Double)
            number = value.number;
        else if (value.kind != Kind::Text || !ReadWhole(value.text, number))
            return false;
        // 3.0 passes the whole-number check and 3.5 fails it.
        if (type_ == FieldType::Integer && (number != static_cast<int32_t>(number)))
            return false;
        // Both numeric types are stored through NumberText, so the text " +7.50 " given to
        // COST_PRICE is kept as "7.5" and the integer 7 as "7".
        text = NumberText(number);
        return true;
    }

    std::shared_ptr<RecordState> state_;
    size_t column_;
    std::string name_;
    FieldType type_;
};

class Fields : public EngineObject {
public:
    // One slot for each header column, so the ledger must be read before a record object exists;
    // CreateObject reads it first.
    explicit Fields(std::shared_ptr<RecordState> state)
        : EngineObject("AccountsData.Fields"), state_(std::move(state)),
          fields_(state_->connection->ledger.table.header.size())
    {
    }

protected:
    int32_t Call(int32_t id, InvokeKind kind, std::span<Variant> args, Variant& result, DispatchError& error) override
    {
        if (id != member::kItem || kind != InvokeKind::Method)
            return DispResult::kMemberNotFound;
        if (args.size() != 1)
            return DispResult::kBadParamCount;
        const CsvTable& table = state_->connection->ledger.table;
        const std::string name = VariantToText(args[0]);
        const int column = table.ColumnOf(name);
        if (column < 0)
            return Fail(error, "There is no field \"" + name + "\" in an " + kAssetRecord + ".");
        // Fields are cached by column, so repeated Item calls for one name, in any case, return
        // the same object.
        DispatchPtr& field = fields_[static_cast<size_t>(column)];
        if (!field)
            field =
                std::make_shared<Field>(state_, static_cast<size_t>(column), table.header[static_cast<size_t>(column)]);
        result = Variant::Object(field);
        return DispResult::kOk;
    }

private:
    std::shared_ptr<RecordState> state_;
    std::vector<DispatchPtr> fields_; // made on first use, one a column
};

class Record : public EngineObject {
public:
    explicit Record(std::shared_ptr<Connection> connection)
        : EngineObject("AccountsData.AssetRecord"), state_(std::make_shared<RecordState>(std::move(connection)))
    {
    }

protected:
    int32_t Call(int32_t id, InvokeKind kind, std::span<Variant> args, Variant& result, DispatchError& error) override
    {
        const bool method = kind == InvokeKind::Method;
        // Fields is a property read with Get; every other member here is a method.
        if (!(id == member::kFields ? kind == InvokeKind::Get : method))
            return DispResult::kMemberNotFound;
        if (!args.empty())
            return DispResult::kBadParamCount;
        if (!state_->connection->connected)
            return Fail(error, kNotConnected);
        RecordState& s = *state_;
        switch (id) {
        case member::kFields:
            if (!fields_)
                fields_ = std::make_shared<Fields>(state_);
            result = Variant::Object(fields_);
            return DispResult::kOk;
        case member::kMoveFirst:
            // Moving drops any record being written without keeping it.
            s.mode = EditMode::None;
            s.position = 0;
            result = Variant::Boolean(s.HasCurrent());
            return DispResult::kOk;
        case member::kMoveNext:
            s.mode = EditMode::None;
            // The position stops one past the last row, so further MoveNext calls keep answering
            // false.
            if (s.HasCurrent())
                ++s.position;
            result = Variant::Boolean(s.HasCurrent());
            return DispResult::kOk;
        case member::kAddNew:
            s.mode = EditMode::Adding;
            // A new record starts as one empty text for each column; Update puts it at the end of
            // the rows.
            s.buffer.assign(s.connection->ledger.table.header.size(), "");
            result = Variant::Boolean(true);
            return DispResult::kOk;
        case member::kEdit:
            if (!s.HasCurrent())
                return Fail(error, "There is no current record to edit.");
            s.mode = EditMode::Editing;
            // The current row is copied, so the ledger stays unchanged until Update.
            s.buffer = s.Rows()[s.position];
            result = Variant::Boolean(true);
            return DispResult::kOk;
        case member::kUpdate:
            result = Variant::Boolean(Update());
            return DispResult::kOk;
        }
        return DispResult::kMemberNotFound;
    }

private:
    // Keeps the record being written; false when none is.
    bool Update()
    {
        RecordState& s = *state_;
        if (s.mode == EditMode::None)
            return false;
        if (s.mode == EditMode::Adding) {
            // The added row becomes current, so fields read after Update show it and a following
            // Edit works on it.
            s.Rows().push_back(std::move(s.buffer));
            s.position = s.Rows().size() - 1;
        } else {
            s.Rows()[s.position] = std::move(s.buffer);
        }
        s.buffer.clear();
        s.mode = EditMode::None;
        // Only marks the connection; the file is written at Disconnect.
        s.connection->dirty = true;
        return true;
    }

    std::shared_ptr<RecordState> state_;
    DispatchPtr fields_;
};

class Workspace : public EngineObject {
public:
    Workspace() : EngineObject("AccountsData.Workspace"), connection_(std::make_shared<Connection>()) {}

protected:
    int32_t Call(int32_t id, InvokeKind kind, std::span<Variant> args, Variant& result, DispatchError& error) override
    {
        if (kind != InvokeKind::Method)
            return DispResult::kMemberNotFound;
        switch (id) {
        case member::kConnect:
            // The arguments are company, user, password and application, in that order, all text.
            if (!Texts(args, 4))
                return args.size() == 4 ? DispResult::kTypeMismatch : DispResult::kBadParamCount;
            result = Variant::Boolean(Connect(args[0].text, args[1].text, args[2].text, args[3].text));
            return DispResult::kOk;
        case member::kCreateObject:
            if (!Texts(args, 1))
                return args.size() == 1 ? DispResult::kTypeMismatch : DispResult::kBadParamCount;
            return CreateObject(args[0].text, result, error);
        case member::kDisconnect:
            return args.empty() ? Disconnect(error) : DispResult::kBadParamCount;
        }
        return DispResult::kMemberNotFound;
    }

private:
    // A new connection each time: objects of an earlier one stop working with it.
    bool Connect(const std::string& company, const std::string& user, const std::string& password,
                 const std::string& application)
    {
        // The old connection is marked disconnected first, so its records and fields answer
        // kNotConnected from now on.
        connection_->connected = false;
        connection_ = std::make_shared<Connection>();
        connection_->company = company;
        std::string error;
        // The checks run in order (application, company, password), and the reason from the first
        // that fails is kept in failure for the next CreateObject.
        if (application != kApplicationName)
            error = "Only the application \"" + std::string(kApplicationName) + "\" may connect.";
        else if (company.empty())
            error = "No company was given to connect to.";
        else if (CheckLogin(company, user, password, error))
            connection_->connected = true;
        connection_->failure = error;
        return connection_->connected;
    }

    int32_t CreateObject(const std::string& kind, Variant& result, DispatchError& error)
    {
        Connection& c = *connection_;
        // Before any connect, failure is empty and the general message is used; after a failed
        // connect, its reason is given.
        if (!c.connected)
            return Fail(error, c.failure.empty() ? kNotConnected : c.failure);
        if (strcasecmp(kind.c_str(), kAssetRecord) != 0)
            return Fail(error,
                        "There are no objects of the kind \"" + kind + "\"; this engine makes " + kAssetRecord + ".");
        std::string problem;
        // A failed read leaves loaded false, so the next CreateObject reads the file again.
        if (!c.loaded && !c.ledger.Load(c.company, problem))
            return Fail(error, problem);
        c.loaded = true;
        result = Variant::Object(std::make_shared<Record>(connection_));
        return DispResult::kOk;
    }

    int32_t Disconnect(DispatchError& error)
    {
        Connection& c = *connection_;
        // Decided before connected is cleared, so a disconnect with no kept records, or a second
        // disconnect, writes nothing.
        const bool write = c.connected && c.dirty;
        // Cleared before saving, so the connection's objects stop working even when the write
        // fails and its error is returned.
        c.connected = false;
        c.dirty = false;
        std::string problem;
        if (write && !c.ledger.Save(problem))
            return Fail(error, problem);
        return DispResult::kOk;
    }

    std::shared_ptr<Connection> connection_;
};

class Workspaces : public EngineObject {
public:
    Workspaces() : EngineObject("AccountsData.Workspaces") {}

protected:
    int32_t Call(int32_t id, InvokeKind kind, std::span<Variant> args, Variant& result, DispatchError&) override
    {
        if (id != member::kAddWorkspace || kind != InvokeKind::Method)
            return DispResult::kMemberNotFound;
        // Each call makes a new workspace with a connection of its own, whatever the text given.
        if (!Texts(args, 1))
            return args.size() == 1 ? DispResult::kTypeMismatch : DispResult::kBadParamCount;
        result = Variant::Object(std::make_shared<Workspace>());
        return DispResult::kOk;
    }
};

class Engine : public EngineObject {
public:
    Engine() : EngineObject("AccountsData.Engine") {}

protected:
    int32_t Call(int32_t id, InvokeKind kind, std::span<Variant> args, Variant& result, DispatchError& error) override
    {
        if (id == member::kWorkspaces && kind == InvokeKind::Get) {
            if (!args.empty())
                return DispResult::kBadParamCount;
            // The collection is made once and handed out on every Get.
            if (!workspaces_)
                workspaces_ = std::make_shared<Workspaces>();
            result = Variant::Object(workspaces_);
            return DispResult::kOk;
        }
        if (id != member::kSelectCompany || kind != InvokeKind::Method)
            return DispResult::kMemberNotFound;
        if (!Texts(args, 1))
            return args.size() == 1 ? DispResult::kTypeMismatch : DispResult::kBadParamCount;
        std::string company, problem;
        // Turns an accounts folder into the company folder named by its COMPANY file and returns
        // it as text, ready for Connect.
        if (!CompanyOfFolder(args[0].text, company, problem))
            return Fail(error, problem);
        result = Variant(company);
        return DispResult::kOk;
    }

private:
    DispatchPtr workspaces_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t CreateClassObject(const char* classId, DispatchPtr* object)
{
    // Null pointers and any other class identifier are refused; the identifier compares without
    // regard to case.
    if (!classId || !object || strcasecmp(classId, kEngineClass) != 0)
        return DispResult::kClassNotAvailable;
    try {
        *object = std::make_shared<Engine>();
    } catch (const std::exception&) {
        // An allocation failure would throw here, and no exception may cross this C entry point.
        return DispResult::kException;
    }
    return DispResult::kOk;
}
