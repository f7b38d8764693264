/*
 * Tests FormatCsv and ParseCsv as a pair. Each table is written and compared byte for byte with
 * the expected text, then parsed back and compared with the original header, rows and mark flag.
 * Parameterised cases cover fields that are quoted only because they would otherwise read back
 * differently, and malformed inputs whose whole error message, naming the path and the line, is
 * checked.
 */
#include "csvtable.h"

#include <gtest/gtest.h>

namespace {

TEST(CsvTable, WritesQuotesOnlyWhereNeededAndReadsBackTheSameTable)
{
    CsvTable table;
    table.header = {"ASSET_REF", "DETAILS_1"};
    // Each row exercises one rule. A comma forces quotes, inner quotes are doubled, and a CR LF
    // inside a field is kept inside quotes. A row of two empty fields stays unquoted as ","
    // because the comma already shows two fields.
    table.rows = {{"T-1", "Bench, weights"}, {"T-2", "The \"big\" mower"}, {"T-3", "two\r\nlines"}, {"", ""}};
    // With byteOrderMark set, the mark is written before the header, and the parser reports it
    // again in the table it reads.
    table.byteOrderMark = true;
    const std::string text = FormatCsv(table);
    EXPECT_EQ(text, "\xEF\xBB\xBF"
                    "ASSET_REF,DETAILS_1\r\nT-1,\"Bench, weights\"\r\nT-2,\"The \"\"big\"\" mower\"\r\n"
                    "T-3,\"two\r\nlines\"\r\n,\r\n");
    CsvTable read;
    std::string error;
    ASSERT_TRUE(ParseCsv(text, "ledger.csv", read, error)) << error;
    EXPECT_EQ(read.header, table.header);
    EXPECT_EQ(read.rows, table.rows);
    EXPECT_TRUE(read.byteOrderMark);
}

// One round-trip case holds the table to write and the exact text expected. Its name labels the
// test through PrintTo and through the name lambda of the instantiation.
struct RoundTrip {
    const char* name;
    CsvTable table;
    std::string written;
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class CsvRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(CsvRoundTrip, WritesFieldsThatWouldReadOtherwiseQuoted)
{
    const RoundTrip& c = GetParam();
    const std::string text = FormatCsv(c.table);
    EXPECT_EQ(text, c.written);
    CsvTable read;
    std::string error;
    ASSERT_TRUE(ParseCsv(text, "ledger.csv", read, error)) << error;
    EXPECT_EQ(read.header, c.table.header);
    EXPECT_EQ(read.rows, c.table.rows);
    EXPECT_EQ(read.byteOrderMark, c.table.byteOrderMark);
}

const std::string kMark = "\xEF\xBB\xBF";

// In one column an empty field must be written as "", or its line would be empty, and empty lines
// are skipped when read. A first header name that begins with the mark is quoted, in a marked file
// as well as an unmarked one, so that it is not taken for the file's own mark.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRoundTrip,
    ::testing::Values(
        RoundTrip{"OneColumnWithAnEmptyRecord", {{"NOTE"}, {{"a"}, {""}, {"b"}}, false}, "NOTE\r\na\r\n\"\"\r\nb\r\n"},
        RoundTrip{"OneColumnWithAnEmptyName", {{""}, {{"x"}}, false}, "\"\"\r\nx\r\n"},
        RoundTrip{"TwoColumnsBothEmpty", {{"A", "B"}, {{"", ""}}, false}, "A,B\r\n,\r\n"},
        RoundTrip{"FirstNameBeginsWithAByteOrderMark",
                  {{kMark + "REF", "B"}, {{kMark, "x"}}, false},
                  "\"" + kMark + "REF\",B\r\n\"" + kMark + "\",x\r\n"},
        RoundTrip{"FirstNameBeginsWithAByteOrderMarkInAMarkedFile",
                  {{kMark + "REF"}, {}, true},
                  kMark + "\"" + kMark + "REF\"\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvTable, ReadsLineFeedsAloneSkipsEmptyLinesAndFindsColumnsWithoutRegardToCase)
{
    CsvTable table;
    std::string error;
    // The empty line after the header is skipped rather than read as a record, and "" reads as an
    // empty field.
    ASSERT_TRUE(ParseCsv("Asset_Ref,Cost_Price\n\nA,1\n\"B\",\"\"\n", "ledger.csv", table, error)) << error;
    EXPECT_EQ(table.rows, (std::vector<std::vector<std::string>>{{"A", "1"}, {"B", ""}}));
    // ColumnOf matches names without regard to case and gives -1 for a name that is not in the
    // header.
    EXPECT_EQ(table.ColumnOf("COST_PRICE"), 1);
    EXPECT_EQ(table.ColumnOf("DETAILS_1"), -1);
    EXPECT_FALSE(table.byteOrderMark);
}

struct Malformed {
    const char* name;
    std::string text;
    std::string error; // the whole message
};

void PrintTo(const Malformed& c, std::ostream* os) { *os << c.name; }

class MalformedCsv : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedCsv, IsRefusedNamingTheFileAndLine)
{
    CsvTable table;
    std::string error;
    EXPECT_FALSE(ParseCsv(GetParam().text, "/club/fixedassets.csv", table, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedCsv,
    ::testing::Values(
        Malformed{"TooFewFields", "A,B,C\r\n1,2,3\r\n4,5\r\n",
                  "/club/fixedassets.csv, line 3: the record has 2 fields where the header names 3."},
        Malformed{"TooManyFields", "A,B\n1,2\n\n3,4,5\n",
                  "/club/fixedassets.csv, line 4: the record has 3 fields where the header names 2."},
        Malformed{"QuoteNeverClosed", "A,B\n1,\"two\nlines\n3,4\n",
                  "/club/fixedassets.csv, line 2: a quote opens a field that is never closed."},
        Malformed{"QuoteInsidePlainField", "A,B\n1,2\n3,4\"5\n",
                  "/club/fixedassets.csv, line 3: a quote inside a field that is not enclosed in quotes."},
        Malformed{"TextAfterClosingQuote", "A,B\n\"x\ny\"z,2\n",
                  "/club/fixedassets.csv, line 3: text follows the closing quote of a field."},
        Malformed{"NotUtf8", "A,B\n1,2\nCaf\xE9,3\n",
                  "/club/fixedassets.csv, line 3: the text is not UTF-8 (a byte 0xE9 where a character should "
                  "start); save the file as UTF-8."},
        Malformed{"OverlongUtf8", "A,B\n\xC0\xAF,1\n",
                  "/club/fixedassets.csv, line 2: the text is not UTF-8 (a byte 0xC0 where a character should "
                  "start); save the file as UTF-8."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
