/*
 * Runs the list command. It reads FILE, CODE and the options, then looks up the list's
 * configuration for the code, with the asset key and search condition as context. It writes the
 * list either as CSV rows or as a PDF. Argument mistakes and unknown codes print the usage with
 * every code and exit 2; a register that does not open or output that fails exits 1.
 */
#include "listcommand.h"

#include "cado.h"
#include "connectiontext.h"
#include "csvexport.h"
#include "listprintjob.h"
#include "listqueries.h"
#include "pdffilejob.h"
#include "printingapp.h"
#include "valuetext.h"
#include "wholenumber.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

struct ListArguments {
    std::string file;
    std::string code;
    ListContext context;
    std::string csv;
    std::string pdf;
    CsvTexts texts = CsvTexts::Guarded;
};

int ArgumentError(const std::string& message)
{
    std::cerr << message
              << "\nUsage: tamberly-db list FILE CODE [--asset N] [--search CONDITION] "
                 "(--csv OUT [--raw] | --pdf OUT)\nCODE is one of:";
    for (const std::string& code : ListCodes())
        std::cerr << ' ' << code;
    std::cerr << '\n';
    return 2;
}

// Empty when the arguments are fine, else what is wrong with them.
std::string ReadArguments(int argc, char** argv, ListArguments& args)
{
    if (argc < 4)
        return "The register file and the list code are needed.";
    args.file = argv[2];
    args.code = argv[3];
    // Options normally take a value, so i steps by two. --raw takes none and steps back one first,
    // so in "--raw --csv out.csv" --raw is read at 4 and --csv at 5.
    for (int i = 4; i < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--raw") { // texts exactly as stored, for scripts: no apostrophe before formulas
            args.texts = CsvTexts::Raw;
            --i;
            continue;
        }
        if (i + 1 >= argc)
            return option + " needs a value.";
        const char* value = argv[i + 1];
        if (option == "--asset") {
            // An asset key runs from 0 to INT32_MAX; the last --asset given wins.
            const std::optional<int> key = ReadWholeNumber(value, 0, INT32_MAX);
            if (!key)
                return std::string("The asset must be a key (a whole number), not ") + value + ".";
            args.context.assetKey = *key;
        } else if (option == "--search") {
            args.context.searchCondition = value;
        } else if (option == "--csv") {
            args.csv = value;
        } else if (option == "--pdf") {
            args.pdf = value;
        } else {
            return "Unknown option " + option + ".";
        }
    }
    // Exactly one output is needed: giving neither or both is an error.
    if (args.csv.empty() == args.pdf.empty())
        return "Give one of --csv OUT and --pdf OUT.";
    // Checked after the loop, so --raw may come before or after --csv.
    if (args.texts == CsvTexts::Raw && args.csv.empty())
        return "--raw goes with --csv.";
    return "";
}

int WriteCsv(const ListConfig& config, const ListArguments& args)
{
    CADO connection;
    if (connection.SetConnection(ConnectionTextFor(args.file)) != 1)
        return 1;
    std::string error;
    // count is the number of rows written and negative on failure; error may then be empty, and
    // nothing more is printed.
    const int count = WriteShownListCsv(connection, config.query, args.csv, error, args.texts);
    if (count < 0) {
        if (!error.empty())
            std::cerr << error << '\n';
        return 1;
    }
    std::cout << "Wrote " << count << " rows of " << args.code << " to " << args.csv << '\n';
    return 0;
}

int WritePdf(const ListConfig& config, const ListArguments& args)
{
    const PrintingApplication printing;

    CADO connection; // the print job runs the query itself; this only says whether the register opens
    if (connection.SetConnection(ConnectionTextFor(args.file)) != 1)
        return 1;
    // The caption, titles, heading and footers all come from the list's configuration, so the PDF
    // uses the same query as the CSV of that code.
    PdfFileJob<CListPrintJob> job(QString::fromStdString(args.pdf));
    job.SetConnectionText(ConnectionTextFor(args.file));
    job.SetQuery(config.query);
    job.SetTitle(config.caption);
    job.SetListTitle(config.listTitle);
    job.SetPageHeading(config.pageHeading);
    job.SetFooterLeft(config.footerLeft);
    job.SetFooterMiddle(config.footerMiddle);
    if (job.Print() != GPrintJob::kPrinted) {
        std::cerr << "Cannot print to " << args.pdf << '\n';
        return 1;
    }
    std::cout << "Printed " << args.code << " to " << args.pdf << '\n';
    return 0;
}

} // namespace

int ListCommand(int argc, char** argv)
{
    ListArguments args;
    const std::string problem = ReadArguments(argc, argv, args);
    if (!problem.empty())
        return ArgumentError(problem);
    ListConfig config;
    // The code is checked only after the options, and an unknown code is an argument mistake (exit
    // 2).
    if (!ListConfigFor(args.code, args.context, config))
        return ArgumentError("There is no list " + args.code + ".");
    // ReadArguments ensures exactly one of csv and pdf is set, so an empty csv means PDF.
    return args.csv.empty() ? WritePdf(config, args) : WriteCsv(config, args);
}
