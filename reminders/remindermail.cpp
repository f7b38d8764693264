/*
 * Builds the reminder mail and checks the addresses that go into it. IsMailAddress splits a text
 * at its last '@' and tests each side as a dot-atom with its own character set. ReadMailAddresses
 * splits a setting into words and runs each word through that check. ReminderMailMessage writes
 * headers only from checked addresses, a printable-ASCII subject and a fixed date format. The text
 * and the CSV follow as base64 parts under one fixed boundary, so no body byte can be read as a
 * header or a boundary line.
 */
#include "remindermail.h"

#include <QByteArray>
#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

const char kBoundary[] = "=_tamberly-due_"; // "=_" never occurs in base64 lines

bool IsAtomCharacter(char c)
{
    // The c != '\0' test is needed because strchr also finds its list's terminating NUL, so
    // without it a NUL byte would pass as an atom character.
    return std::isalnum(static_cast<unsigned char>(c)) || (c != '\0' && std::strchr("!#$%&'*+-/=?^_`{|}~", c));
}

// Fails on empty text, a leading or trailing dot, or two dots in a row, so "a..b" fails on its
// "..". Every other character must pass `allowed`.
bool IsDotAtom(const std::string& text, bool (*allowed)(char))
{
    if (text.empty() || text.front() == '.' || text.back() == '.' || text.find("..") != std::string::npos)
        return false;
    for (char c : text)
        if (c != '.' && !allowed(c))
            return false;
    return true;
}

bool IsDomainCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; }

// Base64 in lines of 76 characters, each ended by CR LF.
std::string Base64Lines(const std::string& data)
{
    // toBase64 returns one unbroken string, which the loop cuts every 76 characters; 100 bytes
    // encode to 136 characters, written as a line of 76 and a line of 60.
    const QByteArray encoded = QByteArray(data.data(), static_cast<qsizetype>(data.size())).toBase64();
    std::string out;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76).toStdString() + "\r\n";
    return out;
}

// Anything but printable ASCII is dropped from a header value: it is one line of our own.
std::string HeaderValue(const std::string& text)
{
    std::string out;
    // CR and LF are dropped too, so "Tests due\r\nBcc: x" stays one line, "Tests dueBcc: x", and
    // cannot start a second header.
    for (char c : text)
        if (c >= 0x20 && c < 0x7F)
            out += c;
    return out;
}

std::string DateHeader(std::time_t date)
{
    std::tm utc{};
    // UTC fields and fixed name tables keep the header independent of the local zone and locale,
    // which is why it always ends in +0000.
    gmtime_r(&date, &utc);
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[utc.tm_wday], utc.tm_mday,
                  months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return buffer;
}

} // namespace

bool IsMailAddress(const std::string& text)
{
    const size_t at = text.rfind('@');
    if (at == std::string::npos || text.size() > 254)
        return false;
    const std::string local = text.substr(0, at);
    const std::string domain = text.substr(at + 1);
    return local.size() <= 64 && IsDotAtom(local, IsAtomCharacter) && IsDotAtom(domain, IsDomainCharacter);
}

bool ReadMailAddresses(const std::string& setting, const std::string& settingName, std::vector<std::string>& addresses,
                       std::string& error)
{
    addresses.clear();
    std::string word;
    const auto take = [&]() {
        if (!word.empty())
            addresses.push_back(word);
        word.clear();
    };
    for (char c : setting) {
        if (c == ',' || c == ';' || c == ' ' || c == '\t')
            take();
        else
            word += c;
    }
    // The last word has no separator after it.
    take();
    for (const std::string& address : addresses) {
        if (!IsMailAddress(address)) {
            // The bad word goes through HeaderValue, so the error stays one printable line even
            // when the setting held CR LF.
            error = "The setting " + settingName + " holds something that is no mail address: " + HeaderValue(address) +
                    ".";
            return false;
        }
    }
    // Checked after the loop, so a setting of only blanks reports that it holds no address.
    if (addresses.empty()) {
        error = "The setting " + settingName + " holds no mail address.";
        return false;
    }
    return true;
}

std::string ReminderMailMessage(const ReminderMail& mail)
{
    std::string out;
    if (!mail.from.empty() && IsMailAddress(mail.from))
        out += "From: " + mail.from + "\r\n";
    std::string to;
    // An address that fails the check is dropped without an error; if none pass, the To header is
    // left empty.
    for (const std::string& address : mail.to)
        if (IsMailAddress(address))
            to += (to.empty() ? "" : ", ") + address;
    out += "To: " + to + "\r\n";
    out += "Subject: " + HeaderValue(mail.subject) + "\r\n";
    out += "Date: " + DateHeader(mail.date) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += std::string("Content-Type: multipart/mixed; boundary=\"") + kBoundary + "\"\r\n\r\n";
    out += std::string("--") + kBoundary + "\r\n";
    out += "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    out += Base64Lines(mail.text);
    // The name goes into quoted parameters, so quotes are removed as well: "due\".csv\r\nX: y"
    // becomes "due.csvX: y".
    std::string name = HeaderValue(mail.csvName);
    name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
    out += std::string("--") + kBoundary + "\r\n";
    out += "Content-Type: text/csv; charset=utf-8; name=\"" + name + "\"\r\n";
    out += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    out += Base64Lines(mail.csv);
    out += std::string("--") + kBoundary + "--\r\n";
    return out;
}
