#include "tkundeform.h"

#include "ui_tkundeform.h"

#include "detailnavigator.h"
#include "kundenummer.h"
#include "taapningstidform.h"
#include "tfrminternkundemarked.h"
#include "tfrmkredittvurderingdlg.h"
#include "tfrmnyttpoststed.h"
#include "tkundekortfaner.h"
#include "tkundeformrules.h"

#include "core/datamodul.h"
#include "core/enirosearch.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/utilities.h"
#include "core/ui/enirosearchresult.h"
#include "core/ui/eventguard.h"
#include "core/ui/faultcollector.h"
#include "core/ui/kontaktperson.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/windowregistry.h"

#include <QActionGroup>
#include <QApplication>
#include <QDate>
#include <QComboBox>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QColor>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

using namespace ostrel::customers;
using ostrel::db::kMainConnection;

const char* const TKundeForm::kKundeRapportClass = "TKundeRapportForm";
const char* const TKundeForm::kSamleordreClass = "TfrmSamleordre";

namespace {

// Every column the card reads and writes; no rows until the base loads them by key.
const QString kKundeSql = QStringLiteral("select Kunde.*\nfrom Kunde\norder by Ku_ID");

QString Text(const TDataSet* d, const char* field)
{
    const TField* f = d->FindField(QString::fromLatin1(field));
    return f ? f->AsString() : QString();
}

} // namespace

