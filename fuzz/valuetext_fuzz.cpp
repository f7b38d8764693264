// The value texts: any text read as a number, and any number, date or amount written as text and
// read back. Nothing may crash, and what one routine writes the other must read back as it was.

#include "cellvalue.h"
#include "jetdate.h"
#include "jetdialect.h"
#include "valuetext.h"

#include <cmath>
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

bool Near(double a, double b, double relative)
{
    return a == b || std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b));
}

void CheckNumber(const std::string& text, double v)
{
    if (!std::isfinite(v))
        return;
    // Statements carry numbers exactly; the windows show them with 10 significant digits.
    const std::string statement = NumberToText(v);
    if (TextToNumber(statement) != v && v != 0)
        Finding("NumberToText does not read back", text, statement);
    const std::string shown = ValueToText(CellValue::Double(v));
    if (!Near(TextToNumber(shown), v, 1e-9) && std::fabs(v) > 1e-300)
        Finding("ValueToText of a number does not read back", text, shown);
    if (std::fabs(v) < 9e14) { // inside the currency range
        const auto units = static_cast<int64_t>(std::llround(v * 10000));
        const std::string amount = ValueToText(CellValue::Currency(units));
        if (!Near(TextToNumber(amount), static_cast<double>(units) / 10000, 1e-15))
            Finding("ValueToText of an amount does not read back", text, amount);
    }
}

void CheckDate(const std::string& text, double dayCount)
{
    const std::string shown = ValueToText(CellValue::DateTime(dayCount));
    const auto t = DayCountToCivil(dayCount);
    if (!t) {
        if (shown != "Invalid DateTime")
            Finding("a date outside the range is shown", text, shown);
        return;
    }
    const std::string iso = FormatIsoDateTime(*t);
    const auto back = DayCountToCivil(*CivilToDayCount(*t));
    if (!back || FormatIsoDateTime(*back) != iso)
        Finding("a day count does not read back", text, iso);
    // The date as a statement writes it, #...#, read back by the Jet translator.
    std::string parsed;
    if (!ParseJetDateLiteral(SQLDate(dayCount), parsed) || parsed != iso)
        Finding("SQLDate does not read back", text, SQLDate(dayCount) + " -> " + parsed + " instead of " + iso);
}

void CheckTextLiteral(const std::string& text)
{
    const std::string statement = "Select " + SQLText(text) + " from t";
    std::string sql, error;
    const bool translated = TranslateJetSql(statement, sql, error);
    if (translated != (text.find('\0') == std::string::npos))
        Finding("a quoted text is translated wrongly", text, error);
    if (translated && sql != statement)
        Finding("a quoted text is changed", text, sql);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int32_t integer = TextToInt(text);
    if (TextToInt(IntToText(integer)) != integer)
        Finding("IntToText does not read back", text, IntToText(integer));
    const double number = TextToNumber(text);
    CheckNumber(text, number);
    CheckDate(text, number);
    CheckTextLiteral(text);
    ValueToText(CellValue::Text(text));
    return 0;
}
