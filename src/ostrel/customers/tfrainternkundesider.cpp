// The pages of the department frame, each made on its first visit (TfraInternkunde::MakePage):
// the department row's fields laid out by code, the grids of tills, status periods, merchant
// and BAX numbers, the accounting pages and the logos, each wired to the model.
#include "tfrainternkunde.h"

#include "internkundemodel.h"
#include "kundewidgets.h"
#include "tfrainternkunderules.h"

#include "core/dataset.h"
#include "core/ui/eventguard.h"
#include "core/ui/fieldform.h"
#include "core/ui/formbinding.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/pagecontrol.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ostrel::customers;
using ostrel::ui::Guarded;

namespace {

const char* const kDs = "tblInternkunde";

// A combo of the column's fixed choices, bound to it.
QComboBox* Fixed(TFieldForm& form, const char* column, const QString& caption)
{
    auto* combo = new QComboBox(form.Panel());
    combo->setObjectName(QStringLiteral("cb") + QString::fromLatin1(column));
    combo->setProperty(ostrel::ui::kDataFieldProperty, QString::fromLatin1(column));
    combo->addItem(QString(), QVariant());
    for (const auto& [value, text] : FasteValg(QString::fromLatin1(column)))
        combo->addItem(text, value);
    form.Row(caption, combo, QString::fromLatin1(column));
    return combo;
}

// A grid column of fixed choices, shown by their texts.
void FixedColumn(TGridColumn* column, const TValg& choices)
{
    column->LookupItems = [choices] { return choices; };
    column->OnGetDisplayText = [choices](const QVariant& v) { return ValgTekst(choices, v); };
}

// A check box of the frame's own, bound to no column.
constexpr auto* Unbound = &ostrel::customers::NamedButton<QCheckBox>;

// The printers of the workstation, offered for the department's standard printer.
QString ChoosePrinter(QWidget* parent, const QString& current)
{
    QMenu menu(parent);
    menu.setObjectName(QStringLiteral("pmSkrivere"));
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        menu.addAction(name);
    if (menu.isEmpty())
        return {};
    const QAction* chosen = menu.exec(parent->mapToGlobal(QPoint(0, parent->height())));
    return chosen && chosen->text() != current ? chosen->text() : QString();
}

} // namespace

