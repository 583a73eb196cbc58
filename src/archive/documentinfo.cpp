/*
 * Shows the documents of one owner record in a grid and carries out the user's actions on them.
 * SetIds binds FArchive, and Requery then fills qryDokument from the SQL and parameters that
 * FArchive supplies; the actions read the current row and pass the work to FArchive. New files run
 * through Register, which copies them by way of TfrmDocumentAdd and saves one document per
 * finished copy. After a change the list is read again with Requery, since its rows are not
 * updated in place.
 */
#include "archive/documentinfo.h"

#include "archive/documentadd.h"
#include "archive/documentdelete.h"
#include "archive/documentproperties.h"
#include "archive/documentselect.h"
#include "archive/modalrunner.h"
#include "archive/outlooktarget.h"
#include "archive/privatetemp.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/utilities.h"
#include "core/valuetext.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QBuffer>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ostrel::archive;

namespace {

// Renders the desktop's icon for the path as a 32 by 32 PNG held in memory. An empty array means
// that no icon was found.
QByteArray DesktopIcon(const QString& path)
{
    const QIcon icon = QFileIconProvider().icon(QFileInfo(path));
    if (icon.isNull())
        return QByteArray();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.pixmap(32, 32).save(&buffer, "PNG");
    return png;
}

} // namespace

TfrmDocumentInfo::TfrmDocumentInfo(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmDocumentInfo"));
    setWindowTitle(QStringLiteral("Dokumenter"));
    // IconProvider is reached through the class, not through FArchive, so the setting is shared.
    // It is filled only when empty, which keeps a provider that was installed earlier.
    if (!TDocumentArchive::IconProvider())
        TDocumentArchive::IconProvider() = DesktopIcon;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    // Creates one action with its tool button. The button takes text and enabled state from the
    // action, so UpdateActions needs to touch only the actions. Its object name swaps the first
    // three letters: actOpen gives btnOpen.
    auto action = [this, bar](QAction*& a, const QString& name, const QString& text) {
        a = new QAction(text, this);
        a->setObjectName(name);
        addAction(a);
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("btn") + name.mid(3));
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
    };
    action(actBrandNew, QStringLiteral("actBrandNew"), QStringLiteral("&Nytt..."));
    action(actNew, QStringLiteral("actNew"), QStringLiteral("&Legg til eksisterende..."));
    action(actOpen, QStringLiteral("actOpen"), QStringLiteral("Å&pne"));
    action(actDelete, QStringLiteral("actDelete"), QStringLiteral("&Slett"));
    action(actProperties, QStringLiteral("actProperties"), QStringLiteral("&Egenskaper"));
    bar->addStretch();
    layout->addLayout(bar);

    qryDokument = new TDataSet(this, QStringLiteral("qryDokument"));
    // A delete made on the data set itself ends in this exception. Documents are removed through
    // actDeleteExecute, which asks first and lets FArchive do the work.
    qryDokument->BeforeDelete = [](TDataSet&) { throw Exception(QStringLiteral("Du får ikke lov å slette her")); };
    grDocuments = new TGrid(this, QStringLiteral("grDocuments"));
    tvDocuments = grDocuments->AddView(QStringLiteral("tvDocuments"));
    tvDocuments->KeyFieldNames = QStringLiteral("D_Id");
    tvDocuments->verticalHeader()->setDefaultSectionSize(34);
    struct Col {
        const char* name;
        const char* field;
        const char* caption;
    };
    // Symbol and Filnavn both read D_Sti; their separate column names let FindColumn give only the
    // first a display text of its own.
    for (const Col& c : {Col{"tvDocumentsSymbol", "D_Sti", "Symbol"}, Col{"tvDocumentsKategori", "DK_Navn", "Kategori"},
                         Col{"tvDocumentsDato", "De_InsDato", "Dato"}, Col{"tvDocumentsBruker", "De_InsBruker", "Bruker"},
                         Col{"tvDocumentsBeskrivelse", "D_Beskrivelse", "Beskrivelse"}, Col{"tvDocumentsFilnavn", "D_Sti", "Filnavn"}}) {
        TGridColumn* col = tvDocuments->CreateColumn(QLatin1String(c.name), QLatin1String(c.field));
        col->SetCaption(QString::fromUtf8(c.caption));
        col->SetEditing(false);
    }
    // The file type stands in for the stored picture.
    tvDocuments->FindColumn(QStringLiteral("tvDocumentsSymbol"))->OnGetDisplayText = [](const QVariant& v) {
        // The suffix is what follows the last dot: brev.pdf shows PDF, arkiv.tar.gz shows GZ, and
        // a name without a dot shows nothing.
        return QFileInfo(v.toString()).suffix().toUpper();
    };
    tvDocuments->FindColumn(QStringLiteral("tvDocumentsDato"))->OnGetDisplayText = [](const QVariant& v) {
        return ostrel::FormatTimestamp(v.toDateTime());
    };
    tvDocuments->SetDataSet(qryDokument);
    layout->addWidget(grDocuments, 1);

    puDocument = new QMenu(this);
    puDocument->setObjectName(QStringLiteral("puDocument"));
    puDocument->addActions({actBrandNew, actNew, actOpen, actDelete, actProperties});
    grDocuments->SetPopupMenu(puDocument);
    tvDocuments->SetPopupMenu(puDocument);

    connect(actBrandNew, &QAction::triggered, this, ostrel::ui::Guarded([this] { actBrandNewExecute(); }));
    // The empty list and empty description leave both the files and their descriptions to the
    // selection dialog.
    connect(actNew, &QAction::triggered, this, ostrel::ui::Guarded([this] { AddFiles({}, true, QString()); }));
    connect(actOpen, &QAction::triggered, this, ostrel::ui::Guarded([this] { actOpenExecute(); }));
    connect(actDelete, &QAction::triggered, this, ostrel::ui::Guarded([this] { actDeleteExecute(); }));
    connect(actProperties, &QAction::triggered, this, ostrel::ui::Guarded([this] { actPropertiesExecute(); }));
    // A double click triggers the action instead of calling actOpenExecute, so it passes through
    // the same Guarded handler as the button and the menu.
    connect(tvDocuments, &TGridView::RowDoubleClicked, actOpen, &QAction::trigger);
    connect(qryDokument, &TDataSet::dataReset, this, [this] { UpdateActions(); });
    UpdateActions();
}

