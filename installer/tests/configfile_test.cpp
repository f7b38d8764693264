/*
 * Tests the INI reader through the free ReadConfigValue lookup and the CConfigFile object: lookup
 * rules, where and why reading stops, encodings and line ends, repeated headers, comments,
 * in-memory stores and loading from text. Each test writes into a fresh TestFolder, and reads that
 * stop print a line on standard output, which the tests capture to check it or keep it quiet.
 */
#include "configfile.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace quorrel {

namespace {

// A sentinel no case's file contains, so getting it back shows the lookup fell through, empty
// values included.
const char* kDefault = "DEFAULT";

class ConfigFileTest : public ::testing::Test {
protected:
    // Overwrites the same Quorrel.ini each call and returns its path, so a case can hand it
    // straight to CConfigFile.
    std::string Write(const std::string& contents)
    {
        WriteTestFile(path, contents);
        return path;
    }
    std::string Read(const std::string& section, const std::string& key)
    {
        return ReadConfigValue(path, section, key, kDefault);
    }

    TestFolder folder;
    std::string path = folder / "Quorrel.ini";
};

struct LookupCase {
    const char* name;
    const char* contents;
    const char* section;
    const char* key;
    const char* expected;
};

TEST_F(ConfigFileTest, LooksUpValuesByTheGrammarsRules)
{
    // Rules these cases pin down: keys and section names match without regard to case but are
    // never trimmed, so "Title =" and "  Title" are other keys; a ';' at line start or a '#'
    // before the '=' makes a comment; brackets before any '=' make a header named from the first
    // '[' to the last ']', so "Item[1]=x" opens section "1" and UpgradePath lands there; an empty
    // value reads as missing; the last repeated key wins; a repeated header adds to the first; a
    // tab-led line ends reading.
    const LookupCase cases[] = {
        {"plain entry", "[Settings]\nTitle=Welcome\n", "Settings", "Title", "Welcome"},
        {"space before the equals sign makes another key", "[Settings]\nTitle =Welcome\n", "Settings", "Title",
         kDefault},
        {"key in lower case is found", "[Settings]\ntitle=Welcome\n", "Settings", "Title", "Welcome"},
        {"section in other case is found", "[SETTINGS]\nTitle=Welcome\n", "settings", "TITLE", "Welcome"},
        {"value keeps semicolon, number sign and more equals signs", "[Settings]\nInformation=a;b#c=d[e]\n", "Settings",
         "Information", "a;b#c=d[e]"},
        {"value keeps its spaces", "[Settings]\nTitle= Two  words \n", "Settings", "Title", " Two  words "},
        {"line starting with a semicolon is a comment", "[Settings]\n;Title=Welcome\n", "Settings", "Title", kDefault},
        {"number sign before the equals sign makes a comment", "[Settings]\nTi#tle=Welcome\n", "Settings", "Title",
         kDefault},
        {"brackets in a key make a header named 1", "[Upgrade]\nItem[1]=x\nUpgradePath=p\n", "1", "UpgradePath", "p"},
        {"the entry after it is not in the old section", "[Upgrade]\nItem[1]=x\nUpgradePath=p\n", "Upgrade",
         "UpgradePath", kDefault},
        {"spaces inside the brackets name another section", "[ Install ]\nPackage=P\n", "Install", "Package", kDefault},
        {"header name is taken verbatim", "[ Install ]\nPackage=P\n", " Install ", "Package", "P"},
        {"name runs to the last closing bracket", "[a]b]\nk=v\n", "a]b", "k", "v"},
        {"text around a header is ignored", "x[Install]y\nPackage=P\n", "Install", "Package", "P"},
        {"bracket without a closing one is skipped", "[Install]\n[Broken\nPackage=P\n", "Install", "Package", "P"},
        {"CR LF reads as LF", "[Settings]\r\nTitle=Welcome\r\n", "Settings", "Title", "Welcome"},
        {"last line without a line feed", "[Settings]\nTitle=Welcome", "Settings", "Title", "Welcome"},
        {"empty value gives the default", "[Settings]\nTitle=\n", "Settings", "Title", kDefault},
        {"repeated key keeps its last value", "[Settings]\nTitle=One\nTitle=Two\n", "Settings", "Title", "Two"},
        {"repeated header merges into the first", "[Upgrade]\nA=1\n[Install]\nB=2\n[Upgrade]\nC=3\n", "Upgrade", "C",
         "3"},
        {"entry before any header is in the empty section", "Title=Early\n[Settings]\n", "", "Title", "Early"},
        {"line indented with spaces keeps them in the key", "[Settings]\n  Title=Welcome\n", "Settings", "  Title",
         "Welcome"},
        {"line indented with a tab stops the reading", "[Settings]\nA=1\n\tB=2\nC=3\n", "Settings", "C", kDefault},
        {"what was read before the tab stays", "[Settings]\nA=1\n\tB=2\nC=3\n", "Settings", "A", "1"},
        {"a line of plain text is skipped", "[Settings]\njust words\nTitle=Welcome\n", "Settings", "Title", "Welcome"},
        {"missing section", "[Settings]\nTitle=Welcome\n", "Install", "Title", kDefault},
    };
    // The file is rewritten for each case, so every case reads only its own contents.
    for (const auto& c : cases) {
        Write(c.contents);
        EXPECT_EQ(Read(c.section, c.key), c.expected) << c.name;
    }
}

TEST_F(ConfigFileTest, AMissingFileGivesEveryDefault)
{
    EXPECT_EQ(ReadConfigValue(folder / "missing.ini", "Settings", "Title", "Fennick Software"), "Fennick Software");
    CConfigFile file(folder / "missing.ini");
    // Load reports the missing file with false and leaves no sections, so every lookup falls back
    // to its default.
    EXPECT_FALSE(file.Load());
    EXPECT_TRUE(file.Sections().empty());
}

struct StopCase {
    const char* name;
    std::string contents;
    const char* diagnostic;
    // How many sections exist when reading stops; sections after the stopping line are never
    // reached.
    size_t sectionsKept;
};

TEST_F(ConfigFileTest, ALineStartingWithANonPrintableByteStopsWithADiagnostic)
{
    // The check is on a line's first byte, printed as a signed char. The Windows-1252 byte E9 is
    // converted first, so the line starts with 0xC3, the first UTF-8 byte of é, printed as -61.
    // The zero-byte string is given its length so the embedded zero is kept, and the long line is
    // "k=" plus kMaxConfigLineBytes bytes, two over the limit.
    const StopCase cases[] = {
        {"tab", "[A]\nk=v\n\tx=y\n[B]\n", "Failing on char 9\n", 1},
        {"letter beyond ASCII, as UTF-8", "[A]\n[B]\n\xE9t\xE9=1\n", "Failing on char -61\n", 2},
        {"delete", "\x7F\n[A]\n", "Failing on char 127\n", 0},
        {"zero byte", std::string("[A]\n\0x=1\n[B]\n", 12), "Failing on char 0\n", 1},
        {"line longer than a line may be", "[A]\nk=" + std::string(kMaxConfigLineBytes, 'v') + "\n[B]\n",
         "Failing on a line longer than 65536 bytes\n", 1},
    };
    for (const auto& c : cases) {
        Write(c.contents);
        CConfigFile file(path);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(file.Load()) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.diagnostic) << c.name;
        EXPECT_EQ(file.Sections().size(), c.sectionsKept) << c.name;
    }
}

