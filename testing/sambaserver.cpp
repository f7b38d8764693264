/*
 * Starts and stops private smbd instances. Start finds the Samba programs, makes a temporary
 * folder with its subfolders, writes smb.conf from the Options and gives each account a password
 * through smbpasswd. It then runs smbd with its log piped back and reads until smbd says it
 * listens, after which a thread drains the pipe. Stop undoes this in reverse: the RPC helpers, the
 * smbd process group, the drain thread, the pipe and the folder. Registry calls go through net
 * against the same smb.conf, and PrivateSambaNetwork builds servers that share the first one's
 * port.
 */
#include "sambaserver.h"

#include "childprogram.h"
#include "programs.h"

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// smbd says this at its third debug level once it listens.
const char kListening[] = "waiting for connections";
// How long smbd may take to start before the server counts as failed (a cap, never a wait).
constexpr int kStartLimitMs = 60000;

const char* const kSearchPath[] = {"/usr/sbin", "/usr/bin", "/sbin", "/bin"};

// Returns the first executable match in kSearchPath, in order. PATH is not consulted, and "" means
// none of the folders holds it.
std::string Program(const std::string& name)
{
    for (const char* folder : kSearchPath) {
        const std::string path = std::string(folder) + "/" + name;
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    return "";
}

std::string ServerConfiguration(const std::string& folder, int port, const PrivateSambaServer::Options& options)
{
    std::string interfaces;
    for (const auto& address : options.addresses)
        interfaces += " " + address + "/8"; // with its network, smbd binds an address lo holds only as part of 127/8
    std::string text = "[global]\n"
                       "  workgroup = TAMBERLYTEST\n"
                       "  netbios name = " +
                       options.netbiosName +
                       "\n"
                       "  server role = standalone server\n"
                       "  interfaces =" +
                       interfaces +
                       "\n"
                       "  bind interfaces only = yes\n"
                       "  smb ports = " +
                       std::to_string(port) +
                       "\n"
                       "  disable netbios = yes\n"
                       "  map to guest = never\n"
                       "  load printers = no\n"
                       "  printing = bsd\n"
                       "  printcap name = /dev/null\n"
                       "  disable spoolss = yes\n"
                       "  registry shares = yes\n";
    // Points each of these settings at a subfolder of `folder`, each of which Start creates before
    // smbd runs.
    const std::pair<const char*, const char*> folders[] = {{"state directory", "state"}, {"lock directory", "lock"},
                                                           {"cache directory", "cache"}, {"pid directory", "pid"},
                                                           {"ncalrpc dir", "ncalrpc"},   {"binddns dir", "binddns"}};
    for (const auto& [setting, name] : folders)
        text += std::string("  ") + setting + " = " + folder + "/" + name + "\n";
    text += "  private dir = " + folder + "/private\n";
    text += "  passdb backend = tdbsam:" + folder + "/private/passdb.tdb\n";
    text += "  log file = " + folder + "/log/%m.log\n";
    if (!options.serverString.empty())
        text += "  server string = " + options.serverString + "\n";
    // Written only when RPC services are off; otherwise Samba's default for this setting applies.
    if (!options.rpcServices)
        text += "  rpc start on demand helpers = no\n";
    return text;
}

} // namespace

PrivateSambaServer::PrivateSambaServer() : PrivateSambaServer(Options{}) {}

PrivateSambaServer::PrivateSambaServer(Options options) { Start(options); }

PrivateSambaServer::~PrivateSambaServer() { Stop(); }

