// The due items: the window's two due conditions, for tests and for certificates, in order.

#include "duefixture.h"
#include "duewriters.h"

#include <gtest/gtest.h>

namespace {

// One due item reduced to what the order tests compare; the due date is kept as text so that a
// failure prints a readable day.
struct Expected {
    std::string tag;
    DueKind kind;
    bool overdue;
    std::string due;
};

std::vector<Expected> Seen(const std::vector<DueItem>& items)
{
    std::vector<Expected> seen;
    for (const DueItem& item : items)
        seen.push_back({item.tag, item.kind, item.overdue, IsoDay(item.due)});
    return seen;
}

// operator== and PrintTo let EXPECT_EQ compare vectors of Expected and print the elements that
// differ. gtest finds them by argument-dependent lookup because they sit in Expected's namespace.
bool operator==(const Expected& a, const Expected& b)
{
    return a.tag == b.tag && a.kind == b.kind && a.overdue == b.overdue && a.due == b.due;
}

void PrintTo(const Expected& e, std::ostream* out)
{
    *out << e.tag << (e.kind == DueKind::Test ? " test " : " certificate ") << (e.overdue ? "overdue " : "due ")
         << e.due;
}

// name becomes each case's test name through the lambda at the end of INSTANTIATE_TEST_SUITE_P.
struct WithinCase {
    const char* name;
    int days;
    std::vector<Expected> expected;
};

class DueItemsWithin : public testing::TestWithParam<WithinCase> {};

TEST_P(DueItemsWithin, OverdueFirstThenByDueDate)
{
    DueRegister fixture;
    EXPECT_EQ(Seen(fixture.Items(GetParam().days)), GetParam().expected);
}

// The two overdue items open every expected list, A1 (due 1 March) before A2 (due 11 March),
// whatever the window.
const std::vector<Expected> kOverdue = {{"A1", DueKind::Test, true, "2026-03-01"},
                                        {"A2", DueKind::Test, true, "2026-03-11"}};

// Copies kOverdue and appends, so each case lists only what its own window adds.
std::vector<Expected> With(std::vector<Expected> more)
{
    std::vector<Expected> all = kOverdue;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

// A3, due at exactly Now plus 60 days, is inside the 60-day window but not the 30-day one, and a
// 1-day window leaves only the overdue items. A6's certificate (1 April) comes before its test (8
// April), so items of both kinds share one order by due date.
INSTANTIATE_TEST_SUITE_P(Days, DueItemsWithin,
                         testing::Values(WithinCase{"sixty", 60,
                                                    With({{"A6", DueKind::Certificate, false, "2026-04-01"},
                                                          {"A6", DueKind::Test, false, "2026-04-08"},
                                                          {"A3", DueKind::Test, false, "2026-05-09"}})},
                                         WithinCase{"thirty", 30,
                                                    With({{"A6", DueKind::Certificate, false, "2026-04-01"},
                                                          {"A6", DueKind::Test, false, "2026-04-08"}})},
                                         WithinCase{"one", 1, kOverdue}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DueItems, CarryTheAssetsDepartmentHolderAndSupplier)
{
    DueRegister fixture;
    const std::vector<DueItem> items = fixture.Items();
    // Two overdue items, A6's certificate, A6's test and A3, so items[2] is the certificate and
    // items[3] is A6's test.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].department, "Workshop, North; \\Shed");
    EXPECT_EQ(items[0].holder, "Ann Lee");
    EXPECT_EQ(items[0].supplier, "Sparks Ltd");
    EXPECT_EQ(items[0].period, 365);
    EXPECT_EQ(IsoDay(items[0].lastTest), "2025-03-01");
    const DueItem& certificate = items[2];
    EXPECT_EQ(certificate.key, 9);
    EXPECT_EQ(certificate.assetKey, 6);
    EXPECT_EQ(certificate.certificate, "C-17 Gas safety");
    EXPECT_EQ(certificate.supplier, "Sparks Ltd"); // the certificate's, not the asset's
    // items[3] is A6's test, which takes the asset's own supplier rather than the certificate's.
    EXPECT_EQ(items[3].supplier, "Unassigned");
}

TEST(DueText, ListsEachItemOnOneLine)
{
    DueRegister fixture;
    const std::string text = DueText(fixture.Items(), 60);
    // A heading with the count comes first, then each item indented in fixed-width columns: due
    // date, kind, tag, then the description with department, holder, last test and period.
    EXPECT_NE(text.find("Overdue (2)\n  2026-03-01  test        A1         Kettle; Workshop, North; \\Shed, held by "
                        "Ann Lee; last 2025-03-01, every 365 days\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Due within 60 days (3)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("second line of text (certificate C-17 Gas safety)"), std::string::npos) << text;
    // Seven lines in all: two headings, two overdue items and three due items.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
}

TEST(DueCsv, QuotesWhatNeedsIt)
{
    DueRegister fixture;
    const std::string csv = DueCsv(fixture.Items());
    // Only the heading line, that is the text up to the first CR LF.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "Status,Kind,Tag,Description,Department,Holder,Supplier,Certificate,Last,Period,Due");
    // The department is quoted because it holds a comma; the empty Certificate field stays empty
    // between two commas.
    EXPECT_NE(csv.find("\r\noverdue,test,A1,Kettle,\"Workshop, North; \\Shed\",Ann Lee,Sparks Ltd,,2025-03-01,365,"
                       "2026-03-01\r\n"),
              std::string::npos)
        << csv;
    // A quote inside a field is doubled, as RFC 4180 requires.
    EXPECT_NE(csv.find("\"\"winter\"\" workshop"), std::string::npos) << csv;
}

} // namespace
