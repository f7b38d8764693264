// tamberly-db due --mail through Debian's msmtp to a private SMTP server on loopback.

#include "runtool.h"
#include "smtpsink.h"
#include "tempregister.h"

#include <QProcessEnvironment>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// One asset overdue whose description tries to add a header, one due in a fortnight.
const char kAssets[] = R"sql(
INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Last_Test, Test_Valid_Period) VALUES
    (1, 'D-1', 'Drill' || char(13, 10) || 'Bcc: thief@else.example', datetime('now', 'localtime', '-20 days'), 10),
    (2, 'K-2', 'Kettle', datetime('now', 'localtime', '-10 days'), 24);
)sql";

// SetUp stops at once if the SMTP sink failed to start. It then stores two recipients and a sender
// in the register's settings.
class DueMail : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sink.Started());
        SetAddresses("care@club.example, keeper@club.example");
    }
    void SetAddresses(const std::string& to)
    {
        // Every Reminder setting is deleted first, so calling this again replaces the rows instead
        // of adding more.
        reg.exec("DELETE FROM Settings WHERE Setting LIKE 'Reminder%';"
                 "INSERT INTO Settings (Setting, Value) VALUES ('ReminderTo', '" +
                 to + "'), ('ReminderFrom', 'register@club.example');");
    }
    RunResult Due(QStringList more = {}) const
    {
        // The environment is kept as it is, except that TAMBERLY_SENDMAIL points the tool at the
        // sink's sendmail command. Extra arguments are appended after --mail.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TAMBERLY_SENDMAIL", QString::fromStdString(sink.SendmailCommand()));
        return RunTool(QStringList{"due", QString::fromStdString(reg.path()), "--mail"} + more, "", env);
    }

    SmtpSink sink;
    TempRegister reg;
};

// Returns the first header with this name, or "" when there is none. A missing header therefore
// fails an equality check instead of throwing.
std::string Header(const ReceivedMail& mail, const std::string& name)
{
    for (const auto& [key, value] : mail.headers)
        if (key == name)
            return value;
    return "";
}

// The Drill description contains CR LF followed by "Bcc:". It must not become a header or a
// recipient. In the text part the line break appears as two spaces. In the CSV it stays inside a
// quoted field, so the CSV has four newlines: the heading, two rows, and one inside that field.
TEST_F(DueMail, SendsTheListAsTextAndCsvToTheSettingsAddressesOnly)
{
    reg.exec(kAssets);
    const RunResult run = Due();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Mailed 2 items to 2 addresses\n");
    ASSERT_EQ(sink.Received(), 1);
    const ReceivedMail mail = sink.Read(1);
    // Only the two addresses from ReminderTo receive the mail; the address in the description does
    // not.
    EXPECT_EQ(mail.recipients, (std::vector<std::string>{"care@club.example", "keeper@club.example"}));
    EXPECT_EQ(mail.defects, 0);
    EXPECT_EQ(Header(mail, "From"), "register@club.example");
    EXPECT_EQ(Header(mail, "To"), "care@club.example, keeper@club.example");
    EXPECT_EQ(Header(mail, "Subject"), "Safety tests: 1 overdue, 1 due within 60 days");
    for (const auto& [name, value] : mail.headers) {
        EXPECT_NE(name, "Bcc");
        EXPECT_EQ(value.find("thief"), std::string::npos) << name;
    }
    ASSERT_EQ(mail.parts.size(), 2u);
    EXPECT_EQ(mail.parts[0].type, "text/plain");
    EXPECT_NE(mail.parts[0].content.find("Overdue (1)\n"), std::string::npos) << mail.parts[0].content;
    EXPECT_NE(mail.parts[0].content.find("D-1        Drill  Bcc: thief@else.example;"), std::string::npos)
        << mail.parts[0].content;
    EXPECT_EQ(mail.parts[1].type, "text/csv");
    EXPECT_EQ(mail.parts[1].filename, "due.csv");
    const std::string& csv = mail.parts[1].content;
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4) << csv; // headings, two rows, one inside a field
    EXPECT_NE(csv.find("overdue,test,D-1,\"Drill\r\nBcc: thief@else.example\""), std::string::npos) << csv;
    EXPECT_NE(csv.find("due,test,K-2,Kettle,"), std::string::npos) << csv;
}

// With nothing due, a plain --mail run sends nothing. Adding --always sends a mail anyway, and its
// subject shows zero counts.
TEST_F(DueMail, NothingDueSendsNothingUnlessAlwaysIsGiven)
{
    const RunResult quiet = Due();
    EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(sink.Received(), 0);
    const RunResult always = Due({"--always"});
    ASSERT_EQ(always.exitCode, 0) << always.err;
    ASSERT_EQ(sink.Received(), 1);
    EXPECT_EQ(Header(sink.Read(1), "Subject"), "Safety tests: 0 overdue, 0 due within 60 days");
}

// An address setting containing CR LF is refused as a whole, with exit code 1. Nothing reaches the
// sink, not even mail for the valid address before the break.
TEST_F(DueMail, AnAddressSettingThatHidesAHeaderSendsNothing)
{
    reg.exec(kAssets);
    reg.exec("UPDATE Settings SET Value = 'care@club.example' || char(13, 10) || 'Bcc: thief@else.example' "
             "WHERE Setting = 'ReminderTo'");
    const RunResult run = Due();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("ReminderTo holds something that is no mail address"), std::string::npos) << run.err;
    EXPECT_EQ(sink.Received(), 0);
}

// Once the sink is stopped, msmtp cannot connect. The tool must name the transport it ran and pass
// on msmtp's own error text.
TEST_F(DueMail, ATransportThatFailsGivesExitOneAndItsMessage)
{
    reg.exec(kAssets);
    sink.Stop(); // nothing listens on the port now
    const RunResult run = Due();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("The mail transport /usr/bin/msmtp failed"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("msmtp:"), std::string::npos) << run.err;
}

} // namespace
