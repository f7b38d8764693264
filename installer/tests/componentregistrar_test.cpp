/*
 * Tests CComponentRegistrar against test libraries and the registration helper program: every
 * outcome must give the RegSvr32 wording, caption and icon, show no box when silent, and leave in
 * the log named by QUORREL_TEST_REGISTRATION_LOG what the library's entry noted. CapturedMessages
 * stands in for the message boxes, and each test gets a fresh folder.
 */
#include "capturedmessages.h"
#include "componentregistrar.h"
#include "filereplacement.h"
#include "testfiles.h"

#include <chrono>
#include <gtest/gtest.h>

namespace quorrel {

namespace {

class RegistrarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteTestFile(folder / "Broken.dll", "this is not a library");
        ReplaceFile(NO_ENTRY_LIBRARY, folder / "NoEntry.OCX");
        ReplaceFile(NO_ENTRY_LIBRARY, folder / "NoEntry.so");
    }
    TestFolder folder;
    std::string registered = folder / "registered.txt";
    EnvironmentScope registrationLog{"QUORREL_TEST_REGISTRATION_LOG", registered};
};

struct RegistrationCase {
    const char* name;
    const char* library; // a path, or a name in the test's folder
    bool failed;
    const char* message; // when not silent; {lib} stands for the library's path
    MessageIcon icon;
    const char* log; // what the library's entry noted, {lib} as above
    // Defaults used by most cases; the last two cases swap in a missing program or a 300 ms limit.
    const char* registrationProgram = REGISTRATION_PROGRAM;
    std::chrono::milliseconds timeLimit = std::chrono::seconds(60);
};

std::string WithLibrary(std::string text, const std::string& library)
{
    // Searching resumes after the inserted path, so a path that itself contains {lib} is not
    // replaced again.
    for (auto at = text.find("{lib}"); at != std::string::npos; at = text.find("{lib}", at + library.size()))
        text.replace(at, 5, library);
    return text;
}

class RegistrarOutcomeTest : public RegistrarTest, public ::testing::WithParamInterface<RegistrationCase> {
protected:
    std::string Library() const
    {
        const std::string library = GetParam().library;
        // Names starting with '/' are built libraries used as given; others are resolved in the
        // test folder.
        return library.front() == '/' ? library : folder / library;
    }
};

TEST_P(RegistrarOutcomeTest, ReportsTheOutcomeInTheToolsWords)
{
    const RegistrationCase& c = GetParam();
    CComponentRegistrar registrar(c.registrationProgram, c.timeLimit);
    {
        CapturedMessages messages;
        EXPECT_EQ(registrar.Register(Library(), true), c.failed);
        EXPECT_TRUE(messages.shown.empty()) << "silent shows nothing";
    }
    CapturedMessages messages;
    EXPECT_EQ(registrar.Register(Library(), false), c.failed);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, WithLibrary(c.message, Library()));
    EXPECT_EQ(messages.shown[0].caption, "RegSvr32");
    EXPECT_EQ(messages.shown[0].icon, c.icon);
    // value_or("") reads a log the entry never created as empty, matching the cases that expect
    // nothing noted.
    EXPECT_EQ(ReadTestFile(registered).value_or(""), WithLibrary(c.log, Library()));
}