void TfraInternkunde::BuildGenerelt()
{
    auto* v = new QVBoxLayout(tsGenerelt);
    TFieldForm f(tsGenerelt, QString::fromLatin1(kDs)); // scrolls, above what follows in v
    f.Text(QStringLiteral("Ik_Avdelingsnummer"), QStringLiteral("Avdelingsnr.:"))->setToolTip(QStringLiteral("Et unikt tosifret avdelingsnummer"));
    f.Text(QStringLiteral("Ik_Butikknavn"), QStringLiteral("Avd. navn:"), 50);
    f.Text(QStringLiteral("Ik_KostnadPrDag"), QStringLiteral("Kostnad pr. dag"));
    f.Lookup(QStringLiteral("Ik_Kassepris_Pi_ID"), QStringLiteral("Utsalgspris:"), QStringLiteral("Priskategori"));
    f.Lookup(QStringLiteral("Ik_Internet_Pi_ID"), QStringLiteral("Internett pris 1:"), QStringLiteral("Priskategori"));
    f.Lookup(QStringLiteral("Ik_Internet_Pi_ID_Forh"), QStringLiteral("Internett pris 2:"), QStringLiteral("Priskategori"));
    f.Lookup(QStringLiteral("IK_Butikktype"), QStringLiteral("Butikktype:"), QStringLiteral("ButikkType"));
    f.Text(QStringLiteral("Ik_Sortering"), QStringLiteral("Sortering:"));
    f.Lookup(QStringLiteral("Ik_Reg_ID"), QStringLiteral("Region:"), QStringLiteral("Region"));
    auto* status = new QWidget(f.Panel());
    auto* sl = new QHBoxLayout(status);
    sl->setContentsMargins(0, 0, 0, 0);
    lblStatus = new QLabel(status);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    btnStatus = new QPushButton(QStringLiteral("..."), status);
    btnStatus->setObjectName(QStringLiteral("btnStatus"));
    sl->addWidget(lblStatus, 1);
    sl->addWidget(btnStatus);
    f.Row(QStringLiteral("Status:"), status, QStringLiteral("StatusTekst"));
    connect(btnStatus, &QPushButton::clicked, this, [this] { pcInternkunde->setCurrentWidget(tsStatus); });
    f.Lookup(QStringLiteral("Ik_Buk_Id"), QStringLiteral("Butikkonsept:"), QStringLiteral("ButikKonsept"));
    f.Lookup(QStringLiteral("Ik_Vakt_Id"), QStringLiteral("Kostpristype:"), QStringLiteral("Varekostpristype"));
    f.Text(QStringLiteral("Ik_ButikksjefEpost"), QStringLiteral("E-post til butikksjef"), 255);
    f.Check(QStringLiteral("Ik_Bemanningsplan"), QStringLiteral("Bruk bemanningsplan"));
    f.Check(QStringLiteral("Ik_AutoStoreSupplering"), QStringLiteral("Autostore supplering"));
    f.Check(QStringLiteral("Ik_PristilbudKandidat"), QStringLiteral("Kan delta i pristilbud og kampanjer"));
    f.Check(QStringLiteral("Ik_EksportKandidat"), QStringLiteral("Kan eksporteres"));
    f.Check(QStringLiteral("Ik_Visningsvare"), QStringLiteral("Visningsvarer"));
    auto* buttons = new QHBoxLayout;
    btnAapningstid = new QPushButton(QStringLiteral("Åpningstider"), tsGenerelt);
    btnAapningstid->setObjectName(QStringLiteral("btnAapningstid"));
    btnInternettButikk = new QPushButton(QStringLiteral("Internett butikk"), tsGenerelt);
    btnInternettButikk->setObjectName(QStringLiteral("btnInternettButikk"));
    // The web shop's settings of a department open once their dialog exists.
    btnInternettButikk->setVisible(TPartRegistry::Contains(QString::fromLatin1(kInternetInnstillClass)));
    buttons->addWidget(btnAapningstid);
    buttons->addWidget(btnInternettButikk);
    buttons->addStretch();
    v->addLayout(buttons);
    connect(btnAapningstid, &QPushButton::clicked, this, Guarded([this] { Aapningstider(); }));
    connect(btnInternettButikk, &QPushButton::clicked, this, Guarded([this] { InternettButikk(); }));
}

void TfraInternkunde::BuildKasseoppsett()
{
    auto* v = new QVBoxLayout(tsKasseoppsett);
    TFieldForm f(tsKasseoppsett, QString::fromLatin1(kDs)); // scrolls, above what follows in v
    f.Text(QStringLiteral("Ik_ModemTelefon"), QStringLiteral("Modemtlf.:"), 15);
    f.Text(QStringLiteral("Ik_AntallKasser"), QStringLiteral("Ant. kasser:"));
    f.Lookup(QStringLiteral("Ik_Kt_Id"), QStringLiteral("Kassetype:"), QStringLiteral("KasseType"));
    f.Note(QStringLiteral("Kassebong tekst:"));
    for (int i = 1; i <= 4; ++i)
        f.Text(QStringLiteral("Ik_Kassebong%1").arg(i), QStringLiteral("%1:").arg(i), 22);
    f.Lookup(QStringLiteral("Ik_Pos_Ggrp_Id"), QStringLiteral("POS Årsaksgruppe:"), QStringLiteral("PosGrunnGruppe"));
    f.File(QStringLiteral("Ik_KasseoppsettFil"), QStringLiteral("Kasseoppsett fil:"));
    f.Check(QStringLiteral("Ik_SendKasseoppsettFil"), QStringLiteral("Send kasseoppsett filen"));
    btnLagKasseKonfFil = new QPushButton(QStringLiteral("Lag konfigurasjonsfil..."), tsKasseoppsett);
    btnLagKasseKonfFil->setObjectName(QStringLiteral("btnLagKasseKonfFil"));
    v->addWidget(btnLagKasseKonfFil, 0, Qt::AlignLeft);
    connect(btnLagKasseKonfFil, &QPushButton::clicked, this, Guarded([this] { LagKasseKonfFil(); }));
}

