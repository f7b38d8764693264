/*
 * Tests the registry calls against folders of export files. Each computer is a folder under the
 * root that TAMBERLY_REGISTRY_ROOT names, and the .reg files in it are read into one tree. The
 * fixture writes Pc1's software.reg and points the setting at a test folder. Tests connect to a
 * computer, open keys below HKEY_LOCAL_MACHINE, then query or enumerate them and compare Windows
 * status codes. Further tests cover root precedence, added registry sources and exports that read
 * back unchanged.
 */
#include "regfile.h"
#include "registry.h"
#include "testfiles.h"
#include "textcodec.h"
#include "windowsinfo.h"

#include <QString>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The Uninstall key path below HKEY_LOCAL_MACHINE, in the form RegOpenKeyEx takes.
const char* kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The export covers names in mixed case (Zeta, alpha, Beta) and escaped quotes and backslashes in
// text. It also has a dword, a hex(2) list over two lines, a value set and then deleted with =-,
// and a default value @. Gone is added and then deleted with [-...], and UserOnly sits under
// HKEY_CURRENT_USER, so neither may appear in the machine's Uninstall key.
const QString kSoftwareExport = QString::fromUtf8(R"(Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall]

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Zeta]
"DisplayName"="Zeta Tools"

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\alpha]
"DisplayName"="Alpha \"Pro\" C:\\Alpha"
"VersionMajor"=dword:0000001f
"InstallLocation"=hex(2):43,00,3a,00,5c,00,41,00,\
  00,00
"Removed"="x"
"Removed"=-

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Beta]
@="default text"
"DisplayName"="Beta Grün"

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Gone]
"DisplayName"="gone"

[-HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Gone]

[HKEY_CURRENT_USER\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\UserOnly]
"DisplayName"="not the machine's"
)");

// An open key that is closed when the test is done with it.
struct Key {
    // Null while nothing is open, so the destructor only closes handles a call has filled in.
    HKEY handle = nullptr;
    ~Key()
    {
        if (handle)
            RegCloseKey(handle);
    }
};

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeTestFolder(root / "Pc1");
        WriteTestFile(root / "Pc1/software.reg", Utf16WindowsText(kSoftwareExport));
    }

    // Connects to the computer's machine hive and opens Uninstall in it, returning the first
    // status that is not success. The hive handle lives in a local Key and is closed on return,
    // while the subkey stays open in the caller's key.
    long OpenUninstall(const std::string& computer, Key& key)
    {
        Key machine;
        const long connected = RegConnectRegistry(computer, RegistryHive::LocalMachine, &machine.handle);
        if (connected != RegError::kSuccess)
            return connected;
        return RegOpenKeyEx(machine.handle, kUninstall, RegAccess::kRead, &key.handle);
    }

    // The value's bytes read the way callers do: ask with a small buffer, then with the size given.
    std::string ReadValue(HKEY key, const std::string& name, uint32_t* type = nullptr)
    {
        // A dword fits these 4 bytes in one call. Longer values answer kMoreData and set size to
        // the length they need, which sizes the second call's buffer exactly.
        uint8_t small[4];
        uint32_t size = sizeof small;
        long status = RegQueryValueEx(key, name, type, small, &size);
        if (status == RegError::kSuccess)
            return std::string(reinterpret_cast<char*>(small), size);
        EXPECT_EQ(status, RegError::kMoreData) << name;
        std::vector<uint8_t> buffer(size);
        EXPECT_EQ(RegQueryValueEx(key, name, type, buffer.data(), &size), RegError::kSuccess) << name;
        return std::string(buffer.begin(), buffer.end());
    }

    TestFolder root;
    // Declared after root, so root's path exists when the setting is built, and the setting is
    // undone before root is destroyed.
    EnvironmentScope rootSetting{"TAMBERLY_REGISTRY_ROOT", root.path()};
};

TEST_F(RegistryTest, EnumeratesSubkeysInNameOrderUntilNoMoreItems)
{
    Key uninstall;
    // The folder is named Pc1. Later tests connect as "pc1" and "PC1", with or without leading
    // backslashes.
    ASSERT_EQ(OpenUninstall("\\\\PC1", uninstall), RegError::kSuccess);
    std::vector<std::string> names;
    long status;
    // Indices are tried from 0 until a call fails, and the loop checks that the failure is
    // kNoMoreItems rather than an error.
    for (uint32_t index = 0;; ++index) {
        char name[256];
        uint32_t size = sizeof name;
        status = RegEnumKeyEx(uninstall.handle, index, name, &size);
        if (status != RegError::kSuccess)
            break;
        // The returned size is the name's length without its zero byte.
        EXPECT_EQ(size, std::strlen(name));
        names.push_back(name);
    }
    EXPECT_EQ(status, RegError::kNoMoreItems);
    // Names come back in order regardless of case, not in file order: in byte order, Beta and Zeta
    // would come before alpha. Gone is missing because the export deletes it.
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Beta", "Zeta"}));

    char tiny[5];
    uint32_t size = sizeof tiny;
    // Zeta is 4 characters plus a zero, which fits 5 bytes exactly. A size of 4 leaves no room for
    // the zero, so the call answers kMoreData.
    EXPECT_EQ(RegEnumKeyEx(uninstall.handle, 2, tiny, &size), RegError::kSuccess) << "Zeta and its zero fit in 5";
    size = 4;
    EXPECT_EQ(RegEnumKeyEx(uninstall.handle, 2, tiny, &size), RegError::kMoreData);
}

