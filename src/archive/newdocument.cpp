/*
 * Shows the dialog for a new document and creates the file itself: a Word document merged from a
 * template, or a mail draft. Execute fills the lists afresh, sets the controls and runs the dialog
 * through RunModal. btnOKClick makes the file while the dialog is still open, leaves its path in
 * FFileName and only then sets mrOk, so an Exception on the way skips the closing. An empty
 * TemplateFileName stands for no template, and UpdateControls keeps OK disabled on it while Word
 * is chosen.
 */
#include "archive/newdocument.h"

#include "archive/documentarchive.h"
#include "archive/documentnames.h"
#include "archive/mailmessage.h"
#include "archive/modalrunner.h"
#include "archive/privatetemp.h"
#include "archive/templatemerge.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/utilities.h"
#include "core/ui/eventguard.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace ostrel::archive;

TfrmNewDocument::TfrmNewDocument(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmNewDocument"));
    setWindowTitle(QStringLiteral("Nytt dokument"));
    setWindowFlag(Qt::Dialog);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Her kan du lage nye dokumenter som kobles til  objektet:"), this));
    lblObjekt = new QLabel(this);
    lblObjekt->setObjectName(QStringLiteral("lblObjekt"));
    layout->addWidget(lblObjekt);
    auto* type = new QGroupBox(QStringLiteral("Type dokument: "), this);
    type->setObjectName(QStringLiteral("rgType"));
    auto* typeLayout = new QHBoxLayout(type);
    rbWord = new QRadioButton(QStringLiteral("Microsoft Word"), type);
    rbWord->setObjectName(QStringLiteral("rbWord"));
    rbWord->setChecked(true);
    rbEmail = new QRadioButton(QStringLiteral("E-post"), type);
    rbEmail->setObjectName(QStringLiteral("rbEmail"));
    typeLayout->addWidget(rbWord);
    typeLayout->addWidget(rbEmail);
    layout->addWidget(type);
    gbTemplate = new QGroupBox(QStringLiteral("Velg en mal fra listen: "), this);
    gbTemplate->setObjectName(QStringLiteral("gbTemplate"));
    auto* tl = new QVBoxLayout(gbTemplate);
    flbTemplate = new QListWidget(gbTemplate);
    flbTemplate->setObjectName(QStringLiteral("flbTemplate"));
    tl->addWidget(flbTemplate);
    btnOpenTemplate = new QPushButton(QStringLiteral("Åpne mal"), gbTemplate);
    btnOpenTemplate->setObjectName(QStringLiteral("btnOpenTemplate"));
    tl->addWidget(btnOpenTemplate, 0, Qt::AlignLeft);
    layout->addWidget(gbTemplate);
    auto* details = new QGroupBox(QStringLiteral("Dokumentdetaljer: "), this);
    auto* form = new QFormLayout(details);
    teSubject = new QLineEdit(details);
    teSubject->setObjectName(QStringLiteral("teSubject"));
    teSubject->setMaxLength(255);
    form->addRow(QStringLiteral("&Emne:"), teSubject);
    // Made by hand and kept in a member, unlike the labels of the other rows, because
    // UpdateControls hides it together with the box. The buddy that the & shortcut needs then has
    // to be set here as well.
    lblReceipients = new QLabel(QStringLiteral("&Mottaker(e):"), details);
    lcReceipients = new QComboBox(details);
    lcReceipients->setObjectName(QStringLiteral("lcReceipients"));
    lcReceipients->setEditable(true);
    lblReceipients->setBuddy(lcReceipients);
    form->addRow(lblReceipients, lcReceipients);
    ddCategory = new QComboBox(details);
    ddCategory->setObjectName(QStringLiteral("ddCategory"));
    ddCategory->setEditable(true);
    form->addRow(QStringLiteral("Kategori:"), ddCategory);
    layout->addWidget(details);
    lblTemplatePath = new QLabel(this);
    lblTemplatePath->setObjectName(QStringLiteral("lblTemplatePath"));
    layout->addWidget(lblTemplatePath);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Avbryt"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // Connected only now that the widgets UpdateControls touches exist. Checking rbWord above
    // therefore triggers nothing, and the first state is set by Execute. A switch toggles both
    // buttons and runs it twice, with the same end state, as it only derives from the current
    // choice.
    for (QRadioButton* rb : {rbWord, rbEmail})
        connect(rb, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    connect(flbTemplate, &QListWidget::currentRowChanged, this, [this] { UpdateControls(); });
    connect(btnOpenTemplate, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                if (!TemplateFileName().isEmpty())
                    ShellOpen(TemplateFileName());
            }));
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { btnOKClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

QString TfrmNewDocument::TemplateFileName() const
{
    // Execute leaves a slash at the end of FTemplateDirectory, so the item text can be put
    // straight behind it.
    const QListWidgetItem* item = flbTemplate->currentItem();
    return item ? FTemplateDirectory + item->text() : QString();
}

QString TfrmNewDocument::Subject() const
{
    return teSubject->text().trimmed();
}

QString TfrmNewDocument::Category() const
{
    return ddCategory->currentText().trimmed();
}

void TfrmNewDocument::UpdateControls()
{
    const bool word = rbWord->isChecked();
    lblReceipients->setVisible(!word);
    lcReceipients->setVisible(!word);
    gbTemplate->setVisible(word);
    btnOpenTemplate->setEnabled(!TemplateFileName().isEmpty());
    // A mail needs no template, so OK is held back only for Word without one, as happens with an
    // empty template folder.
    btnOK->setEnabled(!word || !TemplateFileName().isEmpty());
}

QList<QPair<QString, QString>> TfrmNewDocument::Recipients(const QString& idColumn, const QVariant& ownerId)
{
    // The name of the id column tells what kind of object owns the document. Letter case is
    // ignored, so "KU_ID" gives 2. Another column leaves 4, which ends in an empty list without a
    // query.
    int indeks = 4;
    if (idColumn.compare(QLatin1String("Le_Id"), Qt::CaseInsensitive) == 0)
        indeks = 1;
    else if (idColumn.compare(QLatin1String("Ku_Id"), Qt::CaseInsensitive) == 0)
        indeks = 2;
    else if (idColumn.compare(QLatin1String("Be_Id"), Qt::CaseInsensitive) == 0)
        indeks = 3;
    QString sql;
    switch (indeks) {
    case 1:
        sql = QStringLiteral("select Le_Navn as Name, Le_Email as EMail from Leverandor where Le_Id = :Id and trim(coalesce(Le_Email, '')) <> ''");
        break;
    case 2:
        // The union adds the persons attached to the Kunde and drops rows equal in both name and
        // address. Its column names come from the first select, which is why only that one carries
        // the aliases Name and EMail read below.
        sql = QStringLiteral("select Ku_Navn as Name, Ku_Epost as EMail from Kunde where Ku_Id = :Id and trim(coalesce(Ku_Epost, '')) <> '' "
                             "union select Pe_Navn, Pe_EMail from Person where Pe_Fk_ID = :Id and Pe_Tabell_ID = 'ku' "
                             "and trim(coalesce(Pe_EMail, '')) <> '' order by 1");
        break;
    case 3:
        // The addresses belong to the Leverandor and not to the Bestilling, so both halves go
        // through Be_Le_ID to reach it and its persons.
        sql = QStringLiteral("select Le_Navn as Name, Le_Email as EMail from Bestilling join Leverandor on Be_Le_ID = Le_ID "
                             "where Be_Id = :Id and trim(coalesce(Le_Email, '')) <> '' "
                             "union select Pe_Navn, Pe_EMail from Bestilling join Person on Pe_Fk_ID = Be_Le_ID and Pe_Tabell_ID = 'le' "
                             "where Be_Id = :Id and trim(coalesce(Pe_EMail, '')) <> '' order by 1");
        break;
    default:
        return {};
    }
    bool isNumber = false;
    // A null or empty id fails this conversion too, so no query is run for it.
    const int id = ownerId.toString().toInt(&isNumber);
    if (!isNumber)
        return {};
    TDataSet q(nullptr, QStringLiteral("qryReceipients"));
    q.SetConnectionName(TDocumentArchive::Connection());
    q.SetSQL(sql);
    q.ParamByName(QStringLiteral("Id")).SetValue(id);
    q.Open();
    QList<QPair<QString, QString>> result;
    for (q.First(); !q.Eof(); q.Next())
        result.append({q.FieldByName(QStringLiteral("Name"))->AsString(), q.FieldByName(QStringLiteral("EMail"))->AsString()});
    return result;
}

bool TfrmNewDocument::Execute(const QVariant& DokumentEierId, const QString& Ob_Navn,
                              const TOnBeforeCreateDataFile& onBeforeCreateDataFile, const QString& Ob_Id_Navn)
{
    FOnBeforeCreateDataFile = onBeforeCreateDataFile;
    ddCategory->clear();
    // The blank entry comes first and becomes the current one, so no category is set unless the
    // user chooses one.
    ddCategory->addItem(QString());
    ddCategory->addItems(TDocumentArchive::Categories());
    const QString base = TDataSet::SelectValue(TDocumentArchive::Connection(),
                                               QStringLiteral("select In_DokumentmalSti from Innstillinger order by 1 limit 1"))
                             .toString()
                             .trimmed();
    FTemplateDirectory = base.isEmpty() ? QString() : WithTrailingSeparator(base) + QStringLiteral("Word/");
    lblTemplatePath->setText(QStringLiteral("Mal katalog: %1").arg(FTemplateDirectory));
    // mkpath creates missing folders on the way and also succeeds when the folder is already
    // there. Without a configured path there are no templates to list, so the dialog is not shown
    // and the caller gets false.
    if (FTemplateDirectory.isEmpty() || !QDir().mkpath(FTemplateDirectory)) {
        ShowError(QStringLiteral("Klarte ikke å opprette katalogen %1\nMå defineres i Innstillinger i faneark Korrespondanse/dokument")
                      .arg(FTemplateDirectory));
        return false;
    }
    flbTemplate->clear();
    flbTemplate->addItems(QDir(FTemplateDirectory).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
    if (flbTemplate->count() > 0)
        flbTemplate->setCurrentRow(0);
    lblObjekt->setText(QStringLiteral("%1: %2").arg(Ob_Navn, DokumentEierId.toString()));
    lcReceipients->clear();
    // The shown text holds name and address, while the item data keeps the bare address that the
    // draft needs.
    for (const auto& r : Recipients(Ob_Id_Navn, DokumentEierId))
        lcReceipients->addItem(QStringLiteral("%1 <%2>").arg(r.first, r.second), r.second);
    // Filling an empty list may change no selection and raise no signal, so the state is set once
    // more before the dialog shows.
    UpdateControls();
    return RunModal(*this) == TModalResult::mrOk && !FFileName.isEmpty();
}

void TfrmNewDocument::btnOKClick()
{
    // Exact to the second only, so another document within the same second can find its name
    // taken. FreeNumberedPath then looks for a free one, and an empty output below means that none
    // was found.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyhhmmss"));
    if (rbWord->isChecked()) {
        const QString templ = TemplateFileName();
        if (templ.isEmpty())
            return;
        const QString ext = MergedFileExtension(templ);
        const QString dataFile = PrivateTempFolder() + QStringLiteral("Adresse.txt");
        QStringList lines;
        // Without a handler the data file is still written, with no lines, because ReadMergeFile
        // reads it back for the merge below.
        if (FOnBeforeCreateDataFile)
            FOnBeforeCreateDataFile(lines);
        WriteMergeFile(dataFile, lines);
        QString output = GetDocumentsFolder() + stamp + ext;
        if (QFileInfo::exists(output))
            output = FreeNumberedPath(output).value_or(QString());
        if (output.isEmpty())
            throw Exception(QStringLiteral("Fant ikke et ledig filnavn for %1").arg(stamp + ext));
        MergeTemplate(templ, ReadMergeFile(dataFile), output);
        FFileName = output;
    } else {
        const QVariant address = lcReceipients->currentData();
        const QString recipient = address.isValid() ? address.toString() : lcReceipients->currentText().trimmed();
        QString output = PrivateTempFolder() + stamp + QStringLiteral(".eml");
        if (QFileInfo::exists(output))
            output = FreeNumberedPath(output).value_or(QString());
        QFile f(output);
        const QByteArray draft = NewMailDraft(recipient, Subject(), QStringLiteral("Skriv her..."));
        // NewOnly refuses a file that has appeared since the exists test instead of overwriting
        // it. The empty name is tested first, so open is not tried without one, and comparing the
        // count catches a draft written only in part.
        if (output.isEmpty() || !f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(draft) != draft.size())
            throw Exception(QStringLiteral("Klarte ikke å lage e-posten %1: %2").arg(output, f.errorString()));
        FFileName = output;
    }
    SetModalResult(TModalResult::mrOk);
}
