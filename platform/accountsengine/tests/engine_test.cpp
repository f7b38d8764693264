// The accounts engine as its callers reach it: created by class through the class registration
// and called by dispatch identifier only.

#include "dispatch.h"
#include "enginetesting.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// These are dispatch identifiers as callers use them. The first three are called on a workspace
// and the rest on the record object.
constexpr int32_t kConnect = 4, kCreateObject = 5, kDisconnect = 6;
constexpr int32_t kFields = 0x10001, kMoveFirst = 0x10004, kMoveNext = 0x10006, kUpdate = 0x1000A, kAddNew = 0x1000B,
                  kEdit = 0x1000F;

// The password holds a space and single quotes so that a login must pass them through unchanged.
// The WrongPassword case differs from it only by a trailing space.
const std::string kPassword = "Corr3ct 'horse'";

// Holds the outcome of one Invoke: the result code, the returned value and the error that Invoke
// filled in.
struct Reply {
    int32_t code = -1;
    Variant value;
    DispatchError error;
};

// Invokes one member by identifier with the given arguments. The reply is returned whatever the
// code, so tests can check exceptions as well as values.
Reply Call(const DispatchPtr& object, int32_t member, InvokeKind kind, std::vector<Variant> args = {})
{
    Reply reply;
    reply.code = object->Invoke(member, kind, args, reply.value, reply.error);
    return reply;
}

// Takes the object out of a reply. A failed call or a value that is not an object adds a test
// failure without stopping the test, and the object field is returned regardless.
DispatchPtr Object(const Reply& reply)
{
    EXPECT_EQ(reply.code, DispResult::kOk) << reply.error.description;
    EXPECT_EQ(reply.value.kind, Variant::Kind::Object);
    return reply.value.object;
}

class AccountsEngine : public ::testing::Test {
protected:
    // Fixture members are built before SetUp runs, so the registration is already in place when
    // the engine is created by its class identifier. Each test gets a fresh engine and a company
    // with the manager user and the two-row ledger.
    void SetUp() override
    {
        ASSERT_EQ(CreateDispatchObject(kEngineClassId, engine), DispResult::kOk);
        company = MakeTestCompany(folder / "Accounts", kPassword, ledger);
    }

    // Reaches a workspace the way callers do. Member 1 of the engine, read as a property, gives a
    // collection, and member 2 of that collection, called as a method with "WS", gives the
    // workspace.
    DispatchPtr Workspace()
    {
        const DispatchPtr workspaces = Object(Call(engine, 1, InvokeKind::Get));
        return Object(Call(workspaces, 2, InvokeKind::Method, {"WS"}));
    }

    // A workspace connected as the manager, and its record object.
    DispatchPtr OpenRecord(DispatchPtr& workspace)
    {
        workspace = Workspace();
        const Reply connected = Call(workspace, kConnect, InvokeKind::Method, {company, "manager", kPassword, "SDO"});
        EXPECT_TRUE(connected.value.boolean);
        return Object(Call(workspace, kCreateObject, InvokeKind::Method, {"AssetRecord"}));
    }

    // Reads or writes one field of the current record. The record's Fields collection looks the
    // name up, and member 6 of the field found is then got or put. A failed lookup is returned as
    // it stands, so the test sees the unknown-field exception instead of a call on an empty
    // object.
    static Reply Field(const DispatchPtr& record, const char* name, InvokeKind kind = InvokeKind::Get,
                       std::vector<Variant> value = {})
    {
        const DispatchPtr fields = Object(Call(record, kFields, InvokeKind::Get));
        const Reply found = Call(fields, 2, InvokeKind::Method, {name});
        if (found.code != DispResult::kOk)
            return found;
        return Call(found.value.object, 6, kind, std::move(value));
    }

    // Gives the ledger file as it is on disk, or "(missing)" when it cannot be read, so a
    // comparison fails visibly.
    std::string LedgerText() const { return ReadTestFile(company + "/fixedassets.csv").value_or("(missing)"); }

