#include "netscan.h"

#include "programs.h"
#include "sambaclient.h"
#include "sambalogin.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

namespace {

uint32_t Number(const IPv4Address& a)
{
    return (uint32_t{a[0]} << 24) | (uint32_t{a[1]} << 16) | (uint32_t{a[2]} << 8) | uint32_t{a[3]};
}

IPv4Address AddressOf(uint32_t number)
{
    return {static_cast<uint8_t>(number >> 24), static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 8),
            static_cast<uint8_t>(number)};
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A decimal number of at most `digits` digits and at most `highest`; -1 when it is not one.
long Decimal(const std::string& text, size_t digits, long highest)
{
    if (text.empty() || text.size() > digits || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const long value = std::stol(text);
    return value <= highest ? value : -1;
}

bool ParseAddress(const std::string& text, uint32_t& number)
{
    std::istringstream parts(text);
    std::string part;
    number = 0;
    int count = 0;
    while (std::getline(parts, part, '.')) {
        const long octet = Decimal(part, 3, 255);
        if (octet < 0 || ++count > 4)
            return false;
        number = (number << 8) | static_cast<uint32_t>(octet);
    }
    return count == 4 && text.back() != '.';
}

// First and last address of one range: "a.b.c.d", "a.b.c.d/n", "a.b.c.d-e.f.g.h" or "a.b.c.d-h".
bool ParseRange(const std::string& range, uint32_t& first, uint32_t& last)
{
    if (const size_t slash = range.find('/'); slash != std::string::npos) {
        const long bits = Decimal(Trimmed(range.substr(slash + 1)), 2, 32);
        if (bits < 0 || !ParseAddress(Trimmed(range.substr(0, slash)), first))
            return false;
        const uint32_t mask = bits == 0 ? 0 : ~uint32_t{0} << (32 - bits);
        first &= mask;
        last = first | ~mask;
        return true;
    }
    if (const size_t dash = range.find('-'); dash != std::string::npos) {
        const std::string end = Trimmed(range.substr(dash + 1));
        if (!ParseAddress(Trimmed(range.substr(0, dash)), first))
            return false;
        if (end.find('.') == std::string::npos) {
            const long octet = Decimal(end, 3, 255);
            last = (first & 0xFFFFFF00u) | static_cast<uint32_t>(octet);
            return octet >= 0 && last >= first;
        }
        return ParseAddress(end, last) && last >= first;
    }
    const bool read = ParseAddress(range, first);
    last = first;
    return read;
}

// rpcclient's abbreviations of the server-type bits, lowest bit first.
struct TypeAbbreviation {
    uint32_t bit;
    const char* text;
};
constexpr TypeAbbreviation kTypeAbbreviations[] = {
    {0x00000001, "Wk"},  {0x00000002, "Sv"},  {0x00000004, "Sql"}, {0x00000008, "PDC"}, {0x00000010, "BDC"},
    {0x00000020, "Tim"}, {0x00000040, "AFP"}, {0x00000080, "Nov"}, {0x00000100, "Dom"}, {0x00000200, "PrQ"},
    {0x00000400, "Din"}, {0x00000800, "Unx"}, {0x00001000, "NT"},  {0x00002000, "Wfw"}, {0x00004000, "Mfp"},
    {0x00008000, "SNT"}, {0x00010000, "PtB"}, {0x00020000, "BMB"}, {0x00040000, "LMB"}, {0x00080000, "DMB"},
    {0x00100000, "OSF"}, {0x00200000, "VMS"}, {0x00400000, "W95"}, {0x20000000, "Xpt"}, {0x40000000, "Dom"},
    {0x80000000, "Loc"},
};

// The type as rpcclient writes it before the comment.
std::string TypeField(uint32_t type)
{
    if (type == ServerTypeFlag::kAll)
        return "All";
    std::string field;
    for (const TypeAbbreviation& t : kTypeAbbreviations)
        if (type & t.bit)
            field += (field.empty() ? "" : " ") + std::string(t.text);
    return field;
}

// The value after "label :" on a line of srvinfo's, or "" when the line has another label.
bool LabelledValue(const std::string& line, const char* label, std::string& value)
{
    const std::string trimmed = Trimmed(line);
    if (trimmed.rfind(label, 0) != 0)
        return false;
    const size_t colon = trimmed.find(':');
    value = colon == std::string::npos ? "" : Trimmed(trimmed.substr(colon + 1));
    return true;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The name and comment line: a tab, the name in 15 columns, the type in at least 20, a blank and
// the comment.
void ReadNameLine(const std::string& line, ServerInfo101& info)
{
    const std::string body = line.empty() || line[0] != '\t' ? line : line.substr(1);
    const std::string name = body.substr(0, std::min<size_t>(15, body.size()));
    info.name = name.substr(0, name.find_last_not_of(' ') + 1);
    const size_t commentAt = 15 + std::max<size_t>(20, TypeField(info.type).size()) + 1;
    info.comment = body.size() > commentAt ? body.substr(commentAt) : "";
}

struct RpcRun {
    QueryResult result = QueryResult::Refused;
    std::string output;
};

// Runs rpcclient's `command` against `target` with the login (or none).
RpcRun RunRpcclient(const SambaQueryLogin& login, const std::string& target, const std::string& command,
                    const Cancellation* cancel)
{
    const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::seconds(login.timeoutSeconds);
    const std::string program = FindProgram(login.rpcclientProgram.empty() ? "rpcclient" : login.rpcclientProgram, {});
    if (program.empty())
        return {QueryResult::NoProgram, ""};
    PipedProgram rpcclient{program,
                           {"rpcclient", "--port=" + std::to_string(login.port), "--command=" + command, "--user=%"},
                           SambaEnvironment(),
                           -1};
    std::optional<SambaLogin> auth;
    if (!login.user.empty()) {
        auth.emplace(login.user, login.domain, login.password);
        if (!auth->Fits())
            return {QueryResult::BadLogin, ""};
        if (auth->Descriptor() < 0)
            return {QueryResult::Refused, "the login cannot be handed to rpcclient"};
        rpcclient.arguments.back() = std::string("--authentication-file=") + SambaLogin::kPath;
        rpcclient.handedDescriptor = auth->Descriptor();
    }
    rpcclient.arguments.push_back(target);
    const PipedRun run = RunPiped(rpcclient, deadline, cancel);
    switch (run.end) {
    case PipedEnd::NotStarted:
        return {QueryResult::NoProgram, ""};
    case PipedEnd::Cancelled:
        return {QueryResult::Cancelled, run.output};
    case PipedEnd::TimedOut:
        return {QueryResult::Refused, run.output};
    case PipedEnd::Ended:
        break;
    }
    return {run.exitCode == 0 ? QueryResult::Answered : QueryResult::Refused, run.output};
}

bool IsTarget(const std::string& target)
{
    uint32_t number = 0;
    return ParseAddress(target, number) || IsComputerName(target);
}

} // namespace

bool ParseScanRanges(const std::string& text, std::vector<IPv4Address>& addresses, std::string& error)
{
    std::set<uint32_t> found;
    std::istringstream ranges(text);
    for (std::string range; std::getline(ranges, range, ',');) {
        range = Trimmed(range);
        if (range.empty())
            continue;
        uint32_t first = 0, last = 0;
        if (!ParseRange(range, first, last)) {
            error = "\"" + range + "\" is not an address range (write 192.168.1.0/24 or 192.168.1.10-192.168.1.40)";
            return false;
        }
        // The size first, so that a whole network is refused before it is counted out.
        if (uint64_t{last} - first + 1 <= kMaxScanAddresses)
            for (uint64_t n = first; n <= last; ++n)
                found.insert(static_cast<uint32_t>(n));
        if (uint64_t{last} - first + 1 > kMaxScanAddresses || found.size() > kMaxScanAddresses) {
            error = "the ranges hold more than " + std::to_string(kMaxScanAddresses) +
                    " addresses; a search tries at most that many";
            return false;
        }
    }
    addresses.clear();
    for (const uint32_t n : found)
        addresses.push_back(AddressOf(n));
    return true;
}

bool ParseServerInfo(const std::string& output, ServerInfo101& info)
{
    const std::vector<std::string> lines = Lines(output);
    for (size_t i = 1; i + 2 < lines.size(); ++i) {
        std::string platform, version, type;
        if (!LabelledValue(lines[i], "platform_id", platform) || !LabelledValue(lines[i + 1], "os version", version) ||
            !LabelledValue(lines[i + 2], "server type", type))
            continue;
        unsigned major = 0, minor = 0;
        unsigned long id = 0, bits = 0;
        if (std::sscanf(platform.c_str(), "%lu", &id) != 1 ||
            std::sscanf(version.c_str(), "%u.%u", &major, &minor) != 2 || std::sscanf(type.c_str(), "%lx", &bits) != 1)
            return false;
        info.platformId = static_cast<uint32_t>(id);
        info.versionMajor = major;
        info.versionMinor = minor;
        info.type = static_cast<uint32_t>(bits);
        ReadNameLine(lines[i - 1], info);
        return true;
    }
    return false;
}

std::vector<NetDisplayUser> ParseDisplayUsers(const std::string& output)
{
    std::vector<NetDisplayUser> users;
    for (const std::string& line : Lines(output)) {
        unsigned index = 0, rid = 0, flags = 0;
        const size_t account = line.find("Account: "), name = line.find("\tName: "), desc = line.find("\tDesc: ");
        if (std::sscanf(line.c_str(), "index: %x RID: %x acb: %x", &index, &rid, &flags) != 3 ||
            account == std::string::npos || name == std::string::npos || desc == std::string::npos || name < account ||
            desc < name)
            continue;
        NetDisplayUser user;
        user.name = line.substr(account + 9, name - account - 9);
        user.fullName = line.substr(name + 7, desc - name - 7);
        user.comment = line.substr(desc + 7);
        user.flags = flags;
        user.userId = rid;
        user.nextIndex = index;
        users.push_back(std::move(user));
    }
    return users;
}

std::string WhyScanCannotRun(const SambaQueryLogin& login)
{
    if (FindProgram(login.rpcclientProgram.empty() ? "rpcclient" : login.rpcclientProgram, {}).empty())
        return "Samba's rpcclient cannot be found (install smbclient)";
    if (!login.user.empty() && !SambaLogin(login.user, login.domain, login.password).Fits())
        return "the user name, domain or password of live reading holds a line break, or the password begins with "
               "a space, which cannot be handed to rpcclient";
    return "";
}

ServerQuery QueryServerInfo(const SambaQueryLogin& login, const std::string& target, const Cancellation* cancel)
{
    ServerQuery query;
    if (!IsTarget(target))
        return query;
    const RpcRun run = RunRpcclient(login, target, "srvinfo", cancel);
    query.result = run.result;
    query.output = run.output;
    if (run.result == QueryResult::Answered && !ParseServerInfo(run.output, query.info))
        query.result = QueryResult::Refused;
    return query;
}

long QueryDisplayUsers(const SambaQueryLogin& login, const std::string& controller, uint32_t index, uint32_t count,
                       std::vector<NetDisplayUser>& users, const Cancellation* cancel)
{
    if (!IsTarget(controller))
        return NetError::kBadNetPath;
    const RpcRun run = RunRpcclient(login, controller, "querydispinfo 1 " + std::to_string(index), cancel);
    if (run.result != QueryResult::Answered)
        return run.output.find("ACCESS_DENIED") != std::string::npos ||
                       run.output.find("LOGON_FAILURE") != std::string::npos
                   ? NetError::kAccessDenied
                   : NetError::kBadNetPath;
    std::vector<NetDisplayUser> read = ParseDisplayUsers(run.output);
    const bool more = read.size() > count;
    if (more)
        read.resize(count);
    users.insert(users.end(), read.begin(), read.end());
    return more ? NetError::kMoreData : NetError::kSuccess;
}

namespace {

// The addresses of one scan, handed out in order to the threads, and the answers handed on in
// address order as soon as every address before them is done.
class Scan {
public:
    Scan(const ScanSettings& settings, const std::vector<IPv4Address>& addresses, const ScanWatch& watch,
         const Cancellation* cancel)
        : settings_(settings), addresses_(addresses), watch_(watch), cancel_(cancel), done_(addresses.size(), false),
          answers_(addresses.size())
    {
    }

    std::vector<ScannedServer> Run()
    {
        const size_t threads = std::min(addresses_.size(), static_cast<size_t>(std::max(settings_.parallel, 1)));
        std::vector<std::thread> workers;
        for (size_t i = 0; i < threads; ++i)
            workers.emplace_back(&Scan::Work, this);
        for (auto& worker : workers)
            worker.join();
        return std::move(found_);
    }

private:
    bool Stopped() const { return cancel_ && cancel_->Cancelled(); }

    void Work()
    {
        for (;;) {
            size_t index = 0;
            {
                const std::lock_guard lock(mutex_);
                if (Stopped() || next_ >= addresses_.size())
                    return;
                index = next_++;
            }
            std::vector<ScannedServer> answer = Try(addresses_[index]);
            const std::lock_guard lock(mutex_);
            answers_[index] = std::move(answer);
            done_[index] = true;
            HandOn();
        }
    }

    // Nothing when the port does not answer (or the scan was cancelled); else the one server.
    std::vector<ScannedServer> Try(const IPv4Address& address)
    {
        const Deadline deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(settings_.connectTimeoutMs);
        if (ProbePort(address, settings_.login.port, deadline, cancel_) != 0)
            return {};
        ScannedServer server;
        server.address = address;
        const ServerQuery query = QueryServerInfo(settings_.login, AddressText(address), cancel_);
        if (query.result == QueryResult::Cancelled)
            return {};
        if (query.result == QueryResult::Answered) {
            server.info = query.info;
            return {server};
        }
        server.refused = true;
        server.info.type = ServerTypeFlag::kAll;
        const auto reverseName = watch_.reverseName ? watch_.reverseName : LookUpHostName;
        if (!reverseName(address, server.info.name))
            server.info.name = AddressText(address);
        return {server};
    }

    // Under the lock: the answers now in order, and the progress.
    void HandOn()
    {
        for (; handed_ < addresses_.size() && done_[handed_]; ++handed_)
            for (ScannedServer& server : answers_[handed_]) {
                if (watch_.found)
                    watch_.found(server);
                found_.push_back(std::move(server));
            }
        ++finished_;
        if (watch_.progress)
            watch_.progress(static_cast<int>(finished_), static_cast<int>(addresses_.size()));
    }

    const ScanSettings& settings_;
    const std::vector<IPv4Address>& addresses_;
    const ScanWatch& watch_;
    const Cancellation* cancel_;
    std::mutex mutex_;
    size_t next_ = 0;
    size_t handed_ = 0;
    size_t finished_ = 0;
    std::vector<bool> done_;
    std::vector<std::vector<ScannedServer>> answers_;
    std::vector<ScannedServer> found_;
};

} // namespace

std::vector<ScannedServer> ScanForServers(const ScanSettings& settings, const std::vector<IPv4Address>& addresses,
                                          const ScanWatch& watch, const Cancellation* cancel)
{
    return Scan(settings, addresses, watch, cancel).Run();
}
