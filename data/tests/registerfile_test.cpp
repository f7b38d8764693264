/*
 * Checks that BuildRegisterFile has its work callback write under a name other than the final one,
 * and that the file reaches the final name only when the build succeeds. Each row adds something
 * that happens meanwhile: nothing, a failing step, a file present beforehand, or a file appearing
 * at the final name during the work. The test then checks the result, the error, the files left in
 * the directory, and whether the final file begins with SQLite's header.
 */
#include "registerfile.h"

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// One build scenario; existsBefore plants a file at the final name before building, and error is a
// phrase expected within the reported error.
struct BuildCase {
    const char* name;
    bool existsBefore;
    // What the work does besides writing its file; false fails it.
    std::function<bool(const std::string& path, std::string& error)> meanwhile;
    const char* error; // "" when the register is built
};

class BuildingARegisterFile : public ::testing::TestWithParam<BuildCase> {};

// Whatever happens while a register is built, the final name holds a complete register or what
// it held before, and no temporary file is left.
TEST_P(BuildingARegisterFile, PutsOnlyACompleteFileInPlace)
{
    const BuildCase& c = GetParam();
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/VELMOR.adb";
    // A planted file that is not a register, which the build must refuse and leave intact.
    if (c.existsBefore)
        std::ofstream(path) << "someone's file";
    std::string error;
    const bool built = BuildRegisterFile(
        path,
        [&](const std::string& work, std::string& e) {
            // The work gets another name, so a half-written register never sits at the final name.
            EXPECT_NE(work, path);
            // Writes the real schema first, then runs the row's step; && skips that step when the
            // schema fails.
            return WriteRegisterSchema(work, e) && c.meanwhile(path, e);
        },
        error);
    EXPECT_EQ(built, std::string(c.error).empty()) << error;
    // For built rows c.error is empty and find returns 0, so this check only bites on rows that
    // expect an error.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // A leftover work file would appear in this list and fail the row; the final name may stay
    // only if built, planted before, or written meanwhile.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).join(" ").toStdString(),
              built || c.existsBefore || std::string(c.name) == "FileAppearsMeanwhile" ? "VELMOR.adb" : "");
    // A SQLite database begins with "SQLite format 3"; a missing or shorter file leaves NULs and
    // compares unequal.
    std::string start(15, '\0');
    std::ifstream(path, std::ios::binary).read(start.data(), 15);
    EXPECT_EQ(start == "SQLite format 3", built) << "a register is in place exactly when it was built";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BuildingARegisterFile,
    ::testing::Values(BuildCase{"Completes", false, [](const std::string&, std::string&) { return true; }, ""},
                      BuildCase{"WorkFails", false,
                                [](const std::string&, std::string& e) {
                                    e = "the disk is full";
                                    return false;
                                },
                                "the disk is full"},
                      BuildCase{"FileExistsBefore", true, [](const std::string&, std::string&) { return true; },
                                "already exists"},
                      BuildCase{"FileAppearsMeanwhile", false,
                                [](const std::string& path, std::string&) {
                                    // Writes at the final name during the work, so the build must
                                    // find the name taken and keep this file.
                                    std::ofstream(path) << "another program's file";
                                    return true;
                                },
                                "already exists"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
