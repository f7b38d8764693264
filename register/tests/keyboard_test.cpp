// The main window with the keyboard: every command the window shows has a letter of its own, Enter
// does what the highlighted Accept says, and Escape in browse mode asks before the program closes.

#include "handlerguard.h"
#include "registerfixture.h"
#include "windowdriver.h"

#include <QAbstractButton>
#include <QTest>
#include <map>

namespace {

const char* const kAssets = R"sql(
INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Department_ID, Person_ID, Supplier_ID, Asset_Type_ID,
                   Asset_Status_ID) VALUES (10, 'T-10', 'Alpha bike', 1, 1, 1, 1, 1), (11, 'T-11', 'Beta rower', 1, 1, 1, 1, 1);
)sql";

class Keyboard : public RegisterWindowTest {
protected:
    void SetUp() override
    {
        RegisterWindowTest::SetUp();
        reg.exec(kAssets);
        OpenActive();
    }

    // The letters of the buttons shown now, each with the buttons that have it.
    std::map<QChar, QStringList> ShownLetters() const
    {
        std::map<QChar, QStringList> letters;
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            const QString text = button->text();
            const qsizetype amp = text.indexOf('&');
            if (button->isVisible() && amp >= 0 && amp + 1 < text.size())
                letters[text[amp + 1].toLower()] << text;
        }
        return letters;
    }

    // Reads the stored row, not the form, so it shows what was actually saved.
    std::string Description(int assetId) const
    {
        return reg.scalar("SELECT Description FROM Asset WHERE Asset_ID = " + std::to_string(assetId));
    }
};

TEST_F(Keyboard, EveryShownCommandHasALetterOfItsOwn)
{
    // Each letter must map to exactly one shown button; the message names the mode and the
    // clashing buttons.
    const auto expectUnique = [&](const char* mode) {
        for (const auto& [letter, buttons] : ShownLetters())
            EXPECT_EQ(buttons.size(), 1) << mode << ": Alt+" << QString(letter).toStdString() << " belongs to "
                                         << buttons.join(", ").toStdString();
    };
    expectUnique("browse");
    // Exactly one visible button is reached with 't'.
    EXPECT_EQ(ShownLetters().count('t'), 1u);
    Click(ctl::Find);
    expectUnique("find");
    // The third check runs after typing into Description, with the form in the changed state.
    Press(*window, Qt::Key_Escape);
    Type(ctl::Description, "Alpha bike, new saddle");
    expectUnique("changed");
}

// Asset 10, Alpha, is the first shown asset, so the typed description belongs to it. Enter must
// store it without any message.
TEST_F(Keyboard, EnterInAFieldSavesTheChange)
{
    Type(ctl::Description, "Alpha bike, new saddle");
    Press(*window, Qt::Key_Return);
    EXPECT_EQ(Messages(), std::vector<QString>{});
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(Description(10), "Alpha bike, new saddle");
}

TEST_F(Keyboard, EnterInFindModeRunsTheSearch)
{
    Click(ctl::Find);
    Type(ctl::Description, "Beta");
    Press(*window, Qt::Key_Return);
    EXPECT_FALSE(window->FindMode());
    EXPECT_EQ(window->CurrentAssetID(), 11);
    // Enter in Find mode runs the search for "Beta" and lands on asset 11. The stored row is
    // unchanged.
    EXPECT_EQ(Description(11), "Beta rower"); // a search changes nothing
}

// With nothing changed, Enter neither closes the window, moves off asset 10 nor shows a message.
TEST_F(Keyboard, EnterWhileBrowsingChangesNothing)
{
    Press(*window, Qt::Key_Return);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->CurrentAssetID(), 10);
    EXPECT_EQ(Messages(), std::vector<QString>{});
}

TEST_F(Keyboard, EscapeWhileBrowsingAsksBeforeClosingAndNoIsTheDefault)
{
    QMessageBox::StandardButton answer = QMessageBox::No;
    // The handler records each request and returns answer, which it captures by reference, so
    // setting it to Yes later changes the reply to the second Escape.
    const HandlerGuard answers(SetMessageHandler, [&](const MessageRequest& request) {
        messages.push_back(request);
        return answer;
    });
    Press(*window, Qt::Key_Escape);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Close Tamberly?");
    // No is the default button, so a stray Enter on the question keeps the program open.
    EXPECT_EQ(messages[0].defaultButton, QMessageBox::No);
    EXPECT_TRUE(window->isVisible());

    answer = QMessageBox::Yes;
    Press(*window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

} // namespace