TKundeForm::TKundeForm() : ui(new Ui::TKundeForm)
{
    SetupForm(*ui);
    const QList<TDataSet*> sets =
        BuildDataSets(this, {{.Name = "Kunde",
                              .SQL = kKundeSql,
                              .UpdatingTable = "Kunde",
                              .KeyFields = {"Ku_ID"},
                              // set when the customer is invoiced
                              .ReadOnlyFields = {"Ku_SistAktiv"},
                              .Events = {.BeforePost = [this](TDataSet&) { KundeBeforePost(); },
                                         .AfterPost = [this](TDataSet&) { KundeAfterPost(); },
                                         .AfterCancel = [this](TDataSet&) { KundeAfterCancel(); },
                                         .BeforeDelete = [this](TDataSet&) { KundeBeforeDelete(); },
                                         .OnNewRecord = [this](TDataSet&) { KundeNewRecord(); },
                                         .AfterScroll = [this](TDataSet&) { KundeDataChange(); }}},
                             CustomerDetail("Firmakunde", "FirmaKunde", "Fk_Ku_Id", {}),
                             CustomerDetail("Postordrekunde", "PostordreKunde", "Pk_Ku_Id",
                                            [](TDataSet& d) { d.FieldByName("Pk_SendeKatalog")->SetValue(0); }),
                             CustomerDetail("qryGeografi", "Geografi", "Geo_Ku_ID",
                                            [](TDataSet& d) { d.FieldByName("Geo_KartURL")->SetValue(QStringLiteral("X")); })});
    Kunde = sets[0];
    Kunde->DeclareField(QStringLiteral("Ku_SistAktiv"))->OnGetText = [](const QVariant& v) {
        return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    };
    Firmakunde = sets[1];
    Postordrekunde = sets[2];
    Postordrekunde->BeforePost = [this](TDataSet& d) { PostordreBeforePost(d); };
    qryGeografi = sets[3];
    SetDescription({.MainDataSet = "Kunde", .MainTable = "Kunde", .IdFieldname = "Ku_ID", .LookupFieldname = "Ku_Navn",
                    .Windowed = true});

    ui->rgKu_Type->addItem(QStringLiteral("Intern"), ktIntern);
    ui->rgKu_Type->addItem(QStringLiteral("Ekstern"), ktEkstern);
    ui->rgKu_Type->addItem(QStringLiteral("Internett"), ktInternett);
    using ostrel::ui::FillLookupCombo;
    FillLookupCombo(ui->cbKu_La_ID, QStringLiteral("select La_ID, La_Navn from Land order by La_Navn"));
    FillLookupCombo(ui->cbKu_Pi_ID, QStringLiteral("select Pi_ID, Pi_Navn from Priskategori order by Pi_Navn"));
    FillLookupCombo(ui->cbKu_Bb_ID, QStringLiteral("select Bb_ID, Bb_Navn from Betalingsbetingelse order by Bb_Navn"));
    FillLookupCombo(ui->cbKu_Lb_Id, QStringLiteral("select Lb_ID, Lb_Navn from Leveringsbetingelse order by Lb_Navn"));
    FillLookupCombo(ui->cbKu_Pro_ID, QStringLiteral("select Pro_ID, Pro_Navn from Profil order by Pro_Navn"));
    FillLookupCombo(ui->cbKu_Kav_Id, QStringLiteral("select Kav_Id, Kav_Navn from KundeAvtale order by Kav_Navn"));
    FillLookupCombo(ui->cbKu_An_ID, QStringLiteral("select An_ID, An_Navn from Ansatt order by An_Navn"));
    FillLookupCombo(ui->cbKu_Br_Id, QStringLiteral("select Br_Id, Br_Navn from Bransje order by Br_Navn"));
    FillLookupCombo(ui->cbKu_Orgf_ID, QStringLiteral("select Orgf_Id::text, Orgf_Navn from Organisasjonsform order by Orgf_Navn"));
    FillLookupCombo(ui->cbKu_Inp_Id, QStringLiteral("select Inp_Id, Inp_Navn from Inkassoprofil order by Inp_Navn"));

    FillLookupCombo(ui->dblcKundeEier,
                    QStringLiteral("select ik.Ik_Ku_ID, concat_ws('  ', ik.Ik_Avdelingsnummer, k.Ku_Adresse1) from Internkunde ik "
                                   "join Kunde k on k.Ku_ID = ik.Ik_Ku_ID order by ik.Ik_Avdelingsnummer"),
                    {}, false);
    FillLookupCombo(ui->dblcHovedkunde, QStringLiteral("select Ku_ID, Ku_Navn from Kunde where Ku_Type = 1 order by Ku_Navn"));

    setAcceptDrops(true);
    // "Funksjoner": the customer statistics of the main window.
    btnFunksjoner = new QToolButton(this);
    btnFunksjoner->setObjectName(QStringLiteral("btnFunksjoner"));
    btnFunksjoner->setText(QStringLiteral("Funksjoner"));
    btnFunksjoner->setPopupMode(QToolButton::InstantPopup);
    auto* funksjoner = new QMenu(btnFunksjoner);
    QAction* statistikk = funksjoner->addAction(QStringLiteral("Statistikk"));
    statistikk->setObjectName(QStringLiteral("miStatistikk"));
    connect(statistikk, &QAction::triggered, this,
            ostrel::ui::Guarded([this] { TDialogRegistry::Run(QStringLiteral("TfraKundeStatistikk"), this); }));
    // The collective orders are made in their own window; the command shows once it exists.
    miLagSamleordre = funksjoner->addAction(QStringLiteral("Lag samleordre..."));
    miLagSamleordre->setObjectName(QStringLiteral("miLagSamleordre"));
    const auto samleordreShown = [this] { miLagSamleordre->setVisible(TDialogRegistry::Contains(QString::fromLatin1(kSamleordreClass))); };
    samleordreShown();
    connect(funksjoner, &QMenu::aboutToShow, this, samleordreShown);
    connect(miLagSamleordre, &QAction::triggered, this,
            ostrel::ui::Guarded([this] { TDialogRegistry::Run(QString::fromLatin1(kSamleordreClass), this); }));
    btnFunksjoner->setMenu(funksjoner);
    ui->layKundeForm->insertWidget(0, btnFunksjoner, 0, Qt::AlignLeft);
    // The card's own upper tabs take the place of the partner window's.
    pcTop->setVisible(false);
    Faner = new TKundeKortFaner(this, ui->cxpcKundeTop, Kunde);
    ui->layKundeForm->addWidget(Faner, 1);
    // A tab's frame made or opened later is as read-only as the card.
    Faner->OnPageShown = [this] {
        if (FReadOnlyCard)
            SetReadOnly(this, true);
        Faner->Navigator->UpdateActions();
    };

    // "Adresse" shows the invoice address or the delivery address; the button itself toggles.
    auto* adresse = new QMenu(ui->btnAdresse);
    auto* views = new QActionGroup(adresse);
    miFakturaadresse = adresse->addAction(QStringLiteral("Fakturaadresse"));
    miFakturaadresse->setObjectName(QStringLiteral("miFakturaadresse"));
    miLeveringsadresse = adresse->addAction(QStringLiteral("Leveringsadresse"));
    miLeveringsadresse->setObjectName(QStringLiteral("miLeveringsadresse"));
    for (QAction* a : {miFakturaadresse, miLeveringsadresse}) {
        a->setCheckable(true);
        views->addAction(a);
    }
    ui->btnAdresse->setMenu(adresse);
    connect(miFakturaadresse, &QAction::triggered, this, [this] { ShowAddress(false); });
    connect(miLeveringsadresse, &QAction::triggered, this, [this] { ShowAddress(true); });
    connect(ui->btnAdresse, &QToolButton::clicked, this, [this] { ShowAddress(!miLeveringsadresse->isChecked()); });
    ShowAddress(false);

    connect(ui->btnNyttPoststed, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { NyttPoststed(); }));
    connect(ui->dblcPoststed, &QComboBox::currentIndexChanged, this, ostrel::ui::Guarded([this](int index) { PoststedChosen(index); }));
    ui->edtKu_Po_ID->installEventFilter(this);
    connect(ui->btnEniroNavn, &QToolButton::clicked, this,
            ostrel::ui::Guarded([this] { Katalogsok(true, ui->edtKu_Navn->text()); }));
    connect(ui->btnEniroTelefon, &QToolButton::clicked, this,
            ostrel::ui::Guarded([this] { Katalogsok(false, ui->edtKu_Telefon->text()); }));
    connect(ui->btnEniroTelefax, &QToolButton::clicked, this,
            ostrel::ui::Guarded([this] { Katalogsok(false, ui->edtKu_Telefax->text()); }));
    connect(ui->lblKart, &QLabel::linkActivated, this, ostrel::ui::Guarded([this] { OpenMap(); }));
    connect(ui->btnKredittgrense, &QToolButton::clicked, this, ostrel::ui::Guarded([this] { Kredittvurdering(); }));
    connect(ui->btnAapningstid, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Aapningstider(); }));
    connect(ui->btnMarked, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Markeder(); }));
    connect(ui->dblcKundeEier, &QComboBox::currentIndexChanged, this, ostrel::ui::Guarded([this] {
                if (FLoadingRelations)
                    return;
                CustomerIntoEdit();
                FOwnerChanged = true;
            }));
    connect(ui->dblcHovedkunde, &QComboBox::currentIndexChanged, this, ostrel::ui::Guarded([this] {
                if (FLoadingRelations)
                    return;
                CustomerIntoEdit();
                FHeadOfficeChanged = true;
            }));
    connect(Kunde, &TDataSet::recordChanged, this, [this] { KundeDataChange(); });
    connect(Kunde, &TDataSet::currentChanged, this, [this] { KundeDataChange(); });
    connect(Kunde, &TDataSet::stateChanged, this, [this] { KundeDataChange(); });
    connect(Kunde, &TDataSet::dataReset, this, [this] { KundeDataChange(); });
    connect(Kunde, &TDataSet::fieldChanged, this, [this](TField* f) { ostrel::ui::RunGuarded([this, f] { FieldChanged(f); }); });
}

