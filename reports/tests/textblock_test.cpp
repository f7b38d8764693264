// Text blocks: how a text splits into aligned segments, and where those segments land when drawn.

#include "gprintjob.h"
#include "gprintunit.h"
#include "printtesting.h"
#include "textblock.h"

#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using Align = TextSegment::Align;

struct SplitCase {
    const char* name;
    QString text;
    // Each expected segment gives its text, alignment, line index and whether a dot leader comes
    // before it.
    std::vector<TextSegment> segments;
};

// The control codes are wrapped as one-character strings so they can be joined with the test
// texts.
const QString kCentre(TextBlockCode::kCentre);
const QString kRight(TextBlockCode::kRight);
const QString kDots(TextBlockCode::kDotLeader);

TEST(SplitTextBlock, SplitsAtControlCharacters)
{
    // Rules shown by these cases: a doubled code stands for itself, a single line feed starts a
    // new left-aligned line with the next index, and a dot leader sets the flag on the segment
    // after it.
    const std::vector<SplitCase> cases = {
        {"plain text is one left segment", "Assets", {{"Assets", Align::Left, 0, false}}},
        {"empty text is one empty segment", "", {{"", Align::Left, 0, false}}},
        {"left, centre and right on one line",
         "A" + kCentre + "B" + kRight + "C",
         {{"A", Align::Left, 0, false}, {"B", Align::Centre, 0, false}, {"C", Align::Right, 0, false}}},
        {"line feed starts a left-aligned line",
         "A" + kRight + "B\nC",
         {{"A", Align::Left, 0, false}, {"B", Align::Right, 0, false}, {"C", Align::Left, 1, false}}},
        {"doubled right code is one literal character",
         "A" + kRight + kRight + "B",
         {{"A" + kRight + "B", Align::Left, 0, false}}},
        {"doubled centre code is one literal character",
         "A" + kCentre + kCentre + "B",
         {{"A" + kCentre + "B", Align::Left, 0, false}}},
        {"doubled dot leader code is one literal character",
         "A" + kDots + kDots + "B",
         {{"A" + kDots + "B", Align::Left, 0, false}}},
        {"doubled line feed is one literal line feed", "A\n\nB", {{"A\nB", Align::Left, 0, false}}},
        {"dot leader marks the segment after its own",
         "Contents" + kDots + kRight + "12",
         {{"Contents", Align::Left, 0, false}, {"12", Align::Right, 0, true}}},
        {"codes in a row leave empty segments",
         kCentre + kRight + "C",
         {{"", Align::Left, 0, false}, {"", Align::Centre, 0, false}, {"C", Align::Right, 0, false}}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitTextBlock(c.text), c.segments);
    }
}

TEST(SplitTextBlock, CountsLinesByTheLineFeedsThatBreak)
{
    EXPECT_EQ(LineCount(SplitTextBlock("one line")), 1);
    // Two line feeds break here, giving three lines even though the last one is empty; in "A\n\nB"
    // the doubled feed is literal, so there is one line.
    EXPECT_EQ(LineCount(SplitTextBlock("A\nB" + kRight + "C\n")), 3);
    EXPECT_EQ(LineCount(SplitTextBlock("A\n\nB")), 1);
}

// Segments drawn on a 600-dpi image in a 9-point font; single capital letters, so that each
// segment is one run of ink.
class DrawTextSegmentsTest : public ::testing::Test {
protected:
    // 2400 pixels is four inches at 600 dpi; the image is two lines of 100 pixels high.
    static constexpr int kWidth = 2400;
    static constexpr int kLineHeight = 100;

    std::vector<std::pair<int, int>> Draw(const QString& text, int left = 0, int right = kWidth)
    {
        image_ = PrinterImage(kWidth, 2 * kLineHeight);
        QPainter painter(&image_);
        painter.setFont(font_);
        DrawTextSegments(painter, SplitTextBlock(text), left, 0, right, kLineHeight, 0);
        // The metrics are taken from the painter that drew, so expected widths use the same font
        // at 600 dpi.
        metrics_ = std::make_unique<QFontMetrics>(painter.fontMetrics());
        // Only the first line's runs are returned; tests that need the second line read image_
        // themselves.
        return InkRuns(image_, 0, kLineHeight);
    }

