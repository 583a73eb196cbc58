// "Dokumenter": the archive page that record windows embed on a tab and bind to their
// record with SetIds. It lists the owner's documents and lets the user create, add, open,
// edit the properties of and delete them. Print engines create it hidden, set Silent and
// call AddFiles without a dialog: failures are then only logged.
#pragma once

#include "archive/documentarchive.h"
#include "archive/newdocument.h"
#include "core/ui/genericform.h"

#include <QStringList>
#include <QVariant>

class QAction;
class QMenu;
class TDataSet;
class TGrid;
class TGridView;

class TfrmDocumentInfo : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmDocumentInfo(QWidget* parent = nullptr);

    TGrid* grDocuments;
    TGridView* tvDocuments;
    TDataSet* qryDokument;
    QAction* actBrandNew;
    QAction* actNew;
    QAction* actOpen;
    QAction* actDelete;
    QAction* actProperties;
    QMenu* puDocument;

    // Binds the page to one owner record and lists its documents. An empty link table is
    // DokumentEier.
    void SetIds(const QVariant& DokumentEierId, const QString& Ob_Navn, const QString& Ob_Koblingstabell, const QString& Ob_Id_Navn);
    QVariant Ob_ID() const { return FArchive.Owner().Id; }
    QString Ob_Type() const { return FArchive.Owner().Kind; }
    bool Silent() const { return FArchive.Silent; }
    void SetSilent(bool silent) { FArchive.Silent = silent; }
    TOnBeforeCreateDataFile OnBeforeCreateDataFile;
    const ostrel::archive::TDocumentArchive& Archive() const { return FArchive; }

    // Adds files (paths or web addresses) as documents of the owner: with the selection
    // dialog ("&Legg til eksisterende..."), or as they are, numbered on name conflicts.
    void AddFiles(const QStringList& AList, bool ShowDialog, const QString& Description);
    // Adds existing files (copied into the owner kind's folder) with one description.
    void AddExistingFiles(const QStringList& AList, const QString& Description);
    // Re-reads the list.
    void Requery();

private:
    void actBrandNewExecute();
    void actOpenExecute();
    void actDeleteExecute();
    void actPropertiesExecute();
    void UpdateActions();
    bool HasCurrent() const;
    int CurrentId() const;
    QString CurrentFile() const;
    // Copies the entries into the owner's folder and saves each as a new document.
    void Register(const QStringList& entries, bool autoRename, bool showProgress,
                  const std::function<QString(const QString& entry)>& descriptionOf, const QString& category);

    ostrel::archive::TDocumentArchive FArchive;
};
