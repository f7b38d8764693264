#pragma once
// A date picker that also holds "no date", for the date-time columns that may be Null.
// Its value is the full date and time, as the statements write it; it shows the date.

#include "cellvalue.h"

#include <QDateTime>
#include <QDateTimeEdit>
#include <optional>
#include <string>

// Day counts (days since 30 December 1899, time as fraction) and local date-times.
double DayCountFromDateTime(const QDateTime& when);
QDateTime DateTimeFromDayCount(double dayCount);

class CDatePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit CDatePicker(QWidget* parent = nullptr);

    // A date-time cell shows its value; Null and empty cells show "no date". Any other cell
    // (another program wrote something no date can be read from) shows its text.
    void SetValue(const CellValue& value);
    // A DateTime value, or Null when the picker shows no date; while it shows a cell's text, that
    // text, so that saving the form writes back what was there.
    CellValue Value() const;
    bool IsEmpty() const;
    void SetDayCount(double dayCount);

protected:
    // Tab leaves the picker, as it leaves every other field; the arrow keys move between the day,
    // month and year.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

private:
    std::optional<std::string> kept_; // the text shown in place of a date
};
