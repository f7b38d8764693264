#pragma once
// File operations: a file written whole under a temporary name and renamed into place, reading one,
// and clearing its read-only state. None of them follows a symbolic link at the name it changes: a
// link there is replaced itself or left alone, so no file outside the folders the caller names is
// ever changed.

#include <string>
#include <string_view>
#include <utility>

// The folder part of a path: "." for a bare name, "/" for a file in the root.
std::string FolderOf(const std::string& path);

// A file written piece by piece under a temporary name beside `path` (a new file that mkstemp
// makes, so a link planted beside `path` is never followed), renamed over `path` only by Commit.
// A file that is not committed is removed with the object: a failed write leaves `path` as it was
// and nothing behind. Each step returns false with `error` (when given) and errno saying why.
class ReplacingFile {
public:
    explicit ReplacingFile(std::string path) : path_(std::move(path)) {}
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool Open(std::string* error = nullptr);
    bool Write(std::string_view text, std::string* error = nullptr);
    // Gives the file the permission bits `mode`, flushes it to the disk and renames it over `path`.
    bool Commit(unsigned mode = 0644, std::string* error = nullptr);
    // The same, keeping the permission bits, owner and group of the file it replaces (as far as
    // this process may give them, see StagedCopy); `modeWhenNew` where there is none.
    bool CommitKeepingMode(unsigned modeWhenNew = 0644, std::string* error = nullptr);

private:
    bool Finish(std::string* error);
    void Discard();

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
};

// Writes `contents` as the file `path` through a ReplacingFile, with the permission bits `mode`.
// Returns false with `error` (when given); `path` is then as it was.
bool WriteFileReplacing(const std::string& path, const std::string& contents, unsigned mode = 0644,
                        std::string* error = nullptr);

// The same, keeping the replaced file's permission bits, owner and group (a file someone made
// private stays private); `modeWhenNew` for a new file.
bool WriteFileKeepingMode(const std::string& path, const std::string& contents, unsigned modeWhenNew = 0644,
                          std::string* error = nullptr);

// Reads the whole file into `contents`. Returns false with `error` (when given).
bool ReadWholeFile(const std::string& path, std::string& contents, std::string* error = nullptr);

// Gives the file's owner write permission back (the stand-in for clearing the read-only
// attribute). Returns false when the file does not exist, is not a plain file (a symbolic link is
// never followed) or cannot be changed.
bool SetFileAttributesNormal(const std::string& path);

// True when `path` is a file (not a folder) that can be opened for reading.
bool CanOpenForReading(const std::string& path);
