/*
 * Runs the network search dialog. OnSearch reads the settings and starts a background listing,
 * whose rows and progress are posted back to the window. AppendComputer adds each row checked, and
 * OnSearchEnded restores the controls. OK cancels any running search and inserts the checked rows
 * as new assets; Cancel only cancels. The layout is set in dialog units, except the list's pixel
 * width, which comes from kColumns.
 */
#include "processnetfinddlg.h"

#include "artwork.h"
#include "autopopulate.h"
#include "formbuilder.h"
#include "listview.h"
#include "netfindstatements.h"
#include "netsearch.h"
#include "theme.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// The form in dialog units; the list is as wide as its five columns.
constexpr int kMargin = 10;
constexpr int kTop = 10;
constexpr int kListTop = 32;
constexpr int kListHeight = 150;
constexpr int kButtonWidth = 54;
// Extra pixels added to the list's width, giving the columns room to widen to their texts.
constexpr int kRoomToGrow = 260; // pixels
constexpr int kRowsInView = 12;  // columns widen as these arrive, and for all at the end

struct ColumnSpec {
    const char* heading;
    int width; // pixels
};
// This order matches the texts AppendComputer writes and the column indices ListedComputers reads
// back. The Type column is always left empty.
constexpr ColumnSpec kColumns[] = {
    {"Net Name", 130}, {"Description", 130}, {"IP Address", 90}, {"Details", 230}, {"Type", 230}};

// The type texts of Details end in line breaks; a list row is one line, so they show as the
// spaces that precede them. A cell's tip shows its whole text, line breaks and all.
class OneLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Removes the line separators from the text the base delegate would show, keeping the cell to
    // one line.
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        return QStyledItemDelegate::displayText(value, locale).remove(QChar::LineSeparator);
    }
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        // An event other than a tooltip, or a cell holding only blanks, goes to the base handler.
        // Otherwise the tip shows the trimmed text and the event counts as handled.
        const QString text = index.data(Qt::DisplayRole).toString().trimmed();
        if (event->type() != QEvent::ToolTip || text.isEmpty())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QToolTip::showText(event->globalPos(), text, view);
        return true;
    }
};

// The five columns and room for them to grow to their texts.
int ListWidth(const CListView& list)
{
    // The width is both frame edges, a vertical scroll bar and kRoomToGrow, plus the column
    // widths, which sum to 810 pixels.
    int width = 2 * list.frameWidth() + list.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + kRoomToGrow;
    for (const ColumnSpec& c : kColumns)
        width += c.width;
    return width;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

} // namespace

CProcessNetFindDlg::CProcessNetFindDlg(QWidget* parent)
    : CDialog(parent), today_([] { return QDate::currentDate(); }), lookUp_(LookUpHostAddress)
{
    setWindowTitle("Dialog");
    BuildControls();
    connect(ControlAs<QPushButton>(ctl::netfind::Search), &QPushButton::clicked, this, &CProcessNetFindDlg::OnSearch);
    // Return in the domain box searches too, and OnSearch ignores it while a search is running.
    connect(ControlAs<QLineEdit>(ctl::netfind::Domain), &QLineEdit::returnPressed, this, &CProcessNetFindDlg::OnSearch);
    connect(ControlAs<QPushButton>(ctl::netfind::Ok), &QPushButton::clicked, this, &CProcessNetFindDlg::accept);
    connect(ControlAs<QPushButton>(ctl::netfind::Cancel), &QPushButton::clicked, this, &CProcessNetFindDlg::reject);
}

