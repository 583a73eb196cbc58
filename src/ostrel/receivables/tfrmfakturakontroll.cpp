/*
 * Shows one incoming invoice with its head, its lines and the files read, and compares what was
 * ordered, confirmed, received and invoiced. The constructor builds the window and binds it to the
 * datasets of the model, which holds the data and the commands. UpdateControls() is the one place
 * that derives captions, rights and colours from the model, and it runs again after changes of
 * row, state or mode. The ways of reading files all go through RunImport(), which saves first and
 * reloads the window afterwards.
 */
#include "tfrmfakturakontroll.h"

#include "fakturakontrollhenting.h"
#include "fakturakontrollimport.h"
#include "fakturakontrollmodel.h"
#include "fakturakontrollrules.h"
#include "tfrmfakturakontrollutskrift.h"
#include "tfrmvelgvare.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/fieldform.h"
#include "core/ui/formbinding.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/shellservice.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ostrel::receivables;
using ostrel::ui::Guarded;

namespace {

// Captions hold Norwegian letters and are read as UTF-8. The object name matters beyond lookup:
// the names of the line buttons are derived from it.
QAction* Action(QObject* parent, const char* name, const char* caption)
{
    auto* a = new QAction(QString::fromUtf8(caption), parent);
    a->setObjectName(QLatin1String(name));
    return a;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// An empty style sheet takes the colour away again, so the field returns to its normal look.
void Red(QLineEdit* e, bool red)
{
    e->setStyleSheet(red ? QStringLiteral("color: red") : QString());
}

} // namespace

// Builds the whole window in code and connects it. It leaves the server list empty; FormCreate()
// fills that, after which ChooseServer() decides whether the download is open.
TfrmFakturakontroll::TfrmFakturakontroll() : model(new TFakturakontrollModel)
{
    SetModel(model);
    SetDescription({.MainDataSet = "FakturakontrollHode", .MainTable = "Fakturakontrollhode", .IdFieldname = "Fkh_Id",
                    .LookupFieldname = "Fkh_Id", .Windowed = true, .KeptGridViews = {"viewLinjer"}});

    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("pnlFakturakontroll"));
    auto* layout = new QVBoxLayout(form);

