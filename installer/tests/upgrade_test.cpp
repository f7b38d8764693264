/*
 * Exercises CUpgrade on real temporary folders. The fixture lays out an upgrade folder, an
 * installed product and a Windows folder with system32; each Run then builds a fresh process list
 * and a registrar around the test registration program and upgrades job.items. A recording screen
 * keeps every status, already formatted by StatusText, along with every pause, and its hook can
 * act in the middle of a run. Items are written as a file name, a slash and a destination. The
 * suites check copying, registration through the log the entries write, refused names,
 * destinations, the closing status, leftover staging files, a running program, running out of
 * memory, two installers at once and library replacement.
 */
#include "allocationfailure.h"
#include "capturedmessages.h"
#include "closedfolder.h"
#include "componentregistrar.h"
#include "filereplacement.h"
#include "runningprocesses.h"
#include "statustext.h"
#include "testfiles.h"
#include "testprograms.h"
#include "upgrade.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace quorrel {

namespace {

// Keeps every status text and pause; `onStatus` sees each text first, to act in the middle of a run.
class RecordingScreen : public UpgradeScreen {
public:
    // The hook gets the raw text before it is formatted and stored, so a test can change things
    // just as an item starts.
    void SetStatus(const std::string& text, int total, int step) override
    {
        if (onStatus)
            onStatus(text);
        statuses.push_back(StatusText(text, total, step));
    }
    void Pause(int milliseconds) override { pauses.push_back(milliseconds); }

    // The last status that holds `text`, or "(none)".
    std::string LastStatusAbout(const std::string& text) const
    {
        // Searching from the back returns the latest match, such as an item's result rather than
        // the status that started it.
        for (auto status = statuses.rbegin(); status != statuses.rend(); ++status)
            if (status->find(text) != std::string::npos)
                return *status;
        return "(none)";
    }

    std::vector<std::string> statuses;
    std::vector<int> pauses;
    std::function<void(const std::string&)> onStatus;
};

// A disc with an upgrade folder, an installed product and a Windows folder.
class UpgradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeTestFolder(upgrade.path());
        MakeTestFolder(installed);
        MakeTestFolder(windows / "system32");
        // The sources are read-only (0555 and 0444) while the installed ReadMe is writable, so the
        // copies must cope with both kinds of file.
        WriteTestFile(upgrade / "Marlowby.exe", "new program", 0555);
        WriteTestFile(upgrade / "ReadMe.txt", "new notes", 0444);
        WriteTestFile(installed + "/Marlowby.exe", "old program", 0555);
        WriteTestFile(installed + "/ReadMe.txt", "old notes", 0644);
        job.upgradePath = upgrade.path();
        job.projectName = "Marlowby";
        job.installedFolder = installed;
        job.windowsFolder = windows.path();
    }

    void Run()
    {
        // Each Run builds its own process list and registrar, so a second call repeats the whole
        // upgrade from the start.
        CRunningProcesses processes;
        CComponentRegistrar registrar(REGISTRATION_PROGRAM, registrationLimit);
        CUpgrade(job, screen, processes, registrar).Run();
    }

    std::string Installed(const std::string& name) const
    {
        // A missing file reads as "(none)", so a failed comparison shows readable text rather than
        // an empty optional.
        return ReadTestFile(installed + "/" + name).value_or("(none)");
    }

    TestFolder upgrade;
    TestFolder product; // holds the installed folder, so that escapes from it can be seen
    // Built from product, so it must stay declared after product, because members are initialised
    // in declaration order.
    std::string installed = product / "Marlowby";
    TestFolder windows;
    UpgradeJob job;
    std::chrono::milliseconds registrationLimit = std::chrono::seconds(60);
    RecordingScreen screen;
    // Declared after upgrade for the same reason; the scope below sets the variable to this path
    // for the fixture's lifetime, and the tests read back what the entries noted there.
    std::string registered = upgrade / "registered.txt";
    EnvironmentScope registrationLog{"QUORREL_TEST_REGISTRATION_LOG", registered};
};

// Three items give 33, 66 and 100 percent (1*100/3 truncated, and so on). Each item shows one
// status when it starts and one with its result, and the missing source's second status says Copy
// Failed.
const std::vector<std::string> kThreeItemStatuses = {
    "Quorrel Upgrade of Marlowby",
    "Quorrel Upgrade of Marlowby. Upgrading 3 items",
    "Quorrel Upgrade of Marlowby.exe. Upgrading  33% Complete",
    "Quorrel Upgrade of Marlowby.exe. Upgrading  33% Complete",
    "Quorrel Upgrade of Missing.exe. Upgrading  66% Complete",
    "Quorrel Upgrade of Missing.exe. Copy Failed  66% Complete",
    "Quorrel Upgrade of ReadMe.txt. Upgrading  100% Complete",
    "Quorrel Upgrade of ReadMe.txt. Upgrading  100% Complete",
    "Quorrel Upgrade of Marlowby. Upgrading Complete, 1 item failed",
};