// Each early return leaves error_ set and whatever was made so far (folder, port, processes) for
// Stop to undo, so the order of these steps decides what the destructor finds.
void PrivateSambaServer::Start(const Options& options)
{
    const std::string smbd = Program("smbd"), smbpasswd = Program("smbpasswd"), net = Program("net");
    if (smbd.empty() || smbpasswd.empty() || net.empty()) {
        error_ = "Samba is not installed (smbd, smbpasswd and net are needed: scripts/install-deps.sh installs them)";
        return;
    }
    if (geteuid() != 0) {
        error_ = "smbd needs to run as root; run the tests as root";
        return;
    }
    // Under euid 0 the name is normally root; the fallback covers a missing passwd entry.
    const passwd* account = getpwuid(geteuid());
    user_ = account ? account->pw_name : "root";
    // Short: smbd's sockets live under it, and a socket's path is limited to 108 bytes.
    char pattern[] = "/tmp/tamberly-smbd.XXXXXX";
    if (!mkdtemp(pattern)) {
        error_ = std::string("no temporary folder: ") + std::strerror(errno);
        return;
    }
    folder_ = pattern;
    // These are the same eight names the configuration refers to, and they exist before smbd is
    // started.
    for (const char* name : {"state", "lock", "cache", "pid", "ncalrpc", "binddns", "private", "log"})
        std::filesystem::create_directories(folder_ + "/" + name);
    // PrivateSambaNetwork passes one fixed port here for all but its first server.
    port_ = options.port ? options.port : FreeLoopbackPort();
    const std::string conf = folder_ + "/smb.conf";
    std::ofstream(conf) << ServerConfiguration(folder_, port_, options);
    // The running user comes first, then moreUsers; the first account smbpasswd rejects ends Start
    // before smbd runs.
    std::vector<std::string> accounts{user_};
    accounts.insert(accounts.end(), options.moreUsers.begin(), options.moreUsers.end());
    // -a adds the account and -s makes smbpasswd read the new password twice from standard input,
    // hence the password and newline given twice; an empty string from RunToEnd means success.
    for (const std::string& account : accounts)
        if (std::string failed =
                RunToEnd({smbpasswd, "-c", conf, "-a", "-s", account}, password_ + "\n" + password_ + "\n");
            !failed.empty()) {
            error_ = "smbpasswd could not add " + account + ": " + failed;
            return;
        }
    // --foreground keeps smbd as the child whose id is smbd_. --debug-stdout at level 3 puts the
    // kListening line on the pipe whose read end arrives in output_.
    smbd_ = StartProgramPiped(smbd, {smbd, "--foreground", "--debug-stdout", "--debuglevel=3", "--configfile=" + conf},
                              &output_);
    if (smbd_ < 0) {
        error_ = "smbd could not be started";
        return;
    }
    std::string said;
    char buffer[4096];
    // Reads until kListening appears anywhere in the collected text, which also finds it when it
    // is split across reads. Each poll waits up to kStartLimitMs. A timeout, a poll error or end
    // of output leaves got at 0 or below, and Start fails with everything smbd said.
    for (pollfd wait{output_, POLLIN, 0}; said.find(kListening) == std::string::npos;) {
        const int ready = poll(&wait, 1, kStartLimitMs);
        const ssize_t got = ready > 0 ? read(output_, buffer, sizeof buffer) : 0;
        if (got <= 0) {
            error_ = "smbd did not start listening on 127.0.0.1 port " + std::to_string(port_) + ": " + said;
            return;
        }
        said.append(buffer, static_cast<size_t>(got));
    }
    // smbd goes on logging; its output is read away so that it never waits on a full pipe.
    drain_ = std::thread([fd = output_] {
        char sink[4096];
        for (ssize_t got; (got = read(fd, sink, sizeof sink)) > 0 || (got < 0 && errno == EINTR);) {
        }
    });
}

