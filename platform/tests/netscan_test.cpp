// Finding computers live: address ranges, rpcclient's answers, and scans of private smbd servers
// on loopback addresses.

#include "netscan.h"
#include "sambaclient.h"
#include "sambaserver.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

// ----- Address ranges ---------------------------------------------------------------------------

struct RangeCase {
    const char* name;
    const char* text;
    std::vector<std::string> addresses; // the first and last when there are many
    size_t count;                       // kRefused: refused, in words
};

// SIZE_MAX can never be a real count, since more than 4096 addresses are refused, so it marks the
// cases ParseScanRanges must reject.
constexpr size_t kRefused = SIZE_MAX;

// Worked counts: 10 to 40 inclusive is 31 addresses; a /30 around .3 starts at .0 and holds 4;
// .0.255 to .1.1 crosses a part and gives 3. A /20 is 4096, the most allowed, so one more address
// refuses the whole text. Overlaps and repeats count once, the result is in address order, and a
// text of blanks and commas gives none.
const RangeCase kRanges[] = {
    {"OneAddress", "127.0.1.7", {"127.0.1.7"}, 1},
    {"Block", "127.0.1.0/24", {"127.0.1.0", "127.0.1.255"}, 256},
    {"BlockFromAnyOfItsAddresses", "127.1.2.3/30", {"127.1.2.0", "127.1.2.3"}, 4},
    {"DashedRange", "127.0.2.10-127.0.2.40", {"127.0.2.10", "127.0.2.40"}, 31},
    {"DashedLastPart", "127.0.2.250 - 5", {}, kRefused},
    {"ShortDash", "127.0.2.10-12", {"127.0.2.10", "127.0.2.12"}, 3},
    {"AcrossAPart", "127.0.0.255-127.0.1.1", {"127.0.0.255", "127.0.1.1"}, 3},
    {"SeveralInAddressOrderOnce", "127.0.0.9, 127.0.0.1-127.0.0.3,127.0.0.2", {"127.0.0.1", "127.0.0.9"}, 4},
    {"TheMostAllowed", "127.0.0.0/20", {"127.0.0.0", "127.0.15.255"}, 4096},
    {"OverlapsCountOnce", "127.0.0.0/20, 127.0.3.0/24, 127.0.0.0/20", {"127.0.0.0", "127.0.15.255"}, 4096},
    {"OneTooMany", "127.0.0.0/20, 127.1.0.0", {}, kRefused},
    {"AWholeNetwork", "0.0.0.0/0", {}, kRefused},
    {"BadPart", "127.0.1.256", {}, kRefused},
    {"ThreeParts", "127.0.1", {}, kRefused},
    {"TrailingDot", "127.0.1.1.", {}, kRefused},
    {"BadPrefix", "127.0.1.0/33", {}, kRefused},
    {"Backwards", "127.0.1.9-127.0.1.2", {}, kRefused},
    {"Name", "gym-pc01", {}, kRefused},
    {"Nothing", " , ", {}, 0},
};

class ScanRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ScanRanges, GiveTheirAddressesOrTheReason)
{
    const RangeCase& c = GetParam();
    std::vector<IPv4Address> addresses;
    std::string error;
    const bool read = ParseScanRanges(c.text, addresses, error);
    // Whether the call succeeds must match whether the case expects a refusal, and every refusal
    // must carry a reason. Only the first and last addresses are compared.
    ASSERT_EQ(read, c.count != kRefused) << error;
    if (!read) {
        EXPECT_NE(error, "");
        return;
    }
    ASSERT_EQ(addresses.size(), c.count);
    if (c.count > 0) {
        EXPECT_EQ(AddressText(addresses.front()), c.addresses.front());
        EXPECT_EQ(AddressText(addresses.back()), c.addresses.back());
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, ScanRanges, ::testing::ValuesIn(kRanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScanRangesWords, SayWhyARangeIsRefused)
{
    std::vector<IPv4Address> addresses;
    std::string error;
    // A /16 holds 65536 addresses, far past the limit. One bad item refuses the whole list, with
    // that item quoted.
    EXPECT_FALSE(ParseScanRanges("127.0.0.0/16", addresses, error));
    EXPECT_NE(error.find("more than 4096 addresses"), std::string::npos) << error;
    EXPECT_FALSE(ParseScanRanges("127.0.0.1, gym", addresses, error));
    EXPECT_NE(error.find("\"gym\" is not an address range"), std::string::npos) << error;
}

TEST(ScanLogin, WhatKeepsEveryComputerFromBeingAskedIsSaidBeforeTheScan)
{
    // A default login is anonymous and needs only a findable rpcclient. Each later change is
    // checked alone, after the previous fault is undone.
    SambaQueryLogin login;
    EXPECT_EQ(WhyScanCannotRun(login), "") << "anonymous, with rpcclient installed";
    login.user = "auditor";
    // A leading blank in the password, or a line break in the domain, is reported before any
    // computer is asked.
    login.password = " leading blank";
    EXPECT_NE(WhyScanCannotRun(login).find("password begins with a space"), std::string::npos);
    login.password = "fine";
    login.domain = "CLUB\nNET";
    EXPECT_NE(WhyScanCannotRun(login), "");
    login.domain = "CLUB";
    EXPECT_EQ(WhyScanCannotRun(login), "");
    login.rpcclientProgram = "/nonexistent/rpcclient";
    EXPECT_EQ(WhyScanCannotRun(login), "Samba's rpcclient cannot be found (install smbclient)");
}

// ----- rpcclient's words ------------------------------------------------------------------------

TEST(ServerInfoOutput, GivesTheEntryWithItsCommentAsWritten)
{
    ServerInfo101 info;
    // The first line gives the name, then type abbreviations, then the comment, whose inner double
    // blank must be kept. Later lines give the platform, the version as major.minor and the hex
    // type.
    ASSERT_TRUE(ParseServerInfo("\tGYMPC01        Wk Sv PrQ Unx NT SNT Gym front desk  (2nd)\n"
                                "\tplatform_id     :\t500\n\tos version      :\t6.1\n\tserver type     :\t0x809a03\n",
                                info));
    EXPECT_EQ(info.name, "GYMPC01");
    EXPECT_EQ(info.comment, "Gym front desk  (2nd)");
    EXPECT_EQ(info.platformId, 500u);
    EXPECT_EQ(info.versionMajor, 6u);
    EXPECT_EQ(info.versionMinor, 1u);
    EXPECT_EQ(info.type, 0x809a03u);
}

TEST(ServerInfoOutput, AFullLengthNameAndACommentThatLooksLikeATypeAreKept)
{
    ServerInfo101 info;
    // Two type bits without an abbreviation; the type column is padded to 20.
    ASSERT_TRUE(
        ParseServerInfo("\tABCDEFGHIJKLMNO"
                        "Wk Sv" +
                            std::string(15, ' ') + " NT server\n" +
                            "\tplatform_id     :\t500\n\tos version      :\t10.0\n\tserver type     :\t0x1800003\n",
                        info));
    // The 15-character name runs straight into the type column. "Wk Sv" plus 15 blanks fills that
    // column's 20 characters, so "NT server" stays comment even though NT is also an abbreviation.
    EXPECT_EQ(info.name, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(info.comment, "NT server");
    EXPECT_EQ(info.versionMajor, 10u);
    EXPECT_EQ(info.type, 0x1800003u);
}

TEST(ServerInfoOutput, AFailureIsNoEntry)
{
    ServerInfo101 info;
    // Error text gives no entry, whether it is a logon failure or a refused query.
    EXPECT_FALSE(ParseServerInfo("Cannot connect to server.  Error was NT_STATUS_LOGON_FAILURE\n", info));
    EXPECT_FALSE(ParseServerInfo("result was WERR_ACCESS_DENIED\n", info));
}

TEST(DisplayUsersOutput, GivesEveryAccountWithItsFields)
{
    // Each "index:" line becomes one account: the hex index becomes nextIndex, RID becomes userId
    // and acb becomes flags. Account, Name and Desc split at tabs, so an account name may hold a
    // blank, and empty fields stay empty. Other lines are skipped.
    const std::vector<NetDisplayUser> users =
        ParseDisplayUsers("index: 0x1 RID: 0x3e8 acb: 0x00000010 Account: anna\tName: Anna Berg\tDesc: Treasurer\n"
                          "index: 0x2 RID: 0x3ea acb: 0x00000211 Account: bar staff\tName: \tDesc: \n"
                          "something else\n");
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].name, "anna");
    EXPECT_EQ(users[0].fullName, "Anna Berg");
    EXPECT_EQ(users[0].comment, "Treasurer");
    EXPECT_EQ(users[0].userId, 0x3e8u);
    EXPECT_EQ(users[0].flags, 0x10u);
    EXPECT_EQ(users[0].nextIndex, 1u);
    EXPECT_EQ(users[1].name, "bar staff");
    EXPECT_EQ(users[1].fullName, "");
    EXPECT_EQ(users[1].flags, 0x211u);
    EXPECT_EQ(users[1].nextIndex, 2u);
}

// ----- Scans of private servers -----------------------------------------------------------------

constexpr uint32_t kSambaType = 0x809a03;

// Three servers that answer, one that refuses the query (no RPC services), all on one port, and
// addresses between them where nothing listens: 127.0.0.20 to 127.0.0.27.
class LiveScan : public ::testing::Test {
public:
    // The servers start once for the whole suite and are shared by every test through the static
    // network. The false field marks LOCKEDPC as the host that refuses the query. The three
    // account names must later be listed beside the login user.
    static void SetUpTestSuite()
    {
        network = std::make_unique<PrivateSambaNetwork>(
            std::vector<SambaHost>{{"127.0.0.21", "GYMPC01", "Gym front desk"},
                                   {"127.0.0.23", "BARPC", "Bar till"},
                                   {"127.0.0.24", "LOCKEDPC", "Office", false},
                                   {"127.0.0.26", "OFFICE-LAPTOP", "Treasurer's laptop"}},
            std::vector<std::string>{"daemon", "bin", "sys"});
    }
    // Resetting here stops the servers after the suite's last test.
    static void TearDownTestSuite() { network.reset(); }

protected:
    // Each test stops at once if a server failed to start, so no scan runs against a half-built
    // network.
    void SetUp() override { ASSERT_EQ(network->Error(), "") << "a private Samba server did not start"; }

