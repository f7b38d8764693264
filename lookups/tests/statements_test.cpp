// The drop-down lists' queries, built by the functions the loader calls, run against the known
// rows (see statementcases.h).

#include "lookupqueries.h"
#include "statementcases.h"

namespace {

std::vector<StatementCase> LookupCases()
{
    using Op = StatementOp;
    return {
        {"status lookup", Op::Query, StatusListQuery(), 5, "", ""},
        {"department lookup", Op::Query, DepartmentListQuery(), 3, "", ""},
        {"employee lookup", Op::Query, PersonListQuery(), 2, "", ""},
        {"supplier lookup", Op::Query, SupplierListQuery(), 2, "", ""},
        {"type lookup", Op::Query, TypeListQuery(), 2, "", ""},
        {"certificate lookup of one asset", Op::Query, CertificateListQuery(10), 1, "", ""},
        {"certificate lookup of every asset", Op::Query, CertificateListQuery(0), 1, "", ""},
    };
}

INSTANTIATE_TEST_SUITE_P(Lookups, StatementTest, ::testing::ValuesIn(LookupCases()), StatementCaseName);

} // namespace
