/*
 * Fills a temporary register with one department, person, supplier and certificate and six assets,
 * each asset set up for one case of the due lists. It then reads the due items from that register
 * as seen at a fixed time. Items opens its own connection on every call, so rows changed through
 * reg between two calls are seen.
 */
#include "duefixture.h"

#include "jetdate.h"

#include <gtest/gtest.h>

DueRegister::DueRegister()
{
    // The department name holds a comma, a semicolon and a backslash, so the text, CSV and
    // calendar writers must quote or escape it. Asset 3 is due 2026-03-10 12:00 plus 60 days,
    // which is 2026-05-09 at the same hour, on the very edge of a 60-day window. The certificate,
    // dated 2025-04-01 and valid 365 days, expires 2026-04-01, a week before A6's test on
    // 2026-04-08.
    reg.exec("INSERT INTO Department (Department_ID, Description, Company_ID) VALUES (2, 'Workshop, North; \\Shed', 1);"
             "INSERT INTO Person (Person_ID, First_Name, Last_Name, Department_ID) VALUES (2, 'Ann', 'Lee', 2);"
             "INSERT INTO Supplier (Supplier_ID, Description) VALUES (2, 'Sparks Ltd');"
             // overdue since 1 March
             "INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Department_ID, Person_ID, Supplier_ID, "
             "Last_Test, Test_Valid_Period) VALUES (1, 'A1', 'Kettle', 2, 2, 2, '2025-03-01 00:00:00', 365);"
             // due tomorrow at midnight: before this time tomorrow, so overdue
             "INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Last_Test, Test_Valid_Period) "
             "VALUES (2, 'A2', 'Drill', '2026-03-04 00:00:00', 7);"
             // due in exactly 60 days, at this time
             "INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Last_Test, Test_Valid_Period) "
             "VALUES (3, 'A3', 'Ladder', '2026-03-10 12:00:00', 60);"
             // no period: never due
             "INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Last_Test, Test_Valid_Period) "
             "VALUES (4, 'A4', 'Heater', '2026-01-01 00:00:00', NULL);"
             // due in 61 days
             "INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Last_Test, Test_Valid_Period) "
             "VALUES (5, 'A5', 'Saw', '2026-03-10 00:00:00', 61);"
             // due on 8 April, with a description long enough to fold and a certificate expiring on 1 April
             "INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Department_ID, Person_ID, Supplier_ID, "
             "Last_Test, Test_Valid_Period) VALUES (6, 'A6', 'Bandsaw — große Säge for the \"winter\" workshop, "
             "with guard; blade 2\\3 and a second line\nof text', 2, 2, 1, '2026-02-07 00:00:00', 60);"
             "INSERT INTO Certificate (Certificate_ID, Description, Certificate_Number, Certificate_Date, "
             "Certificate_Validation_Period, Supplier_ID, Asset_ID) "
             "VALUES (9, 'Gas safety', 'C-17', '2025-04-01 00:00:00', 365, 2, 6);");
}

// Fixed, so that every due date above falls on the same side of each window on every run.
double DueRegister::Now() { return *CivilToDayCount({2026, 3, 10, 12, 0, 0}); }

std::vector<DueItem> DueRegister::Items(int days)
{
    CADO connection;
    // EXPECT, so a failed connection or read shows up as a test failure while the test goes on
    // with whatever items were read.
    EXPECT_EQ(connection.SetConnection(reg.connectionText()), 1);
    std::vector<DueItem> items;
    EXPECT_GE(ReadDueItems(connection, Now(), days, items), 0);
    return items;
}
