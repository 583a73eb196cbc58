/*
 * Shows and edits one supplier: field pages at the top, built here and bound by field name to the
 * Leverandor dataset, and pages of related data below, loaded through Sider. The constructor
 * builds the controls, and FormCreate later opens the data, connects the dataset's signals and
 * fills the form once. From then on every record, cursor, state or reset signal leads to
 * LeverandorDataChange, which derives captions, visibility and enabled state from the model again.
 * Its two costly steps, the bank query and the loading of the lower pages, are held back by the
 * last bank and supplier number remembered.
 */
#include "tleverandorform.h"

#include "leverandormodel.h"
#include "leverandorsider.h"
#include "tleverandorformrules.h"

#include "core/dataset.h"
#include "core/lookups.h"
#include "core/statements.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/fieldform.h"
#include "core/ui/kontaktperson.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ostrel::purchasing;
using ostrel::ui::Guarded;

// The one key under which both Print and CanPrint look up the report dialog, so they can't
// disagree on the name.
const char* const TLeverandorForm::kLeverandorRapportClass = "TLeverandorRapportForm";

namespace {

// Blank parts vanish together with their labels: nullif turns an empty text into null, joining a
// label to null gives null, and concat_ws skips nulls. An address "Gate 1", a blank phone and a
// code "X" give two lines, "Gate 1" and "BIC/SWIFT: X".
const TStatement kBankInfo{{.Name = "TLeverandorForm.BankInfo",
                            .SQL = "select concat_ws(E'\\n', nullif(btrim(Ban_Adresse), ''), "
                                   "'Telefon: ' || nullif(btrim(Ban_Telefon), ''), 'BIC/SWIFT: ' || nullif(btrim(Ban_Swift), ''))::text "
                                   "from Bank where Ban_Id = :Ban",
                            .Params = {{"Ban", TParamType::Integer}}}};

// Tabs appear in the order of the calls, and the page belongs to the tab widget.
QWidget* NewTopPage(QTabWidget* pages, const char* name, const QString& caption)
{
    auto* page = new QWidget(pages);
    page->setObjectName(QLatin1String(name));
    pages->addTab(page, caption);
    return page;
}

// Two columns of fields side by side on a page.
std::pair<QVBoxLayout*, QVBoxLayout*> Columns(QWidget* page)
{
    // The layout installs itself on the page, so the page must not have one already. Equal stretch
    // keeps the two columns sharing the width evenly.
    auto* row = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    row->addLayout(left, 1);
    row->addLayout(right, 1);
    return {left, right};
}

// A combo's record window opened on its value from the combo's context menu, shown while that
// window's class is registered.
void OpenFromCombo(QWidget* owner, QComboBox* combo, const char* name, const QString& caption, const QString& windowClass)
{
    // The action is a child of the combo and goes away with it.
    auto* open = new QAction(caption, combo);
    open->setObjectName(QLatin1String(name));
    // The registry is asked once, while the form is built; a class registered later does not make
    // the action appear on a form already open.
    open->setVisible(TWindowRegistry::Contains(windowClass));
    combo->setContextMenuPolicy(Qt::ActionsContextMenu);
    combo->addAction(open);
    QObject::connect(open, &QAction::triggered, owner, Guarded([combo, windowClass] {
                         // With nothing chosen the combo has no usable key, and the action then
                         // does nothing.
                         if (combo->currentData().isValid() && !combo->currentData().isNull())
                             TApplicationContext::Instance().MDILocate(windowClass, combo->currentData());
                     }));
}

} // namespace

