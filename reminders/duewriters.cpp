/*
 * Turns a list of due items into three outputs: a plain text report in two headed parts, a CSV
 * table and an iCalendar file with one all-day event per item. Dates come from the day counts
 * through IsoDay, which returns "" for a count that DayCountToCivil cannot convert. The calendar
 * path escapes text with IcalText, folds every content line with AppendIcalLine and builds each
 * event in AppendEvent. One DTSTAMP is shared by all events.
 */
#include "duewriters.h"

#include "csvexport.h"
#include "jetdate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Line breaks of a description or name become blanks, so that each item stays one line.
std::string OneLine(const std::string& text)
{
    // Tabs are replaced as well, so a text line keeps its column layout.
    std::string out = text;
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    return out;
}

std::string KindText(const DueItem& item) { return item.kind == DueKind::Test ? "test" : "certificate"; }

std::string PeriodText(int days) { return std::to_string(days) + (days == 1 ? " day" : " days"); }

// Pads to `width` characters (counting UTF-8 sequences as one).
std::string Padded(const std::string& text, size_t width)
{
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). For example, "Café" is 5
    // bytes but counts 4. Text that is already at or past `width` is returned whole, never cut.
    const size_t shown = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
    return shown >= width ? text : text + std::string(width - shown, ' ');
}

void AppendTextPart(const std::vector<DueItem>& items, bool overdue, const std::string& heading, std::string& out)
{
    // The count in the heading covers only the items of this part, so it matches the lines written
    // under it.
    const auto count =
        std::count_if(items.begin(), items.end(), [&](const DueItem& i) { return i.overdue == overdue; });
    out += heading + " (" + std::to_string(count) + ")\n";
    for (const DueItem& item : items) {
        if (item.overdue != overdue)
            continue;
        // Each line starts with the due day, then the kind padded to 12 and the tag padded to 10.
        // For example: "  2026-12-20  test        T-10b      O'Neil treadmill; Gym; last …".
        std::string line = "  " + IsoDay(item.due) + "  " + Padded(KindText(item), 12) + Padded(OneLine(item.tag), 10) +
                           " " + OneLine(item.description);
        if (!item.certificate.empty())
            line += " (certificate " + OneLine(item.certificate) + ")";
        line += "; " + (item.department.empty() ? std::string("no department") : OneLine(item.department));
        if (!item.holder.empty())
            line += ", held by " + OneLine(item.holder);
        line += "; last " + IsoDay(item.lastTest) + ", every " + PeriodText(item.period);
        out += line + "\n";
    }
}

// RFC 5545 TEXT: backslash, semicolon, comma and line breaks escaped.
std::string IcalText(const std::string& text)
{
    // A CR LF pair becomes a single "\n". Other control bytes below 0x20, apart from tab, are
    // dropped.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += c;
        } else if (c == '\r') {
            out += "\\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') {
            out += c;
        }
    }
    return out;
}

