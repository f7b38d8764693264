// The title band's counts of the due lists: right at start and after a save, and a click runs
// the list the count belongs to.

#include "registerfixture.h"

namespace {

// Around 16 December 2026, 10:00: two overdue, three due within 60 days, one later, one never.
const char* const kFixture = R"sql(
INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Last_Test, Test_Valid_Period) VALUES
    (1, 'T-1', 'A tested yesterday, 1 day', '2026-12-15 10:00:00', 1),
    (2, 'T-2', 'B tested this morning, 1 day', '2026-12-16 09:00:00', 1),
    (3, 'T-3', 'C due tomorrow after this time', '2026-12-16 11:00:00', 1),
    (4, 'T-4', 'D due in 30 days', '2026-12-16 10:00:00', 30),
    (5, 'T-5', 'E due in exactly 60 days', '2026-12-16 10:00:00', 60),
    (6, 'T-6', 'F due in 61 days', '2026-12-16 10:00:00', 61),
    (7, 'T-7', 'G never tested', NULL, 365);
)sql";

class DueCounts : public RegisterWindowTest {
protected:
    // Rows are inserted before Open because the counts are read when the window opens.
    void SetUp() override
    {
        RegisterWindowTest::SetUp();
        reg.exec(kFixture);
        Open();
    }
};

TEST_F(DueCounts, ShowAtStartAndFollowASave)
{
    // 2 overdue is A and B. 3 due in 60 days is C, D and E, with F at 61 days left out.
    EXPECT_EQ(Text(ctl::OverdueCount), "2 overdue");
    EXPECT_EQ(Text(ctl::DueSoonCount), "3 due in 60 days");
    EXPECT_TRUE(Visible(ctl::OverdueCount));

    // Description order puts G last, so Previous from Last lands on F.
    Click(ctl::Last);
    Click(ctl::Previous);
    ASSERT_EQ(Text(ctl::Description), "F due in 61 days");
    Type(ctl::TestValid, "30");
    Click(ctl::Accept);
    // With a 30-day period F now falls due within 60 days, so the count rises from 3 to 4 right
    // after the save.
    EXPECT_EQ(Text(ctl::DueSoonCount), "4 due in 60 days");
    EXPECT_EQ(reg.scalar("SELECT Test_Valid_Period FROM Asset WHERE Asset_ID = 6"), "30");
}

// Counts of a large register are read whole, and the two stay side by side.
TEST_F(DueCounts, LargeCountsAreShownWhole)
{
    // The recursive CTE runs i from 100 to 12444, which is 12345 assets, each last tested long ago
    // with a one-day period. Together with A and B that makes 12347 overdue.
    reg.exec("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 12444) "
             "INSERT INTO Asset (Asset_ID, Description, Last_Test, Test_Valid_Period) "
             "SELECT i, 'Old ball ' || i, '2020-01-01 00:00:00', 1 FROM n");
    // Opening again re-reads the counts, which were taken before the bulk insert.
    Open();
    ASSERT_EQ(Text(ctl::OverdueCount), "12347 overdue");
    const QWidget* overdue = window->Control(ctl::OverdueCount);
    const QWidget* dueSoon = window->Control(ctl::DueSoonCount);
    // Each label is at least as wide as its size hint, so the number is not cut, and the due-soon
    // label starts right of where the overdue one ends.
    EXPECT_GE(overdue->width(), overdue->sizeHint().width());
    EXPECT_GE(dueSoon->width(), dueSoon->sizeHint().width());
    EXPECT_GT(dueSoon->x(), overdue->x() + overdue->width());
}

// One row per count label: name becomes the test-name suffix, description and assets are what the
// click should produce.
struct CountClick {
    const char* name;
    ctl::Control count;
    const char* description;
    int assets;
};

class DueCountClick : public DueCounts, public ::testing::WithParamInterface<CountClick> {};

TEST_P(DueCountClick, RunsItsDueList)
{
    Click(GetParam().count);
    EXPECT_EQ(window->SearchDescription(), GetParam().description);
    EXPECT_EQ(window->RecordCount(), GetParam().assets);
}

// Typing a description puts the form in a changed state. The click must then run no list, so
// SearchDescription stays empty and the typed text stays.
TEST_P(DueCountClick, DoesNothingWhileAnAssetIsBeingChanged)
{
    Type(ctl::Description, "Changed");
    ASSERT_TRUE(window->Modified());
    Click(GetParam().count);
    EXPECT_EQ(window->SearchDescription(), "");
    EXPECT_EQ(Text(ctl::Description), "Changed");
}

// The expected record counts (2 and 3) match the counts the labels show for this fixture.
INSTANTIATE_TEST_SUITE_P(Counts, DueCountClick,
                         ::testing::Values(CountClick{"Overdue", ctl::OverdueCount,
                                                      "Items currently needing checking (Out of Date)", 2},
                                           CountClick{"DueSoon", ctl::DueSoonCount, "Items due to be checked", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