void TfrmDocumentInfo::SetIds(const QVariant& DokumentEierId, const QString& Ob_Navn, const QString& Ob_Koblingstabell,
                              const QString& Ob_Id_Navn)
{
    FArchive.SetIds(DokumentEierId, Ob_Navn, Ob_Koblingstabell, Ob_Id_Navn);
    Requery();
}

void TfrmDocumentInfo::Requery()
{
    // Without an owner there is no list to ask for, and the query keeps its present state.
    if (!FArchive.Bound())
        return;
    // The order matters: the query is closed before its text changes, and the parameters belong to
    // the new text, so they are filled in after SetSQL and before Open.
    qryDokument->Close();
    qryDokument->SetConnectionName(TDocumentArchive::Connection());
    qryDokument->SetSQL(FArchive.ListSql());
    const QVariantHash p = FArchive.ListParams();
    for (auto it = p.begin(); it != p.end(); ++it)
        qryDokument->ParamByName(it.key()).SetValue(it.value());
    qryDokument->Open();
    UpdateActions();
}

// Open, delete and properties need a row to work on, while creating and adding need only an owner.
// An owner with an empty list thus has the last two enabled and the first three disabled.
void TfrmDocumentInfo::UpdateActions()
{
    const bool rows = qryDokument->Active() && !qryDokument->IsEmpty();
    for (QAction* a : {actOpen, actDelete, actProperties})
        a->setEnabled(rows);
    actBrandNew->setEnabled(FArchive.Bound());
    actNew->setEnabled(FArchive.Bound());
}

