// Supplier files into invoice controls: one file (EDIFACT against sales orders, an ".xml"
// e2b invoice against purchase orders) is read by its reader and written into the control
// tables in one transaction, so a file is imported whole or not at all; a refused file stays
// where it is and the message names it. The questions of the import (accumulate, move to the
// backup folder) go through the dialog service; the article picker and the progress through
// the hooks the window gives.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TDataSet;

namespace ostrel::receivables {

class TOrder;

struct TFakturakontrollImportHooks {
    std::function<void(const QString&)> Status;     // the status bar's text
    std::function<void(int maximum)> ProgressStart; // lines + 1 per document
    std::function<void()> ProgressStep;
    std::function<void()> ProgressEnd;
    // Several articles share an identification: the user picks one of the candidates (va_id,
    // va_navn, vr_id, vr_navn); nothing chosen cancels the import of the file.
    std::function<std::optional<QString>(TDataSet& candidates)> PickArticle;
};

class TFakturakontrollImport {
public:
    TFakturakontrollImport(const QString& backupFolder, TFakturakontrollImportHooks hooks);

    // Reads one file into controls. A missing file shows "Filen %s finnes ikke." and answers
    // false; a file that cannot be read or saved raises with its name and nothing of it is
    // kept. Cancelling the article picker raises EAbort, also with nothing kept.
    bool ReadFile(const QString& fileName);

    // The controls the EDIFACT files of this import made or changed, in order.
    const QList<int>& ImportedIds() const { return FImportedIds; }
    // The control current after the last file (0 before any), and its mode.
    int CurrentFkhId() const { return FCurrent; }
    bool PurchaseOrderMode() const { return FPurchaseOrderMode; }
    // The path the last file ended at (the backup folder's when it was moved).
    const QString& LastPath() const { return FLastPath; }

    // Folders and names joined with exactly one separator.
    static QString JoinPath(const QString& folder, const QString& name);

private:
    void ImportEdi(TOrder& doc, int docIndex, QList<int>& writtenLines);
    void ImportE2b(TOrder& doc, int docIndex);
    void ReduceByMiscCost(int orId, const QList<int>& lines);
    QString MoveToBackup(const QString& fileName);
    QString FBackup;
    TFakturakontrollImportHooks FHooks;
    QList<int> FImportedIds;
    int FCurrent = 0;
    bool FPurchaseOrderMode = false;
    QString FLastPath;
    QString FAnId;
};

} // namespace ostrel::receivables
