// The reminder mail: only checked addresses and our own words in its headers.

#include "remindermail.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

// One address case: a name that becomes the test name, the text, and whether IsMailAddress must
// accept it.
struct AddressCase {
    const char* name;
    const char* text;
    bool valid;
};

class MailAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(MailAddress, IsCheckedBeforeItReachesAHeader) { EXPECT_EQ(IsMailAddress(GetParam().text), GetParam().valid); }

// The rejected cases cover CR LF and bare LF injections, a display name, a colon, an empty local
// part, a double dot and two '@'.
INSTANTIATE_TEST_SUITE_P(
    Cases, MailAddress,
    testing::Values(AddressCase{"plain", "care@club.example", true}, AddressCase{"plus", "a.b+due@x-y.example", true},
                    AddressCase{"line_break", "a@b.example\r\nBcc: c@d.example", false},
                    AddressCase{"bare_newline", "a@b.example\nBcc:c@d.example", false},
                    AddressCase{"display_name", "Club <a@b.example>", false},
                    AddressCase{"no_at", "club.example", false}, AddressCase{"empty_local", "@b.example", false},
                    AddressCase{"double_dot", "a..b@c.example", false}, AddressCase{"colon", "bcc:a@b.example", false},
                    AddressCase{"two_ats", "a@b@c.example", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MailAddresses, AreReadFromASettingBySeparator)
{
    std::vector<std::string> addresses;
    std::string error;
    // The blank after the comma is also a separator, so it never becomes part of the next address.
    EXPECT_TRUE(ReadMailAddresses("a@b.example, c@d.example;e@f.example", "ReminderTo", addresses, error));
    EXPECT_EQ(addresses, (std::vector<std::string>{"a@b.example", "c@d.example", "e@f.example"}));
    // The CR LF setting fails, and its error quotes the bad word without the newline.
    EXPECT_FALSE(ReadMailAddresses("a@b.example\r\nBcc: c@d.example", "ReminderTo", addresses, error));
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_NE(error.find("ReminderTo"), std::string::npos);
    // A lone blank gives no words, so the error is the one for an empty list.
    EXPECT_FALSE(ReadMailAddresses(" ", "ReminderTo", addresses, error));
    EXPECT_EQ(error, "The setting ReminderTo holds no mail address.");
}

TEST(ReminderMailMessage, KeepsRegisterTextOutOfTheHeaders)
{
    ReminderMail mail;
    mail.from = "register@club.example";
    // The bad address is left out of To; the message is still built.
    mail.to = {"care@club.example", "bad\r\nBcc: thief@else.example"};
    mail.subject = "Tests due\r\nBcc: thief@else.example";
    mail.text = "Drill\r\nBcc: thief@else.example\r\n";
    mail.csv = "Tag,Description\r\nA1,\"Drill\r\nBcc: thief@else.example\"\r\n";
    mail.csvName = "due\".csv\r\nX: y";
    mail.date = 1773144000;
    const std::string message = ReminderMailMessage(mail);
    // The headers up to and including the CR LF that ends the last one, stopping before the blank
    // line.
    const std::string head = message.substr(0, message.find("\r\n\r\n") + 2);
    EXPECT_EQ(head, "From: register@club.example\r\n"
                    "To: care@club.example\r\n"
                    "Subject: Tests dueBcc: thief@else.example\r\n"
                    "Date: Tue, 10 Mar 2026 12:00:00 +0000\r\n"
                    "MIME-Version: 1.0\r\n"
                    "Content-Type: multipart/mixed; boundary=\"=_tamberly-due_\"\r\n");
    // The only plain "thief" is in the Subject, where the removed CR LF keeps it on one line; the
    // text and CSV parts carry it only in base64.
    EXPECT_EQ(message.find("thief"), head.find("thief")); // elsewhere only base64
    EXPECT_NE(message.find("filename=\"due.csvX: y\""), std::string::npos);
    // The 32-byte text encodes to 44 base64 characters, under one 76-character line, so its
    // encoding appears in the message unbroken.
    EXPECT_NE(message.find(QByteArray("Drill\r\nBcc: thief@else.example\r\n").toBase64().toStdString()),
              std::string::npos);
}

} // namespace