void TfraInternkunde::BuildOstrelPos()
{
    auto* v = new QVBoxLayout(tsOstrelPOS);
    auto* grid = new TGrid(tsOstrelPOS, QStringLiteral("dbgInternkundeKasse"));
    viewInternkundeKasse = grid->AddView(QStringLiteral("viewInternkundeKasse"));
    viewInternkundeKasse->SetGridMode(false);
    const auto column = [this](const char* field, const QString& caption) {
        TGridColumn* c = viewInternkundeKasse->CreateColumn(QStringLiteral("col") + QString::fromLatin1(field), QString::fromLatin1(field));
        c->SetCaption(caption);
        return c;
    };
    column("Ikk_Kassenummer", QStringLiteral("Kassenr"));
    TGridColumn* type = column("Ikk_Kt_Id", QStringLiteral("Kassetype"));
    type->LookupItems = [this] { return model->KasseTyper(); };
    type->OnGetDisplayText = [this](const QVariant& v) { return ValgTekst(model->KasseTyper(), v, v.toString()); };
    column("Ikk_Server", QStringLiteral("Server"));
    column("Ikk_Database", QStringLiteral("Database"));
    column("Ikk_Brukernavn", QStringLiteral("Brukernavn"));
    // The password is never shown; the column tells whether there is one.
    TGridColumn* password = column("Ikk_HarPassord", QStringLiteral("Passord"));
    password->SetEditing(false);
    password->OnGetDisplayText = [](const QVariant& v) { return v.toInt() ? QStringLiteral("********") : QString(); };
    TGridColumn* active = column("Ikk_Aktiv", QStringLiteral("Aktiv"));
    active->LookupItems = [] { return FasteValg(QStringLiteral("Ikk_Aktiv")); };
    active->OnGetDisplayText = [](const QVariant& v) { return v.toInt() ? QStringLiteral("Ja") : QStringLiteral("Nei"); };
    for (const auto& [field, caption] : {std::pair{"Ikk_AutentiseringType", "Autentisering"}, std::pair{"Ikk_Provider", "Provider"},
                                         std::pair{"Ikk_SynkVersjon", "Synkroniseringsmetode"}})
        FixedColumn(column(field, QString::fromLatin1(caption)), FasteValg(QString::fromLatin1(field)));
    viewInternkundeKasse->SetDataSet(model->qryKasse);
    v->addWidget(grid, 1);

    pmMain = new QMenu(this);
    pmMain->setObjectName(QStringLiteral("pmMain"));
    const auto item = [this](const char* name, const QString& caption, auto handler) {
        QAction* a = pmMain->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, Guarded(handler));
        return a;
    };
    pmiNyKasse = item("pmiNyKasse", QStringLiteral("Ny kasse"), [this] { model->NyKasse(); });
    pmiSlettKasse = item("pmiSlettKasse", QStringLiteral("Slett kasse..."), [this] { model->SlettKasse(); });
    pmiSettPassord = item("pmiSettPassord", QStringLiteral("Passord..."), [this] { SettPassord(); });
    pmiOstrelPOSfunksjoner = item("pmiOstrelPOSfunksjoner", QStringLiteral("OstrelPOS funksjoner..."), [this] { OstrelPosFunksjoner(); });
    pmMain->addSeparator();
    pmiTekniskinformasjon = item("pmiTekniskinformasjon", QStringLiteral("Teknisk informasjon..."), [this] { TekniskInformasjon(); });
    connect(pmMain, &QMenu::aboutToShow, this, [this] { TillMenuShown(); });
    connect(model->qryKasse, &TDataSet::dataReset, this, [this] { TillMenuShown(); });
    connect(model->qryKasse, &TDataSet::currentChanged, this, [this] { TillMenuShown(); });
    connect(model->qryKasse, &TDataSet::stateChanged, this, [this] { TillMenuShown(); });
    viewInternkundeKasse->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(viewInternkundeKasse, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmMain->popup(viewInternkundeKasse->viewport()->mapToGlobal(at)); });
    TillMenuShown();
}

