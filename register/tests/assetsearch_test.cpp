#include "registerfixture.h"
#include "selections.h"

namespace {

// Due dates around 16 December 2026, 10:00: the overdue list holds what falls due before this
// time tomorrow, the 60-day list what falls due from then until this time in 60 days.
const char* const kFixture = R"sql(
INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Net_Name, Last_Test, Test_Valid_Period) VALUES
    (1, 'T-1', 'A tested yesterday, 1 day', NULL, '2026-12-15 10:00:00', 1),
    (2, 'T-2', 'B tested this morning, 1 day', 'GYM-PC01', '2026-12-16 09:00:00', 1),
    (3, 'T-3', 'C due tomorrow after this time', NULL, '2026-12-16 11:00:00', 1),
    (4, 'T-4', 'D due in 30 days', NULL, '2026-12-16 10:00:00', 30),
    (5, 'T-5', 'E due in exactly 60 days', NULL, '2026-12-16 10:00:00', 60),
    (6, 'T-6', 'F due in 61 days', NULL, '2026-12-16 10:00:00', 61),
    (7, 'T-7', 'G never tested O''Neil''s', NULL, NULL, 365),
    (8, NULL, 'H without a tag', NULL, NULL, 0);
)sql";

class AssetSearch : public RegisterWindowTest {
protected:
    void SetUp() override
    {
        RegisterWindowTest::SetUp();
        reg.exec(kFixture);
        Open();
    }

    std::vector<QString> SetDescriptions()
    {
        std::vector<QString> descriptions;
        Click(23);
        for (int i = 0; i < window->RecordCount(); ++i) {
            descriptions.push_back(Text(1002));
            Click(28);
        }
        return descriptions;
    }
};

TEST_F(AssetSearch, EmptyBoxesSelectEveryAssetWithATag)
{
    Click(1017);
    EXPECT_TRUE(window->FindMode());
    EXPECT_TRUE(Visible(1065));
    for (int hidden : {1007, 1008, 1020, 1001, 1005, 1011, 1021, 1016, 1114, 1121, 1012, 23, 20})
        EXPECT_FALSE(Visible(hidden)) << hidden;
    EXPECT_EQ(Text(1002), "");
    EXPECT_EQ(Text(1020), "0");
    Click(22);
    EXPECT_FALSE(window->FindMode());
    EXPECT_FALSE(Visible(1065));
    EXPECT_EQ(window->RecordCount(), 7);
    EXPECT_EQ(window->SearchCondition(), SearchCondition({}));
    EXPECT_EQ(window->SearchDescription(), "General Search matching  ... , , ");
    EXPECT_EQ(Position(), "Current Record is 1 of 7");
}

