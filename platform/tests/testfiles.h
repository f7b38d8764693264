#pragma once
// Small helpers for tests that work with real files, folders and environment settings.

#include <QString>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Writes `bytes` to `path` (replacing it) and sets its permission bits; a failure fails the test.
void WriteTestFile(const std::string& path, const std::string& bytes, mode_t mode = 0644);
// The file's bytes, or std::nullopt when it cannot be read.
std::optional<std::string> ReadTestFile(const std::string& path);
// Makes the folder and its parents; a failure fails the test.
void MakeTestFolder(const std::string& path);
// The permission bits of a file, or 0 when it is missing.
mode_t PermissionsOf(const std::string& path);
// The names in a folder, sorted, without "." and "..".
std::vector<std::string> FolderNames(const std::string& folder);

// A text as Windows programs write it in "Unicode": UTF-16LE with a byte-order mark and CR LF
// line ends (what `reg export` and Notepad write).
std::string Utf16WindowsText(const QString& text);

// Sets an environment variable for the life of the object and then restores it.
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const std::string& value);
    ~EnvironmentScope();
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

// A temporary folder that goes with the object.
class TestFolder {
public:
    std::string path() const { return dir_.path().toStdString(); }
    std::string operator/(const std::string& name) const { return path() + "/" + name; }

private:
    QTemporaryDir dir_;
};
