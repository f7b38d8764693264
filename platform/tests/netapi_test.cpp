/*
 * Checks the browse-list text format and the network calls answered from it. ParseBrowseList turns
 * tab-separated computer and user lines into two lists plus per-line diagnostics, and
 * BrowseListLine writes entries back in that form. NetServerEnum and NetQueryDisplayInformation
 * read a domain's .browse file from the folder named by TAMBERLY_NETWORK_ROOT and answer in
 * batches with Windows-style status numbers. Host lookup and system message texts are checked at
 * the end.
 */
#include "browselist.h"
#include "captureddiagnostics.h"
#include "hostlookup.h"
#include "netapi.h"
#include "systemmessages.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

// ---- Reading browse lists ----

TEST(BrowseList, ReadsComputersAndUsersInOrderAndPassesOverCommentsAndBlankLines)
{
    // Keywords match without regard to case, lines starting with # and blank lines are skipped,
    // and the comment field may be left off. The type field takes hex or signed decimal:
    // -2147483648 comes back as its 32-bit pattern, 0x80000000.
    const BrowseList list = ParseBrowseList("# the club\n"
                                            "\n"
                                            "computer\tGYM-PC01\t500\t5\t1\t0x11003\tGym desk\n"
                                            "user\tjmorgan\tJenny Morgan\t0x201\t1103\tSecretary\n"
                                            "COMPUTER\t\\\\OFFICE\t500\t6\t0\t-2147483648\n",
                                            "club.browse");
    ASSERT_EQ(list.computers.size(), 2u);
    EXPECT_EQ(list.computers[0].name, "GYM-PC01");
    EXPECT_EQ(list.computers[0].platformId, 500u);
    EXPECT_EQ(list.computers[0].versionMajor, 5u);
    EXPECT_EQ(list.computers[0].versionMinor, 1u);
    EXPECT_EQ(list.computers[0].type, 0x11003u);
    EXPECT_EQ(list.computers[0].comment, "Gym desk");
    // Leading backslashes in a computer name are kept as part of the name.
    EXPECT_EQ(list.computers[1].name, "\\\\OFFICE");
    EXPECT_EQ(list.computers[1].type, 0x80000000u);
    EXPECT_EQ(list.computers[1].comment, "");
    ASSERT_EQ(list.users.size(), 1u);
    EXPECT_EQ(list.users[0].fullName, "Jenny Morgan");
    EXPECT_EQ(list.users[0].flags, 0x201u);
    EXPECT_EQ(list.users[0].userId, 1103u);
    EXPECT_TRUE(list.diagnostics.empty());
}

TEST(BrowseList, KeepsNamesAndCommentsVerbatim)
{
    // The comment is the last field and takes the rest of the line, tab included; only the
    // trailing CR of the CRLF ending is dropped.
    const std::string comment = "O'Neil's [bar] #2 -- caf\xC3\xA9\tsecond tab";
    const BrowseList list =
        ParseBrowseList("computer\tCAF\xC3\x89-O'NEIL\t500\t5\t1\t3\t" + comment + "\r\n", "club.browse");
    ASSERT_EQ(list.computers.size(), 1u);
    EXPECT_EQ(list.computers[0].name, "CAF\xC3\x89-O'NEIL");
    EXPECT_EQ(list.computers[0].comment, comment);
}

TEST(BrowseList, ReadsWindowsUnicodeAndAnsiFiles)
{
    // The same line encoded by Utf16WindowsText must come out as the UTF-8 text it started from.
    const BrowseList unicode =
        ParseBrowseList(Utf16WindowsText(QString::fromUtf8("computer\tB\xC3\x9CRO\t500\t5\t1\t3\tK\xC3\xBC"
                                                           "che\n")),
                        "unicode.browse");
    ASSERT_EQ(unicode.computers.size(), 1u);
    EXPECT_EQ(unicode.computers[0].name, "B\xC3\x9CRO");
    EXPECT_EQ(unicode.computers[0].comment, "K\xC3\xBC"
                                            "che");
    // Bytes that are not valid UTF-8 are read as Windows-1252, so the ANSI comment must come back
    // as the same UTF-8 text as the UTF-16 file.
    const BrowseList ansi = ParseBrowseList("computer\tB\xDCRO\t500\t5\t1\t3\tK\xFC"
                                            "che\n",
                                            "ansi.browse");
    ASSERT_EQ(ansi.computers.size(), 1u);
    EXPECT_EQ(ansi.computers[0].comment, "K\xC3\xBC"
                                         "che");
}

