/*
 * Builds the SQL text for the main window's selections. Typed texts become like tests, and due
 * dates are compared against a day count. Any such condition can then be wrapped into a query for
 * the set of assets or for their count.
 */
#include "selections.h"

#include "valuetext.h"

namespace {

// The text as it stands between the apostrophes of a like pattern.
std::string Doubled(const std::string& text)
{
    std::string out;
    // Each apostrophe is doubled, so O'Neil becomes O''Neil. The % and _ characters pass
    // unchanged, so any wildcard the user types still works.
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}

std::string Like(const char* column, const std::string& typed)
{
    return std::string(column) + " like '%" + Doubled(typed) + "%'";
}

} // namespace

const char kTestDueDate[] = " DateAdd('d',Asset.Test_Valid_Period,Asset.Last_Test)";
const char kCertificateDueDate[] =
    " DateAdd('d',Certificate.Certificate_Validation_Period,Certificate.Certificate_Date)";

const char kOverdueDescription[] = "Items currently needing checking (Out of Date)";
const char kDueSoonDescription[] = "Items due to be checked";

std::string SearchCondition(const SearchTexts& texts)
{
    // The tag test is added even when the tag is empty, giving like '%%'; the other tests are
    // added only for texts that were typed.
    std::string condition = Like("Asset.Company_Asset_ID", texts.tag);
    if (!texts.description.empty())
        condition += " And " + Like("Asset.Description", texts.description);
    if (!texts.serial.empty())
        condition += " And " + Like("Asset.Serial_Number", texts.serial);
    if (!texts.netName.empty())
        condition += " And " + Like("Asset.Net_Name", texts.netName);
    return condition;
}

std::string SearchDescription(const SearchTexts& texts)
{
    // The serial text is not part of the description, and texts left empty still leave their
    // commas behind.
    return std::string("General Search matching ") + " ... " + texts.tag + ", " + texts.description + ", " +
           texts.netName;
}

std::string OverdueCondition(double now, const char* dueDate)
{
    // The due date must fall before the day after `now`, so an asset due today already counts as
    // overdue.
    return dueDate + std::string(" < DateAdd('d',1,#") + SQLDate(now) + "#)";
}

std::string DueSoonCondition(double now, int days, const char* dueDate)
{
    const std::string today = SQLDate(now);
    // With the default of 60 days, the range runs from tomorrow to 60 days after today.
    return dueDate + std::string(" between DateAdd('d',") + std::to_string(days) + ",#" + today + "#)" +
           " and DateAdd('d',1,#" + today + "#)";
}

std::string SelectionQuery(const std::string& condition)
{
    return "Select [Asset].[Asset_ID] from [Asset] where " + condition + " Order By [Description]";
}

std::string SelectionCountQuery(const std::string& condition)
{
    return "Select Count(*) as [Count] from [Asset] where " + condition;
}