TEST_F(RegistryTest, QueriesValuesAsTheAnsiFunctionsGiveThem)
{
    Key uninstall, alpha, beta;
    ASSERT_EQ(OpenUninstall("pc1", uninstall), RegError::kSuccess);
    // Key names match regardless of case, so ALPHA opens alpha, and a trailing backslash is
    // accepted as on Beta below.
    ASSERT_EQ(RegOpenKeyEx(uninstall.handle, "ALPHA", RegAccess::kQueryValue, &alpha.handle), RegError::kSuccess);
    ASSERT_EQ(RegOpenKeyEx(uninstall.handle, "Beta\\", RegAccess::kRead, &beta.handle), RegError::kSuccess);

    uint32_t type = 0;
    EXPECT_EQ(ReadValue(alpha.handle, "displayname", &type), std::string("Alpha \"Pro\" C:\\Alpha\0", 21));
    EXPECT_EQ(type, RegType::kString);
    // dword:0000001f comes back little-endian as 1f 00 00 00.
    EXPECT_EQ(ReadValue(alpha.handle, "VersionMajor", &type), std::string("\x1f\0\0\0", 4));
    EXPECT_EQ(type, RegType::kDword);
    // The hex(2) bytes are UTF-16 for C:\A and its zero. The ANSI call gives them as 5 single
    // bytes.
    EXPECT_EQ(ReadValue(alpha.handle, "InstallLocation", &type), std::string("C:\\A\0", 5));
    EXPECT_EQ(type, RegType::kExpandString);
    // ü is two bytes in UTF-8, so "Beta Grün" takes 10 bytes, and the zero makes 11.
    EXPECT_EQ(ReadValue(beta.handle, "DisplayName"), std::string("Beta Gr\xC3\xBCn\0", 11));
    // An empty value name reads the default value written as @.
    EXPECT_EQ(ReadValue(beta.handle, ""), std::string("default text\0", 13));

    // With no data buffer, the call only reports the size the value needs.
    uint32_t size = 0;
    EXPECT_EQ(RegQueryValueEx(beta.handle, "DisplayName", nullptr, nullptr, &size), RegError::kSuccess);
    EXPECT_EQ(size, 11u);
    // Removed was set and then deleted with =- in the same key, so it is not found.
    EXPECT_EQ(RegQueryValueEx(alpha.handle, "Removed", nullptr, nullptr, &size), RegError::kFileNotFound);
    EXPECT_EQ(RegQueryValueEx(alpha.handle, "NoSuchValue", nullptr, nullptr, &size), RegError::kFileNotFound);
}

TEST_F(RegistryTest, RefusesWhatWindowsRefuses)
{
    Key machine, opened;
    ASSERT_EQ(RegConnectRegistry("\\\\PC1", RegistryHive::LocalMachine, &machine.handle), RegError::kSuccess);
    struct Case {
        const char* name;
        std::string path;
        uint32_t access;
        long status;
    };
    // Export snapshots cannot be opened for full access, and an empty part between two backslashes
    // is a bad path rather than a missing key.
    const Case cases[] = {
        {"deleted key", std::string(kUninstall) + "\\Gone", RegAccess::kRead, RegError::kFileNotFound},
        {"key of another hive", std::string(kUninstall) + "\\UserOnly", RegAccess::kRead, RegError::kFileNotFound},
        {"missing key", "SYSTEM\\Marlowby", RegAccess::kRead, RegError::kFileNotFound},
        {"empty inner part", "SOFTWARE\\\\Microsoft", RegAccess::kRead, RegError::kBadPathName},
        {"full access to a snapshot", kUninstall, RegAccess::kAllAccess, RegError::kAccessDenied},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegOpenKeyEx(machine.handle, c.path, c.access, &opened.handle), c.status) << c.name;

    // PC2 has no folder. A name of .. must not reach the folder above the root.
    EXPECT_EQ(RegConnectRegistry("\\\\PC2", RegistryHive::LocalMachine, &opened.handle), RegError::kBadNetPath);
    EXPECT_EQ(RegConnectRegistry("\\\\..", RegistryHive::LocalMachine, &opened.handle), RegError::kBadNetPath);

    HKEY closed = nullptr;
    // An empty path opens the hive's own root as a new handle.
    ASSERT_EQ(RegOpenKeyEx(machine.handle, "", RegAccess::kRead, &closed), RegError::kSuccess);
    EXPECT_EQ(RegCloseKey(closed), RegError::kSuccess);
    // Once a handle is closed, every later call with it is refused, a second close included.
    EXPECT_EQ(RegCloseKey(closed), RegError::kInvalidHandle);
    EXPECT_EQ(RegQueryValueEx(closed, "x", nullptr, nullptr, nullptr), RegError::kInvalidHandle);
    EXPECT_EQ(RegOpenKeyEx(nullptr, "x", RegAccess::kRead, &opened.handle), RegError::kInvalidHandle);
}

