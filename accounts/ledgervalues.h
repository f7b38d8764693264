#pragma once
// The values exchanged with the accounts ledger, in the one form both sides are compared in:
// amounts as ten-thousandths ("21610000"), dates as "YYYY-MM-DD", texts and codes as they are,
// and "" for a missing value (an empty ledger field, a Null in the register). Reading the ledger's
// texts, as the accounts system or a spreadsheet left them, into that form; reading the register's
// cells into it; and the rule that decides, field by field, which side's value stands.

#include "amounttext.h"
#include "resulttable.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The fields compared on both sides, in the order of the table Accounts_Agreed.
enum class LedgerField {
    CostPrice,
    PurchaseDate,
    SerialNumber,
    DepToDate,
    DeptNumber,
    Details1,
    Details3,
    Employee,
    PurchaseRef
};
constexpr size_t kLedgerFieldCount = 9;
using LedgerValues = std::array<std::string, kLedgerFieldCount>;

// "COST_PRICE" ...: the ledger's field name.
const char* LedgerFieldName(LedgerField field);
// "Cost_Price" ...: its column in Accounts_Agreed.
const char* AgreedColumnName(LedgerField field);
bool IsAmountField(LedgerField field);
bool IsDateField(LedgerField field);

// How a slash date is read: the setting "DateOrder" ("DMY", "MDY" or "YMD"); without it (or with
// another value) the order of the system's locale.
enum class DateOrder { DMY, MDY, YMD };
std::optional<DateOrder> DateOrderNamed(std::string_view setting);
DateOrder SystemDateOrder();

// One field read: its compared form, or the reason it does not read ("\"x\" is not a date ...").
struct FieldReading {
    bool read = true;
    std::string value;
    std::string reason;
};
// A date of the ledger: "" for none; ISO 8601 ("2004-03-07"); a slash date in `order`, with a
// four-digit year; or a date with the month's name ("07 March 2004", as the export writes them).
FieldReading ReadLedgerDate(std::string_view text, DateOrder order);
// An amount of the ledger: "" for none, else ReadAmount in `locale`.
FieldReading ReadLedgerAmount(std::string_view text, const AmountLocale& locale);

// The compared form of one register cell of that field's kind.
std::string RegisterFieldValue(LedgerField field, const CellValue& cell);

// Which value of a field stands. `agreed` is what both sides held after the last
// synchronisation; without it (a first synchronisation) the ledger's value is taken, as it always
// was. Changed in the ledger only: the ledger's. In the register only: the register's. On both
// sides to different values: the ledger's, and it is a conflict to report.
struct FieldChoice {
    bool takeLedger = false;
    bool conflict = false;
};
FieldChoice ChooseField(const std::string& ledger, const std::string& registerValue,
                        const std::optional<std::string>& agreed);
