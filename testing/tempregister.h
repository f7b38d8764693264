#pragma once
// A new, empty register (made from the schema) in a temporary folder that goes with the fixture.

#include "pgserver.h"

#include <QTemporaryDir>
#include <memory>
#include <string>

class TempServerRegister;

class TempRegister {
public:
    TempRegister();
    ~TempRegister();

    // Moves the register to the private PostgreSQL server: the folder then holds VELMOR.server,
    // naming a new register there, in place of VELMOR.adb; exec runs on the server, scalar on a
    // copy of it in a file, and connectionText names the server. For the tests that run on both
    // homes of a register.
    void MoveToServer();
    bool onServer() const { return server_ != nullptr; }

    std::string folder() const;
    std::string path() const; // the folder's VELMOR.adb
    std::string connectionText() const;

    // Runs fixture statements straight on the file (plain SQLite, not the Jet dialect; on the server
    // plain PostgreSQL, which reads the fixtures' Inserts alike);
    // a failure fails the test.
    void exec(const std::string& sql) const;
    // The first column of the first row of a plain SQLite query, as text ("" for none or Null).
    std::string scalar(const std::string& sql) const;

private:
    QTemporaryDir dir_;
    std::unique_ptr<TempServerRegister> server_;
};

// The first column of the first row of a plain SQLite query on the register file `path`, as
// text ("" for none or Null); a query that cannot run fails the test.
std::string RegisterScalar(const std::string& path, const std::string& sql);

// Writes a setting of the register of `connectionText` as the program does (a secret sealed); a
// failure fails the test.
void SetRegisterSetting(const std::string& connectionText, const std::string& name, const std::string& value);

// Runs fixture statements straight on the register file `path` (plain SQLite); a failure fails
// the test.
void RegisterExec(const std::string& path, const std::string& sql);

// A new, empty register (made from the schema) in a database of its own on the private
// PostgreSQL cluster (pgserver.h), dropped when the fixture goes. A cluster or register that
// cannot be made fails the test, with its reason.
class TempServerRegister {
public:
    TempServerRegister();

    std::string uri() const { return database_.Uri(); }
    std::string connectionText() const;

    // Runs fixture statements straight on the database (plain PostgreSQL, not the Jet dialect),
    // then moves every key past the rows written; a failure fails the test.
    void exec(const std::string& sql) const;
    // The first column of the first row of a plain SQLite query on a copy of the register in a
    // file (tamberly-db copy), as text ("" for none or Null): the checks written for a register
    // file read what the server holds, and the copy is checked on the way.
    std::string scalar(const std::string& sql) const;
    // The same for a plain PostgreSQL query on the server itself.
    std::string serverScalar(const std::string& sql) const;

private:
    TempServerDatabase database_;
};
