#include "archive/documentproperties.h"

#include "archive/documentarchive.h"
#include "archive/documentnames.h"
#include "archive/kvtageditor.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/valuetext.h"
#include "core/ui/eventguard.h"

#include <QComboBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ostrel::archive;

namespace {
QStringList Sorted(QStringList names)
{
    names.sort(Qt::CaseInsensitive);
    return names;
}
} // namespace

TfrmDocumentProperties::TfrmDocumentProperties(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmDocumentProperties"));
    setWindowTitle(QStringLiteral("Dokumentegenskaper"));
    setWindowFlag(Qt::Dialog);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Egenskaper"), this);
    auto* form = new QFormLayout(group);
    imgIcon = new QLabel(group);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    form->addRow(imgIcon);
    edFilename = new QLineEdit(group);
    edFilename->setObjectName(QStringLiteral("edFilename"));
    edFilename->setMaxLength(255);
    form->addRow(QStringLiteral("Filnavn:"), edFilename);
    ddCategory = new QComboBox(group);
    ddCategory->setObjectName(QStringLiteral("ddCategory"));
    ddCategory->setMaxVisibleItems(15);
    form->addRow(QStringLiteral("Kategori:"), ddCategory);
    edDescription = new QPlainTextEdit(group);
    edDescription->setObjectName(QStringLiteral("edDescription"));
    form->addRow(QStringLiteral("Beskrivelse:"), edDescription);
    pnlTagParent = new QWidget(group);
    pnlTagParent->setObjectName(QStringLiteral("pnlTagParent"));
    auto* tagLayout = new QHBoxLayout(pnlTagParent);
    tagLayout->setContentsMargins(0, 0, 0, 0);
    TagEditor = new TkvTagEditor(pnlTagParent);
    tagLayout->addWidget(TagEditor);
    form->addRow(QStringLiteral("Etiketter:"), pnlTagParent);
    grHistory = new QTreeWidget(group);
    grHistory->setObjectName(QStringLiteral("grHistory"));
    grHistory->setRootIsDecorated(false);
    grHistory->setHeaderLabels({QStringLiteral("Status"), QStringLiteral("Bruker"), QStringLiteral("Tidspunkt")});
    form->addRow(QStringLiteral("Historikk:"), grHistory);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Avbryt"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { btnOkClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

void TfrmDocumentProperties::Load(const TDocument& document)
{
    const QFileInfo info(document.Filename);
    FFolder = document.Filename.left(document.Filename.size() - info.fileName().size());
    FOriginalName = info.fileName();
    edFilename->setText(FOriginalName);
    imgIcon->setPixmap(QFileIconProvider().icon(info).pixmap(32, 32));

    ddCategory->clear();
    ddCategory->addItem(QString());
    ddCategory->addItems(TDocumentArchive::Categories());
    ddCategory->setCurrentIndex(std::max(0, ddCategory->findText(document.Category, Qt::MatchFixedString)));
    FOriginalCategory = ddCategory->currentText();
    edDescription->setPlainText(document.Description);
    FOriginalDescription = edDescription->toPlainText();

    TDataSet tags(nullptr, QStringLiteral("qryTags"));
    tags.SetConnectionName(TDocumentArchive::Connection());
    tags.SetSQL(QStringLiteral("select Ta_Navn from Tag join DokumentTag on Dt_Ta_ID = Ta_ID where Dt_D_ID = :D_Id order by Ta_Navn"));
    tags.ParamByName(QStringLiteral("D_Id")).SetValue(document.DocumentId);
    tags.Open();
    TagEditor->SetTagsAsDataset(&tags);
    FOriginalTags = Sorted(TagEditor->Tags());

    TDataSet history(nullptr, QStringLiteral("qryHistory"));
    history.SetConnectionName(TDocumentArchive::Connection());
    history.SetSQL(QStringLiteral("select Ds_Tekst, Dh_InsBruker, Dh_InsDato from DokumentHistorikk "
                                  "left join DokumentStatus on Dh_Ds_ID = Ds_ID where Dh_D_ID = :D_Id "
                                  "order by Dh_InsDato desc, Dh_ID desc limit 500"));
    history.ParamByName(QStringLiteral("D_Id")).SetValue(document.DocumentId);
    history.Open();
    grHistory->clear();
    for (history.First(); !history.Eof(); history.Next())
        new QTreeWidgetItem(grHistory, {history.FieldByName(QStringLiteral("Ds_Tekst"))->AsString(),
                                        history.FieldByName(QStringLiteral("Dh_InsBruker"))->AsString(),
                                        ostrel::FormatTimestamp(history.FieldByName(QStringLiteral("Dh_InsDato"))->AsDateTime())});
    edFilename->setFocus();
}

bool TfrmDocumentProperties::IsDirty() const
{
    return PlainFileName(edFilename->text()) != FOriginalName || ddCategory->currentText() != FOriginalCategory ||
           edDescription->toPlainText() != FOriginalDescription || Sorted(TagEditor->Tags()) != FOriginalTags;
}

void TfrmDocumentProperties::btnOkClick()
{
    const QString name = PlainFileName(edFilename->text());
    if (name.isEmpty())
        throw Exception(QStringLiteral("Filnavnet kan ikke være tomt"));
    if (name != FOriginalName && QFileInfo::exists(FFolder + name)) {
        ShowError(QStringLiteral("Filen %1 finnes fra før").arg(FFolder + name));
        return;
    }
    SetModalResult(TModalResult::mrOk);
}

void TfrmDocumentProperties::Store(TDocument& document) const
{
    document.Filename = FFolder + PlainFileName(edFilename->text());
    document.Description = edDescription->toPlainText();
    document.Category = ddCategory->currentText();
    document.Tags.Assign(TagEditor->Tags());
    document.TagsEdited = true;
    document.IsDirty = IsDirty();
}
