/*
 * Tests reading the installer configuration from a disc folder. ReadInstallerSettings starts at
 * Quorrel.ini, takes its keys from the file that UseIni names, falls back to defaults for anything
 * missing, and records in `problem` why a file could not be read. The installed folder comes from
 * a registry export stored under TAMBERLY_REGISTRY_ROOT for this computer's name. Further tests
 * cover ConfigNumber, the --show-config report and its escaping, ChooseStart, and the installer
 * program run as a child process. FileOpenCounter watches the disc folder through inotify to count
 * how often each file is opened.
 */
#include "installersettings.h"
#include "startchoice.h"
#include "testfiles.h"
#include "windowsinfo.h"

#include <QDir>
#include <QProcess>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quorrel {

namespace {

// A disc folder, with this computer's registry under a registry root of its own.
class InstallerSettingsTest : public ::testing::Test {
protected:
    // Writes a registry export with CRLF line ends under registry/<computer name>, giving key
    // SYSTEM\<project> an InstallPath value. It is expected to fill installedFolder when
    // ProjectName names the same project.
    void RecordInstalledProduct(const std::string& project, const std::string& folder)
    {
        const std::string computer = registry / GetComputerName();
        MakeTestFolder(computer);
        WriteTestFile(computer + "/product.reg",
                      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SYSTEM\\" + project +
                          "]\r\n\"InstallPath\"=\"" + folder + "\"\r\n");
    }

