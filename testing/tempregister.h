#pragma once
// A new, empty register (made from the schema) in a temporary folder that goes with the fixture.

#include <QTemporaryDir>
#include <string>

class TempRegister {
public:
    TempRegister();

    std::string folder() const;
    std::string path() const; // the folder's VELMOR.adb
    std::string connectionText() const;

    // Runs fixture statements straight on the file (plain SQLite, not the Jet dialect);
    // a failure fails the test.
    void exec(const std::string& sql) const;
    // The first column of the first row of a plain SQLite query, as text ("" for none or Null).
    std::string scalar(const std::string& sql) const;

private:
    QTemporaryDir dir_;
};

// The first column of the first row of a plain SQLite query on the register file `path`, as
// text ("" for none or Null); a query that cannot run fails the test.
std::string RegisterScalar(const std::string& path, const std::string& sql);

// Runs fixture statements straight on the register file `path` (plain SQLite); a failure fails
// the test.
void RegisterExec(const std::string& path, const std::string& sql);
