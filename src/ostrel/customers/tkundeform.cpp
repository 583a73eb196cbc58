#include "tkundeform.h"

#include "ui_tkundeform.h"
#include "ui_tkundeformovrige.h"

#include "customermodel.h"
#include "detailnavigator.h"
#include "internkundemodel.h"
#include "tfrainternkunde.h"
#include "tfrmendrepoststed.h"
#include "tfrminternkundemarked.h"
#include "tfrmkredittvurderingdlg.h"
#include "tfrmnyttpoststed.h"
#include "tkundekortfaner.h"
#include "tkundeformrules.h"

#include "core/dataset.h"
#include "core/enirosearch.h"
#include "core/lookups.h"
#include "core/ui/dbbinding.h"
#include "core/ui/enirosearchresult.h"
#include "core/ui/eventguard.h"
#include "core/ui/kontaktperson.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/applicationcontext.h"
#include "core/databaseallows.h"
#include "core/ui/windowregistry.h"

#include <QActionGroup>
#include <QApplication>
#include <QColor>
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
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using namespace ostrel::customers;

const char* const TKundeForm::kKundeRapportClass = "TKundeRapportForm";
const char* const TKundeForm::kSamleordreClass = "TfrmSamleordre";

TKundeForm::TKundeForm() : ui(new Ui::TKundeForm), model(new TCustomerModel)
{
    SetupForm(*ui);
    SetModel(model);
    SetDescription({.MainDataSet = "Kunde", .MainTable = "Kunde", .IdFieldname = "Ku_ID", .LookupFieldname = "Ku_Navn",
                    .Windowed = true});

    ui->rgKu_Type->addItem(QStringLiteral("Intern"), ktIntern);
    ui->rgKu_Type->addItem(QStringLiteral("Ekstern"), ktEkstern);
    ui->rgKu_Type->addItem(QStringLiteral("Internett"), ktInternett);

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
    // The customer register's own jobs: the number change and merge and the group functions as
    // dialogs, the campaigns, SMS templates and personal-data maintenance as windows.
    funksjoner->addSeparator();
    const struct {
        const char* name;
        const char* caption;
        const char* className;
        bool modal;
    } jobber[] = {
        {"miEndreKundenummer", "Endre kundenummer...", "TEndreKundenrForm", true},
        {"miGruppefunksjoner", "Gruppefunksjoner...", "TKundeGruppeForm", true},
        {"miKampanje", "Kampanje", "TKampanjeForm", false},
        {"miSmsMal", "SMS maler", "TfrmSmsMal", false},
        {"miVedlikeholdePersondata", "Vedlikeholde Persondata", "TfrmVedlikeholdePersondata", false},
    };
    for (const auto& j : jobber) {
        QAction* a = funksjoner->addAction(QString::fromUtf8(j.caption));
        a->setObjectName(QString::fromLatin1(j.name));
        connect(a, &QAction::triggered, this, ostrel::ui::Guarded([this, className = QString::fromLatin1(j.className), modal = j.modal] {
                    if (modal)
                        TDialogRegistry::Run(className, this);
                    else
                        TApplicationContext::Instance().OpenMdiClass(className);
                }));
    }
    btnFunksjoner->setMenu(funksjoner);
    ui->layKundeForm->insertWidget(0, btnFunksjoner, 0, Qt::AlignLeft);
    // The card's own upper tabs take the place of the partner window's.
    pcTop->setVisible(false);
    Faner = new TKundeKortFaner(this, ui->cxpcKundeTop, model->Kunde);
    // The fields of "Øvrige" and their four look-ups are made and read when the page is first
    // shown, as its electronic documents are.
    Faner->BuildOvrige = [this](QWidget* page) {
        uiOvrige = std::make_unique<Ui::TKundeFormOvrige>();
        uiOvrige->setupUi(page);
    };
    ui->layKundeForm->addWidget(Faner, 1);
    // A tab's frame made or opened later is as read-only as the card.
    Faner->OnPageShown = [this] {
        if (model->ReadOnlyCard())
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
    connect(ui->btnEndrePoststed, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { EndrePoststed(); }));
    connect(ui->dblcPoststed, &QComboBox::currentIndexChanged, this, ostrel::ui::Guarded([this](int index) { PoststedChosen(index); }));
    ui->edtKu_Po_ID->installEventFilter(this);
    // A postcode ("0150", "123 45") shows whole however narrow the card's first column gets.
    ui->edtKu_Po_ID->setMinimumWidth(ostrel::ui::LineEditWidthFor(ui->edtKu_Po_ID, QStringLiteral("000 000")));
    connect(ui->btnEniroNavn, &QToolButton::clicked, this,
            ostrel::ui::Guarded([this] { Katalogsok(true, ui->edtKu_Navn->text()); }));
    connect(ui->btnEniroTelefon, &QToolButton::clicked, this,
            ostrel::ui::Guarded([this] { Katalogsok(false, ui->edtKu_Telefon->text()); }));
    connect(ui->btnEniroTelefax, &QToolButton::clicked, this,
            ostrel::ui::Guarded([this] { Katalogsok(false, ui->edtKu_Telefax->text()); }));
    connect(ui->lblKart, &QLabel::linkActivated, this, ostrel::ui::Guarded([this] { OpenMap(); }));
    connect(ui->btnKredittgrense, &QToolButton::clicked, this, ostrel::ui::Guarded([this] { Kredittvurdering(); }));
    // The department's own rows, saved and cancelled with the customer.
    fraInternkunde = CreateFrame<TfraInternkunde>(ui->gbInternKunde);
    ui->layInternKunde->addWidget(fraInternkunde, 1);
    fraInternkunde->SetMasterDataSource(model->Kunde);
    model->SetDepartmentRows(fraInternkunde->model);
    connect(ui->btnMarked, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Markeder(); }));
    connect(ui->dblcKundeEier, &QComboBox::currentIndexChanged, this,
            ostrel::ui::Guarded([this] { model->SetOwner(ui->dblcKundeEier->currentData()); }));
    connect(ui->dblcHovedkunde, &QComboBox::currentIndexChanged, this,
            ostrel::ui::Guarded([this] { model->SetHeadOffice(ui->dblcHovedkunde->currentData()); }));
    connect(model, &TCustomerModel::customerInserted, this, ostrel::ui::Guarded([this](bool wasReadOnly) { KundeNewRecord(wasReadOnly); }));
    connect(model, &TCustomerModel::customerSaved, this,
            ostrel::ui::Guarded([this](bool inserted, int kuId) { KundeAfterPost(inserted, kuId); }));
    connect(model, &TCustomerModel::customerCancelled, this, ostrel::ui::Guarded([this] { KundeAfterCancel(); }));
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

