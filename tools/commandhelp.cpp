/*
 * Holds the command table of tamberly-db, makes its usage, help and version texts from it, and
 * splits a command's argument synopsis into words. Commands keeps one static table built on the
 * first call. UsageText and HelpText both write each entry through WriteCommand, which aligns
 * every summary line at one column. ReadArgumentWords sorts the words of a synopsis into
 * positional values, options followed by a value word, and bare flags.
 */
#include "commandhelp.h"

#include "tamberlyversion.h"

#include <cctype>
#include <sstream>

namespace {

// Where the summaries start in the usage.
constexpr size_t kSummaryColumn = 42;

bool IsValueWord(const std::string& word)
{
    // A value word starts with a capital letter and holds no lower-case letter. FILE, N and
    // YYYY-MM-DD are value words; --csv and Sally are not.
    if (word.empty() || !std::isupper(static_cast<unsigned char>(word[0])))
        return false;
    for (char c : word)
        if (std::islower(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Each line of the summary, the first after the synopsis (or below it when that is too long).
void WriteCommand(std::ostream& out, const CommandHelp& command)
{
    const std::string synopsis = std::string("  tamberly-db ") + command.name + " " + command.arguments;
    std::istringstream summary(command.summary);
    std::string line;
    bool first = true;
    out << synopsis;
    while (std::getline(summary, line)) {
        // The first summary line sits on the synopsis line when the synopsis is shorter than the
        // column; every later line, and the first line after a long synopsis, starts a new line
        // padded by all 42 spaces. For example, "  tamberly-db sql FILE" is 22 characters, so 20
        // spaces follow it.
        const size_t used = first && synopsis.size() < kSummaryColumn ? synopsis.size() : 0;
        if (used == 0)
            out << '\n';
        out << std::string(kSummaryColumn - used, ' ') << line;
        first = false;
    }
    // Ends the last summary line; a summary with no lines leaves the synopsis alone on its line.
    out << '\n';
}

} // namespace

const std::vector<CommandHelp>& Commands()
{
    // A function-local static is built once, thread-safely, on the first call, and the returned
    // reference stays valid until the program ends. A "\n" in a summary becomes a new line aligned
    // at the summary column by WriteCommand.
    static const std::vector<CommandHelp> commands = {
        {"create", "FILE", "a new, empty register (FILE may name a PostgreSQL database)"},
        {"demo", "FILE [--assets N] [--today YYYY-MM-DD] [--folder DIR]",
         "a new register filled with demo data (500 assets); on a server,\nits other files go in DIR (else here)"},
        {"sql", "FILE", "run statements from standard input, one a line"},
        {"backup", "FILE COPY", "a safe copy of the register, also while it is in use"},
        {"copy", "FROM TO", "copy a whole register between a file and a PostgreSQL server,\neither way"},
        {"netfind", "FILE (DOMAIN | --scan RANGES) [--dry-run]",
         "list the domain's computers (or those answering in the\nregister's or given address ranges), add new ones"},
        {"set-secret", "FILE NAME", "store standard input sealed as setting NAME"},
        {"list", "FILE CODE [--asset N] [--search CONDITION] (--csv OUT [--raw] | --pdf OUT)",
         "one of the lists (CODE such as PERSON:) as CSV or PDF"},
        {"labels", "FILE [--search CONDITION] [--sheet NAME] --pdf OUT",
         "asset labels with QR codes of their tags, on a label sheet\n(L7160, L7163, L7651 or Roll62)"},
        {"audit", "FILE [--check COMPUTER]",
         "audit the software of every networked computer, or\ntest reading one computer live over the network"},
        {"audit-report", "FILE --pdf OUT",
         "the software audit printed: each computer's programs with\ntheir approval, then the licence summary"},
        {"sync", "FILE", "exchange the assets with the accounts system"},
        {"due", "FILE [--within DAYS] (--text | --csv OUT | --ics OUT | --mail [--always])",
         "the tests overdue and due within DAYS (60) as text, CSV,\na calendar, or a mail to the setting ReminderTo"},
        {"check", "FILE", "list date-times other programs wrote in another form,\nand check the file for damage"},
        {"upgrade", "FILE", "upgrade an older register to this program's version"},
    };
    return commands;
}

std::string UsageText()
{
    std::ostringstream out;
    out << "Usage:\n";
    // Each command is written in table order, the same order HelpText uses.
    for (const CommandHelp& command : Commands())
        WriteCommand(out, command);
    return out.str();
}

std::string HelpText()
{
    std::ostringstream out;
    out << "Usage: tamberly-db COMMAND FILE [ARGUMENT]...\n"
           "  or:  tamberly-db --help | --version\n"
           "The command-line tool of Tamberly, the asset register: makes, fills, copies, checks, upgrades,\n"
           "lists, audits and synchronises a register (a file such as VELMOR.adb) for administrators and\n"
           "scripts.\n"
           "\n"
           "Commands:\n";
    for (const CommandHelp& command : Commands())
        WriteCommand(out, command);
    out << "\n"
           "Options:\n"
           "  --help      show this help and exit\n"
           "  --version   show the version and exit\n"
           "\n"
           "Exit status:\n"
           "  0 when the command did its work, 1 when the register or a file cannot be used or a\n"
           "  step failed (the reason goes to standard error), 2 for a mistake in the arguments.\n"
           "\n"
           "Environment:\n"
           "  TAMBERLY_KEY_FILE       the key that seals settings such as the accounts password\n"
           "                          (default ~/.config/tamberly/settings.key)\n"
           "  TAMBERLY_CLASSES        the class registration naming the accounts engine\n"
           "                          (default ~/.config/tamberly/classes)\n"
           "  TAMBERLY_REGISTRY_ROOT  the computers' registry exports for the audit\n"
           "  TAMBERLY_NETWORK_ROOT   the domains' browse lists for netfind\n"
           "  TAMBERLY_SENDMAIL       the mail transport of due --mail, run without a shell\n"
           "                          (default /usr/sbin/sendmail -t -i)\n"
           "  TAMBERLY_TRACE          a file for the trace of every statement (- for standard error)\n";
    return out.str();
}

std::string VersionText() { return std::string("tamberly-db (Tamberly) ") + kTamberlyVersion + "\n"; }

ArgumentWords ReadArgumentWords(const std::string& arguments)
{
    std::string plain = arguments;
    // Brackets, parentheses and bars only group the words, so they become blanks and the words
    // between them stand alone. For example, "(--csv OUT [--raw] | --pdf OUT)" gives --csv OUT
    // --raw --pdf OUT.
    for (char& c : plain)
        if (c == '[' || c == ']' || c == '(' || c == ')' || c == '|')
            c = ' ';
    std::istringstream words(plain);
    std::vector<std::string> list;
    for (std::string word; words >> word;)
        list.push_back(word);

    ArgumentWords result;
    for (size_t i = 0; i < list.size(); ++i) {
        // rfind from position 0 matches only a "--" prefix.
        if (list[i].rfind("--", 0) != 0) {
            result.values.push_back(list[i]);
        } else if (i + 1 < list.size() && IsValueWord(list[i + 1])) {
            result.options.push_back(list[i]);
            // ++i consumes the value word, so it is not read again as a positional value; options
            // and optionValues stay the same length, paired by index.
            result.optionValues.push_back(list[++i]);
        } else {
            result.flags.push_back(list[i]);
        }
    }
    return result;
}
