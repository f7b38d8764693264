// The accounts ledger's CSV reader and writer, both ways round. Any bytes the reader takes, written
// back and read again, give the same table (header, records, byte-order mark). Any table of UTF-8
// texts (made from the input: one to four columns, up to four records), written and read back, is
// the same table; a table the writer makes is never refused by the reader. The first byte says
// which way.

#include "csvtable.h"
#include "fuzzsupport.h"

#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

std::string Described(const CsvTable& table)
{
    std::string text = table.byteOrderMark ? "(marked)\n" : "";
    for (const auto& field : table.header)
        text += "[" + Shown(field) + "]";
    for (const auto& row : table.rows) {
        text += "\n";
        for (const auto& field : row)
            text += "[" + Shown(field) + "]";
    }
    return text;
}

void ReadsBackTheSame(const CsvTable& table, const char* what)
{
    const std::string written = FormatCsv(table);
    CsvTable again;
    std::string error;
    if (!ParseCsv(written, "again.csv", again, error))
        Finding(std::string(what) + " is refused when read back: " + error, Described(table));
    if (again.header != table.header || again.rows != table.rows || again.byteOrderMark != table.byteOrderMark)
        Finding(std::string(what) + " reads back otherwise",
                "table:\n" + Described(table) + "\nwritten: " + Shown(written) + "\nread:\n" + Described(again));
}

// A table from the input; nothing when a text is not UTF-8, which no table may hold.
bool MakeTable(FuzzedDataProvider& in, CsvTable& table)
{
    const size_t columns = in.ConsumeIntegralInRange<size_t>(1, 4);
    const size_t records = in.ConsumeIntegralInRange<size_t>(0, 4);
    table.byteOrderMark = in.ConsumeBool();
    const auto record = [&] {
        std::vector<std::string> fields;
        for (size_t c = 0; c < columns; ++c)
            fields.push_back(in.ConsumeRandomLengthString(24));
        return fields;
    };
    table.header = record();
    for (size_t r = 0; r < records; ++r)
        table.rows.push_back(record());
    for (const auto& fields : table.rows)
        for (const auto& field : fields)
            if (!IsStrictUtf8(field))
                return false;
    for (const auto& field : table.header)
        if (!IsStrictUtf8(field))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1) {
        CsvTable table;
        std::string error;
        if (ParseCsv(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), "fuzz.csv", table, error))
            ReadsBackTheSame(table, "a table read");
        else if (error.find("fuzz.csv, line ") != 0)
            Finding("a refusal names no file and line", error);
        return 0;
    }
    FuzzedDataProvider in(data + 1, size - 1);
    CsvTable table;
    if (MakeTable(in, table))
        ReadsBackTheSame(table, "a table written");
    return 0;
}
