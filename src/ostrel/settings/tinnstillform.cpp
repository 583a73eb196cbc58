/*
 * Runs the settings window: a main row of tabs whose general page holds a second row, with widgets
 * and frames made on the first visit to a page. The constructor declares the datasets and hands
 * the pages to two hosts, one for each row of tabs; FormCreate then opens the basic data and
 * connects the tab signals. From there each page switch makes the page, opens its data and chooses
 * the window's main dataset through Use, where the last call wins. Several datasets belong to
 * dmDataModul and are shared with it, so the code checks their state before it refreshes or closes
 * them.
 */
#include "tinnstillform.h"

#include "settingsfields.h"
#include "settingsframes.h"
#include "tfrakundegrupperabatt.h"
#include "tinnstillformrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/formbinding.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/recordpagehost.h"

#include <QCheckBox>
#include <QEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace ostrel::settings;
using ostrel::ui::Guarded;

namespace {

// Read again on each visit to the page that needs the menu names, to fill MenuSetUpNames by
// Min_Id.
const TStatement kMenynavn{{.Name = "TInnstillForm.Menynavn",
                            .SQL = "select Min_Id, Min_Navn from MenyInnstillinger order by Min_Id"}};

// True only when the current row holds a value in the field. The order of the tests matters: the
// field is looked up only after the dataset is known to exist, be open and have a row.
bool Has(TDataSet* d, const char* field)
{
    return d && d->Active() && !d->IsEmpty() && !d->FieldByName(QString::fromLatin1(field))->IsNull();
}

// Makes just the outer tabs and their empty pages. The constructor finds those pages by object
// name right afterwards, so this has to run first.
struct TInnstillUi {
    TInnstillForm* Form;
    void setupUi(QWidget* page)
    {
        page->setWindowTitle(QStringLiteral("Generelle innstillinger"));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        Form->pcMain = new TManyPagesTabs(page);
        Form->pcMain->setObjectName(QStringLiteral("pcMain"));
        Form->pcMain->setUsesScrollButtons(true);
        layout->addWidget(Form->pcMain);
        for (const TPageDecl& d : SettingsMainPages())
            AddTabPage(Form->pcMain, d);
    }
};

} // namespace