TEST_F(RegistryTest, ReadsEveryExportOfTheComputerInNameOrder)
{
    // An ANSI export in the older format, written later than the UTF-16 one: its value wins.
    const std::string older = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion"
                              "\\Uninstall\\Zeta]\r\n\"DisplayName\"=\"Z\xE9ta\"\r\n"
                              "\"Path\"=hex(2):43,3a,00\r\n";
    // zz-later.reg sorts after software.reg by name, so it is read after it and its Zeta values
    // replace those read before. Its Windows-1252 E9 comes out as UTF-8 C3 A9. In this ANSI format
    // a hex(2) list holds single bytes, so 43 3a 00 gives C: and a zero.
    WriteTestFile(root / "Pc1/zz-later.reg", older);
    // Only .reg files are read, so the key X in notes.txt never reaches the tree.
    WriteTestFile(root / "Pc1/notes.txt", "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\X]\n");

    Key uninstall, zeta, notes;
    ASSERT_EQ(OpenUninstall("PC1", uninstall), RegError::kSuccess);
    ASSERT_EQ(RegOpenKeyEx(uninstall.handle, "Zeta", RegAccess::kRead, &zeta.handle), RegError::kSuccess);
    EXPECT_EQ(ReadValue(zeta.handle, "DisplayName"), std::string("Z\xC3\xA9ta\0", 6));
    EXPECT_EQ(ReadValue(zeta.handle, "Path"), std::string("C:\0", 3));

    Key machine;
    ASSERT_EQ(RegConnectRegistry("PC1", RegistryHive::LocalMachine, &machine.handle), RegError::kSuccess);
    EXPECT_EQ(RegOpenKeyEx(machine.handle, "X", RegAccess::kRead, &notes.handle), RegError::kFileNotFound);
}

TEST_F(RegistryTest, AnEmptyNameIsThisComputer)
{
    // An empty computer name is looked up in the folder named after this computer.
    MakeTestFolder(root / GetComputerName());
    WriteTestFile(root / (GetComputerName() + "/product.reg"),
                  "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SYSTEM\\Marlowby]\n"
                  "\"InstallPath\"=\"/opt/marlowby\"\n");
    Key machine, product;
    ASSERT_EQ(RegConnectRegistry("", RegistryHive::LocalMachine, &machine.handle), RegError::kSuccess);
    ASSERT_EQ(RegOpenKeyEx(machine.handle, "SYSTEM\\Marlowby\\", RegAccess::kRead, &product.handle),
              RegError::kSuccess);
    EXPECT_EQ(ReadValue(product.handle, "InstallPath"), std::string("/opt/marlowby\0", 14));
}

TEST_F(RegistryTest, AKeyTooDeepIsNamedOnStandardErrorAndTheRestIsRead)
{
    std::string deep = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE";
    for (int level = 0; level < 600; ++level)
        deep += "\\k";
    WriteTestFile(root / "Pc1/deep.reg", deep + "]\n\"v\"=\"x\"\n");

    ::testing::internal::CaptureStderr();
    Key uninstall, zeta;
    // The exports are read during this connect, so standard error is captured around it.
    const long status = OpenUninstall("PC1", uninstall);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(status, RegError::kSuccess);
    EXPECT_EQ(RegOpenKeyEx(uninstall.handle, "Zeta", RegAccess::kRead, &zeta.handle), RegError::kSuccess);
    EXPECT_NE(said.find(root / "Pc1/deep.reg" + ", line 3: the key is nested more than 512 levels deep"),
              std::string::npos)
        << said;
}