void TfraInternkunde::BuildAnnet()
{
    auto* v = new QVBoxLayout(tsAnnet);
    TFieldForm f(tsAnnet, QString::fromLatin1(kDs)); // scrolls, above what follows in v
    f.Text(QStringLiteral("Ik_Bank"), QStringLiteral("Bank:"), 50);
    f.Text(QStringLiteral("Ik_Kontonummer"), QStringLiteral("Bankkonto nr.:"));
    f.Text(QStringLiteral("Ik_Foretaksnummer"), QStringLiteral("Foretaksnummer:"), 30);
    f.Text(QStringLiteral("Ik_Postgiro"), QStringLiteral("Postgiro nr.:"));
    f.Text(QStringLiteral("Ik_MvaSats"), QStringLiteral("Mva sats:"));
    f.Text(QStringLiteral("Ik_Konto"), QStringLiteral("Bankkonto hovedbok:"));
    f.Chooser(QStringLiteral("Ik_Standardskriver"), QStringLiteral("Standard skriver:"), &ChoosePrinter)->setMaxLength(255);
    f.Text(QStringLiteral("Ik_GLN"), QStringLiteral("GLN:"));
    f.Text(QStringLiteral("Ik_SisteSupplering"), QStringLiteral("Siste supplering:"));
    f.Text(QStringLiteral("Ik_Avdelingsnummer_SAP"), QStringLiteral("Butikknr SAP:"), 50);
    f.Lookup(QStringLiteral("Ik_Hdk_Id"), QStringLiteral("Helligdagskalender:"), QStringLiteral("HelligdagKalender"));
    auto* properties = new QGroupBox(QStringLiteral("Øvrige egenskaper:"), tsAnnet);
    properties->setObjectName(QStringLiteral("gbProperties"));
    auto* pl = new QVBoxLayout(properties);
    chkFranchise = Unbound(properties, "chkFranchise", QStringLiteral("Franchise avdeling"));
    chkSkjulBeholdning = Unbound(properties, "chkSkjulBeholdning", QStringLiteral("Ikke vis beholdninger i vare m.m."));
    chkIkkeOppgjor = Unbound(properties, "chkIkkeOppgjor", QStringLiteral("Oppgjør skal ikke hentes inn"));
    int bit = 1;
    for (QCheckBox* box : {chkFranchise, chkSkjulBeholdning, chkIkkeOppgjor}) {
        pl->addWidget(box);
        connect(box, &QCheckBox::toggled, this, Guarded([this, bit](bool on) { model->SetBit("Ik_Properties", bit, on); }));
        bit *= 2;
    }
    v->addWidget(properties);
}

void TfraInternkunde::BuildFakturering()
{
    auto* v = new QVBoxLayout(tsFakturering);
    TFieldForm f(tsFakturering, v, QString::fromLatin1(kDs));
    Fixed(f, "Ik_Fakturaregel", QStringLiteral("Hvor skal kredittordre fra OstrelPOS faktureres:"));
    f.Check(QStringLiteral("Ik_EkskluderKontantsalgTilRegnskap"), QStringLiteral("Ekskluder kontantsalg ved overføring til regnskap"));
    v->addStretch();
}