TEST(BrowseList, DecodesEachLineOnItsOwnAndNamesThoseReadAsWindows1252)
{
    const BrowseList list = ParseBrowseList("computer\tCAFE\t500\t5\t1\t3\tO'Reilly \xE2\x80\x93 caf\xC3\xA9\n"
                                            "computer\tBAR\t500\t5\t1\t3\tK\xFC"
                                            "che\r\n"
                                            "computer\tPOOL\t500\t5\t1\t3\tPool \xED\xA0\x80\n",
                                            "club.browse");
    ASSERT_EQ(list.computers.size(), 3u);
    EXPECT_EQ(list.computers[0].comment, "O'Reilly \xE2\x80\x93 caf\xC3\xA9");
    EXPECT_EQ(list.computers[1].comment, "K\xC3\xBC"
                                         "che");
    // An encoded surrogate is no UTF-8: its bytes are read as Windows-1252 too.
    EXPECT_EQ(list.computers[2].comment, "Pool \xC3\xAD\xC2\xA0\xE2\x82\xAC");
    EXPECT_EQ(list.diagnostics, (std::vector<std::string>{"club.browse line 2: not UTF-8 text; read as Windows-1252",
                                                          "club.browse line 3: not UTF-8 text; read as Windows-1252"}));
}

TEST(BrowseList, LinesWrittenReadBackAsTheSameEntries)
{
    // The comment holds a tab and a newline. The written line must stay one line, and each of
    // those characters is expected back as a space.
    const BrowseComputer computer{"\\\\PC'1", 500, 10, 0, 0x80001003, "Bar\ttill\non two lines"};
    const BrowseUser user{"sam", "Sam O'Neil", 0x10201, 1106, "coach"};
    const BrowseList list = ParseBrowseList(BrowseListLine(computer) + "\n" + BrowseListLine(user) + "\n", "x");
    ASSERT_EQ(list.computers.size(), 1u);
    EXPECT_EQ(list.computers[0].name, computer.name);
    EXPECT_EQ(list.computers[0].type, computer.type);
    EXPECT_EQ(list.computers[0].versionMajor, 10u);
    EXPECT_EQ(list.computers[0].comment, "Bar till on two lines");
    ASSERT_EQ(list.users.size(), 1u);
    EXPECT_EQ(list.users[0].fullName, user.fullName);
    EXPECT_EQ(list.users[0].flags, user.flags);
}

struct MalformedLine {
    const char* name;
    const char* line;
    const char* why; // part of the diagnostic
};

class MalformedBrowseListLine : public ::testing::TestWithParam<MalformedLine> {};

// The bad line sits between two good ones: it is named by its number, and both others are read.
TEST_P(MalformedBrowseListLine, IsSkippedWithItsLineNumberAndTheRestIsRead)
{
    const std::string text = "computer\tFIRST\t500\t5\t1\t3\tok\n" + std::string(GetParam().line) +
                             "\ncomputer\tLAST\t500\t5\t1\t3\tok\nuser\tann\tAnn\t0x201\t1000\n";
    const BrowseList list = ParseBrowseList(text, "/net/CLUB.browse");
    ASSERT_EQ(list.computers.size(), 2u);
    EXPECT_EQ(list.computers[0].name, "FIRST");
    EXPECT_EQ(list.computers[1].name, "LAST");
    EXPECT_EQ(list.users.size(), 1u);
    ASSERT_EQ(list.diagnostics.size(), 1u);
    // rfind from position 0 can only match at the very start, so this is a starts-with check.
    EXPECT_EQ(list.diagnostics[0].rfind("/net/CLUB.browse line 2: ", 0), 0u) << list.diagnostics[0];
    EXPECT_NE(list.diagnostics[0].find(GetParam().why), std::string::npos) << list.diagnostics[0];
}