// Another source (a live reader of remote registries, say) answers for the computers that have no
// export folder; the callers see the same keys either way.
TEST_F(RegistryTest, AnotherSourceAnswersForComputersWithoutExports)
{
    // Records each name it is asked for and answers only for remote-pc, matched after
    // FoldRegistryName. Any other computer gets nullptr, which means this source has nothing for
    // it.
    class OneComputer : public RegistrySource {
    public:
        std::shared_ptr<const RegistryTree> Load(const std::string& computer, long&) override
        {
            asked.push_back(computer);
            if (FoldRegistryName(computer) != "remote-pc")
                return nullptr;
            auto tree = std::make_shared<RegistryTree>();
            ParseRegistryExport(MakeRegistryExport({{"HKEY_LOCAL_MACHINE\\SOFTWARE\\Live", {{"Seen", "yes"}}}}), *tree);
            return tree;
        }
        std::vector<std::string> asked;
    };
    auto live = std::make_shared<OneComputer>();
    AddRegistrySource(live);
    Key remote, pc1, key;
    // PC1 has an export folder, so this source is never asked about it.
    EXPECT_EQ(RegConnectRegistry("\\\\PC1", RegistryHive::LocalMachine, &pc1.handle), RegError::kSuccess);
    ASSERT_EQ(RegConnectRegistry("\\\\Remote-PC", RegistryHive::LocalMachine, &remote.handle), RegError::kSuccess);
    ASSERT_EQ(RegOpenKeyEx(remote.handle, "SOFTWARE\\Live", RegAccess::kRead, &key.handle), RegError::kSuccess);
    EXPECT_EQ(ReadValue(key.handle, "Seen"), std::string("yes\0", 4));
    RemoveRegistrySource(live);
    Key gone;
    // With the source removed, Remote-PC has neither a folder nor a source, so the name is refused
    // as a bad network path.
    EXPECT_EQ(RegConnectRegistry("Remote-PC", RegistryHive::LocalMachine, &gone.handle), RegError::kBadNetPath);
    // The source received the name without its leading backslashes but with its case kept, and
    // only once.
    EXPECT_EQ(live->asked, std::vector<std::string>{"Remote-PC"})
        << "exports come first; a removed source is not asked";
}

TEST(RegistryRoot, TheSettingWinsOverTheFallbackWhichWinsOverTheDataFolder)
{
    // The fallback is set through a global function, so it is cleared when this test ends to keep
    // later tests from seeing it.
    struct ForgetFallback {
        ~ForgetFallback() { SetRegistryRootFallback(""); }
    } forget;
    // With the setting empty and no fallback, the root is tamberly/registry under XDG_DATA_HOME:
    // /data/tamberly/registry.
    EnvironmentScope data{"XDG_DATA_HOME", "/data"};
    {
        EnvironmentScope unset{"TAMBERLY_REGISTRY_ROOT", ""};
        EXPECT_EQ(RegistryRoot(), "/data/tamberly/registry");
        SetRegistryRootFallback("/club/registry");
        EXPECT_EQ(RegistryRoot(), "/club/registry");
        EnvironmentScope set{"TAMBERLY_REGISTRY_ROOT", "/exports"};
        EXPECT_EQ(RegistryRoot(), "/exports");
    }
}

TEST(RegistryExport, WritesWhatTheReaderReadsBack)
{
    // Quotes, a backslash, #, brackets, and two-byte and four-byte UTF-8 characters, all of which
    // the export must write in a form the reader gives back unchanged.
    const std::string text = "O'Brien \"Pro\" C:\\Tools #1 [x64] Gr\xC3\xBCn \xF0\x9F\x8F\x8A";
    const std::string bytes =
        MakeRegistryExport({{"HKEY_LOCAL_MACHINE\\SOFTWARE\\A\\B", {{"", "default"}, {"Name", text}}}});
    // FF FE, then W, i and n as UTF-16 little-endian code units.
    ASSERT_TRUE(bytes.starts_with("\xFF\xFEW\0i\0n\0"));
    // The \r\n found is the blank line right after the version line, so it sits at that line's
    // length. The key header and the default value as @ follow it.
    EXPECT_EQ(Utf16LeToUtf8(bytes.substr(2)).find("\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A\\B]\r\n@=\"default\"\r\n"),
              std::string("Windows Registry Editor Version 5.00\r\n").size());
    RegistryTree tree;
    ASSERT_EQ(ParseRegistryExport(bytes, tree), ExportRead::Whole);
    // The lookups are in lower case and still find the keys written as SOFTWARE\A\B.
    const RegistryNode* key = tree.localMachine.Child("software")->Child("a")->Child("b");
    ASSERT_TRUE(key);
    const auto& value = key->values.at("name").data;
    EXPECT_EQ(std::string(value.begin(), value.end()), text + std::string(1, '\0'));
    // Converting to UTF-16 and back must give the same UTF-8 text.
    EXPECT_EQ(Utf16LeToUtf8(Utf8ToUtf16Le(text)), text);
}

} // namespace
