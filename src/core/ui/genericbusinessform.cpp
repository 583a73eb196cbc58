/*
 * Builds the shared pages of a partner window in code and runs its correspondence list. The
 * constructor makes the tabs, the two datasets and the menu, and joins each button and its menu
 * action to the same method. The correspondence grid is made later, from the page-change signal,
 * and the contact frame in FormCreate. Opening and deleting a document both start from
 * CurrentKorrespondanse, which turns the current row of Dokument into an id and a file path. The
 * row and the file are separate things, so code that changes one has to deal with the other.
 */
#include "core/ui/genericbusinessform.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/utilities.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/kontaktperson.h"
#include "core/ui/pagecontrol.h"
#include "core/ui/recordpagehost.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Yields a single value, the root under which KorrespondanseFile places the documents; limit 1
// keeps it to one row however many the table holds.
const TStatement kDocumentFolder{
    {.Name = "TGenericBusinessForm.Dokumentmappe", .SQL = "select In_DokumentSti from Innstillinger order by 1 limit 1"}};
// A row is matched on both its id and its template, so the two parameters must be taken from the
// same row of Dokument.
const TStatement kDeleteDocument{{.Name = "TGenericBusinessForm.SlettDokument",
                                  .SQL = "delete from Korrespondanse where Do_Id = :Id and Do_Maldokument = :Mal",
                                  .Params = {{"Id", TParamType::Integer}, {"Mal", TParamType::Text}}}};

// A name part taken from the database, kept to one plain folder or file name.
QString NamePart(const QString& text)
{
    const QString n = RemoveInvalidFileNameChars(text).trimmed();
    // "." and ".." contain no name of their own but would point the path at the same or the parent
    // folder, so they become empty.
    return n == QLatin1String(".") || n == QLatin1String("..") ? QString() : n;
}

} // namespace

