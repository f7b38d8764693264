/*
 * Reads and rewrites the per-user class registration file, one "class = library" line each.
 * RegisteredClassServer reads the whole file on every call and returns the library of the first
 * line whose class matches without regard to case. RegisterClassServer keeps every line whose
 * class differs, in order, appends the new registration, makes the folder and replaces the file
 * whole. Both find the file through ClassRegistrationPath on each call, so a changed setting takes
 * effect at once.
 */
#include "classregistration.h"

#include "files.h"
#include "locations.h"

#include <sstream>
#include <strings.h>

namespace {

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    // The length runs from the first to the last kept character, e.g. "  ab \r" gives first 2 and
    // last 3, so the length is 2 and the result is "ab".
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The class of a registration line, or "" for a blank line, a comment or a line without "=".
std::string ClassOfLine(const std::string& line, std::string* server = nullptr)
{
    const std::string text = Trimmed(line);
    const auto equals = text.find('=');
    // A "#" line counts as a comment even when it holds "=", so "#{x} = y" registers nothing.
    if (text.empty() || text[0] == '#' || equals == std::string::npos)
        return "";
    if (server)
        *server = Trimmed(text.substr(equals + 1));
    return Trimmed(text.substr(0, equals));
}

bool SameClass(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

} // namespace

std::string ClassRegistrationPath() { return ConfigLocationSetting("TAMBERLY_CLASSES", "tamberly/classes"); }

std::string RegisteredClassServer(const std::string& classId)
{
    std::string contents;
    if (!ReadWholeFile(ClassRegistrationPath(), contents))
        return "";
    std::istringstream lines(contents);
    // The first matching line wins, and `server` is set only when a line yields a class.
    for (std::string line, server; std::getline(lines, line);)
        if (SameClass(ClassOfLine(line, &server), classId))
            return server;
    return "";
}

bool RegisterClassServer(const std::string& classId, const std::string& server, std::string& error)
{
    const std::string path = ClassRegistrationPath();
    std::string contents;
    // A missing or unreadable file is started afresh with a header comment line.
    if (!ReadWholeFile(path, contents))
        contents = "# Tamberly's class registration: one class a line, \"{class identifier} = component library\".\n";
    std::istringstream lines(contents);
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (!SameClass(ClassOfLine(line), classId))
            kept += line + "\n";
    kept += classId + " = " + server + "\n";
    if (!MakeFolders(FolderOf(path))) {
        error = "Cannot create the folder of " + path + ".";
        return false;
    }
    return WriteFileReplacing(path, kept, 0644, &error);
}