    // The menu and the buttons of the commands.
    auto* bar = new QHBoxLayout;
    auto* menuButton = new QToolButton(form);
    menuButton->setObjectName(QStringLiteral("mnuFakturakontroll"));
    menuButton->setText(QStringLiteral("Fakturakontroll"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuButton);
    actiDownloadEdi = Action(this, "actiDownloadEdi", "Last ned EDI faktura filer...");
    actiReadFromFile = Action(this, "actiReadFromFile", "Les EDI/E2B-fil...");
    actiReadFromFilesWithValidOstrelRef =
        Action(this, "actiReadFromFilesWithValidOstrelRef", "Les inn EDI/E2B faktura filer med gyldig Ostrel referanse...");
    actiUpdateFromOrder = Action(this, "actiUpdateFromOrder", "Oppdater");
    actiUpdateFromOrder->setToolTip(QStringLiteral("Oppdaterer fakturakontrollen med opplysninger fra den opprinnelige ordren"));
    actiChangeStatus = Action(this, "actiChangeStatus", "Godkjenn");
    for (QAction* a : {actiDownloadEdi, actiReadFromFile, actiReadFromFilesWithValidOstrelRef, actiUpdateFromOrder, actiChangeStatus})
        menu->addAction(a);
    menuButton->setMenu(menu);
    bar->addWidget(menuButton);
    bar->addWidget(new QLabel(QStringLiteral("FTP server"), form));
    lcFtpServer = new QComboBox(form);
    lcFtpServer->setObjectName(QStringLiteral("lcFtpServer"));
    bar->addWidget(lcFtpServer);
    btnOppdater = Button(form, "btnOppdater", "Oppdater fra ordre");
    btnOppdater->setToolTip(actiUpdateFromOrder->toolTip());
    btnGodkjenn = Button(form, "btnGodkjenn", "Godkjenn");
    cbTillatRedigering = new QCheckBox(QStringLiteral("Tillat redigering"), form);
    cbTillatRedigering->setObjectName(QStringLiteral("cbTillatRedigering"));
    bar->addWidget(btnOppdater);
    bar->addWidget(btnGodkjenn);
    bar->addWidget(cbTillatRedigering);
    bar->addStretch();
    layout->addLayout(bar);

    // The head in three columns.
    auto* head = new QHBoxLayout;
    const QString ds = QStringLiteral("FakturakontrollHode");
    // Makes one of the three columns of the head. The dataset name is set as a property on the
    // panel, and the same name goes to the TFieldForm that fills it.
    auto column = [&](const char* name) {
        auto* w = new QWidget(form);
        w->setObjectName(QLatin1String(name));
        w->setProperty(ostrel::ui::kDataSetProperty, ds);
        head->addWidget(w, 1);
        return w;
    };
    TFieldForm a(column("pnlFaktura"), ds);
    a.Text(QStringLiteral("Fkh_Id"), QStringLiteral("Id"))->setReadOnly(true);
    // Editors put in FGuardedEditors are opened and closed by UpdateControls() as
    // model->EditingAllowed() says. A field left out of the list, such as the delivery date below,
    // is not touched by that rule.
    FGuardedEditors << a.Text(QStringLiteral("Fkh_Fakturanr"), QStringLiteral("Fakturanr."))
                    << a.Text(QStringLiteral("Fkh_Fakturadato"), QStringLiteral("Fakturadato"))
                    << a.Text(QStringLiteral("Fkh_Forfallsdato"), QStringLiteral("Forfallsdato"));
    a.Text(QStringLiteral("Fkh_LevDato"), QStringLiteral("Lev. dato"));
    QLineEdit* orId = a.Text(QStringLiteral("Fkh_Or_ID"), QStringLiteral("Ordrenr."));
    btnOrdre = Button(form, "btnOrdre", "...");
    a.Row(QString(), btnOrdre);
    pmiAapneOrdre = Action(orId, "pmiAapneOrdre", "Åpne ordre");
    // With this policy Qt shows the widget's own actions as its context menu, so "Åpne ordre"
    // takes the place of the usual edit menu of the field.
    orId->setContextMenuPolicy(Qt::ActionsContextMenu);
    orId->addAction(pmiAapneOrdre);
    a.Text(QStringLiteral("StatusTekst"), QStringLiteral("Status"))->setReadOnly(true);
    a.Check(QStringLiteral("Fkh_ErBestilling"), QStringLiteral("Bestillingsordre"));
    a.Check(QStringLiteral("Fkh_Oppfolging"), QStringLiteral("Oppfølges"));

    TFieldForm b(column("pnlAvdeling"), ds);
    b.Text(QStringLiteral("Fkh_Til_Ik_Ku_ID"), QStringLiteral("Til"));
    b.Text(QStringLiteral("Fkh_Eier_Ik_Ku_ID"), QStringLiteral("Eier"));
    b.Text(QStringLiteral("Fkh_Ku_ID"), QStringLiteral("Til Avd."));
    FGuardedEditors << b.Text(QStringLiteral("Fkh_VaarRef"), QStringLiteral("Vår ref."))
                    << b.Text(QStringLiteral("Fkh_DeresRef"), QStringLiteral("Deres ref."))
                    << b.Text(QStringLiteral("Fkh_ZOD"), QStringLiteral("ZOD"));
    b.Text(QStringLiteral("Fkh_Vu_ID"), QStringLiteral("Valuta"));
    b.Text(QStringLiteral("Fkh_Info"), QStringLiteral("Info"));

    TFieldForm c(column("pnlSummer"), ds);
    FGuardedEditors << c.Text(QStringLiteral("Fkh_BestiltTotal"), QStringLiteral("Bestilt sum"));
    edDiffBekr = c.Text(QStringLiteral("DiffBekr"), QStringLiteral("Diff. bekreftet"));
    c.Text(QStringLiteral("Fkh_LevertTotal"), QStringLiteral("Mottatt sum"));
    edDiffMottatt = c.Text(QStringLiteral("DiffMottatt"), QStringLiteral("Diff. mottatt"));
    FGuardedEditors << c.Text(QStringLiteral("Fkh_Gebyr"), QStringLiteral("Gebyrer/avgifter"))
                    << c.Text(QStringLiteral("Fkh_Frakt"), QStringLiteral("Frakt"))
                    << c.Text(QStringLiteral("Fkh_RabattSum"), QStringLiteral("Rabatt"))
                    << c.Text(QStringLiteral("Fkh_Fakturatotal"), QStringLiteral("Fakturasum"));
    edDiffFakt = c.Text(QStringLiteral("DiffFakt"), QStringLiteral("Diff. fakturert"));
    FGuardedEditors << c.Text(QStringLiteral("Fkh_Mvasats"), QStringLiteral("Mva sats"))
                    << c.Text(QStringLiteral("Fkh_SumMva"), QStringLiteral("Mva"));
    c.Check(QStringLiteral("Fkh_Mvaberegnes"), QStringLiteral("Mva Ink.mva"));
    // The differences are for reading only; UpdateControls() colours them red when the rules say
    // so.
    for (QLineEdit* e : {edDiffBekr, edDiffMottatt, edDiffFakt})
        e->setReadOnly(true);
    layout->addLayout(head);

    // The lines and the files read.
    pcLinjer = new QTabWidget(form);
    pcLinjer->setObjectName(QStringLiteral("pcLinjer"));
    auto* linjer = new QWidget(pcLinjer);
    linjer->setObjectName(QStringLiteral("tsFakturalinjer"));
    auto* ll = new QVBoxLayout(linjer);
    auto* tools = new QHBoxLayout;
    actiLinjeNy = Action(this, "actiLinjeNy", "Ny");
    actiLinjeSlett = Action(this, "actiLinjeSlett", "Slett");
    actiLinjeForste = Action(this, "actiLinjeForste", "Første");
    actiLinjeSiste = Action(this, "actiLinjeSiste", "Siste");
    for (QAction* t : {actiLinjeNy, actiLinjeSlett, actiLinjeForste, actiLinjeSiste}) {
        auto* tb = new QToolButton(linjer);
        // Swaps the prefix: "actiLinjeNy" loses its first four letters and the button is called
        // "btnLinjeNy".
        tb->setObjectName(QStringLiteral("btn") + t->objectName().mid(4));
        tb->setDefaultAction(t);
        tools->addWidget(tb);
    }
    tools->addStretch();
    ll->addLayout(tools);
    auto* grid = new TGrid(linjer, QStringLiteral("grLinjer"));
    viewLinjer = grid->AddView(QStringLiteral("viewLinjer"));
    viewLinjer->SetDataSet(model->FakturaKontrollLinje);
    // The order of these columns is part of the code below, which gives them bands, sums and locks
    // by index. A column put in or moved here means going through those numbers too.
    const QList<TGridColumn*> cols = viewLinjer->AddColumns(
        {{"Fkl_Va_ID", "Varenr"}, {"Fkl_EdiVarenr", "Edi varenr."}, {"Fkl_Navn", "Varenavn"}, {"Fkl_BestAnt", "Bestilt"},
         {"Fkl_BekrAnt", "Bekreftet"}, {"Fkl_MottAnt", "Mottatt"}, {"Fkl_FaktAnt", "Fakturert"}, {"DiffMottFaktAntall", "Differanse"},
         {"Fkl_BestPris", "Bestilt"}, {"Fkl_FaktPris", "Fakturert"}, {"DiffBestFaktPris", "Differanse"}, {"MottattSum", "Mottatt"},
         {"Fkl_FaktSum", "Fakturert"}, {"DiffFakt", "Differanse"}},
        true);
    // One band name for each of the 14 columns, in the same order. The loop runs over the columns,
    // so a new column without an entry here would read past the end of the array.
    const char* bands[] = {"Generelt", "Generelt", "Generelt", "Antall", "Antall", "Antall", "Antall", "Antall",
                           "Pris",     "Pris",     "Pris",     "Linjesum", "Linjesum", "Linjesum"};
    for (int i = 0; i < cols.size(); ++i) {
        cols[i]->SetBand(QString::fromUtf8(bands[i]));
        // Sums go under the quantities (3 to 7) and the line sums (11 to 13). The price columns 8
        // to 10 are left out, as adding up unit prices tells nothing.
        if (i >= 3 && i != 8 && i != 9 && i != 10)
            cols[i]->SetSummary(TGridColumn::skSum);
        // Closes the three differences and the received sum, DiffMottFaktAntall, DiffBestFaktPris,
        // MottattSum and DiffFakt, for typing; the other columns follow the edit rule of the grid.
        if (i == 7 || i == 10 || i == 11 || i == 13)
            cols[i]->SetEditing(false);
    }
    // Asked for each cell. An invalid QColor means no colour of its own, which is the answer for
    // all columns but the three differences; for those LinjeDiffRod() decides on the value of the
    // cell.
    viewLinjer->OnGetCellBackground = [this](int record, const TGridColumn* column) {
        const QString f = column->FieldName();
        if (f.compare(QLatin1String("DiffMottFaktAntall"), Qt::CaseInsensitive) != 0
            && f.compare(QLatin1String("DiffBestFaktPris"), Qt::CaseInsensitive) != 0
            && f.compare(QLatin1String("DiffFakt"), Qt::CaseInsensitive) != 0)
            return QColor();
        return LinjeDiffRod(viewLinjer->RecordValue(record, column)) ? QColor(255, 200, 200) : QColor();
    };
    ll->addWidget(grid, 1);
    pmiAapneVare = Action(viewLinjer, "pmiAapneVare", "Åpne vare");
    pmiAapneVareOrdre = Action(viewLinjer, "pmiAapneVareOrdre", "Åpne vare på opprinnelig ordre");
    auto* popup = new QMenu(viewLinjer);
    popup->setObjectName(QStringLiteral("pmLinjer"));
    popup->addAction(pmiAapneVare);
    popup->addAction(pmiAapneVareOrdre);
    pmiOppdater = popup->addMenu(QStringLiteral("Oppdater"));
    pmiOppdater->setObjectName(QStringLiteral("pmiOppdater"));
    pmiBekreftetLikBestilt = Action(pmiOppdater, "pmiBekreftetLikBestilt", "Sett antall Bekreftet = Bestilt");
    pmiMottattLikBekreftet = Action(pmiOppdater, "pmiMottattLikBekreftet", "Sett antall Mottatt = Bekreftet");
    pmiFakturertLikMottatt = Action(pmiOppdater, "pmiFakturertLikMottatt", "Sett antall Fakturert = Mottatt");
    pmiPrisFakturertLikBestilt = Action(pmiOppdater, "pmiPrisFakturertLikBestilt", "Sett pris Fakturert = Bestilt");
    pmiPrisBestiltLikFakturert = Action(pmiOppdater, "pmiPrisBestiltLikFakturert", "Sett pris Bestilt = Fakturert");
    for (QAction* p : {pmiBekreftetLikBestilt, pmiMottattLikBekreftet, pmiFakturertLikMottatt, pmiPrisFakturertLikBestilt,
                       pmiPrisBestiltLikFakturert})
        pmiOppdater->addAction(p);
    viewLinjer->SetPopupMenu(popup);
    pcLinjer->addTab(linjer, QStringLiteral("Fakturalinjer"));

    auto* filer = new QWidget(pcLinjer);
    filer->setObjectName(QStringLiteral("tsInnlesteFiler"));
    auto* fl = new QVBoxLayout(filer);
    auto* fileGrid = new TGrid(filer, QStringLiteral("grFiler"));
    viewFiler = fileGrid->AddView(QStringLiteral("viewFiler"));
    viewFiler->SetDataSet(model->FakturakontrollFil);
    for (TGridColumn* col : viewFiler->AddColumns({{"Fkf_InsDato", "Innlest"}, {"Fkf_FilNavn", "Filnavn"}, {"Fkf_InsBruker", "Bruker"},
                                                   {"Fkf_Fakturanummer", "Fakturanummer"}, {"Fkf_ZOD", "ZOD"}}))
        col->SetEditing(false);
    auto* filePopup = new QMenu(viewFiler);
    pmiLesInnPaaNytt = Action(viewFiler, "pmiLesInnPaaNytt", "Les inn på nytt");
    filePopup->addAction(pmiLesInnPaaNytt);
    viewFiler->SetPopupMenu(filePopup);
    fl->addWidget(fileGrid, 1);
    // The pages are known by number elsewhere: 0 is the lines and 1 the files, both in the page
    // handler below and in RunImport(). A page put in before this one would break that.
    pcLinjer->addTab(filer, QStringLiteral("Innleste filer"));
    layout->addWidget(pcLinjer, 1);

    auto* bottom = new QHBoxLayout;
    sbStatus = new QStatusBar(form);
    sbStatus->setObjectName(QStringLiteral("sbStatus"));
    sbStatus->setSizeGripEnabled(false);
    pbImport = new QProgressBar(form);
    pbImport->setObjectName(QStringLiteral("pbImport"));
    pbImport->hide();
    bottom->addWidget(sbStatus, 1);
    bottom->addWidget(pbImport);
    layout->addLayout(bottom);
    SetupFrame(form, QStringLiteral("Fakturakontroll"));

    connect(actiReadFromFile, &QAction::triggered, this, Guarded([this] { ReadFromFile(); }));
    connect(actiReadFromFilesWithValidOstrelRef, &QAction::triggered, this, Guarded([this] { ReadFromFolder(); }));
    connect(actiDownloadEdi, &QAction::triggered, this, Guarded([this] { DownloadEdi(); }));
    connect(actiUpdateFromOrder, &QAction::triggered, this, Guarded([this] {
        model->UpdateFromOrder();
        UpdateControls();
    }));
    connect(actiChangeStatus, &QAction::triggered, this, Guarded([this] {
        model->ChangeStatus();
        UpdateControls();
    }));
    // The buttons trigger the actions instead of having handlers of their own, so menu and button
    // do exactly the same.
    connect(btnOppdater, &QPushButton::clicked, actiUpdateFromOrder, &QAction::trigger);
    connect(btnGodkjenn, &QPushButton::clicked, actiChangeStatus, &QAction::trigger);
    connect(cbTillatRedigering, &QCheckBox::toggled, this, [this](bool on) {
        // The model gets the new value first, since UpdateControls() asks it whether editing is
        // allowed.
        model->TillatRedigering = on;
        UpdateControls();
    });
    connect(lcFtpServer, &QComboBox::currentTextChanged, this, [this] { ChooseServer(); });
    TDataSet* lines = model->FakturaKontrollLinje;
    connect(actiLinjeNy, &QAction::triggered, this, Guarded([lines] { lines->Append(); }));
    connect(actiLinjeSlett, &QAction::triggered, this, Guarded([lines] {
        // Without an open list with at least one line there is nothing to delete, and the click
        // does nothing.
        if (lines->Active() && !lines->IsEmpty())
            lines->Delete();
    }));
    connect(actiLinjeForste, &QAction::triggered, this, Guarded([lines] { lines->First(); }));
    connect(actiLinjeSiste, &QAction::triggered, this, Guarded([lines] { lines->Last(); }));
    connect(pmiAapneVare, &QAction::triggered, this, Guarded([this] {
        TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"),
                                                  model->FakturaKontrollLinje->FieldByName(QStringLiteral("Fkl_Va_ID"))->AsString().trimmed());
    }));
    connect(pmiAapneVareOrdre, &QAction::triggered, this, Guarded([this] { OpenArticleOnOrder(); }));
    connect(btnOrdre, &QPushButton::clicked, this, Guarded([this] { OpenOrder(); }));
    connect(pmiAapneOrdre, &QAction::triggered, this, Guarded([this] {
        TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"),
                                                  model->FakturakontrollHode->FieldByName(QStringLiteral("Fkh_Or_ID"))->Value());
    }));
    const std::pair<QAction*, TFakturakontrollModel::TBulkCopy> copies[] = {
        {pmiBekreftetLikBestilt, TFakturakontrollModel::TBulkCopy::BekreftetLikBestilt},
        {pmiMottattLikBekreftet, TFakturakontrollModel::TBulkCopy::MottattLikBekreftet},
        {pmiFakturertLikMottatt, TFakturakontrollModel::TBulkCopy::FakturertLikMottatt},
        {pmiPrisFakturertLikBestilt, TFakturakontrollModel::TBulkCopy::PrisFakturertLikBestilt},
        {pmiPrisBestiltLikFakturert, TFakturakontrollModel::TBulkCopy::PrisBestiltLikFakturert}};
    // The kind is copied into the handler under a new name. The table is local to the constructor
    // and gone when the menu is used, so a reference to it would not do.
    for (const auto& [action, kind] : copies)
        connect(action, &QAction::triggered, this, Guarded([this, k = kind] { model->BulkCopy(k); }));
    connect(pmiLesInnPaaNytt, &QAction::triggered, this, Guarded([this] { ReadAgain(); }));
    // The files read are fetched only while their page is shown.
    connect(pcLinjer, &QTabWidget::currentChanged, this, Guarded([this](int index) {
        // Opening anew each time the page is shown also brings in the files read since the last
        // visit.
        if (index == 1)
            model->FakturakontrollFil->Open();
        else
            model->FakturakontrollFil->Close();
    }));
    // UpdateControls() depends on the mode, on the row and state of the head, and on those of the
    // lines, so each of these signals runs it. It can therefore run many times during one reload
    // and should stay cheap.
    connect(model, &TFakturakontrollModel::ModeChanged, this, [this] { UpdateControls(); });
    for (TDataSet* d : {model->FakturakontrollHode, model->FakturaKontrollLinje}) {
        connect(d, &TDataSet::currentChanged, this, [this] { UpdateControls(); });
        connect(d, &TDataSet::stateChanged, this, [this] { UpdateControls(); });
        connect(d, &TDataSet::dataReset, this, [this] { UpdateControls(); });
    }
}