TKundeForm::~TKundeForm() = default;

// A postcode left blank is looked up by the place's name: leaving it moves on to the list.
bool TKundeForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->edtKu_Po_ID && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            ui->edtKu_Po_ID->text().trimmed().isEmpty())
            QTimer::singleShot(0, this, [list = QPointer<QComboBox>(ui->dblcPoststed)] {
                if (list && list->isVisible() && list->isEnabled())
                    list->setFocus(Qt::OtherFocusReason);
            });
    }
    return TGenericBusinessForm::eventFilter(watched, event);
}

void TKundeForm::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction();
}

void TKundeForm::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

// A row of another table that belongs to the customer: it follows the customer, a new one
// takes the customer's number (and the defaults of newRow), and starting to change it puts
// the customer into edit.
TDataSetDecl TKundeForm::CustomerDetail(const char* name, const char* table, const char* key, TDataSet::Event newRow)
{
    const QString keyField = QString::fromLatin1(key);
    return {.Name = QString::fromLatin1(name),
            .SQL = QStringLiteral("select * from %1 where %2 = :Ku_ID").arg(QString::fromLatin1(table), keyField),
            .UpdatingTable = QString::fromLatin1(table),
            .KeyFields = {keyField},
            .Master = QStringLiteral("Kunde"),
            .MasterFields = {QStringLiteral("Ku_ID")},
            .Events = {.BeforeInsert = [this](TDataSet&) { CustomerIntoEdit(); },
                       .BeforeEdit = [this](TDataSet&) { CustomerIntoEdit(); },
                       .OnNewRecord = [this, keyField, newRow](TDataSet& d) {
                           d.FieldByName(keyField)->SetValue(Kunde->FieldByName(QStringLiteral("Ku_ID"))->Value());
                           if (newRow)
                               newRow(d);
                       }}};
}

void TKundeForm::FormCreate()
{
    TGenericBusinessForm::FormCreate();
    fraKontaktPerson->Initialize(Kunde, QStringLiteral("ku"), QStringLiteral("Ku_ID"));
    Prev_Ku_Id = -1;
    LastInsertKu_Id = -1;
    Last_La_Id_Modified = StandardValue("Sv_La_Id").toString();
    if (Last_La_Id_Modified.trimmed().isEmpty())
        Last_La_Id_Modified = dmDataModul ? dmDataModul->GetMainCountryCode() : QStringLiteral("NO");
    if (!Kunde->Active())
        Kunde->Open();
    KundeDataChange();
    // The contact persons are shown first, with the record commands on them.
    PageControl1->setCurrentWidget(KontaktTab);
    Faner->PageControl1Change();
}

void TKundeForm::FormShow()
{
    TGenericBusinessForm::FormShow();
    PageControl1->setCurrentWidget(KontaktTab);
    if (ui->edtKu_Navn->isVisible())
        ui->edtKu_Navn->setFocus();
}

// The simple layout leaves out the owner, the rules and the relations.
void TKundeForm::OnSimpleForm()
{
    TGenericBusinessForm::OnSimpleForm();
    Faner->SimpleLayout = fSimpleForm;
    ShowInsertHidden(Kunde->Active() && Kunde->State() == TDataSetState::dsInsert);
    Faner->ApplyTypeVisibility();
    KundeDataChange();
}

void TKundeForm::Print()
{
    TDialogRegistry::Run(QString::fromLatin1(kKundeRapportClass), this);
}

bool TKundeForm::CanPrint() const
{
    return TDialogRegistry::Contains(QString::fromLatin1(kKundeRapportClass));
}

QVariant TKundeForm::StandardValue(const char* field) const
{
    if (!dmDataModul || !dmDataModul->qryStandardVerdi || !dmDataModul->qryStandardVerdi->Active() ||
        dmDataModul->qryStandardVerdi->IsEmpty())
        return {};
    const TField* f = dmDataModul->qryStandardVerdi->FindField(QString::fromLatin1(field));
    return f ? f->Value() : QVariant();
}

// --- following the customer ----------------------------------------------------------------

QString TKundeForm::PoststedNavn() const
{
    const QString po = Text(Kunde, "Ku_Po_ID").trimmed();
    const QString la = Text(Kunde, "Ku_La_ID").trimmed();
    if (po.isEmpty() || la.isEmpty())
        return {};
    return TDataSet::SelectValue(kMainConnection,
                                 QStringLiteral("select Po_Navn from Poststed where Po_ID = :Po and Po_La_ID = :La"),
                                 {{QStringLiteral("Po"), po}, {QStringLiteral("La"), la}})
        .toString();
}

