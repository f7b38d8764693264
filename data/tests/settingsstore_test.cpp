#include "capturefailures.h"
#include "secretbox.h"
#include "settingsstore.h"
#include "tempregister.h"
#include "testfiles.h"
#include "trace.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(store.Connect(reg.connectionText()), 1); }

    TempRegister reg;
    QTemporaryDir keys;
    std::string keyFile = keys.path().toStdString() + "/settings.key";
    EnvironmentScope keyFileSetting{"TAMBERLY_KEY_FILE", keyFile};
    CaptureFailures failures;
    SettingsStore store;
};

TEST_F(SettingsStoreTest, ReadsTheRowsTheRegisterStartsWith)
{
    EXPECT_EQ(store.GetSetting("SageLogin"), "");
    EXPECT_EQ(store.GetSetting("SageCompany"), "NULL"); // the row exists without a value
    EXPECT_EQ(store.GetSetting("No Such Setting"), "");
    EXPECT_TRUE(failures.messages().empty()) << failures.all();
}

TEST_F(SettingsStoreTest, InsertsANewNameOnceAndUpdatesItAfterwards)
{
    EXPECT_EQ(store.SetSetting("Club's Name", "O'Brien's Gym"), 1);
    EXPECT_EQ(store.GetSetting("Club's Name"), "O'Brien's Gym");
    EXPECT_EQ(store.SetSetting("Club's Name", "Riverside"), 1);
    EXPECT_EQ(store.GetSetting("club's name"), "Riverside");
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Settings WHERE Setting = 'Club''s Name'"), "1");
}

TEST_F(SettingsStoreTest, TwoRowsOfOneNameReadTheFirstAndUpdateBoth)
{
    reg.exec("INSERT INTO Settings VALUES ('Twice', 'first'); INSERT INTO Settings VALUES ('Twice', 'second');");
    EXPECT_EQ(store.GetSetting("Twice"), "first");
    EXPECT_EQ(store.SetSetting("Twice", "both"), 1);
    EXPECT_EQ(reg.scalar("SELECT count(*) FROM Settings WHERE Value = 'both'"), "2");
}

