#include "archive/documentselect.h"

#include "archive/documentarchive.h"
#include "archive/documentnames.h"
#include "archive/documentprocessor.h"
#include "archive/outlooktarget.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/utilities.h"
#include "core/ui/eventguard.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace ostrel::archive;

namespace {

QTableWidget* NewTable(QWidget* parent, const QString& name, const QStringList& columns)
{
    auto* t = new QTableWidget(0, int(columns.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(columns);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::ExtendedSelection);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

} // namespace

TfrmDocumentSelect::TfrmDocumentSelect(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmDocumentSelect"));
    setWindowTitle(QStringLiteral("Velg dokumenter"));
    setWindowFlag(Qt::Dialog);
    setAcceptDrops(true);
    resize(640, 420);
    auto* layout = new QVBoxLayout(this);

    auto* valg = new QGroupBox(QStringLiteral("Valg"), this);
    valg->setObjectName(QStringLiteral("rgSource"));
    auto* valgLayout = new QHBoxLayout(valg);
    FSource = new QButtonGroup(this);
    rbFiles = new QRadioButton(QStringLiteral("Fra filer"), valg);
    rbFiles->setObjectName(QStringLiteral("rbFiles"));
    rbExisting = new QRadioButton(QStringLiteral("Fra eksisterende dokumenter"), valg);
    rbExisting->setObjectName(QStringLiteral("rbExisting"));
    rbOutlook = new QRadioButton(QStringLiteral("Fra Microsoft Outlook"), valg);
    rbOutlook->setObjectName(QStringLiteral("rbOutlook"));
    int id = 0;
    for (QRadioButton* rb : {rbFiles, rbExisting, rbOutlook}) {
        FSource->addButton(rb, id++);
        valgLayout->addWidget(rb);
    }
    rbFiles->setChecked(true);
    layout->addWidget(valg);

    pcMain = new QStackedWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    layout->addWidget(pcMain, 1);

    // Files and links.
    tsFromFiles = new QWidget(pcMain);
    tsFromFiles->setObjectName(QStringLiteral("tsFromFiles"));
    auto* filesLayout = new QVBoxLayout(tsFromFiles);
    gridNewFiles = NewTable(tsFromFiles, QStringLiteral("gridNewFiles"), {QStringLiteral("Filnavn"), QStringLiteral("Størrelse")});
    gridNewFiles->setToolTip(QStringLiteral("<Dra filer fra utforsker eller en link fra nettleseren>"));
    filesLayout->addWidget(gridNewFiles, 1);
    auto* fileButtons = new QHBoxLayout;
    actNew = new QAction(QStringLiteral("&Legg til filer"), this);
    actNew->setObjectName(QStringLiteral("actNew"));
    actDeleteFiles = new QAction(QStringLiteral("&Slett filer"), this);
    actDeleteFiles->setObjectName(QStringLiteral("actDeleteFiles"));
    for (QAction* a : {actNew, actDeleteFiles}) {
        auto* b = new QPushButton(a->text(), tsFromFiles);
        b->setObjectName(QStringLiteral("btn") + a->objectName().mid(3));
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        fileButtons->addWidget(b);
    }
    fileButtons->addStretch();
    filesLayout->addLayout(fileButtons);
    FFilesBottom = new QWidget(tsFromFiles);
    auto* bottom = new QVBoxLayout(FFilesBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    cbAutoRename = new QCheckBox(QStringLiteral("Gi automatisk nytt navn til filer ved konflikt"), FFilesBottom);
    cbAutoRename->setObjectName(QStringLiteral("cbAutoRename"));
    cbAutoRename->setChecked(true);
    bottom->addWidget(cbAutoRename);
    FCategoryBox = new QGroupBox(FFilesBottom);
    auto* catLayout = new QHBoxLayout(FCategoryBox);
    catLayout->addWidget(new QLabel(QStringLiteral("Kategori:"), FCategoryBox));
    ddCategory = new QComboBox(FCategoryBox);
    ddCategory->setObjectName(QStringLiteral("ddCategory"));
    ddCategory->setEditable(true);
    ddCategory->addItem(QString());
    catLayout->addWidget(ddCategory, 1);
    bottom->addWidget(FCategoryBox);
    filesLayout->addWidget(FFilesBottom);
    pcMain->addWidget(tsFromFiles);

    // Existing documents.
    tsFromExistingDocuments = new QWidget(pcMain);
    tsFromExistingDocuments->setObjectName(QStringLiteral("tsFromExistingDocuments"));
    auto* existingLayout = new QVBoxLayout(tsFromExistingDocuments);
    existingLayout->addWidget(new QLabel(QStringLiteral("Velg de dokumentene som du ønsker å koble til"), tsFromExistingDocuments));
    viewExistingFiles = NewTable(tsFromExistingDocuments, QStringLiteral("viewExistingFiles"),
                                 {QStringLiteral("Type"), QStringLiteral("Beskrivelse"), QStringLiteral("Filnavn"), QStringLiteral("Bruker")});
    viewExistingFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    existingLayout->addWidget(viewExistingFiles, 1);
    pmExisting = new QMenu(this);
    actOpenExisting = pmExisting->addAction(QStringLiteral("Åpne"));
    actOpenExisting->setObjectName(QStringLiteral("actOpenExisting"));
    connect(viewExistingFiles, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmExisting->popup(viewExistingFiles->viewport()->mapToGlobal(p)); });
    connect(actOpenExisting, &QAction::triggered, this, ostrel::ui::Guarded([this] { OpenExisting(); }));
    pcMain->addWidget(tsFromExistingDocuments);

    // Mail messages.
    tsFromOutlook = new QWidget(pcMain);
    tsFromOutlook->setObjectName(QStringLiteral("tsFromOutlook"));
    auto* mailLayout = new QVBoxLayout(tsFromOutlook);
    FOutlookTop = new QGroupBox(tsFromOutlook);
    auto* topLayout = new QVBoxLayout(FOutlookTop);
    topLayout->addWidget(new QLabel(QStringLiteral("Dra meldinger fra Outlook, og slipp disse inn i vinduet under."), FOutlookTop));
    btnChooseMessages = new QPushButton(QStringLiteral("Velg meldinger..."), FOutlookTop);
    btnChooseMessages->setObjectName(QStringLiteral("btnChooseMessages"));
    topLayout->addWidget(btnChooseMessages, 0, Qt::AlignLeft);
    mailLayout->addWidget(FOutlookTop);
    pcMain->addWidget(tsFromOutlook);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Avbryt"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(FSource, &QButtonGroup::idClicked, this, ostrel::ui::Guarded([this] { SourceChanged(); }));
    connect(actNew, &QAction::triggered, this, ostrel::ui::Guarded([this] {
                const QStringList files = QFileDialog::getOpenFileNames(this, QStringLiteral("Legg til filer"));
                AddFilesToGrid(files);
            }));
    connect(gridNewFiles, &QTableWidget::cellDoubleClicked, actNew, &QAction::trigger);
    connect(actDeleteFiles, &QAction::triggered, this, [this] {
        QList<int> rows;
        for (const QModelIndex& i : gridNewFiles->selectionModel()->selectedRows())
            rows << i.row();
        std::sort(rows.rbegin(), rows.rend());
        for (int r : rows)
            gridNewFiles->removeRow(r);
    });
    connect(btnChooseMessages, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                const QStringList files = QFileDialog::getOpenFileNames(this, QStringLiteral("Velg meldinger"), QString(),
                                                                        QStringLiteral("E-postmeldinger (*.eml *.msg)"));
                if (AFormOutlookTarget)
                    AFormOutlookTarget->DropFiles(files);
            }));
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });

    if (dmDataModul && dmDataModul->Connected())
        ddCategory->addItems(TDocumentArchive::Categories());
}

