#include "capturedmessages.h"
#include "componentregistrar.h"
#include "files.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

class RegistrarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteTestFile(folder / "Broken.dll", "this is not a library");
        CopyFileReplacing(NO_ENTRY_LIBRARY, folder / "NoEntry.OCX");
        CopyFileReplacing(NO_ENTRY_LIBRARY, folder / "NoEntry.so");
    }
    TestFolder folder;
    std::string registered = folder / "registered.txt";
    EnvironmentScope registrationLog{"QUORREL_TEST_REGISTRATION_LOG", registered};
};

struct RegistrationCase {
    const char* name;
    std::string library;
    bool failed;
    std::string message; // when not silent
    MessageIcon icon;
};

TEST_F(RegistrarTest, ReportsEachOutcomeInTheToolsWords)
{
    const std::string fine = REGISTERS_FINE_LIBRARY;
    const std::string fails = REGISTRATION_FAILS_LIBRARY;
    const RegistrationCase cases[] = {
        {"entry returns 0", fine, false, "DllRegisterServer in " + fine + " succeeded.", MessageIcon::Information},
        {"entry returns a negative value", fails, true, "DllRegisterServer in " + fails + " failed.",
         MessageIcon::Warning},
        {"no entry, .OCX name", folder / "NoEntry.OCX", true,
         folder / "NoEntry.OCX" + " was loaded, but the DllRegisterServer entry point was not found.\n\n"
                                  "DllRegisterServer may not be exported, or a corrupt version of " +
             folder / "NoEntry.OCX" + " may be in memory. Consider using PView to detect and remove it.",
         MessageIcon::Warning},
        {"no entry, other name", folder / "NoEntry.so", true,
         folder / "NoEntry.so" + " was loaded, but the DllRegisterServer entry point was not found.\n\n" +
             folder / "NoEntry.so" + " does not appear to be a .DLL or .OCX file.",
         MessageIcon::Warning},
        {"not loadable", folder / "Broken.dll", true,
         "LoadLibrary(\"" + folder / "Broken.dll" + "\") failed.\nGetLastError returns 0x000000c1.",
         MessageIcon::Warning},
        {"missing", folder / "Missing.dll", true,
         "LoadLibrary(\"" + folder / "Missing.dll" + "\") failed.\nGetLastError returns 0x0000007e.",
         MessageIcon::Warning},
    };
    for (const auto& c : cases) {
        CComponentRegistrar registrar;
        {
            CapturedMessages messages;
            EXPECT_EQ(registrar.Register(c.library, true), c.failed) << c.name;
            EXPECT_TRUE(messages.shown.empty()) << c.name << ": silent shows nothing";
        }
        CapturedMessages messages;
        EXPECT_EQ(registrar.Register(c.library, false), c.failed) << c.name;
        ASSERT_EQ(messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(messages.shown[0].text, c.message) << c.name;
        EXPECT_EQ(messages.shown[0].caption, "RegSvr32") << c.name;
        EXPECT_EQ(messages.shown[0].icon, c.icon) << c.name;
    }
    EXPECT_EQ(ReadTestFile(registered),
              "register " + fine + "\nregister " + fine + "\nregister " + fails + "\nregister " + fails + "\n");
}

TEST_F(RegistrarTest, UnregisterRunsTheRemovalEntry)
{
    CComponentRegistrar registrar;
    CapturedMessages messages;
    EXPECT_FALSE(registrar.Unregister(REGISTERS_FINE_LIBRARY, true));
    EXPECT_TRUE(registrar.Unregister(folder / "NoEntry.OCX", true));
    EXPECT_EQ(ReadTestFile(registered), std::string("unregister ") + REGISTERS_FINE_LIBRARY + "\n");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RegistrarTest, ConsoleOutputWritesTheLineEvenWhenSilent)
{
    CComponentRegistrar registrar;
    registrar.SetConsole(true);
    CapturedMessages messages;
    testing::internal::CaptureStdout();
    registrar.Register(REGISTERS_FINE_LIBRARY, true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("RegSvr32: DllRegisterServer in ") + REGISTERS_FINE_LIBRARY + " succeeded.\n\n");
    EXPECT_TRUE(messages.shown.empty());
}

TEST(CComponentRegistrarText, ReplacesOnlyPercentOneAndTwo)
{
    EXPECT_EQ(CComponentRegistrar::MessageText(10, "%2 50%", "lib"), "%2 50% in lib failed.");
    CComponentRegistrar registrar;
    CapturedMessages messages;
    registrar.Report(11, "A", "B", true, true);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "A in B succeeded.\n\nUsage: regsvr32 [/u] [/s] dllname\n/u - Unregister "
                                      "server\n/s - Silent; display no message boxes\n/c - Console output");
}

} // namespace
