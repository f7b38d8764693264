/*
 * Builds the SQL text for finding and inserting computers. Every text value passes through
 * SQLText, and the insert's values follow kInsertColumns one for one.
 */
#include "netfindstatements.h"

#include "valuetext.h"

#include <cstdio>

namespace {

// There are eleven columns, and the values in FoundComputerInsert must keep this order.
const char kInsertColumns[] = "Insert Into Asset ( [Description], IP_Address, Net_Name, Asset_Type_ID, Notes, "
                              "Company_Asset_ID , Serial_Number, Department_ID, Person_ID, Supplier_ID, "
                              "Asset_Status_ID)";

// One text of the values list: " 'text',".
std::string Value(const std::string& text)
{
    std::string value = " ";
    return value.append(SQLText(text)).append(",");
}

} // namespace

std::string KnownComputerQuery(const std::string& netName)
{
    return "Select Asset_ID from Asset where Net_Name = " + SQLText(netName);
}

std::string NoteDate(const CivilDateTime& day)
{
    char text[32];
    // Writes a four-digit year, the month's abbreviation and a two-digit day, separated by
    // slashes.
    std::snprintf(text, sizeof text, "%04d/%s/%02d", day.year, MonthAbbreviation(day.month), day.day);
    return text;
}

std::string AutoPopulateNote(const std::string& netName, const std::string& noteDate)
{
    return "Added by Auto Populate " + noteDate + SQLText(netName);
}

std::string FoundComputerInsert(const FoundComputer& computer, const std::string& noteDate)
{
    // Each Value ends in a comma, so the literals after one start without a comma. " 1, " follows
    // the net name, and the fixed tail closes the list with status 3.
    return std::string(kInsertColumns) + " Values ( " + Value(computer.description) + Value(computer.ipAddress) +
           Value(computer.netName) + " 1, " + Value(AutoPopulateNote(computer.netName, noteDate)) +
           " 'TBA', ' ', 1, 1, 1, 3 )";
}
