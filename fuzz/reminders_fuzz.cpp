// libFuzzer target: the reminders' writers on any register texts. The input's first line is the
// ReminderTo setting, the rest the texts of a due item (split at NUL bytes). Besides the
// sanitizers' findings it checks what the writers promise: no text adds a mail header or a
// calendar property, and every calendar line is folded at 75 octets and ended by CR LF.

#include "duewriters.h"
#include "fuzzsupport.h"
#include "remindermail.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Fields(const std::string& text, size_t count)
{
    std::vector<std::string> fields(count);
    size_t start = 0;
    for (size_t i = 0; i < count && start <= text.size(); ++i) {
        const size_t end = std::min(text.find('\0', start), text.size());
        fields[i] = text.substr(start, end - start);
        start = end + 1;
    }
    return fields;
}

void CheckMailHeaders(const std::string& message)
{
    static const char* const kNames[] = {"From: ", "To: ", "Subject: ", "Date: ", "MIME-Version: ", "Content-Type: "};
    const std::string head = message.substr(0, message.find("\r\n\r\n") + 2);
    size_t start = 0, index = 0;
    while (start < head.size()) {
        const size_t end = head.find("\r\n", start);
        const std::string line = head.substr(start, end - start);
        while (index < std::size(kNames) && line.rfind(kNames[index], 0) != 0)
            ++index;
        if (index == std::size(kNames) || line.find_first_of("\r\n") != std::string::npos)
            Finding("a header of the register's text", Shown(line));
        start = end + 2;
    }
}

// The calendar's seven lines and the event's nine, and LOCATION when there is a department.
void CheckCalendar(const std::string& ics, const DueItem& item)
{
    size_t start = 0, properties = 0;
    while (start < ics.size()) {
        const size_t end = ics.find("\r\n", start);
        if (end == std::string::npos)
            Finding("a calendar line without CR LF", Shown(ics.substr(start)));
        const std::string line = ics.substr(start, end - start);
        if (line.size() > 75 || line.find_first_of("\r\n") != std::string::npos)
            Finding("a calendar line longer than 75 octets or broken", Shown(line));
        if (line.empty() || line[0] != ' ')
            ++properties;
        start = end + 2;
    }
    if (properties != 7 + 9 + (item.department.empty() ? 0 : 1))
        Finding("a calendar property of the register's text", Shown(ics));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = std::min(input.find('\n'), input.size());
    const std::string setting = input.substr(0, lineEnd);
    const std::vector<std::string> texts = Fields(input.substr(std::min(lineEnd + 1, input.size())), 7);

    DueItem item;
    item.tag = texts[0];
    item.description = texts[1];
    item.department = texts[2];
    item.holder = texts[3];
    item.supplier = texts[4];
    item.certificate = texts[5];
    item.lastTest = 46000;
    item.period = 365;
    item.due = 46365;
    const std::vector<DueItem> items{item};

    ReminderMail mail;
    std::string error;
    ReadMailAddresses(setting, "ReminderTo", mail.to, error);
    mail.from = texts[6];
    mail.subject = texts[1];
    mail.csvName = texts[0];
    mail.text = DueText(items, 60);
    mail.csv = DueCsv(items);
    CheckMailHeaders(ReminderMailMessage(mail));
    CheckCalendar(DueCalendar(items, 0), item);
    return 0;
}