TGenericBusinessForm::TGenericBusinessForm(QWidget* parent) : TfrmGenericMDIForm(parent)
{
    PageControl1 = new TPageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    pcTop = new TPageControl(this);
    pcTop->setObjectName(QStringLiteral("pcTop"));
    tsTop1 = new QWidget(pcTop);
    tsTop1->setObjectName(QStringLiteral("tsTop1"));
    auto* topLayout = new QHBoxLayout(tsTop1);
    GenerellBox = new QGroupBox(QStringLiteral("Generelle opplysninger:"), tsTop1);
    GenerellBox->setObjectName(QStringLiteral("GenerellBox"));
    topLayout->addWidget(GenerellBox);
    topLayout->addStretch();
    pcTop->addTab(tsTop1, QString());
    BodyLayout()->addWidget(pcTop);
    // Only the lower tab control has a stretch factor, so it takes the spare height when the
    // window grows and pcTop stays near its preferred height.
    BodyLayout()->addWidget(PageControl1, 1);

    KontaktTab = new QWidget(PageControl1);
    KontaktTab->setObjectName(QStringLiteral("KontaktTab"));
    // The layout has to exist before FormCreate, which adds the contact frame through
    // KontaktTab->layout().
    new QVBoxLayout(KontaktTab);
    ReskontroTab = new QWidget(PageControl1);
    ReskontroTab->setObjectName(QStringLiteral("ReskontroTab"));
    new QVBoxLayout(ReskontroTab);
    KorrespondanseTab = new QWidget(PageControl1);
    KorrespondanseTab->setObjectName(QStringLiteral("KorrespondanseTab"));
    StatistikkTab = new QWidget(PageControl1);
    StatistikkTab->setObjectName(QStringLiteral("StatistikkTab"));
    new QVBoxLayout(StatistikkTab);
    PageControl1->addTab(KontaktTab, QStringLiteral("Kontaktpersoner"));
    PageControl1->addTab(ReskontroTab, QStringLiteral("Reskontro"));
    PageControl1->addTab(KorrespondanseTab, QStringLiteral("Korrespodanse"));
    PageControl1->addTab(StatistikkTab, QStringLiteral("Statistikk"));
    // The tab is hidden rather than removed: it keeps its index and its widgets, and a descendant
    // can show it again with setTabVisible.
    PageControl1->setTabVisible(PageControl1->indexOf(KorrespondanseTab), false);

    // Correspondence.
    auto* korrLayout = new QVBoxLayout(KorrespondanseTab);
    auto* top = new QHBoxLayout;
    KorrespondanseNewBtn = new QPushButton(QStringLiteral("Nytt"), KorrespondanseTab);
    KorrespondanseNewBtn->setObjectName(QStringLiteral("KorrespondanseNewBtn"));
    KorrespondanseNewBtn->setToolTip(QStringLiteral("Nytt dokument"));
    KorrespondanseOpenBtn = new QPushButton(QStringLiteral("Åpne"), KorrespondanseTab);
    KorrespondanseOpenBtn->setObjectName(QStringLiteral("KorrespondanseOpenBtn"));
    KorrespondanseOpenBtn->setToolTip(QStringLiteral("Åpner det valgte dokumentet"));
    KorrespondanseDeleteBtn = new QPushButton(QStringLiteral("Slett"), KorrespondanseTab);
    KorrespondanseDeleteBtn->setObjectName(QStringLiteral("KorrespondanseDeleteBtn"));
    KorrespondanseDeleteBtn->setToolTip(QStringLiteral("Sletter det valgte dokumentet"));
    for (QPushButton* b : {KorrespondanseNewBtn, KorrespondanseOpenBtn, KorrespondanseDeleteBtn})
        top->addWidget(b);
    top->addStretch();
    korrLayout->addLayout(top);
    // Holds at most the 1000 newest rows and is not opened here. Do_Id is hidden from the user but
    // must stay in the dataset, because CurrentKorrespondanse needs it to identify the row and
    // build the file name.
    Dokument = BuildDataSet(this, {.Name = QStringLiteral("Dokument"),
                                   .SQL = QStringLiteral("select * from Korrespondanse order by Do_Dato desc limit 1000"),
                                   .Fields = {{.Name = QStringLiteral("Do_Maldokument"), .DisplayLabel = QStringLiteral("Maldokument")},
                                              {.Name = QStringLiteral("Do_Dato"), .DisplayLabel = QStringLiteral("Dato")},
                                              {.Name = QStringLiteral("Do_An_Id"), .DisplayLabel = QStringLiteral("Opprettet av")},
                                              {.Name = QStringLiteral("Do_Emne"), .DisplayLabel = QStringLiteral("Opp")},
                                              {.Name = QStringLiteral("Do_Id"), .Visible = false},
                                              {.Name = QStringLiteral("Do_Eier_ID"), .Visible = false}}});
    DokumentPopupMenu = new QMenu(this);
    DokumentPopupMenu->setObjectName(QStringLiteral("DokumentPopupMenu"));
    pne1 = DokumentPopupMenu->addAction(QStringLiteral("Nytt..."));
    pne1->setObjectName(QStringLiteral("pne1"));
    pne1->setToolTip(QStringLiteral("Lager et nytt dokument"));
    pne2 = DokumentPopupMenu->addAction(QStringLiteral("Åpne"));
    pne2->setObjectName(QStringLiteral("pne2"));
    pne2->setToolTip(QStringLiteral("Åpner det markerte dokumentet"));
    Slett1 = DokumentPopupMenu->addAction(QStringLiteral("Slett"));
    Slett1->setObjectName(QStringLiteral("Slett1"));
    Slett1->setToolTip(QStringLiteral("Sletter det markerte dokumentet"));

    // Gets a connection but no SQL here, so a descendant has to supply the statement before
    // opening it.
    Statistikk = new TDataSet(this, QStringLiteral("Statistikk"));
    Statistikk->SetConnectionName(ostrel::db::kMainConnection);

    // Turns a pointer to a member method into a guarded slot, so that a button and its menu action
    // can share one method without a lambda for each connection.
    auto guarded = [this](auto member) { return ostrel::ui::Guarded([this, member] { (this->*member)(); }); };
    connect(KorrespondanseNewBtn, &QPushButton::clicked, this, guarded(&TGenericBusinessForm::KorrespondanseNew));
    connect(pne1, &QAction::triggered, this, guarded(&TGenericBusinessForm::KorrespondanseNew));
    connect(KorrespondanseOpenBtn, &QPushButton::clicked, this, guarded(&TGenericBusinessForm::KorrespondanseOpen));
    connect(pne2, &QAction::triggered, this, guarded(&TGenericBusinessForm::KorrespondanseOpen));
    connect(KorrespondanseDeleteBtn, &QPushButton::clicked, this, guarded(&TGenericBusinessForm::KorrespondanseDelete));
    connect(Slett1, &QAction::triggered, this, guarded(&TGenericBusinessForm::KorrespondanseDelete));
    // The correspondence's grid is made when its tab is first shown (the tab is hidden).
    connect(PageControl1, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this] {
                // The signal comes with every change of page, so both tests are needed: the
                // pointer keeps a later visit from building a second grid, and the widget test
                // keeps other pages from building it.
                if (!KorrespodanseDBGrid && PageControl1->currentWidget() == KorrespondanseTab)
                    ostrel::ui::BuildPageLate(KorrespondanseTab, [this](QWidget*) { BuildKorrespondanseGrid(); });
            }));
    connect(PageControl1, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this] { PageControl1Change(); }));
}

