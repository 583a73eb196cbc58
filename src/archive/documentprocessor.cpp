/*
 * Copies local files and downloads web files into one folder, one entry at a time. AddDocuments
 * drives the run: ProcessEntry settles the name, adds a row for the display and calls CopyFile or
 * Download, and only finished files reach FFinal and FSources. Progress calls let waiting events
 * run, so the window stays responsive and SetAbort can arrive in the middle of a run. FAbort
 * carries that request to the copy loop and to AddDocuments, which clears it at the start of a
 * run.
 */
#include "archive/documentprocessor.h"

#include "archive/documentnames.h"
#include "core/dialogs.h"
#include "core/exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace ostrel::archive {

namespace {

constexpr qint64 kChunk = 1 << 20;
constexpr int kTransferTimeoutMs = 60000;
const QString kError = QStringLiteral("En feil oppstod: ");

void LetMessagesRun()
{
    // AllEvents includes user input, so a click can lead to SetAbort from in here. Callers must
    // expect FAbort to have changed on return.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QNetworkRequest Request(const QString& address)
{
    QNetworkRequest request{QUrl(address.trimmed())};
    // Follows redirects, but never from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Ostrel"));
    return request;
}

// Waits for a reply while the message loop runs.
void Wait(QNetworkReply* reply)
{
    // A reply that has already finished will not signal again, and the loop below would then never
    // quit.
    if (reply->isFinished())
        return;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TDocumentProcessor::TDocumentProcessor(QObject* parent) : QObject(parent), FNetwork(new QNetworkAccessManager(this)) {}

TDocumentProcessor::~TDocumentProcessor() = default;

// The flag stops file copying and the batch; a network reply does not look at it and has to be
// aborted directly, which also ends Wait.
void TDocumentProcessor::SetAbort()
{
    FAbort = true;
    if (FReply)
        FReply->abort();
}

// Returns the index that later progress calls use. AddDocuments does not clear FRows, so rows of
// an earlier run stay and keep their index.
int TDocumentProcessor::AddRow(const QString& fileName, const QString& status)
{
    FRows.append({fileName, 0, status});
    Q_EMIT RowAdded(int(FRows.size()) - 1);
    LetMessagesRun();
    return int(FRows.size()) - 1;
}

void TDocumentProcessor::NotifyOnFileAddProgress(int row, const QString& message, int percent)
{
    FRows[row].Status = message;
    // The clamp is needed: a download can deliver more than the announced size, and the steps used
    // for an unknown size go up to 150.
    FRows[row].Progress = std::clamp(percent, 0, 100);
    Q_EMIT RowChanged(row);
    LetMessagesRun();
}

// Gives back the path itself when it is free, another free path when it is taken, or nothing when
// the user declines. With autoRename nobody is asked, and running out of numbers throws.
std::optional<QString> TDocumentProcessor::ResolveNameConflict(const QString& path, bool autoRename)
{
    QString result = path;
    const QString folder = path.left(path.size() - QFileInfo(path).fileName().size());
    while (QFileInfo::exists(result)) {
        if (autoRename) {
            const auto free = FreeNumberedPath(result);
            if (!free)
                throw Exception(QStringLiteral("Fant ikke et ledig filnavn for %1").arg(QFileInfo(path).fileName()));
            return free;
        }
        if (Dialogs().Ask(TMsgDlgType::mtWarning, QStringLiteral("Gi nytt navn til fil?"),
                          {TModalResult::mrOk, TModalResult::mrCancel}, TModalResult::mrOk) != TModalResult::mrOk)
            return std::nullopt;
        const auto typed = Dialogs().Input(QStringLiteral("Filnavn"), QStringLiteral("Skriv inn filnavn"),
                                           QFileInfo(result).fileName(), false);
        if (!typed)
            return std::nullopt;
        // A typed name that comes out empty leaves result as it was, so the loop asks again. A
        // usable one is tested for existence in its turn.
        const QString name = PlainFileName(*typed);
        if (!name.isEmpty())
            result = folder + name;
    }
    return result;
}

bool TDocumentProcessor::AddDocuments(const QStringList& entries, const QString& folder, bool autoRename)
{
    FFinal.clear();
    FSources.clear();
    FAbort = false;
    const QString target = WithTrailingSeparator(folder);
    // The kind's folder is made on first use.
    if (!QDir().mkpath(target))
        throw Exception(QStringLiteral("Klarte ikke å opprette katalogen %1").arg(target));
    for (const QString& entry : entries) {
        LetMessagesRun();
        if (FAbort)
            break;
        // A failing entry gets a row with its error and the run goes on with the next one. An
        // exception not derived from std::exception ends the run instead.
        try {
            ProcessEntry(entry, target, autoRename);
        } catch (const std::exception& e) {
            AddRow(PlainFileName(entry), kError + ExceptionMessage(e));
        } catch (...) {
            FAbort = true;
        }
        LetMessagesRun();
    }
    return !FAbort;
}

void TDocumentProcessor::ProcessEntry(const QString& entry, const QString& folder, bool autoRename)
{
    const bool download = IsWebAddress(entry);
    const QString name = download ? FileNameOfUrl(entry) : PlainFileName(QFileInfo(entry).fileName());
    if (name.isEmpty())
        throw Exception(QStringLiteral("Ugyldig filnavn: %1").arg(entry));
    const auto destination = ResolveNameConflict(folder + name, autoRename);
    if (!destination)
        return; // the user declined
    ActiveFile = QFileInfo(*destination).fileName();
    bool ok;
    if (download) {
        // A failed size request does not stop the entry: HeadSize gives -1 and the download is
        // still tried.
        ActiveFileSize = HeadSize(entry);
        const int row = AddRow(ActiveFile, QStringLiteral("Laster ned"));
        ok = Download(entry, *destination, row);
    } else {
        ActiveFileSize = QFileInfo(entry).size();
        const int row = AddRow(ActiveFile, QStringLiteral("Kopierer fil"));
        ok = CopyFile(entry, *destination, row);
    }
    if (ok) {
        // The two lists grow together, so one index names both a copy and its source.
        FFinal << *destination;
        FSources << entry;
    }
}

bool TDocumentProcessor::CopyFile(const QString& source, const QString& destination, int row)
{
    QFile in(source);
    QFile out(destination);
    // Removes the half-written copy, but only if this call opened it: when NewOnly refuses an
    // existing file, out is not open and that file is left alone.
    auto fail = [&](const QString& reason) {
        if (out.isOpen()) {
            out.close();
            out.remove();
        }
        NotifyOnFileAddProgress(row, kError + reason, 0);
        return false;
    };
    if (!QFileInfo(source).isFile())
        return fail(QStringLiteral("Finner ikke filen %1").arg(source));
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    // NewOnly: a file that appeared meanwhile is never overwritten.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(out.errorString());
    const qint64 total = in.size();
    qint64 done = 0;
    while (!in.atEnd()) {
        // The progress call at the end of each round lets events run, so an abort is noticed
        // before the next chunk is read.
        if (FAbort)
            return fail(QStringLiteral("Avbrutt"));
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return fail(in.errorString());
        if (out.write(chunk) != chunk.size())
            return fail(out.errorString());
        done += chunk.size();
        // With chunks of 1 MiB, a file of 2.5 MiB reports 40, 80 and 100. An empty file never
        // enters the loop and goes straight to OK.
        NotifyOnFileAddProgress(row, QStringLiteral("Kopierer"), total > 0 ? int(done * 100 / total) : 100);
    }
    // Some write errors surface only when buffered data is flushed, so this is checked before the
    // copy is reported as OK.
    if (!out.flush())
        return fail(out.errorString());
    out.close();
    NotifyOnFileAddProgress(row, QStringLiteral("OK"), 100);
    return true;
}

qint64 TDocumentProcessor::HeadSize(const QString& address)
{
    QNetworkReply* reply = FNetwork->head(Request(address));
    FReply = reply;
    Wait(reply);
    qint64 size = -1;
    if (reply->error() == QNetworkReply::NoError) {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            size = length.toLongLong();
    }
    reply->deleteLater();
    return size;
}

bool TDocumentProcessor::Download(const QString& address, const QString& destination, int row)
{
    QNetworkReply* reply = FNetwork->get(Request(address));
    FReply = reply;
    int counter = 7;
    connect(reply, &QNetworkReply::downloadProgress, this, [&, row](qint64 received, qint64 total) {
        // The size from HeadSize comes first, the reply's own total second. If neither is known,
        // the counter keeps the bar moving: 25, 50, 75, then 100 three times because of the clamp,
        // and back to 0.
        const qint64 size = ActiveFileSize > 0 ? ActiveFileSize : total;
        if (size > 0)
            NotifyOnFileAddProgress(row, QStringLiteral("Laster ned"), int(received * 100 / size));
        else if (ActiveFileSize < 0)
            NotifyOnFileAddProgress(row, QStringLiteral("Laster ned"), (++counter % 7) * 25);
    });
    Wait(reply);
    // This only queues the deletion, so the reply can still be read below.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        NotifyOnFileAddProgress(row, kError + (FAbort ? QStringLiteral("Avbrutt") : reply->errorString()), 0);
        return false;
    }
    // The whole file is held in memory and the destination is opened only now, so a broken
    // transfer leaves nothing on disk.
    const QByteArray content = reply->readAll();
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(content) != content.size() || !out.flush()) {
        const QString reason = out.errorString();
        if (out.isOpen()) {
            out.close();
            out.remove();
        }
        NotifyOnFileAddProgress(row, kError + reason, 0);
        return false;
    }
    out.close();
    NotifyOnFileAddProgress(row, QStringLiteral("OK"), 100);
    return true;
}

} // namespace ostrel::archive