// A content line folded after 75 octets (never inside a UTF-8 sequence), ended by CR LF.
void AppendIcalLine(const std::string& line, std::string& out)
{
    // The first chunk may hold 75 octets. Each continuation holds 74 plus its leading blank. For
    // example, an 80-byte ASCII line is written as 75 bytes, CR LF, a blank and the last 5 bytes.
    size_t start = 0;
    size_t limit = 75;
    while (line.size() - start > limit) {
        size_t end = start + limit;
        // Steps back from the cut while the byte there is a continuation byte, so the cut falls
        // just before the lead byte of a character.
        while (end > start && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
            --end;
        if (end == start) // no character starts in the window: bytes that are no UTF-8
            end = start + limit;
        out += line.substr(start, end - start) + "\r\n ";
        start = end;
        limit = 74; // the leading blank of a continuation counts
    }
    out += line.substr(start) + "\r\n";
}

std::string IcalDay(double dayCount)
{
    // Converts "YYYY-MM-DD" to "YYYYMMDD". It stays "" when the day count cannot be converted.
    std::string day = IsoDay(dayCount);
    day.erase(std::remove(day.begin(), day.end(), '-'), day.end());
    return day;
}

std::string IcalStamp(std::time_t stamp)
{
    // The stamp is written in UTC with a trailing Z. The 20-byte buffer holds its 16 characters
    // and the NUL.
    std::tm utc{};
    gmtime_r(&stamp, &utc);
    char buffer[20];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

void AppendEvent(const DueItem& item, const std::string& stamp, std::string& out)
{
    const std::string what = item.kind == DueKind::Test ? "Safety test due: " : "Certificate expires: ";
    std::string details = "Holder: " + item.holder + "\nSupplier: " + item.supplier;
    if (!item.certificate.empty())
        details += "\nCertificate: " + item.certificate;
    details += "\nLast: " + IsoDay(item.lastTest) + ", every " + PeriodText(item.period);
    // floor drops the time of day. DTEND is the following day, which makes a one-day all-day
    // event.
    const double day = std::floor(item.due);
    AppendIcalLine("BEGIN:VEVENT", out);
    AppendIcalLine("UID:" + DueEventUid(item), out);
    AppendIcalLine("DTSTAMP:" + stamp, out);
    AppendIcalLine("DTSTART;VALUE=DATE:" + IcalDay(day), out);
    AppendIcalLine("DTEND;VALUE=DATE:" + IcalDay(day + 1), out);
    AppendIcalLine("SUMMARY:" + IcalText(what + item.tag + " " + item.description), out);
    if (!item.department.empty())
        AppendIcalLine("LOCATION:" + IcalText(item.department), out);
    AppendIcalLine("DESCRIPTION:" + IcalText(details), out);
    AppendIcalLine("TRANSP:TRANSPARENT", out);
    AppendIcalLine("END:VEVENT", out);
}

} // namespace

std::string IsoDay(double dayCount)
{
    const auto t = DayCountToCivil(dayCount);
    if (!t)
        return "";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", t->year, t->month, t->day);
    return buffer;
}

// Sorts lines into the two parts by each item's overdue flag, not by their order in `items`.
std::string DueText(const std::vector<DueItem>& items, int days)
{
    std::string out;
    AppendTextPart(items, true, "Overdue", out);
    AppendTextPart(items, false, "Due within " + PeriodText(days), out);
    return out;
}

// Writes the header row, then one row per item in the order given. Dates are written as ISO days.
std::string DueCsv(const std::vector<DueItem>& items)
{
    std::string csv;
    AppendCsvLine({"Status", "Kind", "Tag", "Description", "Department", "Holder", "Supplier", "Certificate", "Last",
                   "Period", "Due"},
                  csv);
    for (const DueItem& item : items)
        AppendCsvLine({item.overdue ? "overdue" : "due", KindText(item), item.tag, item.description, item.department,
                       item.holder, item.supplier, item.certificate, IsoDay(item.lastTest), std::to_string(item.period),
                       IsoDay(item.due)},
                      csv);
    return csv;
}

// The UID depends only on the kind and the key, so the same test or certificate gets the same UID
// in every calendar written. The .invalid domain is reserved and is never a real host.
std::string DueEventUid(const DueItem& item)
{
    return item.kind == DueKind::Test ? "asset-" + std::to_string(item.key) + "-test@tamberly.invalid"
                                      : "certificate-" + std::to_string(item.key) + "-expiry@tamberly.invalid";
}

std::string DueCalendar(const std::vector<DueItem>& items, std::time_t stamp)
{
    std::string out;
    for (const char* line : {"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Tamberly//Tests falling due//EN",
                             "CALSCALE:GREGORIAN", "METHOD:PUBLISH", "X-WR-CALNAME:Tests falling due"})
        AppendIcalLine(line, out);
    // Computed once, so every event in one calendar carries the same DTSTAMP.
    const std::string dtstamp = IcalStamp(stamp);
    for (const DueItem& item : items)
        AppendEvent(item, dtstamp, out);
    AppendIcalLine("END:VCALENDAR", out);
    return out;
}
