#pragma once
// Making register database files: a new register from the schema.
//
// Each is built under a temporary name beside its final one ("NAME.partial-XXXXXX") and renamed
// into place only once complete: an interrupted run (a full disk, a killed program) never leaves
// a partial register under the final name, only the temporary file, which may be deleted.

#include <functional>
#include <string>

// The schema script: every table, index and the rows the program expects.
const char* RegisterSchemaSql();

// Writes what a new register holds: `file` is a new, empty database file. Returns false with
// `error` on failure.
using RegisterFiller = std::function<bool(const std::string& file, std::string& error)>;

// Builds the register `path` by `fill`, as described above. Refuses a file that already exists
// (also one that appears while the work is done); on any failure nothing is left under `path`
// and `error` says what went wrong.
bool BuildRegisterFile(const std::string& path, const RegisterFiller& fill, std::string& error);

// Writes the schema into the new, empty database file `file`.
bool WriteRegisterSchema(const std::string& file, std::string& error);

// Creates `path` as a new register (BuildRegisterFile with WriteRegisterSchema).
bool CreateRegister(const std::string& path, std::string& error);