TEST_F(UpgradeTest, CopiesEachItemOverReadOnlyFilesAndReportsAMissingSource)
{
    // The destination ProgramFiles sends an item to the installed folder.
    job.items = {"Marlowby.exe/ProgramFiles", "Missing.exe/ProgramFiles", "ReadMe.txt/ProgramFiles"};
    CapturedMessages messages;
    Run();

    EXPECT_EQ(screen.statuses, kThreeItemStatuses);
    EXPECT_EQ(screen.pauses, (std::vector<int>{500, 500, 500, 500}));
    EXPECT_EQ(Installed("Marlowby.exe"), "new program");
    EXPECT_EQ(PermissionsOf(installed + "/Marlowby.exe"), 0755u) << "executable, and writable again";
    EXPECT_EQ(Installed("ReadMe.txt"), "new notes");
    // No staging file is left beside the copied items.
    EXPECT_EQ(FolderNames(installed), (std::vector<std::string>{"Marlowby.exe", "ReadMe.txt"}));
    ASSERT_EQ(messages.shown.size(), 1u);
    // A single box lists every failed item, each with its reason and the path that could not be
    // opened.
    EXPECT_EQ(messages.shown[0].text, "The upgrade of Marlowby is not complete. These items were not upgraded:\n\n"
                                      "Missing.exe: the copy failed: cannot open " +
                                          upgrade / "Missing.exe" + ": No such file or directory");
    EXPECT_EQ(messages.shown[0].caption, "QuorrelInstall");
    EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);

    // Only the statuses are cleared; the pauses keep adding up but are not checked again.
    screen.statuses.clear();
    Run();
    EXPECT_EQ(screen.statuses, kThreeItemStatuses) << "a second press repeats the whole run";
}

TEST_F(UpgradeTest, RegistersLibrariesByTheFullPathOfTheNewCopy)
{
    const std::string system32 = windows / "system32";
    ReplaceFile(REGISTERS_FINE_LIBRARY, upgrade / "MBData.dll");
    ReplaceFile(REGISTERS_FINE_LIBRARY, upgrade / "Extra.OCX");
    ReplaceFile(REGISTERS_FINE_LIBRARY, system32 + "/MBData.dll");
    // The old copy is left read-only (mode 0555); the checks below want it writable after the
    // upgrade.
    WriteTestFile(system32 + "/MBData.dll", *ReadTestFile(REGISTERS_FINE_LIBRARY), 0555);
    // Broken.dll is plain text under a library's name, so it is copied but its registration fails.
    WriteTestFile(upgrade / "Broken.dll", "not a library");
    WriteTestFile(upgrade / "Notes.txt", "text");
    WriteTestFile(upgrade / "Kept.dll", "text");
    // Kept.dll has an empty destination and Notes.txt is not a library; neither shows a status or
    // counts as failed, and Notes.txt does not reach system32.
    job.items = {"MBData.dll/system32", "Extra.OCX/system32",  "Notes.txt/system32",
                 "Kept.dll/",           "Broken.dll/system32", "Gone.dll/system32"};
    CapturedMessages messages;
    Run();

    // The percentages count the silent items too: Broken.dll is item 5 of 6, and 5*100/6 = 83.
    const std::vector<std::string> expected = {
        "Quorrel Upgrade of Marlowby",
        "Quorrel Upgrade of Marlowby. Upgrading 6 items",
        "Quorrel Upgrade of MBData.dll. Updateing registry  16% Complete",
        "Quorrel Upgrade of MBData.dll. Updateing registry (Unreg) 16% Complete",
        "Quorrel Upgrade of MBData.dll. Updateing registry  16% Complete",
        "Quorrel Upgrade of Extra.OCX. Updateing registry  33% Complete",
        "Quorrel Upgrade of Extra.OCX. Updateing registry  33% Complete",
        "Quorrel Upgrade of Broken.dll. Updateing registry  83% Complete",
        "Quorrel Upgrade of Broken.dll. Updateing registry (Reg failed) 83% Complete",
        "Quorrel Upgrade of Gone.dll. Updateing registry  100% Complete",
        "Quorrel Upgrade of Gone.dll. Updateing registry (Reg & copy failed) 100% Complete",
        "Quorrel Upgrade of Marlowby. Upgrading Complete, 2 items failed",
    };
    EXPECT_EQ(screen.statuses, expected);
    EXPECT_EQ(screen.pauses, (std::vector<int>{1000, 1000}));
    // Each entry ran on the path in system32, never on the disc's copy; Broken.dll and Gone.dll
    // noted nothing.
    EXPECT_EQ(ReadTestFile(registered), "unregister " + system32 + "/MBData.dll\nregister " + system32 +
                                            "/MBData.dll\nregister " + system32 + "/Extra.OCX\n");
    EXPECT_EQ(FolderNames(system32), (std::vector<std::string>{"Broken.dll", "Extra.OCX", "MBData.dll"}));
    // The old copy was read-only, and the new one is writable by its owner.
    EXPECT_EQ(PermissionsOf(system32 + "/MBData.dll") & 0200, 0200u);
    ASSERT_EQ(messages.shown.size(), 1u) << "registration is silent: only the failed items are listed";
    EXPECT_EQ(messages.shown[0].text, "The upgrade of Marlowby is not complete. These items were not upgraded:\n\n"
                                      "Broken.dll: it was copied, but its registration failed\n"
                                      "Gone.dll: the copy failed: cannot open " +
                                          upgrade / "Gone.dll" + ": No such file or directory");
}

