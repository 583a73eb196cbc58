// The files of the synchronisation's logs, the same for the window in Ostrel and for the
// stand-alone OstrelPosSync:
// - per scheduled run a folder Log/yyyymmddhhnnss/ of the application folder (the run's start)
//   with "OstrelPos.rtf" (the log) and "OstrelPosError.rtf" (the error log);
// - on closing "OstrelPos.log" and "OstrelPosError.log" in the application folder, in the same
//   rich text;
// - for mailing "OstrelPos.rtf" and "OstrelPosError.rtf" in the application folder, attached to
//   the mail "OstrelPosSync logg" in that order.
// The mail goes through the e-mail dispatch of Ostrel.Api (an outbound job "Epost"): over the
// e-mail profile whose server is the one named, with STARTTLS when the server offers it and
// the profile's login, whose password only the service reads.
#pragma once

#include "richtext.h"

#include "core/outboundjob.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace ostrel::possync {

struct TSyncLogMailSettings {
    QString Server;      // "Utgående e-post server:"
    QString Receipients; // "Mottaker(e):", comma-separated
    QString Sender;      // "Avsender e-post:"
};

class TSyncLogFiles {
public:
    // folder: the application folder (ending in a separator or not).
    explicit TSyncLogFiles(const QString& applicationFolder);

    QString ApplicationFolder() const { return FFolder; }
    // The application folder + "Log/", made when missing.
    QString LogRootFolder() const { return FFolder + QStringLiteral("Log/"); }
    // The folder of the current scheduled run; empty before the first.
    QString CurrentLogFolder() const { return FCurrent; }

    // The folder of a run starting at start: LogRootFolder + "yyyymmddhhnnss/", made.
    QString StartRunLogFolder(const QDateTime& start);
    // "OstrelPos.rtf" and "OstrelPosError.rtf" in the current run's folder (a run folder is
    // started first when there is none). Throws when a file cannot be written.
    void SaveRunLogs(const QList<TRichTextLine>& log, const QList<TRichTextLine>& errors);
    // "OstrelPos.log" and "OstrelPosError.log" in the application folder; false when a file
    // could not be written (closing goes on all the same).
    bool SaveClosingLogs(const QList<TRichTextLine>& log, const QList<TRichTextLine>& errors) const;
    // The mail copies in the application folder: their paths, log first. Throws on failure.
    QStringList SaveMailCopies(const QList<TRichTextLine>& log, const QList<TRichTextLine>& errors) const;

    // The outbound job of the mail: subject "OstrelPosSync logg", the body naming the server
    // and database, the two mail copies attached; the profile of the server is looked up on
    // the connection. Throws when the settings or the profile are missing.
    TOutboundJob MailJob(const QString& connection, const TSyncLogMailSettings& settings, const QString& serverAndDatabase,
                         const QList<TRichTextLine>& log, const QList<TRichTextLine>& errors) const;

private:
    static void Write(const QString& fileName, const QList<TRichTextLine>& lines);
    QString FFolder;
    QString FCurrent;
};

// Lines of a log as the rich-text writer takes them; every line red when red is set.
QList<TRichTextLine> RichTextLines(const QStringList& lines, bool red = false);
// The comma-separated recipients, trimmed, empty ones left out.
QStringList MailRecipients(const QString& text);

} // namespace ostrel::possync