    // Every server shares one port and the first server's login. A 300 ms connect timeout lets the
    // addresses where nothing listens end quickly.
    static ScanSettings Settings()
    {
        ScanSettings settings;
        settings.login.user = network->Server(0).User();
        settings.login.password = network->Server(0).Password();
        settings.login.port = network->Port();
        settings.connectTimeoutMs = 300;
        return settings;
    }

    static std::vector<IPv4Address> Range()
    {
        std::vector<IPv4Address> addresses;
        std::string error;
        // Eight addresses, .20 through .27; this is the total the progress callback must report.
        EXPECT_TRUE(ParseScanRanges("127.0.0.20-127.0.0.27", addresses, error)) << error;
        return addresses;
    }

    static inline std::unique_ptr<PrivateSambaNetwork> network;
};

TEST_F(LiveScan, ListsExactlyTheAnsweringServersInAddressOrder)
{
    // Runs once serially and once 64 at a time. The results and the found callbacks must come in
    // address order either way.
    for (const int parallel : {1, 64}) {
        ScanSettings settings = Settings();
        settings.parallel = parallel;
        ScanWatch watch;
        std::vector<std::string> shown;
        int lastProgress = 0;
        watch.found = [&shown](const ScannedServer& server) { shown.push_back(server.info.name); };
        watch.progress = [&lastProgress](int done, int total) {
            EXPECT_EQ(total, 8);
            lastProgress = done;
        };
        // Only .24 gets a reverse name. The refused host is expected under this name, with an
        // empty comment, type kAll and zero platform and version.
        watch.reverseName = [](const IPv4Address& address, std::string& name) {
            name = address[3] == 24 ? "lockedpc.club.test" : "";
            return address[3] == 24;
        };
        const std::vector<ScannedServer> found = ScanForServers(settings, Range(), watch);
        ASSERT_EQ(found.size(), 4u) << "parallel " << parallel;
        const std::vector<std::string> addresses{"127.0.0.21", "127.0.0.23", "127.0.0.24", "127.0.0.26"};
        const std::vector<std::string> names{"GYMPC01", "BARPC", "lockedpc.club.test", "OFFICE-LAPTOP"};
        const std::vector<std::string> comments{"Gym front desk", "Bar till", "", "Treasurer's laptop"};
        for (size_t i = 0; i < found.size(); ++i) {
            SCOPED_TRACE(names[i]);
            EXPECT_EQ(AddressText(found[i].address), addresses[i]);
            EXPECT_EQ(found[i].info.name, names[i]);
            EXPECT_EQ(found[i].info.comment, comments[i]);
            EXPECT_EQ(found[i].refused, i == 2);
            EXPECT_EQ(found[i].info.type, i == 2 ? ServerTypeFlag::kAll : kSambaType);
            EXPECT_EQ(found[i].info.platformId, i == 2 ? 0u : 500u);
            EXPECT_EQ(found[i].info.versionMajor, i == 2 ? 0u : 6u);
            EXPECT_EQ(found[i].info.versionMinor, i == 2 ? 0u : 1u);
        }
        EXPECT_EQ(shown, names);
        EXPECT_EQ(lastProgress, 8);
    }
}

TEST_F(LiveScan, AnAnonymousQueryIsAnsweredToo)
{
    ScanSettings settings = Settings();
    settings.login.user.clear();
    settings.login.password.clear();
    // No watch is passed here. With user and password cleared, the query is anonymous, and BARPC
    // must still answer unrefused.
    const std::vector<ScannedServer> found = ScanForServers(settings, {IPv4Address{127, 0, 0, 23}});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].info.name, "BARPC");
    EXPECT_FALSE(found[0].refused);
}