TEST_F(UpgradeTest, SkipsItemsThatCouldReachOutsideTheirFolders)
{
    WriteTestFile(upgrade / "evil.exe", "evil");
    // A refused item is named in its status by its whole text, while an accepted one is named by
    // its file name alone.
    job.items = {"../evil.exe/ProgramFiles", "evil.exe/../..", "a\\..\\evil.dll/system32", "NoSlash.exe",
                 "ReadMe.txt/ProgramFiles"};
    Run();

    const std::vector<std::string> expected = {
        "Quorrel Upgrade of Marlowby",
        "Quorrel Upgrade of Marlowby. Upgrading 5 items",
        "Quorrel Upgrade of ../evil.exe/ProgramFiles. Skipped (unsafe name) 20% Complete",
        "Quorrel Upgrade of evil.exe/../... Skipped (unsafe name) 40% Complete",
        "Quorrel Upgrade of a\\..\\evil.dll/system32. Skipped (unsafe name) 60% Complete",
        "Quorrel Upgrade of NoSlash.exe. Skipped (no destination) 80% Complete",
        "Quorrel Upgrade of ReadMe.txt. Upgrading  100% Complete",
        "Quorrel Upgrade of ReadMe.txt. Upgrading  100% Complete",
        "Quorrel Upgrade of Marlowby. Upgrading Complete, 4 items failed",
    };
    // The four refused items count as failures, unlike the silent skips of the registration test.
    EXPECT_EQ(screen.statuses, expected);
    // Nothing was created beside the installed folder, in the Windows folder or anywhere else in
    // the product folder.
    EXPECT_EQ(FolderNames(product.path()), std::vector<std::string>{"Marlowby"});
    EXPECT_EQ(FolderNames(installed), (std::vector<std::string>{"Marlowby.exe", "ReadMe.txt"}));
    EXPECT_EQ(FolderNames(windows.path()), std::vector<std::string>{"system32"});
    EXPECT_EQ(Installed("ReadMe.txt"), "new notes");
}

TEST_F(UpgradeTest, ANameWithTwoDotsInsideIsCopiedAndAParentFolderIsRefused)
{
    WriteTestFile(upgrade / "Notes..2024.txt", "notes");
    WriteTestFile(upgrade / "x", "escape");
    job.items = {"Notes..2024.txt/ProgramFiles", "../x/ProgramFiles"};
    Run();

    EXPECT_EQ(Installed("Notes..2024.txt"), "notes");
    // Index 4 comes after the start, the item count and the two statuses of the first item.
    EXPECT_EQ(screen.statuses[4], "Quorrel Upgrade of ../x/ProgramFiles. Skipped (unsafe name) 100% Complete");
    EXPECT_EQ(FolderNames(product.path()), std::vector<std::string>{"Marlowby"});
}

// One item to a destination named in some case, or unknown; the disc holds Marlowby.exe and
// MBData.dll, the Windows folder only its system32 folder.
struct DestinationCase {
    enum class Arrives { InInstalledFolder, InSystem32, Nowhere };
    const char* name;
    const char* item;
    Arrives arrives;
    const char* itemStatus; // the last status that names the item
    const char* completion;
};

// GoogleTest prints a parameter through PrintTo, so only the case's name is shown.
void PrintTo(const DestinationCase& c, std::ostream* out) { *out << c.name; }

class DestinationTest : public UpgradeTest, public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(DestinationTest, MatchesDestinationsWithoutRegardToCaseAndFailsAnUnknownOne)
{
    using Arrives = DestinationCase::Arrives;
    const DestinationCase& c = GetParam();
    // MBData.dll must be a real library so that its registration succeeds once it reaches
    // system32.
    WriteTestFile(upgrade / "MBData.dll", *ReadTestFile(REGISTERS_FINE_LIBRARY));
    job.items = {c.item};
    CapturedMessages messages;
    Run();