void TKundeForm::ShowPoststed(bool reread)
{
    const bool shown = Kunde->Active() && (!Kunde->IsEmpty() || Kunde->State() == TDataSetState::dsInsert);
    const QString la = shown ? Text(Kunde, "Ku_La_ID").trimmed() : QString();
    QComboBox* list = ui->dblcPoststed;
    const QSignalBlocker quiet(list);
    if (reread || !FPoststedLoaded || la.compare(FPoststedLand, Qt::CaseInsensitive) != 0) {
        list->clear();
        if (!la.isEmpty())
            ostrel::ui::FillLookupCombo(list, QStringLiteral("select Po_ID, Po_Navn from Poststed where Po_La_ID = :La order by Po_ID"),
                                        {{QStringLiteral("La"), la}}, false);
        FPoststedLand = la;
        FPoststedLoaded = true;
    }
    const QString po = shown ? Text(Kunde, "Ku_Po_ID").trimmed() : QString();
    int index = -1;
    for (int i = 0; !po.isEmpty() && i < list->count(); ++i)
        if (list->itemData(i).toString().trimmed().compare(po, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    list->setCurrentIndex(index);
}

// A place chosen by its name gives the customer its postcode.
void TKundeForm::PoststedChosen(int index)
{
    if (index < 0 || !Kunde->Active() || (Kunde->IsEmpty() && Kunde->State() != TDataSetState::dsInsert))
        return;
    if (Kunde->State() == TDataSetState::dsBrowse)
        Kunde->Edit();
    Kunde->FieldByName(QStringLiteral("Ku_Po_ID"))->SetValue(ui->dblcPoststed->itemData(index).toString().trimmed());
}

void TKundeForm::KundeDataChange()
{
    if (!Kunde->Active())
        return;
    const bool inserting = Kunde->State() == TDataSetState::dsInsert;
    if (!Kunde->IsEmpty() || inserting)
        SetCaption(CustomerCaption(inserting, Kunde->FieldByName(QStringLiteral("Ku_ID"))->AsInteger(), Text(Kunde, "Ku_Navn")));
    const int kuId = Kunde->IsEmpty() && !inserting ? -1 : Kunde->FieldByName(QStringLiteral("Ku_ID"))->AsInteger();
    const bool blocked = !Kunde->IsEmpty() && Kunde->FieldByName(QStringLiteral("Ku_Sperret"))->AsBoolean();
    ui->cxpcKundeTop->setTabToolTip(0, blocked ? QStringLiteral("Kunden er sperret") : QString());
    ui->lblSperret->setVisible(blocked);
    // Notes make their tab stand out, with the number of lines.
    const QString notes = Text(Kunde, "Ku_DivInfo");
    const int diverse = PageControl1->indexOf(ui->tsDiverse);
    const bool hasNotes = !notes.trimmed().isEmpty();
    PageControl1->setTabText(diverse, hasNotes ? QStringLiteral("Diverse (%1)").arg(notes.split(QLatin1Char('\n')).size())
                                               : QStringLiteral("Diverse"));
    PageControl1->tabBar()->setTabTextColor(diverse, hasNotes ? QColor(Qt::red) : QColor());
    // What belongs to the customer is there once the customer has a number.
    PageControl1->setEnabled(kuId >= 1 && !inserting);
    ui->rgKu_Type->setEnabled(kuId == 0);
    ui->edtKu_ID->setReadOnly(!inserting);
    ShowPoststed();
    ShowTypeDetails(Kunde->IsEmpty() && !inserting ? -1 : Kunde->FieldByName(QStringLiteral("Ku_Type"))->AsInteger(), inserting);
    if (kuId != Prev_Ku_Id && !inserting) {
        LoadRelations(kuId);
        ApplyRemoteUpdates();
    }
    Prev_Ku_Id = kuId;
}

// With the special setting on, the head office's own system keeps the departments: their card
// is read-only for anyone but an administrator, and every other customer is writable with the
// role rights applied anew.
void TKundeForm::ApplyRemoteUpdates()
{
    if (!dmDataModul || !dmDataModul->SpecialReadOnly() || !Kunde->Active() || Kunde->IsEmpty())
        return;
    FReadOnlyCard = CardReadOnly(true, Kunde->FieldByName(QStringLiteral("Ku_Type"))->AsInteger(),
                                 Kunde->State() == TDataSetState::dsInsert, dmDataModul->IsOstrelAdmin());
    SetReadOnly(this, FReadOnlyCard);
    if (!FReadOnlyCard)
        GrantAccess();
    // The owner, the place-name list, the opening hours and the markets are kept beside the fields.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->dblcKundeEier, ui->dblcPoststed, ui->btnAapningstid, ui->btnMarked})
        w->setEnabled(!FReadOnlyCard);
    Faner->Navigator->UpdateActions();
}

void TKundeForm::ShowAddress(bool delivery)
{
    (delivery ? miLeveringsadresse : miFakturaadresse)->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->edtKu_Adresse1, ui->edtKu_Adresse2, ui->cbKu_La_ID})
        ui->layKunde->setRowVisible(w, !delivery);
    ui->layKunde->setRowVisible(ui->layPoststed, !delivery);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->edtKu_LevAdresse1, ui->edtKu_LevAdresse2, ui->edtKu_LevAdresse3})
        ui->layKunde->setRowVisible(w, delivery);
}

// --- detail rows and relations --------------------------------------------------------------

void TKundeForm::CustomerIntoEdit()
{
    if (Kunde->Active() && Kunde->State() == TDataSetState::dsBrowse && !Kunde->IsEmpty())
        Kunde->Edit();
}

// The firm's row is open only for a saved firm, the internet customer's only for a saved
// internet customer, and their boxes are shown with them. A detail left open follows the
// customer.
void TKundeForm::ShowTypeDetails(int type, bool inserting)
{
    const auto follow = [](TDataSet* d, bool open) {
        if (open && !d->Active())
            d->Open();
        else if (!open && d->Active() && d->State() == TDataSetState::dsBrowse)
            d->Close();
    };
    follow(Firmakunde, type == ktEkstern && !inserting);
    follow(Postordrekunde, type == ktInternett && !inserting);
    follow(qryGeografi, type >= 0 && !inserting);
    ui->gbInternKunde->setVisible(type == ktIntern && !inserting);
    ui->gbEksternKunde->setVisible(type == ktEkstern && !inserting);
    ui->gbInternett->setVisible(type == ktInternett && !inserting);
}

