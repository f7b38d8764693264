// Reading computers' registries live through Samba's `net`, against a private smbd on loopback.

#include "remoteregistry.h"
#include "sambasuite.h"
#include "testfiles.h"

#include <atomic>
#include <dirent.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

// The Uninstall key in the short HKLM form.
const std::string kUninstall = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// ----- What net's words say ---------------------------------------------------------------------

struct NetOutputCase {
    const char* name;
    const char* output;
    FetchResult result;
    // The NT_STATUS word found in the output, or empty when the output has none.
    const char* status;
};

class NetOutput : public ::testing::TestWithParam<NetOutputCase> {};

TEST_P(NetOutput, NamesTheReasonAndTheStatus)
{
    std::string status;
    // Reads net's text output and returns the reason for the failure, setting status as a side
    // result.
    EXPECT_EQ(ClassifyNetFailure(GetParam().output, status), GetParam().result);
    EXPECT_EQ(status, GetParam().status);
}

// The same NT_STATUS_OBJECT_NAME_NOT_FOUND means different things by where it appears. After the
// winreg pipe fails to open, it means no remote registry service. After registry_openkey, it means
// no uninstall list. Outputs that carry no NT_STATUS word leave status empty.
const NetOutputCase kNetOutputs[] = {
    {"WrongPassword",
     "Could not connect to server 10.0.0.5\nThe username or password was not correct.\n"
     "Connection failed: NT_STATUS_LOGON_FAILURE\n",
     FetchResult::LoginRefused, "NT_STATUS_LOGON_FAILURE"},
    {"LockedAccount", "Connection failed: NT_STATUS_ACCOUNT_LOCKED_OUT\n", FetchResult::LoginRefused,
     "NT_STATUS_ACCOUNT_LOCKED_OUT"},
    {"NotAnAdministrator", "Could not initialise pipe winreg. Error was NT_STATUS_ACCESS_DENIED\n",
     FetchResult::AccessDenied, "NT_STATUS_ACCESS_DENIED"},
    {"KeyAccessDenied", "registry_openkey failed: NT_STATUS_ACCESS_DENIED\n", FetchResult::AccessDenied,
     "NT_STATUS_ACCESS_DENIED"},
    {"RemoteRegistryStopped", "Could not initialise pipe winreg. Error was NT_STATUS_OBJECT_NAME_NOT_FOUND\n",
     FetchResult::NoRemoteRegistry, "NT_STATUS_OBJECT_NAME_NOT_FOUND"},
    {"NoRpcServicesAtAll", "Could not initialise lsa pipe\n", FetchResult::NoRemoteRegistry, ""},
    {"NoUninstallKey", "registry_openkey failed: NT_STATUS_OBJECT_NAME_NOT_FOUND\n", FetchResult::NoUninstallList,
     "NT_STATUS_OBJECT_NAME_NOT_FOUND"},
    {"PortClosed", "Connection failed: NT_STATUS_CONNECTION_REFUSED\n", FetchResult::ConnectionRefused,
     "NT_STATUS_CONNECTION_REFUSED"},
    {"SwitchedOff", "Connection failed: NT_STATUS_IO_TIMEOUT\n", FetchResult::NoAnswer, "NT_STATUS_IO_TIMEOUT"},
    {"NoRoute", "Connection failed: NT_STATUS_HOST_UNREACHABLE\n", FetchResult::NoAnswer, "NT_STATUS_HOST_UNREACHABLE"},
    {"NameNotFound", "Unable to find a suitable server for domain CLUBNET\n", FetchResult::HostNotFound, ""},
    {"SomethingElse", "Connection failed: NT_STATUS_INTERNAL_ERROR\n", FetchResult::Failed, "NT_STATUS_INTERNAL_ERROR"},
};

INSTANTIATE_TEST_SUITE_P(Samba, NetOutput, ::testing::ValuesIn(kNetOutputs),
                         [](const auto& info) { return std::string(info.param.name); });

// ----- What net writes is read ------------------------------------------------------------------

TEST(NetExport, HklmKeyNamesAndUtf8WithItsCodingTrailerAreRead)
{
    // net writes HKLM for HKEY_LOCAL_MACHINE and writes text as UTF-8 without a mark. It ends with
    // a trailer of ; comment lines, and here a key name holds brackets of its own inside the
    // header.
    const std::string bytes = "Windows Registry Editor Version 5.00\n\n"
                              "[HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall]\n\n"
                              "[HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Grün [1]]\n"
                              "\"DisplayName\"=\"O'Brien's #1 \\\"Grün\\\"\"\n"
                              ";Local Variables:\n;coding: UTF-8\n;End:\n";
    RegistryTree tree;
    ASSERT_EQ(ParseRegistryExport(bytes, tree), ExportRead::Whole);
    const RegistryNode* uninstall = tree.localMachine.Child("SOFTWARE")->Child("Microsoft")->Child("Windows");
    uninstall = uninstall->Child("CurrentVersion")->Child("Uninstall");
    // The lower-case lookup finds Grün [1]. It lowers the G and keeps the ü and the brackets.
    ASSERT_TRUE(uninstall && uninstall->Child("grün [1]"));
    const auto& data = uninstall->Child("grün [1]")->values.at("displayname").data;
    // The escaped quotes come back as plain quotes, with the zero byte after the text.
    EXPECT_EQ(std::string(data.begin(), data.end()), std::string("O'Brien's #1 \"Grün\"") + '\0');
}

