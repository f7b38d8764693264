/*
 * Converts between day counts and QDateTime through the civil-date helpers. It uses the picker's
 * minimum, 1 January 100, as the no-date marker, which the picker shows as its special text.
 * SetValue keeps a non-date cell's text in kept_ and shows it at that marker, and Value hands the
 * text back while the picker still sits there.
 */
#include "datepicker.h"

#include "jetdate.h"
#include "valuetext.h"

#include <cmath>

namespace {

// The picker's lowest value stands for "no date".
const QDateTime kNoDate(QDate(100, 1, 1), QTime(0, 0));

} // namespace

double DayCountFromDateTime(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    const auto count = CivilToDayCount(CivilDateTime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()});
    // A date the conversion rejects becomes day count 0, the origin date, rather than an error.
    return count ? *count : 0;
}

QDateTime DateTimeFromDayCount(double dayCount)
{
    const auto t = DayCountToCivil(dayCount);
    if (!t)
        return {};
    return QDateTime(QDate(t->year, t->month, t->day), QTime(t->hour, t->minute, t->second));
}

CDatePicker::CDatePicker(QWidget* parent) : QDateTimeEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat("dd MMM yyyy");
    setMinimumDateTime(kNoDate);
    setMaximumDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
    setSpecialValueText(" ");
    setDateTime(QDateTime::currentDateTime());
}

void CDatePicker::SetValue(const CellValue& value)
{
    const bool noDate = value.isNull() || value.isEmpty();
    // kept_ is cleared first so that text from a previous cell cannot come back through Value.
    kept_.reset();
    if (value.kind() != CellValue::Kind::DateTime && !noDate)
        kept_ = ValueToText(value);
    // The picker's lowest value shows the special text: the cell's own, or a blank for no date.
    setSpecialValueText(kept_ && !kept_->empty() ? QString::fromStdString(*kept_) : QString(" "));
    if (value.kind() == CellValue::Kind::DateTime)
        SetDayCount(value.dayCount());
    else
        setDateTime(kNoDate);
}

void CDatePicker::SetDayCount(double dayCount)
{
    const QDateTime when = DateTimeFromDayCount(dayCount);
    // A day count the conversion rejects falls back to the no-date marker.
    setDateTime(when.isValid() ? when : kNoDate);
}

bool CDatePicker::IsEmpty() const { return dateTime() == kNoDate; }

CellValue CDatePicker::Value() const
{
    if (!IsEmpty())
        return CellValue::DateTime(DayCountFromDateTime(dateTime()));
    return kept_ ? CellValue::Text(*kept_) : CellValue::Null();
}
