/*
 * Finds the accounts engine library: a copy beside the running program wins, otherwise the
 * installed lib/tamberly path is given.
 */
#include "companions.h"

#include "files.h"
#include "programs.h"

std::string AccountsEnginePath()
{
    const std::string folder = RunningProgramFolder();
    const std::string beside = folder + "/accountsengine.so";
    if (CanOpenForReading(beside))
        return beside;
    return FolderOf(folder) + "/lib/tamberly/accountsengine.so";
}