// The order matters: the model and description are set before the pages are built, and BuildTop
// creates the two buttons connected at the end. No data is opened here; that waits for FormCreate.
TLeverandorForm::TLeverandorForm() : model(new TLeverandorModel)
{
    SetModel(model);
    SetDescription({.MainDataSet = "Leverandor", .MainTable = "Leverandor", .IdFieldname = "Le_ID", .LookupFieldname = "Le_Navn",
                    .Windowed = true});
    setWindowTitle(QStringLiteral("Leverandør"));
    // The card's own upper pages take the place of the partner window's.
    pcTop->setVisible(false);
    BuildTop();
    // The tab is only hidden; its page stays in PageControl1 and the other pages keep their
    // indexes.
    PageControl1->setTabVisible(PageControl1->indexOf(ReskontroTab), false);
    // Created before any data is shown, because LeverandorDataChange calls Load on it without a
    // null test.
    Sider = new TLeverandorSider(this);
    connect(btnNesteLedigeNr, &QPushButton::clicked, this, Guarded([this] { model->NextFreeNumber(); }));
    connect(btnBanker, &QPushButton::clicked, this,
            Guarded([] { TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TBankGenericForm")); }));
}

TLeverandorForm::~TLeverandorForm() = default;

// Each page is built in its own block, so the short names for the columns and field forms can be
// used again. The field forms are local helpers that end with the block, while the controls they
// made live on in the page.
void TLeverandorForm::BuildTop()
{
    pcLeverandorTop = new QTabWidget(this);
    pcLeverandorTop->setObjectName(QStringLiteral("pcLeverandorTop"));
    // Position 0 puts the card's pages above what the base window has already placed in the body.
    BodyLayout()->insertWidget(0, pcLeverandorTop);
    const QString ds = QStringLiteral("Leverandor");

    tsOpplysninger = NewTopPage(pcLeverandorTop, "tsOpplysninger", QStringLiteral("Leverandør opplysninger"));
    {
        auto [left, right] = Columns(tsOpplysninger);
        TFieldForm f(tsOpplysninger, left, ds);
        QLineEdit* nr = f.Text(QStringLiteral("Le_ID"), QStringLiteral("Nr.:"));
        btnNesteLedigeNr = new QPushButton(QStringLiteral("Få neste ledige nr"), tsOpplysninger);
        btnNesteLedigeNr->setObjectName(QStringLiteral("btnNesteLedigeNr"));
        // Hidden from the start; LeverandorDataChange shows it only while a new supplier is being
        // inserted.
        btnNesteLedigeNr->setVisible(false);
        f.Row(QString(), btnNesteLedigeNr);
        // Room for ten digits plus 20 pixels, measured in the field's own font: at 7 pixels a
        // digit the limit is 90.
        nr->setMaximumWidth(nr->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 20);
        f.Text(QStringLiteral("Le_Navn"), QStringLiteral("Navn:"), 50);
        f.Lookup(QStringLiteral("Le_Let_ID"), QStringLiteral("Type:"), QStringLiteral("LeverandorType"));
        f.Lookup(QStringLiteral("Le_Pro_ID"), QStringLiteral("Profil:"), QStringLiteral("Profil"));
        f.Lookup(QStringLiteral("Le_Bb_ID"), QStringLiteral("Betaling:"), QStringLiteral("Betalingsbetingelse"));
        f.Lookup(QStringLiteral("Le_Lb_ID"), QStringLiteral("Levering:"), QStringLiteral("LeveringsbetingelseTvinn"));
        QComboBox* agent = f.Lookup(QStringLiteral("Le_Ag_ID"), QStringLiteral("Agent:"), QStringLiteral("Agent"));
        // Opens the agent chosen in this combo; the action is hidden when TAgentForm is not
        // registered.
        OpenFromCombo(this, agent, "actAapneAgent", QStringLiteral("Åpne Agenter"), QStringLiteral("TAgentForm"));
        f.Lookup(QStringLiteral("Le_Vu_ID"), QStringLiteral("Valuta:"), QStringLiteral("Valuta"));
        f.Lookup(QStringLiteral("Le_Ansvarlig_An_ID"), QStringLiteral("Ansvarlig:"), QStringLiteral("Ansatt"));
        f.Text(QStringLiteral("Le_Produksjonstid"), QStringLiteral("Prod. tid:"));
        f.Text(QStringLiteral("Le_Frakttid"), QStringLiteral("Frakt tid:"));
        f.Note(QStringLiteral("Forklaring frakttid:\nHusk!\n+ 14 dager i \"buffer\" ifht. transittid"));
        f.Text(QStringLiteral("Le_GratisFraktTerskel"), QStringLiteral("Gratis frakt terskel:"));
        TFieldForm g(tsOpplysninger, right, ds);
        g.Text(QStringLiteral("Le_Telefon"), QStringLiteral("Telefon:"), 20);
        g.Text(QStringLiteral("Le_Telefon2"), QStringLiteral("Telefon 2:"), 20);
        g.Text(QStringLiteral("Le_Telefax"), QStringLiteral("Telefaks:"), 20);
        g.Text(QStringLiteral("Le_Email"), QStringLiteral("E-mail:"), 255);
        g.Text(QStringLiteral("Le_BestillingEmail"), QStringLiteral("Bestilling E-mail:"), 255);
        g.Text(QStringLiteral("Le_OrgNr"), QStringLiteral("Org nr:"), 50);
        g.Text(QStringLiteral("Le_Mid"), QStringLiteral("MID kode:"), 50);
        g.Text(QStringLiteral("Le_GlobalLocationNumber"), QStringLiteral("GLN"), 13);
        g.Check(QStringLiteral("Le_EgenProdusent"), QStringLiteral("Egen produsent"));
        g.Check(QStringLiteral("Le_TillatRestordre"), QStringLiteral("Tillat restordre"));
        g.Check(QStringLiteral("Le_Sperret"), QStringLiteral("Sperret"))
            ->setToolTip(QStringLiteral("Det vil ikke være mulig å lage nye bestillinger til en sperret leverandør"));
    }

    tsAdresse = NewTopPage(pcLeverandorTop, "tsAdresse", QStringLiteral("Adresse"));
    {
        auto [left, right] = Columns(tsAdresse);
        TFieldForm f(tsAdresse, left, ds);
        f.Note(QStringLiteral("Postadresse"));
        f.Text(QStringLiteral("Le_PostAdr"), QStringLiteral("Adresse:"), 35);
        f.Text(QStringLiteral("Le_PostAdr2"), QString(), 35);
        f.Text(QStringLiteral("Le_PostPostNr"), QStringLiteral("Postnr.:"), 10);
        f.Text(QStringLiteral("Le_PostSted"), QStringLiteral("Sted:"), 35);
        f.Lookup(QStringLiteral("Le_Post_La_Id"), QStringLiteral("Land:"), QStringLiteral("Land"));
        TFieldForm g(tsAdresse, right, ds);
        g.Note(QStringLiteral("Besøksadresse"));
        g.Text(QStringLiteral("Le_BesokAdr"), QStringLiteral("Adresse:"), 35);
        g.Text(QStringLiteral("Le_BesokAdr2"), QString(), 35);
        g.Text(QStringLiteral("Le_BesokPostNr"), QStringLiteral("Postnr.:"), 10);
        g.Text(QStringLiteral("Le_BesokSted"), QStringLiteral("Sted:"), 35);
        g.Lookup(QStringLiteral("Le_Besok_La_Id"), QStringLiteral("Land:"), QStringLiteral("Land"));
    }

    tsBank = NewTopPage(pcLeverandorTop, "tsBank", QStringLiteral("Bank"));
    {
        auto [left, right] = Columns(tsBank);
        TFieldForm f(tsBank, left, ds);
        f.Text(QStringLiteral("Le_Bankkontonr"), QStringLiteral("Konto:"), 50);
        f.Text(QStringLiteral("Le_Iban"), QStringLiteral("IBAN:"), 50);
        f.Lookup(QStringLiteral("Le_Ban_Id"), QStringLiteral("Bank:"), QStringLiteral("Bank"));
        btnBanker = new QPushButton(QStringLiteral("Banker"), tsBank);
        btnBanker->setObjectName(QStringLiteral("btnBanker"));
        // Follows the same registry as the click handler's window class, so the button is not
        // offered when that window can't be opened.
        btnBanker->setVisible(TWindowRegistry::Contains(QStringLiteral("TBankGenericForm")));
        f.Row(QString(), btnBanker);
        auto* box = new QGroupBox(QStringLiteral("Informasjon om banken knyttet til denne leverandøren"), tsBank);
        box->setObjectName(QStringLiteral("gbBankInfo"));
        lblBankInfo = new QLabel(box);
        lblBankInfo->setObjectName(QStringLiteral("lblBankInfo"));
        (new QVBoxLayout(box))->addWidget(lblBankInfo);
        // Kept as a member because LeverandorDataChange hides the whole box for a supplier without
        // a bank.
        gbBankInfo = box;
        left->addWidget(box);
        f.Note(QStringLiteral("Du må velge og knytte en bank til leverandøren for å vise informasjon om denne."));
        TFieldForm g(tsBank, right, ds);
        g.Note(QStringLiteral("Manuell informasjon"));
        g.Text(QStringLiteral("Le_Banknavn"), QStringLiteral("Banknavn:"), 50);
        // Builds Le_Bankadr1 to Le_Bankadr4. Only the first row has a caption, so the four read as
        // one address block.
        for (int i = 1; i <= 4; ++i)
            g.Text(QStringLiteral("Le_Bankadr%1").arg(i), i == 1 ? QStringLiteral("Adresse:") : QString(), 50);
        g.Text(QStringLiteral("Le_SwiftAdresse"), QStringLiteral("BIC/SWIFT:"), 20);
    }

    tsFrakt = NewTopPage(pcLeverandorTop, "tsFrakt", QStringLiteral("Frakt"));
    {
        TFieldForm f(tsFrakt, ds);
        QComboBox* befrakter = f.Lookup(QStringLiteral("Le_Bfr_ID"), QStringLiteral("Befrakter:"), QStringLiteral("Befrakter"));
        OpenFromCombo(this, befrakter, "actAapneBefrakter", QStringLiteral("Åpne Befrakter..."), QStringLiteral("TBefrakterForm"));
        f.Lookup(QStringLiteral("Le_Ss_ID"), QStringLiteral("Skipningssted 1:"), QStringLiteral("Skipningssted"));
        f.Lookup(QStringLiteral("Le_Ss_ID2"), QStringLiteral("Skipningssted 2:"), QStringLiteral("Skipningssted"));
        f.Memo(QStringLiteral("Le_FraktInfo"), QStringLiteral("Info:"));
    }

    tsEdi = NewTopPage(pcLeverandorTop, "tsEdi", QStringLiteral("EDI og regnskap"));
    {
        auto [left, right] = Columns(tsEdi);
        TFieldForm f(tsEdi, left, ds);
        f.Lookup(QStringLiteral("Le_Eds_ID"), QStringLiteral("EDI-server:"), QStringLiteral("EdiServer"));
        f.Text(QStringLiteral("Le_OrdrebekreftelseTid"), QStringLiteral("Frist ordrebekreftelse (dager):"));
        f.Text(QStringLiteral("Le_MaksAvvikDagerSendingsDatoUnder"), QStringLiteral("Maks avvik ETD tidligere (dager):"));
        f.Text(QStringLiteral("Le_MaksAvvikDagerSendingsDatoOver"), QStringLiteral("Maks avvik ETD senere (dager):"));
        f.Text(QStringLiteral("Le_MaksAvvikProsentPrisUnder"), QStringLiteral("Maks avvik pris lavere (%):"));
        f.Text(QStringLiteral("Le_MaksAvvikProsentPrisOver"), QStringLiteral("Maks avvik pris høyere (%):"));
        f.Text(QStringLiteral("Le_MaksAvvikProsentAntallUnder"), QStringLiteral("Maks avvik antall færre (%):"));
        f.Text(QStringLiteral("Le_MaksAvvikProsentAntallOver"), QStringLiteral("Maks avvik antall flere (%):"));
        f.Check(QStringLiteral("Le_EdiForventOrdrebekreftelse"), QStringLiteral("Forvent ordrebekreftelse (EDI)"));
        f.Check(QStringLiteral("Le_EdiForventPakkseddel"), QStringLiteral("Forvent pakkseddel (EDI)"));
        f.Check(QStringLiteral("Le_EdiLagMiljogebyrBestillingslinje"), QStringLiteral("Lag bestillingslinje for miljøgebyr"));
        f.Check(QStringLiteral("Le_EdiLagFraktBestillingslinje"), QStringLiteral("Lag bestillingslinje for frakt"));
        TFieldForm g(tsEdi, right, ds);
        g.Text(QStringLiteral("Le_EdiFakturaMaksMiljogebyrProsent"), QStringLiteral("Maks miljøgebyr på faktura (%):"));
        g.Text(QStringLiteral("Le_EdiFakturaMaksFraktProsent"), QStringLiteral("Maks frakt på faktura (%):"));
        g.Text(QStringLiteral("Le_EdiFakturaMaksFraktValutaVerdi"), QStringLiteral("Maks frakt på faktura (valuta):"));
        g.Check(QStringLiteral("Le_EdiAutomatiskFakturaGodkjenning"), QStringLiteral("Send fakturaer uten avvik til regnskap automatisk"));
        g.Lookup(QStringLiteral("Le_DirekteOrdre_Epp_ID"), QStringLiteral("E-postprofil direkte ordre:"), QStringLiteral("EpostProfil"));
        g.Text(QStringLiteral("Le_EksternID"), QStringLiteral("Reskontronummer/Ekstern ID:"));
        g.Check(QStringLiteral("Le_MiljogebyrInkludert"), QStringLiteral("Kostpris inkluderer miljøgebyr"));
        g.Check(QStringLiteral("Le_BrukMva"), QStringLiteral("Ta med mva på bestillinger"));
        g.Check(QStringLiteral("Le_BrukBestillingTilButikk"), QStringLiteral("Bruk bestillingsmodulen for denne leverandøren"));
    }

    tsUtgaattAdresse = NewTopPage(pcLeverandorTop, "tsUtgaattAdresse", QStringLiteral("Utgått adresse"));
    {
        auto [left, right] = Columns(tsUtgaattAdresse);
        TFieldForm f(tsUtgaattAdresse, left, ds);
        TFieldForm g(tsUtgaattAdresse, right, ds);
        // The first digit in the name picks the address and the second its line: with i at 2 the
        // left column gets Le_Adr1_2 and the right one Le_Adr2_2.
        for (int i = 1; i <= 3; ++i) {
            f.Text(QStringLiteral("Le_Adr1_%1").arg(i), i == 1 ? QStringLiteral("Adresse 1:") : QString(), 50);
            g.Text(QStringLiteral("Le_Adr2_%1").arg(i), i == 1 ? QStringLiteral("Adresse 2:") : QString(), 50);
        }
    }

    tsNotater = NewTopPage(pcLeverandorTop, "tsNotater", QStringLiteral("Notater"));
    {
        TFieldForm f(tsNotater, ds);
        f.Memo(QStringLiteral("Le_Notater"), QStringLiteral("Notater"), QWIDGETSIZE_MAX);
    }
}

void TLeverandorForm::FormCreate()
{
    // A repeated call must not reach the connects below, or each signal would run the handler
    // twice.
    if (IsCreated())
        return;
    TGenericBusinessForm::FormCreate();
    TDataSet* leverandor = model->Leverandor;
    // A dataset already opened, for instance on a chosen supplier, is kept; otherwise the window
    // starts on the clause from FirstWindow.
    if (!leverandor->Active())
        OpenWithClause(ostrel::recordwindow::FirstWindow(IdFieldname(), MainTable()), true);
    // All four signals share one handler, since it works out everything from the current state and
    // need not know what changed. They are connected after the opening above, so the explicit call
    // further down gives the form its first content.
    connect(leverandor, &TDataSet::recordChanged, this, Guarded([this] { LeverandorDataChange(); }));
    connect(leverandor, &TDataSet::currentChanged, this, Guarded([this] { LeverandorDataChange(); }));
    connect(leverandor, &TDataSet::stateChanged, this, Guarded([this] { LeverandorDataChange(); }));
    connect(leverandor, &TDataSet::dataReset, this, Guarded([this] { LeverandorDataChange(); }));
    fraKontaktPerson->Initialize(leverandor, QStringLiteral("le"), QStringLiteral("Le_ID"));
    // Filled before the first LeverandorDataChange, which looks up the page title here.
    for (const TLookupRow& row : ostrel::lookups::ReadLookup(ostrel::lookups::LookupByName(QStringLiteral("LeverandorType"))))
        FTypeNavn.insert(row.Key.toInt(), row.Text);
    LeverandorDataChange();
    PageControl1->setCurrentWidget(KontaktTab);
}

// Runs often, also while the user types, so anything added here should be cheap or guarded by a
// remembered value like the bank and the supplier number below.
void TLeverandorForm::LeverandorDataChange()
{
    TDataSet* l = model->Leverandor;
    // A reset can arrive while the dataset is closed, and there are then no field values to read.
    if (!l->Active())
        return;
    const bool inserting = model->Inserting();
    const int leId = model->LeId();
    // The number is given by the counter where the installation numbers per department.
    if (QWidget* nr = findChild<QWidget*>(QStringLiteral("edtLe_ID")))
        nr->setEnabled(!model->AutoNumber());
    btnNesteLedigeNr->setVisible(inserting);
    // A new record has no settled number or name, so it gets a fixed caption. Number 12 with the
    // name "Test " gives "Leverandør: 12 Test", trailing blanks trimmed.
    SetCaption(inserting ? QStringLiteral("<Ny leverandør>")
                         : QStringLiteral("Leverandør: %1 %2").arg(leId).arg(l->FieldByName(QStringLiteral("Le_Navn"))->AsString().trimmed()));
    // The general page is titled with the supplier's type ("Produsent opplysninger"); the three
    // types are read once with the card.
    const int type = l->FieldByName(QStringLiteral("Le_Let_ID"))->AsInteger();
    // A type without an entry in FTypeNavn falls back to the general wording, so the tab still
    // gets a title.
    pcLeverandorTop->setTabText(pcLeverandorTop->indexOf(tsOpplysninger),
                                LeverandorOpplysningerTittel(FTypeNavn.value(type, QStringLiteral("Leverandør og produsent"))));
    // The bank register's row is read when the supplier's bank changes, not with every keystroke.
    const QVariant bank = l->FieldByName(QStringLiteral("Le_Ban_Id"))->Value();
    gbBankInfo->setVisible(!bank.isNull());
    // Going from bank 3 to another supplier with bank 3 runs no query, changing to 5 runs one, and
    // clearing the bank empties the label without asking the database.
    if (bank != FShownBank) {
        FShownBank = bank;
        lblBankInfo->setText(bank.isNull() ? QString() : kBankInfo.Value({{QStringLiteral("Ban"), bank}}).toString());
    }
    // What belongs to the supplier is there once it is saved.
    PageControl1->setEnabled(!inserting && leId >= 0);
    // The lower pages are loaded once per supplier and only in browse state, so a number being
    // typed does not start a load; the state signal after the post brings control back here. An
    // insert leaves FLastLeId alone: cancelling back to supplier 40 finds 40 still remembered and
    // loads nothing. A negative number is passed on as an invalid QVariant.
    if (!inserting && leId != FLastLeId && l->State() == TDataSetState::dsBrowse) {
        FLastLeId = leId;
        Sider->Load(leId >= 0 ? QVariant(leId) : QVariant());
    }
}

void TLeverandorForm::Print()
{
    // The form passes itself along, which gives the dialog its way to the supplier shown.
    TDialogRegistry::Run(QString::fromLatin1(kLeverandorRapportClass), this);
}

// Printing is offered only when the report dialog is registered, so Print has a class to run.
bool TLeverandorForm::CanPrint() const
{
    return TDialogRegistry::Contains(QString::fromLatin1(kLeverandorRapportClass));
}
