// tamberly-db labels, run as a script would run it.

#include "demoregister.h"
#include "pdftext.h"
#include "runtool.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Puts "labels" in front of the arguments so each case lists only what follows the command.
RunResult Labels(const QStringList& arguments) { return RunTool(QStringList{"labels"} + arguments); }

class LabelsCommand : public ::testing::Test {
protected:
    // Every test starts from a new demo register, made before the test body runs.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(CreateDemoRegister(file.toStdString(), {40, "2026-12-16"}, error)) << error;
    }
    QTemporaryDir dir;
    QString file = dir.path() + "/club.adb";
};

// The assets of the search, the last first as the equipment list shows them, on the sheet named.
TEST_F(LabelsCommand, PrintsALabelForEachAssetOfTheSearchOnTheSheetNamed)
{
    const QString pdf = dir.path() + "/labels.pdf";
    // Asset_ID <= 16 selects 16 assets. The lower-case sheet name "l7163" is accepted and reported
    // in upper case. On a sheet of 14 labels, 16 labels need two pages.
    const RunResult run = Labels({file, "--search", "Asset.Asset_ID <= 16", "--sheet", "l7163", "--pdf", pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("L7163"), std::string::npos) << run.out;
    const std::vector<QString> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 2u) << "14 labels a page";
    QStringList tags;
    for (const QString& page : pages) {
        // Tags are collected page by page in reading order, which follows the layout of the sheet.
        for (QRegularExpressionMatchIterator it = QRegularExpression("RSC-\\d{5}").globalMatch(page); it.hasNext();)
            tags << it.next().captured();
    }
    QStringList expected;
    // The expected tags run from RSC-00016 down to RSC-00001, padded with zeros to five digits.
    for (int i = 16; i >= 1; --i)
        expected << QString("RSC-%1").arg(i, 5, 10, QLatin1Char('0'));
    EXPECT_EQ(tags, expected) << "in the order of the sheet, row by row";
    EXPECT_TRUE(pages[0].contains("Riverside Sports Club")) << "the organisation's name";
    EXPECT_EQ(PdfTitle(pdf), "Asset Labels");
}

struct Mistake {
    const char* name;
    QStringList arguments; // "FILE" stands for the register
    int exitCode;
    const char* said;
};

void PrintTo(const Mistake& c, std::ostream* os) { *os << c.name; }

class LabelsMistakes : public LabelsCommand, public ::testing::WithParamInterface<Mistake> {};

TEST_P(LabelsMistakes, AreSaidWithTheirExitStatus)
{
    QStringList arguments;
    // FILE and OUT become the register and a PDF path in the test folder; every other argument is
    // passed unchanged.
    for (const QString& argument : GetParam().arguments)
        arguments << (argument == "FILE" ? file : argument == "OUT" ? dir.path() + "/out.pdf" : argument);
    const RunResult run = Labels(arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_NE(run.err.find(GetParam().said), std::string::npos) << run.err;
}

// Usage mistakes give exit code 2, and an unknown sheet also prints the usage. A register that
// cannot be opened gives exit code 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelsMistakes,
    ::testing::Values(Mistake{"unknown_sheet",
                              {"FILE", "--sheet", "A4", "--pdf", "OUT"},
                              2,
                              "There is no label sheet A4.\nUsage: tamberly-db labels"},
                      Mistake{"no_output", {"FILE"}, 2, "Give --pdf OUT."},
                      Mistake{"missing_register", {"missing.adb", "--pdf", "OUT"}, 1, "unable to open"}),
    [](const ::testing::TestParamInfo<Mistake>& info) { return info.param.name; });

} // namespace