TInnstillForm::TInnstillForm()
{
    TInnstillUi ui{this};
    SetupForm(ui);

    const QList<TDataSet*> sets = BuildDataSets(
        this,
        {{.Name = "tblEdiFilfomrat", .UpdatingTable = "dbo.EdiFilformat", .KeyFields = {"Eff_ID"}},
         {.Name = "tblKommunkasjonsProtokoll", .UpdatingTable = "dbo.KommunkasjonsProtokoll", .KeyFields = {"Kom_ID"}},
         {.Name = "tblEdiServer", .UpdatingTable = "dbo.EdiServer", .KeyFields = {"Eds_ID"}},
         {.Name = "tblEdiProfil", .UpdatingTable = "dbo.EdiProfil", .KeyFields = {"Edp_ID"}},
         {.Name = "qryRegnskapsSystem", .SQL = "select Rs_ID, Rs_Navn from RegnskapsSystem order by Rs_ID"},
         {.Name = "qryInternkundeTilRegnskap",
          .SQL = "select * from InternkundeTilRegnskap where Itr_Ik_ku_ID = :In_Hoved_Ik_Ku_ID",
          .Master = "Innstillinger",
          .MasterFields = {"In_Hoved_Ik_Ku_ID"},
          .InsertSQL = "insert into InternkundeTilRegnskap (Itr_Ik_ku_ID, Itr_Rs_ID, Itr_Navn, Itr_Bapi, Itr_EksportKatalog) "
                       "values (:Itr_Ik_ku_ID, :Itr_Rs_ID, :Itr_Navn, :Itr_Bapi, :Itr_EksportKatalog)",
          .UpdateSQL = "update InternkundeTilRegnskap set Itr_Rs_ID = :Itr_Rs_ID, Itr_Navn = :Itr_Navn, "
                       "Itr_Bapi = :Itr_Bapi, Itr_EksportKatalog = :Itr_EksportKatalog where Itr_Ik_ku_ID = :Old_Itr_Ik_ku_ID",
          .DeleteSQL = "delete from InternkundeTilRegnskap where Itr_Ik_ku_ID = :Old_Itr_Ik_ku_ID",
          .Events = {.OnNewRecord =
                         [](TDataSet& d) {
                             // A new link takes its key from the settings row, the same field that
                             // feeds the query's parameter. The settings must therefore be open
                             // and on a row before anything is appended here.
                             d.FieldByName("Itr_Ik_ku_ID")->SetValue(
                                 dmDataModul->Innstillinger->FieldByName("In_Hoved_Ik_Ku_ID")->Value());
                         }}},
         {.Name = "tblRegion", .UpdatingTable = "dbo.Region", .KeyFields = {"Reg_ID"},
          .Events = {.OnNewRecord = [](TDataSet& d) { d.FieldByName("Reg_ID")->SetValue(dmDataModul->GetID("Reg_ID")); }}},
         {.Name = "qryInternkundeAnsatt",
          .SQL = "select Ik_Avdelingsnummer || '  ' || coalesce(Ku_Navn, '') as AvdNrOgNavn, ika_id, ika_navn\n"
                 "  from InternkundeAnsatt join Internkunde on Ika_Ik_Ku_Id = Ik_Ku_ID join Kunde on Ku_ID = Ik_Ku_ID\n"
                 " order by Ik_Avdelingsnummer, Ika_Navn"},
         {.Name = "DokumentKategori", .UpdatingTable = "dbo.DokumentKategori", .KeyFields = {"DK_Id"}},
         {.Name = "tblBilagsart", .UpdatingTable = "dbo.Bilagsart", .KeyFields = {"Ba_id"}},
         {.Name = "tblBetalingsformidler", .UpdatingTable = "dbo.Betalingsformidler", .KeyFields = {"Bfm_Id"},
          .ReadOnlyFields = {"Bfm_Id"}},
         {.Name = "tblBetalingsFormidlerInternkunde",
          .SQL = "select * from BetalingsformidlerInternkunde where Bfi_Bfm_ID = :Bfm_Id order by Bfi_Ik_Ku_ID",
          .UpdatingTable = "dbo.BetalingsformidlerInternkunde",
          .KeyFields = {"Bfi_Bfm_ID", "Bfi_Ik_Ku_ID"},
          .Master = "tblBetalingsformidler",
          .MasterFields = {"Bfm_Id"},
          .Events = {.OnNewRecord =
                         [this](TDataSet& d) {
                             // Ties the new row to the selected payment intermediary, which also
                             // keeps it within the detail query's filter. The lambda captures this
                             // and reads the member only when a row is added, since the member is
                             // not yet assigned while the list is being built.
                             d.FieldByName("Bfi_Bfm_ID")->SetValue(tblBetalingsformidler->FieldByName("Bfm_Id")->Value());
                         }}},
         {.Name = "qryAvdeling",
          .SQL = "select Ik_Ku_id, Ik_Avdelingsnummer, Ku_Adresse1 from Internkunde join Kunde on Ku_ID = Ik_Ku_ID\n"
                 " order by Ik_Sortering, Ik_Avdelingsnummer"}});
    // The indexes follow the order of the declarations above, so a declaration inserted in the
    // middle shifts all later ones. For example, tblRegion is the seventh entry and therefore
    // sets[6].
    tblEdiFilfomrat = sets[0];
    tblKommunkasjonsProtokoll = sets[1];
    tblEdiServer = sets[2];
    tblEdiProfil = sets[3];
    qryRegnskapsSystem = sets[4];
    qryInternkundeTilRegnskap = sets[5];
    tblRegion = sets[6];
    qryInternkundeAnsatt = sets[7];
    DokumentKategori = sets[8];
    tblBilagsart = sets[9];
    tblBetalingsformidler = sets[10];
    tblBetalingsFormidlerInternkunde = sets[11];
    qryAvdeling = sets[12];
    FSettings = dmDataModul->Innstillinger;

    const QList<TRecordPage> general = BuildGeneral(Page(QStringLiteral("tsGeneral")));
    // FBuiltPages names the pages that have content of their own besides frames; FormCreate uses
    // it to decide which main tabs are shown.
    FBuiltPages << QStringLiteral("tsGeneral");
    const QList<TRecordPage> registers = RegisterPages();
    for (const TRecordPage& row : registers)
        FBuiltPages << row.Page;
    // The widgets and frames of every page are made on its first visit; the window's own page
    // switch makes and loads them (MainPageChanged, ChildPageChanged, ShowFrame).
    const auto rowsOn = [](QTabWidget* tabs) {
        // Picks the frames whose page is a tab of the given widget, so that each host gets only
        // the frames of its own row of tabs.
        QStringList pages;
        for (int i = 0; i < tabs->count(); ++i)
            pages << tabs->widget(i)->objectName();
        return FramesOnPages(SettingsFrames(), pages);
    };
    FFramePages = new TRecordPageHost(pcMain, registers + rowsOn(pcMain), false);
    FChildFramePages = new TRecordPageHost(pcMainChild, general + rowsOn(pcMainChild), false);
    // The cast is unchecked: both tab widgets must really be TManyPagesTabs.
    for (QTabWidget* tabs : {pcMain, pcMainChild})
        static_cast<TManyPagesTabs*>(tabs)->Filled();

    SetDescription({.MainDataSet = "Innstillinger", .MainTable = "dbo.Innstillinger", .IdFieldname = "IN_ID",
                    .LookupFieldname = "IN_NAVN"});
}

