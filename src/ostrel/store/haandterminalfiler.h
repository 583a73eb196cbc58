// The hand terminal's files: "data.txt" fetched from the exchange folder (the folder method),
// the last fetched file and its dated backups, and the working copy that carries the list
// across sessions. All of them but the exchange folder live in the user's own data folder.
#pragma once

#include "haandterminalrules.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace ostrel::store {

class THaandTerminalFiler {
public:
    // folder: the user's data folder for the terminal's files (made when missing); empty: the
    // program's data folder of the user + "Haandterminal/".
    explicit THaandTerminalFiler(QString folder = {});

    // The exchange root of the folder method: the configured folder when it exists, else the
    // application folder; with a trailing separator.
    static QString RootDir(const QString& configured);
    // RootDir + "In/", made when missing: "data.txt" is read from and "vare.txt" written to it.
    static QString InDir(const QString& configured);

    QString Folder() const { return FFolder; }
    QString DataFileName() const;    // the last fetched "data.txt"
    QString PrivateFileName() const; // the working copy

    // A folder on the terminal as set: trimmed, with "\" at the end; empty: "\My Documents\".
    static QString DevicePath(const QString& configured);

    QString VareFileName() const; // "vare.txt" as built before a send

    // Fetches into DataFileName (removed first) with fetch, then keeps a copy under
    // "TerminalBackup/" named after now ("yyyyMMddhhmmss_data.txt"). Raises with the Norwegian
    // text of the step that failed.
    void Hent(const std::function<void(const QString& target)>& fetch, const QDateTime& now) const;
    // Copies InDir + "data.txt" to DataFileName (replacing it), keeps a copy under
    // "TerminalBackup/" named after now ("yyyyMMddhhmmss_data.txt") and deletes the source.
    // Raises with the Norwegian text of the step that failed.
    void HentFraKatalog(const QString& configured, const QDateTime& now) const;
    // The text of DataFileName as a scanned-lines file.
    TDataFil LesData() const;

    // Whether a working copy exists, its rows, and writing it: the copy that was there is kept
    // under "TerminalBackup/Local/" named after now first.
    bool HarArbeidskopi() const;
    QList<TTerminalLinje> LesArbeidskopi() const;
    void LagreArbeidskopi(const QList<TTerminalLinje>& linjer, const QDateTime& now) const;
    // Deletes the working copy.
    void SlettArbeidskopi() const;
    // Deletes the last fetched file and the working copy (DeleteData).
    void SlettFiler() const;

private:
    QString FFolder;
};

} // namespace ostrel::store
