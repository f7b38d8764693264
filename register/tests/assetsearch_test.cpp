/*
 * Tests the asset window's search and its two due lists against eight fixture assets. In Find mode
 * the window hides the fields it does not search, and Accept builds a LIKE condition from the
 * Description, AssetTag and NetNameSearch boxes. DueTest and CertExp run date conditions on
 * Last_Test plus Test_Valid_Period days, measured from a fixed reference time. Each test starts
 * from SetUp, which inserts the rows before the window opens. The checks read the window's set
 * through RecordCount, the Description text, SearchCondition and CurrentQuery.
 */
#include "registerfixture.h"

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
        // The rows must exist before Open, so the window's first set and due lists are read with
        // them in place.
        reg.exec(kFixture);
        Open();
    }

    // Walks the current set from First, reading Description and pressing Next RecordCount times,
    // so the result follows the set's Description order; an empty set still clicks First and
    // returns an empty vector.
    std::vector<QString> SetDescriptions()
    {
        std::vector<QString> descriptions;
        Click(ctl::First);
        for (int i = 0; i < window->RecordCount(); ++i) {
            descriptions.push_back(Text(ctl::Description));
            Click(ctl::Next);
        }
        return descriptions;
    }
};

// An empty tag box still yields LIKE '%%', and that never matches a NULL tag, so asset 8 drops
// out: 8 rows give 7.
TEST_F(AssetSearch, EmptyBoxesSelectEveryAssetWithATag)
{
    Click(ctl::Find);
    EXPECT_TRUE(window->FindMode());
    EXPECT_TRUE(Visible(ctl::NetNameSearch));
    for (ctl::Control hidden : {ctl::PurchaseValue, ctl::Notes, ctl::CurrentValue, ctl::Department, ctl::Employee,
                                ctl::Supplier, ctl::EquipmentType, ctl::DatePurchased, ctl::LastDepreciation,
                                ctl::LastTest, ctl::DepartmentDots, ctl::First, ctl::New})
        EXPECT_FALSE(Visible(hidden)) << ControlId(hidden).Name();
    EXPECT_EQ(Text(ctl::Description), "");
    // CurrentValue is hidden in Find mode, yet it still reads "0" rather than empty.
    EXPECT_EQ(Text(ctl::CurrentValue), "0");
    Click(ctl::Accept);
    EXPECT_FALSE(window->FindMode());
    EXPECT_FALSE(Visible(ctl::NetNameSearch));
    EXPECT_EQ(window->RecordCount(), 7);
    EXPECT_EQ(window->SearchCondition(), "Asset.Company_Asset_ID like '%%'");
    EXPECT_EQ(window->SearchDescription(), "General Search matching  ... , , ");
    EXPECT_EQ(Position(), "Current Record is 1 of 7");
}

// Matching is case-insensitive ("30 DAYS" finds "30 days"), and a typed apostrophe must not break
// the query.
TEST_F(AssetSearch, PartsOfTheTextsFindTheirAssets)
{
    const struct {
        ctl::Control box;
        const char* typed;
        const char* found;
    } cases[] = {
        {ctl::Description, "o'neil", "G never tested O'Neil's"},
        {ctl::Description, "30 DAYS", "D due in 30 days"},
        {ctl::AssetTag, "T-5", "E due in exactly 60 days"},
        {ctl::NetNameSearch, "gym", "B tested this morning, 1 day"},
    };
    for (const auto& c : cases) {
        Click(ctl::Find);
        Type(c.box, c.typed);
        Click(ctl::Accept);
        EXPECT_EQ(window->RecordCount(), 1) << c.typed;
        EXPECT_EQ(Text(ctl::Description), c.found) << c.typed;
    }
    // No message means none of the four searches, including the apostrophe one, raised a query
    // error.
    EXPECT_TRUE(messages.empty());
    // Only the last search (net name "gym") is described and queried; the tag term '%%' stays in
    // the query even when the tag box is empty.
    EXPECT_EQ(window->SearchDescription(), "General Search matching  ... , , gym");
    EXPECT_EQ(window->CurrentQuery(),
              "Select [Asset].[Asset_ID] from [Asset] where Asset.Company_Asset_ID like '%%' And "
              "Asset.Net_Name like '%gym%' Order By [Description]");
}

