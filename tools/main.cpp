// tamberly-db: the register's command-line tool for administrators and scripts.

#include "accountslink.h"
#include "auditcommand.h"
#include "auditreportcommand.h"
#include "checkcommand.h"
#include "classregistration.h"
#include "commandhelp.h"
#include "companions.h"
#include "connectiontext.h"
#include "demo.h"
#include "duecommand.h"
#include "failure.h"
#include "files.h"
#include "labelscommand.h"
#include "listcommand.h"
#include "locations.h"
#include "netfindcommand.h"
#include "registercopy.h"
#include "registerfile.h"
#include "secretbox.h"
#include "serverlink.h"
#include "settingsstore.h"
#include "sqlscript.h"
#include "upgradecommand.h"
#include "wholenumber.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

int Usage()
{
    std::cerr << UsageText();
    return 2;
}

int Fail(const std::string& message)
{
    std::cerr << message << '\n';
    return 1;
}

// CreateRegister fills `error` when it fails, and that message goes to standard error with status
// 1.
int Create(const std::string& file)
{
    std::string error;
    if (!CreateRegister(file, error))
        return Fail(error);
    std::cout << "Created the register " << file << '\n';
    return 0;
}

// Accepts 0 to 10000000 inclusive. On text that is not such a number, `count` keeps the value it
// had through value_or, so a DemoOptions default survives, and false tells the caller to report
// the text.
bool ReadCount(const char* text, int& count)
{
    const std::optional<int> value = ReadWholeNumber(text, 0, 10000000);
    count = value.value_or(count);
    return value.has_value();
}

// The accounts engine is the component library that came with this program.
void RegisterAccountsEngine()
{
    // Neither outcome changes the command's status: a missing engine file or a failed registration
    // is only reported on standard error.
    const std::string engine = AccountsEnginePath();
    std::string error;
    if (!CanOpenForReading(engine)) {
        std::cerr << "The accounts engine " << engine << " is missing, so it was not registered.\n";
    } else if (!RegisterClassServer(kAccountsEngineClass, engine, error)) {
        std::cerr << "The accounts engine was not registered: " << error << '\n';
    } else {
        std::cout << "Registered the accounts engine " << engine << " in " << ClassRegistrationPath() << '\n';
    }
}