// Fills the server list and puts back the server used last.
void TfrmFakturakontroll::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    model->EdiServer->Open();
    // Clearing and filling the box would call ChooseServer() on a half filled list, and while the
    // loop is still walking EdiServer. The signals are held back and ChooseServer() is called once
    // at the end.
    lcFtpServer->blockSignals(true);
    lcFtpServer->clear();
    // The blank first entry stands for no server chosen.
    lcFtpServer->addItem(QString());
    for (model->EdiServer->First(); !model->EdiServer->Eof(); model->EdiServer->Next())
        lcFtpServer->addItem(model->EdiServer->FieldByName(QStringLiteral("Eds_ID"))->AsString());
    std::unique_ptr<QSettings> reg = ostrel::ui::UserSettings();
    reg->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TfrmFakturakontroll")));
    const QString last = ostrel::ui::StoredValue(*reg, QStringLiteral("lcFtpServer")).toString();
    // findText() gives -1 for a server that is no longer in the list, and max() turns that into 0,
    // the blank entry.
    lcFtpServer->setCurrentIndex(std::max(0, lcFtpServer->findText(last)));
    lcFtpServer->blockSignals(false);
    ChooseServer();
}

// Stores the server under the same group and key that FormCreate() reads; a change of either name
// must be made in both places.
void TfrmFakturakontroll::FormClose()
{
    std::unique_ptr<QSettings> reg = ostrel::ui::UserSettings();
    reg->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TfrmFakturakontroll")));
    ostrel::ui::StoreValue(*reg, QStringLiteral("lcFtpServer"), lcFtpServer->currentText());
    TfrmGenericMDIForm::FormClose();
}