// While a new customer is typed the owner and the map address have no row to show.
void TKundeForm::ShowInsertHidden(bool hidden)
{
    for (QWidget* w : std::initializer_list<QWidget*>{ui->lblKart, ui->edtGeo_KartURL})
        w->setVisible(!hidden);
    // The simple layout has no owner.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->lblKundeEier, ui->dblcKundeEier})
        w->setVisible(!hidden && !fSimpleForm);
}

// The owning department, the head office and an internet customer's returns as stored; the
// relations do not count as changed.
void TKundeForm::LoadRelations(int kuId)
{
    FLoadingRelations = true;
    const auto done = qScopeGuard([this] { FLoadingRelations = false; });
    const QVariantHash ku{{QStringLiteral("Ku"), kuId}};
    const QVariant owner = TDataSet::SelectValue(kMainConnection,
                                                 QStringLiteral("select Krl_Til_Ku_ID from vKundeEier where Krl_Fra_Ku_ID = :Ku"), ku);
    ui->dblcKundeEier->setCurrentIndex(owner.isNull() ? -1 : ui->dblcKundeEier->findData(owner));
    const QVariant hq = TDataSet::SelectValue(
        kMainConnection,
        QStringLiteral("select min(Krl_Til_Ku_ID) from KundeRelasjon where Krl_Fra_Ku_ID = :Ku and Krl_Krt_ID = 'HQ'"), ku);
    int hqIndex = hq.isNull() ? 0 : ui->dblcHovedkunde->findData(hq);
    if (hqIndex < 0) {
        // A head office that is no firm (any longer) is still shown.
        ui->dblcHovedkunde->addItem(
            TDataSet::SelectValue(kMainConnection, QStringLiteral("select Ku_Navn from Kunde where Ku_ID = :Ku"), {{QStringLiteral("Ku"), hq}})
                .toString(),
            hq);
        hqIndex = ui->dblcHovedkunde->count() - 1;
    }
    ui->dblcHovedkunde->setCurrentIndex(hqIndex);
    if (kuId > 0 && Kunde->FieldByName(QStringLiteral("Ku_Type"))->AsInteger() == ktInternett) {
        // Returns: credit notes of the customer's orders.
        TDataSet returns(nullptr, QStringLiteral("qryReturer"));
        returns.SetConnectionName(kMainConnection);
        returns.SetSQL(QStringLiteral("select count(*) as AntallRetur, max(o.Or_Dato) as SisteRetur\n"
                                      "from KreditReferanse k join Ordre o on k.Kr_KrOr_ID = o.Or_ID where o.Or_Ku_ID = :Ku"));
        returns.ParamByName(QStringLiteral("Ku")).SetValue(Kunde->FieldByName(QStringLiteral("Ku_ID"))->Value());
        returns.Open();
        ui->lblAntallRetur->setText(returns.FieldByName(QStringLiteral("AntallRetur"))->DisplayText());
        ui->lblSisteRetur->setText(returns.FieldByName(QStringLiteral("SisteRetur"))->DisplayText());
    }
    FOwnerChanged = false;
    FHeadOfficeChanged = false;
}

// A changed owner moves the customer's one owner row; a changed head office replaces the
// customer's head-office relations, and a cleared one removes them all.
void TKundeForm::SaveRelations(int kuId)
{
    const QVariantHash ku{{QStringLiteral("Ku"), kuId}};
    if (FOwnerChanged && ui->dblcKundeEier->currentData().isValid()) {
        FOwnerChanged = false;
        const int moved = TDataSet::SelectValue(kMainConnection,
                                                QStringLiteral("with moved as (update vKundeEier set Krl_Til_Ku_ID = :Eier "
                                                               "where Krl_Fra_Ku_ID = :Ku returning 1) select count(*) from moved"),
                                                {{QStringLiteral("Ku"), kuId}, {QStringLiteral("Eier"), ui->dblcKundeEier->currentData()}})
                              .toInt();
        if (moved == 0)
            throw Exception(QStringLiteral("En kunde kan bare være eid av en avd."));
    }
    if (FHeadOfficeChanged) {
        FHeadOfficeChanged = false;
        const QVariant hq = ui->dblcHovedkunde->currentData();
        if (hq.isValid() && !hq.isNull() && hq.toInt() != kuId)
            TDataSet::Exec(kMainConnection,
                           QStringLiteral("delete from KundeRelasjon where Krl_Fra_Ku_ID = :Ku and Krl_Krt_ID = 'HQ';\n"
                                          "insert into KundeRelasjon (Krl_Fra_Ku_ID, Krl_Til_Ku_ID, Krl_Krt_ID, Krl_Faktor) "
                                          "values (:Ku, :Hq, 'HQ', 0)"),
                           {{QStringLiteral("Ku"), kuId}, {QStringLiteral("Hq"), hq}});
        else
            TDataSet::Exec(kMainConnection, QStringLiteral("delete from KundeRelasjon where Krl_Fra_Ku_ID = :Ku and Krl_Krt_ID = 'HQ'"),
                           ku);
    }
}

// Detail rows edited with the customer are saved with it; a map address left blank is no map
// address, and its row goes.
void TKundeForm::PostDetails()
{
    const auto editing = [](const TDataSet* d) {
        return d->Active() && (d->State() == TDataSetState::dsEdit || d->State() == TDataSetState::dsInsert);
    };
    if (editing(qryGeografi) && Text(qryGeografi, "Geo_KartURL").trimmed().isEmpty()) {
        qryGeografi->Cancel();
        TDataSet::Exec(kMainConnection, QStringLiteral("delete from Geografi where Geo_Ku_ID = :Ku"),
                       {{QStringLiteral("Ku"), LastInsertKu_Id}});
        qryGeografi->Refresh();
    }
    for (TDataSet* d : {Firmakunde, Postordrekunde, qryGeografi})
        if (editing(d))
            d->Post();
    if (Postordrekunde->Active())
        Postordrekunde->Refresh();
}

