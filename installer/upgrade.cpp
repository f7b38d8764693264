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

const std::string kUpgradeOf = "Quorrel Upgrade of ";
constexpr int kCopyPause = 500;
constexpr int kFailedLibraryPause = 1000;
constexpr int kCompletePause = 2000;

// A name that could lead out of the folder it is joined to: a path separator, a zero byte, or a
// name that is "." or ".." itself. Other dots are ordinary ("a..b.txt").
bool HoldsUnsafePart(const std::string& name)
{
    return name == "." || name == ".." || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos;
}

bool IsComponentLibrary(const std::string& fileName)
{
    if (fileName.size() < 3)
        return false;
    const std::string ending = LowerAscii(fileName.substr(fileName.size() - 3));
    return ending == "dll" || ending == "ocx";
}

// The folder of the Windows folder that `name` names, as Windows finds it: without regard to the
// case of its letters, a folder of exactly that name first. "" when there is none.
std::string WindowsFolderNamed(const std::string& windowsFolder, const std::string& name)
{
    namespace fs = std::filesystem;
    std::error_code error;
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
    return dynamic_cast<const std::bad_alloc*>(&error) ? "there is not enough memory" : error.what();
}

} // namespace

UpgradeItem ParseUpgradeItem(const std::string& text)
{
    UpgradeItem item;
    const auto slash = text.find('/');
    if (slash == std::string::npos) {
        item.fileName = text;
        item.fault = UpgradeItem::Fault::NoDestination;
        return item;
    }
    item.fileName = text.substr(0, slash);
    item.destination = text.substr(slash + 1);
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
    failedItems_ = 0;
    screen_.SetStatus(kUpgradeOf + job_.projectName, 0, 0);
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
    if (failedItems_ > 0) {
        // Stays on the status line: a product left half-upgraded must not look done.
        const std::string failed = std::to_string(failedItems_) + (failedItems_ == 1 ? " item" : " items") + " failed";
        screen_.SetStatus(complete + ", " + failed, 0, 0);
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
        return true;
    }
    return false;
}

void CUpgrade::UpgradeItems()
{
    const int count = static_cast<int>(job_.items.size());
    int step = 1;
    try {
        for (; step <= count; ++step)
            UpgradeItemNumber(step);
    } catch (const std::exception& error) {
        failedItems_ += count - step + 1; // this item and the ones skipped after it
        const std::string rest = step < count ? "\nThe items after it were not upgraded." : "";
        ShowMessage("The upgrade of " + ParseUpgradeItem(job_.items[static_cast<size_t>(step - 1)]).fileName +
                        " failed: " + InWords(error) + "." + rest,
                    kInstallerCaption, MessageButtons::Ok, MessageIcon::Error);
    }
}

void CUpgrade::UpgradeItemNumber(int step)
{
    const std::string& text = job_.items[static_cast<size_t>(step - 1)];
    const UpgradeItem item = ParseUpgradeItem(text);
    if (item.fault == UpgradeItem::Fault::NoDestination)
        ItemFailed(text, ". Skipped (no destination)", step, kCopyPause);
    else if (item.fault == UpgradeItem::Fault::UnsafeName)
        ItemFailed(text, ". Skipped (unsafe name)", step, kCopyPause);
    else if (item.destination.empty())
        return;
    else if (EqualIgnoringAsciiCase(item.destination, kProgramFilesDestination))
        CopyToInstalledFolder(item, step);
    else if (const std::string folder = WindowsFolderNamed(job_.windowsFolder, item.destination); folder.empty())
        ItemFailed(text, ". Skipped (unknown destination)", step, kCopyPause);
    else if (IsComponentLibrary(item.fileName))
        CopyLibrary(item, folder, step);
}

void CUpgrade::CopyToInstalledFolder(const UpgradeItem& item, int step)
{
    const std::string target = job_.installedFolder + "/" + item.fileName;
    ItemStatus(item.fileName, ". Upgrading ", step);
    screen_.Pause(kCopyPause);
    RemoveAbandonedCopies(job_.installedFolder);
    if (!ReplaceFile(Source(item), target)) {
        ItemFailed(item.fileName, ". Copy Failed ", step, kCopyPause);
        return;
    }
    SetFileAttributesNormal(target);
    ItemStatus(item.fileName, ". Upgrading ", step);
}

// The new copy is complete beside the old one before the old one's registration is removed, so
// a copy that fails leaves the installed library as it was, registered.
void CUpgrade::CopyLibrary(const UpgradeItem& item, const std::string& folder, int step)
{
    const std::string target = folder + "/" + item.fileName;
    ItemStatus(item.fileName, ". Updateing registry ", step);
    RemoveAbandonedCopies(folder);
    CFileReplacement copy;
    if (!copy.Prepare(Source(item), target)) {
        ItemFailed(item.fileName, ". Updateing registry (Reg & copy failed)", step, kFailedLibraryPause);
        return;
    }
    const bool oldCopy = CanOpenForReading(target);
    if (oldCopy) {
        ItemStatus(item.fileName, ". Updateing registry (Unreg)", step);
        registrar_.Unregister(target, true);
    }
    if (!copy.Complete()) {
        if (oldCopy)
            registrar_.Register(target, true); // the old copy stays: give its registration back
        ItemFailed(item.fileName, ". Updateing registry (Reg & copy failed)", step, kFailedLibraryPause);
        return;
    }
    SetFileAttributesNormal(target);
    if (registrar_.Register(target, true))
        ItemFailed(item.fileName, ". Updateing registry (Reg failed)", step, kFailedLibraryPause);
    else
        ItemStatus(item.fileName, ". Updateing registry ", step);
}

void CUpgrade::ItemFailed(const std::string& fileName, const std::string& what, int step, int pause)
{
    ++failedItems_;
    ItemStatus(fileName, what, step);
    screen_.Pause(pause);
}

void CUpgrade::ItemStatus(const std::string& fileName, const std::string& what, int step)
{
    screen_.SetStatus(kUpgradeOf + fileName + what, static_cast<int>(job_.items.size()), step);
}

std::string CUpgrade::Source(const UpgradeItem& item) const { return job_.upgradePath + "/" + item.fileName; }

} // namespace quorrel