void TfraInternkunde::BuildDistribusjon()
{
    new QVBoxLayout(tsDistribusjon);
    TFieldForm f(tsDistribusjon, QString::fromLatin1(kDs)); // scrolls, above what follows in v
    f.Text(QStringLiteral("Ik_FaktorForLagernivaa"), QStringLiteral("Lagerfaktor:"));
    f.Text(QStringLiteral("Ik_PlukkPrioritet"), QStringLiteral("Plukk prioritet:"));
    dblcLager = new QComboBox(f.Panel());
    dblcLager->setObjectName(QStringLiteral("dblcLager"));
    ostrel::ui::BindLookup(dblcLager, QStringLiteral("Avdeling"));
    f.Row(QStringLiteral("Lager:"), dblcLager, QStringLiteral("Lager"));
    lblLager = f.LabelOf(dblcLager);
    connect(dblcLager, &QComboBox::currentIndexChanged, this, Guarded([this] {
                if (!FShowing)
                    model->SetWarehouse(dblcLager->currentData());
            }));
    f.Text(QStringLiteral("Ik_MaksPalleHoyde"), QStringLiteral("Maks palle høyde (cm.):"));
    f.Lookup(QStringLiteral("Ik_Vfpt_ID"), QStringLiteral("Forpakningstype:"), QStringLiteral("Vareforpakningtype"));
    f.Text(QStringLiteral("Ik_NyeVarerStartDato"), QStringLiteral("Blokker vareforsyning av varer ankommet før:"));
    auto* sizes = new QWidget(f.Panel());
    auto* sz = new QHBoxLayout(sizes);
    sz->setContentsMargins(0, 0, 0, 0);
    chkPakkeS = Unbound(sizes, "chkPakkeS", QStringLiteral("Small"));
    chkPakkeM = Unbound(sizes, "chkPakkeM", QStringLiteral("Medium"));
    chkPakkeL = Unbound(sizes, "chkPakkeL", QStringLiteral("Large"));
    int bit = 1;
    for (QCheckBox* box : {chkPakkeS, chkPakkeM, chkPakkeL}) {
        sz->addWidget(box);
        connect(box, &QCheckBox::toggled, this, Guarded([this, bit](bool on) { model->SetBit("Ik_PakkestorrelseMask", bit, on); }));
        bit *= 2;
    }
    f.Row(QStringLiteral("Pakkestørrelse:"), sizes, QStringLiteral("Pakkestorrelse"));
    Fixed(f, "Ik_Distribusjonsmodus", QStringLiteral("Distribusjonsmodus"));
    chkAutoVaremottak = Unbound(f.Panel(), "chkAutoVaremottak", QStringLiteral("Automatisk varemottak i butikk"));
    f.Row(QString(), chkAutoVaremottak);
    connect(chkAutoVaremottak, &QCheckBox::toggled, this, Guarded([this](bool on) {
                if (!FShowing)
                    model->SetAutoVaremottak(on);
            }));
    f.Text(QStringLiteral("Ik_AutoVaremottakDager"), QStringLiteral("dager etter fakturering.:"))->setPlaceholderText(QStringLiteral("<Av>"));
    f.Lookup(QStringLiteral("Ik_Ss_Id"), QStringLiteral("POD:"), QStringLiteral("Skipningssted"));
    f.Lookup(QStringLiteral("Ik_To_Id"), QStringLiteral("Tollområde"), QStringLiteral("Tollomrade"));
    f.Check(QStringLiteral("Ik_InternflyttingKandidat"), QStringLiteral("Kan delta i internflyttinger"));
    f.Check(QStringLiteral("Ik_OpprettOrdreVedAnkomst"), QStringLiteral("Lag ordre v/varemottak:"));
    f.Check(QStringLiteral("Ik_BrukBestillingTilButikk"), QStringLiteral("Bruk bestillingsmodul for påfylling fra eksterne leverandører"));
    f.Check(QStringLiteral("Ik_KlikkOgHentAktivert"), QStringLiteral("\"Klikk og hent\" aktivert"));
    f.Check(QStringLiteral("Ik_3PL"), QStringLiteral("Bruk som 3. parts-lager (3PL)"));
    f.Check(QStringLiteral("Ik_SpesialFrakt"), QStringLiteral("Spesialfrakt"));
    f.Check(QStringLiteral("Ik_Utlevering_I_Butikk"), QStringLiteral("Utlevering i butikk"));
    f.Check(QStringLiteral("Ik_OverstyrFullHylle"), QStringLiteral("Overstyr full hylle (f.els ved nyåpninger)"));
    f.Check(QStringLiteral("Ik_PosKundeBestillingViaNettbutikk"), QStringLiteral("Kundebestilling i POS behandles av nettbutikken"));
}

