/*
 * Checks InstallPrerequisites, which picks the redistributables a Windows version needs from its
 * family and version numbers, logs each check to MBInstLog.txt in the system folder, asks a dialog
 * callback before starting an installer from the disc, and returns whether everything needed ended
 * up in place. PrerequisiteBench makes a disc of shell-script installers that record their
 * arguments in ran.txt and leave the marker files the checks look for. Each run's log, the
 * installers started and the dialogs answered are then compared with a table of cases.
 */
#include "prerequisites.h"
#include "testfiles.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>

namespace quorrel {

namespace {

// A redistributable installer stand-in: notes its name and arguments in ran.txt beside it and
// leaves the marker that a real one would leave in the system folder.
std::string FakeInstaller(const std::string& name, const std::string& marker)
{
    // Running DCOM98.exe /Q appends "DCOM98.exe [/Q]" to ran.txt, bracketing each argument so that
    // spaces inside one stay visible. It then makes the marker under QUORREL_TEST_SYSTEM, so a
    // later check finds it.
    return "#!/bin/sh\n{ printf '%s' \"" + name +
           "\"; for a in \"$@\"; do printf ' [%s]' \"$a\"; done; echo; } >> "
           "\"$(dirname \"$0\")/ran.txt\"\nmkdir -p \"$(dirname \"$QUORREL_TEST_SYSTEM/" +
           marker + "\")\" && touch \"$QUORREL_TEST_SYSTEM/" + marker + "\"\n";
}

using F = PlatformVersion::Family;

struct PrerequisiteCase {
    const char* name;
    F family;
    int major;
    int minor;
    std::vector<std::string> markers; // present in the system folder before the run
    std::vector<bool> answers;        // to dialog 102, in order
    bool result;
    std::vector<std::string> log; // "%S" stands for the system folder
    std::vector<std::string> ran;
};

// A fresh disc with the three fake installers and an empty system folder.
class PrerequisiteBench {
public:
    PrerequisiteBench()
    {
        MakeTestFolder(system);
        WriteTestFile(disc / "DCOM95.exe", FakeInstaller("DCOM95.exe", "DCOM95/License.txt"), 0755);
        WriteTestFile(disc / "DCOM98.exe", FakeInstaller("DCOM98.exe", "DCOM98/License.txt"), 0755);
        WriteTestFile(disc / "MDAC_TYP.EXE", FakeInstaller("MDAC_TYP.EXE", "redist.rsp"), 0755);
    }

    bool Run(const PrerequisiteCase& c)
    {
        // A marker ending in / makes only its folder; "DCOM95/" gives an empty DCOM95 folder with
        // no License.txt inside.
        for (const auto& marker : c.markers) {
            if (marker.find('/') != std::string::npos)
                MakeTestFolder(system + "/" + marker.substr(0, marker.find_last_of('/')));
            if (marker.back() != '/')
                WriteTestFile(system + "/" + marker, "");
        }
        answersLeft = c.answers;
        // Each dialog takes the next scripted answer; a dialog beyond the script fails the test
        // and counts as declined.
        PrerequisiteSystem prerequisites{{c.family, c.major, c.minor}, system, {disc.path()}, [this] {
                                             EXPECT_FALSE(answersLeft.empty()) << "one dialog too many";
                                             if (answersLeft.empty())
                                                 return false;
                                             const bool answer = answersLeft.front();
                                             answersLeft.erase(answersLeft.begin());
                                             return answer;
                                         }};
        return InstallPrerequisites(prerequisites);
    }

    std::vector<std::string> LogLines() const
    {
        std::vector<std::string> lines;
        std::istringstream log(ReadTestFile(system + "/MBInstLog.txt").value_or(""));
        for (std::string line; std::getline(log, line);) {
            // Every entry is written with a trailing space, stripped here so the table lists plain
            // text; a missing log gives no lines.
            EXPECT_TRUE(line.ends_with(" ")) << "each entry ends with a space: " << line;
            lines.push_back(line.substr(0, line.size() - 1));
        }
        return lines;
    }

    std::vector<std::string> Expanded(const std::vector<std::string>& lines) const
    {
        std::vector<std::string> expanded;
        for (auto line : lines) {
            if (line.starts_with("%S"))
                line = system + line.substr(2);
            expanded.push_back(line);
        }
        return expanded;
    }

    std::vector<std::string> Ran() const
    {
        std::vector<std::string> lines;
        std::istringstream ran(ReadTestFile(disc / "ran.txt").value_or(""));
        for (std::string line; std::getline(ran, line);)
            lines.push_back(line);
        return lines;
    }