    EngineRegistration registration;
    TestFolder folder;
    // The second row's cost price is not a number, so tests can see how an unreadable cell is
    // returned.
    CsvTable ledger = LedgerTable({LedgerRow("A-1", "100.5", "Rowing machine"), LedgerRow("A-2", "abc", "Kettle")});
    std::string company;
    DispatchPtr engine;
};

TEST_F(AccountsEngine, GivesTheCompanyThatAnAccountsFolderNames)
{
    // The company is found through the COMPANY file in the accounts folder, which MakeTestCompany
    // writes naming Club. The root of the test folder has no such file, so the second call is an
    // exception.
    const Reply company = Call(engine, 7, InvokeKind::Method, {folder / "Accounts"});
    ASSERT_EQ(company.code, DispResult::kOk);
    EXPECT_EQ(company.value.text, folder / "Accounts/Club");

    const Reply none = Call(engine, 7, InvokeKind::Method, {folder.path()});
    ASSERT_EQ(none.code, DispResult::kException);
    EXPECT_EQ(none.error.source, "AccountsData.Engine");
    EXPECT_EQ(none.error.description,
              "There is no company in the folder " + folder.path() + " (it holds no file COMPANY).");
}

TEST_F(AccountsEngine, WalksTheRecordsWithNumbersAsNumbersAndUnreadableCellsAsText)
{
    DispatchPtr workspace;
    const DispatchPtr record = OpenRecord(workspace);
    EXPECT_TRUE(Call(record, kMoveFirst, InvokeKind::Method).value.boolean);
    EXPECT_EQ(Field(record, "ASSET_REF").value.text, "A-1");
    // Field names match without regard to case. The category, written as 1 by LedgerRow, comes
    // back as an integer.
    EXPECT_EQ(Field(record, "asset_cat").value.kind, Variant::Kind::Integer);
    const Reply cost = Field(record, "COST_PRICE");
    EXPECT_EQ(cost.value.kind, Variant::Kind::Double);
    EXPECT_EQ(cost.value.number, 100.5);
    EXPECT_TRUE(Call(record, kMoveNext, InvokeKind::Method).value.boolean);
    // A cell that does not read as a number comes back as text, not as an error.
    const Reply unreadable = Field(record, "COST_PRICE");
    EXPECT_EQ(unreadable.value.kind, Variant::Kind::Text);
    EXPECT_EQ(unreadable.value.text, "abc");
    // MoveNext answers false past the last record, and any field read after that is an exception.
    EXPECT_FALSE(Call(record, kMoveNext, InvokeKind::Method).value.boolean);
    const Reply past = Field(record, "ASSET_REF");
    EXPECT_EQ(past.code, DispResult::kException);
    EXPECT_EQ(past.error.source, "AccountsData.Field");
    const Reply unknown = Field(record, "NO_SUCH_FIELD");
    EXPECT_EQ(unknown.error.description, "There is no field \"NO_SUCH_FIELD\" in an AssetRecord.");
}

// One failing login: the company folder, user, password and application offered, and the expected
// start of the error that follows.
struct Login {
    const char* name;
    std::string company; // "" for the test company
    std::string user;
    std::string password;
    std::string application;
    std::string reason; // the description of the next call; "{company}" stands for the company folder
};

void PrintTo(const Login& c, std::ostream* os) { *os << c.name; }

class AccountsEngineLogin : public AccountsEngine, public ::testing::WithParamInterface<Login> {};

