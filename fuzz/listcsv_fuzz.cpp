// The lists' CSV export (the list window's and `tamberly-db list --csv`), with rows of any texts
// saved through the editors' own statements, read back by a strict RFC 4180 reader of this
// target's own: the file must be RFC 4180 to the letter (CR LF between records, a field plain or
// quoted with its quotes doubled, every record as long as the header) and hold the list's headings
// and every cell as the list shows it, the query's last row first: as it stands when the texts are
// written raw, through the spreadsheet guard's inverse when they are guarded (and then no text
// opens as a formula). Each input's rows are rolled back.

#include "cado.h"
#include "csvexport.h"
#include "editorstatements.h"
#include "files.h"
#include "fuzzsupport.h"
#include "listqueries.h"
#include "spreadsheettext.h"
#include "valuetext.h"

#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

namespace {

using Records = std::vector<std::vector<std::string>>;

// Reads `text` as RFC 4180 defines a file (without its optional header line, which reads as any
// record); anything else is a finding.
class Rfc4180Reader {
public:
    explicit Rfc4180Reader(std::string_view text) : s_(text) {}

    Records Read()
    {
        Records records;
        while (i_ < s_.size()) {
            records.emplace_back();
            for (;;) {
                records.back().push_back(Field());
                if (i_ < s_.size() && s_[i_] == ',') {
                    ++i_;
                    continue;
                }
                break;
            }
            if (i_ == s_.size())
                break;
            if (s_.substr(i_, 2) != "\r\n")
                Finding("a record ends in neither CR LF nor the end of the file", Shown(s_.substr(i_)));
            i_ += 2;
        }
        return records;
    }

private:
    std::string Field()
    {
        std::string field;
        if (i_ < s_.size() && s_[i_] == '"') {
            for (++i_;; ++i_) {
                if (i_ >= s_.size())
                    Finding("a quoted field is never closed", Shown(s_));
                if (s_[i_] == '"') {
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == '"') {
                        field += '"';
                        ++i_;
                        continue;
                    }
                    ++i_;
                    return field;
                }
                field += s_[i_];
            }
        }
        for (; i_ < s_.size() && s_[i_] != ',' && s_[i_] != '\r'; ++i_) {
            if (s_[i_] == '"' || s_[i_] == '\n')
                Finding("a plain field holds a quote or a line feed", Shown(s_));
            field += s_[i_];
        }
        if (i_ < s_.size() && s_[i_] == '\r' && s_.substr(i_, 2) != "\r\n")
            Finding("a plain field holds a carriage return", Shown(s_));
        return field;
    }

    std::string_view s_;
    size_t i_ = 0;
};

std::string Text(FuzzedDataProvider& in) { return in.ConsumeRandomLengthString(40); }

// Rows of one list, added as its editor (or, for the statuses, which have none, by this target).
struct FuzzedList {
    std::string query;
    std::string (*insert)(FuzzedDataProvider& in);
};

std::string Department(FuzzedDataProvider& in) { return DepartmentInsert({Text(in), Text(in)}); }

std::string Supplier(FuzzedDataProvider& in)
{
    SupplierRecord s;
    s.name = Text(in);
    s.reference = Text(in);
    s.address[in.ConsumeIntegralInRange(0, 4)] = Text(in);
    s.phone = Text(in);
    return SupplierInsert(s);
}

std::string Status(FuzzedDataProvider& in)
{
    return "Insert into Asset_Status (Description) Values (" + SQLText(Text(in)) + ")";
}

// The list as the list window shows it: headings, then its rows last first.
Records ListAsShown(CADO& ado, const std::string& query)
{
    ColumnTable columns;
    ResultTable rows;
    const int count = ado.GetADOData(query, columns, rows);
    if (count < 0)
        Finding("the list's query fails", query + "\n" + LastFailure());
    Records shown(1);
    const int lastColumn = columns.lastRow() - 1; // the column table has one entry more
    for (int c = 1; c <= lastColumn; ++c)
        shown[0].push_back(GetCellText(c, 0, columns));
    for (int r = count - 1; r >= 0; --r) {
        shown.emplace_back();
        for (int c = 1; c <= lastColumn; ++c)
            shown.back().push_back(ListCellText(GetCellValue(r, c, rows)));
    }
    return shown;
}

std::string Described(const Records& records)
{
    std::string text;
    for (const auto& record : records) {
        for (const auto& field : record)
            text += "[" + Shown(field) + "]";
        text += "\n";
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzedList kLists[] = {
        {DepartmentListQuery(), Department}, {StatusListQuery(), Status}, {SupplierListQuery(), Supplier}};
    FuzzedDataProvider in(data, size);
    const FuzzedList& list = kLists[in.ConsumeIntegralInRange<size_t>(0, std::size(kLists) - 1)];
    CADO& ado = RunConnection();
    if (ado.BeginTransaction() != 1)
        Finding("cannot begin a transaction", LastFailure());
    for (int rows = in.ConsumeIntegralInRange(0, 6); rows > 0; --rows)
        ado.ExecuteSQL(list.insert(in)); // a text holding a NUL byte is refused: that row is not added

    const std::string file = RunFolder() + "/list.csv";
    const CsvTexts texts = in.ConsumeBool() ? CsvTexts::Raw : CsvTexts::Guarded;
    std::string error, text;
    if (WriteShownListCsv(ado, list.query, file, error, texts) < 0 || !ReadWholeFile(file, text, &error))
        Finding("the list is not written", error + LastFailure());
    Records read = Rfc4180Reader(text).Read();
    // A guarded file holds no text a spreadsheet takes for a formula; taking the guard off gives the
    // list back. A raw file gives it back as it stands.
    if (texts == CsvTexts::Guarded)
        for (auto& record : read)
            for (auto& field : record) {
                if (field.find_first_of("=+@\t\r") == 0)
                    Finding("a guarded CSV file holds a formula", field);
                field = UnguardedFromSpreadsheet(field);
            }
    const Records shown = ListAsShown(ado, list.query);
    if (read != shown)
        Finding("the CSV file does not read back as the list",
                "list:\n" + Described(shown) + "file:\n" + Described(read));
    ado.RollbackTransaction();
    return 0;
}
