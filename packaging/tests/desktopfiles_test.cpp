// What the package gives the desktop, checked as made by the build (<build>/packaging/share): the
// freedesktop validators accept the menu entry and the AppStream description, the entry's icon
// and file type exist, and the file type tells a register from an Ada source of the same suffix.

#include "registerfile.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kShare = PACKAGE_SHARE;

struct ToolRun {
    int exitCode;
    QString output;
};

ToolRun RunTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    if (!tool.waitForFinished(60000))
        return {-1, program + " did not finish"};
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1, tool.readAll()};
}

TEST(DesktopFiles, TheValidatorsAcceptTheMenuEntryAndTheDescription)
{
    const ToolRun entry = RunTool("desktop-file-validate", {kShare + "/applications/org.tamberly.Tamberly.desktop"});
    EXPECT_EQ(entry.exitCode, 0) << entry.output.toStdString();
    EXPECT_EQ(entry.output, "");
    // --no-net: the validator would otherwise check the addresses it finds on the internet.
    const ToolRun metainfo =
        RunTool("appstreamcli", {"validate", "--no-net", kShare + "/metainfo/org.tamberly.Tamberly.metainfo.xml"});
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.output.toStdString();
}

TEST(DesktopFiles, TheMenuEntrysIconAndFileTypeAreThere)
{
    QSettings entry(kShare + "/applications/org.tamberly.Tamberly.desktop", QSettings::IniFormat);
    const QString icon = entry.value("Desktop Entry/Icon").toString();
    for (const char* size : {"16x16", "22x22", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"})
        EXPECT_TRUE(QFile::exists(kShare + "/icons/hicolor/" + size + "/apps/" + icon + ".png")) << size;
    EXPECT_TRUE(QFile::exists(kShare + "/icons/hicolor/scalable/apps/" + icon + ".svg"));

    QFile types(kShare + "/mime/packages/tamberly.xml");
    ASSERT_TRUE(types.open(QIODevice::ReadOnly));
    const QString mimeType = entry.value("Desktop Entry/MimeType").toString().section(';', 0, 0);
    EXPECT_TRUE(types.readAll().contains(QString("type=\"%1\"").arg(mimeType).toUtf8())) << mimeType.toStdString();
}

// The system's file types and the package's, compiled as a desktop's file manager reads them.
class RegisterFileType : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const QString mime = data.path() + "/share/mime";
        QDir().mkpath(mime + "/packages");
        QFile::copy("/usr/share/mime/packages/freedesktop.org.xml", mime + "/packages/freedesktop.org.xml");
        QFile::copy(kShare + "/mime/packages/tamberly.xml", mime + "/packages/tamberly.xml");
        const ToolRun update = RunTool("update-mime-database", {mime});
        ASSERT_EQ(update.exitCode, 0) << update.output.toStdString();
        // Read before the first QMimeDatabase of this program, which then sees only these types.
        qputenv("XDG_DATA_DIRS", (data.path() + "/share").toUtf8());
        qputenv("XDG_DATA_HOME", (data.path() + "/nothing").toUtf8());
    }

    static QString TypeOf(const QString& name, const QByteArray& contents)
    {
        const QString path = data.path() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
        file.close();
        return QMimeDatabase().mimeTypeForFile(path).name();
    }

    static QByteArray ARegister()
    {
        std::string error;
        const QString path = data.path() + "/made/VELMOR.adb";
        QDir().mkpath(data.path() + "/made");
        EXPECT_TRUE(CreateRegister(path.toStdString(), error)) << error;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    static inline QTemporaryDir data;
};

TEST_F(RegisterFileType, TellsARegisterFromAnAdaSourceOfTheSameSuffix)
{
    const QByteArray reg = ARegister();
    EXPECT_EQ(TypeOf("VELMOR.adb", reg), "application/x-tamberly-register");
    EXPECT_EQ(TypeOf("club-backup.adb", reg), "application/x-tamberly-register");
    EXPECT_EQ(TypeOf("hello.adb", "with Ada.Text_IO;\nprocedure Hello is\nbegin\n   null;\nend Hello;\n"),
              "text/x-adasrc");
    EXPECT_TRUE(QMimeDatabase().mimeTypeForName("application/x-tamberly-register").inherits("application/vnd.sqlite3"));
}

} // namespace
