// `tamberly-db netfind` searching address ranges live, against a private smbd on a loopback
// address. The server is called "localhost" so that the tool's own name lookup is answered by
// the hosts file and never asks DNS.

#include "connectiontext.h"
#include "runtool.h"
#include "sambaserver.h"
#include "tempregister.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LiveNetfind : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(network.Error(), "") << "the private Samba server did not start";
        ASSERT_EQ(RunTool({"create", file}).exitCode, 0);
        Set("NetScanPort", std::to_string(network.Port()));
        Set("NetScanTimeout", "300");
    }

    void Set(const std::string& name, const std::string& value)
    {
        SetRegisterSetting(ConnectionTextFor(file.toStdString()), name, value);
    }

    PrivateSambaNetwork network{{{"127.0.0.51", "localhost", "Front desk"}}};
    QTemporaryDir dir;
    QString file = dir.path() + "/VELMOR.adb";
};

TEST_F(LiveNetfind, ScanFindsTheAnsweringComputerAndAddsItOnce)
{
    RunResult dry = RunTool({"netfind", file, "--scan", "127.0.0.50-127.0.0.53", "--dry-run"});
    ASSERT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_NE(dry.err.find("Computers found live in 127.0.0.50-127.0.0.53"), std::string::npos) << dry.err;
    EXPECT_NE(dry.err.find("Tried 4 of 4 addresses"), std::string::npos) << dry.err;
    EXPECT_NE(dry.out.find("LOCALHOST\t127.0.0.1\tLOCALHOST Front desk\t6.1:8428035 "), std::string::npos) << dry.out;
    EXPECT_NE(dry.out.find("1 computer found; 1 would be added"), std::string::npos) << dry.out;

    RunResult added = RunTool({"netfind", file, "--scan", "127.0.0.50-127.0.0.53"});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    EXPECT_NE(added.out.find("\tadded\n"), std::string::npos) << added.out;
    // The register's own ranges are what a search by domain uses once they are set.
    Set("NetScanRanges", "127.0.0.51");
    RunResult again = RunTool({"netfind", file, "RIVERSIDE"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.out.find("\talready in the register\n"), std::string::npos) << again.out;
}

TEST_F(LiveNetfind, ARangeTooLargeIsRefusedInWords)
{
    RunResult refused = RunTool({"netfind", file, "--scan", "127.0.0.0/8"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("The address ranges cannot be searched: the ranges hold more than 4096 addresses"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(RunTool({"netfind", file, "--scan"}).exitCode, RunTool({"no-such-command", file}).exitCode)
        << "a --scan without ranges is a usage error";
}

} // namespace