// ----- Against a real server --------------------------------------------------------------------

std::string FileText(const std::string& path) { return ReadTestFile(path).value_or(""); }

// Every file under `folder`, with its bytes.
std::string AllFileBytes(const std::string& folder)
{
    // Joins the bytes of every regular file, at any depth, so one search covers the whole cache.
    std::string bytes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            bytes += FileText(entry.path().string());
    return bytes;
}

class LiveRegistry : public SambaSuite<::testing::Test> {
protected:
    void SetUp() override
    {
        SambaSuite::SetUp();
        // AddUninstallEntries returns an empty string on success and an error text otherwise.
        ASSERT_EQ(server->AddUninstallEntries({{"Alpha", "O'Brien's Grün #1 [beta]"}, {"Beta", "Zoom"}}), "");
    }

    RemoteRegistryLogin Login() const
    {
        RemoteRegistryLogin login;
        login.user = server->User();
        login.domain = server->Workgroup();
        login.password = server->Password();
        login.port = server->Port();
        login.cacheRoot = cache.path();
        return login;
    }
    // Where the fetch keeps its copy of a computer's export under the cache root.
    std::string Exported(const std::string& computer) const { return RemoteExportFile(cache.path(), computer); }

    TestFolder cache;
    TestFolder temporary;
    // TMPDIR points into a test folder, so the tests can see that the fetch leaves nothing there.
    EnvironmentScope tmpdir{"TMPDIR", temporary.path()};
};

TEST_F(LiveRegistry, ReadsTheUninstallListIntoAPrivateCacheAndLeavesNoLoginBehind)
{
    const RemoteFetch fetch = FetchRemoteRegistry(Login(), "127.0.0.1");
    ASSERT_EQ(fetch.result, FetchResult::Read) << fetch.status;
    RegistryTree fromCache;
    ASSERT_EQ(ReadRegistryExport(Exported("127.0.0.1"), fromCache), ExportRead::Whole);
    // The tree returned and the export read back from the cache must both hold the same
    // DisplayName with its zero byte.
    for (const RegistryTree* tree : {fetch.tree.get(), static_cast<const RegistryTree*>(&fromCache)}) {
        const RegistryNode* alpha = tree->localMachine.Child("software")->Child("microsoft")->Child("windows");
        alpha = alpha->Child("currentversion")->Child("uninstall")->Child("alpha");
        ASSERT_TRUE(alpha);
        const auto& data = alpha->values.at("displayname").data;
        EXPECT_EQ(std::string(data.begin(), data.end()), std::string("O'Brien's Grün #1 [beta]") + '\0');
    }
    // Only the owner may enter the computer's cache folder.
    EXPECT_EQ(PermissionsOf(cache / "127.0.0.1") & 0777, 0700u);
    EXPECT_EQ(FolderNames(cache / "127.0.0.1"), std::vector<std::string>{"uninstall.reg"});
    EXPECT_EQ(FolderNames(temporary.path()), std::vector<std::string>{}) << "the login's folder is removed";
}

struct FailedFetchCase {
    const char* name;
    // Alters the working login or computer name so that the fetch fails. closedPort is a port that
    // refuses connections.
    std::function<void(RemoteRegistryLogin&, std::string& computer, int closedPort)> change;
    FetchResult result;
};

class FailedFetch : public LiveRegistry, public ::testing::WithParamInterface<FailedFetchCase> {};

TEST_P(FailedFetch, GivesItsReasonAndKeepsTheLastGoodExport)
{
    // A successful first fetch leaves an export in the cache, which the failed fetch must not
    // touch.
    ASSERT_EQ(FetchRemoteRegistry(Login(), "127.0.0.1").result, FetchResult::Read);
    const std::string lastGood = FileText(Exported("127.0.0.1"));
    ASSERT_NE(lastGood, "");
    RemoteRegistryLogin login = Login();
    std::string computer = "127.0.0.1";
    // The refusing port stays open for the whole test, so its number cannot be taken by something
    // else.
    const RefusingPort closed;
    GetParam().change(login, computer, closed.Port());

    const RemoteFetch fetch = FetchRemoteRegistry(login, computer);
    EXPECT_EQ(fetch.result, GetParam().result) << fetch.status;
    EXPECT_EQ(fetch.tree, nullptr);
    // After the failure, the last good export is byte for byte the same, and no other file is left
    // in the cache or TMPDIR.
    EXPECT_EQ(FileText(Exported("127.0.0.1")), lastGood);
    EXPECT_EQ(FolderNames(cache / "127.0.0.1"), std::vector<std::string>{"uninstall.reg"});
    EXPECT_EQ(FolderNames(temporary.path()), std::vector<std::string>{});
}

