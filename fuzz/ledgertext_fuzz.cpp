// The texts a spreadsheet leaves in the accounts ledger: amounts in three locales, dates in the
// three orders, and the apostrophe before formulas. Nothing may crash; an amount read must read
// back the same from its plain form; a date read is a real day; every text comes back through
// the apostrophe as it was.

#include "amounttext.h"
#include "ledgervalues.h"
#include "spreadsheettext.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Finding(const char* what, const std::string& text, const std::string& detail)
{
    std::fprintf(stderr, "%s\n  input: %s\n  %s\n", what, text.c_str(), detail.c_str());
    std::abort();
}

const AmountLocale kLocales[] = {{".", ",", "£"}, {",", ".", "€"}, {",", "\u202F", "€"}};
const AmountLocale kPlain{".", "", ""};

void CheckAmount(const std::string& text, const AmountLocale& locale)
{
    const AmountReading reading = ReadAmount(text, locale);
    if (!reading.read) {
        if (reading.reason.empty())
            Finding("an amount refused without a reason", text, "");
        return;
    }
    const int64_t units = reading.tenThousandths;
    const uint64_t magnitude = units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    const std::string plain = (units < 0 ? "-" : "") + std::to_string(magnitude / 10000) + "." +
                              std::to_string(10000 + magnitude % 10000).substr(1);
    const AmountReading again = ReadAmount(plain, kPlain);
    if (!again.read || again.tenThousandths != units)
        Finding("an amount does not read back from its plain form", text, plain);
}

void CheckDate(const std::string& text, DateOrder order)
{
    const FieldReading reading = ReadLedgerDate(text, order);
    if (reading.read && !reading.value.empty() && ReadLedgerDate(reading.value, order).value != reading.value)
        Finding("a date read does not read back from its ISO form", text, reading.value);
    if (!reading.read && reading.reason.empty())
        Finding("a date refused without a reason", text, "");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const AmountLocale& locale : kLocales)
        CheckAmount(text, locale);
    for (DateOrder order : {DateOrder::DMY, DateOrder::MDY, DateOrder::YMD})
        CheckDate(text, order);
    if (UnguardedFromSpreadsheet(GuardedForSpreadsheet(text)) != text)
        Finding("a text does not come back through the apostrophe", text, GuardedForSpreadsheet(text));
    return 0;
}
