#include "tfrainternkunde.h"

#include "internkundemodel.h"
#include "kundewidgets.h"
#include "taapningstidform.h"
#include "tfrmostrelposteknisk.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/lookups.h"
#include "core/ui/eventguard.h"
#include "core/ui/fieldform.h"
#include "core/ui/formbinding.h"
#include "core/ui/genericform.h"
#include "core/ui/grid.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/pagecontrol.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/recordpagehost.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

using ostrel::ui::Guarded;

const char* const TfraInternkunde::kOstrelPosFunksjonerClass = "TfrmOstrelPOSFunksjoner";
const char* const TfraInternkunde::kInternetInnstillClass = "TfrmInternetInnstill";

namespace {

const char* const kDs = "tblInternkunde";

QWidget* Page(QTabWidget* tabs, const char* name, const QString& caption)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(QString::fromLatin1(name));
    tabs->addTab(page, caption);
    return page;
}

// A combo of a fixed list, bound to its column.
QComboBox* Fixed(TFieldForm& form, const char* column, const QString& caption, const QList<std::pair<int, QString>>& items)
{
    auto* combo = new QComboBox(form.Panel());
    combo->setObjectName(QStringLiteral("cb") + QString::fromLatin1(column));
    combo->setProperty(ostrel::ui::kDataFieldProperty, QString::fromLatin1(column));
    combo->addItem(QString(), QVariant());
    for (const auto& [value, text] : items)
        combo->addItem(text, value);
    form.Row(caption, combo, QString::fromLatin1(column));
    return combo;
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

TfraInternkunde::TfraInternkunde(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraInternkunde"));
    model = new TInternkundeModel(this);
    model->setObjectName(QStringLiteral("InternkundeModel"));
    model->ShowPage = [this](const QString& page, const QString& widget) { ShowPageOf(page, widget); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcInternkunde = new TPageControl(this);
    pcInternkunde->setObjectName(QStringLiteral("pcInternkunde"));
    layout->addWidget(pcInternkunde);
    const struct {
        QWidget* TfraInternkunde::*Member;
        const char* Name;
        QString Caption;
    } pages[] = {{&TfraInternkunde::tsGenerelt, "tsGenerelt", QStringLiteral("Generelt")},
                 {&TfraInternkunde::tsKasseoppsett, "tsKasseoppsett", QStringLiteral("Kasseoppsett")},
                 {&TfraInternkunde::tsOstrelPOS, "tsOstrelPOS", QStringLiteral("OstrelPOS")},
                 {&TfraInternkunde::tsAnnet, "tsAnnet", QStringLiteral("Øvrige")},
                 {&TfraInternkunde::tsFakturering, "tsFakturering", QStringLiteral("Fakturering")},
                 {&TfraInternkunde::tsDistribusjon, "tsDistribusjon", QStringLiteral("Distribusjon/Lager")},
                 {&TfraInternkunde::tsStatus, "tsStatus", QStringLiteral("Status")},
                 {&TfraInternkunde::tsBrukersted, "tsBrukersted", QStringLiteral("Brukerstedsnr. og Bax")},
                 {&TfraInternkunde::tsRegnskap, "tsRegnskap", QStringLiteral("Regnskap")},
                 {&TfraInternkunde::tsLogo, "tsLogo", QStringLiteral("Logo")}};
    for (const auto& page : pages)
        this->*page.Member = Page(pcInternkunde, page.Name, page.Caption);
    // The first page is made with the frame, the others on their first visit: made all at once,
    // a department's card built and bound every page's widgets and read their look-ups on
    // opening, shown or not.
    BuildGenerelt();
    FUnbuilt = {{tsKasseoppsett, &TfraInternkunde::BuildKasseoppsett},
                {tsOstrelPOS, &TfraInternkunde::BuildOstrelPos},
                {tsAnnet, &TfraInternkunde::BuildAnnet},
                {tsFakturering, &TfraInternkunde::BuildFakturering},
                {tsDistribusjon, &TfraInternkunde::BuildDistribusjon},
                {tsStatus, &TfraInternkunde::BuildStatus},
                {tsBrukersted, &TfraInternkunde::BuildBrukersted},
                {tsRegnskap, &TfraInternkunde::BuildRegnskap},
                {tsLogo, &TfraInternkunde::BuildLogo}};
    tsFakturering->setEnabled(false);
    connect(pcInternkunde, &QTabWidget::currentChanged, this, Guarded([this] { PageChanged(); }));
    connect(model->tblInternkunde, &TDataSet::recordChanged, this, [this] { ShowDepartment(); });
    connect(model->tblInternkunde, &TDataSet::dataReset, this, [this] { ShowDepartment(); });
    connect(model->tblInternkunde, &TDataSet::fieldChanged, this, [this] { ShowDepartment(); });
    connect(model->qryTilRegnskap, &TDataSet::fieldChanged, this, [this] { ShowRegnskapssystem(); });
    connect(model->qryTilRegnskap, &TDataSet::dataReset, this, [this] { ShowRegnskapssystem(); });
}

TfraInternkunde::~TfraInternkunde() = default;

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
    type->LookupItems = [this] {
        QList<std::pair<QVariant, QString>> items;
        for (const TLookupRow& row : FKasseTyper)
            items.append({row.Key, row.Text});
        return items;
    };
    type->OnGetDisplayText = [this](const QVariant& v) {
        for (const TLookupRow& row : FKasseTyper)
            if (!v.isNull() && row.Key.toInt() == v.toInt())
                return row.Text;
        return v.toString();
    };
    column("Ikk_Server", QStringLiteral("Server"));
    column("Ikk_Database", QStringLiteral("Database"));
    column("Ikk_Brukernavn", QStringLiteral("Brukernavn"));
    // The password is never shown; the column tells whether there is one.
    TGridColumn* password = column("Ikk_HarPassord", QStringLiteral("Passord"));
    password->SetEditing(false);
    password->OnGetDisplayText = [](const QVariant& v) { return v.toInt() ? QStringLiteral("********") : QString(); };
    TGridColumn* active = column("Ikk_Aktiv", QStringLiteral("Aktiv"));
    active->LookupItems = [] { return QList<std::pair<QVariant, QString>>{{1, QStringLiteral("Ja")}, {0, QStringLiteral("Nei")}}; };
    active->OnGetDisplayText = [](const QVariant& v) { return v.toInt() ? QStringLiteral("Ja") : QStringLiteral("Nei"); };
    const auto fixed = [](TGridColumn* c, const QList<std::pair<QVariant, QString>>& items) {
        c->LookupItems = [items] { return items; };
        c->OnGetDisplayText = [items](const QVariant& v) {
            for (const auto& [value, text] : items)
                if (!v.isNull() && value.toInt() == v.toInt())
                    return text;
            return QString();
        };
    };
    fixed(column("Ikk_AutentiseringType", QStringLiteral("Autentisering")), {{1, QStringLiteral("Windows")}, {0, QStringLiteral("SQL")}});
    fixed(column("Ikk_Provider", QStringLiteral("Provider")),
          {{0, QStringLiteral("Auto")}, {1, QStringLiteral("Compact")}, {2, QStringLiteral("Native")}, {3, QStringLiteral("SQL")}});
    fixed(column("Ikk_SynkVersjon", QStringLiteral("Synkroniseringsmetode")),
          {{0, QStringLiteral("OstrelPosSync (gammel metode)")}, {1, QStringLiteral("Ny metode - versjon 1")}});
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
    Fixed(f, "Ik_Fakturaregel", QStringLiteral("Hvor skal kredittordre fra OstrelPOS faktureres:"),
          {{0, QStringLiteral("Ved avdeling (Backoffice)")}, {1, QStringLiteral("Ved hovedkontor (Enterprise)")}});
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
    Fixed(f, "Ik_Distribusjonsmodus", QStringLiteral("Distribusjonsmodus"),
          {{1, QStringLiteral("Ingen tildeling")},
           {2, QStringLiteral("Tildeling av bestilte varer")},
           {3, QStringLiteral("Tildeling av nyheter og bestilte varer")},
           {4, QStringLiteral("Tildeling av solgte varer, nyheter og bestilte varer")}});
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
    const QList<std::pair<QVariant, QString>> statuses = {{0, QStringLiteral("Stengt")},
                                                           {1, QStringLiteral("Åpen")},
                                                           {2, QStringLiteral("Bygging/Ombygging")},
                                                           {3, QStringLiteral("Åpen under ombygging")}};
    TGridColumn* status = viewStatus->ColumnByFieldName(QStringLiteral("Iks_Status"));
    status->LookupItems = [statuses] { return statuses; };
    status->OnGetDisplayText = [statuses](const QVariant& v) {
        return v.isNull() || v.toInt() < 0 || v.toInt() > 3 ? QString() : statuses[v.toInt()].second;
    };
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
    tsRegnskapsenhet = Page(pcRegnskap, "tsRegnskapsenhet", QStringLiteral("Regnskapsenhet"));
    tsRegnskapssystem = Page(pcRegnskap, "tsRegnskapssystem", QStringLiteral("Regnskapssystem"));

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

// --- binding -------------------------------------------------------------------------------

void TfraInternkunde::SetMasterDataSource(TDataSet* kunde)
{
    FKunde = kunde;
    model->SetKunde(kunde);
    tsFakturering->setEnabled(kunde != nullptr);
}

void TfraInternkunde::Execute(int kuId)
{
    model->Execute(kuId);
    // The lists read before have just followed the department: the page shown reads only
    // what it has not read yet.
    FFollowed = true;
    const auto done = qScopeGuard([this] { FFollowed = false; });
    PageChanged();
}

void TfraInternkunde::ApplyReadOnly()
{
    if (dmDataModul && !dmDataModul->IsOstrelAdmin() && dmDataModul->SpecialReadOnly())
        SetReadOnly(this, true);
}

void TfraInternkunde::ReopenOnPage(TDataSet* d)
{
    if (!model->HasDepartment())
        return;
    if (d->Active() && d->State() != TDataSetState::dsBrowse)
        return; // an edit in progress stays
    if (model->Need(d) || FFollowed)
        return;
    d->Close();
    d->Open();
}

void TfraInternkunde::MakePage(QWidget* page)
{
    const auto maker = FUnbuilt.constFind(page);
    if (maker == FUnbuilt.constEnd())
        return;
    const auto build = *maker;
    FUnbuilt.erase(maker);
    ostrel::ui::BuildPageLate(page, [this, build](QWidget*) { (this->*build)(); });
    ShowDepartment(); // the check boxes and the warehouse of a page made now
}

// Each page reads what it shows when it is shown.
void TfraInternkunde::PageChanged()
{
    QWidget* page = pcInternkunde->currentWidget();
    MakePage(page);
    if (page == tsGenerelt)
        lblStatus->setText(model->HasDepartment() ? model->CurrentStatus() : QString());
    else if (page == tsOstrelPOS) {
        FKasseTyper = ostrel::lookups::ReadLookup(ostrel::lookups::LookupByName(QStringLiteral("KasseType")));
        ReopenOnPage(model->qryKasse);
    }
    else if (page == tsStatus)
        ReopenOnPage(model->qryStatus);
    else if (page == tsBrukersted) {
        ReopenOnPage(model->qryBetalingsformidler);
        ReopenOnPage(model->qryBax);
    } else if (page == tsRegnskap) {
        ReopenOnPage(model->qryTilRegnskap);
        ReopenOnPage(model->qryRegnskapsenhet);
        ShowRegnskapssystem();
        ShowRegnskapsenhet();
    } else if (page == tsLogo)
        ShowLogos();
    ApplyReadOnly();
}

void TfraInternkunde::ShowDepartment()
{
    if (!model->tblInternkunde->Active())
        return;
    FShowing = true;
    const auto done = qScopeGuard([this] { FShowing = false; });
    const bool has = model->HasDepartment();
    const auto check = [](QCheckBox* box, bool on) {
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    };
    if (chkFranchise) { // "Øvrige" is made
        check(chkFranchise, model->Bit("Ik_Properties", 1));
        check(chkSkjulBeholdning, model->Bit("Ik_Properties", 2));
        check(chkIkkeOppgjor, model->Bit("Ik_Properties", 4));
    }
    if (dblcLager) { // "Distribusjon/Lager" is made
        check(chkPakkeS, model->Bit("Ik_PakkestorrelseMask", 1));
        check(chkPakkeM, model->Bit("Ik_PakkestorrelseMask", 2));
        check(chkPakkeL, model->Bit("Ik_PakkestorrelseMask", 4));
        check(chkAutoVaremottak, has && !model->tblInternkunde->FieldByName(QStringLiteral("Ik_AutoVaremottakDager"))->IsNull());
        const QVariant lager = model->Warehouse();
        dblcLager->setCurrentIndex(lager.isNull() ? -1 : dblcLager->findData(lager));
    }
    btnInternettButikk->setEnabled(has);
    btnAapningstid->setEnabled(has);
    if (pcInternkunde->currentWidget() == tsRegnskap)
        ShowRegnskapsenhet();
}

// System 5 is posted to a client with its interface; the others to an export folder.
void TfraInternkunde::ShowRegnskapssystem()
{
    if (!lblClientPath)
        return; // "Regnskap" is not made yet
    TDataSet* d = model->qryTilRegnskap;
    const QVariant rs = d->Active() && (!d->IsEmpty() || d->State() == TDataSetState::dsInsert)
                            ? d->FieldByName(QStringLiteral("Itr_Rs_ID"))->Value()
                            : QVariant();
    const bool chosen = !rs.isNull() && rs.isValid();
    const bool client = chosen && rs.toInt() == 5;
    lblClientPath->setText(client ? QStringLiteral("Klient") : QStringLiteral("Eksportkatalog"));
    lblClientPath->setVisible(chosen);
    edtItr_Navn->setVisible(client);
    edtItr_Bapi->setVisible(client);
    if (QLabel* bapi = FBapiLabel)
        bapi->setVisible(client);
    FKatalogRow->setVisible(chosen && !client);
    if (FKatalogLabel)
        FKatalogLabel->setVisible(chosen && !client);
}

void TfraInternkunde::ShowRegnskapsenhet()
{
    if (!gbRegnskapsenhet)
        return;
    const QVariant ren = model->HasDepartment() ? model->tblInternkunde->FieldByName(QStringLiteral("Ik_Ren_Id"))->Value() : QVariant();
    gbRegnskapsenhet->setVisible(!ren.isNull());
    TDataSet* units = model->qryRegnskapsenhet;
    if (ren.isNull() || !units->Active() || !units->Locate(QStringLiteral("Ren_ID"), ren))
        return;
    lblRenOrgNr->setText(units->FieldByName(QStringLiteral("Ren_OrgNr"))->AsString());
    lblRenFakturamottaker->setText(units->FieldByName(QStringLiteral("Fakturamottaker"))->AsString());
    lblRenValuta->setText(units->FieldByName(QStringLiteral("Vu_Navn"))->AsString());
    lblRenVakt->setText(units->FieldByName(QStringLiteral("Vakt_Navn"))->AsString());
}

void TfraInternkunde::ShowLogos()
{
    if (!imgLiteLogo)
        return;
    for (TDataSet* d : {model->qryLogo1, model->qryLogo2})
        if (model->HasDepartment())
            model->Need(d);
    const auto show = [](QLabel* image, const QByteArray& bytes) {
        QPixmap picture;
        if (!bytes.isEmpty() && picture.loadFromData(bytes))
            image->setPixmap(picture.scaled(128, 128, Qt::KeepAspectRatio));
        else
            image->clear();
    };
    show(imgLiteLogo, model->Logo(1));
    show(imgStorLogo, model->Logo(2));
}

void TfraInternkunde::ShowPageOf(const QString& page, const QString& widget)
{
    if (QWidget* p = pcInternkunde->findChild<QWidget*>(page))
        pcInternkunde->setCurrentWidget(p);
    if (QWidget* w = findChild<QWidget*>(widget); w && w->isVisible() && w->isEnabled())
        w->setFocus();
}

// --- commands ------------------------------------------------------------------------------

void TfraInternkunde::TillMenuShown()
{
    if (!pmMain)
        return;
    const bool till = model->HasTill();
    pmiSlettKasse->setEnabled(till);
    pmiOstrelPOSfunksjoner->setEnabled(till);
    pmiSettPassord->setEnabled(till);
    pmiTekniskinformasjon->setEnabled(till);
    pmiNyKasse->setEnabled(model->HasDepartment());
    // The synchronisation's till functions show once their window exists.
    pmiOstrelPOSfunksjoner->setVisible(TDialogRegistry::Contains(QString::fromLatin1(kOstrelPosFunksjonerClass)));
}

void TfraInternkunde::OstrelPosFunksjoner()
{
    model->CheckTillForFunctions();
    TDialogRegistry::Run(QString::fromLatin1(kOstrelPosFunksjonerClass), this);
}

void TfraInternkunde::SettPassord()
{
    if (!model->HasTill())
        return;
    const std::optional<QString> password =
        Dialogs().Input(QStringLiteral("Passord"),
                        QStringLiteral("Nytt passord for kasse %1 (tomt fjerner passordet):")
                            .arg(model->qryKasse->FieldByName(QStringLiteral("Ikk_Kassenummer"))->AsString()),
                        QString(), true);
    if (password)
        model->SettPassord(*password);
}

void TfraInternkunde::TekniskInformasjon()
{
    if (!model->HasTill())
        return;
    if (model->qryKasse->State() != TDataSetState::dsBrowse)
        model->qryKasse->Post();
    std::unique_ptr<TfrmOstrelPosTeknisk> dialog(CreateForm<TfrmOstrelPosTeknisk>(this));
    dialog->Execute(model->KuId(), model->qryKasse->FieldByName(QStringLiteral("Ikk_Kassenummer"))->AsString().trimmed());
    model->qryKasse->Refresh();
}

void TfraInternkunde::Aapningstider()
{
    std::unique_ptr<TAapningstidForm> dialog(CreateForm<TAapningstidForm>());
    if (dialog->Execute(model->KuId()))
        dialog->SaveAapningstid();
}

void TfraInternkunde::InternettButikk()
{
    std::unique_ptr<QWidget> dialog(TPartRegistry::Create(QString::fromLatin1(kInternetInnstillClass), this));
    if (auto* settings = dynamic_cast<IExecuteByKey*>(dialog.get()))
        settings->Execute(model->KuId());
}

void TfraInternkunde::LoadLogo(int type)
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Velg logo"), QString(),
                                                      QStringLiteral("Bilder (*.png *.jpg *.jpeg *.bmp)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Kan ikke lese filen %1: %2").arg(path, file.errorString()));
    model->SetLogo(type, file.readAll());
    ShowLogos();
}

// The file goes where the user says; the setup file's lines head it.
void TfraInternkunde::LagKasseKonfFil()
{
    QFileDialog dialog(this, QStringLiteral("Oppgi navn og plassering til konfigurasjonsfilen"));
    dialog.setObjectName(QStringLiteral("dlgKasseKonfFil"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("TXT"));
    dialog.setNameFilter(QStringLiteral("Tekst filer (*.TXT)"));
    dialog.selectFile(QStringLiteral("Kasse.txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    model->LagKasseKonfFil(dialog.selectedFiles().first());
}