void CProcessNetFindDlg::BuildControls()
{
    setFont(DialogFont());
    setStyleSheet(WindowStyleSheet());
    QPalette body = palette();
    body.setColor(QPalette::Window, palette::kBody);
    setPalette(body);
    FormBuilder form(*this);
    const DialogUnits& du = form.Units();

    auto* list = new CListView(this);
    NameControl(list, ctl::netfind::Computers);
    list->setItemDelegate(new OneLineDelegate(list));
    list->setAlternatingRowColors(true);
    const int listWidth = ListWidth(*list);
    // The list's position and height are in dialog units, but its width is in pixels. `right` is
    // its right edge and is used to align the buttons.
    list->setGeometry(du.x(kMargin), du.y(kListTop), listWidth, du.y(kListHeight));
    const int right = du.x(kMargin) + listWidth; // pixels

    form.AddCaption("Domain Name", kMargin, kTop, 50);
    form.AddTextBox(ctl::netfind::Domain, kMargin + 52, kTop, 110);
    form.AddButton(ctl::netfind::Search, "Search for Computers", kMargin + 168, kTop - 1, 84);

    auto* progress = new QProgressBar(this);
    NameControl(progress, ctl::netfind::Progress);
    progress->setTextVisible(false);
    // The bar sits under the list at half the list's width, and stays hidden until the first
    // progress step.
    progress->setGeometry(du.x(kMargin), du.y(kListTop + kListHeight + 8), listWidth / 2, du.y(6));
    progress->hide();
    QLabel* source = form.AddLabel(ctl::netfind::Source, QString(), kMargin, kListTop + kListHeight + 15, 250);
    source->setWordWrap(true);

    const int buttonsTop = kListTop + kListHeight + 5;
    QPushButton* ok = form.AddButton(ctl::netfind::Ok, "OK", 0, buttonsTop, kButtonWidth);
    QPushButton* cancel = form.AddButton(ctl::netfind::Cancel, "Cancel", 0, buttonsTop, kButtonWidth);
    const int gap = du.x(4);
    // Cancel's right edge meets the list's, and OK sits a 4-unit gap to its left. Both buttons
    // were added at x 0 only to be moved here.
    cancel->move(right - cancel->width(), cancel->y());
    ok->move(cancel->x() - gap - ok->width(), ok->y());
    ok->setProperty("role", "primary");
    // The window size is fixed: the list's right edge plus a margin wide, and tall enough to fit
    // the 14-unit buttons plus kTop below them.
    setFixedSize(right + du.x(kMargin), du.y(buttonsTop + 14 + kTop));
}

CListView& CProcessNetFindDlg::Computers() const { return *ControlAs<CListView>(ctl::netfind::Computers); }

void CProcessNetFindDlg::ResetList()
{
    CListView& list = Computers();
    // Rows and columns are cleared and rebuilt, so each search starts with the kColumns widths.
    list.DeleteAllItems();
    list.DeleteAllColumns();
    list.SetExtendedStyle(true);
    for (const ColumnSpec& c : kColumns)
        list.AppendColumn(c.heading, c.width);
    list.viewport()->update();
}

// Search: a worker lists the computers with its own copies of the domain, the settings and the
// lookups; everything it finds reaches the window as posted steps, in the order it was found.
void CProcessNetFindDlg::OnSearch()
{
    // A second search started while one is running is ignored.
    if (Searching())
        return;
    const std::string domain = TextOf(ctl::netfind::Domain).toStdString();
    // The settings are read again on each search, so changes to the register apply without
    // reopening the window.
    const NetSearchSettings settings = ReadNetSearchSettings(connectionText_);
    ResetList();
    ControlAs<QLabel>(ctl::netfind::Source)->setText(Text(ComputerSourceText(settings, domain)));
    ControlAs<QPushButton>(ctl::netfind::Search)->setEnabled(false);
    search_ = RunThenCallback(
        this,
        [this, domain, settings, lookUp = lookUp_, reverseName = reverseName_](BackgroundWork& work) {
            // `this` only in posted steps, which come only while the window lives.
            ServerListWatch watch;
            watch.lookUp = lookUp;
            watch.reverseName = reverseName;
            // The cancel object and stopRequested both come from the work, so the Cancel in accept
            // or reject reaches whichever of them the listing checks.
            watch.cancel = &work.Cancel();
            watch.stopRequested = [&work] { return work.Cancelled(); };
            // Each row is copied into its posted step, so the step does not depend on the
            // listing's own row.
            watch.row = [this, &work](const FoundComputer& row) { work.Post([this, row] { AppendComputer(row); }); };
            watch.progress = [this, &work](int entry, int entryCount) {
                work.Post([this, entry, entryCount] { ShowProgress(entry, entryCount); });
            };
            // Only the refusal is returned, because the rows have already reached the window as
            // posted steps.
            return ListComputers(settings, domain, watch).refusal;
        },
        [this](const std::string& refusal) { OnSearchEnded(refusal); });
}

