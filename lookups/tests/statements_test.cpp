// The drop-down lists' queries, built by the functions the loader calls, run against the known
// rows (see statementcases.h).

#include "lookupqueries.h"
#include "statementcases.h"

namespace {

std::vector<StatementCase> LookupCases()
{
    using Op = StatementOp;
    return {
        {"status lookup", Op::Query, StatusLookupQuery(), 5, "", ""},
        {"department lookup", Op::Query, DepartmentLookupQuery(), 3, "", ""},
        {"employee lookup", Op::Query, PersonLookupQuery(), 3, "", ""},
        {"supplier lookup", Op::Query, SupplierLookupQuery(), 2, "", ""},
        {"type lookup", Op::Query, TypeLookupQuery(), 2, "", ""},
        {"certificate lookup of one asset", Op::Query, CertificateLookupQuery(10), 2, "", ""},
        {"certificate lookup of every asset", Op::Query, CertificateLookupQuery(0), 2, "", ""},
    };
}

INSTANTIATE_STATEMENT_CASES(Lookups, LookupCases());

} // namespace
