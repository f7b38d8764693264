/*
 * Upgrades an installed product item by item and reports each step on an UpgradeScreen. Run shows
 * the start status, refuses while an item's program runs, needs an installed folder, and then
 * hands over to UpgradeItems. UpgradeItems calls UpgradeItemNumber with 1-based steps.
 * UpgradeItemNumber parses each item and sends it to CopyToInstalledFolder, to CopyLibrary, to a
 * silent skip or to ItemFailed. Every failure goes into failures_, which Run clears first.
 * ShowCompletion reads failures_ to choose between a short "Complete" status and a lasting status
 * with a box that lists the failures.
 */
#include "upgrade.h"

#include "asciicase.h"
#include "componentregistrar.h"
#include "filereplacement.h"
#include "files.h"
#include "installmessage.h"
#include "runningprocesses.h"

#include <exception>
#include <filesystem>
#include <new>

namespace quorrel {

namespace {

// Every status line starts with this, followed by the project's name or an item's file name.
const std::string kUpgradeOf = "Quorrel Upgrade of ";
// Pauses are in milliseconds and go to UpgradeScreen::Pause, so the user can read the status line.
constexpr int kCopyPause = 500;
constexpr int kFailedLibraryPause = 1000;
constexpr int kCompletePause = 2000;
constexpr size_t kListedFailures = 15; // a box taller than the screen would hide its OK button

// A name that could lead out of the folder it is joined to: a path separator, a zero byte, or a
// name that is "." or ".." itself. Other dots are ordinary ("a..b.txt").
bool HoldsUnsafePart(const std::string& name)
{
    // The length 3 is needed: a plain literal would stop at its zero byte, and names holding a
    // zero byte would pass. "..\\x" is rejected, while "a..b.txt" passes.
    return name == "." || name == ".." || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos;
}

bool IsComponentLibrary(const std::string& fileName)
{
    // Without this, substr would throw std::out_of_range for names of one or two characters.
    if (fileName.size() < 3)
        return false;
    // Only the last three characters are compared, lowered, so "OLD.OCX" counts as a library.
    const std::string ending = LowerAscii(fileName.substr(fileName.size() - 3));
    return ending == "dll" || ending == "ocx";
}

// The folder of the Windows folder that `name` names, as Windows finds it: without regard to the
// case of its letters, a folder of exactly that name first. "" when there is none.
std::string WindowsFolderNamed(const std::string& windowsFolder, const std::string& name)
{
    namespace fs = std::filesystem;
    // The error_code overloads turn a missing or unreadable Windows folder into a false test or an
    // empty loop instead of an exception.
    std::error_code error;
    // The exact spelling is tried first, so when two folders differ only in case, the exact one
    // wins.
    if (fs::is_directory(windowsFolder + "/" + name, error))
        return windowsFolder + "/" + name;
    for (const auto& entry : fs::directory_iterator(windowsFolder, error))
        if (EqualIgnoringAsciiCase(entry.path().filename().string(), name) && entry.is_directory(error))
            return entry.path().string();
    return "";
}

// An error's text for the user: the library's name for exhausted memory means nothing to one.
std::string InWords(const std::exception& error)
{
    // The text of bad_alloc's what() is left to the library; any other exception's own text is
    // shown as it is.
    return dynamic_cast<const std::bad_alloc*>(&error) ? "there is not enough memory" : error.what();
}

} // namespace

UpgradeItem ParseUpgradeItem(const std::string& text)
{
    UpgradeItem item;
    // Only the first "/" splits: "a/b/c" gives "a" and "b/c", and the "/" in that destination
    // makes the item UnsafeName.
    const auto slash = text.find('/');
    if (slash == std::string::npos) {
        item.fileName = text;
        item.fault = UpgradeItem::Fault::NoDestination;
        return item;
    }
    item.fileName = text.substr(0, slash);
    item.destination = text.substr(slash + 1);
    // An empty destination is no fault here; UpgradeItemNumber skips such an item without counting
    // it as failed.
    if (item.fileName.empty() || HoldsUnsafePart(item.fileName) || HoldsUnsafePart(item.destination))
        item.fault = UpgradeItem::Fault::UnsafeName;
    return item;
}

CUpgrade::CUpgrade(const UpgradeJob& job, UpgradeScreen& screen, CRunningProcesses& processes,
                   CComponentRegistrar& registrar)
    : job_(job), screen_(screen), processes_(processes), registrar_(registrar)
{
}

void CUpgrade::Run()
{
    const int count = static_cast<int>(job_.items.size());
    // Without this, a second Run on the same object would also report the failures of the first.
    failures_.clear();
    screen_.SetStatus(kUpgradeOf + job_.projectName, 0, 0);
    // This check comes before any copying, so a running program leaves every file as it was.
    if (ProgramOfAnItemRuns())
        return;
    screen_.SetStatus(kUpgradeOf + job_.projectName + ". Upgrading " + std::to_string(count) + " items", 0, 0);
    if (job_.installedFolder.empty()) {
        screen_.SetStatus("No Install Path ... please contact supplier", 0, 0);
        return;
    }
    UpgradeItems();
    ShowCompletion();
}

void CUpgrade::ShowCompletion()
{
    const std::string complete = kUpgradeOf + job_.projectName + ". Upgrading Complete";
    if (!failures_.empty()) {
        // Stays on the status line, and the box names each item: a product left half-upgraded
        // must not look done.
        const size_t count = failures_.size();
        screen_.SetStatus(complete + ", " + std::to_string(count) + (count == 1 ? " item" : " items") + " failed", 0,
                          0);
        ShowMessage(FailureList(), kInstallerCaption, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    screen_.SetStatus(complete, 0, 0);
    screen_.Pause(kCompletePause);
    screen_.SetStatus("Status", 0, 0);
}

bool CUpgrade::ProgramOfAnItemRuns()
{
    for (const auto& text : job_.items) {
        const UpgradeItem item = ParseUpgradeItem(text);
        if (item.fault != UpgradeItem::Fault::None || !processes_.IsProgramRunning(item.fileName))
            continue;
        ShowMessage("Please ensure that all instances of " + job_.projectName +
                        " are closed before proceeding,\nthen commence upgrade.\nPlease close " + item.fileName,
                    kInstallerCaption, MessageButtons::OkCancel, MessageIcon::Warning);
        // The start text alone would read as an upgrade still going on.
        screen_.SetStatus(kUpgradeOf + job_.projectName + ". Not upgraded: close " + item.fileName +
                              ", then press Upgrade again",
                          0, 0);
        return true;
    }
    return false;
}

void CUpgrade::UpgradeItems()
{
    const int count = static_cast<int>(job_.items.size());
    // step is declared outside the try so that the catch knows which item threw.
    int step = 1;
    try {
        for (; step <= count; ++step)
            UpgradeItemNumber(step);
    } catch (const std::exception& error) {
        const std::string fileName = ParseUpgradeItem(job_.items[static_cast<size_t>(step - 1)]).fileName;
        // This keeps an item from being listed twice when ItemFailed already recorded it under the
        // same name before the throw.
        if (failures_.empty() || failures_.back().name != fileName) // not already failed before the error
            failures_.push_back({fileName, InWords(error)});
        // Example: with 5 items and a throw at step 2, items 3, 4 and 5 are each added as "not
        // tried after the error".
        for (int skipped = step + 1; skipped <= count; ++skipped)
            failures_.push_back(
                {ParseUpgradeItem(job_.items[static_cast<size_t>(skipped - 1)]).fileName, "not tried after the error"});
        // When the last item throws, no items remain, so the sentence about later items is left
        // out.
        const std::string rest = step < count ? "\nThe items after it were not upgraded." : "";
        ShowMessage("The upgrade of " + fileName + " failed: " + InWords(error) + "." + rest, kInstallerCaption,
                    MessageButtons::Ok, MessageIcon::Error);
    }
}

void CUpgrade::UpgradeItemNumber(int step)
{
    const std::string& text = job_.items[static_cast<size_t>(step - 1)];
    const UpgradeItem item = ParseUpgradeItem(text);
    // Faults are checked first. An empty destination is then skipped silently, and ProgramFiles is
    // matched in any case before the Windows folder is searched. A found folder with a file that
    // is not a library is skipped without a failure.
    if (item.fault == UpgradeItem::Fault::NoDestination)
        ItemFailed(text, ". Skipped (no destination)", "it names no destination after a \"/\"", step, kCopyPause);
    else if (item.fault == UpgradeItem::Fault::UnsafeName)
        ItemFailed(text, ". Skipped (unsafe name)", "its name could reach outside its folder", step, kCopyPause);
    else if (item.destination.empty())
        return;
    else if (EqualIgnoringAsciiCase(item.destination, kProgramFilesDestination))
        CopyToInstalledFolder(item, step);
    else if (const std::string folder = WindowsFolderNamed(job_.windowsFolder, item.destination); folder.empty())
        ItemFailed(text, ". Skipped (unknown destination)",
                   "\"" + item.destination + "\" is neither ProgramFiles nor a folder of the Windows folder", step,
                   kCopyPause);
    else if (IsComponentLibrary(item.fileName))
        CopyLibrary(item, folder, step);
}

void CUpgrade::CopyToInstalledFolder(const UpgradeItem& item, int step)
{
    const std::string target = job_.installedFolder + "/" + item.fileName;
    ItemStatus(item.fileName, ". Upgrading ", step);
    screen_.Pause(kCopyPause);
    // Temporary files left in the folder by an interrupted run are cleared before a new one is
    // written there.
    RemoveAbandonedCopies(job_.installedFolder);
    std::string error;
    if (!ReplaceFile(Source(item), target, &error)) {
        ItemFailed(item.fileName, ". Copy Failed ", "the copy failed: " + error, step, kCopyPause);
        return;
    }
    SetFileAttributesNormal(target);
    // The first status was shown before the pause; this one repeats it once the copy has
    // succeeded.
    ItemStatus(item.fileName, ". Upgrading ", step);
}

// The new copy is complete beside the old one before the old one's registration is removed, so
// a copy that fails leaves the installed library as it was, registered.
void CUpgrade::CopyLibrary(const UpgradeItem& item, const std::string& folder, int step)
{
    const std::string target = folder + "/" + item.fileName;
    ItemStatus(item.fileName, ". Updateing registry ", step);
    // Here the folder is the Windows subfolder, not the installed folder.
    RemoveAbandonedCopies(folder);
    CFileReplacement copy;
    std::string error;
    if (!copy.Prepare(Source(item), target, &error)) {
        ItemFailed(item.fileName, ". Updateing registry (Reg & copy failed)", "the copy failed: " + error, step,
                   kFailedLibraryPause);
        return;
    }
    // The old copy counts as present only if it can be opened for reading. Only then is it
    // unregistered, and only then is it registered again if Complete fails.
    const bool oldCopy = CanOpenForReading(target);
    if (oldCopy) {
        ItemStatus(item.fileName, ". Updateing registry (Unreg)", step);
        registrar_.Unregister(target, true);
    }
    if (!copy.Complete(&error)) {
        if (oldCopy)
            registrar_.Register(target, true); // the old copy stays: give its registration back
        ItemFailed(item.fileName, ". Updateing registry (Reg & copy failed)", "the copy failed: " + error, step,
                   kFailedLibraryPause);
        return;
    }
    SetFileAttributesNormal(target);
    // A true result from Register is treated as a failed registration here.
    if (registrar_.Register(target, true))
        ItemFailed(item.fileName, ". Updateing registry (Reg failed)", "it was copied, but its registration failed",
                   step, kFailedLibraryPause);
    else
        ItemStatus(item.fileName, ". Updateing registry ", step);
}

void CUpgrade::ItemFailed(const std::string& name, const std::string& what, const std::string& reason, int step,
                          int pause)
{
    // name is the file name, or the whole item text when it could not be split safely.
    failures_.push_back({name, reason});
    ItemStatus(name, what, step);
    screen_.Pause(pause);
}

std::string CUpgrade::FailureList() const
{
    std::string list = "The upgrade of " + job_.projectName + " is not complete. These items were not upgraded:\n";
    // Example: with 20 failures, 15 lines are listed and then "... and 5 more".
    for (size_t i = 0; i < failures_.size() && i < kListedFailures; ++i)
        list += "\n" + failures_[i].name + ": " + failures_[i].reason;
    if (failures_.size() > kListedFailures)
        list += "\n... and " + std::to_string(failures_.size() - kListedFailures) + " more";
    return list;
}

void CUpgrade::ItemStatus(const std::string& fileName, const std::string& what, int step)
{
    // The item count and the step let the screen add a percentage, for example step 3 of 12.
    screen_.SetStatus(kUpgradeOf + fileName + what, static_cast<int>(job_.items.size()), step);
}

// New files are read from the job's upgradePath under the item's own file name.
std::string CUpgrade::Source(const UpgradeItem& item) const { return job_.upgradePath + "/" + item.fileName; }

} // namespace quorrel