// The bar runs from nothing to full over the computers returned, or the addresses tried.
void CProcessNetFindDlg::ShowProgress(int entry, int entryCount)
{
    auto* bar = ControlAs<QProgressBar>(ctl::netfind::Progress);
    // The range is set from each step's count, so the bar follows whichever count the listing
    // reports.
    bar->setRange(0, entryCount);
    bar->show();
    bar->setValue(entry);
}

void CProcessNetFindDlg::AppendComputer(const FoundComputer& computer)
{
    CListView& list = Computers();
    ListRow row;
    row.texts = {Text(computer.netName), Text(computer.description), Text(computer.ipAddress), Text(computer.details),
                 QString()};
    row.checked = true;
    list.rows().appendRow(std::move(row));
    // This is the new row's index. For example, the 13th row (index 12) no longer widens the
    // columns.
    const int added = list.ItemCount() - 1;
    if (added < kRowsInView)
        list.WidenColumnsToFit();
    // Each new row is selected and scrolled to, so the view follows the search.
    list.selectRow(added);
    list.scrollTo(list.rows().index(added, 0));
}

void CProcessNetFindDlg::OnSearchEnded(const std::string& refusal)
{
    // A refusal replaces the source text; an empty refusal keeps it.
    if (!refusal.empty())
        ControlAs<QLabel>(ctl::netfind::Source)->setText(Text("The address ranges cannot be searched: " + refusal));
    Computers().WidenColumnsToFit();
    ControlAs<QPushButton>(ctl::netfind::Search)->setEnabled(true);
    ControlAs<QProgressBar>(ctl::netfind::Progress)->hide();
}

std::vector<FoundComputer> CProcessNetFindDlg::ListedComputers(bool checkedOnly) const
{
    const CListView& list = Computers();
    std::vector<FoundComputer> computers;
    // Reads each row's texts back from the list in row order; the Type column is not read.
    for (int r = 0; r < list.ItemCount(); ++r)
        if (!checkedOnly || list.IsChecked(r))
            computers.push_back(
                {list.ItemText(r, netfind::NetName).toStdString(), list.ItemText(r, netfind::Description).toStdString(),
                 list.ItemText(r, netfind::IPAddress).toStdString(), list.ItemText(r, netfind::Details).toStdString()});
    return computers;
}

// Only the rows the user left checked are added, so that a computer can be left out.
void CProcessNetFindDlg::AddCheckedComputers()
{
    // When nothing is checked, no connection is opened.
    const std::vector<FoundComputer> checked = ListedComputers(true);
    if (checked.empty())
        return;
    CADO ado;
    // When the connection cannot be set, nothing is added, and the dialog still closes with OK.
    if (ado.SetConnection(connectionText_) != 1)
        return;
    const QDate day = today_();
    // The report is discarded, so OK closes the window whatever each row's outcome was.
    AddFoundComputers(ado, checked, NoteDate(CivilDateTime{day.year(), day.month(), day.day()}));
}

void CProcessNetFindDlg::accept()
{
    // The search is cancelled first, so OK adds only the rows listed so far.
    search_.Cancel();
    AddCheckedComputers();
    CDialog::accept();
}

void CProcessNetFindDlg::reject()
{
    // Cancel only stops the search; nothing is added.
    search_.Cancel();
    CDialog::reject();
}