void TKundeForm::FormCreate()
{
    if (IsCreated())
        return;
    TGenericBusinessForm::FormCreate();
    // The number change is offered only to logins the database lets run it.
    if (auto* endre = findChild<QAction*>(QStringLiteral("miEndreKundenummer")))
        endre->setVisible(ostrel::DatabaseAllows(QStringLiteral("EndreKundenummer(integer,integer,boolean)")));
    TDataSet* kunde = model->Kunde;
    // Opened without a customer, the card reads the first 50 customers, not the whole register;
    // the record commands read further windows as the user moves on. Before the card follows
    // the customer, which it does once below.
    if (!kunde->Active())
        OpenWithClause(ostrel::recordwindow::FirstWindow(IdFieldname(), MainTable()), true);
    // After the form's binding, so that the look-ups have followed the customer when the card
    // shows it.
    connect(kunde, &TDataSet::recordChanged, this, [this] { KundeDataChange(); });
    connect(kunde, &TDataSet::currentChanged, this, [this] { KundeDataChange(); });
    connect(kunde, &TDataSet::stateChanged, this, [this] { KundeDataChange(); });
    connect(kunde, &TDataSet::dataReset, this, [this] { KundeDataChange(); });
    connect(kunde, &TDataSet::fieldChanged, this, [this](TField* f) { ostrel::ui::RunGuarded([this, f] { FieldChanged(f); }); });
    connect(&ostrel::lookups::TLookupNotifier::Instance(), &ostrel::lookups::TLookupNotifier::tablesChanged, this,
            ostrel::ui::Guarded([this] {
                ShowPoststed();
                ShowRelations();
            }));
    fraKontaktPerson->Initialize(kunde, QStringLiteral("ku"), QStringLiteral("Ku_ID"));
    model->Open();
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
    ShowInsertHidden(model->Kunde->Active() && model->Inserting());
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

// --- following the customer ----------------------------------------------------------------

void TKundeForm::ShowPoststed()
{
    const QString po = model->HasCustomer() ? model->Kunde->FieldByName(QStringLiteral("Ku_Po_ID"))->AsString().trimmed() : QString();
    QComboBox* list = ui->dblcPoststed;
    const QSignalBlocker quiet(list);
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
    if (index < 0 || !model->HasCustomer())
        return;
    model->CustomerIntoEdit();
    model->Kunde->FieldByName(QStringLiteral("Ku_Po_ID"))->SetValue(ui->dblcPoststed->itemData(index).toString().trimmed());
}

void TKundeForm::KundeDataChange()
{
    TDataSet* kunde = model->Kunde;
    if (!kunde->Active())
        return;
    const bool inserting = model->Inserting();
    const int kuId = model->KuId();
    if (model->HasCustomer())
        SetCaption(CustomerCaption(inserting, kunde->FieldByName(QStringLiteral("Ku_ID"))->AsInteger(),
                                   kunde->FieldByName(QStringLiteral("Ku_Navn"))->AsString()));
    const bool blocked = model->Blocked();
    ui->cxpcKundeTop->setTabToolTip(0, blocked ? QStringLiteral("Kunden er sperret") : QString());
    ui->lblSperret->setVisible(blocked);
    // Notes make their tab stand out, with the number of lines.
    const QString notes = kunde->FieldByName(QStringLiteral("Ku_DivInfo"))->AsString();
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
    ShowTypeDetails();
    if (model->FollowCustomer()) {
        ShowRelations();
        ApplyRemoteUpdates();
    }
}

// With the special setting on, the head office's own system keeps the departments: their card
// is read-only for anyone but an administrator, and every other customer is writable with the
// role rights applied anew.
void TKundeForm::ApplyRemoteUpdates()
{
    if (!model->RemoteUpdates())
        return;
    const bool readOnly = model->UpdateReadOnly();
    SetReadOnly(this, readOnly);
    if (!readOnly)
        GrantAccess();
    // The owner, the place-name list, the opening hours and the markets are kept beside the fields.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->dblcKundeEier, ui->dblcPoststed, ui->btnMarked})
        w->setEnabled(!readOnly);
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

void TKundeForm::FieldChanged(TField* field)
{
    if (!field || model->Kunde->State() == TDataSetState::dsBrowse)
        return;
    const QString name = field->FieldName().toLower();
    if (name == QLatin1String("ku_la_id") || name == QLatin1String("ku_po_id"))
        ShowPoststed();
    else if (name == QLatin1String("ku_type") || name == QLatin1String("ku_navn") || name == QLatin1String("ku_divinfo") ||
             name == QLatin1String("ku_sperret"))
        KundeDataChange();
}

// --- detail rows and relations --------------------------------------------------------------

// The firm's and the internet customer's boxes are shown with their rows.
void TKundeForm::ShowTypeDetails()
{
    model->FollowType();
    const int type = model->CustomerType();
    const bool inserting = model->Inserting();
    ui->gbInternKunde->setVisible(type == ktIntern && !inserting);
    // The department's rows are read only for a department.
    TDataSet* department = fraInternkunde->model->tblInternkunde;
    if (type == ktIntern && !inserting) {
        if (fraInternkunde->model->KuId() != model->KuId())
            fraInternkunde->Execute(model->KuId());
    } else if (fraInternkunde->model->KuId() != -1 && department->State() == TDataSetState::dsBrowse) {
        fraInternkunde->Execute(-1);
    }
    if (type == ktEkstern && !inserting)
        BindHeadOffices();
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

void TKundeForm::ShowRelations()
{
    const QSignalBlocker quietOwner(ui->dblcKundeEier);
    const QSignalBlocker quietHeadOffice(ui->dblcHovedkunde);
    const QVariant owner = model->Owner();
    ui->dblcKundeEier->setCurrentIndex(owner.isNull() ? -1 : ui->dblcKundeEier->findData(owner));
    if (FHeadOfficesBound) { // else shown once its list is filled
        const QVariant hq = model->HeadOffice();
        int hqIndex = hq.isNull() ? 0 : ui->dblcHovedkunde->findData(hq);
        if (hqIndex < 0) {
            // A head office that is no firm (any longer) is still shown.
            ui->dblcHovedkunde->addItem(model->HeadOfficeName(), hq);
            hqIndex = ui->dblcHovedkunde->count() - 1;
        }
        ui->dblcHovedkunde->setCurrentIndex(hqIndex);
    }
    ui->lblAntallRetur->setText(model->ReturnCount());
    ui->lblSisteRetur->setText(model->LastReturn());
}

void TKundeForm::BindHeadOffices()
{
    if (FHeadOfficesBound)
        return;
    ostrel::ui::BindLookup(ui->dblcHovedkunde, QStringLiteral("Hovedkunde"));
    FHeadOfficesBound = true;
    ShowRelations();
}

// "Kart:" opens the map address in the browser.
void TKundeForm::OpenMap()
{
    QDesktopServices::openUrl(model->MapUrl());
}

// A postcode made in the dialog becomes the customer's, with its country.
void TKundeForm::NyttPoststed()
{
    std::unique_ptr<TfrmNyttpoststed> dialog(CreateForm<TfrmNyttpoststed>());
    if (!dialog->Execute(model->Kunde->FieldByName(QStringLiteral("Ku_La_ID"))->AsString()))
        return;
    model->SetPlace(dialog->LaId(), dialog->PoId());
    ShowPoststed();
}

// The name of the customer's postcode, renamed for everyone who has it.
void TKundeForm::EndrePoststed()
{
    const QString po = model->Kunde->FieldByName(QStringLiteral("Ku_Po_ID"))->AsString().trimmed();
    if (po.isEmpty())
        return;
    std::unique_ptr<TfrmEndrePoststed> dialog(CreateForm<TfrmEndrePoststed>(this));
    if (dialog->Execute(model->Kunde->FieldByName(QStringLiteral("Ku_La_ID"))->AsString(), po, model->PoststedNavn()))
        ShowPoststed();
}

// --- new, saved and cancelled customers ------------------------------------------------------

void TKundeForm::KundeNewRecord(bool wasReadOnly)
{
    if (wasReadOnly) {
        SetReadOnly(this, false);
        for (QWidget* w : std::initializer_list<QWidget*>{ui->dblcKundeEier, ui->dblcPoststed, ui->btnMarked})
            w->setEnabled(true);
    }
    ui->cxpcKundeTop->setCurrentWidget(ui->tsKundeOpplysninger);
    ui->rgKu_Type->setEnabled(true);
    ShowInsertHidden(true);
    if (ui->edtKu_Navn->isVisible())
        ui->edtKu_Navn->setFocus();
}

void TKundeForm::KundeAfterPost(bool inserted, int kuId)
{
    ShowInsertHidden(false);
    if (inserted)
        FindByPK(kuId, RecentSearchToken);
    KundeDataChange();
}

void TKundeForm::KundeAfterCancel()
{
    ShowInsertHidden(false);
    KundeDataChange();
}

// A new credit assessment sets the firm's credit limit at once.
void TKundeForm::Kredittvurdering()
{
    if (!model->Firmakunde->Active())
        return;
    std::unique_ptr<TfrmKredittvurderingDlg> dialog(CreateForm<TfrmKredittvurderingDlg>());
    const double limit = dialog->Execute(model->KuId(), model->CreditLimit());
    if (limit != -1)
        model->SetCreditLimit(limit);
}

// The markets the department is excluded from, written as they are moved.
void TKundeForm::Markeder()
{
    std::unique_ptr<TfrmInternkundeMarked> dialog(CreateForm<TfrmInternkundeMarked>());
    dialog->Execute(model->KuId());
}

void TKundeForm::LagEgneAvdelingerListe()
{
    const QVariantList keys = model->OwnDepartments();
    FindbyPKList(keys, keys.first(), RecentSearchToken + 1); // a new search: the rows are read again
    raise();
}

// --- the directory --------------------------------------------------------------------------

// The chosen hit becomes the customer's name, address, postcode and numbers.
void TKundeForm::Katalogsok(bool byName, const QString& text)
{
    const QPointer<TKundeForm> self(this);
    const std::optional<QList<TEniroHit>> hits = SearchDirectory(this, byName, byName ? text.trimmed() : text);
    if (!self || !hits)
        return; // the card was closed while the service answered, or the user cancelled
    std::unique_ptr<TfrmEniroSearchResult> dialog(CreateForm<TfrmEniroSearchResult>());
    if (!dialog->Execute(*hits))
        return;
    model->ApplyDirectoryHit(dialog->Chosen());
    ShowPoststed();
}