// A birth date typed in the edit is stored as a date.
void TKundeForm::PostordreBeforePost(TDataSet& d)
{
    TField* f = d.FieldByName(QStringLiteral("Pk_Fodseldato"));
    if (f->Value().typeId() != QMetaType::QString)
        return;
    const std::optional<QDate> date = BirthDate(f->AsString());
    if (!date)
        throw Exception(BirthDateFault(f->AsString()));
    f->SetValue(date->isValid() ? QVariant(*date) : QVariant());
}

// "Kart:" opens the map address in the browser; only web addresses are opened.
void TKundeForm::OpenMap()
{
    const QString address = qryGeografi->Active() && !qryGeografi->IsEmpty()
                                ? qryGeografi->FieldByName(QStringLiteral("Geo_KartURL"))->AsString().trimmed()
                                : QString();
    if (address.isEmpty())
        throw Exception(QStringLiteral("Du må først legge inn en URL"));
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw Exception(QStringLiteral("Kartadressen må være en http- eller https-adresse: %1").arg(address));
    QDesktopServices::openUrl(url);
}

void TKundeForm::FieldChanged(TField* field)
{
    if (!field || Kunde->State() == TDataSetState::dsBrowse)
        return;
    const QString name = field->FieldName().toLower();
    if (name == QLatin1String("ku_la_id")) {
        Last_La_Id_Modified = field->AsString();
        ShowPoststed();
    } else if (name == QLatin1String("ku_po_id")) {
        ShowPoststed();
    } else if (name == QLatin1String("ku_type") || name == QLatin1String("ku_navn") || name == QLatin1String("ku_divinfo") ||
               name == QLatin1String("ku_sperret")) {
        KundeDataChange();
    }
}

// A postcode made in the dialog becomes the customer's, with its country.
void TKundeForm::NyttPoststed()
{
    std::unique_ptr<TfrmNyttpoststed> dialog(CreateForm<TfrmNyttpoststed>());
    if (!dialog->Execute(Text(Kunde, "Ku_La_ID")))
        return;
    if (Kunde->State() == TDataSetState::dsBrowse)
        Kunde->Edit();
    Kunde->FieldByName(QStringLiteral("Ku_La_ID"))->SetValue(dialog->LaId());
    Kunde->FieldByName(QStringLiteral("Ku_Po_ID"))->SetValue(dialog->PoId());
    ShowPoststed(true);
}

// --- new customers ---------------------------------------------------------------------------

void TKundeForm::KundeNewRecord()
{
    if (FReadOnlyCard) {
        // A new customer is typed in whatever the customer shown before was.
        FReadOnlyCard = false;
        SetReadOnly(this, false);
        for (QWidget* w : std::initializer_list<QWidget*>{ui->dblcKundeEier, ui->dblcPoststed, ui->btnAapningstid, ui->btnMarked})
            w->setEnabled(true);
    }
    const auto set = [this](const char* f, const QVariant& v) { Kunde->FieldByName(QString::fromLatin1(f))->SetValue(v); };
    ui->cxpcKundeTop->setCurrentWidget(ui->tsKundeOpplysninger);
    set("Ku_ID", 0);
    set("Ku_Epost_Faktura_Format", 0);
    const QVariant type = StandardValue("Sv_Kundetype");
    set("Ku_Type", type.isNull() ? QVariant(int(ktInternett)) : type);
    set("Ku_OverTilRegnskap", 1);
    set("Ku_Sperret", 0);
    set("Ku_Renteberegnes", 1);
    set("Ku_Purres", 1);
    set("Ku_FjernGebyr", 0);
    set("Ku_La_ID", Last_La_Id_Modified);
    const std::pair<const char*, const char*> defaults[] = {
        {"Ku_Pi_ID", "Sv_Pi_ID"}, {"Ku_Bb_ID", "Sv_Bb_ID"}, {"Ku_Lb_Id", "Sv_Lb_ID"}, {"Ku_Pro_ID", "Sv_Pro_ID"}};
    for (const auto& [field, standard] : defaults)
        if (const QVariant v = StandardValue(standard); !v.isNull() && !v.toString().trimmed().isEmpty())
            set(field, v);
    const QString user = TDataSet::SelectValue(kMainConnection, QStringLiteral("select GetCurrentUser()")).toString();
    const QVariant now = TDataSet::SelectValue(kMainConnection, QStringLiteral("select localtimestamp"));
    set("Ku_InsBruker", user);
    set("Ku_UpdBruker", user);
    set("Ku_InsDato", now);
    set("Ku_UpdDato", now);
    set("Ku_MvaBeregnes", IsVatPresent(QSqlDatabase::database(kMainConnection, false)) ? 1 : 0);
    ui->rgKu_Type->setEnabled(true);
    ShowInsertHidden(true);
    if (ui->edtKu_Navn->isVisible())
        ui->edtKu_Navn->setFocus();
}

// --- saving -----------------------------------------------------------------------------------