// Next moves to the second asset by Description order, B. The opening set holds all 8 rows, unlike
// the 7 of an empty-box search.
TEST_F(AssetSearch, NoMatchKeepsThePreviousSetAssetAndTheConditionTheEquipmentListShows)
{
    Click(ctl::Next);
    const std::string query = window->CurrentQuery(), condition = window->SearchCondition();
    Click(ctl::Find);
    Type(ctl::Description, "nothing like this");
    Click(ctl::Accept);
    EXPECT_EQ(Messages(), std::vector<QString>{"No Records were returned"});
    EXPECT_EQ(window->RecordCount(), 8);
    EXPECT_EQ(Text(ctl::Description), "B tested this morning, 1 day");
    EXPECT_FALSE(window->FindMode());
    // A failed search leaves both the condition and the query untouched, so anything reading them
    // still sees the earlier set.
    EXPECT_EQ(window->SearchCondition(), condition); // the equipment list shows the same set
    EXPECT_EQ(window->CurrentQuery(), query);
}

// Only description, tag and serial number (each with its label) stay visible in Find mode, and
// Cancel brings the other pairs back.
TEST_F(AssetSearch, FindModeShowsTheSearchedTextsWithTheirLabelsAndNothingElse)
{
    Click(ctl::Find);
    const std::pair<ctl::Control, ctl::Control> searched[] = {{ctl::DescriptionLabel, ctl::Description},
                                                              {ctl::AssetTagLabel, ctl::AssetTag},
                                                              {ctl::SerialNumberLabel, ctl::SerialNumber}};
    for (const auto& [label, field] : searched)
        EXPECT_TRUE(Visible(label) && Visible(field)) << ControlId(field).Name();
    const std::pair<ctl::Control, ctl::Control> notSearched[] = {{ctl::DepartmentLabel, ctl::Department},
                                                                 {ctl::EmployeeLabel, ctl::Employee},
                                                                 {ctl::SupplierLabel, ctl::Supplier},
                                                                 {ctl::EquipmentTypeLabel, ctl::EquipmentType},
                                                                 {ctl::StatusLabel, ctl::Status},
                                                                 {ctl::DatePurchasedLabel, ctl::DatePurchased},
                                                                 {ctl::PurchaseValueLabel, ctl::PurchaseValue},
                                                                 {ctl::CurrentValueLabel, ctl::CurrentValue},
                                                                 {ctl::LastDepreciationLabel, ctl::LastDepreciation},
                                                                 {ctl::LastTestLabel, ctl::LastTest},
                                                                 {ctl::TestValidLabel, ctl::TestValid},
                                                                 {ctl::GroupManagersLabel, ctl::GroupManagerDots},
                                                                 {ctl::NotesLabel, ctl::Notes}};
    for (const auto& [label, field] : notSearched) {
        EXPECT_FALSE(Visible(label)) << ControlId(label).Name();
        EXPECT_FALSE(Visible(field)) << ControlId(field).Name();
    }
    Click(ctl::Cancel);
    for (const auto& [label, field] : notSearched)
        EXPECT_TRUE(Visible(label) && Visible(field)) << ControlId(field).Name();
}

// Text typed before Cancel is dropped: the window keeps asset B and all 8 rows, and DatePurchased
// shows again.
TEST_F(AssetSearch, CancelLeavesTheSearchWithTheSetAsItWas)
{
    Click(ctl::Next);
    Click(ctl::Find);
    Type(ctl::Description, "G never");
    Click(ctl::Cancel);
    EXPECT_FALSE(window->FindMode());
    EXPECT_FALSE(Visible(ctl::NetNameSearch));
    EXPECT_TRUE(Visible(ctl::DatePurchased));
    EXPECT_EQ(Text(ctl::Description), "B tested this morning, 1 day");
    EXPECT_EQ(window->RecordCount(), 8);
}

// Due date is Last_Test plus period days, and it must fall before reference plus 1 day. A falls
// due exactly at the reference time and B 23 hours after it, so both are in. C falls due 25 hours
// after, so it is out. A NULL Last_Test leaves G and H out.
TEST_F(AssetSearch, DueTestListsWhatFallsDueBeforeThisTimeTomorrow)
{
    Click(ctl::DueTest);
    EXPECT_EQ(SetDescriptions(), (std::vector<QString>{"A tested yesterday, 1 day", "B tested this morning, 1 day"}));
    EXPECT_EQ(window->SearchDescription(), "Items currently needing checking (Out of Date)");
    EXPECT_EQ(window->SearchCondition(),
              " DateAdd('d',Asset.Test_Valid_Period,Asset.Last_Test) < DateAdd('d',1,#16/Dec/2026 10:00:00#)");
}

