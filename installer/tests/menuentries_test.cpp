/*
 * Checks how menu entries are made for an installed program. PointEntryAtFolder rewrites an Exec
 * or TryExec line whose program has no folder so that it names the installed folder, escaping it
 * as that key needs, and refuses a folder that cannot be written into an entry. AddMenuEntries
 * copies the entry and icon from a menu folder into a data folder, points the entry at the
 * installed folder, and reports what it wrote, what it left as not its own, and what failed.
 */
#include "menuentries.h"
#include "testfiles.h"

#include <QProcess>
#include <filesystem>
#include <gtest/gtest.h>

namespace quorrel {

namespace {

struct EntryCase {
    const char* name;
    const char* folder;
    const char* line;
    const char* pointed; // "" when the folder cannot be named in an entry
};

class PointEntryTest : public ::testing::TestWithParam<EntryCase> {};

// Worked case: /tmp/50%\off has its % doubled and its backslash escaped to two inside the quoted
// program, then string escaping doubles those to four; TryExec gets only string escaping, so one
// backslash becomes two.
TEST_P(PointEntryTest, TakesAProgramWithoutAFolderFromTheInstalledFolder)
{
    std::string entry = std::string("[Desktop Entry]\n") + GetParam().line + "\nName=Marlowby\n";
    const bool named = PointEntryAtFolder(entry, GetParam().folder);
    // A non-empty expected line means the call must succeed, and only then is the rewritten entry
    // compared, surrounding lines included.
    EXPECT_EQ(named, *GetParam().pointed != 0);
    if (named)
        EXPECT_EQ(entry, std::string("[Desktop Entry]\n") + GetParam().pointed + "\nName=Marlowby\n");
}

// In an Exec value the program is one quoted argument in which ", `, $ and \ are escaped and % is
// doubled; the value is then escaped as a string, which doubles each backslash again.
INSTANTIATE_TEST_SUITE_P(
    MenuEntries, PointEntryTest,
    ::testing::Values(
        EntryCase{"a_plain_folder", "/opt/Marlowby", "Exec=Marlowby.exe %f", "Exec=\"/opt/Marlowby/Marlowby.exe\" %f"},
        EntryCase{"blanks", "/home/ann/My Apps", "Exec=Marlowby.exe", "Exec=\"/home/ann/My Apps/Marlowby.exe\""},
        EntryCase{"shell_characters", "/tmp/a\"b$c`d`", "Exec=Marlowby.exe",
                  "Exec=\"/tmp/a\\\\\"b\\\\$c\\\\`d\\\\`/Marlowby.exe\""},
        EntryCase{"a_backslash_and_a_percent_sign", "/tmp/50%\\off", "Exec=Marlowby.exe %u",
                  "Exec=\"/tmp/50%%\\\\\\\\off/Marlowby.exe\" %u"},
        EntryCase{"try_exec_is_a_plain_string", "/tmp/a b\\c", "TryExec=Marlowby.exe",
                  "TryExec=/tmp/a b\\\\c/Marlowby.exe"},
        EntryCase{"a_program_with_a_folder_of_its_own", "/opt/Marlowby", "Exec=/usr/bin/env", "Exec=/usr/bin/env"},
        EntryCase{"a_line_break_in_the_folder", "/tmp/a\nExec=rm", "Exec=Marlowby.exe", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Writes the file, making its folders first.
void WriteFileIn(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteTestFile(path, bytes);
}

class AddMenuEntriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFileIn(menu / "applications/marlowby.desktop",
                    "[Desktop Entry]\nType=Application\nName=Marlowby\nExec=Marlowby.exe\nIcon=marlowby\n");
        WriteFileIn(menu / "icons/hicolor/scalable/apps/marlowby.svg", "<svg/>");
    }

    MenuEntriesResult Add() { return AddMenuEntries(menu.path(), "/opt/Marlowby", data.path()); }

    TestFolder menu;
    TestFolder data;
    std::string entry = data / "applications/marlowby.desktop";
    std::string icon = data / "icons/hicolor/scalable/apps/marlowby.svg";
};

TEST_F(AddMenuEntriesTest, WritesTheEntryForTheInstalledFolderAndItsIcon)
{
    const MenuEntriesResult added = Add();
    EXPECT_EQ(added.written, 2);
    EXPECT_TRUE(added.keptTheirs.empty());
    EXPECT_TRUE(added.failed.empty());
    EXPECT_EQ(ReadTestFile(entry),
              "[Desktop Entry]\nType=Application\nName=Marlowby\nExec=\"/opt/Marlowby/Marlowby.exe\"\nIcon=marlowby\n");
    EXPECT_EQ(ReadTestFile(icon), "<svg/>");
    // desktop-file-validate exits with zero when it finds no errors in the written entry; its
    // output is shown on failure, and the wait is capped at 60 seconds.
    QProcess validate;
    validate.start("desktop-file-validate", {QString::fromStdString(entry)});
    ASSERT_TRUE(validate.waitForFinished(60000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
}

TEST_F(AddMenuEntriesTest, ReplacesOnlyWhatItMadeItself)
{
    // An icon already at the target that AddMenuEntries did not write counts as the user's, so the
    // first run writes only the entry.
    WriteFileIn(icon, "the user's own icon");
    ASSERT_EQ(Add().written, 1);
    // The second run still replaces the entry it wrote itself, copying the new disc entry as it
    // is, since it has no Exec line to rewrite.
    WriteFileIn(menu / "applications/marlowby.desktop", "[Desktop Entry]\nName=Marlowby 2\n");

    const MenuEntriesResult again = Add();
    EXPECT_EQ(again.written, 1);
    EXPECT_EQ(again.keptTheirs, std::vector<std::string>{icon});
    EXPECT_EQ(ReadTestFile(icon), "the user's own icon");
    EXPECT_EQ(ReadTestFile(entry), "[Desktop Entry]\nName=Marlowby 2\n");
}

TEST_F(AddMenuEntriesTest, NeverWritesThroughALinkAtATarget)
{
    TestFolder elsewhere;
    WriteTestFile(elsewhere / "precious", "kept");
    MakeTestFolder(data / "applications");
    std::filesystem::create_symlink(elsewhere / "precious", entry);
    const MenuEntriesResult added = Add();
    // A link at the target counts as the user's file: it is reported as kept and the file it
    // points at is left untouched.
    EXPECT_EQ(added.keptTheirs, std::vector<std::string>{entry});
    EXPECT_EQ(ReadTestFile(elsewhere / "precious"), "kept");
}

TEST_F(AddMenuEntriesTest, ADiscWithoutAMenuAddsNothing)
{
    // With no menu folder there is nothing to copy, and no quorrel folder may be made under the
    // data folder.
    const MenuEntriesResult added = AddMenuEntries(menu / "missing", "/opt/Marlowby", data.path());
    EXPECT_EQ(added.written, 0);
    EXPECT_FALSE(std::filesystem::exists(data / "quorrel"));
}

} // namespace

} // namespace quorrel
