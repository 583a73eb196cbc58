// The import run of the bank settlement: the chosen files of the download folder, each read
// into rows by the reader and staged with its record in a transaction of its own; files that
// failed go to the error subfolder of the backup folder, every other file that was looked at
// to the backup folder. File names are taken only as entries of the download folder's
// listing: a name with a path part or one the listing lacks is refused, so a move never leaves
// the backup and error folders.
#pragma once

#include "ostrel/bank/readers/bankfil.h"

#include "core/dialogs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace ostrel::bank {

class TBankStaging;

// Reads one settlement file: its full name and its bytes into its layout's rows, or its
// failure naming the line; an unrecognised file gives no layout.
using TFilLeser = std::function<TBankFilResultat(const QString& fullName, const QByteArray& bytes)>;

// The folder joined with a name; empty when the name has a path part or is no plain name.
QString FileInFolder(const QString& folder, const QString& name);
// The error folder of a backup folder.
QString ErrorFolder(const QString& backup);

struct TImportResultat {
    int Behandlet = 0; // files staged
    int Sett = 0;      // files looked at
    QStringList Feilet;
};

class TBankImport {
public:
    QString Nedlasting, Backup;
    TFilLeser Leser;
    const TBankStaging* Staging = nullptr;
    // Messages as the window shows or logs them.
    std::function<void(const QString&, TMsgDlgType)> Melding;
    // Progress text; lets the window repaint.
    std::function<void(const QString&)> Status;
    // Largest file read; a larger one fails.
    qint64 MaksStorrelse = MaksBankFilStorrelse;

    // Runs the import of the names (entries of the download folder). newBatch: the first
    // import of a batch, which empties the staging table first. Raises when no file can be
    // read at all (no folder, another user's batch).
    TImportResultat Run(const QStringList& names, bool newBatch);

    // Moves the named files from the folder source to target (created when missing);
    // nothing when target is empty or source itself. A file that cannot be moved is reported
    // and stays.
    void MoveFiles(const QString& source, const QString& target, const QStringList& names);

private:
    void Tell(const QString& text, TMsgDlgType type) const;
    void Progress(const QString& text) const;
    // Reads and stages one file; the reason it failed, or empty.
    QString ImportOne(const QString& name, bool& staged);
};

} // namespace ostrel::bank
