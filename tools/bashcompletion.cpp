// tamberly-db-completion: writes the bash completion of tamberly-db to standard output, made from
// its command table and the list codes, so that a new command or list completes without an edit
// here. The build runs it; the package installs what it writes.

#include "commandhelp.h"
#include "listqueries.h"

#include <iostream>

namespace {

std::string Joined(const std::vector<std::string>& words, const std::string& separator = " ")
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : separator) + word;
    return text;
}

// One "[command]=..." entry of an associative array per command.
void WriteTable(std::ostream& out, const char* name, std::string (*words)(const ArgumentWords&))
{
    out << "    local -A " << name << "=(";
    for (const CommandHelp& command : Commands())
        out << " [" << command.name << "]=\"" << words(ReadArgumentWords(command.arguments)) << '"';
    out << " )\n";
}

std::string Values(const ArgumentWords& words) { return Joined(words.values); }

std::string Options(const ArgumentWords& words)
{
    std::vector<std::string> options = words.flags;
    for (size_t i = 0; i < words.options.size(); ++i)
        options.push_back(words.options[i] + "=" + words.optionValues[i]);
    return Joined(options);
}

// Completes from the words of the command line up to the cursor, split at blanks only: the list
// codes end in a colon, which bash's own word splitting would cut off.
const char kCompletion[] = R"bash(
    local line=${COMP_LINE:0:COMP_POINT} words word option position=0 i
    read -ra words <<< "$line"
    [[ -z $line || $line == *[[:blank:]] ]] && words+=("")
    local cword=$(( ${#words[@]} - 1 ))
    local cur=${words[cword]} prev=${words[cword-1]}
    COMPREPLY=()
    if (( cword == 1 )); then
        mapfile -t COMPREPLY < <(compgen -W "${!values[*]} --help --version" -- "$cur")
        return
    fi
    local command=${words[1]}
    for option in ${options[$command]}; do
        if [[ $option == "$prev="* ]]; then
            _tamberly_db_value "${option#*=}" "$cur"
            return
        fi
    done
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(for option in ${options[$command]}; do echo "${option%%=*}"; done)" -- "$cur")
        return
    fi
    for (( i = 2; i < cword; i++ )); do
        word=${words[i]}
        if [[ $word == -* ]]; then
            [[ " ${options[$command]} " == *" $word="* ]] && (( i++ ))
        else
            (( position++ ))
        fi
    done
    local kinds=( ${values[$command]} )
    _tamberly_db_value "${kinds[position]}" "$cur"
}
)bash";

} // namespace

int main()
{
    std::cout << "# bash completion for tamberly-db: its commands, options, files and list codes.\n"
                 "# Made by tamberly-db-completion from the tool's own command table.\n"
                 "\n"
                 "_tamberly_db_value()\n"
                 "{\n"
                 "    case $1 in\n"
                 "        FILE | COPY | OUT)\n"
                 "            compopt -o filenames 2>/dev/null\n"
                 "            mapfile -t COMPREPLY < <(compgen -f -- \"$2\") ;;\n"
                 "        CODE)\n"
                 "            mapfile -t COMPREPLY < <(compgen -W \""
              << Joined(ListCodes())
              << "\" -- \"$2\")\n"
                 "            # bash replaces only what follows the last colon of the word\n"
                 "            if [[ $2 == *:* ]]; then COMPREPLY=(\"${COMPREPLY[@]#\"${2%:*}:\"}\"); fi ;;\n"
                 "    esac\n"
                 "}\n"
                 "\n"
                 "_tamberly_db()\n"
                 "{\n";
    WriteTable(std::cout, "values", Values);
    WriteTable(std::cout, "options", Options);
    std::cout << (kCompletion + 1) << "\ncomplete -F _tamberly_db tamberly-db\n";
    return 0;
}
