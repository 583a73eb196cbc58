/*
 * Writes the log and the error log as rich text to three places, and prepares the mail that
 * carries them. All files go through Write, which throws on failure; only SaveClosingLogs turns
 * that into a return value. FCurrent remembers the folder of the run between StartRunLogFolder and
 * SaveRunLogs. MailJob checks settings and profile before it writes the mail copies, then reads
 * them back into the job it returns; sending is left to whoever takes the job.
 */
#include "synclogfiles.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/smtpsender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>

namespace ostrel::possync {

namespace {

const QString kLogRtf = QStringLiteral("OstrelPos.rtf");
const QString kErrorRtf = QStringLiteral("OstrelPosError.rtf");

// The other methods append file names directly to FFolder, so it must end in a separator.
QString WithSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QList<TRichTextLine> RichTextLines(const QStringList& lines, bool red)
{
    QList<TRichTextLine> result;
    result.reserve(lines.size());
    for (const QString& line : lines)
        result.append({line, red});
    return result;
}

// Parts that are blank after trimming disappear: "a, ,b," gives "a" and "b". Text of only commas
// and spaces gives an empty list, which MailJob refuses.
QStringList MailRecipients(const QString& text)
{
    QStringList result;
    for (const QString& part : text.split(QLatin1Char(',')))
        if (!part.trimmed().isEmpty())
            result << part.trimmed();
    return result;
}

TSyncLogFiles::TSyncLogFiles(const QString& applicationFolder) : FFolder(WithSeparator(applicationFolder))
{
    // The result is not checked here; a folder that cannot be made shows when StartRunLogFolder
    // throws.
    QDir().mkpath(LogRootFolder());
}

QString TSyncLogFiles::StartRunLogFolder(const QDateTime& start)
{
    // The name has a precision of one second, so two runs with the same start second share a
    // folder and the later logs replace the earlier.
    FCurrent = LogRootFolder() + start.toString(QStringLiteral("yyyyMMddHHmmss")) + QLatin1Char('/');
    if (!QDir().mkpath(FCurrent))
        throw Exception(QStringLiteral("Klarte ikke å lage loggmappen %1").arg(FCurrent));
    return FCurrent;
}

void TSyncLogFiles::Write(const QString& fileName, const QList<TRichTextLine>& lines)
{
    // QSaveFile writes to a temporary file and puts it in place only at commit. When a step fails,
    // the exception leaves before that and an earlier log of the same name is kept.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(RtfDocument(lines)) < 0 || !file.commit())
        throw Exception(QStringLiteral("Klarte ikke å skrive loggfilen %1").arg(fileName));
}

void TSyncLogFiles::SaveRunLogs(const QList<TRichTextLine>& log, const QList<TRichTextLine>& errors)
{
    // FCurrent is not cleared after saving. Later saves overwrite the logs in the same folder
    // until StartRunLogFolder is called for the next run.
    if (FCurrent.isEmpty())
        StartRunLogFolder(QDateTime::currentDateTime());
    Write(FCurrent + kLogRtf, log);
    Write(FCurrent + kErrorRtf, errors);
}

// The files are written in turn, so false may mean that the log was saved and only the error log
// failed, or that the error log was never tried.
bool TSyncLogFiles::SaveClosingLogs(const QList<TRichTextLine>& log, const QList<TRichTextLine>& errors) const
{
    try {
        Write(FFolder + QStringLiteral("OstrelPos.log"), log);
        Write(FFolder + QStringLiteral("OstrelPosError.log"), errors);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// The names are fixed, so each mail replaces the copies of the one before.
QStringList TSyncLogFiles::SaveMailCopies(const QList<TRichTextLine>& log, const QList<TRichTextLine>& errors) const
{
    Write(FFolder + kLogRtf, log);
    Write(FFolder + kErrorRtf, errors);
    return {FFolder + kLogRtf, FFolder + kErrorRtf};
}

TOutboundJob TSyncLogFiles::MailJob(const QString& connection, const TSyncLogMailSettings& settings, const QString& serverAndDatabase,
                                    const QList<TRichTextLine>& log, const QList<TRichTextLine>& errors) const
{
    const QString server = settings.Server.trimmed();
    const QStringList to = MailRecipients(settings.Receipients);
    if (server.isEmpty())
        throw Exception(QStringLiteral("Loggen kan ikke sendes: utgående e-post server er ikke oppgitt"));
    if (to.isEmpty())
        throw Exception(QStringLiteral("Loggen kan ikke sendes: ingen mottakere er oppgitt"));
    if (settings.Sender.trimmed().isEmpty())
        throw Exception(QStringLiteral("Loggen kan ikke sendes: avsender e-post er ikke oppgitt"));
    for (const QString& address : to)
        ostrel::mail::MailAddress(address);
    // The sender is used in the form MailAddress returns, whereas the recipients go into the job
    // as typed, only trimmed.
    const QString from = ostrel::mail::MailAddress(settings.Sender);
    // The server is reached through its e-mail profile: the profile holds its port, its TLS
    // and its login.
    const QVariant profile = TDataSet::SelectValue(
        connection,
        QStringLiteral("select Epp_ID from EpostProfil where lower(trim(Epp_Mailserver)) = lower(:Server)"
                       " order by coalesce(Epp_Standard, 0) desc, Epp_ID limit 1"),
        {{QStringLiteral("Server"), server}});
    if (!profile.isValid() || profile.isNull())
        throw Exception(QStringLiteral("Loggen kan ikke sendes: ingen e-postprofil bruker serveren %1. Legg inn en e-postprofil "
                                       "for serveren i innstillingene.")
                            .arg(server));

    TOutboundJob job{.Kind = QStringLiteral("Epost")};
    QJsonArray kinds;
    // Written only after all checks have passed, so a refused mail leaves the earlier copies
    // untouched.
    const QStringList files = SaveMailCopies(log, errors);
    for (const QString& path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Klarte ikke å lese loggfilen %1").arg(path));
        // Files and kinds grow in the same pass, so entry n of "Vedlegg" describes file n of the
        // job. Keep both appends together.
        job.Files.append({QFileInfo(path).fileName(), f.readAll()});
        kinds.append(QJsonObject{{QStringLiteral("Type"), QStringLiteral("application/rtf")}});
    }
    job.Request = QJsonObject{
        {QStringLiteral("Profil"), profile.toInt()},
        {QStringLiteral("Fra"), from},
        {QStringLiteral("Til"), QJsonArray::fromStringList(to)},
        {QStringLiteral("Kopi"), QJsonArray()},
        {QStringLiteral("SvarTil"), QString()},
        {QStringLiteral("Emne"), QStringLiteral("OstrelPosSync logg")},
        {QStringLiteral("Tekst"), QStringLiteral("Se vedlagt logg fra siste OstrelPosSync kjøring (%1)").arg(serverAndDatabase)},
        {QStringLiteral("MessageId"), ostrel::mail::NewMessageId(from)},
        {QStringLiteral("Vedlegg"), kinds},
        {QStringLiteral("AvvisteUtenfor"), false}};
    return job;
}

} // namespace ostrel::possync