TAddFilesBy TfrmDocumentSelect::AddFilesBy() const
{
    return TAddFilesBy(std::max(0, FSource->checkedId()));
}

void TfrmDocumentSelect::SetAddFilesBy(TAddFilesBy by)
{
    FSource->button(int(by))->setChecked(true);
    SourceChanged();
}

void TfrmDocumentSelect::SourceChanged()
{
    const TAddFilesBy by = AddFilesBy();
    pcMain->setCurrentIndex(int(by));
    if (by == afbOutlook) {
        // The category moves to the mail page's top.
        FOutlookTop->layout()->addWidget(FCategoryBox);
        if (!AFormOutlookTarget) {
            AFormOutlookTarget = new TFormOutlookTarget(tsFromOutlook);
            tsFromOutlook->layout()->addWidget(AFormOutlookTarget);
        }
    } else if (by == afbFilelist) {
        FFilesBottom->layout()->addWidget(FCategoryBox);
    }
}

bool TfrmDocumentSelect::AutoRenameFiles() const
{
    return cbAutoRename->isChecked();
}

QString TfrmDocumentSelect::Category() const
{
    return ddCategory->currentText().trimmed();
}

QStringList TfrmDocumentSelect::AddedFiles() const
{
    QStringList files;
    for (int r = 0; r < gridNewFiles->rowCount(); ++r)
        files << gridNewFiles->item(r, 0)->text().trimmed();
    return files;
}

QString TfrmDocumentSelect::DescriptionOf(const QString& entry) const
{
    for (int r = 0; r < gridNewFiles->rowCount(); ++r)
        if (gridNewFiles->item(r, 0)->text().trimmed() == entry)
            return gridNewFiles->item(r, 0)->data(Qt::UserRole).toString().trimmed();
    return QString();
}

