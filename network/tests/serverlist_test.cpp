/*
 * Checks how the server browse list becomes rows for the computer search. ServerTypeText turns a
 * server type word into text. ServerDescription and ServerDetails build a row's two texts from one
 * browse entry. ListDomainServers walks a TestDomain's browse list, resolving each name and
 * reporting through the ServerListWatch callbacks, while CapturedDiagnostics collects what it
 * writes. The last two tests read a domain's user accounts with ListDomainUsers and check what a
 * failure returns.
 */
#include "captureddiagnostics.h"
#include "domainusers.h"
#include "serverlist.h"
#include "testdomain.h"

#include <gtest/gtest.h>

namespace {

struct TypeCase {
    const char* name;
    uint32_t type;
    std::string text;
};

class ServerTypeTextCase : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ServerTypeTextCase, GivesTheTextsOfTheSetBitsInTableOrder)
{
    EXPECT_EQ(ServerTypeText(GetParam().type), GetParam().text);
}

// Traced bit by bit, 0x11003 sets 0x10000, 0x1000, 0x2 and 0x1, and the four texts appear in that
// order, highest bit first, each ending in a space and a line break. An extra bit with no text
// (0x00100000) adds " Error" after the known texts. The top bits 0x80000000, 0x40000000 and
// 0x00400000 give texts with no line break. All ones gives only "No Description Available", and
// zero gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    ServerTypeText, ServerTypeTextCase,
    ::testing::Values(TypeCase{"BrowserNtServerWorkstation", 0x11003,
                               "Server that can run the Browser service \nWindows NT (either Workstation or Server) \n"
                               "All LAN Manager servers \nAll LAN Manager workstations \n"},
                      TypeCase{"UnknownBitAfterTheKnownOnes", 0x00100003,
                               "All LAN Manager servers \nAll LAN Manager workstations \n Error"},
                      TypeCase{"PrimaryDomainAlone", 0x80000000, "Primary Domain"},
                      TypeCase{"FirstThreeWithoutLineBreaks", 0xC0400000,
                               "Primary DomainServers maintained by the browserWindows 95 or later"},
                      TypeCase{"AllBitsSet", 0xFFFFFFFF, "No Description Available"}, TypeCase{"Nothing", 0, ""},
                      TypeCase{"DomainControllers", 0x18, "Backup domain controller \nPrimary domain controller \n"}),
    [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

struct RowCase {
    const char* name;
    ServerInfo101 entry;
    std::string description;
    std::string details;
};

class ComputerRowTexts : public ::testing::TestWithParam<RowCase> {};

TEST_P(ComputerRowTexts, DescriptionAndDetailsAreFormedFromTheEntry)
{
    EXPECT_EQ(ServerDescription(GetParam().entry), GetParam().description);
    EXPECT_EQ(ServerDetails(GetParam().entry), GetParam().details);
}

// The description is the name, then " (PDC)" when bit 0x8 is set or " (BDC)" when only 0x10 is,
// then a space and the comment. So an empty comment leaves a trailing space, and an all-ones type
// gets no marker. The details are major.minor, a colon, the type as a signed decimal, a space and
// ServerTypeText: 0x100B gives "5.2:4107", and 0xFFFFFFFF gives "0.0:-1".
INSTANTIATE_TEST_SUITE_P(
    ListDomainServers, ComputerRowTexts,
    ::testing::Values(
        RowCase{"PrimaryController",
                {500, "DC1", 5, 2, 0x0000100B, "Head office"},
                "DC1 (PDC) Head office",
                "5.2:4107 Windows NT (either Workstation or Server) \nPrimary domain controller \n"
                "All LAN Manager servers \nAll LAN Manager workstations \n"},
        RowCase{"BackupController",
                {500, "DC2", 5, 0, 0x00000012, "Spare"},
                "DC2 (BDC) Spare",
                "5.0:18 Backup domain controller \nAll LAN Manager servers \n"},
        RowCase{"BothControllerBitsShowThePrimary",
                {500, "DC3", 4, 0, 0x18, "x"},
                "DC3 (PDC) x",
                "4.0:24 Backup domain controller \nPrimary domain controller \n"},
        RowCase{"EmptyComment",
                {500, "PC", 5, 1, 0x11003, ""},
                "PC ",
                "5.1:69635 Server that can run the Browser service \nWindows NT (either Workstation or Server) \n"
                "All LAN Manager servers \nAll LAN Manager workstations \n"},
        RowCase{"UnknownTypeClaimsNoController",
                {0, "refuser.club.test", 0, 0, 0xFFFFFFFF, ""},
                "refuser.club.test ",
                "0.0:-1 No Description Available"},
        RowCase{"TypeShownSigned", {500, "DOM", 5, 1, 0x80000000, "d"}, "DOM d", "5.1:-2147483648 Primary Domain"},
        RowCase{"LeadingBackslashesKeptInTheDescription",
                {500, "\\\\PC01", 6, 1, 0x3, "Desk"},
                "\\\\PC01 Desk",
                "6.1:3 All LAN Manager servers \nAll LAN Manager workstations \n"}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

class ListingServers : public ::testing::Test {
protected:
    // Puts the domain's lookup into the watch, so a name resolves only to the address the test
    // gave it; the caller's other callbacks are kept.
    ServerListing List(ServerListWatch watch = {})
    {
        watch.lookUp = domain.LookUp();
        return ListDomainServers(domain.name(), watch);
    }

    TestDomain domain;
    CapturedDiagnostics diagnostics;
};

TEST_F(ListingServers, AComputerWhoseNameDoesNotResolveGetsNoRowAndTheWalkGoesOn)
{
    domain.AddComputer("GYM-PC01", "Gym desk", "10.0.0.5");
    domain.AddComputer("BAR-TILL", "Switched off", "");
    domain.AddComputer("OFFICE", "Secretary", "192.168.1.254");
    std::vector<std::pair<int, int>> progress;
    std::vector<std::string> emitted;
    ServerListWatch watch;
    watch.progress = [&](int entry, int count) { progress.emplace_back(entry, count); };
    watch.row = [&](const FoundComputer& row) { emitted.push_back(row.netName); };

    const ServerListing listing = List(watch);
    EXPECT_EQ(listing.status, 0);
    ASSERT_EQ(listing.rows.size(), 2u);
    EXPECT_EQ(listing.rows[0].netName, "GYM-PC01");
    EXPECT_EQ(listing.rows[0].ipAddress, "10.0.0.5");
    EXPECT_EQ(listing.rows[0].description, "GYM-PC01 Gym desk");
    EXPECT_EQ(listing.rows[1].netName, "OFFICE");
    EXPECT_EQ(listing.rows[1].ipAddress, "192.168.1.254");
    EXPECT_EQ(emitted, (std::vector<std::string>{"GYM-PC01", "OFFICE"}));
    // Progress comes for all three entries as (entry number from 1, count), the unresolved one
    // included, while the rows, the row callback and the diagnostic count only the two that
    // resolved.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(diagnostics.text(), "\nEntries enumerated: 2\n");
}

TEST_F(ListingServers, LeadingBackslashesLeaveTheNetNameButNotTheDescription)
{
    domain.AddComputer("\\\\PC01", "Office", "10.0.0.1");
    const ServerListing listing = List();
    ASSERT_EQ(listing.rows.size(), 1u);
    // The row's name loses its leading backslashes and is the key the lookup finds, while the
    // description keeps the name as the browse list has it.
    EXPECT_EQ(listing.rows[0].netName, "PC01");
    EXPECT_EQ(listing.rows[0].description, "\\\\PC01 Office");
}

TEST_F(ListingServers, OnlyComputersRunningTheServerServiceAreListed)
{
    // Type 0x1 has only the workstation bit; the other computer gets 0x1003, which also has 0x2,
    // the bit this listing keeps.
    domain.AddComputer(BrowseComputer{"PRINTER", 500, 5, 1, 0x1, "workstation only"}, "10.0.0.9");
    domain.AddComputer("PC01", "desk", "10.0.0.1");
    const ServerListing listing = List();
    ASSERT_EQ(listing.rows.size(), 1u);
    EXPECT_EQ(listing.rows[0].netName, "PC01");
}

TEST_F(ListingServers, AFailedEnumerationListsNothingAndWritesTheErrorNumber)
{
    // No browse list exists for this domain, so the enumeration fails; its number is both the
    // status and the only diagnostic line.
    const ServerListing listing = ListDomainServers("NO-SUCH-DOMAIN", {});
    EXPECT_EQ(listing.status, 6118);
    EXPECT_TRUE(listing.rows.empty());
    EXPECT_EQ(diagnostics.text(), "A system error has occurred: 6118\n");
}

TEST_F(ListingServers, AStopRequestEndsTheWalkAfterTheCurrentComputer)
{
    for (int i = 1; i <= 5; ++i)
        domain.AddComputer("PC0" + std::to_string(i), "", "10.0.0." + std::to_string(i));
    ServerListWatch watch;
    int seen = 0;
    watch.progress = [&](int, int) { ++seen; };
    // The stop request is read after each computer's progress call: seen reaches 2 after the
    // second computer, so the walk ends with two rows of five.
    watch.stopRequested = [&] { return seen == 2; };
    EXPECT_EQ(List(watch).rows.size(), 2u);
}

TEST_F(ListingServers, NamesAreLookedUpByTheSystemsResolverUnlessAskedOtherwise)
{
    domain.AddComputer("localhost", "this machine", "");
    domain.AddComputer("NOWHERE.invalid", "never resolves", "");
    const ServerListing listing = ListDomainServers(domain.name(), {});
    ASSERT_EQ(listing.rows.size(), 1u);
    EXPECT_EQ(listing.rows[0].netName, "localhost");
    EXPECT_EQ(listing.rows[0].ipAddress, "127.0.0.1");
}

TEST(DomainUsers, TwentyFiveAccountsAreReadWholeInTheirOrder)
{
    TestDomain domain;
    for (int i = 1; i <= 25; ++i)
        domain.AddUser({"user" + std::to_string(i), "User " + std::to_string(i), 0x201, static_cast<uint32_t>(1000 + i),
                        i == 7 ? "O'Neil's" : ""});
    std::vector<NetDisplayUser> users;
    // The server name is given with two leading backslashes. The checks on the first, seventh and
    // last entry show that all 25 come back in the order they were added, with every field.
    ASSERT_EQ(ListDomainUsers("\\\\" + domain.name(), users), 0);
    ASSERT_EQ(users.size(), 25u);
    EXPECT_EQ(users[0].name, "user1");
    EXPECT_EQ(users[6].comment, "O'Neil's");
    EXPECT_EQ(users[24].name, "user25");
    EXPECT_EQ(users[24].fullName, "User 25");
    EXPECT_EQ(users[24].userId, 1025u);
    EXPECT_EQ(users[24].flags, 0x201u);
}

TEST(DomainUsers, AFailureIsReturnedAsTheErrorNumberWithItsSystemText)
{
    TestDomain domain;
    std::vector<NetDisplayUser> users;
    const long status = ListDomainUsers("ELSEWHERE", users);
    EXPECT_EQ(status, 53);
    EXPECT_TRUE(users.empty());
    // The status is the error number itself, and SystemErrorText gives the system's text for it,
    // ending in a line break.
    EXPECT_EQ(SystemErrorText(status), "The network path was not found.\n");
}

} // namespace
