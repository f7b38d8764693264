// tamberly-db due, run as cron would run it: each form on the demo register, and its exit codes.

#include "demoregister.h"
#include "registerfile.h"
#include "runtool.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary folder, with the register at club.adb inside it. Read returns
// an empty array for a file that is missing, so a missing file fails the comparison instead of
// stopping the test.
class DueCommand : public ::testing::Test {
protected:
    QByteArray Read(const QString& name) const
    {
        QFile f(dir.path() + "/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString Out(const char* name) const { return dir.path() + "/" + name; }

    QTemporaryDir dir;
    QString file = dir.path() + "/club.adb";
};

// The three forms are tied together by the line count of the text form. Text has two heading lines
// plus one line per item. The CSV has one heading row plus one row per item, so it has one line
// fewer. For example, 10 text lines mean 8 items and therefore 9 CSV rows.
TEST_F(DueCommand, WritesTextCsvAndCalendarOfTheSameItemsOnTheDemoRegister)
{
    std::string error;
    ASSERT_TRUE(CreateDemoRegister(file.toStdString(), {60, ""}, error)) << error;
    const RunResult text = RunTool({"due", file, "--text"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out.rfind("Overdue (", 0), 0u) << text.out;
    EXPECT_NE(text.out.find("\nDue within 60 days ("), std::string::npos) << text.out;
    const auto lines = std::count(text.out.begin(), text.out.end(), '\n');

    const RunResult csv = RunTool({"due", file, "--csv", Out("due.csv")});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    // CSV rows end in CRLF, which is why they are counted by "\r\n".
    EXPECT_TRUE(Read("due.csv").startsWith("Status,Kind,Tag,Description,Department,Holder,Supplier,"));
    EXPECT_EQ(Read("due.csv").count("\r\n"), lines - 1); // headings for the two text headings
    // More than four text lines guarantees the comparisons above were made with real items and not
    // only headings.
    EXPECT_GT(lines, 4) << "the demo has tests due";

    // With --within 30 the calendar holds at most the 60-day items, which number the text lines
    // minus the two headings.
    const RunResult ics = RunTool({"due", file, "--within", "30", "--ics", Out("due.ics")});
    ASSERT_EQ(ics.exitCode, 0) << ics.err;
    EXPECT_TRUE(Read("due.ics").startsWith("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"));
    EXPECT_LE(Read("due.ics").count("BEGIN:VEVENT"), lines - 2);
    EXPECT_GT(Read("due.ics").count("BEGIN:VEVENT"), 0);
    EXPECT_NE(ics.out.find("items to " + Out("due.ics").toStdString()), std::string::npos) << ics.out;
}

// A register with no assets must still exit 0 in every form, so a cron job does not report an
// error on a quiet day. With --mail and nothing due, nothing is sent.
TEST_F(DueCommand, NothingDueIsNoFailure)
{
    std::string error;
    ASSERT_TRUE(CreateRegister(file.toStdString(), error)) << error;
    const RunResult run = RunTool({"due", file, "--text"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Overdue (0)\nDue within 60 days (0)\n");
    const RunResult mail = RunTool({"due", file, "--mail"});
    EXPECT_EQ(mail.exitCode, 0) << mail.err;
    EXPECT_EQ(mail.out, "Nothing is due; no mail was sent.\n");
}

// Exit code 2 is for mistakes in the command line. Exit code 1 is for failures at run time: a
// missing register, an output that cannot be written, or no mail address.
struct ExitCase {
    const char* name;
    QStringList arguments; // after "due"; FILE and OUT stand for the register and a file beside it
    int exitCode;
    const char* message;
};

class DueCommandExit : public DueCommand, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(DueCommandExit, SaysWhatIsWrong)
{
    std::string error;
    ASSERT_TRUE(CreateRegister(file.toStdString(), error)) << error;
    // FILE and OUT are swapped for paths inside the test folder. Any other argument has DIR
    // replaced in a copy, because the parameter itself is const.
    QStringList arguments{"due"};
    for (const QString& argument : GetParam().arguments)
        arguments << (argument == "FILE"  ? file
                      : argument == "OUT" ? Out("due.csv")
                                          : QString(argument).replace("DIR", dir.path()));
    const RunResult run = RunTool(arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DueCommandExit,
    testing::Values(ExitCase{"no_form", {"FILE"}, 2, "Give one of --text"},
                    ExitCase{"two_forms", {"FILE", "--text", "--csv", "OUT"}, 2, "Give one of --text"},
                    ExitCase{"always_without_mail", {"FILE", "--text", "--always"}, 2, "--always goes with --mail"},
                    ExitCase{"days_not_a_number", {"FILE", "--within", "soon", "--text"}, 2, "not soon"},
                    ExitCase{"no_days", {"FILE", "--text", "--within"}, 2, "--within needs a value"},
                    ExitCase{"unknown_option", {"FILE", "--html"}, 2, "Unknown option --html"},
                    ExitCase{"missing_register", {"DIR/none.adb", "--text"}, 1, "none.adb"},
                    ExitCase{"unwritable_output", {"FILE", "--csv", "DIR/no/such/folder.csv"}, 1, "folder.csv"},
                    ExitCase{"no_addresses", {"FILE", "--mail", "--always"}, 1, "ReminderTo holds no mail address"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
