/*
 * Checks the outline key against colours on both sides of its limits, checks that a drawn window
 * background has key-coloured corners and no green fringe off the key, and checks that message
 * boxes reach an installed handler with the program title as the default caption.
 */
#include "artwork.h"
#include "messagebox.h"
#include "outline.h"

#include <QBitmap>
#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(Outline, LeavesOutPureGreenAndItsNearNeighboursOnly)
{
    // Each colour lies on a limit or one step past it: red and blue at 17 against 18, green at 238
    // against 237.
    const struct {
        QRgb colour;
        bool leftOut;
    } cases[] = {
        {qRgb(0, 255, 0), true},  {qRgb(17, 238, 17), true}, {qRgb(18, 255, 0), false},
        {qRgb(0, 237, 0), false}, {qRgb(0, 255, 18), false}, {qRgb(255, 255, 255), false},
    };
    // One pixel for each case on a single line, so x indexes both the picture and the cases.
    QImage picture(static_cast<int>(std::size(cases)), 1, QImage::Format_RGB32);
    for (int x = 0; x < picture.width(); ++x)
        picture.setPixel(x, 0, cases[x].colour);
    const QImage mask = OutlineFromPicture(picture).toImage().convertToFormat(QImage::Format_RGB32);
    for (int x = 0; x < picture.width(); ++x) {
        EXPECT_EQ(IsOutlineKey(cases[x].colour), cases[x].leftOut) << x;
        EXPECT_EQ(mask.pixel(x, 0) == qRgb(255, 255, 255), cases[x].leftOut) << x;
    }
}

TEST(Outline, TheDrawnBackgroundHasRoundCornersAndNoGreenFringe)
{
    BackgroundLayout layout;
    layout.title = "Title";
    layout.headerHeight = 40;
    const QImage picture = MakeWindowBackground(QSize(300, 200), layout);
    // The corners are key-coloured, so they are cut away, and the centre is not.
    EXPECT_TRUE(IsOutlineKey(picture.pixel(0, 0)));
    EXPECT_TRUE(IsOutlineKey(picture.pixel(299, 199)));
    EXPECT_FALSE(IsOutlineKey(picture.pixel(150, 100)));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            // A pixel much greener than its red and blue that misses the key would be a blended
            // edge left visible after the cut.
            const bool greenish = qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 60;
            ASSERT_FALSE(greenish && !IsOutlineKey(p)) << "blended edge pixel at " << x << "," << y;
        }
}

TEST(MessageBox, GoesThroughTheHandlerWithTheProgramTitleAsDefaultCaption)
{
    SetProgramTitle("Items List");
    std::vector<MessageRequest> seen;
    const MessageHandler previous = SetMessageHandler([&](const MessageRequest& r) {
        seen.push_back(r);
        return QMessageBox::Yes;
    });
    EXPECT_EQ(ShowMessage("Save?", {}, MessageButtons::YesNo), QMessageBox::Yes);
    ShowMessage("Done", "Own Caption");
    // The earlier handler is put back before the asserts, so a failing check cannot leave this one
    // installed.
    SetMessageHandler(previous);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, "Items List");
    EXPECT_EQ(seen[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(seen[1].caption, "Own Caption");
}

} // namespace