TInnstillForm::~TInnstillForm() = default;

void TInnstillForm::FormCreate()
{
    // A second call must not connect the tab signals again, or each page switch would run its
    // handler twice.
    if (IsCreated())
        return;
    TfrmGenericMDIForm::FormCreate();
    // Pages with nothing on them yet are not shown.
    for (int i = 0; i < pcMain->count(); ++i) {
        const QString name = pcMain->widget(i)->objectName();
        // An empty result leaves the tab as it is. Hiding a tab can change the current one, which
        // is why this happens before the signals are connected further down.
        if (const auto shown = SettingsPageShown(TPageLevel::Main, name, FBuiltPages.contains(name), FFramePages->HasPage(name)))
            pcMain->setTabVisible(i, *shown);
    }
    for (int i = 0; i < pcMainChild->count(); ++i) {
        const QString name = pcMainChild->widget(i)->objectName();
        if (const auto shown = SettingsPageShown(TPageLevel::General, name, true, FChildFramePages->HasPage(name)))
            pcMainChild->setTabVisible(i, *shown);
    }

    // The Edi servers and profiles are read by the pages that show them ("Edi", "Speditører").
    // The settings as the database holds them now.
    if (!FSettings->Active())
        FSettings->Open();
    else if (FSettings->State() == TDataSetState::dsBrowse)
        FSettings->Refresh();
    // Opened after the settings, because the link query takes its parameter In_Hoved_Ik_Ku_ID from
    // the settings row.
    TDataSet::OpenAll({qryRegnskapsSystem, qryInternkundeTilRegnskap});
    if (qryInternkundeTilRegnskap->IsEmpty() && Has(FSettings, "In_Hoved_Ik_Ku_ID"))
        qryInternkundeTilRegnskap->Append(); // the page's fields fill it; an untouched row is not saved
    AccountingSystemChanged();
    for (TDataSet* d : {dmDataModul->qryVirksomhet, dmDataModul->qryOrganisasjonsform})
        if (!d->Active())
            d->Open();
    // A database without a settings row gets a new one with the fixed key 1. The state test avoids
    // a second append when a new row is already pending.
    if (FSettings->State() == TDataSetState::dsBrowse && FSettings->IsEmpty()) {
        FSettings->Append();
        FSettings->FieldByName("IN_ID")->SetValue(1);
    }
    // An editor is null as long as its page has not been made, hence the test.
    for (TSecretEdit* s : {edtEds_Passord, edtEpp_Passord, edtIn_Cargonizer_Key})
        if (s)
            s->Reload();

    connect(pcMain, &QTabWidget::currentChanged, this, Guarded([this] { MainPageChanged(); }));
    connect(pcMainChild, &QTabWidget::currentChanged, this, Guarded([this] { ChildPageChanged(); }));
    // No signal has been received for the page that is already current, so it is loaded by hand.
    ChildPageChanged();
}

