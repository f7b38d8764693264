/*
 * Checks FillListFromResult and CListView against small hand-built query results: which columns
 * and rows appear and in what order, keys, blank nulls, check boxes, selection order and column
 * widening. Departments and Names build the result and column tables that each case passes in.
 */
#include "listview.h"
#include "valuetext.h"

#include <gtest/gtest.h>

namespace {

ResultTable Departments()
{
    ResultTable rows = CreateResultArray(2, 2); // key, name, code; three rows
    const char* const names[] = {"Sales", "Accounts", "Gym"};
    for (int r = 0; r < 3; ++r) {
        rows.set(0, r, CellValue::Int32(r + 1));
        rows.set(1, r, CellValue::Text(names[r]));
        // The third row's code is Null, which the first case expects to appear as a blank cell.
        rows.set(2, r, r == 2 ? CellValue::Null() : CellValue::Text("C" + std::to_string(r)));
    }
    return rows;
}

// Puts each name in column 0 of successive rows of a column table.
ColumnTable Names(std::initializer_list<const char*> names)
{
    ColumnTable columns = CreateResultArray(4, static_cast<int>(names.size()));
    int c = 0;
    for (const char* name : names)
        columns.set(0, c++, CellValue::Text(name));
    return columns;
}

TEST(FillListFromResult, ShowsEveryColumnButTheKeyWithTheLastRowOnTop)
{
    CListView list;
    // The first result column is the key and gets no list column, so three names give two columns.
    EXPECT_EQ(FillListFromResult(Names({"ID", "Description", "Code"}), Departments(), list, "DEPTMT:", false), 1);
    ASSERT_EQ(list.rows().columnCount(), 2);
    EXPECT_EQ(list.rows().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Description");
    EXPECT_EQ(list.rows().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Code");
    EXPECT_EQ(list.columnWidth(0), 130); // short texts keep the usual width
    ASSERT_EQ(list.ItemCount(), 3);
    // Rows come out reversed: result row 2 (Gym, key 3) is list row 0, and result row 0 (Sales,
    // key 1) is list row 2.
    EXPECT_EQ(list.ItemText(0, 0), "Gym");
    EXPECT_EQ(list.ItemText(0, 1), ""); // a missing value is blank, not the word NULL
    EXPECT_EQ(list.ItemData(0), 3);
    EXPECT_EQ(list.ItemText(2, 0), "Sales");
    EXPECT_EQ(list.ItemData(2), 1);
    EXPECT_FALSE(list.rows().flags(list.rows().index(0, 0)) & Qt::ItemIsUserCheckable);
}

TEST(FillListFromResult, ReplacesWhatTheListHeldAndOffersCheckBoxesWhenAsked)
{
    CListView list;
    FillListFromResult(Names({"ID", "Description", "Code"}), Departments(), list, "DEPTMT:", false);
    // A one-row result whose key cell is text, so that the key falls back to 0.
    ResultTable one = CreateResultArray(1, 0);
    one.set(0, 0, CellValue::Text("not a key"));
    one.set(1, 0, CellValue::Text("Only"));
    FillListFromResult(Names({"Key", "Title"}), one, list, "X:", true);
    ASSERT_EQ(list.rows().columnCount(), 1);
    ASSERT_EQ(list.ItemCount(), 1);
    EXPECT_EQ(list.ItemData(0), 0); // a first column that is no number gives the key 0
    // Check boxes asked for on this refill make the cells checkable, and a CheckStateRole set
    // through the model shows up in IsChecked.
    EXPECT_TRUE(list.rows().flags(list.rows().index(0, 0)) & Qt::ItemIsUserCheckable);
    list.rows().setData(list.rows().index(0, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(list.IsChecked(0));

    // An empty ResultTable clears both columns and rows, even though a column name is passed.
    FillListFromResult(Names({"Key"}), ResultTable(), list, "X:", false);
    EXPECT_EQ(list.rows().columnCount(), 0);
    EXPECT_EQ(list.ItemCount(), 0);
}

TEST(ListView, ReportsTheSelectedRowsTopToBottom)
{
    CListView list;
    FillListFromResult(Names({"ID", "Description", "Code"}), Departments(), list, "DEPTMT:", false);
    // Row 2 is selected before row 0, yet SelectedRows reports them in row order.
    list.selectionModel()->select(list.rows().index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list.selectionModel()->select(list.rows().index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(list.IsSelected(2));
    EXPECT_FALSE(list.IsSelected(1));
}

TEST(FillListFromResult, WidensAColumnWhoseTextsDoNotFitButNotWithoutEnd)
{
    // One row: a long description that should widen its column somewhat, and 500 characters of
    // notes that must stop at the limit.
    ResultTable rows = CreateResultArray(2, 0);
    rows.set(0, 0, CellValue::Int32(1));
    rows.set(1, 0, CellValue::Text("Rowing Machine - Concept2 Model D with PM5 monitor, black"));
    rows.set(2, 0, CellValue::Text(std::string(500, 'w')));
    CListView list;
    FillListFromResult(Names({"ID", "Description", "Notes"}), std::move(rows), list, "ASSETS:", false);
    // The description grows past 130 but stays at or below 360; the notes column stops at exactly
    // 360.
    EXPECT_GT(list.columnWidth(0), 130);
    EXPECT_LE(list.columnWidth(0), 360);
    EXPECT_EQ(list.columnWidth(1), 360);
}

} // namespace