// A name starting with -- could be taken by net as an option, and ../ reaches outside the
// computer's cache folder, so both are NotAComputerName. A user holding a line break followed by
// "password = x" and a password starting with a blank are both BadLogin.
const FailedFetchCase kFailedFetches[] = {
    {"WrongPassword", [](RemoteRegistryLogin& l, std::string&, int) { l.password = "not it"; },
     FetchResult::LoginRefused},
    {"ClosedPort", [](RemoteRegistryLogin& l, std::string&, int port) { l.port = port; },
     FetchResult::ConnectionRefused},
    {"UnknownHost", [](RemoteRegistryLogin&, std::string& c, int) { c = "no-such-host.invalid"; },
     FetchResult::HostNotFound},
    {"NameLikeAnOption", [](RemoteRegistryLogin&, std::string& c, int) { c = "--configfile=/etc/passwd"; },
     FetchResult::NotAComputerName},
    {"NameLikeAPath", [](RemoteRegistryLogin&, std::string& c, int) { c = "../127.0.0.1"; },
     FetchResult::NotAComputerName},
    {"LineBreakInTheUser", [](RemoteRegistryLogin& l, std::string&, int) { l.user += "\npassword = x"; },
     FetchResult::BadLogin},
    {"PasswordBeginningWithABlank", [](RemoteRegistryLogin& l, std::string&, int) { l.password = " " + l.password; },
     FetchResult::BadLogin},
};

INSTANTIATE_TEST_SUITE_P(Live, FailedFetch, ::testing::ValuesIn(kFailedFetches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LiveRegistry, AServerWithoutItsRpcServicesHasNoRemoteRegistry)
{
    PrivateSambaServer::Options options;
    // The server runs without its RPC services, so the fetch must report NoRemoteRegistry. It uses
    // the bare server's own port and password.
    options.rpcServices = false;
    const PrivateSambaServer bare(options);
    ASSERT_EQ(bare.Error(), "");
    RemoteRegistryLogin login = Login();
    login.port = bare.Port();
    login.password = bare.Password();
    const RemoteFetch fetch = FetchRemoteRegistry(login, "127.0.0.1");
    EXPECT_EQ(fetch.result, FetchResult::NoRemoteRegistry) << fetch.status;
}

// The command lines and environments of every process, read over and over while `net` runs.
class ProcessWatch {
public:
    explicit ProcessWatch(std::string secret) : secret_(std::move(secret))
    {
        // The watching thread starts with the object and loops over /proc until Stop is called.
        thread_ = std::thread([this] {
            while (!done_)
                Look();
        });
    }
    ~ProcessWatch() { Stop(); }
    void Stop()
    {
        // After the join, joinable is false, so the destructor's call to Stop does not join again.
        done_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    bool SawNet() const { return sawNet_; }
    // leak_ is written by the watching thread without any atomic, so it is read only after Stop
    // has joined that thread.
    const std::string& Leak() const { return leak_; }

private:
    void Look()
    {
        DIR* proc = opendir("/proc");
        if (!proc)
            return;
        while (const dirent* entry = readdir(proc)) {
            // Only numbered entries in /proc are processes.
            if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0])))
                continue;
            const std::string base = std::string("/proc/") + entry->d_name;
            const std::string commandLine = FileText(base + "/cmdline");
            // cmdline separates arguments with zero bytes. The 20 bytes include the zero after
            // export, so export must be a whole argument that follows rpc and registry.
            if (commandLine.find(std::string("rpc\0registry\0export", 20)) != std::string::npos)
                sawNet_ = true;
            // Both the command line and the environment are searched for the secret, and leak_
            // keeps the last path where it was found.
            for (const char* part : {"/cmdline", "/environ"})
                if ((std::string(part) == "/cmdline" ? commandLine : FileText(base + part)).find(secret_) !=
                    std::string::npos)
                    leak_ = base + part;
        }
        closedir(proc);
    }

    std::string secret_;
    std::atomic<bool> done_{false};
    std::atomic<bool> sawNet_{false};
    std::string leak_;
    std::thread thread_;
};

