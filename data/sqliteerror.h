#pragma once
// What a failed SQLite call means for the user, where SQLite's own words mislead: a full disk
// found while the shared-memory index is made or a file is synced is reported by SQLite as a
// "disk I/O error", and only the system's error number says the disk is full.

#include <string>

struct sqlite3;

// Whether the call on `db` that returned `resultCode` failed for want of disk space.
bool IsDiskFull(sqlite3* db, int resultCode);

// What a full disk is called in every message that reports one.
extern const char kDiskFullText[];

// kDiskFullText when the disk is full, else SQLite's message for the failure on `db` (or for
// `resultCode` when there is no `db`).
std::string DatabaseErrorText(sqlite3* db, int resultCode);
