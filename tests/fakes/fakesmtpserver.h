// A loopback SMTP server for tests of mail clients: one session at a time on its own thread,
// EHLO, STARTTLS (when given a certificate), AUTH PLAIN and LOGIN against one account, MAIL,
// RCPT, DATA, RSET, NOOP and QUIT. Records every message taken, with the envelope, whether the
// session was encrypted, and the account it logged in with. A refused login or an unknown
// command gets the answer a real server gives.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <atomic>
#include <thread>

class TFakeSmtpServer {
public:
    struct Mail {
        QString From;
        QStringList To;
        QByteArray Data; // without the final dot, dots unstuffed
        bool Encrypted = false;
        QString User;    // empty when the session did not log in
    };

    // Plain SMTP; with a certificate and key STARTTLS is offered. With user and password set
    // the server offers AUTH (only once the session is encrypted when it offers STARTTLS).
    // (Both defaults named: their constructors are explicit, which clang holds to for "= {}".)
    TFakeSmtpServer(const QSslCertificate& cert = QSslCertificate(), const QSslKey& key = QSslKey(),
                    const QString& user = {}, const QString& password = {});
    ~TFakeSmtpServer();

    quint16 Port() const { return FPort; }
    QList<Mail> Mails() const;
    // Every command line received, AUTH arguments left out.
    QStringList Commands() const;
    // Answers every RCPT with 550 (a refused recipient).
    void RefuseRecipients(bool refuse) { FRefuse = refuse; }
    // Answers the RCPT of this address ("kari@example.no") with 550, the others as usual.
    void RefuseRecipient(const QString& address);

private:
    void Run();
    void Session(class QSslSocket& socket);

    QSslCertificate FCert;
    QSslKey FKey;
    QString FUser, FPassword;
    std::thread FThread;
    std::atomic<bool> FStop{false};
    std::atomic<bool> FRefuse{false};
    std::atomic<quint16> FPort{0};
    mutable QMutex FMutex;
    QList<Mail> FMails;
    QStringList FCommands;
    QStringList FRefused;
};