TEST_F(LiveScan, AWrongPasswordIsARefusal)
{
    ScanSettings settings = Settings();
    settings.login.password = "not it";
    // A wrong password gives Refused, and rpcclient's output is kept with the reason.
    const ServerQuery query = QueryServerInfo(settings.login, "127.0.0.21");
    EXPECT_EQ(query.result, QueryResult::Refused);
    EXPECT_NE(query.output.find("NT_STATUS_LOGON_FAILURE"), std::string::npos) << query.output;
}

TEST_F(LiveScan, TheUsersComeInBatchesUntilNoneRemain)
{
    const SambaQueryLogin login = Settings().login;
    std::vector<NetDisplayUser> users;
    uint32_t index = 0;
    long status = NetError::kMoreData;
    int batches = 0;
    // Two accounts per call, with the same vector passed each time. All four accounts are expected
    // after two calls, the second ending in kSuccess. The cap of ten calls stops a kMoreData that
    // never ends.
    while (status == NetError::kMoreData && batches < 10) {
        status = QueryDisplayUsers(login, "127.0.0.26", index, 2, users);
        ++batches;
        if (!users.empty())
            index = users.back().nextIndex;
    }
    EXPECT_EQ(status, NetError::kSuccess);
    EXPECT_EQ(batches, 2);
    std::vector<std::string> names;
    for (const auto& user : users)
        names.push_back(user.name);
    // Sorted, so the server's own order plays no part in the check.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"bin", "daemon", network->Server(0).User(), "sys"}));
}

TEST_F(LiveScan, AControllerThatIsNotAComputerNameIsNeverAsked)
{
    std::vector<NetDisplayUser> users;
    // Names starting with a dash would read as rpcclient options. They are expected to be turned
    // away as kBadNetPath and Refused.
    EXPECT_EQ(QueryDisplayUsers(Settings().login, "--help", 0, 10, users), NetError::kBadNetPath);
    EXPECT_EQ(QueryServerInfo(Settings().login, "-N").result, QueryResult::Refused);
}

TEST(LiveScanCancel, CancellingEndsAScanAtOnceAndLeavesNoRpcclient)
{
    // Queries go to this port with a 60-second timeout, so without cancelling each one could last
    // a minute.
    SilentPort silent;
    ASSERT_NE(silent.Port(), 0);
    ScanSettings settings;
    settings.login.port = silent.Port();
    settings.login.timeoutSeconds = 60;
    Cancellation cancel;
    // Cancels as soon as an rpcclient child appears, or after 30 seconds at the latest, so that
    // cancelling lands while a query runs.
    std::thread canceller([&cancel] {
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (ChildProcesses("rpcclient").empty() && std::chrono::steady_clock::now() < bound)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        cancel.Cancel();
    });
    const auto started = std::chrono::steady_clock::now();
    // Eight queries to one address. After cancelling, nothing may be found, the call must return
    // well within 30 seconds, and no rpcclient child may be left.
    const std::vector<ScannedServer> found =
        ScanForServers(settings, std::vector<IPv4Address>(8, IPv4Address{127, 0, 0, 1}), {}, &cancel);
    const auto took = std::chrono::steady_clock::now() - started;
    canceller.join();
    EXPECT_TRUE(found.empty());
    EXPECT_LT(took, std::chrono::seconds(30)) << "each query may take a minute";
    EXPECT_EQ(ChildProcesses("rpcclient"), std::vector<int>{});
}

} // namespace
