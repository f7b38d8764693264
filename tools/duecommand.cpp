/*
 * Runs the due command. ReadArguments checks the options into DueArguments. The register is then
 * opened read-only, and ReadDueItems lists the tests due within the chosen days from the local
 * current day. The chosen form writes them to standard output, a file or a mail. Exactly one form
 * must be given, and --always is accepted only with --mail. The mail form opens a second read-only
 * connection to read its recipients and sender from the register's settings.
 */
#include "duecommand.h"

#include "cado.h"
#include "connectiontext.h"
#include "csvexport.h"
#include "duelist.h"
#include "duewriters.h"
#include "jetdate.h"
#include "remindermail.h"
#include "sendmail.h"
#include "settingsstore.h"
#include "wholenumber.h"

#include <ctime>
#include <iostream>
#include <string>

namespace {

// The command only reads: an older register is listed as it is, not upgraded by a cron job.
std::string ReadOnlyConnection(const std::string& file) { return ConnectionTextFor(file) + ";Mode=Read"; }

// None marks that no form option has been seen yet; ReadArguments rejects it at the end.
enum class DueForm { None, Text, Csv, Calendar, Mail };

struct DueArguments {
    std::string file;
    // Used when --within is not given.
    int days = 60;
    DueForm form = DueForm::None;
    std::string out;
    bool always = false;
};

const char kUsage[] =
    "Usage: tamberly-db due FILE [--within DAYS] (--text | --csv OUT | --ics OUT | --mail [--always])";

int ArgumentError(const std::string& message)
{
    std::cerr << message << '\n' << kUsage << '\n';
    return 2;
}

int Fail(const std::string& message)
{
    std::cerr << message << '\n';
    return 1;
}

std::string SetForm(DueArguments& args, DueForm form)
{
    // Any second form option is an error, even the same one given twice.
    if (args.form != DueForm::None)
        return "Give one of --text, --csv OUT, --ics OUT and --mail.";
    args.form = form;
    return "";
}

// Empty when the arguments are fine, else what is wrong with them.
std::string ReadArguments(int argc, char** argv, DueArguments& args)
{
    args.file = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        std::string problem;
        if (option == "--text" || option == "--mail") {
            problem = SetForm(args, option == "--text" ? DueForm::Text : DueForm::Mail);
        } else if (option == "--always") {
            args.always = true;
        } else if (option == "--within" || option == "--csv" || option == "--ics") {
            // The value is the next argument, so i moves past it here.
            if (++i >= argc)
                return option + " needs a value.";
            if (option == "--within") {
                // Only 1 to 3650 days are accepted; anything else, text included, is an argument
                // error.
                const std::optional<int> days = ReadWholeNumber(argv[i], 1, 3650);
                if (!days)
                    return std::string("The days must be a whole number from 1 to 3650, not ") + argv[i] + ".";
                args.days = *days;
            } else {
                problem = SetForm(args, option == "--csv" ? DueForm::Csv : DueForm::Calendar);
                // out is set even when SetForm has found a second form; that problem is returned
                // just after.
                args.out = argv[i];
            }
        } else {
            return "Unknown option " + option + ".";
        }
        if (!problem.empty())
            return problem;
    }
    if (args.form == DueForm::None)
        return "Give one of --text, --csv OUT, --ics OUT and --mail.";
    // Checked after the loop, so --always may come before or after --mail.
    if (args.always && args.form != DueForm::Mail)
        return "--always goes with --mail.";
    return "";
}

int WriteFile(const std::string& path, const std::string& text, const std::vector<DueItem>& items)
{
    std::string error;
    if (!WriteTextFile(path, text, error))
        return Fail(error);
    std::cout << "Wrote " << items.size() << (items.size() == 1 ? " item" : " items") << " to " << path << '\n';
    return 0;
}

std::string Subject(const std::vector<DueItem>& items, int days)
{
    // Overdue items against the rest: 3 items with 1 overdue and 60 days give "Safety tests: 1
    // overdue, 2 due within 60 days".
    const auto overdue = std::count_if(items.begin(), items.end(), [](const DueItem& i) { return i.overdue; });
    return "Safety tests: " + std::to_string(overdue) + " overdue, " +
           std::to_string(items.size() - static_cast<size_t>(overdue)) + " due within " + std::to_string(days) +
           " days";
}

int Mail(const DueArguments& args, const std::vector<DueItem>& items)
{
    // With nothing due, no mail is sent unless --always asks for one, and the run still succeeds.
    if (items.empty() && !args.always) {
        std::cout << "Nothing is due; no mail was sent.\n";
        return 0;
    }
    SettingsStore settings;
    // The settings are read over their own read-only connection to the same file; only status 1
    // counts as success.
    if (settings.Connect(ReadOnlyConnection(args.file)) != 1)
        return 1;
    ReminderMail mail;
    std::string error;
    if (!ReadMailAddresses(settings.GetSetting("ReminderTo"), "ReminderTo", mail.to, error))
        return Fail(error);
    const std::string from = settings.GetSetting("ReminderFrom");
    // An empty setting and the literal "NULL" both mean no sender; any other value must be a mail
    // address.
    if (!from.empty() && from != "NULL" && !IsMailAddress(from))
        return Fail("The setting ReminderFrom holds something that is no mail address.");
    mail.from = from == "NULL" ? "" : from;
    mail.subject = Subject(items, args.days);
    mail.text = DueText(items, args.days);
    mail.csv = DueCsv(items);
    mail.csvName = "due.csv";
    mail.date = std::time(nullptr);
    if (!SendMailMessage(SendmailCommand(), ReminderMailMessage(mail), error))
        return Fail(error);
    std::cout << "Mailed " << items.size() << (items.size() == 1 ? " item" : " items") << " to " << mail.to.size()
              << (mail.to.size() == 1 ? " address" : " addresses") << '\n';
    return 0;
}

} // namespace

int DueCommand(int argc, char** argv)
{
    DueArguments args;
    const std::string problem = ReadArguments(argc, argv, args);
    if (!problem.empty())
        return ArgumentError(problem);
    CADO connection;
    if (connection.SetConnection(ReadOnlyConnection(args.file)) != 1)
        return 1;
    std::vector<DueItem> items;
    // Days are counted from the local current day; a negative result means the register could not
    // be read.
    if (ReadDueItems(connection, LocalNowDayCount(), args.days, items) < 0)
        return 1;
    switch (args.form) {
    case DueForm::Text:
        std::cout << DueText(items, args.days);
        // Exits 1 when standard output could not take the text.
        return std::cout.flush() ? 0 : 1;
    case DueForm::Csv:
        return WriteFile(args.out, DueCsv(items), items);
    case DueForm::Calendar:
        return WriteFile(args.out, DueCalendar(items, std::time(nullptr)), items);
    case DueForm::Mail:
        return Mail(args, items);
    // Unreachable after ReadArguments; the 2 after the switch covers it.
    case DueForm::None:
        break;
    }
    return 2;
}
