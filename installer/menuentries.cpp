/*
 * Copies every regular file under the disc's menu folder to the same relative path under the
 * user's data folder, rewriting .desktop entries so bare Exec and TryExec programs point into the
 * installed folder. A record file lists each target this code has written; an existing target not
 * in that record is left alone. The record is read once, grown with each file written, and saved
 * at the end only when something was written.
 */
#include "menuentries.h"

#include "files.h"
#include "locations.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

namespace quorrel {

namespace {

namespace fs = std::filesystem;

// Relative to dataHome; its lines are full target paths, kept in a set so a repeated path is held
// once.
const char kRecord[] = "quorrel/menu-files";

// A string value of an entry: a backslash is written twice.
std::string EscapedString(const std::string& value)
{
    std::string escaped;
    for (char c : value)
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return escaped;
}

// One argument of an Exec line: in double quotes with ", `, $ and \ escaped, % doubled (a field
// code otherwise), and then escaped as a string value.
std::string QuotedExecArgument(const std::string& argument)
{
    // For the argument /a$b/app this builds "/a\$b/app", and EscapedString then doubles the
    // backslash to "/a\\$b/app" as the entry stores it.
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c == '%' ? std::string("%%") : std::string(1, c);
    }
    return EscapedString(quoted + "\"");
}

bool HasControlCharacter(const std::string& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// The line with its program taken from `folder` when the program has no folder of its own.
std::string PointLine(const std::string& line, const std::string& folder)
{
    for (const std::string key : {"Exec=", "TryExec="}) {
        if (!line.starts_with(key))
            continue;
        const std::string value = line.substr(key.size());
        // find gives npos when there is no blank; the min turns that into the value's length, so
        // the whole value is the program.
        const size_t end = std::min(value.find(' '), value.size());
        const std::string program = value.substr(0, end);
        // An empty value, a program already holding a slash, or a quoted program is left as
        // written.
        if (program.empty() || program.find('/') != std::string::npos || program.front() == '"')
            return line;
        const std::string path = folder + "/" + program;
        // Only Exec is quoted, being a command line; what follows the program is kept, so
        // "Exec=app %f" with folder "/opt/q b" becomes Exec="/opt/q b/app" %f.
        return key + (key == "Exec=" ? QuotedExecArgument(path) : EscapedString(path)) + value.substr(end);
    }
    return line;
}

std::set<std::string> ReadRecord(const std::string& path)
{
    std::set<std::string> made;
    std::string text;
    // A missing or unreadable record gives an empty set, so no existing target counts as this
    // installer's.
    if (ReadWholeFile(path, text)) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            made.insert(line);
    }
    return made;
}

bool WriteRecord(const std::string& path, const std::set<std::string>& made, std::string& error)
{
    std::string text;
    for (const std::string& file : made)
        text += file + "\n";
    return MakeFolders(FolderOf(path)) && WriteFileReplacing(path, text, 0644, &error);
}

// The disc's menu files, as paths relative to `folder`; links on the disc are not followed.
std::vector<std::string> FilesUnder(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    // The walk stops quietly on the first error, so a missing menu folder gives no files; sorting
    // fixes the order of writing and reporting.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && !it->is_symlink())
            files.push_back(fs::relative(it->path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

bool WriteMenuFile(const std::string& source, const std::string& target, const std::string& installedFolder,
                   std::string& error)
{
    std::string contents;
    if (!ReadWholeFile(source, contents, &error))
        return false;
    // Only .desktop targets are rewritten; icons and other files are copied unchanged.
    if (target.ends_with(".desktop") && !PointEntryAtFolder(contents, installedFolder)) {
        error = "the product's folder " + installedFolder + " cannot be named in a menu entry";
        return false;
    }
    if (!MakeFolders(FolderOf(target))) {
        error = "cannot make the folder " + FolderOf(target);
        return false;
    }
    return WriteFileReplacing(target, contents, 0644, &error);
}

} // namespace

bool PointEntryAtFolder(std::string& entry, const std::string& installedFolder)
{
    // Checked before any line is touched, so a refused folder leaves the entry as it was. Each
    // line is written back with a line feed, so an entry without a final one gains it.
    if (HasControlCharacter(installedFolder))
        return false;
    std::istringstream lines(entry);
    std::string pointed;
    for (std::string line; std::getline(lines, line);)
        pointed += PointLine(line, installedFolder) + "\n";
    entry = pointed;
    return true;
}

MenuEntriesResult AddMenuEntries(const std::string& menuFolder, const std::string& installedFolder,
                                 const std::string& dataHome)
{
    MenuEntriesResult result;
    const std::string record = dataHome + "/" + kRecord;
    std::set<std::string> made = ReadRecord(record);
    for (const std::string& file : FilesUnder(menuFolder)) {
        const std::string target = dataHome + "/" + file;
        std::error_code error;
        // symlink_status looks at a link itself, so a link, even a dangling one, counts as present
        // and is kept unless recorded.
        if (fs::symlink_status(target, error).type() != fs::file_type::not_found && !made.contains(target)) {
            result.keptTheirs.push_back(target);
            continue;
        }
        std::string why;
        if (!WriteMenuFile(menuFolder + "/" + file, target, installedFolder, why)) {
            result.failed.push_back(target + ": " + why);
            continue;
        }
        made.insert(target);
        ++result.written;
    }
    std::string why;
    // Skipped when nothing was written, so a run that only kept or failed files leaves the record
    // file untouched.
    if (result.written > 0 && !WriteRecord(record, made, why))
        result.failed.push_back(record + ": " + why);
    return result;
}

} // namespace quorrel
