// The whole demo: the register and what lies beside it, also when a run is stopped part way.

#include "demo.h"
#include "registerfile.h"
#include "tempregister.h"
#include "testfiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

constexpr int kStopped = 9;

class Demo : public ::testing::Test {
protected:
    bool Make(std::string& error)
    {
        return CreateDemo(
            file, {12, "2026-06-15"}, [](const std::string&) {}, error);
    }

    // What a whole demo holds, in a line: the parts that are there.
    std::string Parts() const
    {
        std::string parts;
        if (std::filesystem::exists(file))
            parts += "register(" + RegisterScalar(file, "SELECT Value FROM Settings WHERE Setting = 'SageLogin'") + ")";
        if (std::filesystem::exists(folder / "RIVERSIDE.browse"))
            parts += " browse-list";
        if (std::filesystem::is_directory(folder / "registry"))
            parts += " registry";
        if (ReadTestFile(folder / "Accounts/COMPANY"))
            parts += " company";
        return parts;
    }

    // As the demo was before its accounts were written.
    void ClearAccountsSettings() const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(
            sqlite3_exec(db, "UPDATE Settings SET Value = '' WHERE Setting LIKE 'Sage%'", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }

    TestFolder folder;
    std::string file = folder / "VELMOR.adb";
    EnvironmentScope key{"TAMBERLY_KEY_FILE", folder / "settings.key"};
};

const char* const kWhole = "register(manager) browse-list registry company";

// ----- A demo stopped part way -------------------------------------------------------------------

struct StopCase {
    const char* name;
    int stopAtLine; // the program is stopped when it tells this part (counting from 1) written
    const char* partsLeft;
    const char* refusal;     // what the run after it says, "" when it makes the demo
    const char* toStartOver; // what to delete then, as the refusal says
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class ADemoStoppedPartWay : public Demo, public ::testing::WithParamInterface<StopCase> {};

// A register in place means a whole demo: stopped at any point, the run leaves no register, and
// the next run makes the whole demo or says what is in the way.
TEST_P(ADemoStoppedPartWay, LeavesNoRegisterAndCanBeMadeAgain)
{
    const StopCase& c = GetParam();
    int lines = 0;
    const auto stop = [&](const std::string&) {
        if (++lines == c.stopAtLine)
            _exit(kStopped);
    };
    std::string error;
    EXPECT_EXIT(CreateDemo(file, {12, "2026-06-15"}, stop, error), ::testing::ExitedWithCode(kStopped), "");
    EXPECT_EQ(Parts(), c.partsLeft);

    const bool made = Make(error);
    EXPECT_EQ(made, std::string(c.refusal).empty()) << error;
    if (!made) {
        EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        EXPECT_NE(error.find("delete " + (folder / c.toStartOver)), std::string::npos) << error;
        std::filesystem::remove_all(folder / c.toStartOver);
        ASSERT_TRUE(Make(error)) << error;
    }
    EXPECT_EQ(Parts(), kWhole);
}

INSTANTIATE_TEST_SUITE_P(Demo, ADemoStoppedPartWay,
                         ::testing::Values(StopCase{"AfterItsBrowseList", 1, " browse-list", "", ""},
                                           StopCase{"AfterItsRegistryExports", 2, " browse-list registry", "", ""},
                                           StopCase{"AfterItsAccountsCompany", 3, " browse-list registry company",
                                                    "already holds an accounts company", "Accounts"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ----- A file in the way ---------------------------------------------------------------------------

struct ExistingCase {
    const char* name;
    bool demo;                    // a whole demo, else a plain new register
    std::vector<const char*> cut; // what is taken from it before the demo is made again
    bool settingsCleared;
    std::vector<const char*> says;        // parts of the refusal
    std::vector<const char*> toStartOver; // what the refusal says to delete; none for a file to keep
};

void PrintTo(const ExistingCase& c, std::ostream* os) { *os << c.name; }

class ADemoOnAnExistingFile : public Demo, public ::testing::WithParamInterface<ExistingCase> {};

// A demo register that lacks a part (as a demo stopped after its register was in place leaves
// it) is named as such, with what it lacks and what to delete to start again; any other file is
// refused as it is.
TEST_P(ADemoOnAnExistingFile, IsRefusedSayingWhatTheDemoLacks)
{
    const ExistingCase& c = GetParam();
    std::string error;
    ASSERT_TRUE(c.demo ? Make(error) : CreateRegister(file, error)) << error;
    for (const char* part : c.cut)
        std::filesystem::remove_all(folder / part);
    if (c.settingsCleared)
        ClearAccountsSettings();
    EXPECT_FALSE(Make(error));
    for (const char* part : c.says)
        EXPECT_NE(error.find(part), std::string::npos) << error;
    if (c.toStartOver.empty()) {
        EXPECT_EQ(error.find("To start again"), std::string::npos) << error;
        return;
    }
    std::string remove = file;
    for (size_t i = 1; i < c.toStartOver.size(); ++i)
        remove += std::string(" and the folder ") + (folder / c.toStartOver[i]);
    EXPECT_NE(error.find("To start again, delete " + remove + " and run demo again."), std::string::npos) << error;
    for (const char* part : c.toStartOver)
        std::filesystem::remove_all(folder / part);
    ASSERT_TRUE(Make(error)) << error;
    EXPECT_EQ(Parts(), kWhole);
}

INSTANTIATE_TEST_SUITE_P(
    Demo, ADemoOnAnExistingFile,
    ::testing::Values(
        ExistingCase{"Whole", true, {}, false, {"already exists; a new register needs a new file name"}, {}},
        ExistingCase{"PlainRegister", false, {}, false, {"already exists; a new register needs a new file name"}, {}},
        ExistingCase{"WithoutEverythingBesideIt",
                     true,
                     {"RIVERSIDE.browse", "registry", "Accounts"},
                     true,
                     {"is a demo register without its browse list ", ", its registry exports in ",
                      ", its accounts company in ",
                      " and its accounts settings: a demo stopped before it was finished."},
                     {"VELMOR.adb"}},
        ExistingCase{"WithoutItsExports",
                     true,
                     {"registry"},
                     false,
                     {"is a demo register without its registry exports in "},
                     {"VELMOR.adb", "Accounts"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
