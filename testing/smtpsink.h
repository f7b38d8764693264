#pragma once
// A private SMTP server (Debian's python3-aiosmtpd) on a free port of 127.0.0.1, started in a
// temporary folder of its own and stopped with the object, and a configuration for msmtp that
// sends to it (no TLS, no login). A server that cannot start fails the test with its reason.

#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <utility>
#include <vector>

// A received message as Python's email parser reads it.
struct ReceivedMail {
    struct Part {
        std::string type, filename, content;
    };
    std::vector<std::pair<std::string, std::string>> headers;
    int defects = 0;
    std::vector<Part> parts;
    std::vector<std::string> recipients; // the envelope's
};

class SmtpSink {
public:
    SmtpSink();
    ~SmtpSink();

    bool Started() const { return port_ > 0; }
    void Stop();
    // A sendmail command (for TAMBERLY_SENDMAIL) that hands messages to this server.
    std::string SendmailCommand() const;
    // How many messages the server has kept.
    int Received() const;
    // The n-th message (from 1); the test fails when it is missing or unreadable.
    ReceivedMail Read(int n) const;

private:
    QTemporaryDir dir_;
    QProcess server_;
    int port_ = 0;
};
