// tamberly-db on an almost full disk: a small tmpfs of its own, filled to leave a few KiB (needs
// root, so these tests carry the label "root" and skip, saying why, without it).

#include "runtool.h"
#include "smalldisk.h"
#include "tempregister.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kDiskKiB = 2048;
constexpr const char* kWholeDemo = "Accounts RIVERSIDE.browse VELMOR.adb registry";

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!disk.WhyNot().empty())
            GTEST_SKIP() << disk.WhyNot();
        // The demo's key and class registration live elsewhere, so that the disk holds only the register.
        env.insert("TAMBERLY_KEY_FILE", config.path() + "/settings.key");
        env.insert("TAMBERLY_CLASSES", config.path() + "/classes");
    }

    SmallDisk disk{kDiskKiB};
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString file = QString::fromStdString(disk.path() + "/VELMOR.adb");
};

// ----- A new register ----------------------------------------------------------------------------

struct NewRegisterCase {
    const char* name;
    QStringList arguments; // after the file
    int freeKiB;
    const char* whole; // what the disk holds when the command succeeds, as Names() lists it
};

void PrintTo(const NewRegisterCase& c, std::ostream* os) { *os << c.name; }

class ANewRegisterOnAnAlmostFullDisk : public FullDisk, public ::testing::WithParamInterface<NewRegisterCase> {};

// The register is there and whole, and said to be made; or it is not there, nor any part of it,
// and the command fails saying the disk is full. Never a damaged register under its name.
TEST_P(ANewRegisterOnAnAlmostFullDisk, IsWholeOrAbsentAndNamesTheFullDisk)
{
    const NewRegisterCase& c = GetParam();
    ASSERT_TRUE(disk.LeaveFree(c.freeKiB));
    const QString command = c.arguments.isEmpty() ? "create" : "demo";
    const RunResult made = RunTool(QStringList{command, file} + c.arguments, "", env);
    const std::string names = disk.Names();
    if (made.exitCode == 0) {
        EXPECT_EQ(RegisterScalar(file.toStdString(), "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(names, c.whole);
    } else {
        EXPECT_EQ(made.exitCode, 1);
        EXPECT_NE(made.err.find("the disk is full"), std::string::npos) << made.err;
        EXPECT_EQ(names.find("VELMOR.adb"), std::string::npos) << names;
    }
}

INSTANTIATE_TEST_SUITE_P(TamberlyDb, ANewRegisterOnAnAlmostFullDisk,
                         ::testing::Values(NewRegisterCase{"CreateWith140KiBFree", {}, 140, "VELMOR.adb"},
                                           NewRegisterCase{"CreateWith180KiBFree", {}, 180, "VELMOR.adb"},
                                           NewRegisterCase{"CreateWith220KiBFree", {}, 220, "VELMOR.adb"},
                                           NewRegisterCase{"CreateWithRoomEnough", {}, 1024, "VELMOR.adb"},
                                           NewRegisterCase{"DemoWith400KiBFree", {"--assets", "300"}, 400, kWholeDemo},
                                           NewRegisterCase{
                                               "DemoWithRoomEnough", {"--assets", "300"}, 1900, kWholeDemo}),
                         [](const auto& info) { return std::string(info.param.name); });

// ----- A register in use ---------------------------------------------------------------------------

class ARegisterOnAFullDisk : public FullDisk, public ::testing::WithParamInterface<int> {};

// Opening a register makes its log and index files beside it; with no room for them SQLite
// speaks of a disk I/O error, which says nothing to the user.
TEST_P(ARegisterOnAFullDisk, SaysTheDiskIsFull)
{
    ASSERT_EQ(RunTool({"create", file}).exitCode, 0);
    ASSERT_TRUE(disk.LeaveFree(GetParam()));
    const RunResult saved = RunTool({"sql", file}, "Insert into Department (Description) Values ('Gym')\n");
    EXPECT_EQ(saved.exitCode, 1);
    EXPECT_NE(
        saved.err.find(": There is not enough space on the disk. \n the disk is full (" + file.toStdString() + ")"),
        std::string::npos)
        << saved.err;
    EXPECT_EQ(saved.err.find("disk I/O error"), std::string::npos) << saved.err;
}

INSTANTIATE_TEST_SUITE_P(TamberlyDb, ARegisterOnAFullDisk, ::testing::Values(0, 16),
                         [](const auto& info) { return "With" + std::to_string(info.param) + "KiBFree"; });

} // namespace