void TKundeForm::CheckRecord(TFaultCollector& faults)
{
    TKundeSaveInput in;
    in.Type = Kunde->FieldByName(QStringLiteral("Ku_Type"))->AsInteger();
    in.KuId = Kunde->FieldByName(QStringLiteral("Ku_ID"))->AsInteger();
    in.Inserting = Kunde->State() == TDataSetState::dsInsert;
    in.AutoNumber = dmDataModul && dmDataModul->SettingValue(QStringLiteral("In_AutoKu_Id")).toBool();
    in.Navn = Text(Kunde, "Ku_Navn");
    in.LaId = Text(Kunde, "Ku_La_ID");
    in.PoId = Text(Kunde, "Ku_Po_ID");
    in.PoststedFound = !PoststedNavn().isEmpty();
    in.PiId = Text(Kunde, "Ku_Pi_ID");
    in.BbId = Text(Kunde, "Ku_Bb_ID");
    in.LbId = Text(Kunde, "Ku_Lb_Id");
    in.ProId = Text(Kunde, "Ku_Pro_ID");
    in.EpostFaktura = Text(Kunde, "Ku_Epost_Faktura");
    in.EpostPakkseddel = Text(Kunde, "Ku_Epost_Pakkseddel");
    in.EpostOrdrebekreftelse = Text(Kunde, "Ku_Epost_Ordrebekreftelse");
    in.OneInvoiceFormatOnly = dmDataModul && (dmDataModul->IsSorvex() || dmDataModul->IsFennik());
    in.FakturaFormat = Text(Kunde, "Ku_Epost_Faktura_Format");
    if (const QVariant kav = Kunde->FieldByName(QStringLiteral("Ku_Kav_Id"))->Value(); !kav.isNull())
        in.AgreementSingleOrdersOnly =
            TDataSet::SelectValue(kMainConnection,
                                  QStringLiteral("select coalesce(max(t.Kavt_KunPaaEnkeltOrdre), 0) from KundeAvtale a "
                                                 "join KundeAvtaleType t on t.Kavt_Id = a.Kav_Kavt_Id where a.Kav_Id = :Kav"),
                                  {{QStringLiteral("Kav"), kav}})
                .toInt() != 0;
    faults.Add(CheckCustomerBeforeSave(in));
    if (Postordrekunde->Active() && Postordrekunde->State() != TDataSetState::dsBrowse) {
        const TField* f = Postordrekunde->FieldByName(QStringLiteral("Pk_Fodseldato"));
        if (f->Value().typeId() == QMetaType::QString && !BirthDate(f->AsString()))
            faults.Add(TFaultList{{BirthDateFault(f->AsString()), QStringLiteral("Pk_Fodseldato")}});
    }
}

void TKundeForm::KundeBeforePost()
{
    const auto field = [this](const char* f) { return Kunde->FieldByName(QString::fromLatin1(f)); };
    const bool inserting = Kunde->State() == TDataSetState::dsInsert;
    const int type = field("Ku_Type")->AsInteger();
    if (inserting && type != ktIntern && field("Ku_ID")->AsInteger() == 0) {
        // Only reached with automatic numbering: the checks refuse a missing number otherwise.
        try {
            field("Ku_ID")->SetValue(NewCustomerNumber(kMainConnection, type));
        } catch (const std::exception&) {
            ShowError(QStringLiteral("Klarte ikke å tildele kundenummer."));
            Abort();
        }
    }
    LastInsertKu_Id = field("Ku_ID")->AsInteger();
    for (const char* list : {"Ku_Epost_Faktura", "Ku_Epost_Pakkseddel", "Ku_Epost_Ordrebekreftelse"})
        if (!field(list)->IsNull())
            field(list)->SetValue(WithoutSpaces(field(list)->AsString()));
    if (inserting) {
        const QString home = dmDataModul ? dmDataModul->GetMainCountryCode() : QStringLiteral("NO");
        const TVatQuestion q =
            VatQuestion(type, Text(Kunde, "Ku_La_ID"), home, field("Ku_MvaBeregnes")->AsBoolean(),
                        IsVatPresent(QSqlDatabase::database(kMainConnection, false)));
        if (q != TVatQuestion::None) {
            switch (Dialogs().Ask(TMsgDlgType::mtConfirmation, VatQuestionText(q),
                                  {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrAbort}, TModalResult::mrYes)) {
            case TModalResult::mrYes: field("Ku_MvaBeregnes")->SetValue(q == TVatQuestion::TurnOn ? 1 : 0); break;
            case TModalResult::mrNo: break;
            default: Abort();
            }
        }
    }
    field("Ku_UpdBruker")->SetValue(TDataSet::SelectValue(kMainConnection, QStringLiteral("select GetCurrentUser()")));
    field("Ku_UpdDato")->SetValue(TDataSet::SelectValue(kMainConnection, QStringLiteral("select localtimestamp")));
    LastPostWasInsert = inserting;
}

void TKundeForm::KundeAfterPost()
{
    ShowInsertHidden(false);
    if (!LastPostWasInsert)
        SaveRelations(LastInsertKu_Id);
    // The standard agreement's membership; the customer's other memberships stay as they are.
    const QVariant kav = Kunde->FieldByName(QStringLiteral("Ku_Kav_Id"))->Value();
    if (!kav.isNull())
        TDataSet::Exec(kMainConnection,
                       QStringLiteral("insert into KundeAvtaleKunde (Kak_Ku_ID, Kak_Kav_Id, Kak_FraDato) "
                                      "values (:Ku, :Kav, localtimestamp) on conflict do nothing"),
                       {{QStringLiteral("Ku"), LastInsertKu_Id}, {QStringLiteral("Kav"), kav}});
    if (LastPostWasInsert) {
        if (Kunde->FieldByName(QStringLiteral("Ku_Type"))->AsInteger() == ktEkstern)
            ostrel::ui::FillLookupCombo(ui->dblcHovedkunde,
                                        QStringLiteral("select Ku_ID, Ku_Navn from Kunde where Ku_Type = 1 order by Ku_Navn"));
        Prev_Ku_Id = -1;
        FindByPK(LastInsertKu_Id, RecentSearchToken);
    } else {
        PostDetails();
    }
    KundeDataChange();
}

