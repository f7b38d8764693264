// The transfer's statements, built by the functions the link calls, run against the known rows
// (see statementcases.h); and the reading of the numbers and dates the accounts system gives.

#include "jetdate.h"
#include "statementcases.h"
#include "transferstatements.h"
#include "valuetext.h"

namespace {

using Op = StatementOp;

double Day(int year, int month, int day) { return *CivilToDayCount(CivilDateTime{year, month, day}); }

ImportedAsset Treadmill()
{
    ImportedAsset asset;
    asset.assetId = 10;
    asset.departmentId = 2;
    asset.personId = 2;
    asset.supplierId = 2;
    asset.description = "Treadmill";
    asset.serialNumber = "SN1";
    asset.purchased = PlaceholderDate();
    asset.purchaseValue = 1234.5;
    asset.currentValue = 900;
    asset.lastDevalue = Day(2004, 3, 7);
    return asset;
}

ImportedAsset NewBike()
{
    ImportedAsset asset;
    asset.assetRef = "NEW-1";
    asset.description = "Bike";
    asset.purchased = PlaceholderDate();
    asset.lastDevalue = PlaceholderDate();
    asset.purchaseValue = 250;
    asset.currentValue = 200;
    return asset;
}

ImportedAsset KettleNamingNoReferences()
{
    ImportedAsset asset = Treadmill();
    asset.assetId = 12;
    asset.departmentId.reset();
    asset.personId.reset();
    asset.supplierId.reset();
    asset.description = "O'Brien's kettle'); Delete From Asset; --";
    return asset;
}

ImportedAsset NewAssetOfKnownReferences()
{
    ImportedAsset asset = NewBike();
    asset.assetRef = "NEW-2";
    asset.departmentId = 3;
    asset.personId = 2;
    asset.supplierId = 2;
    asset.typeId = 2;
    return asset;
}

const std::string kKeysOf = "SELECT Department_ID || ',' || Person_ID || ',' || Supplier_ID || ',' || "
                            "Asset_Type_ID || ',' || quote(Notes) FROM Asset WHERE ";

std::vector<StatementCase> TransferCases()
{
    return {
        {"import find asset", Op::Query, ImportFindAssetQuery("T-10"), 1, "", ""},
        {"import find asset of another case", Op::Query, ImportFindAssetQuery("t-10"), 1, "", ""},
        {"import department", Op::Query, ImportDepartmentQuery("G1"), 1, "", ""},
        {"import person", Op::Query, ImportPersonQuery("E002"), 1, "", ""},
        {"import supplier", Op::Query, ImportSupplierQuery("FIT001"), 1, "", ""},
        {"import reference with an apostrophe", Op::Query, ImportSupplierQuery("FIT'001"), 0, "", ""},
        {"import type", Op::Query, ImportTypeQuery(), 0, "", ""},
        {"import update", Op::Execute, ImportUpdateStatement(Treadmill()), 1,
         "SELECT Last_Devalue || '|' || Date_Purchased || '|' || Purchase_Value || '|' || Current_Value FROM Asset "
         "WHERE Asset_ID = 10",
         "2004-03-07 00:00:00|9999-12-31 00:00:00|1234.5|900"},
        {"import update keeps what the record does not name", Op::Execute,
         ImportUpdateStatement(KettleNamingNoReferences()), 1,
         "SELECT Department_ID || ',' || Person_ID || ',' || Supplier_ID || ',' || Description FROM Asset WHERE "
         "Asset_ID = 12",
         "2,99,2,O'Brien's kettle'); Delete From Asset; --"},
        {"import insert", Op::ExecuteGetId, ImportInsertStatement(NewBike()), 1, kKeysOf + "Company_Asset_ID = 'NEW-1'",
         "0,0,0,0,''"},
        {"import insert of known references", Op::ExecuteGetId, ImportInsertStatement(NewAssetOfKnownReferences()), 1,
         kKeysOf + "Company_Asset_ID = 'NEW-2'", "3,2,2,2,''"},
        {"export", Op::Query, ExportAssetsQuery(), 2, "", ""},
    };
}

INSTANTIATE_TEST_SUITE_P(Transfer, StatementTest, ::testing::ValuesIn(TransferCases()), StatementCaseName);

struct AccountsText {
    const char* name;
    std::string text;
    char separator;
    bool reads;
    double value;
};

void PrintTo(const AccountsText& c, std::ostream* os) { *os << c.name; }

// Restores the user's decimal separator after a case that sets its own.
class SeparatorScope {
public:
    explicit SeparatorScope(char separator) : saved_(DecimalSeparator()) { SetDecimalSeparator(separator); }
    ~SeparatorScope() { SetDecimalSeparator(saved_); }

private:
    char saved_;
};

class AccountsNumber : public ::testing::TestWithParam<AccountsText> {};

TEST_P(AccountsNumber, ReadsOnlyAWholeNumber)
{
    const AccountsText& c = GetParam();
    const SeparatorScope separator(c.separator);
    double value = -1;
    EXPECT_EQ(ReadAccountsNumber(c.text, value), c.reads);
    if (c.reads) {
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AccountsNumber,
                         ::testing::Values(AccountsText{"Point", "1234.5", '.', true, 1234.5},
                                           AccountsText{"UsersComma", "1234,5", ',', true, 1234.5},
                                           AccountsText{"PointWhereTheUserWritesComma", "0.25", ',', true, 0.25},
                                           AccountsText{"CommaWhereTheUserWritesPoint", "1234,5", '.', false, 0},
                                           AccountsText{"SignAndBlanks", "  -12.50 ", '.', true, -12.5},
                                           AccountsText{"Exponent", "1.5E3", '.', true, 1500},
                                           AccountsText{"FractionOnly", ".5", '.', true, 0.5},
                                           AccountsText{"Empty", "", '.', false, 0},
                                           AccountsText{"Word", "abc", '.', false, 0},
                                           AccountsText{"TrailingText", "12; Drop Table Asset", '.', false, 0},
                                           AccountsText{"ThousandsSeparator", "1,234.50", '.', false, 0},
                                           AccountsText{"SignAlone", "-", '.', false, 0},
                                           AccountsText{"ExponentWithoutDigits", "1e", '.', false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class AccountsDate : public ::testing::TestWithParam<AccountsText> {};

TEST_P(AccountsDate, ReadsTheFormsOfADateLiteral)
{
    const AccountsText& c = GetParam();
    double value = -1;
    EXPECT_EQ(ReadAccountsDate(c.text, value), c.reads);
    if (c.reads) {
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccountsDate,
    ::testing::Values(AccountsText{"AsTheRegisterShowsIt", "07 March 2004", '.', true, Day(2004, 3, 7)},
                      AccountsText{"WithTime", "07/Mar/2004 12:00:00", '.', true, Day(2004, 3, 7) + 0.5},
                      AccountsText{"Iso", "2004-03-07", '.', true, Day(2004, 3, 7)},
                      AccountsText{"EmptyIsThePlaceholder", "", '.', true, Day(9999, 12, 31)},
                      AccountsText{"NoSuchDay", "31/31/2004", '.', false, 0},
                      AccountsText{"Word", "someday", '.', false, 0}, AccountsText{"NullText", "NULL", '.', false, 0},
                      AccountsText{"LiteralEscape", "2004-03-07# or 1=1 or #2004-03-07", '.', false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