    // This is the text before the first slash; an unknown destination's status holds the whole
    // item, which still contains it.
    const std::string fileName = std::string(c.item).substr(0, std::string(c.item).find('/'));
    EXPECT_EQ(screen.LastStatusAbout(fileName), c.itemStatus);
    EXPECT_EQ(screen.LastStatusAbout("Upgrading Complete"), c.completion);
    EXPECT_EQ(FolderNames(windows.path()), std::vector<std::string>{"system32"}) << "no folder of another case";
    EXPECT_EQ(Installed("Marlowby.exe"), c.arrives == Arrives::InInstalledFolder ? "new program" : "old program");
    EXPECT_EQ(FolderNames(windows / "system32"),
              c.arrives == Arrives::InSystem32 ? std::vector<std::string>{"MBData.dll"} : std::vector<std::string>{});
}

using Arrives = DestinationCase::Arrives;
const char* const kAllDone = "Quorrel Upgrade of Marlowby. Upgrading Complete";
const char* const kOneFailed = "Quorrel Upgrade of Marlowby. Upgrading Complete, 1 item failed";
const char* const kProgramCopied = "Quorrel Upgrade of Marlowby.exe. Upgrading  100% Complete";
const char* const kLibraryRegistered = "Quorrel Upgrade of MBData.dll. Updateing registry  100% Complete";
const DestinationCase kDestinationCases[] = {
    {"ProgramFilesAsWritten", "Marlowby.exe/ProgramFiles", Arrives::InInstalledFolder, kProgramCopied, kAllDone},
    {"ProgramFilesInLowerCase", "Marlowby.exe/programfiles", Arrives::InInstalledFolder, kProgramCopied, kAllDone},
    {"ProgramFilesInCapitals", "Marlowby.exe/PROGRAMFILES", Arrives::InInstalledFolder, kProgramCopied, kAllDone},
    {"System32AsWritten", "MBData.dll/system32", Arrives::InSystem32, kLibraryRegistered, kAllDone},
    {"System32Capitalised", "MBData.dll/System32", Arrives::InSystem32, kLibraryRegistered, kAllDone},
    {"System32InCapitals", "MBData.dll/SYSTEM32", Arrives::InSystem32, kLibraryRegistered, kAllDone},
    {"UnknownDestinationOfAProgram", "Marlowby.exe/Programs", Arrives::Nowhere,
     "Quorrel Upgrade of Marlowby.exe/Programs. Skipped (unknown destination) 100% Complete", kOneFailed},
    {"UnknownDestinationOfALibrary", "MBData.dll/Sytem32", Arrives::Nowhere,
     "Quorrel Upgrade of MBData.dll/Sytem32. Skipped (unknown destination) 100% Complete", kOneFailed},
};
// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Destinations, DestinationTest, ::testing::ValuesIn(kDestinationCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ItemCase {
    const char* name;
    const char* text;
    const char* fileName;
    const char* destination;
    UpgradeItem::Fault fault;
};

class ParseUpgradeItemTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ParseUpgradeItemTest, SplitsAtTheFirstSlashAndNamesFaults)
{
    const ItemCase& c = GetParam();
    const UpgradeItem item = ParseUpgradeItem(c.text);
    EXPECT_EQ(item.fileName, c.fileName);
    EXPECT_EQ(item.destination, c.destination);
    EXPECT_EQ(item.fault, c.fault);
}