bool TfrmDocumentInfo::HasCurrent() const
{
    return qryDokument->Active() && !qryDokument->IsEmpty();
}

// Reads the current row, so callers must first know that there is one, as HasCurrent tells.
int TfrmDocumentInfo::CurrentId() const
{
    return qryDokument->FieldByName(QStringLiteral("D_Id"))->AsInteger();
}

QString TfrmDocumentInfo::CurrentFile() const
{
    return qryDokument->FieldByName(QStringLiteral("D_Sti"))->AsString().trimmed();
}

void TfrmDocumentInfo::actOpenExecute()
{
    // A row may have a D_Sti that is blank after trimming; there is no file to open then.
    if (!HasCurrent() || CurrentFile().isEmpty())
        return;
    FArchive.OpenDocument(CurrentId(), CurrentFile(), qryDokument->FieldByName(QStringLiteral("Dka_Sti"))->AsString());
}

void TfrmDocumentInfo::actPropertiesExecute()
{
    if (!HasCurrent())
        return;
    TDocument d;
    d.IsNew = false;
    // The file name is joined to the folder with no separator added, so DocumentFolder has to end
    // in one.
    d.Filename = FArchive.DocumentFolder() + CurrentFile();
    d.OldFilename = d.Filename;
    d.Description = qryDokument->FieldByName(QStringLiteral("D_Beskrivelse"))->AsString();
    d.Category = qryDokument->FieldByName(QStringLiteral("DK_Navn"))->AsString();
    d.DocumentId = qryDokument->FieldByName(QStringLiteral("D_Id"))->IsNull() ? -1 : CurrentId();
    TfrmDocumentProperties dialog(this);
    dialog.Load(d);
    if (RunModal(dialog) == TModalResult::mrOk) {
        dialog.Store(d);
        // Closing with OK is not enough to save: IsDirty must also be set after Store. The list is
        // read again in either case, even after Cancel.
        if (d.IsDirty)
            FArchive.SaveDocument(d);
    }
    Requery();
}

void TfrmDocumentInfo::actDeleteExecute()
{
    if (!HasCurrent())
        return;
    TfrmDocumentDelete dialog(this);
    if (RunModal(dialog) != TModalResult::mrOk)
        return;
    // A second question, with No as the default answer. The form from the first step is still
    // alive on the stack, so its choices can be read afterwards.
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du virkelig slette dokumentet?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    FArchive.DeleteDocument(CurrentId(), dialog.WhatToDelete(), dialog.DeleteDocuments(), CurrentFile());
    Requery();
}

// Copies first, then saves one document for each copy that succeeded. Entries that failed or that
// the user declined are not in FinalFileList and so get no record. The list is not refreshed here;
// callers do the Requery.
void TfrmDocumentInfo::Register(const QStringList& entries, bool autoRename, bool showProgress,
                                const std::function<QString(const QString&)>& descriptionOf, const QString& category)
{
    const QString folder = FArchive.DocumentFolder();
    // An empty folder ends the call without an exception. It is logged in every case but shown
    // only when Silent is off, so an unattended run is not held up by a message.
    if (folder.isEmpty()) {
        Logger().LogWarning(QStringLiteral("Standard lagringskatalog er ikke definert"));
        if (!FArchive.Silent)
            ShowError(QStringLiteral("Standard lagringskatalog er ikke definert"));
        return;
    }
    // The form is needed even when it stays hidden, because the copying goes through its
    // Processor.
    TfrmDocumentAdd progress(this);
    if (showProgress)
        progress.show();
    progress.AddDocuments(entries, folder, autoRename);
    const QStringList& finals = progress.Processor->FinalFileList();
    const QStringList& sources = progress.Processor->FinalSources();
    // The two lists run in parallel: finals[i] is the copy made from sources[i]. The description
    // is looked up by source, as the copy may have another name, such as brev.pdf stored as brev
    // (0).pdf.
    for (int i = 0; i < finals.size(); ++i) {
        TDocument d;
        d.Filename = finals[i];
        d.OldFilename = finals[i];
        d.IsArchiveCopy = true;
        d.Description = descriptionOf(sources[i]);
        d.Category = category;
        d.DocumentId = dmDataModul->GetID(QStringLiteral("D_Id"));
        FArchive.SaveDocument(d);
    }
}

