/*
 * Helpers for tests that write, read and inspect real files and folders, build the UTF-16LE text
 * Windows programs write, and set environment variables for a scope. File and folder failures go
 * through gtest's ADD_FAILURE, so the test is marked failed but keeps running. EnvironmentScope
 * keeps a variable's prior value in its constructor and puts it back, or removes it, in its
 * destructor.
 */
#include "testfiles.h"

#include <QDir>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

void WriteTestFile(const std::string& path, const std::string& bytes, mode_t mode)
{
    // Write access comes first, so a file left read-only by an earlier call (say mode 0444) can
    // still be truncated; the result is ignored because the file may not exist yet.
    chmod(path.c_str(), 0644);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    file.close();
    // The stream state after close covers both open and write failures, and the requested mode is
    // applied only after writing, so a read-only mode never blocks the write.
    if (!file || chmod(path.c_str(), mode) != 0)
        ADD_FAILURE() << "cannot write the test file " << path;
}

std::optional<std::string> ReadTestFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void MakeTestFolder(const std::string& path)
{
    if (!QDir().mkpath(QString::fromStdString(path)))
        ADD_FAILURE() << "cannot make the test folder " << path;
}

mode_t PermissionsOf(const std::string& path)
{
    struct stat info {};
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
    // type; 0 stands for both a missing file and a file with no bits set.
    return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    const auto entries =
        QDir(QString::fromStdString(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const auto& entry : entries)
        names.push_back(entry.toStdString());
    // Sorting makes the result comparable with a fixed vector, whatever order the folder lists its
    // entries in.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Utf16WindowsText(const QString& text)
{
    QString withCrLf = text;
    withCrLf.replace("\n", "\r\n");
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : withCrLf.toStdU16String()) {
        // Each unit is written low byte first: 'A' (0x0041) gives 0x41, then 0x00.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

EnvironmentScope::EnvironmentScope(const char* name, const std::string& value) : name_(name)
{
    // A null result means the variable was unset, so saved_ stays empty and the destructor removes
    // the variable rather than setting it to an empty value.
    if (const char* old = std::getenv(name))
        saved_ = old;
    setenv(name, value.c_str(), 1);
}

EnvironmentScope::~EnvironmentScope()
{
    if (saved_)
        setenv(name_.c_str(), saved_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}