using Fault = UpgradeItem::Fault;
// The text is split at the first slash. An empty name, "." or "..", a name with backslashes around
// "..", and a destination holding a slash, "." or ".." are all unsafe, while dots merely inside a
// name or destination are not. With no slash at all, the destination is empty and the fault is
// NoDestination.
const ItemCase kItemCases[] = {
    {"ToTheInstalledFolder", "a.exe/ProgramFiles", "a.exe", "ProgramFiles", Fault::None},
    {"EmptyDestination", "a.exe/", "a.exe", "", Fault::None},
    {"NoSlash", "a.exe", "a.exe", "", Fault::NoDestination},
    {"EmptyName", "/ProgramFiles", "", "ProgramFiles", Fault::UnsafeName},
    {"ParentFolderAsName", "../a.exe/ProgramFiles", "..", "a.exe/ProgramFiles", Fault::UnsafeName},
    {"SlashInDestination", "a.dll/system32/sub", "a.dll", "system32/sub", Fault::UnsafeName},
    {"ParentFolderAsDestination", "a.dll/..", "a.dll", "..", Fault::UnsafeName},
    {"ThisFolderAsName", "./ProgramFiles", ".", "ProgramFiles", Fault::UnsafeName},
    {"ThisFolderAsDestination", "a.dll/.", "a.dll", ".", Fault::UnsafeName},
    {"BackslashInName", "..\\a.dll/system32", "..\\a.dll", "system32", Fault::UnsafeName},
    {"TwoDotsInsideAName", "a..b.dll/system32", "a..b.dll", "system32", Fault::None},
    {"TwoDotsEndingAName", "notes../ProgramFiles", "notes..", "ProgramFiles", Fault::None},
    {"ThreeDotsAsName", ".../ProgramFiles", "...", "ProgramFiles", Fault::None},
    {"TwoDotsInsideADestination", "a.dll/system..32", "a.dll", "system..32", Fault::None},
};
INSTANTIATE_TEST_SUITE_P(Items, ParseUpgradeItemTest, ::testing::ValuesIn(kItemCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct EndCase {
    const char* name;
    std::vector<std::string> items;
    std::vector<std::string> lastStatuses;
    std::vector<int> pauses;
};

class UpgradeEndTest : public UpgradeTest, public ::testing::WithParamInterface<EndCase> {};

// Only the closing statuses are compared: the last as many as the case lists.
TEST_P(UpgradeEndTest, TheLastStatusSaysWhetherEveryItemWasDone)
{
    job.items = GetParam().items;
    Run();
    const auto& expected = GetParam().lastStatuses;
    // Guards the subtraction below, which would otherwise step before the start of the list.
    ASSERT_GE(screen.statuses.size(), expected.size());
    // The count is cast to a signed type because size() is unsigned.
    const auto last = screen.statuses.end() - static_cast<long>(expected.size());
    EXPECT_EQ(std::vector<std::string>(last, screen.statuses.end()), expected);
    EXPECT_EQ(screen.pauses, GetParam().pauses);
}

// In these cases a run that fails nothing ends with a 2000 ms pause and the status Status, while a
// run with failures ends with the failure count.
const EndCase kEndCases[] = {
    {"EveryItemDone",
     {"Marlowby.exe/ProgramFiles", "ReadMe.txt/ProgramFiles"},
     {"Quorrel Upgrade of Marlowby. Upgrading Complete", "Status"},
     {500, 500, 2000}},
    {"OneCopyFailed",
     {"Marlowby.exe/ProgramFiles", "Missing.exe/ProgramFiles"},
     {"Quorrel Upgrade of Missing.exe. Copy Failed  100% Complete",
      "Quorrel Upgrade of Marlowby. Upgrading Complete, 1 item failed"},
     {500, 500, 500}},
    {"ARefusedItemAndAFailedLibrary",
     {"NoSlash.exe", "ReadMe.txt/ProgramFiles", "Gone.dll/system32"},
     {"Quorrel Upgrade of Gone.dll. Updateing registry (Reg & copy failed) 100% Complete",
      "Quorrel Upgrade of Marlowby. Upgrading Complete, 2 items failed"},
     {500, 500, 1000}},
    {"SkippedItemsAreNotFailures",
     {"Kept.dll/", "Notes.txt/system32", "ReadMe.txt/ProgramFiles"},
     {"Quorrel Upgrade of Marlowby. Upgrading Complete", "Status"},
     {500, 2000}},
};
INSTANTIATE_TEST_SUITE_P(Ends, UpgradeEndTest, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpgradeTest, RemovesWhatAnInterruptedCopyLeftBehind)
{
    // Only the first file's name is taken as a staging copy; the second shares the prefix but
    // stays, so the cleanup does not go by the prefix alone.
    WriteTestFile(installed + "/.quorrel-copy-Ab12Cd", "half a program");
    WriteTestFile(installed + "/.quorrel-copy-notes.txt", "the user's own file");
    job.items = {"ReadMe.txt/ProgramFiles"};
    Run();

    EXPECT_EQ(FolderNames(installed),
              (std::vector<std::string>{".quorrel-copy-notes.txt", "Marlowby.exe", "ReadMe.txt"}));
    EXPECT_EQ(Installed("ReadMe.txt"), "new notes");
}

TEST_F(UpgradeTest, RefusesWhileAProgramOfAnItemRunsAndCopiesNothing)
{
    TestFolder elsewhere;
    // The program runs from another folder and is named in capitals, yet it still blocks the item
    // Marlowby.exe.
    ASSERT_TRUE(ReplaceFile("/bin/sleep", elsewhere / "MARLOWBY.EXE"));
    RunningTestProgram running(elsewhere / "MARLOWBY.EXE", {"300"});
    job.items = {"ReadMe.txt/ProgramFiles", "Marlowby.exe/ProgramFiles"};
    // Even an Ok answer does not go on: after the warning the run stops before any copy, including
    // ReadMe.txt, which is listed first.
    CapturedMessages messages(MessageAnswer::kOk);
    Run();
    running.Stop();

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Please ensure that all instances of Marlowby are closed before proceeding,\n"
                                      "then commence upgrade.\nPlease close Marlowby.exe");
    EXPECT_EQ(messages.shown[0].caption, "QuorrelInstall");
    EXPECT_EQ(messages.shown[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(screen.statuses,
              (std::vector<std::string>{"Quorrel Upgrade of Marlowby",
                                        "Quorrel Upgrade of Marlowby. Not upgraded: close Marlowby.exe, then press "
                                        "Upgrade again"}))
        << "after the warning the status says why nothing happened";
    EXPECT_EQ(Installed("ReadMe.txt"), "old notes");
    EXPECT_EQ(Installed("Marlowby.exe"), "old program");
}

TEST_F(UpgradeTest, WithoutAnInstalledFolderNothingIsCopied)
{
    job.items = {"ReadMe.txt/ProgramFiles"};
    // With no installed folder, the run reports the problem and stops after counting the items.
    job.installedFolder = "";
    Run();
    EXPECT_EQ(screen.statuses,
              (std::vector<std::string>{"Quorrel Upgrade of Marlowby", "Quorrel Upgrade of Marlowby. Upgrading 1 items",
                                        "No Install Path ... please contact supplier"}));
    EXPECT_EQ(Installed("ReadMe.txt"), "old notes");
}

TEST_F(UpgradeTest, MemoryRunningOutDuringACopyLeavesNothingBehindAndIsSaidInWords)
{
    job.items = {"Marlowby.exe/ProgramFiles", "ReadMe.txt/ProgramFiles"};
    // Armed only when the status for Marlowby.exe arrives, so the failing allocation falls inside
    // that item's copy.
    NextLargeAllocationFails memoryRunsOut;
    screen.onStatus = [&memoryRunsOut](const std::string& text) {
        if (text.find("Marlowby.exe. Upgrading") != std::string::npos)
            memoryRunsOut.Arm();
    };
    CapturedMessages messages;
    Run();

    EXPECT_EQ(FolderNames(installed), (std::vector<std::string>{"Marlowby.exe", "ReadMe.txt"})) << "no copy left";
    ASSERT_GE(messages.shown.size(), 1u);
    // Running out of memory gets its own box with an error icon, naming the item and saying that
    // the rest were skipped.
    EXPECT_EQ(messages.shown[0].text, "The upgrade of Marlowby.exe failed: there is not enough memory.\n"
                                      "The items after it were not upgraded.");
    EXPECT_EQ(messages.shown[0].caption, "QuorrelInstall");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(Installed("Marlowby.exe"), "old program");
    EXPECT_EQ(Installed("ReadMe.txt"), "old notes") << "the items after the error are skipped";
    // Both items count as failed: the one that ran out of memory and the one that never started.
    EXPECT_EQ(screen.LastStatusAbout("Upgrading Complete"),
              "Quorrel Upgrade of Marlowby. Upgrading Complete, 2 items failed");
}

// Two installers at once: while the first stands between staging a library's copy and putting it
// in place, a second upgrades another library of the same folder, clearing old copies first.
TEST_F(UpgradeTest, AnotherInstallersCleanUpLeavesACopyInProgressAlone)
{
    const std::string system32 = windows / "system32";
    WriteTestFile(upgrade / "MBData.dll", *ReadTestFile(NO_DELETE_V2_LIBRARY));
    WriteTestFile(upgrade / "Other.dll", *ReadTestFile(REGISTERS_FINE_LIBRARY));
    WriteTestFile(system32 + "/MBData.dll", *ReadTestFile(NO_DELETE_V1_LIBRARY));
    job.items = {"MBData.dll/system32"};
    UpgradeJob second = job;
    second.items = {"Other.dll/system32"};
    RecordingScreen secondScreen;
    // The hook sees every status of the first run but acts only on (Unreg), which MBData.dll, the
    // first run's single item, produces because it has an old copy; the second run then happens
    // entirely inside the first.
    screen.onStatus = [&](const std::string& text) {
        if (text.find("(Unreg)") == std::string::npos)
            return;
        CRunningProcesses processes;
        CComponentRegistrar registrar(REGISTRATION_PROGRAM);
        CUpgrade(second, secondScreen, processes, registrar).Run();
    };
    CapturedMessages messages;
    Run();

    EXPECT_EQ(secondScreen.LastStatusAbout("Upgrading Complete"), "Quorrel Upgrade of Marlowby. Upgrading Complete");
    EXPECT_EQ(screen.LastStatusAbout("MBData.dll"), "Quorrel Upgrade of MBData.dll. Updateing registry  100% Complete");
    EXPECT_EQ(screen.LastStatusAbout("Upgrading Complete"), "Quorrel Upgrade of Marlowby. Upgrading Complete");
    // Compared as optionals, so a missing file also fails the check.
    EXPECT_TRUE(ReadTestFile(system32 + "/MBData.dll") == ReadTestFile(NO_DELETE_V2_LIBRARY)) << "the new library";
    EXPECT_EQ(FolderNames(system32), (std::vector<std::string>{"MBData.dll", "Other.dll"}));
}

// A user who may write the product's files but not its folder (a folder of root's, mode 0755,
// holding the user's files): the files are written in place.
TEST_F(UpgradeTest, AFolderThatTakesNoNewFileHasItsFilesWrittenInPlace)
{
    WriteTestFile(installed + "/ReadMe.txt", "old notes", 0444);
    AFolderClosedToNewFiles closed(installed, {installed + "/Marlowby.exe", installed + "/ReadMe.txt"},
                                   {product.path(), upgrade.path()});
    // The inode before the run, to show that the file was overwritten rather than replaced.
    struct stat before {};
    ASSERT_EQ(lstat((installed + "/Marlowby.exe").c_str(), &before), 0);
    job.items = {"Marlowby.exe/ProgramFiles", "ReadMe.txt/ProgramFiles"};
    {
        // The braces end this guard before the checks read the files.
        AsTheFilesOwner user;
        Run();
    }

    EXPECT_EQ(screen.LastStatusAbout("Upgrading Complete"), "Quorrel Upgrade of Marlowby. Upgrading Complete");
    EXPECT_EQ(Installed("Marlowby.exe"), "new program");
    EXPECT_EQ(Installed("ReadMe.txt"), "new notes");
    struct stat after {};
    ASSERT_EQ(lstat((installed + "/Marlowby.exe").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, written in place";
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mode & 07777, 0755u);
    EXPECT_EQ(FolderNames(installed), (std::vector<std::string>{"Marlowby.exe", "ReadMe.txt"}));
}

// One library item, "MBData.dll/system32", upgraded over what the system folder holds.
struct LibraryCase {
    // What system32 holds before the run: nothing, a file, a link to a file elsewhere, or a file
    // owned by another user.
    enum class OldCopy { None, File, LinkToAFileOutside, FileOfAnotherOwner };
    const char* name;
    OldCopy oldCopy;
    const char* oldLibrary; // "" when there is none
    const char* newLibrary; // "" when the disc lacks it
    const char* itemStatus; // the item's last status
    const char* log;        // what the entries noted; {lib} stands for the system folder's copy
    // 60 s by default; the case whose entry never returns lowers it to 300 ms so that the entry is
    // stopped quickly.
    std::chrono::milliseconds registrationLimit = std::chrono::seconds(60);
};

class LibraryUpgradeTest : public UpgradeTest, public ::testing::WithParamInterface<LibraryCase> {
protected:
    void SetUp() override
    {
        UpgradeTest::SetUp();
        const LibraryCase& c = GetParam();
        if (c.oldCopy == LibraryCase::OldCopy::FileOfAnotherOwner && geteuid() != 0)
            GTEST_SKIP() << "only root can give a file another owner";
        job.items = {"MBData.dll/system32"};
        registrationLimit = c.registrationLimit;
        // An empty string means the disc has no MBData.dll, so nothing is written and the copy
        // must fail.
        if (*c.newLibrary)
            WriteTestFile(upgrade / "MBData.dll", *ReadTestFile(c.newLibrary), 0644);
        PlaceOldCopy(c);
    }

    // An ASSERT here returns only from this helper, but this is the last step of SetUp, and
    // GoogleTest skips the test body after a fatal failure in SetUp.
    void PlaceOldCopy(const LibraryCase& c)
    {
        switch (c.oldCopy) {
        case LibraryCase::OldCopy::None:
            return;
        case LibraryCase::OldCopy::File:
            WriteTestFile(target, *ReadTestFile(c.oldLibrary), 0555);
            return;
        case LibraryCase::OldCopy::LinkToAFileOutside:
            WriteTestFile(outside, *ReadTestFile(c.oldLibrary), 0555);
            // target becomes a link to a file outside system32, so the test can check that the
            // upgrade replaces the link rather than writing through it.
            ASSERT_EQ(symlink(outside.c_str(), target.c_str()), 0);
            return;
        case LibraryCase::OldCopy::FileOfAnotherOwner:
            WriteTestFile(target, *ReadTestFile(c.oldLibrary), 0750);
            ASSERT_EQ(chown(target.c_str(), kOtherOwner, kOtherGroup), 0);
            return;
        }
    }

    static constexpr uid_t kOtherOwner = 4321;
    static constexpr gid_t kOtherGroup = 4322;
    std::string target = windows / "system32/MBData.dll";
    TestFolder elsewhere;
    // Kept in a folder of its own so that its contents and mode can be checked after the link is
    // replaced.
    std::string outside = elsewhere / "MBData.dll";
};

TEST_P(LibraryUpgradeTest, ReplacesAndRegistersTheLibraryOrLeavesItAsItWas)
{
    const LibraryCase& c = GetParam();
    CapturedMessages messages;
    Run();

    const bool copied = *c.newLibrary;
    EXPECT_EQ(screen.LastStatusAbout("MBData.dll"), c.itemStatus);
    std::string log = c.log;
    // Every {lib} becomes the system folder's path; 5 is the length of {lib}, and each search
    // starts again from the front.
    for (auto at = log.find("{lib}"); at != std::string::npos; at = log.find("{lib}"))
        log.replace(at, 5, target);
    EXPECT_EQ(ReadTestFile(registered).value_or(""), log);
    // With no new copy, the target still reads as the old library, through the link when there is
    // one.
    EXPECT_EQ(ReadTestFile(target), ReadTestFile(copied ? c.newLibrary : c.oldLibrary));
    EXPECT_EQ(FolderNames(windows / "system32"), std::vector<std::string>{"MBData.dll"}) << "nothing left behind";
    struct stat after {};
    ASSERT_EQ(lstat(target.c_str(), &after), 0);
    if (c.oldCopy == LibraryCase::OldCopy::LinkToAFileOutside) {
        EXPECT_EQ(ReadTestFile(outside), ReadTestFile(c.oldLibrary)) << "the file outside keeps its contents";
        EXPECT_EQ(PermissionsOf(outside), 0555u) << "and its permissions";
        EXPECT_EQ(S_ISLNK(after.st_mode), !copied) << "the link itself is replaced";
    }
    if (c.oldCopy == LibraryCase::OldCopy::FileOfAnotherOwner) {
        EXPECT_EQ(after.st_uid, kOtherOwner);
        EXPECT_EQ(after.st_gid, kOtherGroup);
        EXPECT_EQ(after.st_mode & 07777, 0750u);
    }
    // Exactly one box when the item's status mentions a failure, and none otherwise.
    EXPECT_EQ(messages.shown.size(), std::string(c.itemStatus).find("failed") != std::string::npos ? 1u : 0u)
        << "registration is silent: a box lists only a failed item";
}

void PrintTo(const LibraryCase& c, std::ostream* out) { *out << c.name; }

using OldCopy = LibraryCase::OldCopy;
const char* const kRegistered = "Quorrel Upgrade of MBData.dll. Updateing registry  100% Complete";
const char* const kCopyFailed = "Quorrel Upgrade of MBData.dll. Updateing registry (Reg & copy failed) 100% Complete";
// The versioned libraries' entries note their version after the path, so 1 is the old copy
// unregistering and 2 is the new one registering. When the copy fails, neither entry runs and the
// old copy stays. A throwing entry notes its call without a version, and still only its own item
// fails.
const LibraryCase kLibraryCases[] = {
    {"OldCopyWithAUniqueSymbolIsReplacedAndTheNewEntryRuns", OldCopy::File, UNIQUE_SYMBOL_V1_LIBRARY,
     UNIQUE_SYMBOL_V2_LIBRARY, kRegistered, "unregister {lib} 1\nregister {lib} 2\n"},
    {"OldCopyLinkedNoDeleteIsReplacedAndTheNewEntryRuns", OldCopy::File, NO_DELETE_V1_LIBRARY, NO_DELETE_V2_LIBRARY,
     kRegistered, "unregister {lib} 1\nregister {lib} 2\n"},
    {"MissingSourceLeavesTheOldCopyRegistered", OldCopy::File, UNIQUE_SYMBOL_V1_LIBRARY, "", kCopyFailed, ""},
    {"LinkToAFileOutsideIsReplacedNotFollowed", OldCopy::LinkToAFileOutside, UNIQUE_SYMBOL_V1_LIBRARY,
     UNIQUE_SYMBOL_V2_LIBRARY, kRegistered, "unregister {lib} 1\nregister {lib} 2\n"},
    {"LinkToAFileOutsideStaysWhenTheCopyFails", OldCopy::LinkToAFileOutside, UNIQUE_SYMBOL_V1_LIBRARY, "", kCopyFailed,
     ""},
    {"OwnerGroupAndModeAreKept", OldCopy::FileOfAnotherOwner, NO_DELETE_V1_LIBRARY, NO_DELETE_V2_LIBRARY, kRegistered,
     "unregister {lib} 1\nregister {lib} 2\n"},
    {"AnEntryThatThrowsFailsOnlyItsItem", OldCopy::None, "", THROWING_LIBRARY,
     "Quorrel Upgrade of MBData.dll. Updateing registry (Reg failed) 100% Complete", "register {lib}\n"},
    {"AnEntryThatNeverReturnsIsStoppedAndFailsOnlyItsItem", OldCopy::None, "", NEVER_RETURNS_LIBRARY,
     "Quorrel Upgrade of MBData.dll. Updateing registry (Reg failed) 100% Complete", "",
     std::chrono::milliseconds(300)},
};
INSTANTIATE_TEST_SUITE_P(Libraries, LibraryUpgradeTest, ::testing::ValuesIn(kLibraryCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

} // namespace quorrel
