#pragma once
// File operations of the upgrade: replacing a file and clearing its read-only state.

#include <string>

// Copies `source` over `target`, allowing an existing target to be replaced (also a read-only
// one, as long as its folder may be written). The copy is written to a temporary name in the
// target's folder and renamed over the target only when it is complete, so a failed copy
// leaves the old target exactly as it was and no partial file behind. The copy keeps the
// source's permission bits. Returns true on success; on failure `error` (when given) says why.
bool CopyFileReplacing(const std::string& source, const std::string& target, std::string* error = nullptr);

// Gives the file's owner write permission back (the stand-in for clearing the read-only
// attribute). Returns false when the file does not exist or cannot be changed.
bool SetFileAttributesNormal(const std::string& path);

// True when `path` is a file (not a folder) that can be opened for reading.
bool CanOpenForReading(const std::string& path);
