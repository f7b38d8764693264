/*
 * Tests the class registration file and the creation of dispatch objects from it. The fixture
 * points TAMBERLY_CLASSES at a file in a fresh temporary folder, so each test starts with no
 * registrations.
 */
#include "classregistration.h"
#include "dispatch.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

// The tests also pass this id in lowercase to check that lookups ignore case.
constexpr char kEngine[] = "{628BB044-85C8-4AC8-8200-262808C07550}";

class ClassRegistration : public ::testing::Test {
protected:
    // Declared before `classes`, so the folder exists when the setting is made, and the setting is
    // restored before the folder goes.
    TestFolder folder;
    EnvironmentScope classes{"TAMBERLY_CLASSES", folder / "config/classes"};
};

TEST_F(ClassRegistration, ReplacesAClassesEarlierServerAndKeepsEveryOtherLine)
{
    MakeTestFolder(folder / "config");
    WriteTestFile(folder / "config/classes",
                  "# mine\n{AAAA-1} = /opt/a.so\n{628bb044-85c8-4ac8-8200-262808c07550} = /old.so\n");
    std::string error;
    ASSERT_TRUE(RegisterClassServer(kEngine, "/new/accountsengine.so", error)) << error;
    // The engine's line is replaced where it stood and written with the id as passed, in
    // uppercase; the comment and the other class keep their places.
    EXPECT_EQ(ReadTestFile(folder / "config/classes"),
              "# mine\n{AAAA-1} = /opt/a.so\n{628BB044-85C8-4AC8-8200-262808C07550} = /new/accountsengine.so\n");
    EXPECT_EQ(RegisteredClassServer("{628bb044-85c8-4ac8-8200-262808c07550}"), "/new/accountsengine.so");
    EXPECT_EQ(RegisteredClassServer("{AAAA-1}"), "/opt/a.so");
    // An id with no registration gives an empty server.
    EXPECT_EQ(RegisteredClassServer("{BBBB-2}"), "");
}

TEST_F(ClassRegistration, MakesTheFileAndItsFolderWhenThereIsNone)
{
    // No config folder is made first, so registering must create both the folder and the file.
    std::string error;
    ASSERT_TRUE(RegisterClassServer("{AAAA-1}", "/opt/a.so", error)) << error;
    EXPECT_EQ(RegisteredClassServer("{aaaa-1}"), "/opt/a.so");
}

TEST(ClassRegistrationPath, IsTheUsersConfigurationUnlessTheSettingNamesAFile)
{
    // An empty TAMBERLY_CLASSES counts as unset, leaving XDG_CONFIG_HOME plus tamberly/classes.
    const EnvironmentScope noFile("TAMBERLY_CLASSES", "");
    const EnvironmentScope config("XDG_CONFIG_HOME", "/home/ann/.cfg");
    EXPECT_EQ(ClassRegistrationPath(), "/home/ann/.cfg/tamberly/classes");
    const EnvironmentScope file("TAMBERLY_CLASSES", "/etc/tamberly-classes");
    EXPECT_EQ(ClassRegistrationPath(), "/etc/tamberly-classes");
}

struct Creation {
    const char* name;
    std::string server; // "" for none registered; "{folder}" stands for the test's folder
    int32_t result;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const Creation& c, std::ostream* os) { *os << c.name; }

// Derives from the fixture, so each parameter gets its own folder and setting.
class DispatchCreation : public ClassRegistration, public ::testing::WithParamInterface<Creation> {};

TEST_P(DispatchCreation, FailsForRealWhenTheClassCannotBeServed)
{
    WriteTestFile(folder / "text.so", "not a library");
    std::string server = GetParam().server;
    // Replaces the 8 characters of "{folder}" with the test folder's path.
    if (server.starts_with("{folder}"))
        server.replace(0, 8, folder.path());
    std::string error;
    // NotRegistered leaves the file unwritten, so the class has no server.
    if (!server.empty()) {
        ASSERT_TRUE(RegisterClassServer(kEngine, server, error)) << error;
    }
    DispatchPtr object;
    EXPECT_EQ(CreateDispatchObject(kEngine, object), GetParam().result);
    // On every failure the object must stay empty.
    EXPECT_FALSE(object);
}

// Each case names one step of loading that fails: no registration, no file, a file that is not a
// library, and a library without the entry.
INSTANTIATE_TEST_SUITE_P(Failures, DispatchCreation,
                         ::testing::Values(Creation{"NotRegistered", "", DispResult::kClassNotRegistered},
                                           Creation{"LibraryMissing", "{folder}/gone.so", DispResult::kModuleNotFound},
                                           Creation{"NotALibrary", "{folder}/text.so", DispResult::kBadImage},
                                           Creation{"NoEntry", NO_ENTRY_LIBRARY, DispResult::kEntryNotFound}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClassRegistration, ALibraryMakesOnlyTheClassesItServes)
{
    std::string error;
    // One library is registered for two classes, but it makes only the engine; the other id gives
    // kClassNotAvailable, and invoking member 99 gives kMemberNotFound.
    ASSERT_TRUE(RegisterClassServer(kEngine, ACCOUNTS_ENGINE, error)) << error;
    ASSERT_TRUE(RegisterClassServer("{00000000-0000-0000-0000-000000000001}", ACCOUNTS_ENGINE, error)) << error;
    DispatchPtr engine, other;
    EXPECT_EQ(CreateDispatchObject(kEngine, engine), DispResult::kOk);
    ASSERT_TRUE(engine);
    EXPECT_EQ(CreateDispatchObject("{00000000-0000-0000-0000-000000000001}", other), DispResult::kClassNotAvailable);
    Variant result;
    DispatchError failure;
    EXPECT_EQ(engine->Invoke(99, InvokeKind::Method, {}, result, failure), DispResult::kMemberNotFound);
}

struct Conversion {
    const char* name;
    Variant value;
    char separator;
    std::string text;
};

void PrintTo(const Conversion& c, std::ostream* os) { *os << c.name; }

class VariantText : public ::testing::TestWithParam<Conversion> {};

TEST_P(VariantText, IsThePlatformsConversion)
{
    EXPECT_EQ(VariantToText(GetParam().value, GetParam().separator), GetParam().text);
}

// 0.1 + 0.2 is 0.30000000000000004 as a double, and "0.3" is expected, so the conversion keeps 15
// significant digits. A whole double shows no separator.
INSTANTIATE_TEST_SUITE_P(Cases, VariantText,
                         ::testing::Values(Conversion{"Text", Variant("RSC-1"), '.', "RSC-1"},
                                           Conversion{"Integer", Variant::Integer(-42), '.', "-42"},
                                           Conversion{"Fraction", Variant::Double(1234.5), '.', "1234.5"},
                                           Conversion{"CommaSeparator", Variant::Double(0.25), ',', "0,25"},
                                           Conversion{"WholeDouble", Variant::Double(100), ',', "100"},
                                           Conversion{"FifteenDigits", Variant::Double(0.1 + 0.2), '.', "0.3"},
                                           Conversion{"True", Variant::Boolean(true), '.', "True"},
                                           Conversion{"Empty", Variant(), '.', ""}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