TEST_F(SettingsStoreTest, AStoreThatIsNotConnectedReadsNothingAndWritesNothing)
{
    SettingsStore unconnected;
    EXPECT_EQ(unconnected.GetSetting("SageLogin"), "");
    EXPECT_EQ(unconnected.SetSetting("SageLogin", "x"), 0);
    SettingsStore failed;
    EXPECT_EQ(failed.Connect("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + reg.folder() + "/none.adb"), 0);
    EXPECT_EQ(failed.SetSetting("SageLogin", "x"), 0);
    EXPECT_EQ(reg.scalar("SELECT Value FROM Settings WHERE Setting = 'SageLogin'"), "");
}

TEST_F(SettingsStoreTest, ASealedPasswordReadsBackAndNeverAppearsInTheFileOrTrace)
{
    const std::string secret = "S3cret'pass";
    QTemporaryDir dir;
    const std::string traceFile = dir.path().toStdString() + "/trace.txt";
    SetTraceDestination(traceFile);

    std::string sealed, error;
    ASSERT_TRUE(EncryptSetting(secret, sealed, error)) << error;
    EXPECT_EQ(store.SetSetting("SagePassword", sealed), 1);
    EXPECT_EQ(store.GetSetting("SagePassword"), secret);
    SetTraceDestination("");

    std::stringstream trace, file;
    trace << std::ifstream(traceFile).rdbuf();
    file << std::ifstream(reg.path(), std::ios::binary).rdbuf()
         << std::ifstream(reg.path() + "-wal", std::ios::binary).rdbuf();
    EXPECT_EQ(trace.str().find("S3cret"), std::string::npos);
    EXPECT_EQ(file.str().find("S3cret"), std::string::npos);
    EXPECT_NE(reg.scalar("SELECT Value FROM Settings WHERE Setting = 'SagePassword'").rfind("enc:", 0),
              std::string::npos);

    struct stat info {};
    ASSERT_EQ(stat(keyFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SettingsStoreTest, APlainPasswordIsReadAsItIs)
{
    reg.exec("UPDATE Settings SET Value = 'plain words' WHERE Setting = 'SagePassword'");
    EXPECT_EQ(store.GetSetting("SagePassword"), "plain words");
}

TEST_F(SettingsStoreTest, APasswordKeptInClearTextIsSealedWhenNextWritten)
{
    reg.exec("UPDATE Settings SET Value = 'plain words' WHERE Setting = 'SagePassword'");
    EXPECT_EQ(store.GetSetting("SagePassword"), "plain words");
    EXPECT_EQ(store.SetSetting("sagepassword", "new w0rds"), 1);
    const std::string stored = reg.scalar("SELECT Value FROM Settings WHERE Setting = 'SagePassword'");
    EXPECT_EQ(stored.rfind("enc:", 0), 0u) << stored;
    EXPECT_EQ(stored.find("w0rds"), std::string::npos);
    EXPECT_EQ(store.GetSetting("SagePassword"), "new w0rds");

    std::string sealed, error;
    ASSERT_TRUE(EncryptSetting("already sealed", sealed, error)) << error;
    EXPECT_EQ(store.SetSetting("SagePassword", sealed), 1);
    EXPECT_EQ(reg.scalar("SELECT Value FROM Settings WHERE Setting = 'SagePassword'"), sealed);
    EXPECT_EQ(store.SetSetting("SageLogin", "manager"), 1);
    EXPECT_EQ(reg.scalar("SELECT Value FROM Settings WHERE Setting = 'SageLogin'"), "manager");
}

TEST_F(SettingsStoreTest, APasswordThatCannotBeSealedIsNotWrittenAtAll)
{
    const EnvironmentScope unusable("TAMBERLY_KEY_FILE", "/proc/no-such-folder/settings.key");
    EXPECT_EQ(store.SetSetting("SagePassword", "open s3same"), -1);
    EXPECT_EQ(reg.scalar("SELECT Value FROM Settings WHERE Setting = 'SagePassword'"), "");
    ASSERT_EQ(failures.messages().size(), 1u);
    EXPECT_NE(failures.messages()[0].find("\"SagePassword\" was not written"), std::string::npos);
    EXPECT_EQ(failures.messages()[0].find("s3same"), std::string::npos);
}

TEST_F(SettingsStoreTest, ASealedValueWithoutItsKeyReadsEmptyAndSaysWhy)
{
    std::string sealed, error;
    ASSERT_TRUE(EncryptSetting("hidden-value", sealed, error)) << error;
    store.SetSetting("SagePassword", sealed);
    std::ofstream(keyFile, std::ios::trunc) << std::string(32, 'k'); // another key
    EXPECT_EQ(store.GetSetting("SagePassword"), "");
    ASSERT_EQ(failures.messages().size(), 1u);
    EXPECT_NE(failures.messages()[0].find("SagePassword"), std::string::npos);
    EXPECT_EQ(failures.messages()[0].find("hidden-value"), std::string::npos);
}

struct KeyMode {
    const char* name;
    mode_t mode;
    bool used;
};

class SettingsKeyFile : public SettingsStoreTest, public ::testing::WithParamInterface<KeyMode> {};

// As ssh does with a private key: a key that others may read no longer keeps a secret.
TEST_P(SettingsKeyFile, IsUsedOnlyWhenNobodyElseMayReadIt)
{
    std::string sealed, error;
    ASSERT_TRUE(EncryptSetting("hidden-value", sealed, error)) << error;
    ASSERT_EQ(store.SetSetting("SagePassword", sealed), 1);
    ASSERT_EQ(chmod(keyFile.c_str(), GetParam().mode), 0);

    EXPECT_EQ(store.GetSetting("SagePassword"), GetParam().used ? "hidden-value" : "");
    std::string again;
    EXPECT_EQ(EncryptSetting("other", again, error), GetParam().used);
    if (!GetParam().used) {
        ASSERT_EQ(failures.messages().size(), 1u);
        EXPECT_NE(failures.messages()[0].find("chmod 600 " + keyFile), std::string::npos) << failures.messages()[0];
        EXPECT_NE(error.find("chmod 600 " + keyFile), std::string::npos) << error;
    } else {
        EXPECT_TRUE(failures.messages().empty()) << failures.all();
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SettingsKeyFile,
                         ::testing::Values(KeyMode{"ReadableByTheUserOnly", 0600, true},
                                           KeyMode{"ReadOnlyForTheUser", 0400, true},
                                           KeyMode{"ReadableByTheGroup", 0640, false},
                                           KeyMode{"ReadableByEveryone", 0644, false},
                                           KeyMode{"WritableByOthers", 0602, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
