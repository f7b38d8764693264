// Export files come from a share that login scripts write to: whatever they hold, the reader
// reads the rest of the file, names the file and line of what it passes over, and never crashes.

#include "regfile.h"
#include "textcodec.h"

#include <gtest/gtest.h>
#include <pthread.h>

namespace {

const std::string kHeader = "Windows Registry Editor Version 5.00\n\n";
// Each hostile case must keep this key, found by the test as SOFTWARE\Good with its DisplayName,
// at depth 2 below the root.
const std::string kGoodKey = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Good]\n\"DisplayName\"=\"Good\"\n";

// Builds one key header with `levels` parts named k below HKEY_LOCAL_MACHINE, followed by one
// value. For example, KeyNested(2) gives [HKEY_LOCAL_MACHINE\k\k] and a Deep value, whose key sits
// at depth 2.
std::string KeyNested(size_t levels)
{
    std::string header = "[HKEY_LOCAL_MACHINE";
    for (size_t i = 0; i < levels; ++i)
        header += "\\k";
    return header + "]\n\"Deep\"=\"value\"\n";
}

// The number of levels below the root of the deepest key, counted without recursion.
size_t Depth(const RegistryNode& root)
{
    size_t deepest = 0;
    // Each pending entry carries its node's depth, which is 0 for the root and one more for each
    // child. A tree thousands of levels deep therefore grows this vector instead of the call
    // stack.
    std::vector<std::pair<const RegistryNode*, size_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const auto& entry : node->children)
            pending.push_back({entry.second.get(), depth + 1});
    }
    return deepest;
}

// One malformed export, together with the depth of the deepest key the reader must keep and the
// single problem it must report.
struct HostileExport {
    const char* name;
    std::string bytes;
    size_t depth;        // of the deepest key read
    std::string problem; // what the reader reports ("" for nothing)
};

// Makes gtest print a case by its name rather than by its bytes, which run to megabytes for the
// million-level key.
void PrintTo(const HostileExport& c, std::ostream* os) { *os << c.name; }

class RegistryExportReader : public ::testing::TestWithParam<HostileExport> {};

TEST_P(RegistryExportReader, ReadsTheRestAndNamesWhatItPassesOver)
{
    const HostileExport& c = GetParam();
    RegistryTree tree;
    std::vector<std::string> problems;
    // The file name is passed so that the reader can put it into each problem. Every hostile case
    // must still come back Whole, because what the reader passes over is reported in problems
    // rather than failing the read.
    ASSERT_EQ(ParseRegistryExport(c.bytes, tree, "\\\\share\\pc1\\software.reg", &problems), ExportRead::Whole);
    const RegistryNode* good =
        tree.localMachine.Child("SOFTWARE") ? tree.localMachine.Child("SOFTWARE")->Child("Good") : nullptr;
    ASSERT_NE(good, nullptr);
    // Value names are looked up in lower case: DisplayName in the file is found as displayname.
    EXPECT_EQ(good->values.count("displayname"), 1u);
    EXPECT_EQ(Depth(tree.localMachine), c.depth);
    if (c.problem.empty()) {
        // The streamed message is only evaluated when the expectation fails, so problems.front()
        // is only reached when the list is not empty.
        EXPECT_TRUE(problems.empty()) << problems.front();
    } else {
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems.front(), c.problem);
    }
}

// The text of a too-deep report; each case that expects one adds the file name and line in front
// of it.
const std::string kTooDeep = "the key is nested more than 512 levels deep; it and its values are passed over.";

INSTANTIATE_TEST_SUITE_P(
    Faults, RegistryExportReader,
    ::testing::Values(
        HostileExport{"ValueWithNothingAfterTheEqualsSign",
                      kHeader + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Good]\n\"x\"=\n\"DisplayName\"=\"Good\"\n", 2, ""},
        HostileExport{"DefaultValueWithNothingAfterTheEqualsSign",
                      kHeader + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Good]\n@=\n\"DisplayName\"=\"Good\"\n", 2, ""},
        HostileExport{"KeyNestedAMillionLevelsDeep", kHeader + KeyNested(1000000) + kGoodKey, 2,
                      "\\\\share\\pc1\\software.reg, line 3: " + kTooDeep},
        HostileExport{"KeyOneLevelDeeperThanWindowsAllows", kHeader + kGoodKey + "\n" + KeyNested(513), 2,
                      "\\\\share\\pc1\\software.reg, line 6: " + kTooDeep},
        HostileExport{"KeyAsDeepAsWindowsAllows", kHeader + KeyNested(512) + kGoodKey, 512, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The text of HKLM\SOFTWARE\App's DisplayName as the reader gives it, without its zero byte;
// "<none>" when it has none.
std::string DisplayName(const RegistryTree& tree)
{
    const RegistryNode* app =
        tree.localMachine.Child("SOFTWARE") ? tree.localMachine.Child("SOFTWARE")->Child("App") : nullptr;
    // When app is null, a default-constructed iterator fills the slot. The !app test below returns
    // before that iterator is compared or used.
    const auto value = app ? app->values.find("displayname") : decltype(app->values)::const_iterator{};
    if (!app || value == app->values.end())
        return "<none>";
    // String data ends in a zero byte, which end() - 1 leaves out.
    return std::string(value->second.data.begin(), value->second.data.end() - 1);
}

struct ByteExport {
    const char* name;
    std::string bytes;
    std::string displayName;
};

void PrintTo(const ByteExport& c, std::ostream* os) { *os << c.name; }

class ExportsInBytes : public ::testing::TestWithParam<ByteExport> {};

TEST_P(ExportsInBytes, ReadTheSameTitleWithOrWithoutAByteOrderMark)
{
    const ByteExport& c = GetParam();
    // Each literal becomes a std::string so that it can be joined with +. Every case is read bare
    // and again after a UTF-8 byte order mark, and must give the same DisplayName both times.
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        RegistryTree tree;
        ASSERT_EQ(ParseRegistryExport(mark + c.bytes, tree), ExportRead::Whole)
            << (mark.empty() ? "without" : "with") << " the mark";
        EXPECT_EQ(DisplayName(tree), c.displayName) << (mark.empty() ? "without" : "with") << " the mark";
    }
}

