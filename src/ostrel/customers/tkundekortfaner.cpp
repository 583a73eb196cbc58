/*
 * Runs the tabs of what belongs to a customer: the lower page control taken over from the card and
 * some pages of the card's upper one. Two page hosts describe each page by callbacks that make its
 * content, load it for a customer and clean up when it is left. Changing tab or moving to another
 * customer ends in a Reload of the hosts, which take the key from KuId. Loading a lower page also
 * binds the shared navigator to that page's dataset or releases it. Frame pointers stay null until
 * their page is made, so code outside the page callbacks must test them. Posting the customer also
 * saves what is pending in the frames.
 */
#include "tkundekortfaner.h"

#include "detailnavigator.h"
#include "kundegridhelpers.h"
#include "kundestatements.h"
#include "tfraadresse.h"
#include "tfrakundealiasframe.h"
#include "tfrarekvisisjon.h"
#include "tfrakundeavtalekunde.h"
#include "tfraposordreoversikt.h"
#include "tfrabutikkdata.h"
#include "tfrakundegeolokasjonframe.h"
#include "tfrakundeedokument.h"
#include "tfrakundeordre.h"
#include "tfrakunderelasjon.h"
#include "tfrakundestatistikk.h"
#include "tfrakunderabatt.h"
#include "tfrakundevare.h"

#include "archive/documentinfo.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/statements.h"
#include "core/datasetdecl.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericbusinessform.h"
#include "core/ui/genericframe.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/kontaktperson.h"
#include "core/ui/recordpagehost.h"
#include "core/ui/windowregistry.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

using ostrel::ui::Guarded;
using ostrel::ui::RunGuarded;

// The ledger window is known by this name alone and is created through the registry; its tab is
// shown only while the name is registered.
const char* const TKundeKortFaner::kReskontroClass = "TfrmReskontro2";