// Order matters: the untouched link row is cancelled before CheckBrowseMode is called on its
// dataset, as it would otherwise be treated as a row to save.
void TInnstillForm::FormClose()
{
    TfrmGenericMDIForm::FormClose();
    // An accounting link the user never filled in is not saved.
    if (qryInternkundeTilRegnskap->State() == TDataSetState::dsInsert) {
        bool touched = false;
        for (const QString& f : AccountingLinkFields())
            touched = touched || !qryInternkundeTilRegnskap->FieldByName(f)->IsNull();
        if (!touched)
            qryInternkundeTilRegnskap->Cancel();
    }
    FSettings->CheckBrowseMode();
    qryInternkundeTilRegnskap->CheckBrowseMode();
    // The check box exists only once its page has been made; without it the list was not switched
    // from here.
    if (chkVisIkkeAktive && chkVisIkkeAktive->isChecked())
        ShowInactiveEmployees(false); // the shared list holds active employees for everybody else
}

// Searches all descendants by object name and returns null when there is none, so page names have
// to be unique within the window.
QWidget* TInnstillForm::Page(const QString& name) const
{
    return findChild<QWidget*>(name);
}

// Brings a page to the front wherever it lies: in the general tabs, in the Edi tabs or in the main
// tabs. The change of tab triggers the handlers that make and load the page. A name that is still
// not found after the Edi page was made raises.
void TInnstillForm::ShowPage(const QString& name)
{
    QWidget* page = Page(name);
    if (!page && IsEdiPage(name)) { // made with the page of "Edi"
        ShowPage(QStringLiteral("tsEdi"));
        page = Page(name);
    }
    if (!page)
        throw Exception(QStringLiteral("Siden %1 finnes ikke.").arg(name));
    if (pcMainChild->indexOf(page) >= 0) {
        // The outer tab is chosen first. If that changes the main page, the general page that was
        // current until now is loaded on the way, and then the requested one.
        pcMain->setCurrentWidget(Page(QStringLiteral("tsGeneral")));
        pcMainChild->setCurrentWidget(page);
    } else if (pcEdi && pcEdi->indexOf(page) >= 0) {
        ShowPage(QStringLiteral("tsEdi"));
        pcEdi->setCurrentWidget(page);
    } else {
        pcMain->setCurrentWidget(page);
    }
}

// Editors name their dataset in a dynamic property: "mainOnFocus" makes it the main dataset when
// the editor gets focus, "appendWhenEmpty" also starts a row if there is none. A widget without
// the property gives null and is passed over. The work runs guarded because Qt does not support
// exceptions that leave an event handler. The event itself goes on to the base class in every
// case.
bool TInnstillForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto* d = qobject_cast<TDataSet*>(watched->property("mainOnFocus").value<QObject*>()))
            ostrel::ui::RunGuarded([&] { Use(d); });
    if (event->type() == QEvent::FocusIn)
        if (auto* d = qobject_cast<TDataSet*>(watched->property("appendWhenEmpty").value<QObject*>())) {
            ostrel::ui::RunGuarded([&] {
                Use(d);
                AppendWhenEmpty(d);
            });
        }
    return TfrmGenericMDIForm::eventFilter(watched, event);
}

// --- page switches -------------------------------------------------------------------------

void TInnstillForm::Use(TDataSet* dataSet, bool open)
{
    // Null keeps the main dataset as it was, so callers can pass a result that may be missing, as
    // MainPageChanged does for a page without grids.
    if (!dataSet)
        return;
    if (open && !dataSet->Active())
        dataSet->Open();
    SetMainDataSet(dataSet);
}

void TInnstillForm::AppendWhenEmpty(TDataSet* dataSet)
{
    // The browse test matters for a dataset whose first row is still being entered: that row must
    // not be followed by another append.
    if (dataSet->Active() && dataSet->IsEmpty() && dataSet->State() == TDataSetState::dsBrowse)
        dataSet->Append();
}

void TInnstillForm::FocusOnNew(TDataSet* dataSet, QWidget* editor)
{
    // Replaces any earlier AfterInsert handler of the dataset. The focus is set from the event
    // loop, after the insert has finished, and the QPointer covers an editor destroyed before its
    // dataset.
    dataSet->AfterInsert = [editor = QPointer<QWidget>(editor)](TDataSet&) {
        if (editor)
            QTimer::singleShot(0, editor, [editor] { editor->setFocus(); });
    };
}

QWidget* TInnstillForm::Frame(const QString& page, const QString& name) const
{
    // The main host is asked first; what the general host answers is returned as it is, also when
    // it has no such frame.
    if (QWidget* frame = FFramePages->Frame(page, name))
        return frame;
    return FChildFramePages->Frame(page, name);
}