// `folder` from the working folder, as messages name it.
std::string WholeFolderPath(const std::string& folder)
{
    // absolute() prefixes the working folder and lexically_normal() removes "." and ".." without
    // touching the disk. A trailing separator can remain ("demo/" gives ".../demo/"), so it is
    // dropped, except for the root "/", which size() > 1 keeps.
    std::string path = std::filesystem::absolute(folder).lexically_normal().string();
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

int Demo(int argc, char** argv)
{
    DemoOptions options;
    std::optional<std::string> folder;
    // Options come as NAME VALUE pairs starting at argv[3]. A name without its value, or a name
    // not known, gives the usage text, and a repeated name overwrites the earlier value.
    for (int i = 3; i < argc; i += 2) {
        if (i + 1 >= argc)
            return Usage();
        if (std::strcmp(argv[i], "--assets") == 0) {
            if (!ReadCount(argv[i + 1], options.assets))
                return Fail(std::string("The number of assets must be a whole number from 0 to 10000000, not ") +
                            argv[i + 1] + ".");
        } else if (std::strcmp(argv[i], "--today") == 0) {
            options.today = argv[i + 1];
        } else if (std::strcmp(argv[i], "--folder") == 0) {
            folder = argv[i + 1];
        } else {
            return Usage();
        }
    }
    // argv[2] is present because main dispatches only when argc >= 3. Whether it names a server
    // decides between a server demo in a folder and a demo register file.
    const std::string target = argv[2];
    const bool onServer = NamesServer(target);
    if (folder && !onServer)
        return Fail("--folder is for a demo on a server: a demo register file has its files beside it.");
    std::string error;
    // Each line is flushed at once, so someone watching sees each step as it happens.
    const auto tell = [](const std::string& line) { std::cout << line << '\n' << std::flush; };
    if (onServer) {
        // Without --folder, a server demo's files go in the working folder, written out whole by
        // WholeFolderPath.
        if (!CreateServerDemo(target, WholeFolderPath(folder.value_or(".")), options, tell, error))
            return Fail(error);
    } else {
        // The demo lays out a folder of its own (the register, its exports, browse list, accounts).
        if (!MakeFolders(FolderOf(target)))
            return Fail("Cannot make the folder " + FolderOf(target) + " for the demo register.");
        if (!CreateDemo(target, options, tell, error))
            return Fail(error);
    }
    // Reached only after the demo was made, and its own failures never change the exit status.
    RegisterAccountsEngine();
    return 0;
}

int Backup(const std::string& file, const std::string& copy)
{
    std::string error;
    if (!BackupRegister(file, copy, error))
        return Fail(error);
    std::cout << "Copied the register " << file << " to " << copy << '\n';
    return 0;
}

int Copy(const std::string& from, const std::string& to)
{
    std::string error;
    if (!CopyRegister(
            from, to, [](const std::string& line) { std::cout << line << '\n'; }, error))
        return Fail(error);
    return 0;
}

int SetSecret(const std::string& file, const std::string& name)
{
    // Reads all of standard input, so a value can be piped in without appearing in the arguments.
    // One trailing "\n" and then one "\r" are removed: "pw\r\n" gives "pw", while "pw\n\n" keeps
    // "pw\n". Empty input is sealed and stored as an empty value.
    std::string value((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    if (!value.empty() && value.back() == '\n')
        value.pop_back();
    if (!value.empty() && value.back() == '\r')
        value.pop_back();
    std::string sealed, error;
    if (!EncryptSetting(value, sealed, error))
        return Fail(error);
    SettingsStore store;
    // When connecting or storing fails, status 1 is returned with no message of its own here.
    if (store.Connect(ConnectionTextFor(file)) != 1)
        return 1;
    if (store.SetSetting(name, sealed) != 1)
        return 1;
    std::cout << "Stored the setting " << name << " sealed with the key " << SettingsKeyPath() << '\n';
    return 0;
}

// Errors of the accounts system, which the window shows in a box.
class StandardErrorSink : public AccountsErrorSink {
public:
    void ShowAccountsError(const std::string& text) override
    {
        // "\r\x1b[K" returns to the start of the line and clears it, so the error replaces the
        // progress line instead of trailing after it. `shown` makes Sync exit 1.
        std::cerr << (overProgress ? "\r\x1b[K" : "") << text << '\n';
        shown = true;
    }
    bool overProgress = false; // the line holds the progress, which the error replaces
    bool shown = false;
};

// Runs in the register's folder, as Tamberly does, so that an accounts folder named in the
// settings without a folder of its own is found beside the register in both. Exits 1 when the
// register cannot be opened, the accounts engine is not registered, or anything failed.
int Sync(const std::string& file)
{
    const std::string folder = FolderOf(file);
    // The working folder changes for the rest of the process, so from here on the register is
    // named by its file name alone.
    if (chdir(folder.c_str()) != 0)
        return Fail("Cannot open the folder " + folder + ".");
    // Progress rewrites a single line with "\r", so it goes out only to a terminal and a scripted
    // run's log holds no overwritten lines.
    const bool showProgress = isatty(STDERR_FILENO);
    const auto progress = [&](const SyncProgress& step) {
        if (showProgress)
            std::cerr << '\r' << SyncProgressText(step) << "\x1b[K" << std::flush;
    };
    StandardErrorSink errors;
    errors.overProgress = showProgress;
    // The register's refusals (a setting or a record not stored) are failures of the sync too.
    int refused = 0;
    // The previous sink is put back straight after SyncAccounts, so refusals are counted only
    // during the sync.
    const FailureSink previous = SetFailureSink([&](const std::string& message) {
        std::cerr << (showProgress ? "\r\x1b[K" : "") << message << '\n';
        ++refused;
    });
    const SyncSummary summary =
        SyncAccounts(ConnectionTextFor(file.substr(file.find_last_of('/') + 1)), errors, progress);
    SetFailureSink(previous);
    if (showProgress)
        std::cerr << "\r\x1b[K" << std::flush;
    if (!summary.registerOpened)
        return 1;
    if (!summary.reachedAccounts)
        return Fail(std::string("The accounts engine is not registered for this user (class ") + kAccountsEngineClass +
                    " in " + ClassRegistrationPath() + "); nothing was exchanged.");
    std::cout << SyncSummaryText(summary) << '\n';
    for (const std::string& line : SyncDetailLines(summary))
        std::cout << line << '\n';
    if (refused > 0)
        std::cerr << "Not saved: " << refused
                  << " of the register's statements failed (above); what they were to store is not in the register.\n";
    // A failed exchange, a shown error, a stop reason or any refused statement gives 1, but only
    // after the summary has been printed.
    return summary.failed > 0 || errors.shown || !summary.stopped.empty() || refused > 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The status comes from the stream's state after writing, so a failing standard output gives
    // 1.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
        return std::cout << HelpText() ? 0 : 1;
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return std::cout << VersionText() ? 0 : 1;
    if (argc < 3)
        return Usage();
    const std::string command = argv[1];
    if (command == "create" && argc == 3)
        return Create(argv[2]);
    if (command == "demo")
        return Demo(argc, argv);
    if (command == "sql" && argc == 3)
        return RunSqlScript(ConnectionTextFor(argv[2]), std::cin, std::cout);
    // The request exists only for this if. && skips parsing for other commands, and netfind with
    // unreadable arguments falls through to the usage text at the end.
    if (NetFindRequest request; command == "netfind" && ReadNetFindArguments(argc, argv, request))
        return RunNetFind(request, std::cout, std::cerr);
    // These commands receive the whole argv and check their own arguments. The commands below are
    // dispatched only with the exact count they take.
    if (command == "list")
        return ListCommand(argc, argv);
    if (command == "labels")
        return LabelsCommand(argc, argv);
    if (command == "audit-report")
        return AuditReportCommand(argc, argv);
    if (command == "audit")
        return AuditCommand(argc, argv);
    if (command == "due")
        return DueCommand(argc, argv);
    if (command == "backup" && argc == 4)
        return Backup(argv[2], argv[3]);
    if (command == "copy" && argc == 4)
        return Copy(argv[2], argv[3]);
    if (command == "set-secret" && argc == 4)
        return SetSecret(argv[2], argv[3]);
    if (command == "sync" && argc == 3)
        return Sync(argv[2]);
    if (command == "check" && argc == 3)
        return CheckCommand(argv[2], std::cout, std::cerr);
    if (command == "upgrade" && argc == 3)
        return UpgradeCommand(argv[2], std::cout, std::cerr);
    return Usage();
}
