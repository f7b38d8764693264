// Making register files, against the same work done bare:
//  1. a new register (tamberly-db create: the schema written under a temporary name, copied whole
//     into the file, checked and renamed) against the schema written straight into a new file;
//  2. a demo register of N assets (the register alone) against its rows written straight in;
//  3. a backup of that register (tamberly-db backup) against SQLite's online backup straight into
//     a new file.
// The difference is what makes a file safe to put in place: the checkpoint whose result is checked
// and the reading of the whole file. Usage: bench_registerfile [assets]   (default 100000). Times
// both sides in turns and prints the best times and the median ratio.

#include "benchtools.h"
#include "demoregister.h"
#include "registerfile.h"

#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace {

void Remove(const std::string& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        unlink((path + suffix).c_str());
}

// A new, empty file, as BuildRegisterFile makes its work file.
void MakeEmpty(const std::string& path)
{
    Remove(path);
    close(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644));
}

bool BareBackup(const std::string& source, const std::string& copy)
{
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    sqlite3_open_v2(source.c_str(), &from, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(copy.c_str(), &to, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    const bool done = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    sqlite3_backup_finish(backup);
    sqlite3_close(to);
    sqlite3_close(from);
    return done;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string made = folder + "/made.adb", bare = folder + "/bare.adb";
    std::string error;
    const auto fresh = [&] {
        Remove(made);
        MakeEmpty(bare);
    };

    PrintComparison("new register",
                    Interleaved(
                        5, [&] { CreateRegister(made, error); }, [&] { WriteRegisterSchema(bare, error); }, fresh));
    PrintLeftOut("the temporary name, the check of the whole file and the rename");

    int assets = 0;
    const std::string source = MakeBenchRegister(folder, argc, argv, 100000, assets);
    if (source.empty())
        return 1;
    const DemoOptions options{assets, "2026-12-16"};
    const std::string demo = "demo register, " + std::to_string(assets) + " assets";
    PrintComparison(demo.c_str(), Interleaved(
                                      3, [&] { CreateDemoRegister(made, options, error); },
                                      [&] { WriteDemoRegister(bare, options, error); }, fresh));
    PrintLeftOut("the files beside the register, the temporary name, the check and the rename");

    PrintComparison("backup of it",
                    Interleaved(
                        5, [&] { BackupRegister(source, made, error); }, [&] { BareBackup(source, bare); }, fresh));
    PrintLeftOut("the temporary name, the check of the whole copy and the rename");
    return error.empty() ? 0 : (std::fprintf(stderr, "%s\n", error.c_str()), 1);
}