void TInnstillForm::ShowFrame(QWidget* page)
{
    // A page belongs to exactly one row of tabs, and its host has to be the one that reloads it.
    // Without a shown dataset, the main dataset chosen earlier stays.
    TRecordPageHost* host = pcMainChild->indexOf(page) >= 0 ? FChildFramePages : FFramePages;
    host->Reload();
    // A page may hold more than one frame; the first one's list is the main dataset.
    if (TDataSet* main = host->ShownDataSet())
        Use(main);
}

// Loads the page just switched to, following MainPagePlan. The main dataset may be set several
// times on the way: first from the grids, then by the page's own work, the regions or document
// categories, and last by a frame. A later choice overrides an earlier one, so the order of these
// blocks is part of the result.
void TInnstillForm::MainPageChanged()
{
    QWidget* page = pcMain->currentWidget();
    // Has to come before the search for grids, which do not exist until the page is made.
    FFramePages->MakePage(page->objectName());
    const TMainPagePlan plan = MainPagePlan(page->objectName());
    // The general page leaves here, so the closing of region and voucher data further down is not
    // reached.
    if (plan.General) {
        ChildPageChanged();
        return;
    }
    TdmDataModul* dm = dmDataModul;
    // The grids placed on the page show the page's register; the first one's is the main dataset.
    TDataSet* first = nullptr;
    // Only grids lying directly on the page count; those inside nested tabs or frames are left to
    // the code below. Every view's dataset is opened, but just the first one found becomes the
    // main dataset.
    for (TGrid* grid : page->findChildren<TGrid*>(Qt::FindDirectChildrenOnly))
        for (TGridView* view : grid->Views())
            if (TDataSet* d = view->DataSet()) {
                if (!d->Active())
                    d->Open();
                first = first ? first : d;
            }
    Use(first);
    if (plan.Transporters && !dm->qryTransportoer->Active())
        dm->qryTransportoer->Open();
    switch (plan.Work) {
    case TMainPageWork::ZipCodes: {
        TDataSet::OpenAll({dm->qryLand, dm->qryFylke, dm->xPoststed});
        auto* tabs = findChild<QTabWidget*>(QStringLiteral("pcPoststeder"));
        // The main dataset follows the inner tab: index 0 is the list of postal places, any other
        // index gives qryFylke.
        Use(tabs->currentIndex() == 0 ? dm->xPoststed : dm->qryFylke);
        break;
    }
    case TMainPageWork::PaymentProviders:
        if (!dm->qryBetalingstilbyder->Active())
            dm->qryBetalingstilbyder->Open();
        break;
    case TMainPageWork::Carriers:
        TDataSet::OpenAll({tblEdiProfil, tblEdiServer, dm->qryLeveringsmodus});
        break;
    case TMainPageWork::RefreshClauses:
        // Refreshed only while browsing, so that a row being edited is not disturbed.
        if (dm->tblKlausul->State() == TDataSetState::dsBrowse)
            dm->tblKlausul->Refresh();
        break;
    case TMainPageWork::Categories:
        Use(dm->qryVareKategori);
        FillCategoryTree();
        break;
    case TMainPageWork::PriceGroups:
        Use(dm->qryPrisGruppe);
        break;
    case TMainPageWork::Settings:
        Use(FSettings);
        break;
    case TMainPageWork::MenuNames: {
        // Cleared first, so that names removed from the table do not linger from an earlier visit.
        MenuSetUpNames.clear();
        const std::unique_ptr<TDataSet> names = kMenynavn.Open();
        for (; !names->Eof(); names->Next())
            MenuSetUpNames.insert(names->FieldByName("Min_Id")->AsString(), names->FieldByName("Min_Navn")->AsString());
        break;
    }
    case TMainPageWork::CustomerGroupDiscounts:
        // The frame and its connection are made once, on the first visit; a second connection
        // would run Execute twice for each change of group.
        if (!fraKundegruppeRabatt) {
            fraKundegruppeRabatt = CreateFrame<TfraKundegruppeRabatt>(page);
            PageLayout(page)->addWidget(fraKundegruppeRabatt, 1);
            connect(dm->KundeGruppe, &TDataSet::currentChanged, fraKundegruppeRabatt, Guarded([this] {
                        // A group being inserted or edited is not followed; the frame keeps its
                        // contents until the dataset is browsing.
                        if (dmDataModul->KundeGruppe->State() == TDataSetState::dsBrowse)
                            fraKundegruppeRabatt->Execute(dmDataModul->KundeGruppe->FieldByName("Kg_Id")->Value());
                    }));
        }
        // The signal reports only later changes, so the current group is passed here on each
        // visit. Without any group the frame gets a null value.
        fraKundegruppeRabatt->Execute(dm->KundeGruppe->IsEmpty() ? QVariant() : dm->KundeGruppe->FieldByName("Kg_Id")->Value());
        break;
    case TMainPageWork::None:
        break;
    }

    if (plan.Regions) {
        TDataSet::OpenAll({qryInternkundeAnsatt, tblRegion});
        Use(tblRegion);
    } else {
        // Closing on the way out makes the next visit read the data anew. tblRegion stays open
        // while a row is being edited or inserted; the employee query is declared without update
        // statements and is closed without a test.
        qryInternkundeAnsatt->Close();
        if (tblRegion->State() == TDataSetState::dsBrowse)
            tblRegion->Close();
    }
    if (plan.Vouchers)
        tblBilagsart->Open();
    else
        tblBilagsart->Close();
    if (plan.DocumentCategories)
        Use(DokumentKategori);

    // Comes last, so that a frame's own list takes precedence as the main dataset.
    ShowFrame(page);
}

