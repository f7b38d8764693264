/*
 * Creates the demo register, either as a file or copied into an empty server database, together
 * with its browse list, registry exports and accounts company. Both entry points check the options
 * first. They then refuse whatever is in the way before writing anything: an incomplete earlier
 * demo or a leftover accounts company for a file, or a non-empty database or a conflicting folder
 * for a server. The shared fill step writes the register into a work file and then writes
 * everything beside it from that file. BuildRegisterFile or UseWorkRegister decides where the
 * finished register ends up.
 */
#include "demo.h"

#include "demoledger.h"
#include "demonetwork.h"
#include "demoregistry.h"
#include "files.h"
#include "locations.h"
#include "netapi.h"
#include "netdomain.h"
#include "openform.h"
#include "registercopy.h"
#include "registerfile.h"
#include "serverlink.h"
#include "serverschema.h"
#include "uninstallexports.h"

#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

namespace {

// The first cell of a query on the register `path`, opened read-only; nothing when the file is
// not a register or the query finds no row.
std::optional<std::string> FirstCell(const std::string& path, const char* query)
{
    // If the open or the prepare fails, `statement` stays null and `cell` stays empty, so the
    // caller gets nothing.
    const OpenForm form = ChooseOpenForm(path, true);
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    std::optional<std::string> cell;
    if (sqlite3_open_v2(SqliteName(path, form).c_str(), &db, SqliteFlags(form), nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, query, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // A NULL cell reads as an empty text, so callers cannot tell NULL from ''.
        cell = text ? text : "";
    }
    // Both cleanup calls run on every path; sqlite accepts null handles here, so a failed open or
    // prepare needs no separate branch.
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return cell;
}

// What the demo register `path` lacks of its parts, one text a part.
std::vector<std::string> MissingParts(const std::string& path)
{
    std::vector<std::string> missing;
    // A missing settings row and an empty login both count as missing settings, through
    // value_or("") further down.
    const std::string browseList = BrowseListBeside(path, kDemoDomain);
    if (access(browseList.c_str(), F_OK) != 0)
        missing.push_back("its browse list " + browseList);
    std::error_code failed;
    // A filesystem error, such as a denied permission, is caught in `failed` and reported as the
    // exports being missing.
    if (!std::filesystem::is_directory(RegistryFolderBeside(path), failed))
        missing.push_back("its registry exports in " + RegistryFolderBeside(path));
    if (!AccountsCompanyBeside(path))
        missing.push_back("its accounts company in " + DemoAccountsFolder(path));
    if (FirstCell(path, "SELECT Value FROM Settings WHERE Setting = 'SageLogin'").value_or("").empty())
        missing.push_back("its accounts settings");
    return missing;
}

// Joins with commas and a final " and ": {"a","b","c"} gives "a, b and c", a single text gives
// itself, and none gives "".
std::string JoinedAsList(const std::vector<std::string>& texts)
{
    std::string list;
    for (size_t i = 0; i < texts.size(); ++i)
        list += (i == 0 ? "" : i + 1 == texts.size() ? " and " : ", ") + texts[i];
    return list;
}

// For a demo register at `path` that lacks a part, what it lacks and how to start again.
std::optional<std::string> IncompleteDemo(const std::string& path)
{
    // Only a register whose company 1 bears the demo club's name is judged. Any other file, or one
    // FirstCell cannot read, gives nothing here, and CreateDemo goes on to BuildRegisterFile.
    if (FirstCell(path, "SELECT Company_Name FROM Company WHERE Company_ID = 1") != kDemoClubName)
        return std::nullopt;
    const std::vector<std::string> missing = MissingParts(path);
    if (missing.empty())
        return std::nullopt;
    // The accounts folder joins the advice only when it holds a company, because the next run
    // would refuse to write over it.
    std::string remove = path;
    if (AccountsCompanyBeside(path))
        remove += " and the folder " + DemoAccountsFolder(path);
    return "The file " + path + " is a demo register without " + JoinedAsList(missing) +
           ": a demo stopped before it was finished. To start again, delete " + remove + " and run demo again.";
}

// Used both for a file demo whose register is absent but whose company remains, and for a server
// demo's folder.
std::string CompanyInTheWay(const std::string& path)
{
    const std::string folder = DemoAccountsFolder(path);
    return "The folder " + folder +
           " already holds an accounts company, which the demo never writes over; nothing was made. If it is "
           "the demo's own, left by a demo stopped before it was finished, delete " +
           folder + " and run demo again; otherwise make the demo in another folder.";
}

// Everything beside the register `work`, written from it.
bool WriteBesideTheRegister(const std::string& work, const DemoProgress& progress, std::string& error)
{
    // Each part is reported only after it has been written; the first failure stops the rest, with
    // `error` set by that step.
    std::string browseList;
    if (!WriteDemoBrowseList(work, browseList, error))
        return false;
    progress(std::string("The network search finds the demo domain ") + kDemoDomain + " in " + browseList);
    // Only a negative count is failure; zero computers still counts as success.
    const int computers = WriteDemoRegistry(work, error);
    if (computers < 0)
        return false;
    progress("Wrote the registry exports of " + std::to_string(computers) + " computers to " +
             RegistryFolderBeside(work));
    if (!CreateDemoLedger(work, error))
        return false;
    progress("Created its accounts company in " + DemoAccountsFolder(work));
    return true;
}

// Why the demo on the server `target` cannot lay out its files in `folder`; "" when it can.
std::string FolderInTheWay(const std::string& target, const std::string& folder)
{
    // The checks run in this order and the first hit stops: a register file, then a server file
    // that names another target or cannot be read, then an accounts company where the register
    // file would lie.
    const std::string file = folder + "/" + kRegisterFileName;
    if (access(file.c_str(), F_OK) == 0)
        return "The folder " + folder + " holds the register file " + kRegisterFileName +
               ", which Tamberly would open there instead of the server's register; nothing was made. Name another "
               "folder with --folder.";
    const std::string serverFile = folder + "/" + kServerFileName;
    std::string named, unreadable;
    // An existing server file is accepted only when it reads cleanly and names exactly `target`.
    if (access(serverFile.c_str(), F_OK) == 0 && (!ReadServerFile(serverFile, named, unreadable) || named != target))
        return "The file " + serverFile + " names another register than " + target +
               "; nothing was made. Name another folder with --folder.";
    if (AccountsCompanyBeside(file))
        return CompanyInTheWay(file);
    return "";
}

// The folder's VELMOR.server naming `target`, unless it names it already.
bool NameTheServer(const std::string& target, const std::string& folder, std::string& error)
{
    // An existing file is kept, because FolderInTheWay already refused one that did not name
    // `target`.
    const std::string serverFile = folder + "/" + kServerFileName;
    if (access(serverFile.c_str(), F_OK) == 0)
        return true;
    // By now the register is already on the server, and the message says so.
    if (!WriteFileReplacing(serverFile, target + "\n", 0644, &error)) {
        error = "The demo register is on the server, but " + serverFile + " could not be written: " + error;
        return false;
    }
    return true;
}

} // namespace

bool CreateDemo(const std::string& path, const DemoOptions& options, const DemoProgress& progress, std::string& error)
{
    // Option errors come first, so a bad day or a negative count is reported before any file is
    // examined.
    if (!CheckDemoOptions(options, error))
        return false;
    // An existing path is checked for a half-made demo; an absent one only for a company left
    // beside it. The ledger step would otherwise refuse that company only after the register had
    // been built.
    if (access(path.c_str(), F_OK) == 0) {
        if (const auto incomplete = IncompleteDemo(path)) {
            error = *incomplete;
            return false;
        }
    } else if (AccountsCompanyBeside(path)) {
        error = CompanyInTheWay(path);
        return false;
    }
    // The register content comes first, then everything beside it, all written into the work file
    // that BuildRegisterFile hands over.
    const auto fill = [&](const std::string& work, std::string& e) {
        return WriteDemoRegister(work, options, e) && WriteBesideTheRegister(work, progress, e);
    };
    if (!BuildRegisterFile(path, fill, error))
        return false;
    progress("Created the demo register " + path + " with " + std::to_string(options.assets) + " assets");
    return true;
}

bool CreateServerDemo(const std::string& target, const std::string& folder, const DemoOptions& options,
                      const DemoProgress& progress, std::string& error)
{
    if (!CheckDemoOptions(options, error))
        return false;
    // The database must hold no tables; its error is wrapped so that the message names the target.
    if (!ServerDatabaseEmpty(target, error)) {
        error = "Cannot make the demo register in " + target + ": " + error + "; nothing was made.";
        return false;
    }
    // `error` doubles as the result here: an empty text means the folder is free.
    error = FolderInTheWay(target, folder);
    if (!error.empty())
        return false;
    if (!MakeFolders(folder)) {
        error = "Cannot make the folder " + folder + " for the demo's files.";
        return false;
    }
    const auto fill = [&](const std::string& work, std::string& e) {
        return WriteDemoRegister(work, options, e) && WriteBesideTheRegister(work, progress, e);
    };
    // The copy's own progress lines are dropped.
    const auto copy = [&](const std::string& work, std::string& e) {
        return CopyRegister(
            work, target, [](const std::string&) {}, e);
    };
    // NameTheServer runs only after UseWorkRegister reports success.
    if (!UseWorkRegister(folder + "/" + kRegisterFileName, fill, copy, error) || !NameTheServer(target, folder, error))
        return false;
    progress("Created the demo register on " + target + " with " + std::to_string(options.assets) +
             " assets; Tamberly opens it from the folder " + folder + " (" + kServerFileName + ")");
    return true;
}
