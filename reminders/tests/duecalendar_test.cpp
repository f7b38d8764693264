// The calendar read back with libical: one all-day event per due item, texts as they were, and
// the same UIDs on every run.

#include "duefixture.h"
#include "duewriters.h"

#include <gtest/gtest.h>
#include <libical/ical.h>
#include <map>
#include <memory>

namespace {

// One parsed VEVENT: its texts, its start day, whether DTSTART was a DATE value, and how many
// X-LIC-ERROR properties libical attached to it.
struct Event {
    std::string summary, location, description;
    std::string start;
    bool allDay = false;
    int errors = 0;
};

using Calendar = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;

// Gives the same "YYYY-MM-DD" form as IsoDay, so start days compare as strings.
std::string DayOf(icaltimetype t)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", t.year, t.month, t.day);
    return buffer;
}

// The events by UID; parse errors (libical's X-LIC-ERROR) counted per event and for the calendar.
std::map<std::string, Event> ParseEvents(const std::string& ics, int& calendarErrors)
{
    // The unique_ptr frees the parsed tree with icalcomponent_free on every return.
    Calendar calendar(icalparser_parse_string(ics.c_str()), icalcomponent_free);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that return
    // void.
    EXPECT_TRUE(calendar);
    calendarErrors = icalcomponent_count_properties(calendar.get(), ICAL_XLICERROR_PROPERTY);
    std::map<std::string, Event> events;
    for (icalcomponent* c = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        Event event;
        // libical gives null for an absent property; mapping it to "" makes a missing property
        // compare as empty text.
        const auto text = [](const char* t) { return std::string(t ? t : ""); };
        event.summary = text(icalcomponent_get_summary(c));
        event.location = text(icalcomponent_get_location(c));
        event.description = text(icalcomponent_get_description(c));
        const icaltimetype start = icalcomponent_get_dtstart(c);
        event.start = DayOf(start);
        event.allDay = start.is_date;
        event.errors = icalcomponent_count_properties(c, ICAL_XLICERROR_PROPERTY);
        EXPECT_FALSE(icaltime_is_null_time(icalcomponent_get_dtstamp(c)));
        // Keyed by UID, so two events with one UID would leave a single entry and the size check
        // in the test would fail.
        events[text(icalcomponent_get_uid(c))] = event;
    }
    icalmemory_free_ring(); // libical's buffers of this thread, so that the leak check sees none
    return events;
}

TEST(DueCalendar, HoldsOneAllDayEventPerDueItem)
{
    DueRegister fixture;
    const std::vector<DueItem> items = fixture.Items();
    int calendarErrors = -1;
    const std::map<std::string, Event> events = ParseEvents(DueCalendar(items, 1773144000), calendarErrors);
    EXPECT_EQ(calendarErrors, 0);
    // Equal counts, plus exactly one event for each item's UID, mean every event belongs to
    // exactly one item.
    ASSERT_EQ(events.size(), items.size());
    for (const DueItem& item : items) {
        SCOPED_TRACE(DueEventUid(item));
        ASSERT_EQ(events.count(DueEventUid(item)), 1u);
        const Event& event = events.at(DueEventUid(item));
        EXPECT_EQ(event.errors, 0);
        EXPECT_TRUE(event.allDay);
        EXPECT_EQ(event.start, IsoDay(item.due));
        // Searched rather than compared, because the summary starts with a prefix for its kind,
        // such as "Safety test due: ".
        EXPECT_NE(event.summary.find(item.tag + " " + item.description), std::string::npos) << event.summary;
        EXPECT_EQ(event.location, item.department);
        EXPECT_NE(event.description.find("Holder: " + item.holder + "\nSupplier: " + item.supplier), std::string::npos)
            << event.description;
    }
    // The department holds a comma, a semicolon and a backslash, which iCalendar text must escape;
    // reading it back unchanged shows that the escaping round-trips.
    EXPECT_EQ(events.at("asset-1-test@tamberly.invalid").location, "Workshop, North; \\Shed");
    // rfind(prefix, 0) == 0 holds only when the summary starts with the prefix.
    EXPECT_EQ(events.at("certificate-9-expiry@tamberly.invalid").summary.rfind("Certificate expires: A6 ", 0), 0u);
    EXPECT_EQ(events.count("asset-4-test@tamberly.invalid"), 0u); // no period
    EXPECT_EQ(events.count("asset-5-test@tamberly.invalid"), 0u); // due in 61 days
}

TEST(DueCalendar, KeepsItsUidsFromRunToRun)
{
    DueRegister fixture;
    int errors = 0;
    // The second run is 604800 seconds (seven days) later, and asset 1's description changes in
    // between.
    const auto first = ParseEvents(DueCalendar(fixture.Items(), 1773144000), errors);
    fixture.reg.exec("UPDATE Asset SET Description = 'Kettle (new)' WHERE Asset_ID = 1");
    const auto second = ParseEvents(DueCalendar(fixture.Items(), 1773748800), errors);
    ASSERT_EQ(first.size(), second.size());
    // std::map keeps both by UID order, so walking them side by side compares the UIDs one to one.
    for (auto a = first.begin(), b = second.begin(); a != first.end(); ++a, ++b)
        EXPECT_EQ(a->first, b->first);
    // The summary follows the new description while the UID stays the same.
    EXPECT_EQ(second.at("asset-1-test@tamberly.invalid").summary, "Safety test due: A1 Kettle (new)");
}

TEST(DueCalendar, EndsLinesWithCrLfAndFoldsThemAt75Octets)
{
    DueRegister fixture;
    std::vector<DueItem> items = fixture.Items();
    DueItem broken = items.front(); // a description of bytes that are no UTF-8, as another program may leave
    broken.description = std::string(200, '\x80');
    items.push_back(broken);
    const std::string ics = DueCalendar(items, 1773144000);
    size_t start = 0, folded = 0;
    // Each line, the last one included, must end in CR LF, or find returns npos and the assertion
    // stops the test.
    while (start < ics.size()) {
        const size_t end = ics.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = ics.substr(start, end - start);
        // 75 octets, not counting the CR LF.
        EXPECT_LE(line.size(), 75u) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        // A continuation line starts with one space; the 200-byte description makes sure that at
        // least one fold occurs.
        folded += line.rfind(' ', 0) == 0;
        start = end + 2;
    }
    EXPECT_GT(folded, 0u);
}

} // namespace