// The window spans reference+1 day to reference+60 days with the bounds included. C (25 h), D (30
// days) and E (exactly 60) are in, and F (61) is out.
TEST_F(AssetSearch, CertExpListsWhatFallsDueInTheNextSixtyDays)
{
    Click(ctl::CertExp);
    EXPECT_EQ(SetDescriptions(),
              (std::vector<QString>{"C due tomorrow after this time", "D due in 30 days", "E due in exactly 60 days"}));
    EXPECT_EQ(window->SearchDescription(), "Items due to be checked");
    EXPECT_EQ(
        window->CurrentQuery(),
        "Select [Asset].[Asset_ID] from [Asset] where  DateAdd('d',Asset.Test_Valid_Period,Asset.Last_Test) between "
        "DateAdd('d',60,#16/Dec/2026 10:00:00#) and DateAdd('d',1,#16/Dec/2026 10:00:00#) Order By [Description]");
}

// CertExp in Find mode fills the boxes from the first due asset, C, and stays in Find mode. Accept
// then searches for that asset's tag and description, giving one record.
TEST_F(AssetSearch, CertExpDuringASearchKeepsTheSearchAndAcceptSearchesForTheShownAsset)
{
    Click(ctl::Find);
    Click(ctl::CertExp);
    EXPECT_TRUE(window->FindMode());
    EXPECT_EQ(window->RecordCount(), 3);
    EXPECT_EQ(Text(ctl::Description), "C due tomorrow after this time");
    for (ctl::Control shown : {ctl::Accept, ctl::Cancel, ctl::NetNameSearch, ctl::CertExp})
        EXPECT_TRUE(Visible(shown)) << ControlId(shown).Name();
    for (ctl::Control hidden : {ctl::New, ctl::Del, ctl::First, ctl::Next, ctl::Find, ctl::DueTest, ctl::PurchaseValue,
                                ctl::Department, ctl::DatePurchased, ctl::NetNameLabel})
        EXPECT_FALSE(Visible(hidden)) << ControlId(hidden).Name();

    Click(ctl::Accept);
    EXPECT_FALSE(window->FindMode());
    EXPECT_EQ(window->SearchCondition(),
              "Asset.Company_Asset_ID like '%T-3%' And Asset.Description like '%C due tomorrow after this time%'");
    EXPECT_EQ(window->RecordCount(), 1);
    for (ctl::Control shown : {ctl::New, ctl::First, ctl::Find, ctl::PurchaseValue})
        EXPECT_TRUE(Visible(shown)) << ControlId(shown).Name();
    EXPECT_FALSE(Visible(ctl::Accept));
}

// With 3, 4 and 5 deleted, CertExp finds nothing. The window stays in Find mode and shows asset A
// again.
TEST_F(AssetSearch, ADueListThatFindsNothingDuringASearchKeepsTheSearch)
{
    reg.exec("DELETE FROM Asset WHERE Asset_ID IN (3, 4, 5)");
    Click(ctl::Find);
    Click(ctl::CertExp);
    EXPECT_EQ(Messages(), std::vector<QString>{"No Records were returned"});
    EXPECT_TRUE(window->FindMode());
    for (ctl::Control shown : {ctl::Accept, ctl::Cancel, ctl::NetNameSearch})
        EXPECT_TRUE(Visible(shown)) << ControlId(shown).Name();
    for (ctl::Control hidden : {ctl::New, ctl::First, ctl::Find, ctl::PurchaseValue})
        EXPECT_FALSE(Visible(hidden)) << ControlId(hidden).Name();
    EXPECT_EQ(Text(ctl::AssetTag), "T-1"); // the asset shown again fills the search texts
    // Clearing the tag box matters: otherwise the refilled T-1 would narrow the search and "never"
    // alone would not find G.
    Type(ctl::AssetTag, "");
    Type(ctl::Description, "never");
    EXPECT_FALSE(Visible(ctl::CertExp)); // typing a search text is a change: the due lists wait
    Click(ctl::Accept);
    EXPECT_EQ(Text(ctl::Description), "G never tested O'Neil's");
}

// I's due date (year 9999 plus 365 days) and J's (a period of INT_MIN days) lie outside the
// calendar. Neither list raises an error or picks them up, and the other counts stay at 2 and 3.
TEST_F(AssetSearch, AnAssetWhoseDueDateLiesBeyondTheCalendarIsInNeitherListAndTheOthersStill)
{
    reg.exec("INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Last_Test, Test_Valid_Period) VALUES "
             "(9, 'T-9', 'I tested in the year 9999', '9999-12-01 00:00:00', 365), "
             "(10, 'T-10', 'J with a period of minus two thousand million days', '2026-12-01 00:00:00', -2147483648)");
    Click(ctl::DueTest);
    // gtest evaluates the streamed message only when the check fails, so front() runs only on a
    // non-empty list.
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_EQ(SetDescriptions(), (std::vector<QString>{"A tested yesterday, 1 day", "B tested this morning, 1 day"}));
    Click(ctl::CertExp);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(window->RecordCount(), 3);
}

} // namespace
