#pragma once
// The upgrade: replaces files of the installed product with the disc's newer copies.
//
// Steps, in order (CUpgrade::Run):
//   1 status "Quorrel Upgrade of <project>"
//   2 refuse while a program of any item's file name runs      -> warning box, a status saying
//                                                                 so, end (nothing copied)
//   3 status "... Upgrading <count> items"
//   4 (the Windows folder comes with the job)
//   5 no installed folder                                       -> "No Install Path ..." and end
//   6 each item in order, its number giving the percentage:
//       "<file>/ProgramFiles"      copy into the installed folder
//       "<file>/"                  skipped
//       "<file>/<folder>"          a .dll or .ocx: copy beside the old copy in that folder of the
//                                  Windows folder; when the copy is complete, unregister the old
//                                  copy, put the new one in its place and register it by its full
//                                  path; any other file: skipped
//       no "/", a name that could reach outside its folder, or a destination that is neither
//       ProgramFiles nor a folder of the Windows folder: reported, skipped and counted as failed
//     Destinations are matched without regard to the case of their letters, as Windows does.
//   7 every item done: status "... Upgrading Complete", 8 pause 2 s, 9 status "Status";
//     any item failed or refused: status "... Upgrading Complete, <n> item(s) failed", which stays,
//     and a box that names each of those items and why it failed
// An error thrown while copying or registering (exhausted memory) is shown in a box, in words, and
// ends step 6 early; the item and those after it count as failed.
//
// Each file is replaced whole or not at all (CFileReplacement): a copy that fails leaves the old
// file in place (and an old library registered), a symbolic link at the target is replaced and
// never followed, and the new file keeps the old one's owner, group and permissions; where the
// folder takes no new file, the file is written in place. Temporary files that an interrupted run
// left in a folder are removed before copying into it, but never one that another installer is
// still writing.

#include <string>
#include <vector>

namespace quorrel {

class CComponentRegistrar;
class CRunningProcesses;

// What the upgrade needs of the screen it reports on.
class UpgradeScreen {
public:
    virtual ~UpgradeScreen() = default;
    // See StatusText for how total and step add a percentage.
    virtual void SetStatus(const std::string& text, int total, int step) = 0;
    // Holds the run (and the screen) for a while so the user can read the status line.
    virtual void Pause(int milliseconds) = 0;
};

struct UpgradeJob {
    std::vector<std::string> items;
    std::string upgradePath; // folder of the new files
    std::string projectName;
    std::string installedFolder; // "" when no installed product was found
    std::string windowsFolder;
};

// One "file/destination" item, split at its first "/".
struct UpgradeItem {
    enum class Fault { None, NoDestination, UnsafeName };
    std::string fileName;
    std::string destination;
    Fault fault = Fault::None;
};

inline constexpr const char* kProgramFilesDestination = "ProgramFiles"; // in any case

// Splits an item. It is faulty when it holds no "/" (NoDestination), or when its file name is
// empty, or its file name or destination is "." or "..", or holds "/", "\" or a zero byte
// (UnsafeName): such names could reach outside the installed folder or the Windows folder.
UpgradeItem ParseUpgradeItem(const std::string& text);

class CUpgrade {
public:
    CUpgrade(const UpgradeJob& job, UpgradeScreen& screen, CRunningProcesses& processes,
             CComponentRegistrar& registrar);
    void Run();

private:
    bool ProgramOfAnItemRuns();
    void UpgradeItems();
    void UpgradeItemNumber(int step);
    void CopyToInstalledFolder(const UpgradeItem& item, int step);
    void CopyLibrary(const UpgradeItem& item, const std::string& folder, int step);
    void ShowCompletion();
    void ItemStatus(const std::string& fileName, const std::string& what, int step);
    // Shows the item's failure, keeps it with its reason in words and pauses so that the user can
    // read it.
    void ItemFailed(const std::string& name, const std::string& what, const std::string& reason, int step, int pause);
    std::string FailureList() const;
    std::string Source(const UpgradeItem& item) const;

    const UpgradeJob& job_;
    UpgradeScreen& screen_;
    CRunningProcesses& processes_;
    CComponentRegistrar& registrar_;
    struct Failure {
        std::string name; // the file's name, or the whole item when it could not be read
        std::string reason;
    };
    std::vector<Failure> failures_;
};

} // namespace quorrel
