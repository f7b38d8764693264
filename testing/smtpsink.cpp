/*
 * Runs the sink script under Python in a temporary folder, learns its port from the first line it
 * prints and writes an msmtp configuration there that points at it. Messages land in that folder
 * as numbered .eml files with .rcpt recipient files. Received counts them, and Read parses one
 * through a second script into a ReceivedMail.
 */
#include "smtpsink.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

SmtpSink::SmtpSink()
{
    // Debian's own Python, which holds Debian's python3-aiosmtpd whatever else is on PATH.
    server_.setProgram("/usr/bin/python3");
    server_.setArguments({SMTP_SINK_SCRIPT, dir_.path()});
    server_.start();
    // A failure here leaves port_ at 0, so Started() is false and no configuration is written.
    if (!server_.waitForStarted(10000) || !server_.waitForReadyRead(20000)) {
        ADD_FAILURE() << "The SMTP server did not start: " << server_.readAllStandardError().toStdString();
        return;
    }
    // The script's first line of standard output is its port number.
    port_ = server_.readLine().trimmed().toInt();
    QFile config(dir_.filePath("msmtprc"));
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(QString("defaults\nauth off\ntls off\n\naccount default\nhost 127.0.0.1\nport %1\n"
                             "from register@club.example\n")
                         .arg(port_)
                         .toUtf8()) < 0) {
        ADD_FAILURE() << "Cannot write the msmtp configuration";
    }
    // Only the owner may read or write the configuration.
    config.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

SmtpSink::~SmtpSink() { Stop(); }

void SmtpSink::Stop()
{
    // Does nothing when the server is not running, so the destructor after an explicit Stop adds
    // nothing.
    if (server_.state() == QProcess::NotRunning)
        return;
    server_.kill();
    server_.waitForFinished(10000);
}

std::string SmtpSink::SendmailCommand() const
{
    // -t takes the recipients from the message headers, and -i keeps a line holding a lone dot
    // from ending the message.
    return "/usr/bin/msmtp -C " + dir_.filePath("msmtprc").toStdString() + " -t -i";
}

int SmtpSink::Received() const { return static_cast<int>(QDir(dir_.path()).entryList({"*.eml"}, QDir::Files).size()); }

ReceivedMail SmtpSink::Read(int n) const
{
    ReceivedMail mail;
    const QString base = dir_.filePath(QString::number(n));
    QProcess reader;
    reader.start("/usr/bin/python3", {MAIL_PARTS_SCRIPT, base + ".eml"});
    if (!reader.waitForFinished(20000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "Cannot read message " << n << ": " << reader.readAllStandardError().toStdString();
        return mail;
    }
    // Headers arrive in order as [name, value] pairs; a missing key reads as an empty array or as
    // 0.
    const QJsonObject read = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    for (const QJsonValue header : read["headers"].toArray())
        mail.headers.emplace_back(header[0].toString().toStdString(), header[1].toString().toStdString());
    mail.defects = read["defects"].toInt();
    for (const QJsonValue part : read["parts"].toArray())
        mail.parts.push_back({part["type"].toString().toStdString(), part["filename"].toString().toStdString(),
                              part["content"].toString().toStdString()});
    QFile recipients(base + ".rcpt");
    if (recipients.open(QIODevice::ReadOnly))
        for (const QByteArray& line : recipients.readAll().split('\n'))
            mail.recipients.push_back(line.toStdString());
    return mail;
}