TEST_P(AccountsEngineLogin, AnswersFalseAndTheNextCallSaysWhyWithoutThePassword)
{
    const Login& c = GetParam();
    // An empty company name means the test company. Any other name is a folder under the test
    // folder, which NoCompanyThere never creates.
    const std::string target = c.company.empty() ? company : folder / c.company;
    const DispatchPtr workspace = Workspace();
    const Reply connected = Call(workspace, kConnect, InvokeKind::Method, {target, c.user, c.password, c.application});
    ASSERT_EQ(connected.code, DispResult::kOk);
    // A refused login is not an exception. Connect answers false, and the reason comes only from
    // the next call on the workspace.
    EXPECT_FALSE(connected.value.boolean);

    const Reply next = Call(workspace, kCreateObject, InvokeKind::Method, {"AssetRecord"});
    ASSERT_EQ(next.code, DispResult::kException);
    EXPECT_EQ(next.error.source, "AccountsData.Workspace");
    std::string reason = c.reason;
    // Each "{company}" is replaced by the folder actually tried; 9 is the placeholder's length.
    for (auto at = reason.find("{company}"); at != std::string::npos; at = reason.find("{company}"))
        reason.replace(at, 9, target);
    // Only the start of the description is compared, so the engine may add detail after it. The
    // password must appear nowhere in the description.
    EXPECT_EQ(next.error.description.substr(0, reason.size()), reason);
    EXPECT_EQ(next.error.description.find(c.password), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, AccountsEngineLogin,
    ::testing::Values(
        Login{"WrongPassword", "", "manager", "Corr3ct 'horse' ", "SDO",
              "The user name or password is not correct: user \"manager\" cannot log on to the company in {company}."},
        Login{"UnknownUser", "", "Intruder", kPassword, "SDO",
              "The user name or password is not correct: user \"Intruder\" cannot log on to the company in "
              "{company}."},
        Login{"NoCompanyThere", "Elsewhere", "manager", kPassword, "SDO",
              "There is no company in {company}: cannot open {company}/users.csv"},
        Login{"OtherApplication", "", "manager", kPassword, "XYZ", "Only the application \"SDO\" may connect."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountsEngine, WritesTheLedgerOnceWhenTheWorkspaceDisconnectsKeepingColumnsItDoesNotKnow)
{
    // A column the engine does not know is added to the header and to every row, so the test can
    // check that writing keeps it.
    ledger.header.push_back("Memo");
    for (auto& row : ledger.rows)
        row.push_back("kept");
    // SetUp already made a company. It is made again here so that the files are written from the
    // widened ledger.
    company = MakeTestCompany(folder / "Accounts", kPassword, ledger);
    DispatchPtr workspace;
    const DispatchPtr record = OpenRecord(workspace);

    Call(record, kMoveFirst, InvokeKind::Method);
    // Edit, the puts and Update change the first record. AddNew and Update then append B-1 with
    // only the given fields set, and the new record becomes the current one.
    EXPECT_TRUE(Call(record, kEdit, InvokeKind::Method).value.boolean);
    EXPECT_EQ(Field(record, "DETAILS_1", InvokeKind::Put, {"Rower, \"Concept2\""}).code, DispResult::kOk);
    EXPECT_EQ(Field(record, "COST_PRICE", InvokeKind::Put, {Variant::Double(1234.5)}).code, DispResult::kOk);
    EXPECT_TRUE(Call(record, kUpdate, InvokeKind::Method).value.boolean);
    EXPECT_TRUE(Call(record, kAddNew, InvokeKind::Method).value.boolean);
    Field(record, "ASSET_REF", InvokeKind::Put, {"B-1"});
    Field(record, "ASSET_CAT", InvokeKind::Put, {Variant::Integer(1)});
    Field(record, "DEPT_NUMBER", InvokeKind::Put, {Variant::Double(0)});
    EXPECT_TRUE(Call(record, kUpdate, InvokeKind::Method).value.boolean);
    EXPECT_EQ(Field(record, "ASSET_REF").value.text, "B-1"); // the new record is the current one

    // Updates stay in memory until Disconnect, so the file still holds exactly the ledger as it
    // was read.
    const std::string before = FormatCsv(ledger);
    EXPECT_EQ(LedgerText(), before);
    ASSERT_EQ(Call(workspace, kDisconnect, InvokeKind::Method).code, DispResult::kOk);
    // DETAILS_1 is written quoted, with its inner quotes doubled. DEP_TO_DATE keeps 100.5 because
    // only COST_PRICE was changed. A Double of 0 is written as 0. The new row leaves Memo empty
    // while the old rows keep "kept".
    EXPECT_EQ(LedgerText(),
              "ASSET_REF,ASSET_CAT,COST_PRICE,PURCHASE_DATE,SERIAL_NUMBER,DEP_TO_DATE,DEPT_NUMBER,DETAILS_1,DETAILS_2,"
              "DETAILS_3,EMPLOYEE,PURCHASE_REF,Memo\r\n"
              "A-1,1,1234.5,07 March 2004,SN-A-1,100.5,,\"Rower, \"\"Concept2\"\"\",,01 April 2006,,,kept\r\n"
              "A-2,1,abc,07 March 2004,SN-A-2,abc,,Kettle,,01 April 2006,,,kept\r\n"
              "B-1,1,,,,,0,,,,,,\r\n");
    // After Disconnect the record object refuses calls, because its workspace is no longer
    // connected.
    EXPECT_EQ(Call(record, kMoveFirst, InvokeKind::Method).error.description,
              "The workspace is not connected to a company.");
}

TEST_F(AccountsEngine, RefusesWritesThatDoNotFit)
{
    DispatchPtr workspace;
    const DispatchPtr record = OpenRecord(workspace);
    Call(record, kMoveFirst, InvokeKind::Method);
    // A put outside Edit or AddNew is an exception. Update without either answers false instead of
    // raising.
    EXPECT_EQ(Field(record, "DETAILS_1", InvokeKind::Put, {"x"}).error.description,
              "The record is not being written: start it with Edit or AddNew first.");
    EXPECT_FALSE(Call(record, kUpdate, InvokeKind::Method).value.boolean);
    Call(record, kEdit, InvokeKind::Method);
    // Each put is checked against the field's type. Text must read as a number, a double for a
    // whole-number field must have no fraction, and text must be UTF-8. A numeric text such as
    // "12.25" is stored and read back as the number 12.25.
    EXPECT_EQ(Field(record, "COST_PRICE", InvokeKind::Put, {"lots"}).error.description,
              "The value \"lots\" is not a number for the field COST_PRICE.");
    EXPECT_EQ(Field(record, "ASSET_CAT", InvokeKind::Put, {Variant::Double(1.5)}).error.description,
              "The value \"1.5\" is not a whole number for the field ASSET_CAT.");
    EXPECT_EQ(Field(record, "DETAILS_1", InvokeKind::Put, {"Caf\xE9"}).error.description,
              "The value for the field DETAILS_1 is not UTF-8 text, so the ledger cannot keep it.");
    EXPECT_EQ(Field(record, "COST_PRICE", InvokeKind::Put, {"12.25"}).code, DispResult::kOk);
    EXPECT_EQ(Field(record, "COST_PRICE").value.number, 12.25);
}

TEST_F(AccountsEngine, ALedgerLockedByAnotherWriterIsAnErrorAndKeepsTheirFile)
{
    DispatchPtr workspace;
    const DispatchPtr record = OpenRecord(workspace);
    Call(record, kMoveFirst, InvokeKind::Method);
    Call(record, kEdit, InvokeKind::Method);
    Field(record, "DETAILS_1", InvokeKind::Put, {"mine"});
    Call(record, kUpdate, InvokeKind::Method);

    // Another writer is simulated by holding an exclusive flock on the lock file beside the ledger
    // while Disconnect runs. Closing the descriptor releases the lock.
    const int other = open((company + "/fixedassets.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    const Reply locked = Call(workspace, kDisconnect, InvokeKind::Method);
    close(other);
    ASSERT_EQ(locked.code, DispResult::kException);
    EXPECT_EQ(locked.error.description, "The ledger " + company +
                                            "/fixedassets.csv is being written by another "
                                            "program. Nothing was written; synchronise again when it has finished.");
    // The refused write leaves the file as it was, without the pending DETAILS_1 change.
    EXPECT_EQ(LedgerText(), FormatCsv(ledger));
}

TEST_F(AccountsEngine, ALedgerChangedSinceItWasReadIsNotOverwritten)
{
    DispatchPtr workspace;
    const DispatchPtr record = OpenRecord(workspace);
    Call(record, kAddNew, InvokeKind::Method);
    Field(record, "ASSET_REF", InvokeKind::Put, {"MINE"});
    Call(record, kUpdate, InvokeKind::Method);

    // The ledger is replaced on disk after the engine read it. Disconnect must notice this and
    // keep the other program's text.
    const std::string theirs = FormatCsv(LedgerTable({LedgerRow("THEIRS")}));
    WriteTestFile(company + "/fixedassets.csv", theirs);
    const Reply changed = Call(workspace, kDisconnect, InvokeKind::Method);
    ASSERT_EQ(changed.code, DispResult::kException);
    EXPECT_EQ(changed.error.description, "The ledger " + company +
                                             "/fixedassets.csv was changed by another program "
                                             "after it was read. Nothing was written, so that those changes are kept; "
                                             "synchronise again.");
    EXPECT_EQ(LedgerText(), theirs);
}

// A ledger file the engine must refuse, with the part of the expected message that follows the
// file's path.
struct BadLedger {
    const char* name;
    std::string text;
    std::string where; // the description after the ledger's path
};

void PrintTo(const BadLedger& c, std::ostream* os) { *os << c.name; }

class AccountsEngineBadLedger : public AccountsEngine, public ::testing::WithParamInterface<BadLedger> {};

TEST_P(AccountsEngineBadLedger, IsRefusedWhenTheRecordObjectIsMadeNamingFileAndLine)
{
    // The bad file replaces the ledger before the workspace connects. Connect still answers true,
    // since the ledger is checked only when the record object is made.
    WriteTestFile(company + "/fixedassets.csv", GetParam().text);
    const DispatchPtr workspace = Workspace();
    EXPECT_TRUE(Call(workspace, kConnect, InvokeKind::Method, {company, "manager", kPassword, "SDO"}).value.boolean);
    const Reply record = Call(workspace, kCreateObject, InvokeKind::Method, {"AssetRecord"});
    ASSERT_EQ(record.code, DispResult::kException);
    EXPECT_EQ(record.error.description, company + "/fixedassets.csv" + GetParam().where);
    // Disconnect still succeeds after the refusal, and the bad file is left exactly as written.
    EXPECT_EQ(Call(workspace, kDisconnect, InvokeKind::Method).code, DispResult::kOk);
    EXPECT_EQ(LedgerText(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccountsEngineBadLedger,
    ::testing::Values(
        BadLedger{"MissingColumn", "ASSET_REF,ASSET_CAT\r\nA,1\r\n",
                  ", line 1: the column COST_PRICE is missing from the header."},
        BadLedger{"MalformedLine", FormatCsv(LedgerTable({LedgerRow("A-1")})) + "A-2,1,\"5\r\n",
                  ", line 3: a quote opens a field that is never closed."},
        BadLedger{"NotUtf8", FormatCsv(LedgerTable({LedgerRow("A-1"), LedgerRow("Caf\xE9")})),
                  ", line 3: the text is not UTF-8 (a byte 0xE9 where a character should start); save the file as "
                  "UTF-8."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountsEngine, ACompanyMadeFromScratchKeepsOnlyAHashOfItsPasswordsAndLetsTheUserIn)
{
    std::string error;
    // CreateCompany makes the folder New holding the company Co with one user. The users file must
    // hold an argon2id hash string instead of the password, and its permissions must be 0600.
    ASSERT_TRUE(CreateCompany(folder / "New", "Co", {{"clerk", "S3cret pass"}}, LedgerTable({}), error)) << error;
    const std::string users = ReadTestFile(folder / "New/Co/users.csv").value_or("");
    EXPECT_EQ(users.find("S3cret"), std::string::npos);
    EXPECT_EQ(users.rfind("NAME,PASSWORD_HASH\r\nclerk,\"$argon2id$", 0), 0u) << users;
    EXPECT_EQ(PermissionsOf(folder / "New/Co/users.csv"), 0600u);
    EXPECT_EQ(Call(engine, 7, InvokeKind::Method, {folder / "New"}).value.text, folder / "New/Co");
    // The user name is given in capitals, so the login matches user names without regard to case,
    // while the password must match as given.
    EXPECT_TRUE(Call(Workspace(), kConnect, InvokeKind::Method, {folder / "New/Co", "CLERK", "S3cret pass", "SDO"})
                    .value.boolean);
}

} // namespace
