// The one UTF-8 check: what it lets through every reader stores, and the accounts ledger refuses
// anything it would not let through, so a text it passes must be UTF-8 by the strictest reading.

#include "textcodec.h"

#include <gtest/gtest.h>

namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class StrictUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(StrictUtf8, AcceptsOnlyWellFormedSequences)
{
    const Utf8Case& c = GetParam();
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    // Bytes that are not UTF-8 are read as Windows-1252, which always gives UTF-8.
    EXPECT_TRUE(IsValidUtf8(AnsiToUtf8(c.bytes)));
    if (c.valid)
        EXPECT_EQ(AnsiToUtf8(c.bytes), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, StrictUtf8,
    ::testing::Values(
        Utf8Case{"Ascii", "Caf\x65 Manager", true}, Utf8Case{"TwoBytes", "Caf\xC3\xA9", true},
        Utf8Case{"ThreeBytes", "\xE2\x82\xAC 5", true}, Utf8Case{"FourBytes", "\xF0\x9F\x8E\xBE", true},
        Utf8Case{"LastCodePoint", "\xF4\x8F\xBF\xBF", true}, Utf8Case{"LastBeforeSurrogates", "\xED\x9F\xBF", true},
        Utf8Case{"EncodedHighSurrogate", "Comment \xED\xA0\x80", false},
        Utf8Case{"EncodedLowSurrogate", "\xED\xBF\xBF", false}, Utf8Case{"OverlongSlash", "\xC0\xAF", false},
        Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", false}, Utf8Case{"OverlongFourBytes", "\xF0\x80\x80\xAF", false},
        Utf8Case{"AboveLastCodePoint", "\xF4\x90\x80\x80", false},
        Utf8Case{"FiveByteLead", "\xF8\x88\x80\x80\x80", false}, Utf8Case{"Latin1Byte", "Caf\xE9 Manager", false},
        Utf8Case{"CutSequence", "Caf\xC3", false}, Utf8Case{"StrayContinuation", "\x80", false}),
    [](const auto& info) { return std::string(info.param.name); });

// UTF-16 is read four ASCII units at a time: other units must be read wherever they fall among
// those runs, and a run's last units one by one.
TEST(Utf16Decoding, ReadsEveryUnitWhereverItFallsAmongAsciiRuns)
{
    const std::string others = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xBE"; // é, €, a pair of surrogates
    for (size_t before = 0; before < 9; ++before) {
        const std::string text = std::string(before, 'a') + others + std::string(9 - before, 'b');
        EXPECT_EQ(Utf16LeToUtf8(Utf8ToUtf16Le(text)), text) << before << " units before";
        // A lone surrogate becomes U+FFFD; an odd last byte is dropped.
        const std::string lone = Utf8ToUtf16Le(std::string(before, 'a')) + std::string("\x00\xD8"
                                                                                       "c",
                                                                                       3);
        EXPECT_EQ(Utf16LeToUtf8(lone), std::string(before, 'a') + "\xEF\xBF\xBD") << before << " units before";
    }
}

} // namespace
