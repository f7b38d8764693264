// Where the network search finds its computers and users: the browse list, or live in the
// register's address ranges (private smbd servers on loopback addresses).

#include "captureddiagnostics.h"
#include "netsearch.h"
#include "sambaserver.h"
#include "tempregister.h"
#include "testdomain.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

class SearchSettings : public ::testing::Test {
protected:
    // Stores one register setting through the connection text, ahead of ReadNetSearchSettings.
    void Set(const std::string& name, const std::string& value)
    {
        SetRegisterSetting(reg.connectionText(), name, value);
    }

    TempRegister reg;
    TestDomain domain{"RIVERSIDE"};
    CapturedDiagnostics diagnostics;
};

// With no range setting the defaults apply: port 445, 64 in parallel and a 500 ms connect timeout.
TEST_F(SearchSettings, WithoutRangesTheBrowseListIsSearchedAndNothingIsScanned)
{
    domain.AddComputer("OFFICE", "Secretary", "127.0.9.4");
    const NetSearchSettings settings = ReadNetSearchSettings(reg.connectionText());
    EXPECT_EQ(settings.ranges, "");
    EXPECT_EQ(settings.scan.login.port, 445);
    EXPECT_EQ(settings.scan.parallel, 64);
    EXPECT_EQ(settings.scan.connectTimeoutMs, 500);
    EXPECT_EQ(ComputerSourceText(settings, "RIVERSIDE"), "Computers from the browse list of RIVERSIDE");
    ServerListWatch watch;
    watch.lookUp = domain.LookUp();
    int tried = 0;
    // The total passed to progress is the number of browse-list entries, here one.
    watch.progress = [&tried](int, int total) { tried = total; };
    const ServerListing listing = ListComputers(settings, "RIVERSIDE", watch);
    ASSERT_EQ(listing.rows.size(), 1u);
    EXPECT_EQ(listing.rows[0].netName, "OFFICE");
    EXPECT_EQ(tried, 1) << "one computer of the browse list, no addresses";
}

TEST_F(SearchSettings, TheRegisterSettingsAreReadAndBadNumbersTakeTheirDefaults)
{
    // The surrounding spaces are trimmed when the ranges are read back.
    Set(kNetScanRangesSetting, " 127.0.1.0/24 ");
    Set(kNetScanPortSetting, "4445");
    // A non-numeric value falls back to the default of 64, while the valid port and timeout are
    // kept.
    Set(kNetScanParallelSetting, "lots");
    Set(kNetScanTimeoutSetting, "250");
    Set(kNetDomainControllerSetting, "dc1");
    Set("LiveAuditUser", "auditor");
    // An apostrophe and a hash in the password survive being stored and read back unchanged.
    Set("LiveAuditPassword", "Corn'flower #7");
    const NetSearchSettings settings = ReadNetSearchSettings(reg.connectionText());
    EXPECT_EQ(settings.ranges, "127.0.1.0/24");
    EXPECT_EQ(settings.controller, "dc1");
    EXPECT_EQ(settings.scan.login.port, 4445);
    EXPECT_EQ(settings.scan.parallel, 64);
    EXPECT_EQ(settings.scan.connectTimeoutMs, 250);
    EXPECT_EQ(settings.scan.login.user, "auditor");
    EXPECT_EQ(settings.scan.login.password, "Corn'flower #7");
    EXPECT_EQ(ComputerSourceText(settings, "RIVERSIDE"), "Computers found live in 127.0.1.0/24");
}

TEST_F(SearchSettings, ATooLargeRangeListsNothingAndSaysWhy)
{
    NetSearchSettings settings;
    // A /16 covers 65536 addresses, above the 4096 limit, so status 87 comes back with a refusal
    // and progress is never called.
    settings.ranges = "127.0.0.0/16";
    int tried = 0;
    ServerListWatch watch;
    watch.progress = [&tried](int done, int) { tried = done; };
    const ServerListing listing = ListComputers(settings, "RIVERSIDE", watch);
    EXPECT_TRUE(listing.rows.empty());
    EXPECT_EQ(listing.status, 87);
    EXPECT_NE(listing.refusal.find("more than 4096 addresses"), std::string::npos) << listing.refusal;
    EXPECT_EQ(tried, 0);
}

TEST_F(SearchSettings, ALiveSearchThatCannotAskAnyComputerListsNothingAndSaysWhy)
{
    NetSearchSettings settings;
    settings.ranges = "127.0.0.1";
    // A missing rpcclient program makes every address unaskable, and the refusal names the package
    // to install.
    settings.scan.login.rpcclientProgram = "/nonexistent/rpcclient";
    const ServerListing listing = ListComputers(settings, "RIVERSIDE");
    EXPECT_TRUE(listing.rows.empty());
    EXPECT_EQ(listing.status, 87);
    EXPECT_EQ(listing.refusal, "Samba's rpcclient cannot be found (install smbclient)");
}

