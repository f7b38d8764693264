/*
 * Checks the percentage that StatusText adds: step*100/total truncated, step 0 reported like step
 * 1, and no percentage when total is zero or below.
 */
#include "statustext.h"

#include <gtest/gtest.h>

namespace quorrel {

namespace {

TEST(StatusText, AddsTheIntegerPercentageWhenThereIsATotal)
{
    struct Case {
        int total;
        int step;
        const char* text;
    };
    // Worked example: 2 of 3 gives 200/3 = 66, not 67.
    const Case cases[] = {
        {4, 1, "Copying 25% Complete"},
        {4, 0, "Copying 25% Complete"},
        {3, 2, "Copying 66% Complete"},
        {3, 3, "Copying 100% Complete"},
        {99, 1, "Copying 1% Complete"},
        {0, 5, "Copying"},
        {-1, 1, "Copying"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusText("Copying", c.total, c.step), c.text) << c.total << "/" << c.step;
}

} // namespace

} // namespace quorrel