// Expects KorrespondanseTab to have its layout and Dokument and the menu to exist, all of which
// the constructor sees to. The columns are created before the dataset is attached, and Do_Dato
// must be among them because its column is looked up by field name below.
void TGenericBusinessForm::BuildKorrespondanseGrid()
{
    KorrespodanseDBGrid = new TGrid(KorrespondanseTab, QStringLiteral("KorrespodanseDBGrid"));
    KorrespodanseDBGridDBBandedTableView1 = KorrespodanseDBGrid->AddView(QStringLiteral("KorrespodanseDBGridDBBandedTableView1"));
    for (const char* f : {"Do_Maldokument", "Do_Dato", "Do_An_Id", "Do_Emne"}) {
        TGridColumn* c = KorrespodanseDBGridDBBandedTableView1->CreateColumn(QStringLiteral("col") + QLatin1String(f), QLatin1String(f));
        // The list is for choosing a document only, so no cell can be edited.
        c->SetEditing(false);
    }
    // In a Qt format MM is the month and mm the minute: 5 March 2024 at 14:07 shows as "05.03.24
    // 14:07". A value that is not a date and time gives an empty text.
    KorrespodanseDBGridDBBandedTableView1->ColumnByFieldName(QStringLiteral("Do_Dato"))->OnGetDisplayText = [](const QVariant& v) {
        return v.toDateTime().toString(QStringLiteral("dd.MM.yy hh:mm"));
    };
    KorrespodanseDBGridDBBandedTableView1->SetDataSet(Dokument);
    // The cast relies on the constructor having given this tab a QVBoxLayout; the box type is
    // needed for the stretch factor, which lets the grid fill the space below the buttons.
    static_cast<QVBoxLayout*>(KorrespondanseTab->layout())->addWidget(KorrespodanseDBGrid, 1);
    KorrespodanseDBGrid->SetPopupMenu(DokumentPopupMenu);
    connect(KorrespodanseDBGridDBBandedTableView1, &TGridView::RowDoubleClicked, this,
            ostrel::ui::Guarded([this] { KorrespondanseOpen(); }));
}

TGenericBusinessForm::~TGenericBusinessForm() = default;

// fraKontaktPerson is nullptr until this has run, so a descendant must call this method before it
// uses the frame. The test on the pointer means a repeated call does not add a second frame to the
// tab.
void TGenericBusinessForm::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    PageControl1->setCurrentWidget(KontaktTab);
    if (!fraKontaktPerson) {
        fraKontaktPerson = CreateFrame<TfraKontaktperson>(KontaktTab);
        KontaktTab->layout()->addWidget(fraKontaktPerson);
    }
    Statistikk->Close();
}

// The cleaned template name serves both as folder and as start of the file name. Template "Brev",
// a date in 2024 and id 17 give "Brev/2024/Brev17.DOC" below the document folder. Changing this
// pattern would lose touch with files already stored under it.
QString TGenericBusinessForm::KorrespondanseFile(const QString& documentFolder, const QString& maldokument, const QDateTime& dato, int id)
{
    const QString mal = NamePart(maldokument);
    return IncludeTrailingSeparator(documentFolder.trimmed(), true) + mal + QLatin1Char('/') +
           dato.toString(QStringLiteral("yyyy")) + QLatin1Char('/') + mal + QString::number(id) + QStringLiteral(".DOC");
}

// Tells the user to mark a document and returns false when the dataset is closed or empty or the
// id is below 1. The outputs are written only when it goes on to return true, so callers must
// leave on false. The path is only computed; whether the file exists is for the caller to test.
bool TGenericBusinessForm::CurrentKorrespondanse(int& id, QString& path) const
{
    if (!Dokument->Active() || Dokument->IsEmpty() || Dokument->FieldByName(QStringLiteral("Do_Id"))->AsInteger() < 1) {
        ShowInformation(QStringLiteral("Du må først markere et dokument."));
        return false;
    }
    id = Dokument->FieldByName(QStringLiteral("Do_Id"))->AsInteger();
    const QString folder = kDocumentFolder.Value().toString();
    path = KorrespondanseFile(folder, Dokument->FieldByName(QStringLiteral("Do_Maldokument"))->AsString(),
                              Dokument->FieldByName(QStringLiteral("Do_Dato"))->AsDateTime(), id);
    return true;
}

void TGenericBusinessForm::KorrespondanseNew()
{
    ShowInformation(QStringLiteral("Funksjonen er ikke tilgjengelig"));
}

void TGenericBusinessForm::KorrespondanseOpen()
{
    int id = 0;
    QString path;
    if (!CurrentKorrespondanse(id, path))
        return;
    // The row can outlive its file, so the file is looked for first and the message can give the
    // full path that was tried.
    if (!QFileInfo::exists(path)) {
        ShowError(QStringLiteral("Finner ikke dokumentet: %1").arg(path));
        return;
    }
    ShellOpen(path);
}

// The id and path are fetched before anything is deleted, since they come from the current row.
// The database row goes first and the file after it, so if the statement raises, the file is still
// there. If the file cannot be removed, the row is already gone and the message names the file
// left behind.
void TGenericBusinessForm::KorrespondanseDelete()
{
    int id = 0;
    QString path;
    if (!CurrentKorrespondanse(id, path))
        return;
    if (!Confirm(QStringLiteral("Vil du slette det markerte dokumentet ?"), TModalResult::mrNo))
        return;
    kDeleteDocument.Exec({{QStringLiteral("Id"), id}, {QStringLiteral("Mal"), Dokument->FieldByName(QStringLiteral("Do_Maldokument"))->AsString()}});
    // A file that is already missing is no error: the first test fails and remove is not tried.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        ShowError(QStringLiteral("Klarte ikke å slette filen: %1").arg(path));
    // The delete went straight to the database, past this dataset, so it is reopened to drop the
    // row from the list.
    Dokument->Close();
    Dokument->Open();
}