TEST_F(ConfigFileTest, ASourceWithoutEndStopsAtItsFirstZeroByte)
{
    // /dev/zero never ends, so this passes only if reading stops at the first zero byte.
    CConfigFile file("/dev/zero");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(file.Load());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failing on char 0\n");
    EXPECT_EQ(file.Problem(), "/dev/zero: reading stopped at line 1, which starts with char 0");
}

TEST_F(ConfigFileTest, SaysWhyAFileWasNotReadWhole)
{
    CConfigFile missing(folder / "missing.ini");
    EXPECT_FALSE(missing.Load());
    EXPECT_EQ(missing.Problem(), "Cannot read " + folder / "missing.ini" + ": No such file or directory");

    CConfigFile stopped(Write("[Settings]\nTitle=Club\n\tInformation=x\n"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(stopped.Load());
    testing::internal::GetCapturedStdout();
    // Lines count from 1, and the char is the stopping line's first byte: a tab, 9.
    EXPECT_EQ(stopped.Problem(), path + ": reading stopped at line 3, which starts with char 9");

    CConfigFile whole(Write("[Settings]\nTitle=Club\n"));
    EXPECT_TRUE(whole.Load());
    EXPECT_EQ(whole.Problem(), "");
}

struct EncodingCase {
    const char* name;
    std::string bytes;
};

// Makes gtest name a failing case instead of printing its raw bytes.
void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.name; }

class ConfigEncodingTest : public ConfigFileTest, public ::testing::WithParamInterface<EncodingCase> {};

// Whatever editor saved the file, it reads the same: "Café Manager" and one upgrade item.
TEST_P(ConfigEncodingTest, ReadsTheFileAsItsEditorSavedIt)
{
    // Every variant must load with no diagnostic and give the same three values, with é decoded to
    // UTF-8.
    CConfigFile file(Write(GetParam().bytes));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(file.Load());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(file.Lookup("Settings", "Title", kDefault), "Caf\u00e9 Manager");
    EXPECT_EQ(file.Lookup("Upgrade", "UpgradeItem1", kDefault), "Club.exe/ProgramFiles");
    EXPECT_EQ(file.Lookup("Upgrade", "UpgradePath", kDefault), "upgrade");
    EXPECT_EQ(file.Problem(), "");
}

// Swaps each byte pair, turning little-endian UTF-16, byte order mark included, into big-endian;
// an odd last byte stays in place.
std::string BigEndian(std::string littleEndian)
{
    for (size_t i = 0; i + 1 < littleEndian.size(); i += 2)
        std::swap(littleEndian[i], littleEndian[i + 1]);
    return littleEndian;
}

// Built from UTF-8 so é is one character; toStdString gives back UTF-8 bytes.
const QString kCafeFile = QString::fromUtf8("[Settings]\nTitle=Caf\u00e9 Manager\n[Upgrade]\n"
                                            "UpgradeItem1=Club.exe/ProgramFiles\nUpgradePath=upgrade\n");
// Only the Windows1252 case holds a lone E9 for é; the line-end cases use its UTF-8 bytes C3 A9,
// and the last case combines big-endian UTF-16 with CR-only line ends.
const EncodingCase kEncodingCases[] = {
    {"Utf8", kCafeFile.toStdString()},
    {"Utf8WithByteOrderMark", "\xEF\xBB\xBF" + kCafeFile.toStdString()},
    {"Utf16LittleEndianWithByteOrderMark", Utf16WindowsText(kCafeFile)},
    {"Utf16BigEndianWithByteOrderMark", BigEndian(Utf16WindowsText(kCafeFile))},
    {"Windows1252", "[Settings]\nTitle=Caf\xE9 Manager\n[Upgrade]\nUpgradeItem1=Club.exe/ProgramFiles\n"
                    "UpgradePath=upgrade\n"},
    {"CrLfLineEnds", "[Settings]\r\nTitle=Caf\xC3\xA9 Manager\r\n[Upgrade]\r\nUpgradeItem1=Club.exe/ProgramFiles\r\n"
                     "UpgradePath=upgrade\r\n"},
    {"CrLineEnds", "[Settings]\rTitle=Caf\xC3\xA9 Manager\r[Upgrade]\rUpgradeItem1=Club.exe/ProgramFiles\r"
                   "UpgradePath=upgrade"},
    {"MixedLineEndsAndEmptyLines", "[Settings]\r\rTitle=Caf\xC3\xA9 Manager\n\n[Upgrade]\r\n\r\n"
                                   "UpgradeItem1=Club.exe/ProgramFiles\rUpgradePath=upgrade\n"},
    {"Utf16WithCrLineEnds", BigEndian(Utf16WindowsText(QString(kCafeFile).replace('\n', '\r')))},
};
INSTANTIATE_TEST_SUITE_P(Encodings, ConfigEncodingTest, ::testing::ValuesIn(kEncodingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigFileTest, KeepsRepeatedHeadersAsSectionsButReachesOnlyTheFirst)
{
    Write("; file comment\n[Upgrade]\nUpgradeItem1=a/ProgramFiles\n# in upgrade\n[Install]\n[upgrade]\n"
          "UpgradeItem2=b/ProgramFiles\n");
    CConfigFile file(path);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(file.Load());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(file.Sections().size(), 3u);
    // The repeated [upgrade] header still makes a third, empty section; FindSection ignores case
    // and returns the first, which received both UpgradeItem lines.
    EXPECT_EQ(file.FindSection("UPGRADE"), 0);
    EXPECT_EQ(file.Sections()[0].entries.size(), 2u);
    EXPECT_TRUE(file.Sections()[2].entries.empty());
    EXPECT_EQ(file.Lookup("Upgrade", "UpgradeItem2", kDefault), "b/ProgramFiles");
    // Comment text loses its ';' or '#' but keeps the space after it; a comment before any header
    // belongs to the file, one after a header to that section.
    EXPECT_EQ(file.FileComments(), std::vector<std::string>{" file comment"});
    EXPECT_EQ(file.Sections()[0].comments, std::vector<std::string>{" in upgrade"});
}

TEST_F(ConfigFileTest, StoreCreatesOnlyWhenAsked)
{
    CConfigFile file(folder / "none.ini");
    // Without the create flag, storing into a missing section fails and adds nothing; no Load is
    // needed, as the object works in memory.
    EXPECT_FALSE(file.Store("Install", "Package", "P", false));
    EXPECT_EQ(file.FindSection("Install"), -1);
    EXPECT_TRUE(file.Store("Install", "Package", "P", true));
    EXPECT_TRUE(file.Store("INSTALL", "package", "Q", false));
    EXPECT_EQ(file.Lookup("install", "PACKAGE", kDefault), "Q");
    EXPECT_EQ(file.FindEntry(0, "Other"), -1);
    EXPECT_EQ(file.FindEntry(5, "Package"), -1);
    // AddSection appends even a repeated name and returns its index, but lookups and stores keep
    // going to the first section of that name.
    EXPECT_EQ(file.AddSection("Install"), 1);
    EXPECT_EQ(file.FindSection("install"), 0) << "a repeated name still reaches the first section";
    EXPECT_TRUE(file.Store("Install", "Other", "O", true));
    EXPECT_EQ(file.Sections()[0].entries.size(), 2u);
    EXPECT_TRUE(file.Sections()[1].entries.empty());
}

TEST_F(ConfigFileTest, TextInMemoryReadsAsTheFileDoes)
{
    const std::string contents = "; comment\r\n[Upgrade]\r\nUpgradeItem1=a/ProgramFiles\r\n[upgrade]\nupgradeitem1=b/\n"
                                 "\tstop=here\n[Later]\n";
    // Both readers get the same text: mixed CR LF and LF, a repeated header in other case, and a
    // tab-led line that stops reading before [Later].
    CConfigFile fromFile(Write(contents));
    CConfigFile fromText("unused.ini");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(fromFile.Load());
    EXPECT_FALSE(fromText.LoadText(contents));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failing on char 9\nFailing on char 9\n");
    ASSERT_EQ(fromText.Sections().size(), 2u);
    // Two sections survive; the later upgradeitem1 under the repeated header overwrites the first
    // section's value, giving "b/".
    EXPECT_EQ(fromText.Lookup("UPGRADE", "UpgradeItem1", kDefault), "b/");
    EXPECT_EQ(fromText.Lookup("Upgrade", "UpgradeItem1", kDefault),
              fromFile.Lookup("Upgrade", "UpgradeItem1", kDefault));
    EXPECT_EQ(fromText.FileComments(), fromFile.FileComments());
}

} // namespace

} // namespace quorrel
