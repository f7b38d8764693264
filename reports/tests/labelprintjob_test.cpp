// Asset labels end to end: printed to PDF on each sheet, rendered, and every QR code read back by
// a real decoder as the asset's tag, in the order the list shows the assets.

#include "capturefailures.h"
#include "labelprintjob.h"
#include "pdffilejob.h"
#include "pdftext.h"
#include "printtesting.h"
#include "settingsstore.h"
#include "tempregister.h"
#include "valuetext.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

const char* const kQuery = "SELECT Asset_ID, Company_Asset_ID as [Asset], Description FROM Asset ORDER BY Asset_ID";

const QString kLongTag = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ-abcdefghijklmnopqrstuvw"); // 50 letters

class LabelPrintJobTest : public ::testing::Test {
protected:
    // Assets 1..count with tags "L-001" ..., and among them tags a scanner must read back exactly.
    std::vector<QString> AddAssets(int count)
    {
        std::vector<QString> tags;
        for (int i = 1; i <= count; ++i) {
            QString tag = QStringLiteral("L-%1").arg(i, 3, 10, QLatin1Char('0'));
            if (i == 2)
                tag = QStringLiteral("O'Neill #2");
            else if (i == 3)
                tag = QString::fromUtf8("Łódź-Ü3 é");
            else if (i == 4)
                tag = kLongTag;
            tags.push_back(tag);
            reg_.exec("INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description) VALUES (" + std::to_string(i) +
                      ", " + SQLText(tag.toStdString()) +
                      ", 'A treadmill with a very long description that cannot fit on any label')");
        }
        return tags;
    }

    QString Print(const QString& sheet, std::vector<int32_t> order = {})
    {
        const QString file = folder_.filePath(sheet + QStringLiteral(".pdf"));
        PdfFileJob<CLabelPrintJob> job(file);
        job.SetConnectionText(reg_.connectionText());
        job.SetQuery(kQuery);
        EXPECT_TRUE(job.SetSheet(sheet));
        job.SetRowOrder(std::move(order));
        EXPECT_EQ(job.Print(), GPrintJob::kPrinted);
        return file;
    }

    // Where the labels of a page of `sheet` lie, in millimetres.
    static std::vector<QRectF> Slots(const LabelSheet& sheet, int count)
    {
        std::vector<QRectF> areas;
        for (int slot = 0; slot < count; ++slot)
            areas.emplace_back(sheet.firstLabel.width() + (slot % sheet.columns) * sheet.pitch.width(),
                               sheet.firstLabel.height() + (slot / sheet.columns) * sheet.pitch.height(),
                               sheet.label.width(), sheet.label.height());
        return areas;
    }

    TempRegister reg_;
    QTemporaryDir folder_;
    CaptureFailures failures_;
};

// 23 labels on the sheet of 21: the first page full, two on the second; the list's order is the
// last asset first, as the equipment list shows its rows.
TEST_F(LabelPrintJobTest, EveryLabelScansBackToItsTagInTheOrderListed)
{
    std::vector<QString> tags = AddAssets(23);
    std::reverse(tags.begin(), tags.end());
    const QString pdf = Print(QStringLiteral("L7160"));
    const LabelSheet& sheet = *FindLabelSheet(QStringLiteral("L7160"));
    ASSERT_EQ(PdfPages(pdf).size(), 2u);

    std::vector<QString> scanned = ScanQrCodes(pdf, 1, Slots(sheet, 21));
    const std::vector<QString> second = ScanQrCodes(pdf, 2, Slots(sheet, 3));
    scanned.insert(scanned.end(), second.begin(), second.end());
    tags.push_back(QString()); // the third place of the second page is empty
    EXPECT_EQ(scanned, tags);
    EXPECT_TRUE(failures_.messages().empty()) << failures_.all();
}

TEST_F(LabelPrintJobTest, TheOrderTheWindowGivesIsTheOrderOnTheSheet)
{
    const std::vector<QString> tags = AddAssets(4);
    const QString pdf = Print(QStringLiteral("L7163"), {3, 1, 4, 2});
    const LabelSheet& sheet = *FindLabelSheet(QStringLiteral("L7163"));
    EXPECT_EQ(ScanQrCodes(pdf, 1, Slots(sheet, 4)), (std::vector<QString>{tags[2], tags[0], tags[3], tags[1]}));
}

struct SheetCase {
    const char* sheet;
    int pages;            // for 5 labels
    double width, height; // points
};

// Each sheet takes its own paper, and as many pages as its labels need.
TEST_F(LabelPrintJobTest, EachSheetPrintsOnItsOwnPaper)
{
    AddAssets(5);
    const SheetCase cases[] = {
        {"L7160", 1, 595.3, 841.9}, {"L7163", 1, 595.3, 841.9}, {"L7651", 1, 595.3, 841.9}, {"Roll62", 5, 175.7, 82.2}};
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.sheet);
        const QString pdf = Print(QString::fromUtf8(c.sheet));
        EXPECT_EQ(PdfPages(pdf).size(), static_cast<size_t>(c.pages));
        const QSizeF size = PdfPageSize(pdf);
        EXPECT_NEAR(size.width(), c.width, 1);
        EXPECT_NEAR(size.height(), c.height, 1);
        const LabelSheet& sheet = *FindLabelSheet(QString::fromUtf8(c.sheet));
        EXPECT_EQ(ScanQrCodes(pdf, 1, Slots(sheet, 1)), std::vector<QString>{"L-005"});
    }
}

// The organisation's name is the register's setting; without it, the name of its first company.
TEST_F(LabelPrintJobTest, LabelsCarryTheOrganisationTagAndDescription)
{
    AddAssets(1);
    reg_.exec("UPDATE Company SET Company_Name = 'Riverside Rowing Club' WHERE Company_ID = 1");
    std::vector<QString> pages = PdfPages(Print(QStringLiteral("L7163")));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Riverside Rowing Club"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("L-001")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("A treadmill with"))) << "the description, elided";
    EXPECT_FALSE(pages[0].contains(QStringLiteral("on any label")));

    SettingsStore settings;
    settings.Connect(reg_.connectionText());
    settings.SetSetting(kOrganisationSetting, "Velmor Leisure Trust");
    pages = PdfPages(Print(QStringLiteral("L7163")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Velmor Leisure Trust"))) << pages[0].toStdString();
}

TEST(LabelSheets, TheTableReadsEverySheetAndSkipsWhatIsNoSheet)
{
    EXPECT_EQ(LabelSheetNames(), QStringLiteral("L7160, L7163, L7651, Roll62"));
    EXPECT_EQ(FindLabelSheet(QStringLiteral("l7651"))->PerPage(), 65);
    EXPECT_EQ(FindLabelSheet(QStringLiteral("L7160"))->PerPage(), 21);
    EXPECT_EQ(FindLabelSheet(QStringLiteral("L7163"))->PerPage(), 14);
    EXPECT_EQ(FindLabelSheet(QStringLiteral("A4")), nullptr);
    const std::vector<LabelSheet> read = ReadLabelSheets(QStringLiteral("# comment\n"
                                                                        "Short 210 297 3 7\n"
                                                                        "Zero 210 297 0 7 63.5 38.1 7 15 66 38\n"
                                                                        "Good 100 50 1 1 90 40 5 5 90 40 one label\n"));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, QStringLiteral("Good"));
    EXPECT_EQ(read[0].description, QStringLiteral("one label"));
}

} // namespace