    TestFolder disc;
    TestFolder windows;
    // Members are initialised in declaration order, so windows must stay above system, and system
    // above systemForFakes, which hands it to the fake installers as QUORREL_TEST_SYSTEM.
    std::string system = windows / "system32";
    EnvironmentScope systemForFakes{"QUORREL_TEST_SYSTEM", system};
    std::vector<bool> answersLeft;
};

// The fake records this as two arguments, /Q and "/C:dasetup /N " with its trailing space, so the
// quotes group the second argument and are not passed on.
const std::string kMdacLine = "MDAC_TYP.EXE /Q /C:\"dasetup /N \"";
const std::string kMdacRan = "MDAC_TYP.EXE [/Q] [/C:dasetup /N ]";

TEST(InstallPrerequisites, LogsChecksAndRunsTheInstallersEachVersionNeeds)
{
    // From the rows: XP, ME and the unlisted versions check nothing. Windows 95 and 98 check
    // redist.rsp and their DCOM License.txt, while NT 4 checks only redist.rsp. When both are
    // missing, DCOM is installed before the data-access installer, so the first answer goes to
    // DCOM. A declined dialog returns false with no Complete line.
    const PrerequisiteCase cases[] = {
        {"Windows XP", F::NT, 5, 1, {}, {}, true, {"Test", "Win XP"}, {}},
        {"Windows 2000", F::NT, 5, 0, {}, {}, true, {"Test", "Win 2000", "Complete"}, {}},
        {"Windows ME", F::Consumer, 4, 90, {}, {}, true, {"Test", "Win ME"}, {}},
        {"unlisted NT 6.0", F::NT, 6, 0, {}, {}, true, {"Test", "Complete"}, {}},
        {"unlisted NT 5.2", F::NT, 5, 2, {}, {}, true, {"Test", "Complete"}, {}},
        {"Windows 95 with both markers",
         F::Consumer,
         4,
         0,
         {"redist.rsp", "DCOM95/License.txt"},
         {},
         true,
         {"Test", "Win 95", "%S/redist.rsp", "File Exists", "%S/DCOM95/License.txt", "Exists", "Complete"},
         {}},
        {"NT 4 without the data-access marker, declined",
         F::NT,
         4,
         0,
         {},
         {false},
         false,
         {"Test", "Win NT", "%S/redist.rsp"},
         {}},
        {"NT 4 without the data-access marker, confirmed",
         F::NT,
         4,
         0,
         {},
         {true},
         true,
         {"Test", "Win NT", "%S/redist.rsp", kMdacLine, "Complete"},
         {kMdacRan}},
        {"Windows 98 lacking both, confirmed twice",
         F::Consumer,
         4,
         10,
         {},
         {true, true},
         true,
         {"Test", "Win 98", "%S/redist.rsp", "%S/DCOM98/License.txt", "Not Exists", "DCOM98.exe /Q ", kMdacLine,
          "Complete"},
         {"DCOM98.exe [/Q]", kMdacRan}},
        {"Windows 98 lacking both, second declined",
         F::Consumer,
         4,
         10,
         {},
         {true, false},
         false,
         {"Test", "Win 98", "%S/redist.rsp", "%S/DCOM98/License.txt", "Not Exists", "DCOM98.exe /Q "},
         {"DCOM98.exe [/Q]"}},
        {"Windows 95 with an empty marker folder, declined",
         F::Consumer,
         4,
         0,
         {"redist.rsp", "DCOM95/"},
         {false},
         false,
         {"Test", "Win 95", "%S/redist.rsp", "File Exists", "%S/DCOM95/License.txt", "Not Exists"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh bench per case keeps one case's markers, log and ran.txt out of the next.
        PrerequisiteBench bench;
        EXPECT_EQ(bench.Run(c), c.result);
        EXPECT_EQ(bench.LogLines(), bench.Expanded(c.log));
        EXPECT_EQ(bench.Ran(), c.ran);
        EXPECT_TRUE(bench.answersLeft.empty()) << "dialogs not shown: " << bench.answersLeft.size();
    }
}

TEST(InstallPrerequisites, StopsWhenTheDataAccessInstallerCannotBeStarted)
{
    PrerequisiteBench bench;
    // With the data-access installer gone, a confirmed run logs its command line, then returns
    // false without Complete.
    std::remove((bench.disc / "MDAC_TYP.EXE").c_str());
    const PrerequisiteCase c{"", F::NT, 4, 0, {}, {true}, false, {}, {}};
    EXPECT_FALSE(bench.Run(c));
    EXPECT_EQ(bench.LogLines(), bench.Expanded({"Test", "Win NT", "%S/redist.rsp", kMdacLine}));
}

TEST(InstallPrerequisites, ASecondRunFindsWhatTheFirstInstalled)
{
    PrerequisiteBench bench;
    const PrerequisiteCase c{"", F::Consumer, 4, 0, {}, {true, true}, true, {}, {}};
    // The fake installers leave both markers, so the second run asks nothing and starts nothing.
    ASSERT_TRUE(bench.Run(c));
    const PrerequisiteCase again{"", F::Consumer, 4, 0, {}, {}, true, {}, {}};
    EXPECT_TRUE(bench.Run(again));
    EXPECT_EQ(bench.Ran(), (std::vector<std::string>{"DCOM95.exe [/Q]", kMdacRan}));
    const auto log = bench.LogLines();
    // Both runs append to the same log, so its last seven lines are the second run's; the size
    // check keeps log.end() - 7 in range.
    ASSERT_GE(log.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 7, log.end()),
              bench.Expanded(
                  {"Test", "Win 95", "%S/redist.rsp", "File Exists", "%S/DCOM95/License.txt", "Exists", "Complete"}));
}

TEST(WriteInstallLog, AppendsWholeLinesAndLosesOnlyTheEntryWhenItCannotWrite)
{
    TestFolder system;
    // A 300-character entry must come out whole on one line, ending with the same space and line
    // break as a short one.
    const std::string longText(300, 'x');
    EXPECT_TRUE(WriteInstallLog(system.path(), "Test"));
    EXPECT_TRUE(WriteInstallLog(system.path(), longText));
    EXPECT_EQ(ReadTestFile(system / "MBInstLog.txt"), "Test \n" + longText + " \n");
    // Writing into a system folder that does not exist reports false.
    EXPECT_FALSE(WriteInstallLog(system / "missing-folder", "Test"));
}

} // namespace

} // namespace quorrel