// Without the dialog the select form stays hidden but still holds the list and supplies the
// category; the entries are then taken as afbFilelist and name conflicts are numbered without
// asking.
void TfrmDocumentInfo::AddFiles(const QStringList& AList, bool ShowDialog, const QString& Description)
{
    TfrmDocumentSelect select(this);
    if (!AList.isEmpty())
        select.AddFilesToGrid(AList);
    if (ShowDialog) {
        select.SetDokumentEier(FArchive);
        if (RunModal(select) != TModalResult::mrOk)
            return;
    }
    const TAddFilesBy by = ShowDialog ? select.AddFilesBy() : afbFilelist;
    // These documents already have an id, so they are only linked to the owner; nothing is copied
    // and Register is not used.
    if (by == afbExisting) {
        for (int id : select.AddedDocuments())
            FArchive.LinkDocument(id);
        Requery();
        return;
    }
    if (by == afbOutlook) {
        TFormOutlookTarget* view = select.AFormOutlookTarget;
        if (!view || view->MessageCount() == 0)
            throw Exception(QStringLiteral("Ingen meldinger å lagre"));
        for (int i = 0; i < view->MessageCount(); ++i) {
            // CurrentMessage and CurrentSubject take no index, so the message must be selected
            // before they are read.
            view->SelectItem(i);
            const int id = dmDataModul->GetID(QStringLiteral("D_Filnavn_Id"));
            // The temporary name comes from a fresh id, so two messages with the same subject get
            // separate files. From the grid they go through Register like other files.
            const QString file = PrivateTempFolder() + QString::number(id) + view->CurrentMessage()->FileExtension;
            view->SaveMessage(file);
            select.AddOutlookItemToGrid(file, view->CurrentSubject());
        }
    }
    const bool autoRename = ShowDialog ? select.AutoRenameFiles() : true;
    // A description given by the caller applies to every entry; only an empty one falls back to
    // the text the select form has for that entry.
    Register(select.AddedFiles(), autoRename, !FArchive.Silent,
             [&](const QString& entry) { return Description.isEmpty() ? select.DescriptionOf(entry) : Description; },
             select.Category());
    Requery();
}

// Entries that are not existing local files are dropped without a message, web addresses among
// them; those need AddFiles.
void TfrmDocumentInfo::AddExistingFiles(const QStringList& AList, const QString& Description)
{
    QStringList existing;
    for (const QString& f : AList)
        if (QFileInfo(f).isFile())
            existing << f;
    Register(existing, true, !FArchive.Silent, [&](const QString&) { return Description; }, QString());
    Requery();
}

void TfrmDocumentInfo::actBrandNewExecute()
{
    TfrmNewDocument dialog(this);
    const TDocumentOwner& owner = FArchive.Owner();
    if (!dialog.Execute(owner.Id, owner.Kind, OnBeforeCreateDataFile, owner.IdColumn))
        return;
    // The count shows whether Register saved anything: with 4 rows before and 5 after, the new
    // document is there. If the copy failed or the user declined a new name, it stays at 4 and
    // nothing is opened.
    const int before = qryDokument->RecordCount();
    Register({dialog.FileName()}, false, false, [&](const QString&) { return dialog.Subject(); }, dialog.Category());
    Requery();
    if (qryDokument->RecordCount() > before) {
        // The last row is taken to be the new document, which relies on the order that ListSql
        // gives the list.
        qryDokument->Last();
        // Opens the archive's copy, not the file the dialog made, so that edits end up in the
        // archive.
        ShellOpen(FArchive.DocumentFolder() + CurrentFile());
    }
}
