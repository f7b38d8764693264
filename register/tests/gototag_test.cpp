// "Go to tag" as a USB scanner uses it: Ctrl+G, the tag typed key by key, then Enter.

#include "registerfixture.h"
#include "windowdriver.h"

#include <QTest>

namespace {

const char* const kAssets = R"sql(
INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Department_ID, Person_ID, Supplier_ID, Asset_Type_ID,
                   Asset_Status_ID) VALUES
  (10, 'T-10', 'Alpha bike', 1, 1, 1, 1, 1),
  (11, 'O''Neill #2', 'Beta rower', 1, 1, 1, 1, 1),
  (12, 'Łódź-Ü3', 'Gamma weights', 1, 1, 1, 1, 1);
)sql";

class GoToTag : public RegisterWindowTest {
protected:
    void SetUp() override
    {
        RegisterWindowTest::SetUp();
        reg.exec(kAssets);
        OpenActive();
    }

    // What a scanner does: the shortcut brings the cursor to the box, then the tag and Enter.
    void Scan(const QString& tag)
    {
        Press(*window, Qt::Key_G, Qt::ControlModifier);
        ASSERT_EQ(FocusedControl(*window), "GoToTag");
        TypeHere(*window, tag);
        Press(*window, Qt::Key_Return);
    }
};

struct ScanCase {
    const char* name;
    const char* tag;
    int assetId;
};

TEST_F(GoToTag, AScannedTagShowsItsAssetAtOnce)
{
    const ScanCase cases[] = {
        {"plain", "T-10", 10},
        {"apostrophe and hash", "O'Neill #2", 11},
        {"letters beyond ASCII", "Łódź-Ü3", 12},
        {"in other letter case", "t-10", 10},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scan(QString::fromUtf8(c.tag));
        EXPECT_EQ(window->CurrentAssetID(), c.assetId);
        EXPECT_EQ(Text(ctl::AssetTag),
                  QString::fromStdString(
                      reg.scalar("SELECT Company_Asset_ID FROM Asset WHERE Asset_ID = " + std::to_string(c.assetId))));
        EXPECT_TRUE(Messages().empty());
    }
}

TEST_F(GoToTag, AnAssetOutsideTheSearchIsShownAmongAllAssets)
{
    ASSERT_TRUE(window->LoadSet("SELECT * FROM Asset WHERE Asset_ID = 10"));
    Scan("Łódź-Ü3");
    EXPECT_EQ(window->CurrentAssetID(), 12);
    EXPECT_EQ(window->RecordCount(), 3);
    EXPECT_EQ(window->SearchCondition(), "");
}

TEST_F(GoToTag, ATagNoAssetHasIsSaidAndTheShownAssetStays)
{
    const int shown = window->CurrentAssetID();
    Scan("RSC-99999");
    EXPECT_EQ(Messages(), std::vector<QString>{"No asset has the tag \"RSC-99999\"."});
    EXPECT_EQ(window->CurrentAssetID(), shown);
}

// Enter in the box never reaches the form's default button: a change being typed is not saved by
// a scan, nor thrown away.
TEST_F(GoToTag, AScanWhileAChangeIsTypedNeitherSavesNorLosesIt)
{
    const int shown = window->CurrentAssetID();
    Type(ctl::Description, "Changed by hand");
    ASSERT_EQ(window->Mode(), FormMode::Changed);
    Scan("T-10");
    EXPECT_EQ(Messages(), std::vector<QString>{"Accept or cancel what the form holds first, then go to the tag."});
    EXPECT_EQ(window->Mode(), FormMode::Changed);
    EXPECT_EQ(Text(ctl::Description), "Changed by hand");
    EXPECT_NE(reg.scalar("SELECT Description FROM Asset WHERE Asset_ID = " + std::to_string(shown)), "Changed by hand");
}

} // namespace
