#pragma once
// The list view of the list windows, in report style: one row a record, its key carried as
// hidden item data, optional check boxes and row colours. Rows are kept in a light model so
// that tens of thousands of them fill and scroll quickly.

#include "resulttable.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <optional>
#include <vector>

struct ListRow {
    QStringList texts; // one a column
    int32_t key = 0;
    bool checked = false;
    std::optional<QColor> textColour;
    std::optional<QColor> background;
    // A row of the model's query result whose texts are made when the row is first shown or read,
    // so that a list of a hundred thousand rows fills at once; -1 for a row with its texts.
    int resultRow = -1;
};

class ListViewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setCheckBoxes(bool on);
    bool checkBoxes() const { return checkBoxes_; }
    void setColumns(const QStringList& headings);
    void setRows(std::vector<ListRow> rows);
    // Rows whose texts come from `result` (see ListRow::resultRow): every column but the first,
    // as a list shows a cell.
    void setResultRows(ResultTable result, std::vector<ListRow> rows);
    void clearRows() { setRows({}); }
    // Adds a row with its texts at the end.
    void appendRow(ListRow row);
    const ListRow& row(int r) const;
    void updateRow(int r, const std::function<void(ListRow&)>& change);
    // Orders the rows by one column's texts as the user reads them (without regard to case,
    // numbers by value); rows with equal texts keep their order.
    void sort(int column, Qt::SortOrder order) override;

private:
    ListRow& TextsReady(int r) const;

    QStringList headings_;
    mutable std::vector<ListRow> rows_;
    ResultTable result_;
    bool checkBoxes_ = false;
};

class CListView : public QTableView {
    Q_OBJECT
public:
    explicit CListView(QWidget* parent = nullptr);

    ListViewModel& rows() { return model_; }
    const ListViewModel& rows() const { return model_; }

    // Grid lines and full-row selection always; check boxes as asked.
    void SetExtendedStyle(bool checkBoxes);
    void DeleteAllItems() { model_.clearRows(); }
    // Removes every column (and with them every row).
    void DeleteAllColumns();
    // Appends a left-aligned column `width` pixels wide.
    void AppendColumn(const QString& heading, int width);
    // Widens the columns whose heading or texts in the first rows do not fit, up to a limit, so
    // that descriptions and names can be read without dragging every column.
    void WidenColumnsToFit();

    int ItemCount() const { return model_.rowCount(); }
    QString ItemText(int row, int column) const;
    int32_t ItemData(int row) const { return model_.row(row).key; }
    bool IsChecked(int row) const { return model_.row(row).checked; }
    void SetChecked(int row, bool checked);
    bool IsSelected(int row) const;
    // The rows that are selected, top to bottom.
    std::vector<int> SelectedRows() const;

    // A click on a heading sorts the rows by that column, a second click the other way round;
    // until then the rows keep the order in which they were filled.
    void EnableSortingByHeading(bool on = true);
    // Sorts rows filled afresh as the user last asked; nothing when the user never did.
    void ReapplySort();

private:
    void SortBy(int column);

    ListViewModel model_;
    std::vector<int> pendingWidths_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

// Refills the list view from a query result: every result column but the first becomes a list
// column headed with its name (130 pixels wide, wider where its texts need it); each row's
// first column, read as a whole
// number, becomes the row's key. The rows appear in the reverse of the result's order, the last
// row on top; a cell reads as ListCellText gives it. The list keeps the result (pass it with
// std::move when it is no longer needed). The list code is not used. Always returns 1.
int FillListFromResult(const ColumnTable& columns, ResultTable rows, CListView& list, const QString& listCode,
                       bool checkBoxes);
