/*
 * A table view over an in-memory list model whose rows carry texts, a check state, colours and a
 * key. Rows filled from a result table keep only their result row number until they are first
 * needed. At that point TextsReady copies the row's cells into its texts. CListView adds column
 * setup, heading-click sorting and width fitting, and FillListFromResult builds a list from a
 * query's columns and rows.
 */
#include "listview.h"

#include "packedcolumn.h"
#include "valuetext.h"

#include <QCollator>
#include <QHeaderView>
#include <algorithm>
#include <functional>

int ListViewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ListViewModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : headings_.size(); }

QVariant ListViewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole) {
        // Only the display role needs the texts, so only this role pays for converting a deferred
        // row.
        const ListRow& r = TextsReady(index.row());
        return index.column() < r.texts.size() ? r.texts[index.column()] : QString();
    }
    const ListRow& r = rows_[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::CheckStateRole:
        if (checkBoxes_ && index.column() == 0)
            return r.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole:
        return r.textColour ? QVariant(*r.textColour) : QVariant();
    case Qt::BackgroundRole:
        return r.background ? QVariant(*r.background) : QVariant();
    case Qt::UserRole:
        // The row's key travels with the row when sorting reorders the list.
        return r.key;
    default:
        return {};
    }
}

bool ListViewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || !checkBoxes_)
        return false;
    // Any value other than Qt::Checked unchecks the row, and the whole row is then reported as
    // changed.
    rows_[static_cast<size_t>(index.row())].checked = value.toInt() == Qt::Checked;
    emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1));
    return true;
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < headings_.size())
        return headings_[section];
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ListViewModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (checkBoxes_ && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void ListViewModel::setCheckBoxes(bool on)
{
    if (checkBoxes_ == on)
        return;
    checkBoxes_ = on;
    // Only column 0 can show a box, so only that column's cells are reported; with no rows there
    // is no range to report.
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

void ListViewModel::setColumns(const QStringList& headings)
{
    beginResetModel();
    headings_ = headings;
    // Clearing all columns also drops every row and the result table; adding a column keeps the
    // existing rows.
    if (headings_.isEmpty()) {
        rows_.clear();
        result_ = ResultTable();
    }
    endResetModel();
}

void ListViewModel::setRows(std::vector<ListRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    // Rows given here carry their own texts, so any result table from an earlier fill is dropped.
    result_ = ResultTable();
    endResetModel();
}

void ListViewModel::setResultRows(ResultTable result, std::vector<ListRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    result_ = std::move(result);
    endResetModel();
}

// This changes rows_ from a const method. A row with resultRow of 0 or more gets one text per
// result column from 1 to lastColumn, since column 0 holds the key. Setting resultRow to -1
// afterwards makes the work happen only once per row.
ListRow& ListViewModel::TextsReady(int r) const
{
    ListRow& row = rows_[static_cast<size_t>(r)];
    if (row.resultRow >= 0) {
        for (int k = 1; k <= result_.lastColumn(); ++k)
            row.texts << QString::fromStdString(ListCellText(result_.at(k, row.resultRow)));
        row.resultRow = -1;
    }
    return row;
}

const ListRow& ListViewModel::row(int r) const { return TextsReady(r); }

void ListViewModel::appendRow(ListRow row)
{
    const int r = rowCount();
    beginInsertRows({}, r, r);
    rows_.push_back(std::move(row));
    endInsertRows();
}

void ListViewModel::updateRow(int r, const std::function<void(ListRow&)>& change)
{
    change(TextsReady(r));
    emit dataChanged(index(r, 0), index(r, qMax(0, columnCount() - 1)));
}

void ListViewModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
    // Every row is converted first, since the comparison reads texts and a deferred row has none
    // yet.
    for (int r = 0; r < rowCount(); ++r)
        TextsReady(r);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Numeric mode sorts "PC2" before "PC10", and stable_sort keeps rows with equal text in their
    // previous order.
    collator.setNumericMode(true);
    const auto text = [column](const ListRow& row) {
        return column < row.texts.size() ? row.texts[column] : QString();
    };
    emit layoutAboutToBeChanged();
    std::stable_sort(rows_.begin(), rows_.end(), [&](const ListRow& a, const ListRow& b) {
        const int compared = collator.compare(text(a), text(b));
        return order == Qt::AscendingOrder ? compared < 0 : compared > 0;
    });
    emit layoutChanged();
}

CListView::CListView(QWidget* parent) : QTableView(parent)
{
    setModel(&model_);
    verticalHeader()->hide();
    // The row height is the font's line height plus 6 pixels, so rows follow the font size.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWordWrap(false);
    SetExtendedStyle(false);
}

void CListView::SetExtendedStyle(bool checkBoxes)
{
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    model_.setCheckBoxes(checkBoxes);
}

void CListView::DeleteAllColumns()
{
    model_.setColumns({});
    pendingWidths_.clear();
}

void CListView::AppendColumn(const QString& heading, int width)
{
    QStringList headings;
    for (int c = 0; c < model_.columnCount(); ++c)
        headings << model_.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    pendingWidths_.push_back(width);
    headings << heading;
    // setColumns resets the model and the header's widths with it, so every column's width is kept
    // in pendingWidths_ and all of them are applied again.
    model_.setColumns(headings);
    for (size_t c = 0; c < pendingWidths_.size(); ++c)
        setColumnWidth(static_cast<int>(c), pendingWidths_[c]);
}

void CListView::WidenColumnsToFit()
{
    // Only the first 200 rows are measured, and no column grows past 360 pixels. For a heading 80
    // pixels wide and a longest text of 150, the width is 150 + 18 = 168, applied only if it is
    // wider than the current width.
    constexpr int kRowsLookedAt = 200, kWidest = 360, kPadding = 18;
    const QFontMetrics metrics(font());
    const QFontMetrics headingMetrics(horizontalHeader()->font());
    const int rows = std::min(ItemCount(), kRowsLookedAt);
    for (int c = 0; c < model_.columnCount(); ++c) {
        int needed = headingMetrics.horizontalAdvance(model_.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        for (int r = 0; r < rows && needed < kWidest; ++r)
            needed = std::max(needed, metrics.horizontalAdvance(ItemText(r, c)));
        const int width = std::min(needed + kPadding, kWidest);
        if (width > columnWidth(c))
            setColumnWidth(c, width);
    }
}

QString CListView::ItemText(int row, int column) const
{
    const ListRow& r = model_.row(row);
    return column < r.texts.size() ? r.texts[column] : QString();
}

void CListView::SetChecked(int row, bool checked)
{
    model_.updateRow(row, [checked](ListRow& r) { r.checked = checked; });
}

bool CListView::IsSelected(int row) const { return selectionModel()->isRowSelected(row, QModelIndex()); }

std::vector<int> CListView::SelectedRows() const
{
    std::vector<int> selected;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        selected.push_back(index.row());
    // The selection model does not return rows in row order, so sorting gives ascending row
    // numbers.
    std::sort(selected.begin(), selected.end());
    return selected;
}

void CListView::EnableSortingByHeading(bool on)
{
    horizontalHeader()->setSectionsClickable(on);
    // UniqueConnection keeps repeated calls with true from sorting twice on a single click.
    if (on)
        connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CListView::SortBy, Qt::UniqueConnection);
    else
        disconnect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CListView::SortBy);
}