void TfraInternkunde::BuildStatus()
{
    auto* v = new QVBoxLayout(tsStatus);
    auto* note = new QLabel(QStringLiteral("Legg inn perioder butikken er åpen, stengt eller under bygging/ombygging"), tsStatus);
    note->setObjectName(QStringLiteral("lblStatusForklaring"));
    note->setWordWrap(true);
    v->addWidget(note);
    auto* grid = new TGrid(tsStatus, QStringLiteral("grdStatus"));
    viewStatus = grid->AddView(QStringLiteral("viewStatus"));
    viewStatus->SetGridMode(false);
    viewStatus->AddColumns({{"Iks_FraDato", "Fra dato"}, {"Iks_TilDato", "Til dato"}, {"Iks_Status", "Status"}, {"Iks_Beskrivelse", "Beskrivelse"}},
                           true);
    FixedColumn(viewStatus->ColumnByFieldName(QStringLiteral("Iks_Status")), FasteValg(QStringLiteral("Iks_Status")));
    viewStatus->SetDataSet(model->qryStatus);
    v->addWidget(grid, 1);
    btnNyStatus = new QPushButton(QStringLiteral("&Ny periode"), tsStatus);
    btnNyStatus->setObjectName(QStringLiteral("btnNyStatus"));
    v->addWidget(btnNyStatus, 0, Qt::AlignLeft);
    connect(btnNyStatus, &QPushButton::clicked, this, Guarded([this] { model->NyStatus(); }));
}

void TfraInternkunde::BuildBrukersted()
{
    auto* h = new QHBoxLayout(tsBrukersted);
    auto* bfm = new TGrid(tsBrukersted, QStringLiteral("grdBetalingsformidler"));
    viewBetalingsformidler = bfm->AddView(QStringLiteral("viewBetalingsformidler"));
    viewBetalingsformidler->SetGridMode(false);
    viewBetalingsformidler->AddColumns({{"Bfm_Navn", "Betalingsformidler"}, {"Bfi_BrukerstedsID", "Brukersted id"}}, true);
    viewBetalingsformidler->ColumnByFieldName(QStringLiteral("Bfm_Navn"))->SetEditing(false);
    viewBetalingsformidler->SetDataSet(model->qryBetalingsformidler);
    auto* bax = new TGrid(tsBrukersted, QStringLiteral("grdBax"));
    viewBax = bax->AddView(QStringLiteral("viewBax"));
    viewBax->SetGridMode(false);
    viewBax->AddColumns({{"Kasse", "Kasse"}, {"Ikk_Bax", "Bax"}}, true);
    viewBax->ColumnByFieldName(QStringLiteral("Kasse"))->SetEditing(false);
    viewBax->SetDataSet(model->qryBax);
    h->addWidget(bfm, 1);
    h->addWidget(bax, 1);
}