// A cancelled customer edit cancels its details and shows the relations as stored.
void TKundeForm::KundeAfterCancel()
{
    for (TDataSet* d : {Firmakunde, Postordrekunde, qryGeografi})
        if (d->Active() && (d->State() == TDataSetState::dsEdit || d->State() == TDataSetState::dsInsert))
            d->Cancel();
    ShowInsertHidden(false);
    Prev_Ku_Id = -1;
    KundeDataChange();
}

// A new credit assessment sets the firm's credit limit at once.
void TKundeForm::Kredittvurdering()
{
    if (!Firmakunde->Active())
        return;
    const double current = Firmakunde->IsEmpty() ? 0 : Firmakunde->FieldByName(QStringLiteral("Fk_Kredittgrense"))->AsFloat();
    std::unique_ptr<TfrmKredittvurderingDlg> dialog(CreateForm<TfrmKredittvurderingDlg>());
    const double limit = dialog->Execute(Kunde->FieldByName(QStringLiteral("Ku_ID"))->AsInteger(), current);
    if (limit == -1)
        return;
    if (Firmakunde->State() == TDataSetState::dsBrowse)
        Firmakunde->Edit();
    Firmakunde->FieldByName(QStringLiteral("Fk_Kredittgrense"))->SetValue(limit);
    Firmakunde->Post();
}

// A department's weekly opening hours are saved when the dialog ends with OK; its special
// hours as they are entered.
void TKundeForm::Aapningstider()
{
    std::unique_ptr<TAapningstidForm> dialog(CreateForm<TAapningstidForm>());
    if (dialog->Execute(Kunde->FieldByName(QStringLiteral("Ku_ID"))->AsInteger()))
        dialog->SaveAapningstid();
}

// The markets the department is excluded from, written as they are moved.
void TKundeForm::Markeder()
{
    std::unique_ptr<TfrmInternkundeMarked> dialog(CreateForm<TfrmInternkundeMarked>());
    dialog->Execute(Kunde->FieldByName(QStringLiteral("Ku_ID"))->AsInteger());
}

// The list of the company's own departments: every customer of type 0, by number.
void TKundeForm::LagEgneAvdelingerListe()
{
    TDataSet departments(nullptr, QStringLiteral("qryEgneAvdelinger"));
    departments.SetConnectionName(kMainConnection);
    departments.SetSQL(QStringLiteral("select Ku_ID from Kunde where Ku_Type = 0 order by Ku_ID"));
    departments.Open();
    QVariantList keys;
    for (int row = 0; row < departments.RecordCount(); ++row)
        keys << departments.CellValue(row, 0);
    if (keys.isEmpty())
        throw Exception(QStringLiteral("Det finnes ingen egne avdelinger."));
    FindbyPKList(keys, keys.first(), RecentSearchToken + 1); // a new search: the rows are read again
    raise();
}

// --- the directory --------------------------------------------------------------------------

// The chosen hit becomes the customer's name, address, postcode (made for Norway when new)
// and numbers.
void TKundeForm::Katalogsok(bool byName, const QString& text)
{
    std::unique_ptr<TEniroSearch> search = EniroSearchFromSettings();
    const QPointer<TKundeForm> self(this);
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        if (byName)
            search->SearchByName(text.trimmed());
        else
            search->SearchByNumber(text);
    }
    if (!self)
        return; // the card was closed while the service answered
    std::unique_ptr<TfrmEniroSearchResult> dialog(CreateForm<TfrmEniroSearchResult>());
    if (!dialog->Execute(*search))
        return;
    const TEniroHit hit = dialog->Chosen();
    if (Kunde->State() == TDataSetState::dsBrowse)
        Kunde->Edit();
    const auto set = [this](const char* f, const QString& v) {
        Kunde->FieldByName(QString::fromLatin1(f))->SetValue(v.isEmpty() ? QVariant() : QVariant(v));
    };
    set("Ku_La_ID", QStringLiteral("NO"));
    set("Ku_Navn", hit.Navn);
    set("Ku_Adresse1", hit.Adresse1);
    set("Ku_Adresse2", hit.Adresse2);
    set("Ku_Po_ID", hit.Postnr);
    if (!hit.Postnr.isEmpty())
        TDataSet::Exec(kMainConnection,
                       QStringLiteral("insert into Poststed (Po_ID, Po_La_ID, Po_Navn) values (:Po, 'NO', :Navn) on conflict do nothing"),
                       {{QStringLiteral("Po"), hit.Postnr}, {QStringLiteral("Navn"), hit.Poststed}});
    set("Ku_Telefon", hit.TelefonBedrift);
    set("Ku_Telefax", hit.Telefaks);
    set("Ku_Mobil", hit.TelefonMobil);
    ShowPoststed(!hit.Postnr.isEmpty());
}

// --- deleting -----------------------------------------------------------------------------------

void TKundeForm::KundeBeforeDelete()
{
    // Orders, till sales, stock and the like keep their customer: the database refuses the
    // delete while any point at it, and it is said here before anything is asked.
    const QVariant nekt = TDataSet::SelectValue(kMainConnection, QStringLiteral("select dbo.KundeSlettNekt(:Ku)"),
                                                {{QStringLiteral("Ku"), Kunde->FieldByName(QStringLiteral("Ku_ID"))->Value()}});
    if (!nekt.isNull()) {
        ShowInformation(nekt.toString());
        Abort();
    }
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation,
                      QStringLiteral("Vil du slette kunden ? NB! Data i alle tilhørende tabeller vil også slettes!"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        Abort();
    if (Dialogs().Ask(TMsgDlgType::mtWarning, QStringLiteral("ER DU HELT SIKKER ?"), {TModalResult::mrYes, TModalResult::mrNo},
                      TModalResult::mrNo) != TModalResult::mrYes)
        Abort();
}