void CListView::SortBy(int column)
{
    // A second click on the ascending column turns it descending; any other click, including a
    // third click on that column, sorts ascending.
    sortOrder_ = column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortColumn_ = column;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, sortOrder_);
    clearSelection(); // the rows selected are not where they were
    model_.sort(column, sortOrder_);
}

void CListView::ReapplySort()
{
    // The sort is repeated only while a sort column of 0 or more has been set.
    if (sortColumn_ >= 0)
        model_.sort(sortColumn_, sortOrder_);
}

int FillListFromResult(const ColumnTable& columns, ResultTable rows, CListView& list, const QString&, bool checkBoxes)
{
    list.DeleteAllItems();
    list.SetExtendedStyle(checkBoxes);
    list.DeleteAllItems();
    list.DeleteAllColumns();

    // A result without an array gives no columns and no rows, because both limits are -1.
    const int lastColumn = rows.hasArray() ? rows.lastColumn() : -1;
    const int lastRow = rows.hasArray() ? rows.lastRow() : -1;
    // Column 0 of the result holds each row's key, so headings start at column 1 and take their
    // text from row 0 of the column table.
    for (int j = 1; j <= lastColumn; ++j)
        list.AppendColumn(QString::fromStdString(GetCellText(j, 0, columns)), 130);

    // Each row goes in front of those before it, so the list reads bottom to top.
    std::vector<ListRow> filled;
    filled.reserve(static_cast<size_t>(lastRow + 1));
    PreferLargePages(filled.data(), filled.capacity() * sizeof(ListRow));
    filled.resize(static_cast<size_t>(lastRow + 1));
    for (int r = 0; r <= lastRow; ++r) {
        // With lastRow 2, result rows 0, 1 and 2 land at positions 2, 1 and 0.
        ListRow& row = filled[static_cast<size_t>(lastRow - r)];
        row.key = CellToInt(rows.at(0, r));
        // No texts are made here; the row keeps its result row number and the model converts it
        // when first needed.
        row.resultRow = r;
    }
    list.rows().setResultRows(std::move(rows), std::move(filled));
    list.WidenColumnsToFit();
    return 1;
}
