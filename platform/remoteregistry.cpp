/*
 * Reads a Windows computer's uninstall key over the network with Samba's `net` and keeps the last
 * whole export on disk. FetchRemoteRegistry checks the name and the login texts, resolves the
 * address, probes the port, and makes the computer's cache folder private before Export runs
 * `net`. Export has `net` write to a fresh incoming file in that folder and renames it over the
 * kept export only after it reads as whole. ClassifyNetFailure turns `net`'s output into a
 * FetchResult when it fails. RemoteRegistrySource keeps fetches made ahead in a map guarded by a
 * mutex, and Load takes one or fetches live.
 */
#include "remoteregistry.h"

#include "hostlookup.h"
#include "locations.h"
#include "pipedprogram.h"
#include "programs.h"
#include "sambaclient.h"
#include "sambalogin.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

const char kRemoteUninstallKey[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

namespace {

// The whole fetch of a computer gets its timeout and this much more for starting `net` and
// reading what it wrote.
constexpr auto kDeadlineMargin = std::chrono::seconds(2);

// Lowercases each byte with std::tolower, so "PC-01" and "pc-01" share one cache folder, one
// export file and one kept entry.
std::string Folded(const std::string& name)
{
    std::string folded = name;
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

std::string SystemReason(int error) { return std::strerror(error); }

// The port answered (Read), or why not.
FetchResult Probe(const IPv4Address& address, int port, Deadline deadline, const Cancellation* cancel,
                  std::string& status)
{
    // ProbePort gives an errno value, so 0 means the port answered; ETIMEDOUT and every other
    // error except refusal become NoAnswer, with the system's text in `status`.
    const int error = ProbePort(address, port, deadline, cancel);
    if (error == 0)
        return FetchResult::Read;
    if (error == ECANCELED)
        return FetchResult::Cancelled;
    status = SystemReason(error);
    return error == ECONNREFUSED ? FetchResult::ConnectionRefused : FetchResult::NoAnswer;
}

// A folder of the user's own with nobody else let in; false when it cannot be made so (or is a
// link or someone else's, which would let another user read the exports).
bool MakePrivateFolder(const std::string& folder)
{
    // EEXIST is accepted so that a later fetch reuses the folder, but the checks below still run
    // on it.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    // lstat does not follow a link, so a symbolic link fails S_ISDIR even when it points at a
    // directory; a folder owned by another user fails the uid test.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        return false;
    // A folder that already has exactly 0700 is left alone; one made earlier with, say, 0755 is
    // tightened by chmod, and a failed chmod rejects it.
    return (info.st_mode & 0777) == 0700 || chmod(folder.c_str(), 0700) == 0;
}

// A name for the export being written that no other fetch of this process uses.
std::string IncomingFile(const std::string& folder)
{
    // The process id and an atomic counter keep concurrent fetches apart: one process writes
    // incoming-4211-0.reg, then incoming-4211-1.reg, and another process has a different id.
    static std::atomic<unsigned> counter{0};
    return folder + "/incoming-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".reg";
}

RemoteFetch Failure(FetchResult result, std::string status = "")
{
    RemoteFetch fetch;
    fetch.result = result;
    fetch.status = std::move(status);
    return fetch;
}

// Runs the export into a new file beside the kept one, and only when it is a whole export puts
// it in the kept one's place.
RemoteFetch Export(const RemoteRegistryLogin& login, const std::string& computer, const IPv4Address& address,
                   const std::string& root, Deadline deadline, const Cancellation* cancel)
{
    const std::string folder = root + "/" + Folded(computer);
    // An empty netProgram searches for "net"; an empty result means neither was found.
    const std::string program = FindProgram(login.netProgram.empty() ? "net" : login.netProgram, {});
    if (program.empty())
        return Failure(FetchResult::NoNetProgram);
    const SambaLogin auth(login.user, login.domain, login.password);
    // FetchRemoteRegistry has already rejected texts that do not fit, so a negative descriptor
    // here means the memory file could not be made, and errno still holds why.
    if (auth.Descriptor() < 0)
        return Failure(FetchResult::Failed, "the login cannot be handed to net: " + SystemReason(errno));
    const std::string incoming = IncomingFile(folder);
    // The password goes only into the memory file handed as a descriptor; the arguments carry just
    // the path that names it.
    const PipedProgram net{program,
                           {"net", "rpc", "registry", "export", kRemoteUninstallKey, incoming, "--server=" + computer,
                            "--ipaddress=" + AddressText(address), "--port=" + std::to_string(login.port),
                            "--timeout=" + std::to_string(login.timeoutSeconds),
                            std::string("--authentication-file=") + SambaLogin::kPath},
                           SambaEnvironment(),
                           auth.Descriptor()};
    const PipedRun run = RunPiped(net, deadline, cancel);
    // Any run that did not end normally, or ended with a nonzero code, removes its incoming file
    // first, so the kept export stays as it was.
    if (run.end != PipedEnd::Ended || run.exitCode != 0) {
        unlink(incoming.c_str());
        switch (run.end) {
        case PipedEnd::NotStarted:
            return Failure(FetchResult::NoNetProgram);
        case PipedEnd::TimedOut:
            return Failure(FetchResult::Silent);
        case PipedEnd::Cancelled:
            return Failure(FetchResult::Cancelled);
        // A normal end with a nonzero code falls out of the switch, and its output decides the
        // result.
        case PipedEnd::Ended:
            break;
        }
        RemoteFetch fetch;
        fetch.result = ClassifyNetFailure(run.output, fetch.status);
        return fetch;
    }
    auto tree = std::make_shared<RegistryTree>();
    // The incoming file lies in the same folder as the kept one, so rename replaces it in one
    // step. A partial export, or a failed rename, is deleted and reported as Failed.
    if (ReadRegistryExport(incoming, *tree) != ExportRead::Whole ||
        rename(incoming.c_str(), RemoteExportFile(root, computer).c_str()) != 0) {
        unlink(incoming.c_str());
        return Failure(FetchResult::Failed, "net wrote no registry export");
    }
    RemoteFetch fetch;
    fetch.result = FetchResult::Read;
    fetch.tree = std::move(tree);
    return fetch;
}

} // namespace

std::string RemoteRegistryCacheRoot()
{
    return CacheLocationSetting("TAMBERLY_REGISTRY_CACHE", "tamberly/remote-registry");
}

std::string RemoteExportFile(const std::string& cacheRoot, const std::string& computer)
{
    return cacheRoot + "/" + Folded(computer) + "/uninstall.reg";
}

RemoteFetch FetchRemoteRegistry(const RemoteRegistryLogin& login, const std::string& computer,
                                const Cancellation* cancel)
{
    // The clock starts before the checks and the name lookup, which takes no deadline. With a
    // timeout of 5, the probe must answer by now+5 s and `net` must finish by now+7 s, through
    // kDeadlineMargin.
    const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::seconds(login.timeoutSeconds);
    if (!IsComputerName(computer))
        return Failure(FetchResult::NotAComputerName);
    // Checking the texts before any network work gives BadLogin without contacting the host.
    if (!SambaLogin(login.user, login.domain, login.password).Fits())
        return Failure(FetchResult::BadLogin);
    IPv4Address address{};
    if (!LookUpHostAddress(computer, address))
        return Failure(FetchResult::HostNotFound);
    std::string status;
    if (const FetchResult reached = Probe(address, login.port, deadline, cancel, status); reached != FetchResult::Read)
        return Failure(reached, reached == FetchResult::Cancelled ? "" : status);
    const std::string root = login.cacheRoot.empty() ? RemoteRegistryCacheRoot() : login.cacheRoot;
    // Only the computer's own folder is forced private; the root only has to exist.
    if (!MakeFolders(root) || !MakePrivateFolder(root + "/" + Folded(computer)))
        return Failure(FetchResult::Failed, "the cache folder for " + computer + " cannot be made private");
    return Export(login, computer, address, root, deadline + kDeadlineMargin, cancel);
}

FetchResult ClassifyNetFailure(const std::string& output, std::string& status)
{
    // Only the first NT status is taken. In "failed: NT_STATUS_ACCESS_DENIED." the loop stops at
    // '.', giving "NT_STATUS_ACCESS_DENIED".
    const size_t at = output.find("NT_STATUS_");
    // Output with no NT status leaves `status` empty, so only the text checks below can match.
    status.clear();
    if (at != std::string::npos) {
        size_t end = at;
        while (end < output.size() && (std::isupper(static_cast<unsigned char>(output[end])) ||
                                       std::isdigit(static_cast<unsigned char>(output[end])) || output[end] == '_'))
            ++end;
        status = output.substr(at, end - at);
    }
    // Compares whole names, so a longer status such as NT_STATUS_LOGON_FAILURE_X matches none of
    // the names in a list.
    const auto is = [&status](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (status == std::string("NT_STATUS_") + name)
                return true;
        return false;
    };
    if (is({"LOGON_FAILURE", "WRONG_PASSWORD", "NO_SUCH_USER", "ACCOUNT_DISABLED", "ACCOUNT_LOCKED_OUT",
            "ACCOUNT_EXPIRED", "ACCOUNT_RESTRICTION", "PASSWORD_EXPIRED", "PASSWORD_MUST_CHANGE",
            "LOGON_TYPE_NOT_GRANTED", "INVALID_LOGON_HOURS", "INVALID_WORKSTATION", "NO_LOGON_SERVERS",
            "TRUSTED_RELATIONSHIP_FAILURE"}))
        return FetchResult::LoginRefused;
    if (is({"ACCESS_DENIED"}))
        return FetchResult::AccessDenied;
    if (is({"CONNECTION_REFUSED", "PORT_UNREACHABLE"}))
        return FetchResult::ConnectionRefused;
    if (is({"IO_TIMEOUT", "HOST_UNREACHABLE", "NETWORK_UNREACHABLE", "CONNECTION_RESET", "CONNECTION_DISCONNECTED"}))
        return FetchResult::NoAnswer;
    if (is({"BAD_NETWORK_NAME", "BAD_NETWORK_PATH", "INVALID_COMPUTER_NAME"}) ||
        output.find("Unable to find a suitable server") != std::string::npos)
        return FetchResult::HostNotFound;
    // The key is opened once the service answered; before that, the service's pipe is opened.
    if (output.find("registry_openkey failed") != std::string::npos)
        return FetchResult::NoUninstallList;
    // Any mention of "pipe" anywhere in the output counts as a sign that the service's pipe could
    // not be opened.
    if (output.find("pipe") != std::string::npos || is({"OBJECT_NAME_NOT_FOUND", "PIPE_NOT_AVAILABLE"}))
        return FetchResult::NoRemoteRegistry;
    return FetchResult::Failed;
}

RemoteRegistrySource::RemoteRegistrySource(RemoteRegistryLogin login) : login_(std::move(login)) {}

void RemoteRegistrySource::Keep(const std::string& computer, RemoteFetch fetch)
{
    const std::lock_guard lock(mutex_);
    // A second Keep for the same computer, in any case of its name, replaces the first.
    kept_[Folded(computer)] = std::move(fetch);
}

std::shared_ptr<const RegistryTree> RemoteRegistrySource::Load(const std::string& computer, long& failure)
{
    // Set on every path; any null tree, whether from a kept fetch that failed or a live one, then
    // reads as a network path that cannot be found.
    failure = RegError::kBadNetPath;
    {
        const std::lock_guard lock(mutex_);
        // Taking a kept fetch erases it, so each kept fetch serves one Load and the next Load
        // fetches live. The lock is released before that live fetch, so Keep and Load on other
        // threads are not held up by the network.
        if (auto found = kept_.find(Folded(computer)); found != kept_.end()) {
            auto tree = std::move(found->second.tree);
            kept_.erase(found);
            return tree;
        }
    }
    // A live fetch here takes no cancellation, so it runs until it ends or reaches its deadline.
    return FetchRemoteRegistry(login_, computer).tree;
}