// The type must fit in 32 bits, so 0x100000000 is refused just as a word is. A blank name counts
// as no name, and the space-separated line's diagnostic must say it is not "computer".
INSTANTIATE_TEST_SUITE_P(
    BrowseList, MalformedBrowseListLine,
    ::testing::Values(MalformedLine{"TooFewFields", "computer\tPC\t500\t5", "needs a name"},
                      MalformedLine{"TypeNotANumber", "computer\tPC\t500\t5\t1\tserver\tx", "must be numbers"},
                      MalformedLine{"TypeBeyond32Bits", "computer\tPC\t500\t5\t1\t0x100000000\tx", "must be numbers"},
                      MalformedLine{"NoName", "computer\t \t500\t5\t1\t3\tx", "no name"},
                      MalformedLine{"UnknownWord", "printer\tPC\t500\t5\t1\t3", "\"printer\""},
                      MalformedLine{"SpacesForTabs", "computer PC 500 5 1 3 x", "not \"computer\""},
                      MalformedLine{"UserWithoutId", "user\tann\tAnn\t0x201", "needs a name"}),
    [](const ::testing::TestParamInfo<MalformedLine>& info) { return std::string(info.param.name); });

// ---- The network interface over browse lists ----

class NetworkLayer : public ::testing::Test {
protected:
    // Creates the folder first, so a file can be placed in a nested domain folder.
    void Write(const std::string& folder, const std::string& file, const std::string& text)
    {
        MakeTestFolder(folder);
        WriteTestFile(folder + "/" + file, text);
    }

    TestFolder root;
    // Declared after root, so it is built from root's path. Pointing TAMBERLY_NETWORK_ROOT there
    // makes each test in this fixture read only its own files.
    EnvironmentScope networkRoot{"TAMBERLY_NETWORK_ROOT", root.path()};
};

TEST_F(NetworkLayer, ListsTheServersOfADomainFoundWithoutRegardToCase)
{
    // The file name's case differs from both CLUB and club, yet both must find it. With kServer,
    // the type 0x1 entry is expected to be left out while 0x3 and 0x1003 are kept; kAll keeps all
    // three.
    Write(root.path(), "Club.BROWSE",
          "computer\tPC1\t500\t5\t1\t0x3\tone\n"
          "computer\tPRINTER\t500\t5\t1\t0x1\tworkstation only\n"
          "computer\tPC2\t500\t5\t2\t0x1003\ttwo\n");
    std::vector<ServerInfo101> entries;
    uint32_t total = 0;
    ASSERT_EQ(NetServerEnum("CLUB", 101, kMaxPreferredLength, ServerTypeFlag::kServer, entries, total), 0);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(total, 2u);
    EXPECT_EQ(entries[0].name, "PC1");
    EXPECT_EQ(entries[1].name, "PC2");
    EXPECT_EQ(entries[1].versionMinor, 2u);
    ASSERT_EQ(NetServerEnum("club", 101, kMaxPreferredLength, ServerTypeFlag::kAll, entries, total), 0);
    EXPECT_EQ(entries.size(), 3u);
}

TEST_F(NetworkLayer, AnAnswerHoldsTheEntriesThatFitAndSaysMoreData)
{
    Write(root.path(), "CLUB.browse",
          "computer\tPC1\t500\t5\t1\t3\n" // 24 + 8 + 2 bytes
          "computer\tPC2\t500\t5\t1\t3\n" // 68 in all
          "computer\tPC3\t500\t5\t1\t3\n");
    std::vector<ServerInfo101> entries;
    uint32_t total = 0;
    // At 34 bytes an entry, a 70-byte limit holds two (68 bytes) and a third would need 102. The
    // call returns the two with kMoreData, while total still counts all three.
    EXPECT_EQ(NetServerEnum("CLUB", 101, 70, ServerTypeFlag::kServer, entries, total), NetError::kMoreData);
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_EQ(total, 3u);
    // Only level 101 is answered; level 100 gets kInvalidLevel.
    EXPECT_EQ(NetServerEnum("CLUB", 100, kMaxPreferredLength, ServerTypeFlag::kServer, entries, total),
              NetError::kInvalidLevel);
}

