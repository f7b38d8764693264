// The folder Tamberly opens: chosen from its command line, the user's own one made with a demo
// register on the first start, and the program started as a desktop starts it.

#include "assetrecord.h"
#include "locations.h"
#include "startfolder.h"
#include "tamberlyversion.h"
#include "testfiles.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// `argument` and `folder` are appended to the canonical fixture folder. An empty `folder` means
// the path must be refused, and an empty `problem` means the reason must be empty.
struct ArgumentCase {
    const char* name;
    const char* argument; // in the fixture's folder, which holds club/VELMOR.adb and backup.adb
    const char* folder;   // "" when refused
    const char* problem;  // part of the reason, "" when none
};

class ChooseStartFolderTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ChooseStartFolderTest, TakesAFolderOrTheRegisterInIt)
{
    TestFolder files;
    MakeFolders(files / "club");
    std::ofstream(files / "club/VELMOR.adb") << "x";
    std::ofstream(files / "backup.adb") << "x";
    // The base is resolved with canonical, so the expected paths carry no symbolic links or
    // relative parts.
    const std::string base = std::filesystem::canonical(files.path()).string() + "/";
    const StartFolder start = ChooseStartFolder(base + GetParam().argument);
    // For "club/VELMOR.adb", the expected folder is base + "club". For the refused cases, the
    // expected folder is "".
    EXPECT_EQ(start.folder, *GetParam().folder ? base + GetParam().folder : "");
    // find("") is always 0, so this check passes by itself when no problem is expected. The next
    // line then demands an empty reason.
    EXPECT_NE(start.problem.find(GetParam().problem), std::string::npos) << start.problem;
    EXPECT_EQ(start.problem.empty(), !*GetParam().problem) << start.problem;
}

// The name generator turns each case's name into the test's suffix, for example ".../a_folder".
INSTANTIATE_TEST_SUITE_P(
    StartFolder, ChooseStartFolderTest,
    ::testing::Values(ArgumentCase{"a_folder", "club", "club", ""},
                      ArgumentCase{"the_register_in_a_folder", "club/VELMOR.adb", "club", ""},
                      ArgumentCase{"a_register_file_named_otherwise", "backup.adb", "", "named otherwise"},
                      ArgumentCase{"a_missing_path", "nowhere/VELMOR.adb", "", "There is no folder or register"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartFolder, WithoutAnArgumentTheUsersDataFolder)
{
    // The data home is set only for this test. Without an argument, the folder is "Tamberly" under
    // it, and isDefault is set.
    EnvironmentScope data("XDG_DATA_HOME", "/srv/ann");
    const StartFolder start = ChooseStartFolder("");
    EXPECT_TRUE(start.isDefault);
    EXPECT_EQ(start.folder, "/srv/ann/Tamberly");
    EXPECT_EQ(DefaultRegisterFolder(), "/srv/ann/Tamberly");
}

// The program in a private home, headless, with the statements traced.
class TamberlyStart : public ::testing::Test {
protected:
    // Each run gets its own data and config homes, a trace file and the offscreen platform, so no
    // display is needed. The three removed variables would otherwise let the caller's environment
    // reach the program.
    void SetUp() override
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", QString::fromStdString(home / "data"));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(home / "config"));
        env.insert("TAMBERLY_TRACE", QString::fromStdString(home / "trace"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        for (const char* setting : {"TAMBERLY_CLASSES", "TAMBERLY_KEY_FILE", "TAMBERLY_REGISTRY_ROOT"})
            env.remove(setting);
        program.setProcessEnvironment(env);
    }

    void TearDown() override
    {
        // Waiting after kill makes the process end before the home folder is removed. The test
        // bodies also call this to end a run before reading all of its output.
        program.kill();
        program.waitForFinished();
    }

    // True once the main window has loaded its first set of assets.
    bool ShowsTheMainWindow()
    {
        // Polls for up to 60 s. The trace file is opened anew on each poll, and the check passes
        // only while the process still runs and the trace holds "SQL " followed by the all-assets
        // query.
        return QTest::qWaitFor(
            [&] {
                QFile trace(QString::fromStdString(home / "trace"));
                return program.state() == QProcess::Running && trace.open(QIODevice::ReadOnly) &&
                       trace.readAll().contains(QByteArray("SQL ") + kAllAssetsQuery);
            },
            60000);
    }

    std::string WorkingFolder() const
    {
        char folder[4096];
        const std::string link = "/proc/" + std::to_string(program.processId()) + "/cwd";
        // Reads the program's working folder from the /proc link. readlink adds no NUL, so the
        // returned length is used. A failed read gives "".
        const ssize_t size = readlink(link.c_str(), folder, sizeof folder - 1);
        return size > 0 ? std::string(folder, static_cast<size_t>(size)) : "";
    }

    TestFolder home;
    QProcess program;
};

TEST_F(TamberlyStart, WithoutAFolderItMakesTheDemoInTheUsersFolderOnceAndOpensIt)
{
    program.start(TAMBERLY_PROGRAM, {});
    ASSERT_TRUE(ShowsTheMainWindow()) << program.readAllStandardError().toStdString();
    const std::string folder = home / "data/Tamberly";
    EXPECT_EQ(WorkingFolder(), folder);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "/VELMOR.adb")));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "/RIVERSIDE.browse")));
    // Ending the first run lets its whole standard output be read before the check.
    TearDown();
    EXPECT_TRUE(program.readAllStandardOutput().contains("Created the demo register"));

    // Removing the trace keeps the second wait from passing on the first run's lines. The second
    // start must open the window without making the demo again.
    QFile::remove(QString::fromStdString(home / "trace"));
    program.start(TAMBERLY_PROGRAM, {});
    ASSERT_TRUE(ShowsTheMainWindow());
    EXPECT_FALSE(program.readAllStandardOutput().contains("Created the demo register"));
}

TEST_F(TamberlyStart, ARegisterFileOpensInItsFolder)
{
    MakeFolders(home / "club");
    ASSERT_EQ(QProcess::execute(TAMBERLY_DB, {"create", QString::fromStdString(home / "club/VELMOR.adb")}), 0);
    program.start(TAMBERLY_PROGRAM, {QString::fromStdString(home / "club/VELMOR.adb")});
    ASSERT_TRUE(ShowsTheMainWindow()) << program.readAllStandardError().toStdString();
    EXPECT_EQ(WorkingFolder(), home / "club");
    // Opening a given register must leave the default data folder uncreated.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(home / "data/Tamberly")));
}

TEST(TamberlyProgram, HelpAndVersionNeedNoScreen)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An unknown platform name makes any start of the graphical part fail. So exit code 0 shows
    // that --version and --help are answered without it.
    env.insert("QT_QPA_PLATFORM", "no-such-platform");
    program.setProcessEnvironment(env);
    program.start(TAMBERLY_PROGRAM, {"--version"});
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput().toStdString(), std::string("Tamberly ") + kTamberlyVersion + "\n");
    program.start(TAMBERLY_PROGRAM, {"--help"});
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(program.readAllStandardOutput().startsWith("Usage: Tamberly [FOLDER]"));
}

} // namespace