TEST_F(LiveRegistry, ThePasswordIsOnNoCommandLineInNoEnvironmentAndNotInTheCache)
{
    ProcessWatch watch(server->Password());
    RemoteFetch fetch;
    // Until the watch has seen net run at least once, so that it looked while the password was in use.
    for (int tries = 0; tries < 20 && !watch.SawNet(); ++tries)
        fetch = FetchRemoteRegistry(Login(), "127.0.0.1");
    watch.Stop();
    EXPECT_EQ(fetch.result, FetchResult::Read) << fetch.status;
    EXPECT_TRUE(watch.SawNet());
    EXPECT_EQ(watch.Leak(), "");
    // No file in the cache may hold the password.
    EXPECT_EQ(AllFileBytes(cache.path()).find(server->Password()), std::string::npos);
}

TEST_F(LiveRegistry, AComputerThatCannotBeReadIsNotReadFromItsExportFilesEither)
{
    TestFolder exports;
    const EnvironmentScope root("TAMBERLY_REGISTRY_ROOT", exports.path());
    MakeTestFolder(exports / "127.0.0.1");
    // An export of the Uninstall key alone, enough for the connection to succeed once the source
    // is removed.
    WriteTestFile(exports / "127.0.0.1/old.reg", "Windows Registry Editor Version 5.00\n\n[" + kUninstall + "]\n");
    RemoteRegistryLogin login = Login();
    login.password = "not it";
    auto source = std::make_shared<RemoteRegistrySource>(login);

    AddRegistrySource(source);
    HKEY key = nullptr;
    EXPECT_EQ(RegConnectRegistry("\\\\127.0.0.1", RegistryHive::LocalMachine, &key), RegError::kBadNetPath);
    RemoveRegistrySource(source);
    ASSERT_EQ(RegConnectRegistry("\\\\127.0.0.1", RegistryHive::LocalMachine, &key), RegError::kSuccess)
        << "the export is there for a registry without live reading";
    RegCloseKey(key);
}

} // namespace

namespace {

// ----- A computer that takes the connection and never answers -----------------------------------

class HangingComputer : public ::testing::Test {
protected:
    RemoteRegistryLogin Login(int timeoutSeconds) const
    {
        RemoteRegistryLogin login;
        login.user = "ANNA";
        login.password = "Corn'flower #7";
        login.port = silent.Port();
        // The timeout is given in whole seconds.
        login.timeoutSeconds = timeoutSeconds;
        login.cacheRoot = cache.path();
        return login;
    }

    // Accepts connections and never answers. A port of 0 means it could not open one, which each
    // test checks first.
    SilentPort silent;
    TestFolder cache;
    TestFolder temporary;
    EnvironmentScope tmpdir{"TMPDIR", temporary.path()};
};

TEST_F(HangingComputer, TheTimeoutBoundsTheWholeFetch)
{
    ASSERT_NE(silent.Port(), 0);
    const auto started = std::chrono::steady_clock::now();
    const RemoteFetch fetch = FetchRemoteRegistry(Login(1), "127.0.0.1");
    const auto took = std::chrono::steady_clock::now() - started;
    // With a 1-second timeout, the whole fetch must end as Silent.
    EXPECT_EQ(fetch.result, FetchResult::Silent) << fetch.status;
    // One second and the margin for starting net; net itself would go on for 20 s.
    EXPECT_LT(took, std::chrono::seconds(5));
    // Even a fetch that timed out must leave no folder in TMPDIR.
    EXPECT_EQ(FolderNames(temporary.path()), std::vector<std::string>{});
}

TEST_F(HangingComputer, CancellingEndsTheFetchAtOnceAndLeavesNoNet)
{
    ASSERT_NE(silent.Port(), 0);
    Cancellation cancel;
    ProcessWatch watch("Corn'flower #7");
    // Cancels once the watch has seen net running, or after 30 seconds at most, so the
    // cancellation lands while net is running.
    std::thread canceller([&cancel, &watch] {
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!watch.SawNet() && std::chrono::steady_clock::now() < bound)
            std::this_thread::yield();
        cancel.Cancel();
    });
    const auto started = std::chrono::steady_clock::now();
    // The timeout is 60 seconds, so only the cancellation can end the fetch within the 30-second
    // check below.
    const RemoteFetch fetch = FetchRemoteRegistry(Login(60), "127.0.0.1", &cancel);
    const auto took = std::chrono::steady_clock::now() - started;
    canceller.join();
    watch.Stop();
    EXPECT_TRUE(watch.SawNet());
    EXPECT_EQ(fetch.result, FetchResult::Cancelled);
    EXPECT_LT(took, std::chrono::seconds(30)) << "the timeout is a minute";
    // The password must not appear in the command line or environment of the net that hung either.
    EXPECT_EQ(watch.Leak(), "");
}

} // namespace