    QFont font_{QStringLiteral("Arial"), 9};
    QImage image_;
    std::unique_ptr<QFontMetrics> metrics_;
};

TEST_F(DrawTextSegmentsTest, PlacesSegmentsLeftCentredAndRight)
{
    const auto runs = Draw("H" + kCentre + "M" + kRight + "N");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_LT(runs[0].first, 20);
    // The middle run's centre must lie within 20 pixels of column 1200.
    EXPECT_NEAR((runs[1].first + runs[1].second) / 2, kWidth / 2, 20);
    EXPECT_GT(runs[2].second, kWidth - 20);
}

TEST_F(DrawTextSegmentsTest, DoubledControlCharacterChangesNoAlignment)
{
    const auto runs = Draw("H" + kRight + kRight + "N");
    ASSERT_FALSE(runs.empty());
    // With the right code doubled, H, the literal code and N all stay at the left, so all ink ends
    // before column 600.
    EXPECT_LT(runs.back().second, kWidth / 4) << "nothing may move to the right edge";
}

TEST_F(DrawTextSegmentsTest, SecondLineStartsAtTheLeft)
{
    Draw("H" + kRight + "N\nM");
    const auto secondLine = InkRuns(image_, kLineHeight, 2 * kLineHeight);
    ASSERT_EQ(secondLine.size(), 1u);
    EXPECT_LT(secondLine[0].first, 20);
}

TEST_F(DrawTextSegmentsTest, DotLeaderFillsTheGapWithWholeDots)
{
    const auto runs = Draw("H" + kDots + kRight + "8", 100, 2300);
    ASSERT_GE(runs.size(), 3u);
    const int textRight = 100 + metrics_->horizontalAdvance(QStringLiteral("H"));
    const int numberLeft = 2300 - metrics_->horizontalAdvance(QStringLiteral("8"));
    // Only whole dots are drawn, so the count uses integer division; a 2100-pixel gap with a
    // 25-pixel dot gives 84 dots. The H and the 8 are the two runs that are not dots.
    const int expectedDots = (numberLeft - textRight) / metrics_->horizontalAdvance(QLatin1Char('.'));
    EXPECT_EQ(static_cast<int>(runs.size()) - 2, expectedDots);
    EXPECT_GE(runs[1].first, textRight);
    EXPECT_LE(runs[runs.size() - 2].second, numberLeft);
}

// A unit on a job that draws on an image: index lines through PrintIndex.
TEST(PrintIndexEntry, TextAtTheLeftPageNumberAtTheRightDotsBetween)
{
    QImage image = PrinterImage(2400, 600);
    // The chapter prints page 7 with a dot leader; its sub-entry prints page 9 with no leader.
    IndexEntry chapter{"H", IndexEntry::kDotLeader | IndexEntry::kShowPage, {}, 7};
    chapter.subEntries.push_back(IndexEntry{"M", IndexEntry::kShowPage, {}, 9});
    int lineHeight = 0;
    BodyJob job([&](GPrintJob& j) {
        GPrintUnit unit(j);
        j.Painter().setFont(QFont(QStringLiteral("Arial"), 9));
        lineHeight = j.Painter().fontMetrics().height();
        unit.StartPage();
        unit.PrintIndex(IndexList{chapter}, 0);
        unit.EndPage();
    });
    ASSERT_TRUE(job.RenderDocument(image));

    const auto first = InkRuns(image, 0, lineHeight);
    // More than ten runs on the first line means there are dots between the H and the page number.
    ASSERT_GT(first.size(), 10u) << "a line of dots between text and page number";
    EXPECT_LT(first.front().first, 20);
    EXPECT_GT(first.back().second, 2400 - 20);
    const auto second = InkRuns(image, lineHeight, 2 * lineHeight);
    ASSERT_EQ(second.size(), 2u) << "a sub-entry without dot leader";
    // The sub-entry starts 100 to 120 pixels in, which is one level of indent.
    EXPECT_GE(second.front().first, 100) << "indented one level";
    EXPECT_LT(second.front().first, 120);
    EXPECT_GT(second.back().second, 2400 - 20);
}

} // namespace