namespace {

// Values of Ku_Type. CustomerType gives -1 when there is no customer, which equals none of them,
// so the pages tied to a type are then hidden.
enum { ktIntern = 0, ktFirma = 1, ktInternett = 2 };

// The column pairs are field name and caption. The page must already have a layout, since the grid
// is added to it.
TGridView* NewGrid(QWidget* page, const char* grid, const char* view, TDataSet* dataSet,
                   const QList<std::pair<const char*, const char*>>& columns)
{
    auto* g = new TGrid(page, QString::fromLatin1(grid));
    TGridView* v = g->AddView(QString::fromLatin1(view));
    v->SetGridMode(false);
    ostrel::customers::AddColumns(v, columns);
    v->SetDataSet(dataSet);
    page->layout()->addWidget(g);
    return v;
}

// Searches the whole tree below the owner and gives null when the owner is null or has no such
// child. A widget moved to another parent must be looked for under the new one.
template <typename T>
T* Named(QObject* owner, const char* name)
{
    return owner ? owner->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

} // namespace

// The order matters: the datasets and the navigator come first because the page callbacks use
// them, the page controls are arranged before the hosts are built on them, and the signals are
// connected last, when everything they reach exists.
TKundeKortFaner::TKundeKortFaner(TGenericBusinessForm* card, QTabWidget* top, TDataSet* kunde)
    : QWidget(card), FCard(card), FTop(top), FKunde(kunde)
{
    setObjectName(QStringLiteral("pnlKundeFaner"));
    // The datasets are only declared here; the pages that use them set Ku_ID and open them. New
    // rows of the first two get the customer's number in OnNewRecord, as it is not a column of
    // their grids.
    const QList<TDataSet*> sets = BuildDataSets(
        this,
        {{.Name = "KundeKundegruppe",
          .SQL = "select Kk_Ku_ID, Kk_Kg_Id, Kk_Info from KundeKundeGruppe where Kk_Ku_ID = :Ku_ID order by Kk_Kg_Id",
          .UpdatingTable = "KundeKundeGruppe",
          .KeyFields = {"Kk_Ku_ID", "Kk_Kg_Id"},
          .Events = {.OnNewRecord = [this](TDataSet& d) { d.FieldByName(QStringLiteral("Kk_Ku_ID"))->SetValue(KuId()); }}},
         {.Name = "qryInternetKunde",
          // The password is never read back: a row with one shows asterisks, and what a user
          // types is stored as a hash by the table's trigger.
          .SQL = "select Ink_Ku_ID, Ink_Ik_Ku_ID, Ink_Iku_Id, Ink_Brukernavn,\n"
                 "  case when Ink_Passord is null then null else '********' end as Ink_Passord, Ink_Referanse\n"
                 "from InternetKunde where Ink_Ku_ID = :Ku_ID order by Ink_Ik_Ku_ID",
          .UpdatingTable = "InternetKunde",
          .KeyFields = {"Ink_Ku_ID", "Ink_Ik_Ku_ID"},
          .RefreshSQL = "select case when Ink_Passord is null then null else '********' end as Ink_Passord\n"
                        "from InternetKunde where Ink_Ku_ID = :Ink_Ku_ID and Ink_Ik_Ku_ID = :Ink_Ik_Ku_ID",
          .Events = {.OnNewRecord = [this](TDataSet& d) { d.FieldByName(QStringLiteral("Ink_Ku_ID"))->SetValue(KuId()); }}},
         {.Name = "qryKundegruppeListe", .SQL = "select Kg_Id, Kg_Navn from Kundegruppe order by Kg_Navn"},
         {.Name = "qryNettbutikkListe",
          .SQL = "select i.Ik_Ku_ID, coalesce(i.Ik_Butikknavn, k.Ku_Navn) as Ik_Navn from Internkunde i\n"
                 "join Kunde k on k.Ku_ID = i.Ik_Ku_ID order by i.Ik_Avdelingsnummer"}});
    // The indices follow the order of the declarations above; a dataset put in between shifts
    // them.
    KundeKundegruppe = sets[0];
    qryInternetKunde = sets[1];
    qryKundegruppeListe = sets[2];
    qryNettbutikkListe = sets[3];

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Navigator = new TDetailNavigator(this);
    layout->addWidget(Navigator);
    // The business-partner window's page control: "Kontaktpersoner", "Reskontro", the hidden
    // "Korrespodanse" and "Statistikk"; the orders come third, the notes after the web shops.
    PageControl1 = card->PageControl1;
    // Adding the control moves it out of the card's own layout into this widget, where it takes
    // all height left below the navigator.
    layout->addWidget(PageControl1, 1);
    tsKontakt = card->KontaktTab;
    tsReskontro = card->ReskontroTab;
    tsReskontro->layout()->setContentsMargins(0, 0, 0, 0);
    // The upper panel takes the few controls kept from the ledger window, the lower one the window
    // itself; both stay empty until ShowReskontro first runs.
    pnlReskontroTop = new QWidget(tsReskontro);
    pnlReskontroTop->setObjectName(QStringLiteral("pnlReskontroTop"));
    new QHBoxLayout(pnlReskontroTop);
    pnlReskontroClient = new QWidget(tsReskontro);
    pnlReskontroClient->setObjectName(QStringLiteral("pnlReskontroClient"));
    new QVBoxLayout(pnlReskontroClient);
    pnlReskontroClient->layout()->setContentsMargins(0, 0, 0, 0);
    tsReskontro->layout()->addWidget(pnlReskontroTop);
    // The cast is needed for the stretch argument and relies on the tab having a vertical box
    // layout.
    static_cast<QVBoxLayout*>(tsReskontro->layout())->addWidget(pnlReskontroClient, 1);
    tsStatistikk = card->StatistikkTab;
    tsStatistikk->layout()->setContentsMargins(0, 0, 0, 0);
    tsDiverse = FTop->findChild<QWidget*>(QStringLiteral("tsDiverse"));
    if (tsDiverse) {
        // removeTab does not delete the page, so it can be added to the lower control with its
        // fields intact. This must be done before the host is built, whose page list refers to it
        // by name.
        FTop->removeTab(FTop->indexOf(tsDiverse));
        PageControl1->addTab(tsDiverse, QStringLiteral("Diverse"));
    }
    // For pages without a dataset of their own to navigate: the navigator must let go of the
    // dataset of the page shown before.
    const auto unbound = [this](QWidget*, const QVariant&) { Navigator->Bind(nullptr); };
    // Entries without a caption name pages that stand in the control already. The callbacks run
    // long after this constructor, so they capture this and read the members when called.
    Pages = new TRecordPageHost(
        PageControl1,
        {{.Page = QStringLiteral("KontaktTab"),
          .Load = [this](QWidget*, const QVariant&) {
              // The card may have no contact frame; the navigator is then released.
              Navigator->Bind(FCard->fraKontaktPerson ? FCard->fraKontaktPerson->Person : nullptr);
          }},
         {.Page = QStringLiteral("tsOrdrer"),
          .Caption = QStringLiteral("Ordrer"),
          .Position = 2,
          .Create = [this](QWidget* page) {
              fraOrdre = CreateFrame<TfraKundeOrdre>(page);
              // Switching the tab sends currentChanged, and so the ledger is loaded by the same
              // path as when the user clicks its tab.
              fraOrdre->OnVisIReskontro = [this] { PageControl1->setCurrentWidget(tsReskontro); };
              return fraOrdre;
          },
          .Load = [this](QWidget*, const QVariant& ku) {
              // The orders are fetched before the navigator is bound to their dataset; leaving the
              // page closes them again.
              fraOrdre->Execute(ku.toInt());
              fraOrdre->edVareFilter->setFocus();
              Navigator->Bind(fraOrdre->aqryOrdre);
          },
          .Leave = [this](QWidget*) { fraOrdre->CloseOrders(); }},
         {.Page = QStringLiteral("ReskontroTab"),
          .Load = [this](QWidget*, const QVariant&) {
              // The window is created on the first load only. The ledger is unfolded when the user
              // opens the tab and folded when the page reloads because the card moved to another
              // customer.
              ShowReskontro(!frmReskontro, !FCustomerMoving);
              Navigator->Bind(nullptr);
          },
          .Visible = [] { return TWindowRegistry::Contains(QString::fromLatin1(kReskontroClass)); }},
         {.Page = QStringLiteral("KorrespondanseTab"), .Load = unbound},
         {.Page = QStringLiteral("StatistikkTab"),
          .Create = [this](QWidget* page) {
              // The statistics of this customer alone, by year: the frame's own customer criteria hidden.
              fraStatistikk = CreateFrame<TfraKundeStatistikk>(page);
              // Hidden but not removed: the load below still fills some of these fields to steer
              // the search.
              for (QWidget* w : QList<QWidget*>{fraStatistikk->lblKu_Id, fraStatistikk->edKu_Id, fraStatistikk->cbFirma,
                                                fraStatistikk->cbPostordre, fraStatistikk->cbIntern})
                  w->setVisible(false);
              return fraStatistikk;
          },
          .Load = [this](QWidget*, const QVariant& ku) {
              // Everything the search reads is set before the click on the start button, which
              // runs it. cbIntern is checked so that a department gets its figures as well.
              fraStatistikk->lbGroup->item(0)->setCheckState(Qt::Checked);
              fraStatistikk->cbIntern->setChecked(true);
              fraStatistikk->edKu_Id->setText(QString::number(ku.toInt()));
              fraStatistikk->btnStart->click();
              Navigator->Bind(nullptr);
          }},
         {.Page = QStringLiteral("tsGrupper"),
          .Caption = QStringLiteral("Grupper"),
          .Position = 5,
          .Build = [this](QWidget* page) { BuildGrupper(page); },
          .Load = [this](QWidget*, const QVariant& ku) {
              // The list of group names is opened once and stays open for all customers; only the
              // memberships are fetched anew for each.
              if (!qryKundegruppeListe->Active())
                  qryKundegruppeListe->Open();
              // The dataset is closed before its parameter is changed and opened again for the new
              // customer.
              KundeKundegruppe->Close();
              KundeKundegruppe->ParamByName(QStringLiteral("Ku_ID")).SetValue(ku);
              KundeKundegruppe->Open();
              Navigator->Bind(KundeKundegruppe);
          }},
         {.Page = QStringLiteral("tsInternett"),
          .Caption = QStringLiteral("Internett"),
          .Position = 6,
          .Build = [this](QWidget* page) { BuildInternett(page); },
          .Load = [this](QWidget*, const QVariant& ku) {
              // As on the group page, the list of shops is kept open while the customer's own rows
              // are reopened. These rows, unlike the memberships, are closed when the page is
              // left.
              if (!qryNettbutikkListe->Active())
                  qryNettbutikkListe->Open();
              qryInternetKunde->Close();
              qryInternetKunde->ParamByName(QStringLiteral("Ku_ID")).SetValue(ku);
              qryInternetKunde->Open();
              Navigator->Bind(qryInternetKunde);
          },
          .Leave = [this](QWidget*) { qryInternetKunde->Close(); }},
         {.Page = QStringLiteral("tsDiverse"), .Offered = tsDiverse != nullptr, .Load = unbound},
         {.Page = QStringLiteral("tsRegler"),
          .Caption = QStringLiteral("Regler"),
          .Create = [this](QWidget* page) {
              fraKundeVare = CreateFrame<TfraKundeVare>(page);
              // The frame itself tells the navigator which dataset it is to serve, so the load of
              // this page binds nothing.
              connect(fraKundeVare, &TfraKundeVare::DetailActionDataSourceChanged, Navigator, &TDetailNavigator::Bind);
              return fraKundeVare;
          },
          .Load = [this](QWidget*, const QVariant& ku) { fraKundeVare->Execute(ku.toInt()); },
          .Visible = [this] { return CustomerType() == ktIntern && !SimpleLayout; }},
         {.Page = QStringLiteral("tsButikkdata"),
          .Caption = QStringLiteral("Butikkdata"),
          .Create = [this](QWidget* page) {
              // Leaving the page and cancelling both call the frame's Cancel, so unsaved shop data
              // does not outlive either.
              fraButikkdata = CreateFrame<TfraButikkdata>(page);
              connect(fraButikkdata, &TfraButikkdata::DetailActionDataSourceChanged, Navigator, &TDetailNavigator::Bind);
              return fraButikkdata;
          },
          .Load = [this](QWidget*, const QVariant& ku) { fraButikkdata->ExecuteOstrelPOS(ku.toInt()); },
          .Leave = [this](QWidget*) { fraButikkdata->Cancel(); },
          .Cancel = [this](QWidget*) { fraButikkdata->Cancel(); },
          .Visible = [this] {
              // The null test on dmDataModul stands before the rights are asked. A department's
              // shop data is offered to administrators and personnel controllers, whatever the
              // layout.
              return CustomerType() == ktIntern && dmDataModul && (dmDataModul->IsOstrelAdmin() || dmDataModul->IsPersonelController());
          }},
         {.Page = QStringLiteral("tsRelasjoner"),
          .Caption = QStringLiteral("Relasjoner"),
          .Create = [this](QWidget* page) { return fraRelasjon = CreateFrame<TfraKundeRelasjon>(page); },
          .Load = [this](QWidget*, const QVariant& ku) {
              fraRelasjon->Execute(ku.toInt());
              Navigator->Bind(fraRelasjon->qryKundeRelasjon);
          },
          .Visible = [this] { return (CustomerType() == ktIntern || CustomerType() == ktFirma) && !SimpleLayout; }},
         {.Page = QStringLiteral("tsAdresser"),
          .Caption = QStringLiteral("Adresser"),
          .Create = [this](QWidget* page) {
              fraAdresse = CreateFrame<TfraAddresse>(page);
              // A changed list makes the customer unsaved, so the card's save writes it and
              // leaving the customer asks first.
              fraAdresse->OnChange = [this] {
                  // Only a row in browse state is put into edit; one being edited or inserted is
                  // unsaved already. Posting it then reaches PostPendingDetails, which writes the
                  // changed addresses.
                  if (FKunde->State() == TDataSetState::dsBrowse)
                      FKunde->Edit();
              };
              return fraAdresse;
          },
          .Load = [this](QWidget*, const QVariant& ku) {
              fraAdresse->LoadAddress(ku.toInt());
              Navigator->Bind(fraAdresse->memAdresse);
          }},
         {.Page = QStringLiteral("tsRekvisisjon"),
          .Caption = QStringLiteral("Rekvisisjon"),
          .Create = [this](QWidget* page) { return fraRekvisisjon = CreateFrame<TfraRekvisisjon>(page); },
          .Load = [this](QWidget*, const QVariant& ku) {
              // Besides the number the frame gets the customer dataset itself, so it works on the
              // same current row as the card.
              fraRekvisisjon->Execute(ku.toInt(), FKunde);
              Navigator->Bind(fraRekvisisjon->qryRekvisisjon);
          }},
         {.Page = QStringLiteral("tsPosSalg"),
          .Caption = QStringLiteral("POS salg"),
          .Create = [this](QWidget* page) { return fraPosOrdre = CreateFrame<TfraPosOrdreOversikt>(page); },
          .Load = [this](QWidget*, const QVariant& ku) {
              fraPosOrdre->Execute(ku.toInt());
              Navigator->Bind(nullptr);
          },
          .Visible = [this] { return CustomerType() == ktFirma || CustomerType() == ktInternett; }},
         {.Page = QStringLiteral("tsKundeavtale"),
          .Caption = QStringLiteral("Kundeavtale"),
          .Create = [this](QWidget* page) { return fraKundeavtale = CreateFrame<TfraKundeavtaleKunde>(page); },
          .Load = [this](QWidget*, const QVariant&) {
              fraKundeavtale->Execute(FKunde);
              Navigator->Bind(nullptr);
          },
          .Visible = [this] { return CustomerType() == ktFirma || CustomerType() == ktInternett; }},
         {.Page = QStringLiteral("tsRabatt"),
          .Caption = QStringLiteral("Rabatt"),
          .Create = [this](QWidget* page) { return fraKundeRabatt = CreateFrame<TfraKundeRabatt>(page); },
          .Load = [this](QWidget*, const QVariant& ku) {
              fraKundeRabatt->Execute(ku.toInt());
              Navigator->Bind(fraKundeRabatt->qryKundeRabatt);
          }},
         {.Page = QStringLiteral("tsKundedokument"),
          .Caption = QStringLiteral("Kundedokument"),
          .Create = [this](QWidget* page) {
              // The customer's documents in the archive, listed under the owner kind "Kunde".
              frmKundedokument = CreateForm<TfrmDocumentInfo>(page);
              // The archive window asks for these lines before it writes a data file; they
              // describe the customer current at that moment, not the one the page was made for.
              frmKundedokument->OnBeforeCreateDataFile = [this](QStringList& lines) { AddressLines(lines); };
              return frmKundedokument;
          },
          .Load = [this](QWidget*, const QVariant& ku) {
              frmKundedokument->SetIds(ku.toInt(), QStringLiteral("Kunde"), QStringLiteral("DokumentEier"), QStringLiteral("Ku_Id"));
              Navigator->Bind(nullptr);
          }}},
        false);
    // A function and not a value, so the host gets the number of the customer current when it
    // asks.
    Pages->SetKeySource([this] { return KuId(); });
    // These pages are made by the host from the entries above, so they can be fetched only now.
    tsOrdrer = Pages->Page(QStringLiteral("tsOrdrer"));
    tsGrupper = Pages->Page(QStringLiteral("tsGrupper"));
    tsInternett = Pages->Page(QStringLiteral("tsInternett"));
    tsRegler = Pages->Page(QStringLiteral("tsRegler"));
    tsRabatt = Pages->Page(QStringLiteral("tsRabatt"));
    tsRelasjoner = Pages->Page(QStringLiteral("tsRelasjoner"));
    tsKundedokument = Pages->Page(QStringLiteral("tsKundedokument"));

    // Made by hand before the host is built, since its entry has no caption and refers to an
    // existing page.
    tsAlias = new QWidget(FTop);
    tsAlias->setObjectName(QStringLiteral("tsAlias"));
    new QVBoxLayout(tsAlias);
    FTop->addTab(tsAlias, QStringLiteral("Alias"));
    // Null when the card has no such page; the entry is then not offered.
    tsOvrige = FTop->findChild<QWidget*>(QStringLiteral("tsOvrige"));
    TopPages = new TRecordPageHost(
        FTop,
        {{.Page = QStringLiteral("tsAlias"),
          .Create = [this](QWidget* page) { return fraAlias = CreateFrame<TfraKundeAliasFrame>(page); },
          .Load = [this](QWidget*, const QVariant&) { fraAlias->Execute(FKunde); }},
         {.Page = QStringLiteral("tsLokasjon"),
          .Caption = QStringLiteral("Lokasjon"),
          .Create = [this](QWidget* page) { return fraLokasjon = CreateFrame<TfraKundeGeoLokasjonFrame>(page); },
          .Load = [this](QWidget*, const QVariant&) { fraLokasjon->Execute(FKunde); }},
         {.Page = QStringLiteral("tsOvrige"),
          .Offered = tsOvrige != nullptr,
          // Made as the page's own widgets are, so that its combos are bound and given their
          // rights and its grid its kept layout like the page's fields.
          .Build = [this](QWidget* page) {
              // The card's own fields are made first, so that the documents become the last
              // column.
              if (BuildOvrige)
                  BuildOvrige(page);
              // Made here and only handed to the host by Create below, so Build has to come before
              // Create.
              fraEDokument = new TfraKundeEDokument(page, FKunde);
              // The electronic documents stand as the page's last column, beside its fields.
              if (auto* columns = qobject_cast<QBoxLayout*>(page->layout()))
                  columns->addWidget(fraEDokument);
          },
          .Create = [this](QWidget*) { return fraEDokument; },
          .Load = [this](QWidget*, const QVariant& ku) {
              // Closes what was open for the previous customer before the new one is shown.
              fraEDokument->Lukk();
              fraEDokument->Vis(ku.toInt());
          },
          .Leave = [this](QWidget*) { fraEDokument->Lukk(); }}},
        false);
    TopPages->SetKeySource([this] { return KuId(); });
    // Called here and not where the frame is made, because a customer can be saved without the
    // "Øvrige" page ever having been visited.
    TfraKundeEDokument::CheckArticleRangeOnSave(FKunde);

    connect(PageControl1, &QTabWidget::currentChanged, this, Guarded([this](int) { PageControl1Change(); }));
    connect(FTop, &QTabWidget::currentChanged, this, Guarded([this](int) { pcTopChange(); }));
    // Both moving in the dataset and reopening it can change the customer. When the two signals
    // come for the same one, CustomerMoved sees that its number is already bound and does not load
    // twice.
    connect(FKunde, &TDataSet::currentChanged, this, [this] { RunGuarded([this] { CustomerMoved(); }); });
    connect(FKunde, &TDataSet::dataReset, this, [this] { RunGuarded([this] { CustomerMoved(); }); });
    connect(FKunde, &TDataSet::fieldChanged, this, [this](TField* f) {
        // A new type takes effect on the tabs at once, before the customer is saved.
        if (f && f->FieldName().compare(QStringLiteral("Ku_Type"), Qt::CaseInsensitive) == 0)
            ApplyTypeVisibility();
        if (fraEDokument)
            fraEDokument->UpdateCopyButtons();
    });
    // Rows of the frames still being edited are saved with the customer.
    const TDataSet::Event afterPost = FKunde->AfterPost;
    // The handler set earlier is kept and runs first; the details follow when the customer's row
    // has been posted. Anyone who sets AfterPost later must chain it in the same way, or the
    // pending rows are no longer saved with the customer.
    FKunde->AfterPost = [this, afterPost](TDataSet& d) {
        if (afterPost)
            afterPost(d);
        PostPendingDetails();
    };
    // The signals above report changes only, so the tabs are set once for the state the card is in
    // now.
    ApplyTypeVisibility();
}

// The customer's groups, made on the tab's first visit.
void TKundeKortFaner::BuildGrupper(QWidget* page)
{
    viewGrupper = NewGrid(page, "grdGrupper", "viewGrupper", KundeKundegruppe,
                          {{"Kk_Kg_Id", "Kundegruppe"}, {"Kk_Info", "Info"}});
    // Shows id and name: 3 becomes "3 Forhandler". For an id that is not in the list NameInList
    // may give back the id itself, and the test keeps it from being shown twice.
    viewGrupper->ColumnByFieldName(QStringLiteral("Kk_Kg_Id"))->OnGetDisplayText = [this](const QVariant& v) {
        const QString name = ostrel::customers::NameInList(qryKundegruppeListe, QStringLiteral("Kg_Id"), QStringLiteral("Kg_Navn"), v);
        return name == v.toString() ? name : v.toString() + QLatin1Char(' ') + name;
    };
    // The choices come from the list dataset, which the page's load opens.
    viewGrupper->ColumnByFieldName(QStringLiteral("Kk_Kg_Id"))->LookupItems =
        ostrel::customers::ChoiceOf(qryKundegruppeListe, QStringLiteral("Kg_Id"), QStringLiteral("Kg_Navn"));
    // Needed for the focus handling in eventFilter, which compares with this view.
    viewGrupper->installEventFilter(this);
}

// The customer's numbers in the web shops, made on the tab's first visit.
void TKundeKortFaner::BuildInternett(QWidget* page)
{
    viewInternett = NewGrid(page, "grdInternett", "viewInternett", qryInternetKunde,
                            {{"Ink_Ik_Ku_ID", "Nettbutikk (avdeling)"},
                             {"Ink_Iku_Id", "Kundenr. i nettbutikk"},
                             {"Ink_Brukernavn", "Brukernavn"},
                             {"Ink_Passord", "Passord"},
                             {"Ink_Referanse", "Referanse"}});
    TGridColumn* nettbutikk = viewInternett->ColumnByFieldName(QStringLiteral("Ink_Ik_Ku_ID"));
    // Shows the shop's name alone, without the number that the group grid puts in front.
    nettbutikk->OnGetDisplayText = [this](const QVariant& v) {
        return ostrel::customers::NameInList(qryNettbutikkListe, QStringLiteral("Ik_Ku_ID"), QStringLiteral("Ik_Navn"), v);
    };
    nettbutikk->LookupItems = ostrel::customers::ChoiceOf(qryNettbutikkListe, QStringLiteral("Ik_Ku_ID"), QStringLiteral("Ik_Navn"));
}

// Entering an empty group list starts a new membership.
bool TKundeKortFaner::eventFilter(QObject* watched, QEvent* event)
{
    // The browse test keeps a second row from being started while one is being typed in, and a
    // read-only list gets no row. The focus event itself is passed on in any case.
    if (watched == viewGrupper && event->type() == QEvent::FocusIn && KundeKundegruppe->Active() &&
        KundeKundegruppe->IsEmpty() && KundeKundegruppe->State() == TDataSetState::dsBrowse &&
        !KundeKundegruppe->FieldsReadOnly())
        RunGuarded([this] { KundeKundegruppe->Append(); });
    return QWidget::eventFilter(watched, event);
}

// Gives -1 when no customer is current. A row being inserted counts as one even if the dataset
// still reports itself empty.
int TKundeKortFaner::KuId() const
{
    if (!FKunde->Active() || (FKunde->IsEmpty() && FKunde->State() != TDataSetState::dsInsert))
        return -1;
    return FKunde->FieldByName(QStringLiteral("Ku_ID"))->AsInteger();
}

int TKundeKortFaner::CustomerType() const
{
    return FKunde->Active() && !FKunde->IsEmpty() ? FKunde->FieldByName(QStringLiteral("Ku_Type"))->AsInteger() : -1;
}

// Only the lower pages depend on the customer type; no upper page has a visibility rule.
void TKundeKortFaner::ApplyTypeVisibility()
{
    Pages->UpdateVisibility();
}

void TKundeKortFaner::CustomerMoved()
{
    // Done before the state is tested, since a customer being typed in needs the tabs of its type
    // too.
    ApplyTypeVisibility();
    // While the customer is edited or inserted the pages keep what they have loaded; they follow
    // when the row is back in browse state.
    if (FKunde->State() != TDataSetState::dsBrowse)
        return;
    const int ku = KuId();
    // With 1204 bound, a move to 1310 reloads both controls and binds 1310; another signal for
    // 1310 stops here, so the user's place in the pages is not lost.
    if (ku == FBoundKu_Id)
        return;
    // Tells the ledger page why it is loaded. The scope guard clears the flag even if a load
    // throws; otherwise the ledger would open folded from then on.
    FCustomerMoving = true;
    const auto moved = qScopeGuard([this] { FCustomerMoving = false; });
    PageControl1Change();
    pcTopChange();
}

// Runs after each post of the customer. A frame whose page was never visited does not exist and
// has nothing to save, hence the tests.
void TKundeKortFaner::PostPendingDetails()
{
    if (fraAlias)
        fraAlias->qryKundeAlias->CheckBrowseMode();
    if (fraRelasjon)
        fraRelasjon->qryKundeRelasjon->CheckBrowseMode();
    if (fraRekvisisjon)
        fraRekvisisjon->qryRekvisisjon->CheckBrowseMode();
    // The address list is kept in the frame and written as a whole, so it is saved only when
    // something in it has changed.
    if (fraAdresse && fraAdresse->IsDirty())
        fraAdresse->Save();
}

// Leaves FBoundKu_Id alone; that number is kept by PageControl1Change, which CustomerMoved calls
// first.
void TKundeKortFaner::pcTopChange()
{
    TopPages->Reload();
    if (OnPageShown)
        OnPageShown();
}

void TKundeKortFaner::PageControl1Change()
{
    // Set before the reload, so that a customer signal raised while the pages load finds the
    // number bound and does not start another round.
    FBoundKu_Id = KuId();
    Pages->Reload();
    if (OnPageShown)
        OnPageShown();
}

// The ledger window of the receivables, embedded without its own frame and customer choice.
void TKundeKortFaner::ShowReskontro(bool firstTime, bool expand)
{
    if (!TWindowRegistry::Contains(QString::fromLatin1(kReskontroClass)))
        return;
    if (firstTime) {
        // Created once and then reused for every customer; later calls only change the number and
        // refresh.
        frmReskontro = TWindowRegistry::Create(QString::fromLatin1(kReskontroClass));
        // The flag Qt::Widget turns the separate window into a plain child of the panel. setParent
        // also hides it, which is why show() is called at the end of this block.
        frmReskontro->setParent(pnlReskontroClient, Qt::Widget);
        pnlReskontroClient->layout()->addWidget(frmReskontro);
        // The window's own top panel disappears, so the controls still wanted are moved out of it
        // below.
        if (auto* top = Named<QWidget>(frmReskontro, "pnlTop"))
            top->setVisible(false);
        auto* row = static_cast<QHBoxLayout*>(pnlReskontroTop->layout());
        for (const char* name : {"Label1", "dtpBeregningsdato", "btnRefresh", "cbOpenItemsOnly"})
            if (auto* w = Named<QWidget>(frmReskontro, name)) {
                // Changing the parent hides the widget, so it must be shown again. A name the
                // window does not have is passed over.
                w->setParent(pnlReskontroTop);
                row->addWidget(w);
                w->show();
            }
        row->addStretch();
        // The customer number is hidden but still in use: it is how the window is told which
        // customer to show.
        for (const char* name : {"edKu_Id", "Label2"})
            if (auto* w = Named<QWidget>(frmReskontro, name))
                w->setVisible(false);
        // One customer's ledger is not filtered further.
        if (auto* view = Named<TGridView>(frmReskontro, "viewPrKunde")) {
            view->SetColumnFiltering(false);
            view->SetFilterBoxMode(TGridView::fbNever);
        }
        frmReskontro->show();
    }
    if (!frmReskontro)
        return;
    // Number and department choice are set before the refresh button is clicked, because the click
    // is what fetches the ledger.
    if (auto* edit = Named<QLineEdit>(frmReskontro, "edKu_Id"))
        edit->setText(QString::number(KuId()));
    if (auto* intern = Named<QCheckBox>(frmReskontro, "cbInternKunder"))
        intern->setChecked(true);
    // Looked for in the upper panel, since the button was moved there on the first call and is no
    // longer a child of the window.
    if (auto* refresh = Named<QAbstractButton>(pnlReskontroTop, "btnRefresh"))
        refresh->click();
    // Folding comes after the refresh, so that it applies to the rows of the new customer.
    if (auto* view = Named<TGridView>(frmReskontro, "viewPrKunde")) {
        if (expand)
            view->FullExpand();
        else
            view->FullCollapse();
    }
}

// Appends one line with name, first address line, postcode and place, separated by tabs, for
// instance "Hansen Bygg", "Storgata 5", "0155" and "Oslo". Without a customer the list is left as
// it was.
void TKundeKortFaner::AddressLines(QStringList& lines) const
{
    if (KuId() < 0)
        return;
    const auto text = [this](const char* f) { return FKunde->FieldByName(QString::fromLatin1(f))->AsString(); };
    // The place is looked up by postcode and country together, as the same postcode can exist in
    // several countries. Both are trimmed for the look-up only; the line itself gets the postcode
    // as stored.
    const QString place = ostrel::customers::kPoststedNavn
                              .Value({{QStringLiteral("Po"), text("Ku_Po_ID").trimmed()}, {QStringLiteral("La"), text("Ku_La_ID").trimmed()}})
                              .toString();
    lines << QStringList{text("Ku_Navn"), text("Ku_Adresse1"), text("Ku_Po_ID"), place}.join(QLatin1Char('\t'));
}