// An older REGEDIT4 export with CRLF line ends, cut just after DisplayName's opening quote, so
// each case adds the text and the closing quote.
const std::string kRegedit4 = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\App]\r\n\"DisplayName\"=\"";

// In the Windows1252 case, byte E9 is not valid UTF-8, so the line is read as Windows-1252 and
// comes out as C3 A9 in UTF-8. In EncodedSurrogate, ED A0 80 encodes a UTF-16 surrogate, which
// UTF-8 does not allow, so each of the three bytes is converted on its own. That gives sequences
// of two, two and three bytes.
INSTANTIATE_TEST_SUITE_P(
    Encodings, ExportsInBytes,
    ::testing::Values(
        ByteExport{"Utf8", kRegedit4 + "Caf\xC3\xA9 Manager\"\r\n", "Caf\xC3\xA9 Manager"},
        ByteExport{"Windows1252", kRegedit4 + "Caf\xE9 Manager\"\r\n", "Caf\xC3\xA9 Manager"},
        ByteExport{"EncodedSurrogate", kRegedit4 + "X\xED\xA0\x80\"\r\n", "X\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        // Each line is read on its own: a Windows-1252 line leaves a UTF-8 one as it is.
        ByteExport{"Utf8BesideAWindows1252Line", kRegedit4 + "Gr\xC3\xBCn Manager\"\r\n\"Publisher\"=\"Caf\xE9\"\r\n",
                   "Gr\xC3\xBCn Manager"}),
    [](const auto& info) { return std::string(info.param.name); });

// Texts over line breaks, as Samba writes them (raw, inside the quotes) and as Wine writes them
// (escaped): the break is part of the text, and what follows it in the file is still read.
const std::string kVersion5 = "Windows Registry Editor Version 5.00\n\n[HKLM\\SOFTWARE\\App]\n";

// In EscapedBackslashBeforeN, the escaped backslash is one character followed by a plain n, not a
// line break. In ContinuationLooksLikeAKey, the second line of Comments starts with [ but is still
// inside the quotes, so it must not open a key. In ContinuationHoldsAQuote, an escaped quote on
// each side of the break must not end the text. In both of those cases the DisplayName that
// follows must still be read.
INSTANTIATE_TEST_SUITE_P(
    LineBreaks, ExportsInBytes,
    ::testing::Values(
        ByteExport{"SambaRawCrLf", kVersion5 + "\"DisplayName\"=\"Line One\r\nLine Two\"\n", "Line One\r\nLine Two"},
        ByteExport{"WineEscapes", kVersion5 + "\"DisplayName\"=\"Line One\\r\\nLine Two\"\n", "Line One\r\nLine Two"},
        ByteExport{"EscapedBackslashBeforeN", kVersion5 + "\"DisplayName\"=\"C:\\\\new\"\n", "C:\\new"},
        ByteExport{"ContinuationLooksLikeAKey",
                   kVersion5 + "\"Comments\"=\"First line\r\n[Second] line\"\n\"DisplayName\"=\"After It\"\n",
                   "After It"},
        ByteExport{"ContinuationHoldsAQuote",
                   kVersion5 + "\"Comments\"=\"Say \\\"hi\r\n\\\" twice\"\n\"DisplayName\"=\"After It\"\n",
                   "After It"}),
    [](const auto& info) { return std::string(info.param.name); });

// An export cut short, or one that is none at all: nothing of it reaches the tree.
struct DamagedExport {
    const char* name;
    std::string bytes;
    // The result ParseRegistryExport must return for these bytes.
    ExportRead read;
};

void PrintTo(const DamagedExport& c, std::ostream* os) { *os << c.name; }

// A complete export in which every line is a place to cut. DisplayName holds a four-byte UTF-8
// character, which becomes a surrogate pair in UTF-16. Then come a dword, a hex(2) list carried
// over a backslash and a line break, an empty hex value and a closing blank line.
const std::string kWholeText = "Windows Registry Editor Version 5.00\r\n\r\n"
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\App]\r\n"
                               "\"DisplayName\"=\"Club Planner \xF0\x9F\x8F\x8A\"\r\n"
                               "\"Size\"=dword:0000001f\r\n"
                               "\"Path\"=hex(2):43,00,3a,00,\\\r\n  00,00\r\n"
                               "\"Empty\"=hex:\r\n\r\n";

