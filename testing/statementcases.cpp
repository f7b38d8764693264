/*
 * Parameterized statement tests. Each case loads kStatementFixture into a fresh register and runs
 * its statement through CADO as a query, an execution or an execution that returns an id. It then
 * checks the result code, that no failure was captured, an optional scalar and an optional first
 * row. The same cases run on a local register and on a server register.
 */
#include "statementcases.h"

#include "cado.h"
#include "capturefailures.h"
#include "tempregister.h"
#include "valuetext.h"

#include <cctype>

// Known rows for every case. Quotes inside strings are doubled, as SQL requires, and several rows
// hold NULLs, -1 values or far-off end dates.
const char* const kStatementFixture = R"sql(
INSERT INTO Department VALUES (2, 'Gym', 'G1', 1);
INSERT INTO Department VALUES (3, 'Accounts', '200', 1);
INSERT INTO Person VALUES (2, 'E002', 'Sarah', 'O''Brien', 'Female', '2020-01-01 00:00:00', '9999-12-31 00:00:00', 2, 'sarah@club.example');
INSERT INTO Person VALUES (3, 'E003', 'Sam', 'Left', 'Male', '2019-01-01 00:00:00', '2025-01-01 00:00:00', 99, NULL);
INSERT INTO Supplier (Supplier_ID, Description, Account_Number, Address_1, Phone_Number_1, Phone_Number_2, Email_1, Email_2)
    VALUES (2, 'Fitness Supplies', 'FIT001', 'Mill Lane', '0113', '0114', 'a@b.c', 'd@e.f');
INSERT INTO Asset_Type VALUES (2, 'Treadmill', 0, 0, -1, -1, 0);
INSERT INTO Asset VALUES (10, 'T-10', 'Treadmill', 'SN1', 2, 2, 2, 2, 1, '2004-03-07 14:30:00', 1234.5, 1000,
    '2006-04-01 00:00:00', '2026-12-01 00:00:00', 10, NULL, 'GYM-PC01', NULL, NULL, 0, 'CLUB');
INSERT INTO Asset VALUES (11, 'T-11', 'O''Neil''s bench', 'SN2', 2, 2, 2, 2, 1, '2005-01-01 00:00:00', 99.99, 50,
    NULL, '2026-11-15 00:00:00', 60, 'Near the door', NULL, NULL, NULL, 0, NULL);
INSERT INTO Asset VALUES (12, 'T-12', 'Kettle', 'SN3', 2, 99, 2, 2, 1, NULL, 15, 15, NULL, NULL, 0, NULL, '', NULL, NULL, 0, NULL);
INSERT INTO Certificate VALUES (1, 'PAT test', 'C-001', '2026-12-01 00:00:00', 365, 2, 10, 'Passed');
INSERT INTO Certificate VALUES (2, 'Lift check', 'C-002', '2026-11-01 00:00:00', 180, -1, 10, NULL);
INSERT INTO Maintenance VALUES (1, 10, 'Annual service', 'ok', 2, 0, 1, '2026-11-28 00:00:00', '2026-12-01 00:00:00');
INSERT INTO Maintenance VALUES (2, 10, 'Belt', 'no cert', 2, -1, 0, '2026-12-05 00:00:00', '9999-12-31 00:00:00');
INSERT INTO Maintenance VALUES (3, 10, 'Lift', 'no supplier', -1, 0, 2, '2026-11-01 00:00:00', '2026-11-02 00:00:00');
INSERT INTO Master_Software VALUES (1, 'Mozilla Firefox', 5);
INSERT INTO Master_Software VALUES (2, 'Spotify', 0);
INSERT INTO Installed_Software_XRef VALUES (10, 1, 'Approved', 'Club licence', NULL, NULL, NULL);
INSERT INTO Installed_Software_XRef VALUES (10, 2, 'Audit', 'Group Audit', NULL, NULL, NULL);
INSERT INTO Installed_Software_XRef VALUES (11, 1, 'Unapproved', '', NULL, NULL, NULL);
UPDATE Settings SET Value = 'manager' WHERE Setting = 'SageLogin';
)sql";

// A whole number of days plus a fraction of a day: 10.0 / 24 adds ten hours.
double StatementFixtureNow()
{
    return 46372 + 10.0 / 24; // 16 Dec 2026 10:00
}

// Maps every character that is not a letter or digit to '_', since gtest test names allow only
// these, so "Query: a-b" becomes "Query__a_b". Cases must still differ after the mapping.
std::string StatementCaseName(const ::testing::TestParamInfo<StatementCase>& info)
{
    std::string name;
    for (char ch : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

namespace {

// Runs the case on the register `reg` (a TempRegister or a TempServerRegister) holding the known rows.
template <class Register> void RunCase(const StatementCase& c, const Register& reg)
{
    // The fixture is loaded before capturing starts, so its messages do not count toward the check
    // below.
    reg.exec(kStatementFixture);
    CaptureFailures failures;
    CADO ado;
    // A failed ASSERT returns from RunCase, so the statement does not run.
    ASSERT_EQ(ado.SetConnection(reg.connectionText()), 1) << failures.all();
    ColumnTable columns;
    ResultTable rows;
    int result = 0;
    switch (c.op) {
    case StatementOp::Query:
        result = ado.GetADOData(c.statement, columns, rows);
        break;
    case StatementOp::Execute:
        result = ado.ExecuteSQL(c.statement);
        break;
    case StatementOp::ExecuteGetId:
        result = ado.ExecuteSQLGetID(c.statement, rows);
        break;
    }
    // c.result is the raw return value of the CADO call that c.op chose.
    EXPECT_EQ(result, c.result) << c.statement << "\n" << failures.all();
    EXPECT_TRUE(failures.messages().empty()) << failures.all();
    if (!c.check.empty()) {
        EXPECT_EQ(reg.scalar(c.check), c.expected);
    }
    // Joins the cells of row 0 with '|' across every column, giving for example
    // "10|T-10|Treadmill" for three columns.
    if (!c.firstRow.empty()) {
        std::string row;
        for (int column = 0; column < columns.lastRow(); ++column)
            row += (column ? "|" : "") + GetCellText(0, column, rows);
        EXPECT_EQ(row, c.firstRow);
    }
}

} // namespace

// The temporary register lives for the whole RunCase call and ends with the full expression.
TEST_P(StatementTest, RunsAsWrittenWithTheExpectedResult) { RunCase(GetParam(), TempRegister()); }

TEST_P(StatementOnServerTest, RunsAsWrittenWithTheExpectedResult) { RunCase(GetParam(), TempServerRegister()); }
