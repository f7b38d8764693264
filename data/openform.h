#pragma once
// How a register file is opened, by a connection and by a backup alike.
//
// A register that cannot be written (Mode=Read, a file the user may not write, or a folder where
// no log file can be made, as on a disc) is opened read-only. When no write-ahead log lies beside
// it, its file holds every change: it is then opened immutable, read without a log or locks, so
// that nothing (no -wal or -shm file) is made beside it.

#include <string>

struct sqlite3;

enum class OpenForm { ReadWrite, ReadOnly, Immutable };

OpenForm ChooseOpenForm(const std::string& path, bool readOnlyAsked);

// The name and flags with which sqlite3_open_v2 opens the file in that form.
std::string SqliteName(const std::string& path, OpenForm form);
int SqliteFlags(OpenForm form);

// Sets up a freshly opened connection as the program sets up each of its own: on a register it
// may write, the write-ahead log with a checkpoint after every commit that wrote to it (so that the
// register file itself holds each saved change); foreign keys off; the SQL functions DateAdd and
// the stored-date reader. Returns SQLite's result.
int SetUpConnection(sqlite3* db, bool writable);

// Opens the register file `path` for reading only, as a connection asked to read does, making and
// changing nothing: read-only, or immutable when a log beside it cannot be read. Returns SQLite's
// result of reading the file's header; `db` is set in every case and is the caller's to close.
int OpenForReading(const std::string& path, sqlite3** db);
