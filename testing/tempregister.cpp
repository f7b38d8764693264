/*
 * Builds the temporary registers the tests run against: a register file made in a temporary
 * folder, which MoveToServer can swap for a database of its own on the private PostgreSQL cluster.
 * Once a TempServerRegister exists, TempRegister forwards exec, scalar and connectionText to it.
 * Until then they go to the file helpers RegisterExec and RegisterScalar, which open and close the
 * file on each call. A check on a server register reads a file copy made for that call, so the
 * same plain SQLite checks serve both homes. Failures go through ADD_FAILURE and do not stop the
 * test.
 */
#include "tempregister.h"

#include "connectiontext.h"
#include "registercopy.h"
#include "registerfile.h"
#include "serverlink.h"
#include "serverschema.h"
#include "settingsstore.h"

#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>
#include <sqlite3.h>

TempRegister::TempRegister()
{
    // ADD_FAILURE marks the test failed without returning, so the constructor still completes and
    // the test goes on.
    std::string error;
    if (!CreateRegister(path(), error))
        ADD_FAILURE() << error;
}

TempRegister::~TempRegister() = default;

void TempRegister::MoveToServer()
{
    // The server register is made before VELMOR.adb is removed, and the written file holds its URI
    // on one line.
    server_ = std::make_unique<TempServerRegister>();
    std::remove(path().c_str());
    // The unnamed ofstream is flushed and closed at the end of this statement, so the URI is on
    // disk before MoveToServer returns.
    std::ofstream(folder() + "/" + kServerFileName) << server_->uri() << "\n";
}

std::string TempRegister::folder() const { return dir_.path().toStdString(); }
std::string TempRegister::path() const { return folder() + "/VELMOR.adb"; }
std::string TempRegister::connectionText() const
{
    // server_ is tested on every call, so after MoveToServer each accessor follows the server
    // without the fixture being built again.
    return server_ ? server_->connectionText() : ConnectionTextFor(path());
}

void TempRegister::exec(const std::string& sql) const
{
    if (server_)
        server_->exec(sql);
    else
        RegisterExec(path(), sql);
}

void RegisterExec(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    // Opened without SQLITE_OPEN_CREATE, so a missing file is not created here.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    char* message = nullptr;
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // sqlite3_exec runs the statements of the text in order and stops at the first error, whose
    // text it puts in message.
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
        ADD_FAILURE() << "fixture statement failed: " << (message ? message : "?") << "\n" << sql;
    // sqlite3_free accepts null, so this holds whether or not an error was set.
    sqlite3_free(message);
    sqlite3_close_v2(db);
}

std::string TempRegister::scalar(const std::string& sql) const
{
    return server_ ? server_->scalar(sql) : RegisterScalar(path(), sql);
}

void SetRegisterSetting(const std::string& connectionText, const std::string& name, const std::string& value)
{
    // ASSERT_EQ returns from this function on failure, so a store that does not connect is never
    // asked to write; the test itself goes on.
    SettingsStore store;
    ASSERT_EQ(store.Connect(connectionText), 1);
    ASSERT_EQ(store.SetSetting(name, value), 1) << name;
}

std::string RegisterScalar(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    // Read-only, so a check cannot change the register it checks.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string value;
    // A length of -1 reads the SQL up to its terminating null; only the first statement is
    // prepared.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        ADD_FAILURE() << "fixture query failed: " << sqlite3_errmsg(db) << "\n" << sql;
    else if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    // sqlite3_finalize is also reached after a failed prepare, with statement still null.
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return value;
}

TempServerRegister::TempServerRegister()
{
    // database_ reports its own failure to start as text. The schema is laid down only when that
    // text is empty, and either failure ends in the one message below.
    std::string error = database_.Error();
    if (error.empty())
        CreateServerRegister(uri(), error);
    if (!error.empty())
        ADD_FAILURE() << "no register on the private PostgreSQL server: " << error;
}

std::string TempServerRegister::connectionText() const { return ConnectionTextFor(uri()); }

void TempServerRegister::exec(const std::string& sql) const
{
    // The key advance is joined with ";" into the same ServerExec call, so it runs right after the
    // fixture's rows are written, and no fixture statement has to advance the keys itself.
    if (const std::string failed = ServerExec(uri(), sql + ";" + kAdvanceServerKeys); !failed.empty())
        ADD_FAILURE() << "fixture statement failed: " << failed << "\n" << sql;
}

std::string TempServerRegister::scalar(const std::string& sql) const
{
    // The temporary folder and the copy inside it go when scalar returns, so each call copies the
    // whole register again and reads what the server holds at that moment.
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/VELMOR.adb";
    std::string error;
    // The lambda discards the copy's progress messages.
    if (!CopyRegister(
            uri(), file, [](const std::string&) {}, error)) {
        ADD_FAILURE() << "the register could not be copied into a file: " << error;
        return "";
    }
    return RegisterScalar(file, sql);
}

std::string TempServerRegister::serverScalar(const std::string& sql) const
{
    std::string error;
    // ServerScalar reports through error instead of failing the test, so the failure is added here
    // together with the query.
    std::string value = ServerScalar(uri(), sql, &error);
    if (!error.empty())
        ADD_FAILURE() << "fixture query failed: " << error << "\n" << sql;
    return value;
}
