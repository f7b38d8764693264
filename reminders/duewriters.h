#pragma once
// The due items written for people and programs: a plain-text list, a CSV list (RFC 4180) and an
// iCalendar file (RFC 5545) with one all-day event per item.

#include "duelist.h"

#include <ctime>
#include <string>
#include <vector>

// The list as plain text: the overdue items, then those due within `days`, one a line.
std::string DueText(const std::vector<DueItem>& items, int days);

// The list with a line of headings, lines ended by CR LF.
std::string DueCsv(const std::vector<DueItem>& items);

// One all-day event on each item's due date. An event's UID depends only on the asset or
// certificate and the kind, so that a calendar importing the file again updates its events;
// `stamp` is the time the file was made (DTSTAMP).
std::string DueCalendar(const std::vector<DueItem>& items, std::time_t stamp);
std::string DueEventUid(const DueItem& item);

// "YYYY-MM-DD" of a day count; "" when it is no date.
std::string IsoDay(double dayCount);
