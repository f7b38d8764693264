#pragma once
// Making register database files: a new register from the schema, and a copy of one in use.
//
// Each is built under a temporary name beside its final one ("NAME.partial-XXXXXX") and renamed
// into place only once complete: what its write-ahead log holds copied into the file (a checkpoint
// whose result is checked) and the file then read on its own and checked. An interrupted run (a
// full disk, a killed program) never leaves a partial register under the final name, only the
// temporary file, which may be deleted.

#include <functional>
#include <string>

// The register file of a folder: Tamberly opens the one in its working folder.
inline constexpr const char* kRegisterFileName = "VELMOR.adb";

// The schema script: every table, index and the rows the program expects.
const char* RegisterSchemaSql();

// Writes what a new register holds: `file` is a new, empty database file. Returns false with
// `error` on failure.
using RegisterFiller = std::function<bool(const std::string& file, std::string& error)>;

// Builds the register `path` by `fill`, as described above. Refuses a file that already exists
// (also one that appears while the work is done); on any failure nothing is left under `path`
// and `error` says what went wrong ("the disk is full" for a full disk).
bool BuildRegisterFile(const std::string& path, const RegisterFiller& fill, std::string& error);

// Builds a register by `fill` in a temporary file beside `path`, as BuildRegisterFile does, hands
// it to `use` (which moves it elsewhere) and removes it: nothing takes the name `path`, but what
// `fill` writes beside the register lies beside `path`. Returns false with `error` on failure.
bool UseWorkRegister(const std::string& path, const RegisterFiller& fill, const RegisterFiller& use,
                     std::string& error);

// Writes the schema into the new, empty database file `file`, stamped with the newest version.
bool WriteRegisterSchema(const std::string& file, std::string& error);

// Creates `path` as a new register (BuildRegisterFile with WriteRegisterSchema), or, when `path`
// names a PostgreSQL server (serverlink.h), the register in its empty database.
bool CreateRegister(const std::string& path, std::string& error);

// Copies the register `source` to the new file `copy` with SQLite's online backup: the copy holds
// every change committed when it started, also while other programs use the register (a plain
// file copy can catch a write half done). Refuses an existing `copy` and a source that holds no
// register; returns false with `error` on failure. A register on a server is copied into the new
// file instead (CopyRegister), every table's rows and keys compared afterwards.
bool BackupRegister(const std::string& source, const std::string& copy, std::string& error);