TEST_F(NetworkLayer, ADomainWithoutABrowseListIsTheMissingBrowserError)
{
    // Both out values start non-empty to show they are reset on failure. 6118 is the number whose
    // text the SystemMessages test checks. The user query for the same missing domain gives
    // kBadNetPath instead.
    std::vector<ServerInfo101> entries{{}};
    uint32_t total = 9;
    EXPECT_EQ(NetServerEnum("NOWHERE", 101, kMaxPreferredLength, 2, entries, total), 6118);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(total, 0u);
    std::vector<NetDisplayUser> users;
    EXPECT_EQ(NetQueryDisplayInformation("NOWHERE", 1, 0, 10, kMaxPreferredLength, users), NetError::kBadNetPath);
}

TEST_F(NetworkLayer, ADomainNameThatIsAPathFindsNothing)
{
    TestFolder elsewhere;
    Write(root / "sub", "CLUB.browse", "computer\tPC1\t500\t5\t1\t3\n");
    Write(elsewhere.path(), "SECRET.browse", "computer\tPC9\t500\t5\t1\t3\n");
    // Joins ".." with the other test folder's last name, giving a relative path out of the network
    // root. Like the subfolder name, it must find nothing even though both files exist.
    const std::string outside = "../" + elsewhere.path().substr(elsewhere.path().rfind('/') + 1) + "/SECRET";
    std::vector<ServerInfo101> entries;
    uint32_t total = 0;
    EXPECT_EQ(NetServerEnum("sub/CLUB", 101, kMaxPreferredLength, 2, entries, total), 6118);
    EXPECT_EQ(NetServerEnum(outside, 101, kMaxPreferredLength, 2, entries, total), 6118);
    EXPECT_TRUE(entries.empty());
}

TEST_F(NetworkLayer, AnEmptyDomainIsThisComputersWorkgroup)
{
    // An empty domain name reads WORKGROUP.browse for both servers and users.
    Write(root.path(), "WORKGROUP.browse", "computer\tHOME-PC\t500\t5\t1\t3\nuser\tme\tMe\t0x201\t1000\n");
    std::vector<ServerInfo101> entries;
    uint32_t total = 0;
    ASSERT_EQ(NetServerEnum("", 101, kMaxPreferredLength, 2, entries, total), 0);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "HOME-PC");
    std::vector<NetDisplayUser> users;
    ASSERT_EQ(NetQueryDisplayInformation("", 1, 0, 10, kMaxPreferredLength, users), 0);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].name, "me");
}

TEST_F(NetworkLayer, MalformedLinesGoToTheDiagnosticOutputWithTheirNumbers)
{
    // The second line gives a word for its major version. The good line is still returned with
    // status 0, and the diagnostic, with the full file path and line number, goes to the captured
    // diagnostic output.
    Write(root.path(), "CLUB.browse", "computer\tPC1\t500\t5\t1\t3\ncomputer\tPC2\t500\tfive\t1\t3\n");
    CapturedDiagnostics diagnostics;
    std::vector<ServerInfo101> entries;
    uint32_t total = 0;
    ASSERT_EQ(NetServerEnum("CLUB", 101, kMaxPreferredLength, 2, entries, total), 0);
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_NE(diagnostics.text().find(root.path() + "/CLUB.browse line 2: "), std::string::npos) << diagnostics.text();
}