void TfraInternkunde::BuildRegnskap()
{
    auto* v = new QVBoxLayout(tsRegnskap);
    pcRegnskap = new TPageControl(tsRegnskap);
    pcRegnskap->setObjectName(QStringLiteral("pcRegnskap"));
    v->addWidget(pcRegnskap);
    tsRegnskapsenhet = AddPage(pcRegnskap, "tsRegnskapsenhet", QStringLiteral("Regnskapsenhet"));
    tsRegnskapssystem = AddPage(pcRegnskap, "tsRegnskapssystem", QStringLiteral("Regnskapssystem"));

    auto* ev = new QVBoxLayout(tsRegnskapsenhet);
    TFieldForm unit(tsRegnskapsenhet, ev, QString::fromLatin1(kDs));
    unit.Lookup(QStringLiteral("Ik_Ren_Id"), QStringLiteral("Regnskapsenheten som denne avd. er knyttet til"), QStringLiteral("Regnskapsenhet"));
    gbRegnskapsenhet = new QGroupBox(QStringLiteral("Detaljer om valgt regnskapsenhet"), tsRegnskapsenhet);
    gbRegnskapsenhet->setObjectName(QStringLiteral("gbRegnskapsenhet"));
    auto* details = new QFormLayout(gbRegnskapsenhet);
    const auto detail = [this, details](QLabel*& label, const char* name, const QString& caption) {
        label = new QLabel(gbRegnskapsenhet);
        label->setObjectName(QString::fromLatin1(name));
        details->addRow(caption, label);
    };
    detail(lblRenOrgNr, "lblRenOrgNr", QStringLiteral("Org. nr."));
    detail(lblRenFakturamottaker, "lblRenFakturamottaker", QStringLiteral("Fakturamottaker"));
    detail(lblRenValuta, "lblRenValuta", QStringLiteral("Valuta"));
    detail(lblRenVakt, "lblRenVakt", QStringLiteral("Varekostpris-type"));
    ev->addWidget(gbRegnskapsenhet);
    ev->addStretch();

    auto* sv = new QVBoxLayout(tsRegnskapssystem);
    auto* note = new QLabel(QStringLiteral("Her kan du oppgi regnskapssystem dersom avdelingen skal konteres til en annen "
                                           "regnskapsklient enn øvrige avdlinger."),
                            tsRegnskapssystem);
    note->setObjectName(QStringLiteral("lblRegnskapssystemForklaring"));
    note->setWordWrap(true);
    sv->addWidget(note);
    TFieldForm sys(tsRegnskapssystem, sv, QStringLiteral("qryTilRegnskap"));
    sys.Lookup(QStringLiteral("Itr_Rs_ID"), QStringLiteral("Regnskapssystem:"), QStringLiteral("RegnskapsSystem"));
    edtItr_Navn = sys.Text(QStringLiteral("Itr_Navn"), QStringLiteral("Klient"));
    lblClientPath = sys.LabelOf(edtItr_Navn);
    lblClientPath->setObjectName(QStringLiteral("lblClientPath"));
    edtItr_Bapi = sys.Text(QStringLiteral("Itr_Bapi"), QStringLiteral("Bapi:"));
    FBapiLabel = sys.LabelOf(edtItr_Bapi);
    edtItr_EksportKatalog = sys.Folder(QStringLiteral("Itr_EksportKatalog"), QStringLiteral("Eksportkatalog"));
    FKatalogRow = edtItr_EksportKatalog->parentWidget() != sys.Panel() ? edtItr_EksportKatalog->parentWidget() : edtItr_EksportKatalog;
    FKatalogLabel = sys.LabelOf(FKatalogRow);
    btnSlettRegnskap = new QPushButton(QStringLiteral("Slett"), tsRegnskapssystem);
    btnSlettRegnskap->setObjectName(QStringLiteral("btnSlettRegnskap"));
    sv->addWidget(btnSlettRegnskap, 0, Qt::AlignLeft);
    sv->addStretch();
    connect(btnSlettRegnskap, &QPushButton::clicked, this, Guarded([this] { model->SlettRegnskapssystem(); }));
    connect(pcRegnskap, &QTabWidget::currentChanged, this, Guarded([this] { PageChanged(); }));
}

void TfraInternkunde::BuildLogo()
{
    auto* g = new QFormLayout(tsLogo);
    const auto logo = [this, g](QLabel*& image, QPushButton*& load, QPushButton*& remove, int type, const QString& caption) {
        image = new QLabel(tsLogo);
        image->setObjectName(type == 1 ? QStringLiteral("imgLiteLogo") : QStringLiteral("imgStorLogo"));
        image->setMinimumSize(64, 64);
        image->setFrameShape(QFrame::StyledPanel);
        load = new QPushButton(QStringLiteral("Hent bilde..."), tsLogo);
        load->setObjectName(type == 1 ? QStringLiteral("btnLiteLogo") : QStringLiteral("btnStorLogo"));
        remove = new QPushButton(QStringLiteral("Fjern"), tsLogo);
        remove->setObjectName(type == 1 ? QStringLiteral("btnFjernLiteLogo") : QStringLiteral("btnFjernStorLogo"));
        auto* row = new QHBoxLayout;
        row->addWidget(image);
        row->addWidget(load);
        row->addWidget(remove);
        row->addStretch();
        g->addRow(caption, row);
        connect(load, &QPushButton::clicked, this, Guarded([this, type] { LoadLogo(type); }));
        connect(remove, &QPushButton::clicked, this, Guarded([this, type] {
                    model->SetLogo(type, {});
                    ShowLogos();
                }));
    };
    logo(imgLiteLogo, btnLiteLogo, btnFjernLiteLogo, 1, QStringLiteral("Liten logo:"));
    logo(imgStorLogo, btnStorLogo, btnFjernStorLogo, 2, QStringLiteral("Stor logo:"));
    auto* hint = new QLabel(QStringLiteral("Anbefalt maks. 256x256 pix."), tsLogo);
    hint->setObjectName(QStringLiteral("lblLogoAnbefaling"));
    g->addRow(hint);
}

