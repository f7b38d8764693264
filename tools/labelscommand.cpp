/*
 * Runs the labels command. It checks the arguments and confirms the register opens. It then gives
 * a PDF print job the equipment list's query for the search, and the chosen sheet. Options come in
 * pairs, --pdf is required and a named sheet must exist.
 */
#include "labelscommand.h"

#include "cado.h"
#include "connectiontext.h"
#include "labelprintjob.h"
#include "listqueries.h"
#include "pdffilejob.h"
#include "printingapp.h"

#include <iostream>
#include <string>

namespace {

struct LabelArguments {
    std::string file;
    std::string search;
    std::string sheet;
    std::string pdf;
};

int ArgumentError(const std::string& message)
{
    std::cerr << message
              << "\nUsage: tamberly-db labels FILE [--search CONDITION] [--sheet NAME] --pdf OUT\nNAME is one of: "
              << LabelSheetNames().toStdString() << '\n';
    return 2;
}

// Empty when the arguments are fine, else what is wrong with them.
std::string ReadArguments(int argc, char** argv, LabelArguments& args)
{
    if (argc < 3)
        return "The register file is needed.";
    args.file = argv[2];
    // Each option takes the next argument as its value, so i steps by two; a repeated option keeps
    // its last value.
    for (int i = 3; i < argc; i += 2) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return option + " needs a value.";
        const std::string value = argv[i + 1];
        if (option == "--search")
            args.search = value;
        else if (option == "--sheet")
            args.sheet = value;
        else if (option == "--pdf")
            args.pdf = value;
        else
            return "Unknown option " + option + ".";
    }
    if (args.pdf.empty())
        return "Give --pdf OUT.";
    // An unknown sheet name is caught here as an argument error (exit 2), before anything is
    // printed.
    if (!args.sheet.empty() && !FindLabelSheet(QString::fromStdString(args.sheet)))
        return "There is no label sheet " + args.sheet + ".";
    return "";
}

} // namespace

int LabelsCommand(int argc, char** argv)
{
    LabelArguments args;
    const std::string problem = ReadArguments(argc, argv, args);
    if (!problem.empty())
        return ArgumentError(problem);
    // Declared before the job, so it is destroyed after it and lasts through the printing.
    const PrintingApplication printing;
    CADO connection; // the job reads the assets itself; this only says whether the register opens
    if (connection.SetConnection(ConnectionTextFor(args.file)) != 1)
        return 1;
    PdfFileJob<CLabelPrintJob> job(QString::fromStdString(args.pdf));
    job.SetConnectionText(ConnectionTextFor(args.file));
    job.SetQuery(EquipmentListQuery(args.search)); // the assets as the equipment list shows them
    if (!args.sheet.empty())
        job.SetSheet(QString::fromStdString(args.sheet));
    // Any result but kPrinted counts as failure.
    if (job.Print() != GPrintJob::kPrinted) {
        std::cerr << "Cannot print to " << args.pdf << '\n';
        return 1;
    }
    // With no --sheet, this reports whichever sheet the job used.
    std::cout << "Printed labels on " << job.Sheet().name.toStdString() << " to " << args.pdf << '\n';
    return 0;
}