TEST_F(NetworkLayer, UserAccountsComeInBatchesWithTheNextIndex)
{
    // Twenty-five users in one file, asked for ten at a time. The domain is given with leading
    // backslashes and must still find CLUB.browse.
    std::string text;
    for (int i = 1; i <= 25; ++i)
        text += BrowseListLine(BrowseUser{"user" + std::to_string(i), "User " + std::to_string(i), 0x201,
                                          static_cast<uint32_t>(1000 + i), ""}) +
                "\n";
    Write(root.path(), "CLUB.browse", text);
    std::vector<size_t> batches;
    std::vector<std::string> names;
    uint32_t index = 0;
    long status = 0;
    do {
        std::vector<NetDisplayUser> batch;
        status = NetQueryDisplayInformation("\\\\CLUB", 1, index, 10, kMaxPreferredLength, batch);
        ASSERT_TRUE(status == 0 || status == NetError::kMoreData) << status;
        ASSERT_FALSE(batch.empty());
        batches.push_back(batch.size());
        for (const auto& user : batch)
            names.push_back(user.name);
        // Each call resumes from the last entry's nextIndex. kMoreData means more remain, so the
        // loop ends on the first plain success, giving batches of 10, 10 and 5.
        index = batch.back().nextIndex;
    } while (status == NetError::kMoreData);
    EXPECT_EQ(batches, (std::vector<size_t>{10, 10, 5}));
    ASSERT_EQ(names.size(), 25u);
    EXPECT_EQ(names[0], "user1");
    EXPECT_EQ(names[24], "user25");
}

TEST(BrowseListFolders, TheRootSettingWinsElseBesideTheRegisterThenTheDataHome)
{
    TestFolder home;
    const EnvironmentScope dataHome("XDG_DATA_HOME", home.path());
    {
        // With no root setting, lists are looked for first beside the file given to
        // SetBrowseListsBeside, then in the data home's tamberly/network. BrowseListBeside puts
        // the domain name plus .browse in that file's folder.
        const EnvironmentScope unset("TAMBERLY_NETWORK_ROOT", "");
        SetBrowseListsBeside("/srv/club/VELMOR.adb");
        EXPECT_EQ(BrowseListFolders(), (std::vector<std::string>{"/srv/club", home.path() + "/tamberly/network"}));
        EXPECT_EQ(BrowseListBeside("/srv/club/VELMOR.adb", "RIVERSIDE"), "/srv/club/RIVERSIDE.browse");
    }
    // Once the root setting is present, it is the only folder searched.
    const EnvironmentScope root("TAMBERLY_NETWORK_ROOT", "/etc/club-network");
    EXPECT_EQ(BrowseListFolders(), std::vector<std::string>{"/etc/club-network"});
    SetBrowseListsBeside("VELMOR.adb");
    // A bare file name has no folder part, so its list goes in "./".
    EXPECT_EQ(BrowseListBeside("VELMOR.adb", "X"), "./X.browse");
}

// ---- Host names and error texts ----

TEST(HostLookup, LocalhostResolvesToItsIPv4AddressAndAnInvalidNameDoesNot)
{
    IPv4Address address{9, 9, 9, 9};
    ASSERT_TRUE(LookUpHostAddress("localhost", address));
    EXPECT_EQ(address, (IPv4Address{127, 0, 0, 1}));
    address = {9, 9, 9, 9};
    EXPECT_FALSE(LookUpHostAddress("nothing-here.invalid", address));
    EXPECT_FALSE(LookUpHostAddress("", address));
    EXPECT_EQ(address, (IPv4Address{9, 9, 9, 9}));
}

TEST(SystemMessages, KnownNumbersGiveWindowsTextsAndOthersSaySoInHexadecimal)
{
    EXPECT_EQ(FormatSystemMessage(6118), "The list of servers for this workgroup is not currently available\n");
    EXPECT_EQ(FormatSystemMessage(53), "The network path was not found.\n");
    EXPECT_EQ(FormatSystemMessage(234), "More data is available.\n");
    // A number with no known text is reported in hexadecimal: 4660 is 0x1234.
    EXPECT_EQ(FormatSystemMessage(4660),
              "The system cannot find message text for message number 0x1234 in the message file for System.\n");
}

} // namespace
