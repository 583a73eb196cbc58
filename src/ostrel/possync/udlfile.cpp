/*
 * Turns a UTF-16 data-link file into a PostgreSQL login: the bytes are read, decoded to a
 * connection text, parsed by libpq and copied keyword by keyword into a TPgLogin. Each stage
 * throws on input it does not accept, so a login that is returned has passed them all. Messages
 * name the file and at most a keyword, since the text may hold a password. The file name goes
 * along to the last stage because the permission check needs it too.
 */
#include "udlfile.h"

#include "core/exception.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <libpq-fe.h>
#include <memory>
#include <sys/stat.h>

namespace ostrel::possync {

QString ReadUdlConnectionString(const QString& fileName)
{
    QFile file(fileName);
    // One message covers both a missing file and one that cannot be opened.
    if (!QFileInfo::exists(fileName) || !file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("The UDL file \"%1\" does not exist.").arg(fileName));
    return UdlConnectionString(file.readAll(), fileName);
}

QString UdlConnectionString(const QByteArray& bytes, const QString& fileName)
{
    // Must come before the two bytes are read. A file of just FF FE passes and gives an empty
    // text, which UdlLogin then refuses for its missing dbname.
    if (bytes.size() < 2)
        throw Exception(QStringLiteral("The UDL file \"%1\" is corrupt.").arg(fileName));
    // The casts matter where char is signed: there 0xFF would compare as -1 and never match.
    if (static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xFE)
        throw Exception(QStringLiteral("The file UDL file \"%1\" is not valid.").arg(fileName));
    // Decoding starts after the mark: of 9 bytes 7 remain, 6 are decoded, and the text has three
    // UTF-16 units.
    QStringDecoder utf16(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
    // A last byte without its pair is no character and is left out.
    const QString text = utf16(bytes.mid(2, (bytes.size() - 2) & ~qsizetype(1)));
    // CRLF, CR and LF each end a line (split plainly: a text of any characters, NUL among them).
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = unified.split(QLatin1Char('\n'));
    // A text that ends with a line break has no line after it.
    if (!lines.isEmpty() && lines.last().isEmpty() && unified.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    // Runs backwards so that a removal does not shift the lines still to be looked at. Only the
    // first character counts: a ";" after a space does not make a comment.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString& line = lines[i];
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('[')))
            lines.removeAt(i);
    }
    // libpq takes a line break as space between settings, so "[x]", "host=a", "dbname=b" become
    // one text with two settings.
    return lines.join(QLatin1Char('\n'));
}

bool ReadableByOwnerAlone(const QString& fileName)
{
    struct stat st {};
    // A file whose rights cannot be read counts as readable by others, so a password in it is
    // refused.
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        return false;
    // Any right for group or others fails the test: mode 0600 passes, 0640 leaves 040 and does
    // not.
    return (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

ostrel::db::TPgLogin UdlLogin(const QString& connectionString, const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    char* error = nullptr;
    // The smart pointer frees libpq's array on each of the throws below too.
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
        PQconninfoParse(connectionString.toUtf8().constData(), &error), &PQconninfoFree);
    // libpq's message may quote the text, and with it a password: it is not passed on.
    if (error)
        PQfreemem(error);
    if (!options)
        throw Exception(QStringLiteral("Tilkoblingen i %1 kan ikke leses. Den skal være en tilkoblingstekst for PostgreSQL "
                                       "som «host=server dbname=database user=bruker».")
                            .arg(name));
    ostrel::db::TPgLogin login;
    bool hasPassword = false;
    for (const PQconninfoOption* o = options.get(); o->keyword; ++o) {
        // libpq returns every keyword it knows, with null for those not given. Without this skip
        // the last branch would refuse settings that the file never mentions.
        if (!o->val)
            continue;
        const QString key = QString::fromUtf8(o->keyword);
        const QString value = QString::fromUtf8(o->val);
        // Both fill Host. The loop follows libpq's order, not the file's, so with both given the
        // one libpq lists later stays.
        if (key == QLatin1String("host") || key == QLatin1String("hostaddr")) {
            login.Host = value;
        } else if (key == QLatin1String("port")) {
            bool ok = false;
            // The whole value must be one number: an empty port or a list such as "5432,5433" is
            // refused.
            login.Port = value.toInt(&ok);
            if (!ok || login.Port <= 0 || login.Port > 65535)
                throw Exception(QStringLiteral("Porten i %1 må være et tall mellom 1 og 65535.").arg(name));
        } else if (key == QLatin1String("dbname")) {
            login.Database = value;
        } else if (key == QLatin1String("user")) {
            login.User = value;
        } else if (key == QLatin1String("password")) {
            login.Password = value;
            // An empty password is no secret, so it does not bring on the permission check below.
            hasPassword = !value.isEmpty();
        } else if (key == QLatin1String("sslmode")) {
            // "prefer" leaves VerifyServer as TPgLogin starts it; other modes, "require" among
            // them, are refused rather than silently weakened or strengthened.
            if (value == QLatin1String("verify-full"))
                login.VerifyServer = true;
            else if (value != QLatin1String("prefer"))
                throw Exception(QStringLiteral("sslmode i %1 kan bare være prefer eller verify-full.").arg(name));
        } else if (key == QLatin1String("sslrootcert")) {
            login.RootCertificate = value;
        } else if (key == QLatin1String("application_name")) {
            login.ApplicationName = value;
        } else if (key == QLatin1String("connect_timeout")) {
            bool ok = false;
            login.ConnectTimeout = value.toInt(&ok);
            // 0 is accepted; "-1" and "10s" are not.
            if (!ok || login.ConnectTimeout < 0)
                throw Exception(QStringLiteral("connect_timeout i %1 må være et helt antall sekunder.").arg(name));
        } else {
            // Reached by keywords that libpq knows but the login has no place for, such as
            // "options"; one unknown to libpq has already failed in the parse.
            throw Exception(QStringLiteral("Innstillingen «%1» i %2 brukes ikke av programmet.").arg(key, name));
        }
    }
    // Also catches an empty dbname. libpq's own default would be a database named after the user.
    if (login.Database.isEmpty())
        throw Exception(QStringLiteral("Tilkoblingen i %1 mangler databasen (dbname).").arg(name));
    if (hasPassword && !ReadableByOwnerAlone(fileName))
        throw Exception(QStringLiteral("%1 inneholder et passord, men filen kan leses av andre enn eieren. Legg passordet i "
                                       "PostgreSQL-passordfilen, eller gjør filen lesbar bare for eieren (chmod 600).")
                            .arg(fileName));
    return login;
}

ostrel::db::TPgLogin ReadUdlLogin(const QString& fileName)
{
    return UdlLogin(ReadUdlConnectionString(fileName), fileName);
}

} // namespace ostrel::possync