// FF FE is the UTF-16 little-endian byte order mark.
std::string Utf16(const std::string& text) { return "\xFF\xFE" + Utf8ToUtf16Le(text); }

// The whole export cut just before `marker`, as UTF-16.
std::string CutBefore(const std::string& marker) { return Utf16(kWholeText.substr(0, kWholeText.find(marker))); }

class DamagedExports : public ::testing::TestWithParam<DamagedExport> {};

TEST_P(DamagedExports, AreRefusedWithoutTouchingTheTree)
{
    RegistryTree tree;
    // A node the tree had before the read. A refused read must leave it as the only child, which
    // is how the test sees that the tree was not touched.
    tree.localMachine.children["before"] = std::make_unique<RegistryNode>();
    EXPECT_EQ(ParseRegistryExport(GetParam().bytes, tree), GetParam().read);
    if (GetParam().read == ExportRead::Whole)
        EXPECT_EQ(DisplayName(tree), "Club Planner \xF0\x9F\x8F\x8A");
    else
        EXPECT_EQ(tree.localMachine.children.size(), 1u) << "the tree was changed";
}

// CutAtALineEnd stops right after DisplayName's line, so it is still Whole, while every cut inside
// a line is Incomplete. OddNumberOfUtf16Bytes leaves half a code unit. CutInASurrogatePair keeps
// the two bytes of the high surrogate and drops the low one. Empty input, a cut inside the header
// and PNG bytes are Unreadable. The PNG string is given its length of 16 because it holds zero
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Cuts, DamagedExports,
    ::testing::Values(
        DamagedExport{"Whole", Utf16(kWholeText), ExportRead::Whole},
        DamagedExport{"CutAtALineEnd", CutBefore("\"Size\""), ExportRead::Whole},
        DamagedExport{"CutInAKeyHeader", CutBefore("\\App]"), ExportRead::Incomplete},
        DamagedExport{"CutInAValueName", CutBefore("Name\"="), ExportRead::Incomplete},
        DamagedExport{"CutAfterAValueName", CutBefore("=\"Club"), ExportRead::Incomplete},
        DamagedExport{"CutAfterTheEqualsSign", CutBefore("\"Club"), ExportRead::Incomplete},
        DamagedExport{"CutInADisplayName", CutBefore("Planner"), ExportRead::Incomplete},
        DamagedExport{"CutInADword", CutBefore("1f\r\n"), ExportRead::Incomplete},
        DamagedExport{"CutInAHexList", CutBefore("3a,00,\\"), ExportRead::Incomplete},
        DamagedExport{"CutAtAHexListsBackslash", CutBefore("  00,00"), ExportRead::Incomplete},
        DamagedExport{"OddNumberOfUtf16Bytes", Utf16(kWholeText).substr(0, Utf16(kWholeText).size() - 1),
                      ExportRead::Incomplete},
        DamagedExport{"CutInASurrogatePair",
                      Utf16(kWholeText).substr(0, Utf16(kWholeText.substr(0, kWholeText.find("\xF0"))).size() + 2),
                      ExportRead::Incomplete},
        DamagedExport{"ZeroLength", "", ExportRead::Unreadable},
        DamagedExport{"CutInTheHeader", CutBefore("Editor"), ExportRead::Unreadable},
        DamagedExport{"Garbage", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), ExportRead::Unreadable}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs `work` on a thread with a small stack, where freeing a deep tree level by level through
// the members' destructors would overflow it.
void OnSmallStack(void (*work)())
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    // The work function travels through pthread's void* argument and is cast back inside. The
    // capture-less lambda converts to the plain function pointer that pthread_create takes.
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* w) -> void* {
                      reinterpret_cast<void (*)()>(w)();
                      return nullptr;
                  },
                  reinterpret_cast<void*>(work)),
              0);
    // Joining waits until work returns, so its expectations are counted before this test ends.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

TEST(RegistryTree, FreesADeepTreeWithoutRecursion)
{
    OnSmallStack([] {
        RegistryTree tree;
        RegistryNode* node = &tree.localMachine;
        // The 100000 levels are built in a loop, and the tree is freed when the lambda returns.
        // That freeing, on the 256 KiB stack, is what the test exercises.
        for (int level = 0; level < 100000; ++level) {
            auto& child = node->children["k"];
            child = std::make_unique<RegistryNode>();
            child->name.push_back('k');
            node = child.get();
        }
        // Depth walks without recursion, so the check itself also fits on the small stack.
        EXPECT_EQ(Depth(tree.localMachine), 100000u);
    });
}

} // namespace