    TestFolder disc;
    TestFolder registry;
    // Declared after registry, because its value is taken from registry.path() during member
    // initialisation.
    EnvironmentScope root{"TAMBERLY_REGISTRY_ROOT", registry.path()};
};

// No file at all: problem names the missing Quorrel.ini, upgradePath and projectName default to
// "//", and installedFolder stays empty because no product is recorded.
TEST_F(InstallerSettingsTest, WithoutAnyFileEveryValueIsItsDefault)
{
    const InstallerSettings s = ReadInstallerSettings(disc.path());
    EXPECT_EQ(s.problem, "Cannot read " + disc / "Quorrel.ini" + ": No such file or directory");
    EXPECT_EQ(s.configFile, "Quorrel.ini");
    EXPECT_EQ(s.title, "Fennick Software");
    EXPECT_EQ(s.information, "Select 'Install', 'Upgrade' or 'Cancell'");
    EXPECT_EQ(s.package, "Marlowby2");
    EXPECT_TRUE(s.upgradeItems.empty());
    EXPECT_EQ(s.updateLabel, "");
    EXPECT_EQ(s.msdeLabel, "");
    EXPECT_EQ(s.installLabel, "Install Programme");
    EXPECT_EQ(s.installDBVersion, 0);
    EXPECT_EQ(s.upgradePath, "//");
    EXPECT_EQ(s.projectName, "//");
    EXPECT_EQ(s.computerName, GetComputerName());
    EXPECT_EQ(s.installedFolder, "");
}

// Quorrel.ini's own Title is ignored once UseIni names Club.ini. Numbers are truncated: 3.9 gives
// 3, "12abc" gives 12 and "x" gives 0. Items from both [Upgrade] sections are collected. Lowercase
// "none" is kept as an item and does not end the list.
TEST_F(InstallerSettingsTest, ReadsEveryKeyFromTheFileThatUseIniNames)
{
    WriteTestFile(disc / "Quorrel.ini", "[Settings]\nUseIni=" + disc / "Club.ini" + "\nTitle=Not this one\n");
    WriteTestFile(disc / "Club.ini", "[Settings]\nTitle=Club Manager\nInformation=Choose; or not\n"
                                     "[Install]\nPackage=Club3\nUpdateLabel=Upgrade the club\nMSDELabel=Database\n"
                                     "InstallLabel=Install the club\nInstallDBVersion=3.9\nInstallCodeVersion=12abc\n"
                                     "InstallCodeComplie=x\nProjectName=Club\n"
                                     "[Upgrade]\nUpgradePath=/disc/upgrade\nUpgradeItem1=Club.exe/ProgramFiles\n"
                                     "UpgradeItem2=none\n[Upgrade]\nUpgradeItem3=Club.dll/system32\n");
    RecordInstalledProduct("Club", "/opt/club");

    const InstallerSettings s = ReadInstallerSettings(disc.path());
    EXPECT_EQ(s.configFile, disc / "Club.ini");
    EXPECT_EQ(s.title, "Club Manager");
    EXPECT_EQ(s.information, "Choose; or not");
    EXPECT_EQ(s.package, "Club3");
    EXPECT_EQ(s.upgradeItems, (std::vector<std::string>{"Club.exe/ProgramFiles", "none", "Club.dll/system32"}));
    EXPECT_EQ(s.updateLabel, "Upgrade the club");
    EXPECT_EQ(s.msdeLabel, "Database");
    EXPECT_EQ(s.installLabel, "Install the club");
    EXPECT_EQ(s.installDBVersion, 3);
    EXPECT_EQ(s.installCodeVersion, 12);
    EXPECT_EQ(s.installCodeComplie, 0);
    EXPECT_EQ(s.upgradePath, "/disc/upgrade");
    EXPECT_EQ(s.projectName, "Club");
    EXPECT_EQ(s.installedFolder, "/opt/club");
}

// The assertion makes sure the current folder differs from the disc, so a relative name resolved
// against the current folder would fail. OnDisc resolves "upgrade" against the disc and leaves an
// absolute path unchanged.
TEST_F(InstallerSettingsTest, RelativeNamesAreTakenOnTheDiscWhateverTheCurrentFolder)
{
    WriteTestFile(disc / "Quorrel.ini", "[Settings]\nUseIni=Club.ini\n");
    WriteTestFile(disc / "Club.ini", "[Settings]\nTitle=Club Manager\n[Upgrade]\nUpgradePath=upgrade\n");
    ASSERT_NE(QDir::currentPath().toStdString(), disc.path());

    const InstallerSettings s = ReadInstallerSettings(disc.path());
    EXPECT_EQ(s.problem, "");
    EXPECT_EQ(s.title, "Club Manager");
    EXPECT_EQ(s.OnDisc(s.upgradePath), disc / "upgrade");
    EXPECT_EQ(s.OnDisc("/elsewhere/upgrade"), "/elsewhere/upgrade");
}

// Without Quorrel.ini beside the program, the current folder is used instead.
TEST_F(InstallerSettingsTest, TheDiscIsTheProgramsFolderWhenItHoldsQuorrelIni)
{
    TestFolder program;
    EXPECT_EQ(FindDiscFolder(program.path()), QDir::currentPath().toStdString()) << "no Quorrel.ini beside it";
    WriteTestFile(program / "Quorrel.ini", "[Settings]\nUseIni=Club.ini\n");
    EXPECT_EQ(FindDiscFolder(program.path()), program.path());
}

struct ProblemCase {
    const char* name;
    std::string quorrelIni; // "" for none
    std::string problem;    // {disc} stands for the disc's folder
};

// gtest calls this to print a parameter, so failure messages show the case name instead of raw
// bytes.
void PrintTo(const ProblemCase& c, std::ostream* out) { *out << c.name; }

class ConfigurationProblemTest : public InstallerSettingsTest, public ::testing::WithParamInterface<ProblemCase> {};

// Whatever reading prints is captured and thrown away, so it stays out of the test log.
TEST_P(ConfigurationProblemTest, SaysWhichFileCouldNotBeReadAndShowsTheDefaults)
{
    if (!GetParam().quorrelIni.empty())
        WriteTestFile(disc / "Quorrel.ini", GetParam().quorrelIni);
    testing::internal::CaptureStdout();
    const InstallerSettings s = ReadInstallerSettings(disc.path());
    testing::internal::GetCapturedStdout();
    std::string problem = GetParam().problem;
    // 6 is the length of "{disc}", and only its first occurrence is replaced.
    if (const auto at = problem.find("{disc}"); at != std::string::npos)
        problem.replace(at, 6, disc.path());
    EXPECT_EQ(s.problem, problem);
    EXPECT_EQ(s.title, "Fennick Software");
}

const ProblemCase kProblemCases[] = {
    {"NoQuorrelIni", "", "Cannot read {disc}/Quorrel.ini: No such file or directory"},
    {"UseIniNamesAMissingFile", "[Settings]\nUseIni=Club.ini\n",
     "Cannot read {disc}/Club.ini: No such file or directory"},
    {"UseIniNamesASourceWithoutEnd", "[Settings]\nUseIni=/dev/zero\n",
     "/dev/zero: reading stopped at line 1, which starts with char 0"},
    {"QuorrelIniStopsAtATab", "[Settings]\n\tUseIni=Club.ini\n",
     "{disc}/Quorrel.ini: reading stopped at line 2, which starts with char 9"},
};
INSTANTIATE_TEST_SUITE_P(Problems, ConfigurationProblemTest, ::testing::ValuesIn(kProblemCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The item list ends at the first item that is empty, missing or exactly "None". A trailing space
// keeps "None " as an item. The list holds at most 99 items.
TEST_F(InstallerSettingsTest, UpgradeItemsEndAtTheFirstNone)
{
    struct Case {
        const char* name;
        std::string items;
        size_t count;
    };
    std::string ninetyNine, hundred;
    // Items 1 to 99 go into ninetyNine and item 100 into hundred. The case joins them, giving 100
    // items of which 99 are expected.
    for (int i = 1; i <= 100; ++i)
        (i <= 99 ? ninetyNine : hundred) += "UpgradeItem" + std::to_string(i) + "=f" + std::to_string(i) + "/\n";
    const Case cases[] = {
        {"empty second item", "UpgradeItem1=a/\nUpgradeItem2=\nUpgradeItem3=c/\n", 1},
        {"missing second item", "UpgradeItem1=a/\nUpgradeItem3=c/\n", 1},
        {"None ends", "UpgradeItem1=a/\nUpgradeItem2=None\nUpgradeItem3=c/\n", 1},
        {"None with a space does not end", "UpgradeItem1=a/\nUpgradeItem2=None \n", 2},
        {"no items", "UpgradePath=x\n", 0},
        {"at most 99", ninetyNine + hundred, 99},
    };
    for (const auto& c : cases) {
        // UseIni names Quorrel.ini itself, so the settings come from the same file. Each case
        // overwrites it.
        WriteTestFile(disc / "Quorrel.ini", "[Settings]\nUseIni=" + disc / "Quorrel.ini" + "\n[Upgrade]\n" + c.items);
        EXPECT_EQ(ReadInstallerSettings(disc.path()).upgradeItems.size(), c.count) << c.name;
    }
}

// Counts, by name, how often the files of a folder are opened, from the kernel's file events.
// Closes are watched too: the kernel merges an event with an identical one just before it, so
// opens are only told apart when something comes between them.
class FileOpenCounter {
public:
    // Non-blocking, so that Opens stops reading once the queue is empty instead of waiting for the
    // next event.
    explicit FileOpenCounter(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ < 0 || inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CLOSE) < 0)
            ADD_FAILURE() << "cannot watch " << folder;
    }
    ~FileOpenCounter() { close(fd_); }
    FileOpenCounter(const FileOpenCounter&) = delete;
    FileOpenCounter& operator=(const FileOpenCounter&) = delete;

    // Waits, up to `limit`, until a file named `name` is opened, or the process `id` ends. False
    // when no such file was opened.
    bool WaitForOpenOf(const std::string& name, pid_t id, std::chrono::milliseconds limit)
    {
        // A pidfd becomes readable when the process ends, so poll wakes for whichever comes first:
        // a file event or the program's exit.
        const int ended = static_cast<int>(syscall(SYS_pidfd_open, id, 0));
        const auto end = std::chrono::steady_clock::now() + limit;
        bool opened = false;
        // left is recomputed from the fixed end after each wake-up, so repeated events cannot
        // stretch the wait past `limit`. A timeout or a poll error ends the loop.
        for (auto left = limit; !opened && left.count() > 0;
             left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())) {
            pollfd events[2] = {{fd_, POLLIN, 0}, {ended, POLLIN, 0}};
            if (poll(events, 2, static_cast<int>(left.count())) <= 0)
                break;
            // The events are read before checking for the exit, so an open made just before the
            // program ended still counts. Opens drains the queue, so counts taken here are lost to
            // later calls.
            opened = Opens().contains(name);
            if (events[1].revents)
                break;
        }
        close(ended);
        return opened;
    }

