#pragma once
// Statements as the windows build them, run against a new register holding a few known rows.
// Each folder's statement test lists its cases, building every statement with the product's own
// functions, and runs them on both homes of a register, a file and a server (the private
// PostgreSQL cluster), with the same expected rows:
//
//   INSTANTIATE_STATEMENT_CASES(AssetForm, AssetFormCases());

#include <gtest/gtest.h>
#include <string>

enum class StatementOp { Query, Execute, ExecuteGetId };

struct StatementCase {
    const char* name;
    StatementOp op;
    std::string statement;
    int result;           // the operation's return value
    std::string check;    // a plain SQLite query run afterwards ("" for none)
    std::string expected; // its first cell
    // A query's first row as the windows read it, its cells' texts joined by "|" ("" unchecked).
    std::string firstRow = {};
};

// The known rows: departments 2 'Gym' and 3 'Accounts'; person 2 Sarah O'Brien and person 3 (of
// department 99, which is gone); supplier 2
// 'Fitness Supplies' (second phone and e-mail set); type 2 'Treadmill'; assets 10 'Treadmill'
// (GYM-PC01, due 11 Dec 2026), 11 "O'Neil's bench" (due 14 Jan 2027) and 12 'Kettle' (person 99,
// empty network name); certificates 1 and 2 (no supplier) and maintenance visits 1 (with
// certificate 1), 2 (none) and 3 (no supplier) of asset 10;
// titles 1 'Mozilla Firefox' and 2 'Spotify' installed on asset 10, title 1 also on 11.
extern const char* const kStatementFixture;
// The time the due-list cases use: 16 December 2026 10:00, as a day count.
double StatementFixtureNow();

class StatementTest : public ::testing::TestWithParam<StatementCase> {};
class StatementOnServerTest : public ::testing::TestWithParam<StatementCase> {};

#define INSTANTIATE_STATEMENT_CASES(prefix, cases)                                                                     \
    INSTANTIATE_TEST_SUITE_P(prefix, StatementTest, ::testing::ValuesIn(cases), StatementCaseName);                    \
    INSTANTIATE_TEST_SUITE_P(prefix##OnServer, StatementOnServerTest, ::testing::ValuesIn(cases), StatementCaseName)

std::string StatementCaseName(const ::testing::TestParamInfo<StatementCase>& info);

// Shows a case by its name in the test log.
inline void PrintTo(const StatementCase& c, std::ostream* os) { *os << c.name; }