// Two servers that answer, one that refuses the query, and nothing at 127.0.0.30, .32 and .34.
class LiveSearch : public SearchSettings {
public:
    // One private Samba network is shared by the whole suite. It has three hosts, the second of
    // which refuses the query, and eleven extra user accounts.
    static void SetUpTestSuite()
    {
        network =
            std::make_unique<PrivateSambaNetwork>(std::vector<SambaHost>{{"127.0.0.31", "GYMPC02", "Gym, second desk"},
                                                                         {"127.0.0.33", "LOCKED", "Office", false},
                                                                         {"127.0.0.35", "DC1", "Club's controller"}},
                                                  std::vector<std::string>{"daemon", "bin", "sys", "games", "man", "lp",
                                                                           "mail", "news", "uucp", "proxy", "backup"});
    }
    static void TearDownTestSuite() { network.reset(); }

protected:
    // Points the search at the six addresses .30 to .35, the network's port and a 300 ms timeout,
    // and logs in as the first server's user.
    void SetUp() override
    {
        ASSERT_EQ(network->Error(), "") << "a private Samba server did not start";
        Set(kNetScanRangesSetting, "127.0.0.30-127.0.0.35");
        Set(kNetScanPortSetting, std::to_string(network->Port()));
        Set(kNetScanTimeoutSetting, "300");
        Set("LiveAuditUser", network->Server(0).User());
        Set("LiveAuditPassword", network->Server(0).Password());
    }

    static inline std::unique_ptr<PrivateSambaNetwork> network;
};

TEST_F(LiveSearch, TheRangesGiveTheAnsweringServersAsRowsInAddressOrder)
{
    // This browse-list computer must not appear, which shows the ranges replace the browse list.
    domain.AddComputer("NOT-SCANNED", "only in the browse list", "127.0.9.9");
    const NetSearchSettings settings = ReadNetSearchSettings(reg.connectionText());
    ServerListWatch watch;
    // DC1 resolves to an address of its own; the others do not resolve and keep the one that answered.
    watch.lookUp = [](const std::string& name, IPv4Address& address) {
        address = {127, 0, 0, 135};
        return name == "DC1";
    };
    // Gives the refusing host a name, since it does not report one itself.
    watch.reverseName = [](const IPv4Address&, std::string& name) {
        name = "locked.club.test";
        return true;
    };
    std::vector<std::string> shown;
    watch.row = [&shown](const FoundComputer& row) { shown.push_back(row.netName); };
    int tried = 0;
    watch.progress = [&tried](int done, int total) {
        // Six addresses from .30 to .35 are tried, listeners or not.
        EXPECT_EQ(total, 6);
        tried = done;
    };
    const ServerListing listing = ListComputers(settings, "RIVERSIDE", watch);
    ASSERT_EQ(listing.rows.size(), 3u);
    EXPECT_EQ(shown, (std::vector<std::string>{"GYMPC02", "locked.club.test", "DC1"}));
    EXPECT_EQ(tried, 6);
    const FoundComputer& gym = listing.rows[0];
    EXPECT_EQ(gym.description, "GYMPC02 Gym, second desk");
    EXPECT_EQ(gym.ipAddress, "127.0.0.31");
    // Version 6.1 and type 0x809a03 come from the answering Samba server.
    EXPECT_EQ(gym.details, "6.1:8428035 " + ServerTypeText(0x809a03));
    EXPECT_EQ(listing.rows[1].ipAddress, "127.0.0.33");
    // The refusing host has an all-bits type and an empty comment, so the description is its name
    // and a space.
    EXPECT_EQ(listing.rows[1].description, "locked.club.test "); // it claims no controller
    EXPECT_EQ(listing.rows[1].details, "0.0:-1 No Description Available");
    EXPECT_EQ(listing.rows[2].description, "DC1 Club's controller");
    // DC1's resolved address replaces the one it answered at.
    EXPECT_EQ(listing.rows[2].ipAddress, "127.0.0.135");
}

TEST_F(LiveSearch, TheControllersUsersComeInPlaceOfTheBrowseLists)
{
    // This browse-list user must not appear once a controller is set.
    domain.AddUser(BrowseUser{"browse-only", "", 0, 1000, ""});
    Set(kNetDomainControllerSetting, "127.0.0.35");
    std::vector<NetDisplayUser> users;
    ASSERT_EQ(ListSearchUsers(ReadNetSearchSettings(reg.connectionText()), "RIVERSIDE", users), 0);
    std::vector<std::string> names;
    for (const NetDisplayUser& user : users)
        names.push_back(user.name);
    std::sort(names.begin(), names.end());
    // Eleven system accounts plus the login user make twelve, fetched in more than one batch.
    EXPECT_EQ(names, (std::vector<std::string>{"backup", "bin", "daemon", "games", "lp", "mail", "man", "news", "proxy",
                                               network->Server(0).User(), "sys", "uucp"}))
        << "twelve accounts: more than one batch";
}

TEST_F(LiveSearch, AControllerThatRefusesGivesAccessDenied)
{
    Set(kNetDomainControllerSetting, "127.0.0.35");
    // A wrong password makes the controller refuse, which comes back as kAccessDenied with no
    // users.
    Set("LiveAuditPassword", "not it");
    std::vector<NetDisplayUser> users;
    EXPECT_EQ(ListSearchUsers(ReadNetSearchSettings(reg.connectionText()), "RIVERSIDE", users),
              NetError::kAccessDenied);
    EXPECT_TRUE(users.empty());
}

} // namespace