    // The opens since the last call.
    std::map<std::string, int> Opens()
    {
        std::map<std::string, int> opens;
        // Aligned for inotify_event so each record can be read in place.
        alignas(inotify_event) char buffer[64 * 1024];
        // Reading repeats until the non-blocking read returns no more data.
        for (ssize_t size; (size = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Events on the watched folder itself carry no name (len 0) and are skipped. Close
                // events only keep repeated opens from being merged.
                if (event->len > 0 && (event->mask & IN_OPEN))
                    ++opens[event->name];
                // Each record is a fixed header followed by len bytes of name.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

private:
    int fd_;
};

// 20 items give 20 lookups, yet each file must be opened exactly once.
TEST_F(InstallerSettingsTest, ReadsEachConfigurationFileOnce)
{
    std::string items;
    for (int i = 1; i <= 20; ++i)
        items += "UpgradeItem" + std::to_string(i) + "=f" + std::to_string(i) + "/ProgramFiles\n";
    WriteTestFile(disc / "Quorrel.ini", "[Settings]\nUseIni=" + disc / "Club.ini" + "\n");
    WriteTestFile(disc / "Club.ini", "[Settings]\nTitle=Club Manager\n[Upgrade]\n" + items);
    FileOpenCounter counter(disc.path());

    const InstallerSettings s = ReadInstallerSettings(disc.path());

    EXPECT_EQ(s.title, "Club Manager");
    EXPECT_EQ(s.UpgradeItemCount(), 20);
    EXPECT_EQ(counter.Opens(), (std::map<std::string, int>{{"Club.ini", 1}, {"Quorrel.ini", 1}}));
}

// Values are truncated toward zero and clamped to the int32 range. An exponent is honoured ("1e3"
// gives 1000), while "nan", ".5" and text with no leading digits give 0.
TEST(ConfigNumber, ReadsTheLongestNumberAndTruncatesIt)
{
    struct Case {
        const char* text;
        int32_t number;
    };
    const Case cases[] = {
        {"3.9", 3}, {"-3.9", -3},         {"  42x", 42},        {"abc", 0}, {"", 0},   {"1e3", 1000},
        {"+7", 7},  {"1e99", 2147483647}, {"-1e99", INT32_MIN}, {"nan", 0}, {".5", 0}, {"2147483647.9", 2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(ConfigNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST_F(InstallerSettingsTest, ShowConfigPrintsEveryValueWithoutAWindow)
{
    WriteTestFile(disc / "Quorrel.ini", "[Settings]\nTitle=Club Manager\n[Install]\nProjectName=Club\n"
                                        "InstallDBVersion=2.5\n[Upgrade]\nUpgradeItem1=Club.exe/ProgramFiles\n"
                                        "UpgradeItem2=Club.dll/system32\nUpgradePath=upgrade\n");
    RecordInstalledProduct("Club", "/opt/club");
    QProcess install;
    install.setWorkingDirectory(QString::fromStdString(disc.path()));
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("DISPLAY");
    install.setProcessEnvironment(environment);
    install.start(INSTALL_PROGRAM, {"--show-config"});
    ASSERT_TRUE(install.waitForFinished(60000));
    EXPECT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    const std::string expected = "UseIni=Quorrel.ini\nTitle=Club Manager\n"
                                 "Information=Select 'Install', 'Upgrade' or 'Cancell'\nPackage=Marlowby2\n"
                                 "UpgradeItem1=Club.exe/ProgramFiles\nUpgradeItem2=Club.dll/system32\n"
                                 "UpgradeItemCount=2\nUpdateLabel=\nMSDELabel=\nInstallLabel=Install Programme\n"
                                 "InstallDBVersion=2\nInstallCodeVersion=0\nInstallCodeComplie=0\n"
                                 "UpgradePath=upgrade\nProjectName=Club\nComputerName=" +
                                 GetComputerName() + "\nInstallPath=/opt/club\nDiscFolder=" + disc.path() + "\n";
    EXPECT_EQ(install.readAllStandardOutput().toStdString(), expected);
}

// The s suffix keeps the zero byte inside the string literal. The report must print it as \0, and
// ProjectName after it must still be read.
TEST_F(InstallerSettingsTest, ShowConfigWritesAZeroByteEscapedAndEveryKeyAfterIt)
{
    using namespace std::string_literals;
    WriteTestFile(disc / "Quorrel.ini", "[Settings]\nTitle=Club\0Manager\n[Install]\nProjectName=Club\n"s);
    QProcess install;
    install.setWorkingDirectory(QString::fromStdString(disc.path()));
    install.start(INSTALL_PROGRAM, {"--show-config"});
    ASSERT_TRUE(install.waitForFinished(60000));
    const std::string output = install.readAllStandardOutput().toStdString();
    EXPECT_NE(output.find("\nTitle=Club\\0Manager\nInformation="), std::string::npos) << output;
    EXPECT_NE(output.find("\nProjectName=Club\nComputerName=" + GetComputerName() + "\nInstallPath=\n"),
              std::string::npos)
        << output;
}

struct QtOptionCase {
    const char* name;
    QStringList arguments;
};

void PrintTo(const QtOptionCase& c, std::ostream* out) { *out << c.name; }

class QtOptionsTest : public InstallerSettingsTest, public ::testing::WithParamInterface<QtOptionCase> {};

// Qt's own options are not the installer's: whatever the platform passes, the screen opens. It
// reads the configuration only once the window system is up, so that read shows it opened.
TEST_P(QtOptionsTest, TheScreenOpensWhateverOptionsItIsGiven)
{
    // The offscreen platform lets the child start a screen without a display. Opening Club.ini
    // shows that it got past Qt's option handling.
    WriteTestFile(disc / "Quorrel.ini", "[Settings]\nUseIni=Club.ini\n");
    WriteTestFile(disc / "Club.ini", "[Settings]\nTitle=Club\n");
    FileOpenCounter counter(disc.path());
    QProcess install;
    install.setWorkingDirectory(QString::fromStdString(disc.path()));
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    install.setProcessEnvironment(environment);
    install.start(INSTALL_PROGRAM, GetParam().arguments);
    ASSERT_TRUE(install.waitForStarted(60000));

    // The child's id lets the wait end early if the program exits on an option. The program is
    // killed afterwards because the screen never closes by itself.
    const bool opened =
        counter.WaitForOpenOf("Club.ini", static_cast<pid_t>(install.processId()), std::chrono::seconds(60));
    install.kill();
    install.waitForFinished(60000);
    EXPECT_TRUE(opened) << "ended with " << install.exitCode() << ": " << install.readAllStandardError().toStdString();
}

const QtOptionCase kQtOptionCases[] = {
    {"AnUnknownPlatform", {"-platform", "foo"}},
    {"AnotherDisplay", {"-display", ":99"}},
    {"ReverseLayout", {"-reverse"}},
    {"AStyle", {"-style", "fusion"}},
    {"AnUnknownOption", {"--frobnicate"}},
};
INSTANTIATE_TEST_SUITE_P(Options, QtOptionsTest, ::testing::ValuesIn(kQtOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct EscapeCase {
    const char* name;
    std::string value;
    std::string printed;
};

void PrintTo(const EscapeCase& c, std::ostream* out) { *out << c.name; }

class ConfigurationReportTest : public ::testing::TestWithParam<EscapeCase> {};

// Disc authors read the report line by line: a value must not be able to forge another key, and
// each printed value must stand for one value only.
TEST_P(ConfigurationReportTest, PrintsEachValueOnOneLineAndReadsBackUnambiguously)
{
    // The same value goes into two fields, so the check covers both a field in the middle of the
    // report and one near its end.
    InstallerSettings settings;
    settings.installedFolder = GetParam().value;
    settings.title = GetParam().value;
    const std::string report = ConfigurationReport(settings);

    std::vector<std::string> keys;
    // Each line's key is the text before its first '='. A value that forged a line would add a key
    // and break the expected list.
    for (size_t start = 0, end; (end = report.find('\n', start)) != std::string::npos; start = end + 1)
        keys.push_back(report.substr(start, report.find('=', start) - start));
    EXPECT_EQ(keys, (std::vector<std::string>{"UseIni", "Title", "Information", "Package", "UpgradeItemCount",
                                              "UpdateLabel", "MSDELabel", "InstallLabel", "InstallDBVersion",
                                              "InstallCodeVersion", "InstallCodeComplie", "UpgradePath", "ProjectName",
                                              "ComputerName", "InstallPath", "DiscFolder"}))
        << report;
    EXPECT_NE(report.find("\nTitle=" + GetParam().printed + "\nInformation="), std::string::npos) << report;
    EXPECT_NE(report.find("\nInstallPath=" + GetParam().printed + "\nDiscFolder="), std::string::npos) << report;
}

using namespace std::string_literals;
// A backslash is doubled, so a real zero byte (\0) and a backslash followed by the digit 0 (\\0)
// print differently.
const EscapeCase kEscapeCases[] = {
    {"PlainText", "/opt/club", "/opt/club"},
    {"ALineFeedCannotForgeAKey", "/tmp\nUpgradeItem9=evil", "/tmp\\nUpgradeItem9=evil"},
    {"ACarriageReturn", "/tmp\r/club", "/tmp\\r/club"},
    {"ABackslash", "C:\\Club", "C:\\\\Club"},
    {"AZeroByte", "Club\0Manager"s, "Club\\0Manager"},
    {"ABackslashAndAZeroDigit", "Club\\0Manager", "Club\\\\0Manager"},
};
INSTANTIATE_TEST_SUITE_P(Values, ConfigurationReportTest, ::testing::ValuesIn(kEscapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --help must exit with 0 and print exactly kInstallUsage.
TEST(InstallProgram, HelpPrintsTheUsage)
{
    QProcess install;
    install.start(INSTALL_PROGRAM, {"--help"});
    ASSERT_TRUE(install.waitForFinished(60000));
    EXPECT_EQ(install.exitCode(), 0);
    EXPECT_EQ(install.readAllStandardOutput().toStdString(), kInstallUsage);
}

struct StartCase {
    const char* name;
    std::vector<std::string> arguments;
    StartChoice choice;
};

class ChooseStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(ChooseStartTest, OpensTheScreenWhateverItIsGiven)
{
    EXPECT_EQ(ChooseStart(GetParam().arguments), GetParam().choice);
}

// Only --show-config or --help given alone changes the choice. Unknown words, autorun switches and
// --help after another argument all open the screen.
const StartCase kStartCases[] = {
    {"NoArguments", {}, StartChoice::Screen},
    {"AnUnknownWord", {"foo"}, StartChoice::Screen},
    {"AnUnknownOption", {"--frobnicate"}, StartChoice::Screen},
    {"AutorunSwitches", {"/autorun", "-s", "D:\\"}, StartChoice::Screen},
    {"HelpAfterAnotherArgument", {"foo", "--help"}, StartChoice::Screen},
    {"ShowConfig", {"--show-config"}, StartChoice::ShowConfig},
    {"Help", {"--help"}, StartChoice::Help},
};
INSTANTIATE_TEST_SUITE_P(CommandLines, ChooseStartTest, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

} // namespace quorrel
