/*
 * Runs a blocking SMTP dialogue on one thread, without an event loop: the thread takes a
 * connection, Session answers its commands line by line until the client quits or falls silent,
 * and the next connection follows. What a session learns goes into lists under FMutex, which the
 * test reads as copies while the thread runs. The constructor returns once the port is known, and
 * the destructor stops and joins the thread.
 */
#include "fakesmtpserver.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>

#include <future>

namespace {

// Keeps the descriptor of each connection for a TLS-capable socket of the session; one wait
// may accept several clients that connected at once, each served in its turn.
class TTakingServer : public QTcpServer {
public:
    QList<qintptr> Taken;

protected:
    // Does not call the base version, which would wrap the descriptor in a plain QTcpSocket; the
    // session needs it for a QSslSocket.
    void incomingConnection(qintptr handle) override { Taken.append(handle); }
};

// One line without its CRLF; empty and false when the peer went or stayed silent too long.
bool ReadLine(QSslSocket& s, QByteArray& line)
{
    // Buffered lines are served first, even if the peer has already left. The ten seconds apply to
    // each wait, so they start anew whenever data arrives.
    while (!s.canReadLine()) {
        if (s.state() != QAbstractSocket::ConnectedState || !s.waitForReadyRead(10000))
            return false;
    }
    line = s.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return true;
}

// Adds the last line ending itself, so callers pass text without one. The wait pushes the bytes
// out, since no event loop does it here.
void Answer(QSslSocket& s, const QByteArray& text)
{
    s.write(text + "\r\n");
    s.waitForBytesWritten(5000);
}

} // namespace

TFakeSmtpServer::TFakeSmtpServer(const QSslCertificate& cert, const QSslKey& key, const QString& user, const QString& password)
    : FCert(cert), FKey(key), FUser(user), FPassword(password)
{
    // Lets the constructor wait until the thread has set FPort; without it Port() could still
    // return 0.
    std::promise<void> listening;
    std::future<void> ready = listening.get_future();
    FThread = std::thread([this, &listening] {
        // Created inside the thread because Qt sockets must be used in the thread they belong to.
        // Port 0 below makes the system pick a free one.
        TTakingServer server;
        server.listen(QHostAddress::LocalHost, 0);
        FPort = server.serverPort();
        listening.set_value();
        while (!FStop) {
            // Clients already taken are served without waiting. Otherwise the wait ends after 100
            // ms, so that FStop is looked at regularly.
            if (server.Taken.isEmpty() && (!server.waitForNewConnection(100) || server.Taken.isEmpty()))
                continue;
            QSslSocket socket;
            socket.setSocketDescriptor(server.Taken.takeFirst());
            Session(socket);
            socket.disconnectFromHost();
            // Waiting on a socket that is already closed would only bring a Qt warning.
            if (socket.state() != QAbstractSocket::UnconnectedState)
                socket.waitForDisconnected(1000);
        }
    });
    ready.wait();
}

// An idle thread ends within about 100 ms, but one waiting for a silent client can hold the join
// for up to ten seconds.
TFakeSmtpServer::~TFakeSmtpServer()
{
    FStop = true;
    FThread.join();
}

QList<TFakeSmtpServer::Mail> TFakeSmtpServer::Mails() const
{
    QMutexLocker lock(&FMutex);
    return FMails;
}

QStringList TFakeSmtpServer::Commands() const
{
    QMutexLocker lock(&FMutex);
    return FCommands;
}

void TFakeSmtpServer::RefuseRecipient(const QString& address)
{
    QMutexLocker lock(&FMutex);
    FRefused << address;
}