int TfrmFakturakontroll::CurrentFkhId() const
{
    return model->FkhId();
}

// Keeps FServerRow in step with the list: the record number of the chosen server, or -1 for none.
// The download is open only while there is one.
void TfrmFakturakontroll::ChooseServer()
{
    const QString id = lcFtpServer->currentText();
    // Locate() also moves EdiServer to the chosen server, and RunImport() relies on that when it
    // reads the backup folder from the current record.
    FServerRow = !id.isEmpty() && model->EdiServer->Active() && model->EdiServer->Locate(QStringLiteral("Eds_ID"), id)
                     ? model->EdiServer->RecNo()
                     : -1;
    actiDownloadEdi->setEnabled(FServerRow > 0 && model->EdiServer->RecordCount() > 0);
}

// Sets captions, rights and colours from the state of the model. It changes no data of the
// invoice, so it can be called at any time, also with no invoice open.
void TfrmFakturakontroll::UpdateControls()
{
    const int status = model->Status();
    btnOppdater->setText(model->UpdateCaption());
    // A negative status is shown with the caption for 0, while StatusKanEndres() below gets the
    // status as it is.
    actiChangeStatus->setText(GodkjennCaption(std::max(0, status)));
    btnGodkjenn->setText(actiChangeStatus->text());
    actiChangeStatus->setEnabled(StatusKanEndres(status));
    btnGodkjenn->setEnabled(actiChangeStatus->isEnabled());
    const bool boxAllowed = TillatRedigeringAktiv(status);
    cbTillatRedigering->setEnabled(boxAllowed);
    // Clearing the box fires its toggled handler, which sets TillatRedigering to false and enters
    // this method once more; that inner call finds the box cleared and goes no deeper. It must
    // happen before EditingAllowed() is asked below, so that the answer is based on the cleared
    // box.
    if (!boxAllowed && cbTillatRedigering->isChecked())
        cbTillatRedigering->setChecked(false);
    const bool editing = model->EditingAllowed();
    // The field's flag too, so the binding keeps the editor as the rule says.
    for (QWidget* w : FGuardedEditors) {
        // With the head closed or without such a field there is no flag to set, and just the
        // editor itself is closed or opened.
        if (TField* f = model->FakturakontrollHode->Active()
                            ? model->FakturakontrollHode->FindField(w->property(ostrel::ui::kDataFieldProperty).toString())
                            : nullptr)
            f->ReadOnly = !editing;
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setReadOnly(!editing);
    }
    for (QAction* a : {actiLinjeNy, actiLinjeSlett})
        a->setEnabled(editing);
    // Without edit triggers the lines can still be moved through and selected; only typing in the
    // cells is shut off.
    viewLinjer->setEditTriggers(editing ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    pmiOppdater->setEnabled(editing);
    // A null or 0 order number means the invoice has no order, so neither the article nor the
    // order can be opened from here. pmiAapneOrdre follows the same condition below.
    pmiAapneVareOrdre->setEnabled(model->FakturakontrollHode->Active() && !model->FakturakontrollHode->IsEmpty()
                                  && model->FakturakontrollHode->FieldByName(QStringLiteral("Fkh_Or_ID"))->AsInteger() > 0);
    pmiAapneOrdre->setEnabled(pmiAapneVareOrdre->isEnabled());
    if (model->FakturakontrollHode->Active() && !model->FakturakontrollHode->IsEmpty()) {
        const TDataSet& h = *model->FakturakontrollHode;
        // The confirmed and received differences share one rule, DiffRod(); the invoiced
        // difference has its own, DiffFaktRod().
        Red(edDiffBekr, DiffRod(h.FieldByName(QStringLiteral("DiffBekr"))->AsCurrency()));
        Red(edDiffMottatt, DiffRod(h.FieldByName(QStringLiteral("DiffMottatt"))->AsCurrency()));
        Red(edDiffFakt, DiffFaktRod(h.FieldByName(QStringLiteral("DiffFakt"))->AsCurrency()));
    }
}

// The frame around every import: saves the invoice, gives the import its links to the window, runs
// read and then reloads, whether the read succeeded, was aborted or failed. read decides what is
// imported; showImported makes the window list all invoices that came in.
void TfrmFakturakontroll::RunImport(const std::function<void(TFakturakontrollImport&)>& read, bool showImported)
{
    // Stores edits in progress before the import begins, since the model is opened anew
    // afterwards.
    model->Save();
    TFakturakontrollImportHooks hooks;
    hooks.Status = [this](const QString& t) { sbStatus->showMessage(t); };
    hooks.ProgressStart = [this](int max) {
        // At least 1, because Qt shows a range of 0 to 0 as a busy bar without progress.
        pbImport->setRange(0, std::max(1, max));
        pbImport->setValue(0);
        pbImport->show();
        // The lines are not redrawn while the import works. This and the wait cursor last until
        // ProgressEnd; Qt stacks override cursors, so each start needs its matching end.
        viewLinjer->setUpdatesEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    };
    hooks.ProgressStep = [this] {
        pbImport->setValue(pbImport->value() + 1);
        // Lets the bar and the status text repaint during the run, but holds back mouse and
        // keyboard so that the user cannot start another command in the middle of the import.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    hooks.ProgressEnd = [this] {
        pbImport->hide();
        viewLinjer->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    };
    // Asks the user which article is meant. Closing the picker without a choice gives nullopt;
    // otherwise the answer is Va_ID of the row candidates stands on when the picker is done.
    hooks.PickArticle = [this](TDataSet& candidates) -> std::optional<QString> {
        TfrmVelgVare picker(this);
        if (!picker.Execute(&candidates))
            return std::nullopt;
        return candidates.FieldByName(QStringLiteral("Va_ID"))->AsString();
    };
    // Read from the record ChooseServer() left EdiServer on. With no server chosen the folder name
    // is empty.
    const QString backup = FServerRow > 0 ? model->EdiServer->FieldByName(QStringLiteral("Eds_BackupKatalog"))->AsString() : QString();
    TFakturakontrollImport import(backup, hooks);
    // Shared by all three ways out below. It holds import by reference and so asks for the invoice
    // id after the reading, not as it was at the start.
    const auto reopen = [&] {
        model->Reopen(import.CurrentFkhId());
        // The id 0 means no invoice came out of the run. If the model did not land on the invoice
        // when reopened, it is looked up by its key.
        if (import.CurrentFkhId() != 0 && model->FkhId() != import.CurrentFkhId())
            FindByPK(import.CurrentFkhId(), 0);
        // Leaving the page with the files closes their list through the page handler, so it is
        // read afresh at the next visit.
        pcLinjer->setCurrentIndex(0);
        model->FakturaKontrollLinje->First();
        // Used by the download, which can bring several invoices: all of them are listed, and the
        // first is the one passed on to be shown.
        if (showImported && !import.ImportedIds().isEmpty()) {
            QVariantList ids;
            for (int id : import.ImportedIds())
                ids << id;
            FindbyPKList(ids, ids.first(), 0);
        }
        UpdateControls();
    };
    try {
        read(import);
    } catch (const EAbort&) {
        reopen();
        return;
    } catch (...) {
        reopen();
        throw;
    }
    reopen();
}

// A cancelled file dialog gives no value and ends the command before anything is saved or
// reloaded.
void TfrmFakturakontroll::ReadFromFile()
{
    const std::optional<QString> file = ostrel::ui::Shell().OpenFileName(
        this, QStringLiteral("Les EDI/E2B-fil..."), QStringLiteral("Alle filer (*.*);;XML filer (*.xml)"));
    if (!file)
        return;
    RunImport([&](TFakturakontrollImport& import) { import.ReadFile(*file); }, false);
}

// Reads every file in the chosen folder, whatever its type, but not those in folders below it. The
// whole folder is one run, with one save before and one reload after; an exception from one file
// stops the remaining ones.
void TfrmFakturakontroll::ReadFromFolder()
{
    const std::optional<QString> folder = ostrel::ui::Shell().ExistingFolder(this, QStringLiteral("Velg katalog"));
    if (!folder)
        return;
    // The names are fixed before the first file is read, so files moved or added during the run do
    // not change what is read. No order is promised.
    const QStringList names = QDir(*folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    RunImport(
        [&](TFakturakontrollImport& import) {
            for (const QString& n : names)
                import.ReadFile(TFakturakontrollImport::JoinPath(*folder, n));
        },
        false);
}

// Fetches from the chosen server and reads what comes, in one run through RunImport(). This is the
// only command that asks for the imported invoices to be listed afterwards.
void TfrmFakturakontroll::DownloadEdi()
{
    // Locate() is both a check that the server still exists and the move to its record, from which
    // the fields below are read.
    if (FServerRow <= 0 || !model->EdiServer->Locate(QStringLiteral("Eds_ID"), lcFtpServer->currentText()))
        throw Exception(QStringLiteral("Du må først velge en FTP server fra listen ovenfor (FTP Server)"));
    const TDataSet& e = *model->EdiServer;
    const auto text = [&](const char* f) { return e.FieldByName(QLatin1String(f))->AsString(); };
    // The values are copied into s before the run, so what happens to EdiServer during the import
    // does not change the server being read.
    TEdiServerFil s{.Id = text("Eds_ID"), .NedlastKatalog = text("Eds_NedlastKatalog"), .BackupKatalog = text("Eds_BackupKatalog")};
    RunImport([&](TFakturakontrollImport& import) { HentFakturafiler(s, import, [this](const QString& t) { sbStatus->showMessage(t); }); },
              true);
}

// Reads the file of the chosen row once more, by the name stored with it.
void TfrmFakturakontroll::ReadAgain()
{
    TDataSet* files = model->FakturakontrollFil;
    if (!files->Active() || files->IsEmpty())
        return;
    // Must be taken before RunImport(): its reload switches to the first page, which closes this
    // list.
    const QString path = files->FieldByName(QStringLiteral("Fkf_FilNavn"))->AsString();
    RunImport([&](TFakturakontrollImport& import) { import.ReadFile(path); }, false);
}

// Opens the order the invoice belongs to, in the purchase window when the model is in
// FBestillingModus and otherwise in the ordinary order window. An invoice without an order number
// does nothing.
void TfrmFakturakontroll::OpenOrder()
{
    const QVariant id = model->FakturakontrollHode->FieldByName(QStringLiteral("Fkh_Or_ID"))->Value();
    if (id.isNull())
        return;
    TApplicationContext::Instance().MDILocate(model->FBestillingModus ? QStringLiteral("TBestillingForm") : QStringLiteral("TOrdreForm"), id);
}

// Opens the order of the invoice and moves its lines to the article of the current invoice line.
// If no order window comes back, the command ends without a message.
void TfrmFakturakontroll::OpenArticleOnOrder()
{
    const QVariant id = model->FakturakontrollHode->FieldByName(QStringLiteral("Fkh_Or_ID"))->Value();
    TfrmGenericMDIForm* order = TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"), id);
    if (!order)
        return;
    // The order window loads its lines after it is shown.
    QApplication::processEvents();
    // A second round, so that work queued during the first one also gets its turn before the lines
    // are searched.
    QApplication::processEvents();
    // Blanks around the article number are cut off, as they would stop Locate() from matching.
    const QString va = model->FakturaKontrollLinje->FieldByName(QStringLiteral("Fkl_Va_ID"))->AsString().trimmed();
    TDataSet* lines = FindDataSetOf(order, QStringLiteral("Ordrelinje"));
    // A missing line dataset and an article that is not on the order end in the same message. The
    // order window stays open in either case.
    if (!lines || !lines->Locate(QStringLiteral("Ol_Va_Id"), va))
        throw Exception(QStringLiteral("Finner ikke linjen i ordren med varenummer: %1").arg(va));
}

// Saves first, so that edits still in progress are stored before the print dialog opens.
void TfrmFakturakontroll::Print()
{
    model->Save();
    TfrmFakturakontrollUtskrift dialog(this);
    dialog.Execute(this);
}