// Does for the general tabs what MainPageChanged does for the main ones, and is also called from
// there when the general page is entered.
void TInnstillForm::ChildPageChanged()
{
    QWidget* page = pcMainChild->currentWidget();
    FChildFramePages->MakePage(page->objectName());
    const TGeneralPageData data = GeneralPageData(page->objectName());
    TDataSet* kasseType = dmDataModul->KasseType;
    // KasseType is held open only for the store data page. On any other general page it is closed,
    // unless a row is being edited or inserted.
    if (data == TGeneralPageData::StoreData) {
        if (!dmDataModul->Internkunde->Active())
            dmDataModul->Internkunde->Open();
        Use(kasseType);
    } else if (kasseType->Active() && kasseType->State() == TDataSetState::dsBrowse) {
        kasseType->Close();
    }
    switch (data) {
    case TGeneralPageData::Settings:
        Use(FSettings);
        break;
    case TGeneralPageData::Accounting:
        TDataSet::OpenAll({dmDataModul->tblEpostProfil, dmDataModul->tblFactoringProfil});
        Use(dmDataModul->tblFactoringProfil);
        break;
    case TGeneralPageData::Numbers:
        Use(dmDataModul->LedigID);
        break;
    case TGeneralPageData::Edi:
        TDataSet::OpenAll({tblEdiFilfomrat, tblKommunkasjonsProtokoll, tblEdiServer, tblEdiProfil});
        // Needs pcEdi, which exists once the page has been made at the top of this method.
        EdiPageChanged();
        break;
    case TGeneralPageData::Ordering:
        // The order deviations as the database holds them when the page is first shown here.
        if (!FOrderDeviationsRead) {
            // Closes the dataset once per window; the Use below opens it again and so reads fresh
            // rows. Later visits keep what is open, including the current position.
            FOrderDeviationsRead = true;
            dmDataModul->tblBestillingAvvik->Close();
        }
        Use(dmDataModul->tblBestillingAvvik);
        break;
    case TGeneralPageData::Email:
        Use(dmDataModul->tblEpostProfil);
        // Each visit starts at the first profile, but a row being edited is not left.
        if (dmDataModul->tblEpostProfil->State() == TDataSetState::dsBrowse)
            dmDataModul->tblEpostProfil->First();
        break;
    case TGeneralPageData::PaymentIntermediaries:
        // The last dataset is a detail of tblBetalingsformidler and takes its Bfm_Id from there,
        // so the master is listed first.
        TDataSet::OpenAll({tblBetalingsformidler, qryAvdeling, tblBetalingsFormidlerInternkunde});
        Use(tblBetalingsformidler);
        break;
    case TGeneralPageData::Frame:
        ShowFrame(page);
        break;
    // Already handled above the switch.
    case TGeneralPageData::StoreData:
    case TGeneralPageData::None:
        break;
    }
}

void TInnstillForm::EdiPageChanged()
{
    // The inner Edi page decides whether profiles or servers become the main dataset; Use opens
    // the chosen one if it is closed.
    Use(EdiPageShowsProfiles(pcEdi->currentWidget()->objectName()) ? tblEdiProfil : tblEdiServer);
}
