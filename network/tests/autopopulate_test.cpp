/*
 * Checks AddFoundComputers against a temporary register loaded with three assets. A net name the
 * register already holds, in any letter case, is reported as AlreadyKnown and left untouched, and
 * so is a second row of the same batch with the same name. A dry run reports outcomes without
 * writing and without using up asset keys. An empty batch changes nothing, and a connection that
 * was never opened fails every row and reports a failure.
 */
#include "autopopulate.h"
#include "capturefailures.h"
#include "statementcases.h"
#include "tempregister.h"

#include <gtest/gtest.h>

namespace {

class AddingComputers : public ::testing::Test {
protected:
    void SetUp() override
    {
        reg.exec(kStatementFixture); // asset 10 carries GYM-PC01
        // The fixture requires SetConnection to return 1 before any test runs.
        ASSERT_EQ(ado.SetConnection(reg.connectionText()), 1);
    }

    std::string AssetCount() const { return reg.scalar("SELECT count(*) FROM Asset"); }

    TempRegister reg;
    CaptureFailures failures;
    CADO ado;
};

TEST_F(AddingComputers, AKnownNetNameIsLeftAloneWhateverItsAddressAndDescriptionNowAre)
{
    // "gym-pc01" differs from the stored GYM-PC01 only in case and still counts as known; its new
    // description and address are ignored.
    const AddReport report = AddFoundComputers(
        ado, {{"gym-pc01", "GYM-PC01 moved", "10.9.9.9", ""}, {"OFFICE", "OFFICE Secretary", "10.0.0.2", ""}},
        "2026/Dec/16");
    EXPECT_EQ(report.outcomes, (std::vector<AddOutcome>{AddOutcome::AlreadyKnown, AddOutcome::Added}));
    EXPECT_EQ(report.added, 1);
    EXPECT_EQ(report.alreadyKnown, 1);
    EXPECT_EQ(reg.scalar("SELECT Description || '|' || ifnull(IP_Address, '') FROM Asset WHERE Asset_ID = 10"),
              "Treadmill|");
    // The note is the fixed text, the given day, then the net name in single quotes.
    EXPECT_EQ(reg.scalar("SELECT Description || '|' || IP_Address || '|' || Notes FROM Asset WHERE Net_Name = "
                         "'OFFICE'"),
              "OFFICE Secretary|10.0.0.2|Added by Auto Populate 2026/Dec/16'OFFICE'");
    EXPECT_TRUE(failures.messages().empty()) << failures.all();
}

TEST_F(AddingComputers, TwoRowsWithTheSameNetNameAddOneAsset)
{
    const AddReport report = AddFoundComputers(
        ado, {{"BAR-PC", "BAR-PC first", "10.0.0.3", ""}, {"bar-pc", "bar-pc second", "10.0.0.4", ""}}, "2026/Dec/16");
    // The second row differs only in case, so it is known by then and only the first description
    // is stored.
    EXPECT_EQ(report.outcomes, (std::vector<AddOutcome>{AddOutcome::Added, AddOutcome::AlreadyKnown}));
    EXPECT_EQ(reg.scalar("SELECT count(*) || '|' || min(Description) FROM Asset WHERE Net_Name = 'BAR-PC'"),
              "1|BAR-PC first");
}

TEST_F(AddingComputers, ADryRunSaysWhatWouldBeAddedAndWritesNothing)
{
    const AddReport report = AddFoundComputers(
        ado, {{"NEW1", "NEW1", "10.0.0.1", ""}, {"NEW1", "NEW1 again", "10.0.0.1", ""}, {"GYM-PC01", "", "", ""}},
        "2026/Dec/16", AddMode::DryRun);
    EXPECT_EQ(report.outcomes,
              (std::vector<AddOutcome>{AddOutcome::Added, AddOutcome::AlreadyKnown, AddOutcome::AlreadyKnown}));
    EXPECT_EQ(AssetCount(), "3");
    // The keys it used are given back too: the next asset added gets the next key as before.
    AddFoundComputers(ado, {{"NEW1", "NEW1", "10.0.0.1", ""}}, "2026/Dec/16");
    // Key 13 shows the dry run left the key sequence where it was.
    EXPECT_EQ(reg.scalar("SELECT Asset_ID FROM Asset WHERE Net_Name = 'NEW1'"), "13");
}

TEST_F(AddingComputers, NothingToAddTouchesNothing)
{
    const AddReport report = AddFoundComputers(ado, {}, "2026/Dec/16");
    EXPECT_TRUE(report.outcomes.empty());
    EXPECT_EQ(AssetCount(), "3");
    EXPECT_TRUE(failures.messages().empty());
}

// This CADO has no connection set, so both rows fail and none is added.
TEST(AddingComputersToNoRegister, EveryRowFailsAndTheFailureIsReported)
{
    CaptureFailures failures;
    CADO closed;
    const AddReport report = AddFoundComputers(closed, {{"PC1", "PC1", "10.0.0.1", ""}, {"PC2", "", "", ""}}, "x");
    EXPECT_EQ(report.failed, 2);
    EXPECT_EQ(report.added, 0);
    EXPECT_FALSE(failures.messages().empty());
}

} // namespace
