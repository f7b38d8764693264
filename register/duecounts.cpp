// The title band's counts of the due lists, shown at start and after each save, so that nobody
// has to press "Due &Test" or "Cert Ex&p" to learn that tests fall due. A click on a count does
// what its button does, in the modes where that button is there.

#include "tamberlydlg.h"

#include "datepicker.h"
#include "selections.h"
#include "valuetext.h"

#include <QPushButton>
#include <algorithm>

namespace {

int CountOf(CADO& connection, const std::string& condition)
{
    ColumnTable columns;
    ResultTable rows;
    if (connection.GetADOData(SelectionCountQuery(condition), columns, rows) != 1)
        return -1;
    return GetCellValue(0, 0, rows).integer();
}

QString CountText(int count, const char* what) { return count < 0 ? QString() : QString("%1 %2").arg(count).arg(what); }

} // namespace

void CTamberlyDlg::ConnectDueCounts()
{
    const std::pair<ctl::Control, ctl::Control> counts[] = {{ctl::OverdueCount, ctl::DueTest},
                                                            {ctl::DueSoonCount, ctl::CertExp}};
    for (const auto& [count, button] : counts) {
        connect(ControlAs<QPushButton>(count), &QPushButton::clicked, this, [this, button = button] {
            auto* list = ControlAs<QPushButton>(button);
            if (list->isVisibleTo(this) && list->isEnabled())
                list->click();
        });
    }
}

void CTamberlyDlg::ShowDueCounts()
{
    const double now = DayCountFromDateTime(clock_());
    const int overdue = RegisterOpen() ? CountOf(connection_, OverdueCondition(now)) : -1;
    const int dueSoon = RegisterOpen() ? CountOf(connection_, DueSoonCondition(now)) : -1;
    SetTextBox(ctl::OverdueCount, CountText(overdue, "overdue"));
    SetTextBox(ctl::DueSoonCount, CountText(dueSoon, "due in 60 days"));
    // A register that cannot be read shows no counts rather than wrong ones.
    Control(ctl::OverdueCount)->setVisible(overdue >= 0);
    Control(ctl::DueSoonCount)->setVisible(dueSoon >= 0);
    FitDueCounts();
}

// A large register counts in tens of thousands: each count is as wide as its text needs (never
// narrower than laid out), the second following the first at the laid-out gap.
void CTamberlyDlg::FitDueCounts()
{
    QWidget* first = Control(ctl::OverdueCount);
    QWidget* second = Control(ctl::DueSoonCount);
    if (!first->property("laidOutWidth").isValid()) {
        first->setProperty("laidOutWidth", first->width());
        second->setProperty("laidOutWidth", second->width());
        second->setProperty("laidOutGap", second->x() - first->x() - first->width());
    }
    for (QWidget* count : {first, second})
        count->resize(std::max(count->property("laidOutWidth").toInt(), count->sizeHint().width()), count->height());
    second->move(first->x() + first->width() + second->property("laidOutGap").toInt(), second->y());
}