QList<int> TfrmDocumentSelect::AddedDocuments() const
{
    QList<int> ids;
    for (const QModelIndex& i : viewExistingFiles->selectionModel()->selectedRows())
        ids << viewExistingFiles->item(i.row(), 0)->data(Qt::UserRole).toInt();
    std::sort(ids.begin(), ids.end());
    return ids;
}

void TfrmDocumentSelect::AddRow(const QString& entry, qint64 size, const QString& description)
{
    const int row = gridNewFiles->rowCount();
    gridNewFiles->insertRow(row);
    auto* name = new QTableWidgetItem(entry);
    name->setData(Qt::UserRole, description);
    gridNewFiles->setItem(row, 0, name);
    gridNewFiles->setItem(row, 1, new QTableWidgetItem(size < 0 ? QString() : QString::number(size)));
}

void TfrmDocumentSelect::AddFilesToGrid(const QStringList& entries)
{
    TDocumentProcessor probe;
    for (const QString& e : entries) {
        if (e.trimmed().isEmpty())
            continue;
        qint64 size = 0;
        if (IsWebAddress(e))
            size = probe.RemoteSize(e);
        else if (QFileInfo(e).isFile())
            size = QFileInfo(e).size();
        AddRow(e.trimmed(), size, QString());
    }
}

void TfrmDocumentSelect::AddOutlookItemToGrid(const QString& fileName, const QString& description)
{
    AddRow(fileName, QFileInfo(fileName).size(), description);
}

void TfrmDocumentSelect::SetDokumentEier(const TDocumentArchive& archive)
{
    TDataSet q(nullptr, QStringLiteral("qryExisitingDocuments"));
    q.SetConnectionName(TDocumentArchive::Connection());
    q.SetSQL(archive.ExistingDocumentsSql());
    const QVariantHash p = archive.ExistingDocumentsParams();
    for (auto it = p.begin(); it != p.end(); ++it)
        q.ParamByName(it.key()).SetValue(it.value());
    q.Open();
    viewExistingFiles->setRowCount(0);
    for (q.First(); !q.Eof(); q.Next()) {
        const int row = viewExistingFiles->rowCount();
        viewExistingFiles->insertRow(row);
        auto* type = new QTableWidgetItem(q.FieldByName(QStringLiteral("Ob_Navn"))->AsString());
        type->setData(Qt::UserRole, q.FieldByName(QStringLiteral("D_Id"))->AsInteger());
        type->setData(Qt::UserRole + 1, q.FieldByName(QStringLiteral("Dka_Sti"))->AsString());
        viewExistingFiles->setItem(row, 0, type);
        viewExistingFiles->setItem(row, 1, new QTableWidgetItem(q.FieldByName(QStringLiteral("D_Beskrivelse"))->AsString()));
        viewExistingFiles->setItem(row, 2, new QTableWidgetItem(q.FieldByName(QStringLiteral("D_Sti"))->AsString()));
        viewExistingFiles->setItem(row, 3, new QTableWidgetItem(q.FieldByName(QStringLiteral("De_InsBruker"))->AsString()));
    }
    if (viewExistingFiles->rowCount() == 0)
        viewExistingFiles->setToolTip(QStringLiteral("<Ingen dokumenter tilgjengelig>"));
}

void TfrmDocumentSelect::OpenExisting()
{
    const int row = viewExistingFiles->currentRow();
    if (row < 0)
        return;
    QString folder = viewExistingFiles->item(row, 0)->data(Qt::UserRole + 1).toString().trimmed();
    if (folder.isEmpty())
        folder = TDocumentArchive::DefaultPath();
    const QString path = WithTrailingSeparator(folder) + PlainFileName(viewExistingFiles->item(row, 2)->text());
    if (!QFileInfo::exists(path)) {
        ShowWarning(QStringLiteral("Finner ikke \"%1\"").arg(path));
        return;
    }
    ShellOpen(path);
}

// A drop takes a link from a web browser (text) or files from the file manager, and only
// while the files page is shown.
void TfrmDocumentSelect::dragEnterEvent(QDragEnterEvent* event)
{
    if (pcMain->currentWidget() == tsFromFiles && (event->mimeData()->hasUrls() || event->mimeData()->hasText()))
        event->acceptProposedAction();
}

void TfrmDocumentSelect::dragMoveEvent(QDragMoveEvent* event)
{
    const bool overGrid = gridNewFiles->rect().contains(gridNewFiles->mapFrom(this, event->position().toPoint()));
    if (pcMain->currentWidget() == tsFromFiles && overGrid)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TfrmDocumentSelect::dropEvent(QDropEvent* event)
{
    QStringList entries;
    const QMimeData* data = event->mimeData();
    if (data->hasUrls()) {
        for (const QUrl& url : data->urls())
            entries << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    } else if (data->hasText()) {
        entries << data->text().trimmed();
    }
    event->acceptProposedAction();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ostrel::ui::RunGuarded([&] { AddFilesToGrid(entries); });
    QApplication::restoreOverrideCursor();
}