void TFakeSmtpServer::Session(QSslSocket& s)
{
    const bool tlsOffered = !FCert.isNull();
    bool encrypted = false;
    QString loggedIn;
    Mail mail;
    Answer(s, "220 127.0.0.1 fake ESMTP");
    QByteArray line;
    while (!FStop && ReadLine(s, line)) {
        const qsizetype space = line.indexOf(' ');
        const QByteArray verb = (space < 0 ? line : line.left(space)).toUpper();
        {
            // "AUTH PLAIN abc" is recorded as "AUTH PLAIN". Credentials sent on a line of their
            // own and message text are read inside their branches and do not get here.
            QMutexLocker lock(&FMutex);
            FCommands << QString::fromUtf8(verb == "AUTH" ? line.left(line.indexOf(' ', 5) < 0 ? line.size() : line.indexOf(' ', 5))
                                                          : line);
        }
        // Worked out anew for each command, as STARTTLS changes it in mid-session.
        const bool authOffered = !FUser.isEmpty() && (encrypted || !tlsOffered);
        if (verb == "EHLO" || verb == "HELO") {
            QList<QByteArray> ext{"250-127.0.0.1"};
            if (tlsOffered && !encrypted)
                ext << "250-STARTTLS";
            if (authOffered)
                ext << "250-AUTH PLAIN LOGIN";
            // Must stay last: "250 " with a space ends the reply, while "250-" announces another
            // line.
            ext << "250 8BITMIME";
            Answer(s, ext.join("\r\n"));
        } else if (verb == "STARTTLS" && tlsOffered && !encrypted) {
            // Sent in the clear before the handshake, because the client starts TLS only after
            // this answer.
            Answer(s, "220 Ready to start TLS");
            QSslConfiguration c = QSslConfiguration::defaultConfiguration();
            c.setLocalCertificate(FCert);
            c.setPrivateKey(FKey);
            c.setPeerVerifyMode(QSslSocket::VerifyNone);
            s.setSslConfiguration(c);
            s.startServerEncryption();
            if (!s.waitForEncrypted(10000)) {
                // A failed handshake shows up among the commands, so a test can see why the
                // session ended.
                QMutexLocker lock(&FMutex);
                FCommands << QStringLiteral("TLS failed: ") + s.errorString();
                return;
            }
            encrypted = true;
        } else if (verb == "AUTH" && authOffered) {
            const QList<QByteArray> parts = line.split(' ');
            QByteArray user, password;
            const QByteArray mech = parts.value(1).toUpper();
            if (mech == "PLAIN") {
                QByteArray arg = parts.value(2);
                if (arg.isEmpty()) {
                    Answer(s, "334 ");
                    if (!ReadLine(s, arg))
                        return;
                }
                // The decoded text is an identity, the user and the password with zero bytes
                // between them, hence fields 1 and 2. Missing fields come out empty and go on to
                // the ordinary comparison.
                const QList<QByteArray> f = QByteArray::fromBase64(arg).split('\0');
                user = f.value(1);
                password = f.value(2);
            } else if (mech == "LOGIN") {
                // The user name may come along with the command; the password is always asked for.
                QByteArray u = parts.value(2), p;
                if (u.isEmpty()) {
                    Answer(s, "334 VXNlcm5hbWU6");
                    if (!ReadLine(s, u))
                        return;
                }
                Answer(s, "334 UGFzc3dvcmQ6");
                if (!ReadLine(s, p))
                    return;
                user = QByteArray::fromBase64(u);
                password = QByteArray::fromBase64(p);
            } else {
                Answer(s, "504 Unrecognized authentication type");
                continue;
            }
            if (QString::fromUtf8(user) == FUser && QString::fromUtf8(password) == FPassword) {
                loggedIn = FUser;
                Answer(s, "235 Authentication successful");
            } else {
                Answer(s, "535 Authentication credentials invalid");
            }
        } else if (verb == "MAIL") {
            // Without an account set, mail is taken from anyone. With one and a certificate, the
            // client must encrypt before it can log in and send.
            if (!FUser.isEmpty() && loggedIn.isEmpty()) {
                Answer(s, "530 Authentication required");
                continue;
            }
            // Starts a fresh envelope, dropping the recipients of the previous message.
            mail = Mail{};
            mail.From = QString::fromUtf8(line.mid(line.indexOf(':') + 1)).trimmed();
            Answer(s, "250 OK");
        } else if (verb == "RCPT") {
            const QString to = QString::fromUtf8(line.mid(line.indexOf(':') + 1)).trimmed();
            bool refused = FRefuse;
            {
                QMutexLocker lock(&FMutex);
                refused = refused || FRefused.contains(to.mid(1, to.size() - 2), Qt::CaseInsensitive);
            }
            if (refused) {
                Answer(s, "550 No such user here");
                // The refused address is left out, but recipients accepted earlier stay in the
                // envelope.
                continue;
            }
            mail.To << to;
            Answer(s, "250 OK");
        } else if (verb == "DATA") {
            Answer(s, "354 End data with <CR><LF>.<CR><LF>");
            QByteArray data, l;
            // A line with a single dot ends the message; a line starting with two dots loses one,
            // so "..x" is kept as ".x".
            while (ReadLine(s, l) && l != ".")
                data += (l.startsWith("..") ? l.mid(1) : l) + "\r\n";
            mail.Data = data;
            mail.Encrypted = encrypted;
            mail.User = loggedIn;
            {
                // Recorded before the answer, so a client that has its 250 can count on the
                // message being in Mails().
                QMutexLocker lock(&FMutex);
                FMails << mail;
            }
            Answer(s, "250 OK: queued");
        } else if (verb == "RSET" || verb == "NOOP") {
            Answer(s, "250 OK");
        } else if (verb == "QUIT") {
            Answer(s, "221 Bye");
            return;
        } else {
            // STARTTLS and AUTH also end up here when they are not on offer, such as AUTH before
            // encryption.
            Answer(s, "502 Command not implemented");
        }
    }
}
