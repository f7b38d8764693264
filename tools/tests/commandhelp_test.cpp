// tamberly-db's own words about itself: --help, --version, and the shell completion made from the
// same command table.

#include "commandhelp.h"
#include "tamberlyversion.h"

#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Runs the program and waits up to a minute for it. A crash is reported as exit code -1, so a
// crashed run can never pass as a success with code 0. Only standard output is returned, so
// anything the program writes to standard error plays no part in the comparisons.
std::string Output(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::CrashExit ? -1 : process.exitCode();
    return process.readAllStandardOutput().toStdString();
}

TEST(CommandHelp, VersionAndHelpGoToStandardOutputAndSucceed)
{
    int exitCode = -1;
    // The version must be this exact line, newline included, on standard output and not on
    // standard error.
    EXPECT_EQ(Output(TAMBERLY_DB, {"--version"}, &exitCode),
              std::string("tamberly-db (Tamberly) ") + kTamberlyVersion + "\n");
    EXPECT_EQ(exitCode, 0);
    const std::string help = Output(TAMBERLY_DB, {"--help"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    // Each entry of the command table must appear in the help as "tamberly-db NAME ARGUMENTS", so
    // the help text cannot drift from the table. A failure prints the name of the command that is
    // missing.
    for (const CommandHelp& command : Commands())
        EXPECT_NE(help.find(std::string("tamberly-db ") + command.name + " " + command.arguments), std::string::npos)
            << command.name;
    // The help must also explain the exit statuses, which scripts and cron depend on.
    EXPECT_NE(help.find("Exit status:"), std::string::npos);
}

struct CompletionCase {
    const char* name;
    const char* line; // what is typed before the cursor
    // Expected completions in sorted order, because the bash side pipes its reply through sort.
    std::vector<std::string> offered;
};

// The completion, run by bash in a folder holding one file, "club.adb".
class Completion : public ::testing::TestWithParam<CompletionCase> {
protected:
    // Each call makes a new folder holding only club.adb, so the file-name completions are
    // predictable. The completion script is written from the generator's standard output. Bash
    // then sources it and calls _tamberly_db with the cursor set to the end of the line. Under
    // bash -c, $0 is the script path and $1 is the typed line.
    static std::vector<std::string> Offered(const std::string& line)
    {
        QTemporaryDir folder;
        std::ofstream(folder.filePath("club.adb").toStdString()) << "x";
        const QString script = folder.filePath("tamberly-db.bash");
        QProcess generator;
        generator.setStandardOutputFile(script);
        generator.start(TAMBERLY_DB_COMPLETION, {});
        EXPECT_TRUE(generator.waitForFinished(60000));
        QProcess bash;
        bash.setWorkingDirectory(folder.path());
        // When COMPREPLY is empty, printf still prints one empty line, and that line is dropped
        // below. The expected result for that case is therefore {}.
        bash.start("bash", {"-c",
                            "source \"$0\" && COMP_LINE=$1 && COMP_POINT=${#COMP_LINE} && _tamberly_db && "
                            "printf '%s\\n' \"${COMPREPLY[@]}\" | sort",
                            script, QString::fromStdString(line)});
        EXPECT_TRUE(bash.waitForFinished(60000));
        // Any bash error while sourcing or completing fails the case, even if the offered words
        // happen to match.
        EXPECT_EQ(bash.readAllStandardError().toStdString(), "");
        std::vector<std::string> offered;
        for (const QByteArray& word : bash.readAllStandardOutput().split('\n'))
            if (!word.isEmpty())
                offered.push_back(word.toStdString());
        return offered;
    }
};

TEST_P(Completion, OffersTheWordsThatFitWhereTheCursorIs) { EXPECT_EQ(Offered(GetParam().line), GetParam().offered); }

// A trailing space means the word being completed is empty. In "every_list_code" that is why every
// list code is offered. In "an_option_value_is_no_argument", nothing is offered because "20" is
// taken as the value of --assets, so no further argument is expected.
INSTANTIATE_TEST_SUITE_P(
    TamberlyDb, Completion,
    ::testing::Values(
        CompletionCase{"a_command", "tamberly-db s", {"set-secret", "sql", "sync"}},
        CompletionCase{"the_register_file", "tamberly-db backup c", {"club.adb"}},
        CompletionCase{"a_list_code", "tamberly-db list club.adb M", {"MAINTCE:"}},
        CompletionCase{"every_list_code",
                       "tamberly-db list club.adb ",
                       {"ASSETS:", "ASTTYP:", "CERTCTE:", "DEPTMT:", "MAINTCE:", "PERSON:", "STATUS:", "SUPPLR:"}},
        CompletionCase{"options_after_a_code_with_its_colon",
                       "tamberly-db list club.adb CERTCTE: --",
                       {"--asset", "--csv", "--pdf", "--raw", "--search"}},
        CompletionCase{"an_option_takes_a_file", "tamberly-db list club.adb PERSON: --csv c", {"club.adb"}},
        CompletionCase{"an_option_value_is_no_argument", "tamberly-db demo club.adb --assets 20 ", {}},
        CompletionCase{"a_flag", "tamberly-db netfind club.adb RIVERSIDE --d", {"--dry-run"}},
        CompletionCase{"help_and_version", "tamberly-db --v", {"--version"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
