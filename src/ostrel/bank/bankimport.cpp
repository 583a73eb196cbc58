/*
 * Takes chosen bank files from the download folder through reading and staging, then moves them
 * out of it. Run checks the folders, picks the names and calls ImportOne for each; the reason it
 * returns, empty or not, decides whether the file goes to the backup folder or to its error
 * folder. Files are moved only after the whole list has been through ImportOne. Messages and
 * progress go out through callbacks that may be unset.
 */
#include "bankimport.h"

#include "bankstaging.h"

#include "core/exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ostrel::bank {

QString FileInFolder(const QString& folder, const QString& name)
{
    const QString n = name.trimmed();
    // Only a plain file name passes, so the joined path stays directly in the folder: "a.txt" is
    // accepted, "../a.txt" and "C:a.txt" give an empty result.
    if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String("..") || n.contains(QLatin1Char('/')) ||
        n.contains(QLatin1Char('\\')) || n.contains(QLatin1Char(':')) || n.contains(QChar(0)))
        return {};
    return QDir(folder.trimmed()).filePath(n);
}

QString ErrorFolder(const QString& backup)
{
    return QDir(backup.trimmed()).filePath(QStringLiteral("Error"));
}

void TBankImport::Tell(const QString& text, TMsgDlgType type) const
{
    if (Melding)
        Melding(text, type);
}

void TBankImport::Progress(const QString& text) const
{
    if (Status)
        Status(text);
}

// An empty return means the file is finished with, not that it was stored; staged tells that.
// Blank files and unknown formats return empty with staged false.
QString TBankImport::ImportOne(const QString& name, bool& staged)
{
    staged = false;
    const QString path = FileInFolder(Nedlasting, name);
    if (path.isEmpty())
        return QStringLiteral("ugyldig filnavn");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("filen kan ikke leses");
    // Checked before readAll, so an oversized file is not loaded into memory. A file of exactly
    // MaksStorrelse passes.
    if (f.size() > MaksStorrelse)
        return QStringLiteral("filen er for stor");
    const QByteArray bytes = f.readAll();
    f.close();
    if (bytes.trimmed().isEmpty())
        return {};
    const TBankFilResultat lest = Leser ? Leser(path, bytes) : TBankFilResultat{};
    // The reader's own messages (an unknown letter, a file without transactions).
    for (const TBankFilMelding& m : lest.Meldinger)
        Tell(m.Tekst, m.Type == TBankFilMelding::mtFeil        ? TMsgDlgType::mtError
                      : m.Type == TBankFilMelding::mtAdvarsel ? TMsgDlgType::mtWarning
                                                              : TMsgDlgType::mtInformation);
    if (lest.Feil)
        return lest.Feil->Tekst();
    if (lest.Format == TBankFilFormat::Ukjent)
        return {};
    Progress(QStringLiteral("Lagrer data fra %1...").arg(name));
    try {
        Staging->StageFile(name, bytes, lest.Rader);
    } catch (const Exception& e) {
        // A staging failure becomes this file's reason, and Run goes on with the next file.
        return e.Message();
    }
    // Set only once StageFile has returned without throwing.
    staged = true;
    return {};
}

TImportResultat TBankImport::Run(const QStringList& names, bool newBatch)
{
    // Both folders are required before a batch is started or a file read, so a missing setting
    // leaves everything as it was.
    if (Nedlasting.trimmed().isEmpty())
        throw Exception(
            QStringLiteral("Kan ikke prosessere filer da det er ikke definert nedlastingskatalog for valgte (EDI) server."));
    if (Backup.trimmed().isEmpty())
        throw Exception(QStringLiteral("Kan ikke prosessere filer da det er ikke definert backupkatalog for valgte (EDI) server."));
    if (newBatch)
        Staging->NewBatch();
    // Only names the download folder lists; each once.
    const QStringList listed = QDir(Nedlasting.trimmed()).entryList(QDir::Files);
    // Keeps the order of names and compares them trimmed: "a.txt" and " a.txt" become one entry.
    QStringList chosen;
    for (const QString& n : names)
        if (listed.contains(n.trimmed()) && !chosen.contains(n.trimmed()) && !FileInFolder(Nedlasting, n).isEmpty())
            chosen << n.trimmed();
    TImportResultat res;
    QStringList done, failedText;
    for (const QString& name : chosen) {
        ++res.Sett;
        Progress(QStringLiteral("Leser fil: %1...").arg(name));
        bool staged = false;
        const QString reason = ImportOne(name, staged);
        if (!reason.isEmpty()) {
            res.Feilet << name;
            failedText << QStringLiteral("\r\n%1 (%2)").arg(name, reason);
            continue;
        }
        if (staged)
            ++res.Behandlet;
        // Unstaged files without a fault are also moved to backup. With two staged files and one
        // blank, the message says 2 of 3, and all three are moved.
        done << name;
    }
    const QString errors = ErrorFolder(Backup);
    QString text;
    if (!res.Feilet.isEmpty()) {
        text = QStringLiteral("Følgende filer ble ikke behandlet, og flyttes til mappen %1:").arg(errors) + failedText.join(QString());
        MoveFiles(Nedlasting, errors, res.Feilet);
    }
    Tell(QStringLiteral("Behandlet %1 av %2 filer.%3").arg(res.Behandlet).arg(res.Sett).arg(text), TMsgDlgType::mtInformation);
    Tell(QStringLiteral("Flytter filer til backupområdet."), TMsgDlgType::mtInformation);
    MoveFiles(Nedlasting, Backup, done);
    return res;
}

void TBankImport::MoveFiles(const QString& source, const QString& target, const QStringList& names)
{
    const QString from = source.trimmed(), to = target.trimmed();
    if (to.isEmpty() || names.isEmpty())
        return;
    if (!QDir().mkpath(to)) {
        Tell(QStringLiteral("Kunne ikke flytte importert fil %1 til katalog %2").arg(names.first(), to), TMsgDlgType::mtError);
        // One message, naming the first file, covers the whole list; the files stay where they
        // are.
        return;
    }
    // With source and target the same folder, the removal of an existing target below would delete
    // the file itself. The comparison ignores case.
    if (QFileInfo(to).absoluteFilePath().toUpper() == QFileInfo(from).absoluteFilePath().toUpper())
        return;
    for (const QString& name : names) {
        const QString src = FileInFolder(from, name), dst = FileInFolder(to, name);
        if (src.isEmpty() || dst.isEmpty() || !QFileInfo::exists(src))
            continue;
        // QFile::copy doesn't overwrite, so an earlier file of the same name must go first.
        if (QFileInfo::exists(dst))
            QFile::remove(dst);
        // The source is removed only after a successful copy, and a failure here doesn't stop the
        // remaining files.
        if (!QFile::copy(src, dst) || !QFile::remove(src))
            Tell(QStringLiteral("Kunne ikke flytte importert fil %1 til katalog %2").arg(name, to), TMsgDlgType::mtError);
    }
}

} // namespace ostrel::bank
