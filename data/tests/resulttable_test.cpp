#include "resulttable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = CellValue::Kind;

struct ColumnCase {
    const char* name;
    std::vector<CellValue> values;
};

class PackedCells : public ::testing::TestWithParam<ColumnCase> {};

// Each column of values goes in a row at a time, beside a column of texts, and reads back as it went
// in, also after the table is shrunk, copied and moved.
TEST_P(PackedCells, ReadBackAsTheyWentIn)
{
    const std::vector<CellValue>& values = GetParam().values;
    ResultTable table = ResultTable::WithColumns(2);
    for (size_t r = 0; r < values.size(); ++r) {
        const std::string beside = "row " + std::to_string(r);
        table.appendRow([&](int c) { return c == 0 ? CellValue(values[r]) : CellValue::Text(beside); });
    }
    table.shrinkToFit();
    const ResultTable copy = table;
    const ResultTable moved = std::move(table);
    for (const ResultTable* read : {&copy, &moved}) {
        ASSERT_EQ(read->rowCount(), static_cast<int>(values.size()));
        for (size_t r = 0; r < values.size(); ++r) {
            EXPECT_EQ(read->at(0, static_cast<int>(r)), values[r]) << "row " << r;
            EXPECT_EQ(read->at(1, static_cast<int>(r)).text(), "row " + std::to_string(r));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Columns, PackedCells,
    ::testing::Values(
        ColumnCase{"IntegersGrowingWider",
                   {CellValue::Int32(0), CellValue::Int32(5), CellValue::Int32(-100), CellValue::Int32(40000),
                    CellValue::Int32(INT32_MAX), CellValue::Int32(INT32_MIN), CellValue::Int32(1)}},
        ColumnCase{"MissingThenDates",
                   {CellValue::Null(), CellValue::Null(), CellValue::DateTime(45000.5), CellValue::Null(),
                    CellValue::DateTime(-1.25)}},
        ColumnCase{"EveryKind",
                   {CellValue::Text("a"), CellValue::Int16(-7), CellValue::Int32(7), CellValue::Single(1.5f),
                    CellValue::Double(2.5), CellValue::Currency(9'000'000'000'000'000'000LL), CellValue::Currency(-1),
                    CellValue::Boolean(true), CellValue::Boolean(false), CellValue(), CellValue::Null(),
                    CellValue::Error(), CellValue::Unknown(), CellValue::Other(), CellValue::Double(0.0)}},
        ColumnCase{"TextsOfEveryLength",
                   {CellValue::Text(""), CellValue::Text(std::string(127, 'x')), CellValue::Text(std::string(128, 'y')),
                    CellValue::Text(std::string(20000, 'z')), CellValue::Text(std::string("nul\0inside", 10)),
                    CellValue::Text("after")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResultTableCells, SetReplacesOneCellAndLeavesTheOthers)
{
    ResultTable table(2, 3);
    EXPECT_TRUE(table.at(1, 2).isEmpty());
    table.set(0, 1, CellValue::Int32(3));
    table.set(1, 1, CellValue::Text("short"));
    table.set(0, 1, CellValue::Double(1e300)); // wider than what the column held
    EXPECT_EQ(table.at(0, 1), CellValue::Double(1e300));
    EXPECT_TRUE(table.at(0, 0).isEmpty());
    EXPECT_TRUE(table.at(0, 2).isEmpty());
    EXPECT_EQ(table.at(1, 1).text(), "short");

    // A cell set from another cell of the same table, while the texts' room has to grow.
    table.set(1, 0, CellValue::Text(std::string(5000, 'q')));
    for (int i = 0; i < 20; ++i)
        table.set(1, 2, table.at(1, 0));
    EXPECT_EQ(table.at(1, 2).text(), std::string(5000, 'q'));
    EXPECT_EQ(table.at(1, 0).text(), std::string(5000, 'q'));
}

// Enough rows that the columns and texts outgrow small blocks and move into blocks of their own;
// every cell stays in place through that, and through copying and shrinking.
TEST(ResultTableCells, ManyRowsKeepTheirPlaces)
{
    constexpr int kRows = 300000;
    ResultTable table = ResultTable::WithColumns(3);
    for (int r = 0; r < kRows; ++r)
        table.appendRow([&](int c) {
            return c == 0   ? CellValue::Int32(r)
                   : c == 1 ? (r % 3 == 0 ? CellValue::Null() : CellValue::Text("asset " + std::to_string(r)))
                            : CellValue::DateTime(r / 4.0);
        });
    const ResultTable copy = table;
    table.shrinkToFit();
    for (const ResultTable* held : {static_cast<const ResultTable*>(&table), &copy}) {
        for (int r : {0, 1, 2, 255, 256, 65535, 65536, 99999, kRows - 1}) {
            EXPECT_EQ(held->at(0, r), CellValue::Int32(r));
            EXPECT_EQ(held->at(1, r), r % 3 == 0 ? CellValue::Null() : CellValue::Text("asset " + std::to_string(r)));
            EXPECT_EQ(held->at(2, r), CellValue::DateTime(r / 4.0));
        }
    }
}

} // namespace
