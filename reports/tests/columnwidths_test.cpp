// Sharing a page's width out between columns by what they hold.

#include "columnwidths.h"

#include <gtest/gtest.h>

#include <cctype>
#include <numeric>

namespace {

// One sharing case: each need's first value is the column's minimum and its second its natural
// width, as the case names show; `available` is the width to share and `widths` the result
// expected.
struct ShareCase {
    const char* name;
    std::vector<ColumnNeed> needs;
    int available;
    std::vector<int> widths;
};

// gtest prints a failing case by its name instead of its raw bytes.
void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }

class ColumnWidths : public ::testing::TestWithParam<ShareCase> {};

TEST_P(ColumnWidths, ShareThePageByWhatTheColumnsHold)
{
    const ShareCase& c = GetParam();
    const std::vector<int> widths = ShareColumnWidths(c.needs, c.available);
    EXPECT_EQ(widths, c.widths);
    // The widths always add up to exactly the available width, except with no columns, where
    // nothing is shared.
    EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), c.needs.empty() ? 0 : c.available);
}

// Second case traced: the minimums take 100 + 100 + 200 = 400 of 600; the 200 left goes by how
// much more each wants (0, 400, 100), so 160 and 40, giving 100, 260, 240.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnWidths,
    ::testing::Values(
        ShareCase{"natural widths fit: the rest in proportion to them", {{50, 100}, {100, 300}}, 800, {200, 600}},
        ShareCase{"only minimums fit: the rest by how much more each would like",
                  {{100, 100}, {100, 500}, {200, 300}},
                  600,
                  {100, 260, 240}},
        ShareCase{
            "a short column keeps its whole text while a long one wraps", {{90, 90}, {100, 4000}}, 1000, {90, 910}},
        ShareCase{"not even the minimums fit: the widest gives way", {{300, 400}, {100, 100}}, 200, {100, 100}},
        ShareCase{"one long tag gives way, the narrow columns keep their minimum",
                  {{40, 40}, {1500, 1500}, {30, 30}},
                  200,
                  {40, 130, 30}},
        ShareCase{"rounding's remainder goes to the last column", {{1, 1}, {1, 1}, {1, 1}}, 100, {33, 33, 34}},
        ShareCase{"no columns", {}, 500, {}}),
    [](const ::testing::TestParamInfo<ShareCase>& info) {
        // Test names may hold only letters, digits and underscores, so every other character of
        // the case's name becomes an underscore.
        std::string name = info.param.name;
        for (char& ch : name)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(ColumnWidths, NaturalWidthIsWhatTheTableTakesUnwrapped)
{
    // The sum of each need's second value: 120 + 80.
    EXPECT_EQ(NaturalWidth({{10, 120}, {5, 80}}), 200);
    EXPECT_EQ(NaturalWidth({}), 0);
}

} // namespace