TEST_F(AssetSearch, PartsOfTheTextsFindTheirAssets)
{
    const struct {
        int box;
        const char* typed;
        const char* found;
    } cases[] = {
        {1002, "o'neil", "G never tested O'Neil's"},
        {1002, "30 DAYS", "D due in 30 days"},
        {1003, "T-5", "E due in exactly 60 days"},
        {1065, "gym", "B tested this morning, 1 day"},
    };
    for (const auto& c : cases) {
        Click(1017);
        Type(c.box, c.typed);
        Click(22);
        EXPECT_EQ(window->RecordCount(), 1) << c.typed;
        EXPECT_EQ(Text(1002), c.found) << c.typed;
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(window->SearchDescription(), "General Search matching  ... , , gym");
    EXPECT_EQ(window->CurrentQuery(), SelectionQuery(SearchCondition({"", "", "", "gym"})));
}

TEST_F(AssetSearch, NoMatchKeepsThePreviousSetAndAsset)
{
    Click(28);
    Click(1017);
    Type(1002, "nothing like this");
    Click(22);
    EXPECT_EQ(Messages(), std::vector<QString>{"No Records were returned"});
    EXPECT_EQ(window->RecordCount(), 8);
    EXPECT_EQ(Text(1002), "B tested this morning, 1 day");
    EXPECT_FALSE(window->FindMode());
    EXPECT_NE(window->SearchCondition().find("nothing like this"), std::string::npos);
}

TEST_F(AssetSearch, CancelLeavesTheSearchWithTheSetAsItWas)
{
    Click(28);
    Click(1017);
    Type(1002, "G never");
    Click(24);
    EXPECT_FALSE(window->FindMode());
    EXPECT_FALSE(Visible(1065));
    EXPECT_TRUE(Visible(1016));
    EXPECT_EQ(Text(1002), "B tested this morning, 1 day");
    EXPECT_EQ(window->RecordCount(), 8);
}

TEST_F(AssetSearch, DueTestListsWhatFallsDueBeforeThisTimeTomorrow)
{
    Click(1118);
    EXPECT_EQ(SetDescriptions(), (std::vector<QString>{"A tested yesterday, 1 day", "B tested this morning, 1 day"}));
    EXPECT_EQ(window->SearchDescription(), "Items currently needing checking (Out of Date)");
    EXPECT_EQ(window->SearchCondition(), OverdueCondition(46372 + 10.0 / 24));
}

TEST_F(AssetSearch, CertExpListsWhatFallsDueInTheNextSixtyDays)
{
    Click(1031);
    EXPECT_EQ(SetDescriptions(),
              (std::vector<QString>{"C due tomorrow after this time", "D due in 30 days", "E due in exactly 60 days"}));
    EXPECT_EQ(window->SearchDescription(), "Items due to be checked");
    EXPECT_EQ(window->CurrentQuery(), SelectionQuery(DueSoonCondition(46372 + 10.0 / 24)));
}

TEST_F(AssetSearch, CertExpDuringASearchKeepsTheSearchAndAcceptSearchesForTheShownAsset)
{
    Click(1017);
    Click(1031);
    EXPECT_TRUE(window->FindMode());
    EXPECT_EQ(window->RecordCount(), 3);
    EXPECT_EQ(Text(1002), "C due tomorrow after this time");
    for (int shown : {22, 24, 1065, 1031})
        EXPECT_TRUE(Visible(shown)) << shown;
    for (int hidden : {20, 21, 23, 28, 1017, 1118, 1007, 1001, 1016, 1044})
        EXPECT_FALSE(Visible(hidden)) << hidden;

    Click(22);
    EXPECT_FALSE(window->FindMode());
    EXPECT_EQ(window->SearchCondition(), SearchCondition({"T-3", "C due tomorrow after this time", "", ""}));
    EXPECT_EQ(window->RecordCount(), 1);
    for (int shown : {20, 23, 1017, 1007})
        EXPECT_TRUE(Visible(shown)) << shown;
    EXPECT_FALSE(Visible(22));
}

TEST_F(AssetSearch, ADueListThatFindsNothingDuringASearchKeepsTheSearch)
{
    reg.exec("DELETE FROM Asset WHERE Asset_ID IN (3, 4, 5)");
    Click(1017);
    Click(1031);
    EXPECT_EQ(Messages(), std::vector<QString>{"No Records were returned"});
    EXPECT_TRUE(window->FindMode());
    for (int shown : {22, 24, 1065})
        EXPECT_TRUE(Visible(shown)) << shown;
    for (int hidden : {20, 23, 1017, 1007})
        EXPECT_FALSE(Visible(hidden)) << hidden;
    EXPECT_EQ(Text(1003), "T-1"); // the asset shown again fills the search texts
    Type(1003, "");
    Type(1002, "never");
    EXPECT_FALSE(Visible(1031)); // typing a search text is a change: the due lists wait
    Click(22);
    EXPECT_EQ(Text(1002), "G never tested O'Neil's");
}

TEST_F(AssetSearch, AnAssetWhoseDueDateLiesBeyondTheCalendarIsInNeitherListAndTheOthersStill)
{
    reg.exec("INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Last_Test, Test_Valid_Period) VALUES "
             "(9, 'T-9', 'I tested in the year 9999', '9999-12-01 00:00:00', 365), "
             "(10, 'T-10', 'J with a period of minus two thousand million days', '2026-12-01 00:00:00', -2147483648)");
    Click(1118);
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_EQ(SetDescriptions(), (std::vector<QString>{"A tested yesterday, 1 day", "B tested this morning, 1 day"}));
    Click(1031);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(window->RecordCount(), 3);
}

} // namespace