// Register returns true on failure. Only entries that ran leave log lines; a missing entry, an
// unloadable file, a missing helper program or an entry that outlasts the time limit leave none.
const RegistrationCase kRegistrationCases[] = {
    {"EntryReturnsZero", REGISTERS_FINE_LIBRARY, false, "DllRegisterServer in {lib} succeeded.",
     MessageIcon::Information, "register {lib}\nregister {lib}\n"},
    {"EntryReturnsANegativeValue", REGISTRATION_FAILS_LIBRARY, true, "DllRegisterServer in {lib} failed.",
     MessageIcon::Warning, "register {lib}\nregister {lib}\n"},
    {"EntryThrowsSomethingThatIsNotAStdException", THROWING_LIBRARY, true, "DllRegisterServer in {lib} failed.",
     MessageIcon::Warning, "register {lib}\nregister {lib}\n"},
    {"NoEntryWithAnOcxName", "NoEntry.OCX", true,
     "{lib} was loaded, but the DllRegisterServer entry point was not found.\n\nDllRegisterServer may not be "
     "exported, or a corrupt version of {lib} may be in memory. Consider using PView to detect and remove it.",
     MessageIcon::Warning, ""},
    {"NoEntryWithAnotherName", "NoEntry.so", true,
     "{lib} was loaded, but the DllRegisterServer entry point was not found.\n\n{lib} does not appear to be a .DLL "
     "or .OCX file.",
     MessageIcon::Warning, ""},
    {"NotALibrary", "Broken.dll", true, "LoadLibrary(\"{lib}\") failed.\nGetLastError returns 0x000000c1.",
     MessageIcon::Warning, ""},
    {"Missing", "Missing.dll", true, "LoadLibrary(\"{lib}\") failed.\nGetLastError returns 0x0000007e.",
     MessageIcon::Warning, ""},
    {"RegistrationProgramMissing", REGISTERS_FINE_LIBRARY, true, "OleInitialize failed.", MessageIcon::Warning, "",
     "/nonexistent/quorrel-register"},
    {"EntryNeverReturns", NEVER_RETURNS_LIBRARY, true, "DllRegisterServer in {lib} failed.", MessageIcon::Warning, "",
     REGISTRATION_PROGRAM, std::chrono::milliseconds(300)},
};

INSTANTIATE_TEST_SUITE_P(Outcomes, RegistrarOutcomeTest, ::testing::ValuesIn(kRegistrationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistrarTest, UnregisterRunsTheRemovalEntry)
{
    CComponentRegistrar registrar(REGISTRATION_PROGRAM);
    CapturedMessages messages;
    EXPECT_FALSE(registrar.Unregister(REGISTERS_FINE_LIBRARY, true));
    // Unregister also returns true on failure: the entry-less library fails and adds nothing, so
    // the log holds just the one line.
    EXPECT_TRUE(registrar.Unregister(folder / "NoEntry.OCX", true));
    EXPECT_EQ(ReadTestFile(registered), std::string("unregister ") + REGISTERS_FINE_LIBRARY + "\n");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RegistrarTest, ConsoleOutputWritesTheLineEvenWhenSilent)
{
    CComponentRegistrar registrar(REGISTRATION_PROGRAM);
    registrar.SetConsole(true);
    CapturedMessages messages;
    testing::internal::CaptureStdout();
    registrar.Register(REGISTERS_FINE_LIBRARY, true);
    // Console output goes to standard output with a "RegSvr32: " prefix and a blank line after it,
    // even though the silent flag keeps the box from showing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("RegSvr32: DllRegisterServer in ") + REGISTERS_FINE_LIBRARY + " succeeded.\n\n");
    EXPECT_TRUE(messages.shown.empty());
}

TEST(RegistrationTimeLimit, ComesFromItsSettingInSeconds)
{
    struct Case {
        const char* setting;
        std::chrono::milliseconds limit;
    };
    // Seconds, fractions allowed: "0.25" gives 250 ms; empty, zero, negative and non-numeric
    // settings all fall back to 60 s.
    const Case cases[] = {{"", std::chrono::seconds(60)},           {"5", std::chrono::seconds(5)},
                          {"0.25", std::chrono::milliseconds(250)}, {"0", std::chrono::seconds(60)},
                          {"-3", std::chrono::seconds(60)},         {"soon", std::chrono::seconds(60)}};
    for (const auto& c : cases) {
        EnvironmentScope setting("QUORREL_REGISTRATION_TIMEOUT", c.setting);
        testing::internal::CaptureStderr();
        EXPECT_EQ(RegistrationTimeLimit(), c.limit) << '"' << c.setting << '"';
        // Whatever the lookup writes to standard error is captured and discarded.
        testing::internal::GetCapturedStderr();
    }
}

TEST(CComponentRegistrarText, ReplacesOnlyPercentOneAndTwo)
{
    // The entry name is put in whole; its own "%2" and "%" stay as written and are not treated as
    // placeholders.
    EXPECT_EQ(CComponentRegistrar::MessageText(10, "%2 50%", "lib"), "%2 50% in lib failed.");
    CComponentRegistrar registrar;
    CapturedMessages messages;
    // Code 11 gives the success sentence followed by the tool's usage text.
    registrar.Report(11, "A", "B", true, true);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "A in B succeeded.\n\nUsage: regsvr32 [/u] [/s] dllname\n/u - Unregister "
                                      "server\n/s - Silent; display no message boxes\n/c - Console output");
}

} // namespace

} // namespace quorrel