// net is looked up again on each call; -s hands it this server's smb.conf.
std::string PrivateSambaServer::Registry(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> command{Program("net"), "-s", folder_ + "/smb.conf", "registry"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunToEnd(command);
}

std::string
PrivateSambaServer::AddUninstallEntries(const std::vector<std::pair<std::string, std::string>>& entries) const
{
    // Each failure text is appended and the loop goes on, so one bad entry does not stop the rest;
    // an entry with an empty display name gets only createkey.
    const std::string uninstall = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    std::string failed;
    for (const auto& [keyName, displayName] : entries) {
        failed += Registry({"createkey", uninstall + keyName});
        if (!displayName.empty())
            failed += Registry({"setvalue", uninstall + keyName, "DisplayName", "sz", displayName});
    }
    return failed;
}

// Also runs after a failed Start: each step checks that its part exists (folder_ set, smbd_ a
// process id, drain_ started, output_ open).
void PrivateSambaServer::Stop()
{
    // The RPC helpers smbd started keep a process group of their own.
    if (std::ifstream pidFile(folder_ + "/pid/samba-dcerpcd.pid"); !folder_.empty() && pidFile) {
        pid_t helpers = 0;
        // helpers > 1 keeps kill away from -1 (every process it may signal) and from 0 (its own
        // group); the negated id signals the helpers' whole group.
        if (pidFile >> helpers && helpers > 1)
            kill(-helpers, SIGKILL);
    }
    if (smbd_ > 0) {
        // SIGTERM goes to smbd's process group, then waitpid, retried across EINTR, reaps smbd
        // itself.
        kill(-smbd_, SIGTERM);
        while (waitpid(smbd_, nullptr, 0) < 0 && errno == EINTR) {
        }
        // A final SIGKILL to the same group removes any member that outlived smbd, so no writer is
        // left holding the pipe and the drain thread can finish.
        kill(-smbd_, SIGKILL);
    }
    if (drain_.joinable())
        drain_.join();
    if (output_ >= 0)
        close(output_);
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

// Servers are kept even when they fail, so Error() can report them.
PrivateSambaNetwork::PrivateSambaNetwork(const std::vector<SambaHost>& hosts, const std::vector<std::string>& moreUsers)
{
    for (const SambaHost& host : hosts) {
        PrivateSambaServer::Options options;
        options.addresses = {host.address};
        options.netbiosName = host.netbiosName;
        options.serverString = host.serverString;
        options.rpcServices = host.rpcServices;
        // Port() reads the first server's port, which is 0 while servers_ is empty: the first
        // server picks a free port and every later one reuses it. If the first stopped before
        // choosing a port, it stays 0 and each later server picks its own.
        options.port = Port();
        options.moreUsers = moreUsers;
        servers_.push_back(std::make_unique<PrivateSambaServer>(options));
    }
}

// The first failing server's reason, in host order; an empty host list counts as an error.
std::string PrivateSambaNetwork::Error() const
{
    for (const auto& server : servers_)
        if (!server->Error().empty())
            return server->Error();
    return servers_.empty() ? "no servers" : "";
}

namespace {

// A socket bound to a free port of 127.0.0.1; the port in `port`, 0 when none could be bound.
int BoundLoopbackSocket(int& port)
{
    // SOCK_CLOEXEC keeps the socket out of programs this process starts later.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // Port 0 in the zeroed address lets the system choose a free port, which getsockname reads
    // back. On any failure `port` is left untouched, so the caller's 0 stands, and the descriptor
    // is still returned for the caller to close.
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    return fd;
}

} // namespace

SilentPort::SilentPort()
{
    fd_ = BoundLoopbackSocket(port_);
    // The system completes up to the backlog of 128 connections on its own. A failed listen clears
    // the port, and the destructor still closes the descriptor.
    if (fd_ >= 0 && listen(fd_, 128) != 0)
        port_ = 0;
}

SilentPort::~SilentPort()
{
    if (fd_ >= 0)
        close(fd_);
}

// The socket is bound but never listens, so connections are refused while the port stays reserved.
RefusingPort::RefusingPort() { fd_ = BoundLoopbackSocket(port_); }

RefusingPort::~RefusingPort()
{
    if (fd_ >= 0)
        close(fd_);
}

// Scans every numeric /proc entry; a process that ends mid-scan leaves an empty line and is
// skipped.
std::vector<int> ChildProcesses(const std::string& program, int parent)
{
    std::vector<int> found;
    const std::string wanted = std::to_string(parent == 0 ? getpid() : parent);
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string id = entry.path().filename().string();
        if (id.empty() || !std::isdigit(static_cast<unsigned char>(id[0])))
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // PID (COMM) STATE PPID ...: the name may hold blanks and parentheses, so from the last ')'.
        const size_t open = line.find('('), close = line.rfind(')');
        // After ')' the line must hold at least a blank, the state letter and another blank. For
        // "1234 (smbd) S 1000 ..." the name is "smbd", the state "S" and the parent "1000".
        if (open == std::string::npos || close == std::string::npos || close + 4 > line.size())
            continue;
        const std::string name = line.substr(open + 1, close - open - 1);
        std::istringstream rest(line.substr(close + 2));
        std::string state, parentId;
        rest >> state >> parentId;
        // Zombies (state Z) are left out because they have already ended.
        if (name == program && state != "Z" && parentId == wanted)
            found.push_back(std::stoi(id));
    }
    return found;
}

// A stat line that cannot be read counts as gone. Otherwise the state after the last ')' decides,
// and only Z counts.
bool ProcessGone(int id)
{
    std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const size_t close = line.rfind(')');
    return close != std::string::npos && line.compare(close, 3, ") Z") == 0;
}
