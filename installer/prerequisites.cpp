/*
 * Decides from the platform version and marker files which runtimes are missing, then asks for
 * confirmation and runs the component-object installer before the data-access one, logging each
 * step. Run's result tells the caller whether to go on to the product's setup.
 */
#include "prerequisites.h"

#include "files.h"
#include "programs.h"

#include <cstdio>

namespace quorrel {

namespace {

using Family = PlatformVersion::Family;

// Each flag is set when its marker file is missing; ReadNeeds sets at most one of the two
// component-object flags for any version.
struct Needs {
    bool dataAccess = false;
    bool firstCom = false;
    bool secondCom = false;
};

class PrerequisiteRun {
public:
    explicit PrerequisiteRun(const PrerequisiteSystem& system) : system_(system) {}

    bool Run()
    {
        Log("Test");
        // A version that ends the run at once still returns true, so setup goes on with nothing
        // installed.
        if (!ReadNeeds())
            return true;
        // The component-object installer comes first; declining it stops the run before the
        // data-access one is offered.
        if ((needs_.firstCom || needs_.secondCom) && !InstallComponentObjects())
            return false;
        if (needs_.dataAccess)
            return InstallDataAccess();
        Log("Complete");
        return true;
    }

private:
    void Log(const std::string& text) { WriteInstallLog(system_.systemFolder, text); }

    // Logs the version and checks its markers. Returns false for the versions that end the run at once.
    bool ReadNeeds()
    {
        const int number = system_.version.Number();
        if (system_.version.family == Family::Consumer) {
            if (number == 400) {
                Log("Win 95");
                needs_.dataAccess = !DataAccessMarkerFound();
                needs_.firstCom = !ComMarkerFound("/DCOM95/License.txt");
            } else if (number == 410) {
                Log("Win 98");
                needs_.dataAccess = !DataAccessMarkerFound();
                needs_.secondCom = !ComMarkerFound("/DCOM98/License.txt");
            } else if (number > 410) {
                Log("Win ME");
                return false;
            }
            return true;
        }
        if (number == 400) {
            Log("Win NT");
            needs_.dataAccess = !DataAccessMarkerFound();
        } else if (number == 500) {
            Log("Win 2000");
        } else if (number == 501) {
            Log("Win XP");
            return false;
        }
        return true;
    }

    bool DataAccessMarkerFound()
    {
        const std::string marker = system_.systemFolder + "/redist.rsp";
        Log(marker);
        const bool found = CanOpenForReading(marker);
        if (found)
            Log("File Exists");
        return found;
    }

    bool ComMarkerFound(const std::string& name)
    {
        const std::string marker = system_.systemFolder + name;
        Log(marker);
        const bool found = CanOpenForReading(marker);
        Log(found ? "Exists" : "Not Exists");
        return found;
    }

    bool InstallComponentObjects()
    {
        const std::string command = needs_.secondCom ? kSecondComCommand : kFirstComCommand;
        // Each installer asks on its own, so on consumer 4.00 the user may be asked twice.
        if (!system_.confirm())
            return false;
        Log(command);
        WaitForProgram(StartProgram(command, system_.programFolders));
        return true;
    }

    bool InstallDataAccess()
    {
        if (!system_.confirm())
            return false;
        Log(kDataAccessCommand);
        const int id = StartProgram(kDataAccessCommand, system_.programFolders);
        // A negative id means the installer did not start: the run ends with false and setup is
        // not opened.
        if (id < 0)
            return false;
        WaitForProgram(id);
        Log("Complete");
        return true;
    }

    const PrerequisiteSystem& system_;
    Needs needs_;
};

} // namespace

PrerequisiteSystem PlatformPrerequisiteSystem(std::function<bool()> confirm)
{
    return {GetPlatformVersion(), GetSystemDirectory(), {RunningProgramFolder()}, std::move(confirm)};
}

bool InstallPrerequisites(const PrerequisiteSystem& system) { return PrerequisiteRun(system).Run(); }

bool WriteInstallLog(const std::string& systemFolder, const std::string& text)
{
    // Opened and closed for each entry in append mode, so earlier entries stay in the file
    // whatever a later step does.
    FILE* log = std::fopen((systemFolder + "/" + kInstallLogName).c_str(), "a");
    if (!log)
        return false;
    const std::string line = text + " \n";
    const bool written = std::fwrite(line.data(), 1, line.size(), log) == line.size();
    // The log is closed even after a short write; either failure makes the result false.
    return std::fclose(log) == 0 && written;
}

} // namespace quorrel
