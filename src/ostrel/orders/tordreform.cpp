#include "tordreform.h"

#include "ui_tordreform.h"

#include "effektuering.h"
#include "ordrelaas.h"
#include "ordrelinjer.h"
#include "ordrestatus.h"
#include "tfrmcanbedelivered.h"
#include "tfrmleggvarepaaannenordre.h"
#include "tordreformrules.h"
#include "tordreheaderrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/formatfloat.h"
#include "core/transaction.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/faultcollector.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QKeyEvent>
#include <QDropEvent>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

using namespace ostrel::orders;
using ostrel::db::kMainConnection;
using ostrel::ui::FillLookupCombo;
using ostrel::ui::Guarded;

namespace {

// Every column of the order, the invoice number of its collective order, whether it has pick
// lists of the automated warehouse, and the price category's name. No rows until the base
// loads a window of orders by key.
const QString kOrdreSql = QStringLiteral(R"(select Ordre.*,
       case when (Ordre.Or_Status & 8) = 8 and Ordre.Or_Fakturanummer is null
            then (select min(s.Or_Fakturanummer) from Ordre s where s.Or_ID = Ordre.Or_Or_Id) end as Or_Fakturanummer2,
       exists (select 1 from EwcsPlukkliste p where p.Ewcs_Pl_Original_Or_Id = Ordre.Or_ID) as AutoPlukk,
       exists (select 1 from Ordre s where s.Or_Or_Id = Ordre.Or_ID and s.Or_ID <> Ordre.Or_ID) as HarSamlede,
       pk.Pi_Navn as Priskategoritekst, pk.Pi_InklMva as PriskategoriInklMva, ik.Ik_MaksPalleHoyde
from Ordre
left join Priskategori pk on pk.Pi_ID = Ordre.Or_Pi_ID
left join Internkunde ik on ik.Ik_Ku_ID = Ordre.Or_Ku_ID
where 1=2
order by Ordre.Or_ID)");

// The order and every order collected into it.
const QString kOrdreOgSamlede =
    QStringLiteral("any(array(select cast(:Or_ID as integer) union all select o.Or_ID from Ordre o where o.Or_Or_Id = :Or_ID))");

const QString kOrdrelinjeSql =
    QStringLiteral("select Ordrelinje.*\nfrom Ordrelinje\nwhere Ol_Or_ID = %1\norder by Ol_ID desc").arg(kOrdreOgSamlede);

const QString kKundeSql = QStringLiteral(R"(select Kunde.*, Poststed.*, Internkunde.Ik_Avdelingsnummer
from Kunde
left join Poststed on Po_ID = Ku_Po_ID and Po_La_ID = Ku_La_ID
left join Internkunde on Ik_Ku_ID = Ku_ID
where Ku_ID = :Or_Ku_ID)");

const QString kFraKundeSql = QStringLiteral(R"(select k.Ku_Pi_ID, ik.Ik_Ku_ID, k.Ku_ID, k.Ku_Navn, k.Ku_Adresse1, k.Ku_Adresse2,
       ik.Ik_Avdelingsnummer, p.Po_Navn
from Internkunde ik
join Kunde k on k.Ku_ID = ik.Ik_Ku_ID
left join Poststed p on p.Po_ID = k.Ku_Po_ID and p.Po_La_ID = k.Ku_La_ID
order by ik.Ik_Avdelingsnummer)");

const QStringList kSummer = {QStringLiteral("SumEksMva"),        QStringLiteral("SumMva"),
                             QStringLiteral("SumMvaFritt"),      QStringLiteral("SumMvaPliktig"),
                             QStringLiteral("SumInklMva"),       QStringLiteral("SumBestiltEksMva"),
                             QStringLiteral("SumBestiltMva"),    QStringLiteral("SumBestiltMvaFritt"),
                             QStringLiteral("SumBestiltMvaPliktig"), QStringLiteral("SumBestiltInklMva"),
                             QStringLiteral("SumLevertEksMva"),  QStringLiteral("SumLevertMva"),
                             QStringLiteral("SumLevertMvaFritt"), QStringLiteral("SumLevertMvaPliktig"),
                             QStringLiteral("SumLevertInklMva")};

QString TotalSql(const QString& view)
{
    QStringList cols;
    for (const QString& s : kSummer)
        cols << QStringLiteral("coalesce(sum(%1), 0) as %1").arg(s);
    return QStringLiteral("select %1\nfrom %2\nwhere vOl_Or_Id = %3").arg(cols.join(QStringLiteral(", ")), view, kOrdreOgSamlede);
}

// Volume (dm³), net and gross weight (kg) of the order's lines: the delivered quantity, the
// ordered one while nothing is delivered.
const QString kDimensjonerSql = QStringLiteral(R"(select
  round(coalesce(sum(case when v.Va_StableVare = 1 then ceiling(x.q / x.n) else x.q / x.n end
                     * coalesce(d.Vd_Dpak_h * d.Vd_Dpak_b * d.Vd_Dpak_l, d.Vd_h_kartong * d.Vd_b_kartong * d.Vd_l_kartong,
                                d.Vd_h * d.Vd_b * d.Vd_l)), 0) / 1000, 1) as Volum,
  coalesce(sum(coalesce(d.Vd_Nettovekt, 0) * x.q), 0) / 1000.0 as NettoVekt,
  coalesce(sum(coalesce(d.Vd_BruttoVekt, 0) * x.q), 0) / 1000.0 as BruttoVekt
from Ordrelinje l
join Vare v on v.Va_ID = l.Ol_Va_ID
join VareDimensjoner d on d.Vd_Va_ID = l.Ol_Va_ID
cross join lateral (select coalesce(nullif(l.Ol_Levert, 0), l.Ol_Bestilt) as q,
                           nullif(case when coalesce(d.Vd_Dpak_l, 0) = 0 then v.Va_MengdePrKartong else v.Va_AntPrEnhet end, 0) as n) x
where l.Ol_Or_ID = :Or_ID)");

QString Penger(const TField* f)
{
    return ostrel::FormatFloat(QStringLiteral("#,##0.00"), f ? f->AsCurrency() : TCurrency());
}

std::optional<int> OptInt(const QVariant& v)
{
    if (v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const int i = v.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(i) : std::nullopt;
}

QVariant Setting(const char* column)
{
    return dmDataModul ? dmDataModul->SettingValue(QString::fromLatin1(column)) : QVariant();
}

QString Firmanavn()
{
    return Setting("In_Firmanavn").toString();
}

bool Halvmark()
{
    return HalvmarkInstallasjon(Firmanavn());
}

// The main window's current department, -1 when none.
int AktivAvdeling()
{
    return TApplicationContext::Instance().MainServices().LoginFacts().Ik_Ku_ID;
}

} // namespace

TOrdreForm::TOrdreForm() : ui(new Ui::TOrdreForm)
{
    SetupForm(*ui);
    const QList<TDataSet*> sets = BuildDataSets(
        this, {{.Name = "Ordre",
                .SQL = kOrdreSql,
                .UpdatingTable = "Ordre",
                .KeyFields = {"Or_ID"},
                .ReadOnlyFields = {"Or_Fakturanummer2", "AutoPlukk", "HarSamlede", "Priskategoritekst",
                                   "PriskategoriInklMva", "Ik_MaksPalleHoyde"},
                .DeleteSQL = "select dbo.SlettOrdre(:Old_Or_ID)",
                .Events = {.BeforeEdit = [this](TDataSet&) { OrdreBeforeEdit(); },
                           .BeforePost = [this](TDataSet&) { OrdreBeforePost(); },
                           .AfterPost = [this](TDataSet&) { OrdreAfterPost(); },
                           .BeforeCancel = [this](TDataSet&) { OrdreBeforeCancel(); },
                           .AfterCancel = [this](TDataSet&) { OrdreAfterCancel(); },
                           .BeforeDelete = [this](TDataSet&) { OrdreBeforeDelete(); },
                           .OnNewRecord = [this](TDataSet&) { OrdreNewRecord(); },
                           .AfterScroll = [this](TDataSet&) { OrdreAfterScroll(); }}},
               [this] {
                   TDataSetDecl d = ostrel::orders::OrdrelinjeDataSet();
                   d.Master = "Ordre";
                   d.MasterFields = {"Or_ID"};
                   d.Events.BeforeInsert = [this](TDataSet&) { EnsureOrdreEdit(); };
                   d.Events.BeforeEdit = [this](TDataSet&) { EnsureOrdreEdit(); };
                   d.Events.BeforeDelete = [this](TDataSet&) { EnsureOrdreEdit(); };
                   return d;
               }(),
               {.Name = "Kunde", .SQL = kKundeSql, .Master = "Ordre", .MasterFields = {"Or_Ku_ID"}},
               {.Name = "FraKunde", .SQL = kFraKundeSql},
               {.Name = "Total", .SQL = TotalSql(QStringLiteral("vOrdreSUM")), .Master = "Ordre", .MasterFields = {"Or_ID"}},
               {.Name = "TotalValuta",
                .SQL = TotalSql(QStringLiteral("vOrdreSUMValuta")),
                .Master = "Ordre",
                .MasterFields = {"Or_ID"}},
               {.Name = "qryStatusFortolling",
                .SQL = "select 'Fortollet ' || to_char(Oksd_InsDato, 'DD.MM.YY') || ' av ' || coalesce(Oksd_InsBruker, '') "
                       "as Or_Statustekst\nfrom OrdreKSD\nwhere Oksd_Or_Id = :Or_ID",
                .Master = "Ordre",
                .MasterFields = {"Or_ID"}},
               {.Name = "qryKampanje", .SQL = "select Ka_ID, Ka_Beskrivelse from Kampanje where Ka_Aktiv = 1 order by Ka_ID desc"},
               {.Name = "qryDimensjoner", .SQL = kDimensjonerSql},
               {.Name = "qryRekvisisjon",
                .SQL = "select Rekv_Id, Rekv_Navn from Rekvisisjon where Rekv_Ku_Id = :Or_Ku_ID order by Rekv_Navn"},
               {.Name = "qrySalgskanal", .SQL = "select Sk_Id, Sk_Navn from Salgskanal order by Sk_Navn"},
               // Its master is set where it is used: elsewhere it stays closed.
               {.Name = "OrdreLevering",
                .SQL = "select * from Ordrelevering where Od_Or_ID = :Or_ID",
                .UpdatingTable = "Ordrelevering",
                .KeyFields = {"Od_Or_ID"},
                .Events = {.BeforeInsert = [this](TDataSet&) { OrdreLeveringBeforeInsert(); },
                           .BeforeEdit = [this](TDataSet&) { OrdreIntoEdit(); },
                           .BeforePost = [this](TDataSet&) { OrdreLeveringBeforePost(); },
                           .OnNewRecord = [this](TDataSet&) { OrdreLeveringNewRecord(); }}}});
    Ordre = sets[0];
    Ordre->AfterRefresh = [this](TDataSet&) { OrdreAfterRefresh(); };
    Ordrelinje = sets[1];
    Kunde = sets[2];
    FraKunde = sets[3];
    Total = sets[4];
    TotalValuta = sets[5];
    qryStatusFortolling = sets[6];
    qryKampanje = sets[7];
    qryDimensjoner = sets[8];
    qryRekvisisjon = sets[9];
    qrySalgskanal = sets[10];
    OrdreLevering = sets[11];
    for (const auto& [felt, tekst] : {std::pair{"Od_Leveringssted", "Leveringssted"}, std::pair{"Od_TidStart", "Fra"},
                                      std::pair{"Od_Navn", "Navn"}}) {
        TField* f = OrdreLevering->DeclareField(QString::fromLatin1(felt));
        f->Required = true;
        f->DisplayLabel = QString::fromUtf8(tekst);
    }
    for (int status = 0; status < OrdreleveringStatuser().size(); ++status)
        ui->cbOd_Status->addItem(OrdreleveringStatuser().at(status), status);
    FLaas = std::make_unique<ostrel::orders::TOrdreLaas>(kMainConnection);
    // However an edit ends (also when the dataset is closed under it), the lock goes with it;
    // a save gives it back once its transaction is committed.
    connect(Ordre, &TDataSet::stateChanged, this, Guarded([this] {
                if (!Editing() && !FSaveTx)
                    FrigiLaas();
            }));
    Ordrelinje->AfterOpen = [this, tidligere = Ordrelinje->AfterOpen](TDataSet& d) {
        if (tidligere)
            tidligere(d);
        if (TField* f = d.FindField(QStringLiteral("Ol_Plukket"))) {
            f->DisplayLabel = QStringLiteral("Plukket");
            f->Visible = EwcsReplenishMode();
        }
        // Pack quantities and pickers are kept only by the pack-quantity installations.
        for (const char* felt : {"Va_AntPrEnhet", "Ol_PlukketAv"})
            if (TField* f = d.FindField(QString::fromLatin1(felt)))
                f->Visible = PakkeAntallInstallasjon;
        for (const auto& [felt, tekst] : {std::pair{"Olk_Opptalt", "Opptalt"}, std::pair{"Olk_Solgt", "Solgt"},
                                          std::pair{"Olk_Retur", "Retur"}})
            if (TField* f = d.FindField(QString::fromLatin1(felt)))
                f->DisplayLabel = QString::fromLatin1(tekst);
        SettKommisjonKolonner();
    };
    SetDescription({.MainDataSet = "Ordre", .MainTable = "Ordre", .IdFieldname = "Or_ID", .LookupFieldname = "Or_ID",
                    .Windowed = true, .ArticleNumbers = true, .KeptGridViews = {"viewOrdrelinje"}});
    // The order's sum in its currency is not shown: the totals panel has it.
    ui->lblOrdrebelop->setVisible(false);
    ui->dbtOrdreSumValuta->setVisible(false);

    // Field rules of the header.
    const auto rule = [this](const char* field, void (TOrdreForm::*handler)()) {
        Ordre->DeclareField(QString::fromLatin1(field))->OnChange = [this, handler](TField&) {
            if (!FSetter)
                (this->*handler)();
        };
    };
    rule("Or_Ku_ID", &TOrdreForm::OrdreOr_Ku_IDChange);
    rule("Or_Eier_Ik_Ku_ID", &TOrdreForm::OrdreOr_Eier_Ik_Ku_IDChange);
    rule("Or_Le_Id", &TOrdreForm::OrdreOr_Le_IdChange);
    rule("Or_Pi_ID", &TOrdreForm::OrdreOr_Pi_IDChange);
    rule("Or_Vu_ID", &TOrdreForm::OrdreOr_Vu_IDChange);
    rule("Or_MvaBeregnes", &TOrdreForm::OrdreOr_MvaBeregnesChange);
    rule("Or_Lb_ID", &TOrdreForm::OrdreOr_Lb_IDChange);
    rule("Or_OverstyrPorto", &TOrdreForm::dbchOverstyrPortoPropertiesChange);
    rule("Or_Fra_Ik_Ku_ID", &TOrdreForm::OrdreOr_Fra_Ik_Ku_IDChange);

    // Lookups.
    const QString avdelinger = QStringLiteral(
        "select ik.Ik_Ku_ID, concat_ws('  ', ik.Ik_Avdelingsnummer, k.Ku_Adresse1) from Internkunde ik "
        "join Kunde k on k.Ku_ID = ik.Ik_Ku_ID order by ik.Ik_Avdelingsnummer");
    FillLookupCombo(ui->DBLookupComboBox1, avdelinger);
    FillLookupCombo(ui->dbcbOr_Fra_Ik_Ku_ID, avdelinger);
    FillLookupCombo(ui->lcLeverandor, QStringLiteral("select Le_ID, Le_Navn from Leverandor order by Le_Navn"));
    FillLookupCombo(ui->dblcValuta, QStringLiteral("select Vu_ID, Vu_ID from Valuta order by Vu_ID"));
    const QString ansatte = QStringLiteral("select An_ID, concat_ws('  ', An_ID, An_Navn) from Ansatt order by An_ID");
    FillLookupCombo(ui->DBLookupComboBox2, ansatte);
    FillLookupCombo(ui->cxDBLookupComboBox3, ansatte);
    FillLookupCombo(ui->lcInternkundeAnsatt,
                    QStringLiteral("select Ika_ID::text, Ika_Navn from InternkundeAnsatt order by Ika_Navn"));
    FillLookupCombo(ui->cbOrdretype, QStringLiteral("select Ort_ID, Ort_Navn from Ordretype order by Ort_ID"), {}, false);
    FillLookupCombo(ui->cbOrdretypeEx, QStringLiteral("select Ortex_ID, Ortex_Navn from OrdreTypeEx order by Ortex_ID"));
    FillLookupCombo(ui->DBLookupComboBox4, QStringLiteral("select Bb_ID, Bb_Navn from Betalingsbetingelse order by Bb_Navn"));
    FillLookupCombo(ui->DBLookupComboBox5, QStringLiteral("select Lb_ID, Lb_Navn from Leveringsbetingelse order by Lb_Navn"));
    FillLookupCombo(ui->dblcLand, QStringLiteral("select La_ID, La_Navn from Land order by La_Navn"));
    FillLookupCombo(ui->cxDBLookupComboBox5, QStringLiteral("select Kav_Id, Kav_Navn from KundeAvtale order by Kav_Navn"));
    FillLookupCombo(ui->cxDBLookupComboBox1, QStringLiteral("select Pkt_ID, Pkt_Navn from Prosjekt order by Pkt_Navn"));

    // Menus and commands.
    dxbmOrdre = new QMenuBar(this);
    dxbmOrdre->setObjectName(QStringLiteral("dxbmOrdre"));
    ui->layOrdreForm->insertWidget(0, dxbmOrdre);
    Ordre1 = dxbmOrdre->addMenu(QStringLiteral("Ordre"));
    Ordre1->setObjectName(QStringLiteral("Ordre1"));
    const auto action = [this](QMenu* menu, const char* name, const QString& caption, const QKeySequence& keys = {}) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        if (menu)
            menu->addAction(a);
        return a;
    };
    StatusEndringmnuItem = action(Ordre1, "StatusEndringmnuItem", QStringLiteral("Endre ordre til tilbud"));
    actiEffektuer = action(Ordre1, "actiEffektuer", QStringLiteral("Effektuer"), QKeySequence(Qt::CTRL | Qt::Key_E));
    actiFocusOr_Porto = action(Ordre1, "actiFocusOr_Porto", QStringLiteral("Gå til porto felt"), QKeySequence(Qt::CTRL | Qt::Key_R));
    actiSkjulOrdredetaljer = action(Ordre1, "actiSkjulOrdredetaljer", QStringLiteral("Skjul ordredetaljer"), QKeySequence(Qt::Key_F7));
    // Toggles kept per user; those of the line grid's other tools are read by them.
    const auto toggle = [&](QMenu* menu, const char* name, const QString& caption, bool on) {
        QAction* a = action(menu, name, caption);
        a->setCheckable(true);
        a->setChecked(on);
        return a;
    };
    dxBtnVisOrdrelinjeFooter = toggle(Ordre1, "dxBtnVisOrdrelinjeFooter", QStringLiteral("Vis ordrelinje totaler"), true);
    dxBtnReklamasjonVedRetur =
        toggle(Ordre1, "dxBtnReklamasjonVedRetur", QStringLiteral("Oppgi reklamasjonsdetaljer ved retur"), false);
    dxBtnUthevTomReolVare = toggle(nullptr, "dxBtnUthevTomReolVare", QStringLiteral("Uthev linjer med tomme plukk reoler"), false);
    mmiVisInfo = toggle(nullptr, "mmiVisInfo", QStringLiteral("Vis infofelt"), false);
    actiMatrise = toggle(nullptr, "actiMatrise", QStringLiteral("Matrise"), false);
    pmiMiljoGebyrEgenKolonne = toggle(nullptr, "pmiMiljoGebyrEgenKolonne", QStringLiteral("Vis miljøgebyr som egen kolonne"), false);
    connect(StatusEndringmnuItem, &QAction::triggered, this, Guarded([this] { EndreStatus(); }));
    connect(actiFocusOr_Porto, &QAction::triggered, this, Guarded([this] { actiFocusOr_PortoExecute(); }));
    connect(actiSkjulOrdredetaljer, &QAction::triggered, this, [this] {
        const bool hide = ui->pcOrdre->isVisible();
        ui->pcOrdre->setVisible(!hide);
        ui->pnlBunn->setVisible(!hide);
        dxbmOrdre->setVisible(!hide);
        if (hide)
            ui->viewOrdrelinje->setFocus();
    });
    connect(dxBtnVisOrdrelinjeFooter, &QAction::toggled, this, [this](bool on) {
        if (QWidget* footer = ui->viewOrdrelinje->Footer())
            footer->setVisible(on);
    });
    connect(Ordre1, &QMenu::aboutToShow, this, [this] {
        const int status = Val("Or_Status").toInt();
        StatusEndringmnuItem->setText(TilbudEndringCaption(status));
        StatusEndringmnuItem->setEnabled(Ordre->Active() && !Ordre->IsEmpty() && TilbudEndringEnabled(status));
    });
    ui->EffektuerBtn->addAction(actiEffektuer);
    connect(ui->EffektuerBtn, &QPushButton::clicked, actiEffektuer, &QAction::trigger);
    connect(actiEffektuer, &QAction::triggered, this, Guarded([this] { actiEffektuerExecute(); }));

    // The line grid's menu.
    pmOrdrelinje = new QMenu(this);
    pmOrdrelinje->setObjectName(QStringLiteral("pmOrdrelinje"));
    OppdaterPriser = action(pmOrdrelinje, "OppdaterPriser", QStringLiteral("Oppdater priser"));
    pmiKopierRabattTilAlleLinjer = action(pmOrdrelinje, "pmiKopierRabattTilAlleLinjer", QStringLiteral("Kopier rabatt til alle linjer"));
    actiOppgiPrisValuta = action(pmOrdrelinje, "actiOppgiPrisValuta", QStringLiteral("Oppgi pris i valuta"));
    dxBtnSettLevertLikBestilt = action(pmOrdrelinje, "dxBtnSettLevertLikBestilt", QStringLiteral("Sett levert lik bestilt antall"));
    dxWarningOnNegBeholdning = action(pmOrdrelinje, "dxWarningOnNegBeholdning", QStringLiteral("Vis advarsel når varen ikke er på lager"));
    dxWarningOnNegBeholdning->setCheckable(true);
    const auto linjekommando = [this](QAction* a, void (ostrel::orders::TOrdrelinjeRegler::*kommando)()) {
        connect(a, &QAction::triggered, this, Guarded([this, kommando] {
                    if (Linjeregler && Ordre->Active() && !Ordre->IsEmpty())
                        (Linjeregler.get()->*kommando)();
                }));
    };
    linjekommando(OppdaterPriser, &ostrel::orders::TOrdrelinjeRegler::OppdaterPriser);
    linjekommando(pmiKopierRabattTilAlleLinjer, &ostrel::orders::TOrdrelinjeRegler::KopierRabattTilAlleLinjer);
    linjekommando(actiOppgiPrisValuta, &ostrel::orders::TOrdrelinjeRegler::OppgiPrisIValuta);
    linjekommando(dxBtnSettLevertLikBestilt, &ostrel::orders::TOrdrelinjeRegler::SettLevertLikBestilt);
    pmiGrupperSesong = action(pmOrdrelinje, "pmiGrupperSesong", QStringLiteral("Gruppèr linjene på sesong"));
    pmiGrupperSesong->setCheckable(true);
    connect(pmiGrupperSesong, &QAction::toggled, this, Guarded([this](bool on) { GrupperPaaSesong(on); }));
    // Administrators arrange the line grid's columns for everybody's layout.
    pmiTilpassKolonner = action(pmOrdrelinje, "pmiTilpassKolonner", QStringLiteral("Tilpass kolonner..."));
    connect(pmiTilpassKolonner, &QAction::triggered, this, Guarded([this] { ui->viewOrdrelinje->CustomizeColumns(); }));
    ui->viewOrdrelinje->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->viewOrdrelinje, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmOrdrelinje->popup(ui->viewOrdrelinje->viewport()->mapToGlobal(p)); });

    // The line commands.
    auto* tbOrdrelinje = new QToolBar(this);
    tbOrdrelinje->setObjectName(QStringLiteral("tbOrdrelinje"));
    actiNew = action(nullptr, "actiNew", QStringLiteral("Ny"));
    actiDelete = action(nullptr, "actiDelete", QStringLiteral("Slett"));
    actiFirst = action(nullptr, "actiFirst", QStringLiteral("Første"));
    actiLast = action(nullptr, "actiLast", QStringLiteral("Siste"));
    tbOrdrelinje->addActions({actiNew, actiDelete, actiFirst, actiLast});
    ui->layOrdreForm->insertWidget(ui->layOrdreForm->indexOf(ui->dbgOrdrelinje), tbOrdrelinje);
    ByggVareInfo();
    connect(actiNew, &QAction::triggered, this, Guarded([this] { Ordrelinje->Append(); }));
    connect(actiDelete, &QAction::triggered, this, Guarded([this] { Ordrelinje->Delete(); }));
    connect(actiFirst, &QAction::triggered, this, Guarded([this] { Ordrelinje->First(); }));
    connect(actiLast, &QAction::triggered, this, Guarded([this] { Ordrelinje->Last(); }));
    connect(Ordrelinje, &TDataSet::dataReset, this, [this] { LinjeKommandoer(); });
    connect(Ordrelinje, &TDataSet::stateChanged, this, [this] { LinjeKommandoer(); });
    connect(Ordrelinje, &TDataSet::rowInserted, this, [this] { LinjeKommandoer(); });
    connect(Ordrelinje, &TDataSet::rowRemoved, this, [this] { LinjeKommandoer(); });

    // The order number and the header's popup: the orders that credit or are credited by this
    // one, and the order holding the external invoice.
    pmKreditReferanse = new QMenu(this);
    pmKreditReferanse->setObjectName(QStringLiteral("pmKreditReferanse"));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->wwDBEdit2, ui->wwDBEdit1, ui->DBLookupComboBox4, ui->DBLookupComboBox5,
                                                       ui->DBEdit2, ui->DBEdit3}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, Guarded([this, w](const QPoint& p) {
                    ByggKreditReferanseMeny();
                    pmKreditReferanse->popup(w->mapToGlobal(p));
                }));
    }

    // The customer's popup: "Åpne kunde", "Vis kundeliste", "Skjul ordredetaljer".
    pmKunde = new QMenu(this);
    pmKunde->setObjectName(QStringLiteral("pmKunde"));
    miApneKunde = pmKunde->addAction(QStringLiteral("Åpne kunde"));
    miApneKunde->setObjectName(QStringLiteral("miApneKunde"));
    pmiVisKundeListe = pmKunde->addAction(QStringLiteral("Vis kundeliste"));
    pmiVisKundeListe->setObjectName(QStringLiteral("pmiVisKundeListe"));
    pmiVisKundeListe->setCheckable(true);
    pmKunde->addAction(actiSkjulOrdredetaljer);
    connect(miApneKunde, &QAction::triggered, this, Guarded([this] {
                if (const std::optional<int> ku = IntOf("Or_Ku_ID"))
                    TApplicationContext::Instance().MDILocate(QStringLiteral("TKundeForm"), *ku);
            }));
    connect(pmiVisKundeListe, &QAction::toggled, this, Guarded([this](bool on) { ViserKundeliste(on); }));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->Or_Ku_IdEdit, ui->dbKu_Navn, ui->gbKunde, ui->Or_Eier_Ik_Ku_ID,
                                                       ui->DBLookupComboBox1, ui->FraKundeNrDBEdit, ui->dbcbOr_Fra_Ik_Ku_ID}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& p) { pmKunde->popup(w->mapToGlobal(p)); });
    }
    ui->lcKunde->setVisible(false);
    ui->DBLookupComboBox3->installEventFilter(this);
    // A customer dragged from a grid (a search result, a list) is dropped on the number.
    ui->Or_Ku_IdEdit->setAcceptDrops(true);
    ui->Or_Ku_IdEdit->installEventFilter(this);
    // The information box takes what room is left beside the header; it sets no minimum width.
    ui->gbInfo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // Number edits: the value is taken when the user leaves the edit.
    connect(ui->Or_Ku_IdEdit, &QLineEdit::editingFinished, this, Guarded([this] { KundeNrEntered(); }));
    connect(ui->Or_Eier_Ik_Ku_ID, &QLineEdit::editingFinished, this, Guarded([this] {
                EierNrEntered();
                FraKundeNrDBEditExit();
            }));
    connect(ui->FraKundeNrDBEdit, &QLineEdit::editingFinished, this, Guarded([this] { FraKundeNrDBEditExit(); }));
    connect(ui->pcOrdre, &QTabWidget::currentChanged, this, Guarded([this] { cxpcGenericTopChange(); }));

    connect(Ordre, &TDataSet::recordChanged, this, Guarded([this] { OrdreDSDataChange(); }));
    connect(Ordre, &TDataSet::currentChanged, this, Guarded([this] { OrdreDSDataChange(); }));
    connect(Ordre, &TDataSet::stateChanged, this, Guarded([this] { OrdreDSDataChange(); }));
    connect(Ordre, &TDataSet::dataReset, this, Guarded([this] { OrdreDSDataChange(); }));
    // The stock panel follows the current line.
    for (auto signal : {&TDataSet::currentChanged, &TDataSet::recordChanged})
        connect(Ordrelinje, signal, this, [this] { OrdrelinjeDSDataChange(); });
    connect(Ordrelinje, &TDataSet::dataReset, this, [this] { OrdrelinjeDSDataChange(); });
    connect(Total, &TDataSet::dataReset, this, [this] { ShowTotals(); });
    connect(TotalValuta, &TDataSet::dataReset, this, [this] { ShowTotals(); });
    connect(Kunde, &TDataSet::dataReset, this, [this] {
        const bool sperret = Kunde->Active() && !Kunde->IsEmpty() && Kunde->FieldByName(QStringLiteral("Ku_Sperret"))->AsBoolean();
        ui->dbKu_Navn->setStyleSheet(sperret ? QStringLiteral("color: red") : QString());
    });
}

TOrdreForm::~TOrdreForm()
{
    FSaveTx.reset();
    FLaas.reset();
}

void TOrdreForm::FrigiLaas()
{
    if (FLaas)
        FLaas->Frigi();
}

// --- helpers -----------------------------------------------------------------------------------

QVariant TOrdreForm::Val(const char* field) const
{
    if (!Ordre->Active() || (Ordre->IsEmpty() && Ordre->State() != TDataSetState::dsInsert))
        return {};
    const TField* f = Ordre->FindField(QString::fromLatin1(field));
    return f ? f->Value() : QVariant();
}

std::optional<int> TOrdreForm::IntOf(const char* field) const
{
    return OptInt(Val(field));
}

void TOrdreForm::Set(const char* field, const QVariant& value)
{
    Ordre->FieldByName(QString::fromLatin1(field))->SetValue(value);
}

void TOrdreForm::OrdreIntoEdit()
{
    if (Ordre->Active() && Ordre->State() == TDataSetState::dsBrowse && !Ordre->IsEmpty())
        Ordre->Edit();
}

bool TOrdreForm::Inserting() const
{
    return Ordre->State() == TDataSetState::dsInsert;
}

bool TOrdreForm::Editing() const
{
    return Ordre->State() == TDataSetState::dsInsert || Ordre->State() == TDataSetState::dsEdit;
}

QString TOrdreForm::Statustekst() const
{
    return OrdreStatusTekst(Val("Or_Status").toInt(), Inserting());
}

bool TOrdreForm::OrdreLaast() const
{
    return OrdreErLaast(Val("Or_Status").toInt(), CanEditAfterInvoiced);
}

void TOrdreForm::EnsureOrdreEdit()
{
    if (OrdreLaast()) {
        ShowInformation(kOrdrelinjeLaastTekst);
        Abort();
    }
}

bool TOrdreForm::EwcsReplenishMode() const
{
    const std::optional<int> autostore = OptInt(Setting("In_Autostore_Ik_Ku_Id"));
    return autostore && IntOf("Or_Til_Ik_Ku_ID") == autostore;
}

void TOrdreForm::OrderSearch(int orId)
{
    TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"), orId);
}

// --- creation, showing, closing -----------------------------------------------------------------

void TOrdreForm::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    CanEditAfterInvoiced = Setting("In_KanEndreFakturertOrdre").toInt() != 0;
    ostrel::orders::TOrdrelinjeOppsett linjer;
    linjer.Connection = kMainConnection;
    linjer.KanEndreEtterFakturert = CanEditAfterInvoiced;
    linjer.AdvarselVedNegativBeholdning = [this] { return dxWarningOnNegBeholdning->isChecked(); };
    // A saved or deleted line changes the sums: they are read again.
    linjer.OppdaterTotaler = [this] {
        if (Total->Active() || TotalValuta->Active())
            ReadTotals();
        ShowTotals();
    };
    linjer.LinjeLagret = [this] {
        FraktEtterLinje();
        // The weights shown follow the lines.
        if (ui->pcOrdre->currentWidget() == ui->tsFlereDetaljer || ui->pcOrdre->currentWidget() == ui->tsVektOgMaal)
            cxpcGenericTopChange();
    };
    linjer.Bruker = dmDataModul ? dmDataModul->CurrentUser() : QString();
    fBookingIsInstalled = dmDataModul && dmDataModul->IsBookingInstalled();
    linjer.BookingInstallert = fBookingIsInstalled;
    const QString firma = Firmanavn();
    PakkeAntallInstallasjon = firma.contains(QStringLiteral("Fennik")) || firma.contains(QStringLiteral("Tolvmar"));
    // One database of those installations keeps to its own quantities.
    linjer.PakkeAntall = PakkeAntallInstallasjon &&
                         TDataSet::SelectValue(kMainConnection, QStringLiteral("select current_database()")).toString() !=
                             QLatin1String("OstrelSverige");
    linjer.VelgAnnetLager = [this](int fraLager, const QString& vaId, TCurrency antall) {
        TfrmLeggVarePaaAnnenOrdre dlg(this);
        ostrel::orders::TAnnetLager svar;
        svar.Resultat = dlg.Execute(fraLager, vaId, antall);
        svar.Lager = dlg.ValgtLager();
        svar.Antall = dlg.Antall();
        return svar;
    };
    Linjeregler = std::make_unique<ostrel::orders::TOrdrelinjeRegler>(Ordre, Ordrelinje, linjer);
    pmiTilpassKolonner->setVisible(dmDataModul && dmDataModul->IsOstrelAdmin());
    FHovedVuId = TApplicationContext::Instance().MainServices().LoginFacts().Hoved_Vu_Id;
    if (FHovedVuId.isEmpty())
        FHovedVuId = Setting("In_Lokal_Vu_ID").toString();
    LesOppslag();
    TDataSet::OpenAll({FraKunde, qryKampanje});
    FillLookupCombo(ui->DBLookupComboBox3, *qryKampanje, QStringLiteral("Ka_ID"), QStringLiteral("Ka_Beskrivelse"));
    if (!Ordre->Active())
        Ordre->Open();
    ui->pcOrdre->setCurrentWidget(ui->tsOrdre);
    OrdreDSDataChange();
}

void TOrdreForm::OnSimpleForm()
{
    TfrmGenericMDIForm::OnSimpleForm();
    const bool full = !fSimpleForm;
    for (QWidget* w : std::initializer_list<QWidget*>{ui->lblKolliPaller, ui->lblMaksPallehoyde, ui->DBEdit6, ui->DBEdit4})
        w->setVisible(full);
    // The EDI status command, where the window has it.
    if (QAction* edi = findChild<QAction*>(QStringLiteral("dxBtnEdiBehandling")))
        edi->setVisible(full);
}

void TOrdreForm::FormShow()
{
    LesVindusinnstillinger();
    TfrmGenericMDIForm::FormShow();
    if (Halvmark())
        HalvmarkOppsett();
    else
        ui->pcOrdre->setTabVisible(ui->pcOrdre->indexOf(ui->tsLevering), false);
    SettValutaKolonner();
    ui->viewOrdrelinje->FullCollapse();
}

// Halvmark installations: the delivery details sit on the record page under the order box,
// across the customer column and the order box, with the work list (the order's project) in
// them; the customer and reference boxes stand in one column beside the order box. The pages
// "Levering" and "Flere detaljer" are hidden.
void TOrdreForm::HalvmarkOppsett()
{
    if (ui->gbLeveringsdetaljer->parentWidget() == ui->tsOrdre)
        return; // shown before
    delete ui->tsOrdre->layout(); // the widgets stay, children of the page
    auto* lay = new QGridLayout(ui->tsOrdre);
    lay->setObjectName(QStringLiteral("layOrdreHalvmark"));
    lay->setVerticalSpacing(2);
    auto* venstre = new QVBoxLayout;
    venstre->setSpacing(2);
    venstre->addWidget(ui->gbKunde);
    venstre->addWidget(ui->GroupBox4);
    venstre->addStretch();
    lay->addLayout(venstre, 0, 0);
    lay->addWidget(ui->GroupBox3, 0, 1);
    lay->addWidget(ui->gbInfo, 0, 2, 2, 1);
    lay->addWidget(ui->gbLeveringsdetaljer, 1, 0, 1, 2);
    lay->setColumnStretch(2, 1);
    auto* detaljer = static_cast<QGridLayout*>(ui->gbLeveringsdetaljer->layout());
    ui->lblOrdre37->setText(QStringLiteral("Arbeidsliste"));
    detaljer->addWidget(ui->lblOrdre37, 5, 2);
    detaljer->addWidget(ui->cxDBLookupComboBox1, 5, 3);
    ui->lblOd_Leveringssted->setText(QStringLiteral("Merknader"));
    ui->lblOd_Fritekst1->setText(QStringLiteral("Formål"));
    ui->lblOd_Fritekst2->setText(QStringLiteral("Gjesteliste"));
    for (QWidget* side : {ui->tsLevering, ui->tsFlereDetaljer})
        ui->pcOrdre->setTabVisible(ui->pcOrdre->indexOf(side), false);
    ui->pcOrdre->setCurrentWidget(ui->tsOrdre);
    ui->pcOrdre->setFixedHeight(std::max(350, ui->pcOrdre->minimumSizeHint().height()));
    OrdreLevering->SetMaster(Ordre, {QStringLiteral("Or_ID")});
    LesOrdreLevering(Inserting() ? QVariant() : Val("Or_ID"));
}

// The delivery details of that order; none for an order not yet saved.
void TOrdreForm::LesOrdreLevering(const QVariant& orId)
{
    OrdreLevering->Close();
    OrdreLevering->ParamByName(QStringLiteral("Or_ID")).SetValue(orId.isNull() || !orId.isValid() ? QVariant(-1) : orId);
    OrdreLevering->Open();
}

// A new order is saved first: its delivery details need it. Details of a saved order are a
// change of the order.
void TOrdreForm::OrdreLeveringBeforeInsert()
{
    if (Inserting())
        Ordre->Post();
    OrdreIntoEdit();
}

void TOrdreForm::OrdreLeveringNewRecord()
{
    OrdreLevering->FieldByName(QStringLiteral("Od_Or_ID"))->SetValue(Val("Or_ID"));
    OrdreLevering->FieldByName(QStringLiteral("Od_Status"))->SetValue(0);
}

void TOrdreForm::OrdreLeveringBeforePost()
{
    const QString nekt = OrdreleveringLagreNekt(OrdreLevering->FieldByName(QStringLiteral("Od_Status"))->AsInteger(),
                                                !Val("Or_Pkt_ID").isNull());
    if (!nekt.isEmpty())
        throw Exception(nekt);
}

bool TOrdreForm::FormCloseQuery()
{
    if (Halvmark() && Editing()) {
        PromptBeforeSave = false;
        Ordre->Post();
    }
    return true;
}

void TOrdreForm::FormClose()
{
    FrigiLaas();
    SkrivVindusinnstillinger();
    TfrmGenericMDIForm::FormClose();
}

// The Delete key in the campaign box takes the campaign off an order being edited.
bool TOrdreForm::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the line grid of an order open for lines shows the stock of its lines.
    if (watched == ui->viewOrdrelinje && event->type() == QEvent::FocusIn && !bVareInfoEnabled && !OrdreLaast()) {
        bVareInfoEnabled = true;
        PrevOL_ID.reset();
        OrdrelinjeDSDataChange();
    }
    if (watched == ui->Or_Ku_IdEdit &&
        (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)) {
        auto* drag = static_cast<QDropEvent*>(event);
        const TField* kunde = KundeIDragning(TGridView::RowsSource(drag->mimeData()));
        if (!kunde) {
            drag->ignore();
            return true;
        }
        drag->acceptProposedAction();
        if (event->type() == QEvent::Drop)
            ostrel::ui::RunGuarded([this, kuId = kunde->AsString()] {
                ui->Or_Ku_IdEdit->setText(kuId);
                KundeNrEntered();
            });
        return true;
    }
    if (watched == ui->DBLookupComboBox3 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && Editing()) {
        Set("Or_Ka_ID", QVariant());
        return true;
    }
    return TfrmGenericMDIForm::eventFilter(watched, event);
}

// The customer number of the dragged grid's current row; nullptr when the grid holds no
// customers or the order cannot take one.
const TField* TOrdreForm::KundeIDragning(const TGridView* kilde) const
{
    if (!kilde || !kilde->DataSet() || !kilde->DataSet()->Active() || kilde->DataSet()->IsEmpty() || !Ordre->Active() ||
        (Ordre->IsEmpty() && !Inserting()) || OrdreLaast())
        return nullptr;
    const TField* f = kilde->DataSet()->FindField(QStringLiteral("Ku_ID"));
    return f && !f->IsNull() ? f : nullptr;
}

void TOrdreForm::resizeEvent(QResizeEvent* event)
{
    TfrmGenericMDIForm::resizeEvent(event);
    // The information box beside the header only where there is room for it.
    ui->gbInfo->setVisible(event->size().width() > 949);
}

QList<QAction*> TOrdreForm::Vindusinnstillinger() const
{
    return {dxWarningOnNegBeholdning, dxBtnVisOrdrelinjeFooter, dxBtnUthevTomReolVare, mmiVisInfo,
            pmiVisKundeListe,         actiMatrise,              dxBtnReklamasjonVedRetur, pmiMiljoGebyrEgenKolonne};
}

// Each value on its own: one that is missing or unreadable leaves its toggle as it is.
void TOrdreForm::LesVindusinnstillinger()
{
    const std::unique_ptr<QSettings> s = ostrel::ui::UserSettings();
    s->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TOrdreForm")));
    for (QAction* a : Vindusinnstillinger()) {
        const QVariant v = s->value(a->objectName());
        const QString text = v.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            a->setChecked(true);
        else if (text == QLatin1String("false") || text == QLatin1String("0"))
            a->setChecked(false);
    }
}

void TOrdreForm::SkrivVindusinnstillinger()
{
    const std::unique_ptr<QSettings> s = ostrel::ui::UserSettings();
    s->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TOrdreForm")));
    for (const QAction* a : Vindusinnstillinger())
        s->setValue(a->objectName(), a->isChecked());
}

// Customer-list mode: a drop-down of the customers replaces the number edit.
void TOrdreForm::ViserKundeliste(bool on)
{
    if (on && ui->lcKunde->count() == 0)
        FillLookupCombo(ui->lcKunde, QStringLiteral("select k.Ku_ID, concat_ws(', ', k.Ku_Navn, k.Ku_Adresse1, k.Ku_Po_ID, "
                                                    "p.Po_Navn, k.Ku_La_ID, k.Ku_ID) from Kunde k left join Poststed p "
                                                    "on p.Po_ID = k.Ku_Po_ID and p.Po_La_ID = k.Ku_La_ID order by k.Ku_Navn"));
    ui->lcKunde->setVisible(on);
    ui->Or_Ku_IdEdit->setVisible(!on);
    if (on) {
        ui->lcKunde->setCurrentIndex(std::max(0, ui->lcKunde->findData(Val("Or_Ku_ID"))));
        connect(ui->lcKunde, &QComboBox::activated, this, Guarded([this] {
                    ui->Or_Ku_IdEdit->setText(ui->lcKunde->currentData().toString());
                    KundeNrEntered();
                }), Qt::UniqueConnection);
    }
}

// --- the record ----------------------------------------------------------------------------------

void TOrdreForm::OrdreNewRecord()
{
    ui->pcOrdre->setCurrentWidget(ui->tsOrdre);
    bVareInfoEnabled = false;
    FPrisKategoriEndret = FRabattFraKunde = false;
    FMvaBytte.reset();
    const int orId = dmDataModul->GetID(QStringLiteral("OR_ID"));
    Set("Or_ID", orId);
    Last_Or_Id = orId;
    Set("Or_Status", 0);
    Set("Or_AntKolli", PakkeAntallInstallasjon ? 0 : 1);
    const QVariant hoved = Setting("In_Hoved_Ik_Ku_ID");
    Set("Or_Fra_Ik_Ku_ID", hoved);
    Set("Or_Eier_Ik_Ku_ID", hoved);
    const TLoginFacts facts = TApplicationContext::Instance().MainServices().LoginFacts();
    Set("Or_Ordretype", facts.An_Forslag_OrdreType);
    {
        FVuIdSetter = true;
        const auto done = qScopeGuard([this] { FVuIdSetter = false; });
        Set("Or_Vu_ID", FHovedVuId.isEmpty() ? QVariant() : QVariant(FHovedVuId));
    }
    Set("Or_Vu_Kurs", 1);
    Set("Or_Dato", QDateTime::currentDateTime());
    Set("Or_Porto", 0);
    Set("Or_Rabatt", 0);
    Set("Or_OrdretypeEx", 1);
    Set("Or_MvaBeregnes", 1);
    Set("Or_OverstyrPorto", 0);
    Set("Or_Suppleringsordre", 0);
    Set("Or_AntPaller", 0);
    Set("Or_AntPlastPaller", 0);
    Set("Or_AntPlastKasser", 0);
    Set("Or_Prislapp", 1);
    try {
        if (dmDataModul && !dmDataModul->Bruker_ID.isEmpty())
            Set("Or_An_ID", dmDataModul->Bruker_ID);
    } catch (const std::exception&) {
        // The save asks for the user code.
    }
    if (AktivAvdeling() != -1)
        Set("Or_Fra_Ik_Ku_ID", AktivAvdeling());
    // A new order has no VAT question pending: the switch above is its default.
    FMvaBytte.reset();
    KundeType = -1;
    // Nothing of the order shown before: no customer, no lines, no sums.
    LesKunde(QVariant());
    for (TDataSet* d : {Ordrelinje, Total, TotalValuta}) {
        d->Close();
        d->ParamByName(QStringLiteral("Or_ID")).SetValue(orId);
    }
    TDataSet::OpenAll({Ordrelinje, Total, TotalValuta});
    if (OrdreLevering->Active())
        LesOrdreLevering(QVariant());
    ui->Or_Ku_IdEdit->clear();
    ui->Or_Ku_IdEdit->setFocus();
}

void TOrdreForm::CheckRecord(TFaultCollector& faults)
{
    TOrdreSaveInput in;
    in.KundeSperret = Kunde->Active() && !Kunde->IsEmpty() && Kunde->FieldByName(QStringLiteral("Ku_Sperret"))->AsBoolean();
    in.LbId = Val("Or_Lb_ID").toString();
    in.BbId = Val("Or_Bb_ID").toString();
    in.AnId = Val("Or_An_ID").toString();
    in.HarKurs = !Val("Or_Vu_Kurs").isNull();
    in.Ordretype = Val("Or_Ordretype").toInt();
    in.FraIkKuId = IntOf("Or_Fra_Ik_Ku_ID");
    in.PrevFraIkKuId = PrevOr_Fra_Ik_Ku_Id;
    if (!Inserting() && in.FraIkKuId != PrevOr_Fra_Ik_Ku_Id) {
        TDataSet wms(nullptr, QStringLiteral("qryWmsStatus"));
        wms.SetConnectionName(kMainConnection);
        wms.SetSQL(QStringLiteral("select * from dbo.OrdreWmsStatus(:Or_ID)"));
        wms.ParamByName(QStringLiteral("Or_ID")).SetValue(Val("Or_ID"));
        wms.Open();
        if (!wms.IsEmpty()) {
            const auto b = [&wms](const char* f) { return wms.FieldByName(QString::fromLatin1(f))->AsBoolean(); };
            in.Wms = TWmsStatus{b("WmsLager"), b("IPlukkbolge"), b("IOppdrag"), b("HarLevert")};
        }
    }
    in.EierIkKuId = IntOf("Or_Eier_Ik_Ku_ID");
    in.TilIkKuId = IntOf("Or_Til_Ik_Ku_ID");
    in.PrevTilIkKuId = PrevOr_Til_Ik_Ku_Id;
    in.LeId = IntOf("Or_Le_Id");
    in.DirekteordreLeId = OptInt(Setting("In_Direkteordre_Le_ID"));
    in.AutostoreIkKuId = OptInt(Setting("In_Autostore_Ik_Ku_Id"));
    in.Inserting = Inserting();
    in.HarLinjer = Ordrelinje->Active() && !Ordrelinje->IsEmpty();
    const TOrdreSaveDecision d = CheckOrdreBeforeSave(in);
    for (const TFault& f : d.Faults)
        if (f.FieldName == QLatin1String("Or_An_ID")) {
            ui->lblBrukerkode->setVisible(true);
            ui->DBLookupComboBox2->setVisible(true);
            ui->DBLookupComboBox2->setEnabled(true);
        }
    faults.Add(d.Faults);
    if (!d.Faults.isEmpty())
        return;
    FSetter = true;
    const auto done = qScopeGuard([this] { FSetter = false; });
    if (d.FraIkKuId)
        Set("Or_Fra_Ik_Ku_ID", *d.FraIkKuId);
    if (d.LeId) {
        Set("Or_Le_Id", *d.LeId);
        ShowWarning(d.Warning);
    }
}

void TOrdreForm::OrdreBeforePost()
{
    FSetter = true;
    const auto done = qScopeGuard([this] { FSetter = false; });
    // The database computes the freight after the save unless it is entered by hand.
    if (!Val("Or_OverstyrPorto").toBool())
        Set("Or_Porto", 0);
    for (const char* f : {"Or_Porto", "Or_Rabatt", "Or_AntPaller", "Or_AntPlastPaller", "Or_AntPlastKasser"})
        if (Val(f).isNull())
            Set(f, 0);
    for (const char* f : {"Or_OverstyrPorto", "Or_Suppleringsordre"})
        if (Val(f).isNull())
            Set(f, 0);
    if (KundeType == 0) {
        Set("Or_MvaBeregnes", 0);
        Set("Or_MvaSats", 0);
    }
    const QString user = TDataSet::SelectValue(kMainConnection, QStringLiteral("select GetCurrentUser()")).toString();
    const QDateTime now = QDateTime::currentDateTime();
    if (Inserting()) {
        Set("Or_InsDato", now);
        Set("Or_InsBruker", user.left(15));
    }
    Set("Or_UpdDato", now);
    Set("Or_UpdBruker", user.left(15));
    LastOrdreEditState = Ordre->State();
    // The line work of this edit goes with the order's row, in one transaction.
    FSaveTx.reset();
    FSaveTx = std::make_unique<TScopedTransaction>(kMainConnection);
    try {
        LinjeOppdateringerVedLagring();
        // The delivery details are saved with the order.
        if (OrdreLevering->Active() && (OrdreLevering->State() == TDataSetState::dsEdit ||
                                        OrdreLevering->State() == TDataSetState::dsInsert))
            OrdreLevering->Post();
    } catch (...) {
        FSaveTx.reset();
        throw;
    }
}

// The lines of a saved order follow its header at the save: VAT when it was switched, the
// customer's discounts, and the prices of a new price category.
void TOrdreForm::LinjeOppdateringerVedLagring()
{
    if (Inserting())
        return;
    const QVariantHash p{{QStringLiteral("Or"), Val("Or_ID")}};
    const QVariantHash pKu{{QStringLiteral("Or"), Val("Or_ID")}, {QStringLiteral("Ku"), Val("Or_Ku_ID")}};
    const QVariantHash pPi{{QStringLiteral("Or"), Val("Or_ID")}, {QStringLiteral("Pi"), Val("Or_Pi_ID")}};
    if (FMvaBytte) {
        if (*FMvaBytte) {
            TDataSet::Exec(kMainConnection,
                           QStringLiteral("update Ordrelinje set Ol_MvaBeregnes = 1, "
                                          "Ol_MvaSats = coalesce(dbo.GetMvaSats(Ol_Va_ID, :Ku), 0) where Ol_Or_ID = :Or"),
                           pKu);
            const QVariant hoyest = TDataSet::SelectValue(
                kMainConnection, QStringLiteral("select max(Ol_MvaSats) from Ordrelinje where Ol_Or_ID = :Or"), p);
            if (!hoyest.isNull())
                Set("Or_MvaSats", hoyest);
        } else {
            TDataSet::Exec(kMainConnection,
                           QStringLiteral("update Ordrelinje set Ol_MvaBeregnes = 0, Ol_MvaSats = 0 where Ol_Or_ID = :Or"), p);
        }
        LinesNeedRefresh = true;
    }
    if (FRabattFraKunde && !Val("Or_Ku_ID").isNull()) {
        TDataSet::Exec(kMainConnection, QStringLiteral(R"(update Ordrelinje l
   set Ol_Rabatt = dbo.GetDiscount(:Ku, l.Ol_Va_ID, l.Ol_Bestilt)
 where l.Ol_Or_ID = :Or
   and exists (select 1 from Rabattmatrise rm
                 join KundeKundeGruppe kk on kk.Kk_Kg_Id = rm.Rm_Kg_Id
                 join Vare v on v.Va_Vg_ID = rm.Rm_Vg_ID
                where v.Va_ID = l.Ol_Va_ID and kk.Kk_Ku_ID = :Ku))"),
                       pKu);
        LinesNeedRefresh = true;
    }
    if (FPrisKategoriEndret && !Val("Or_Pi_ID").isNull()) {
        TDataSet::Exec(kMainConnection, QStringLiteral(R"(update Ordrelinje l
   set Ol_Pris = round(ps.Ps_Prisen / case when pk.Pi_InklMva = 1 then 1 + coalesce(l.Ol_MvaSats, 0) / 100 else 1 end, 4),
       Ol_ValutaPris = round(ps.Ps_ValutaPris / case when pk.Pi_InklMva = 1 then 1 + coalesce(l.Ol_MvaSats, 0) / 100 else 1 end, 4)
  from Pris ps
  join Priskategori pk on pk.Pi_ID = ps.Ps_Pi_ID
 where l.Ol_Or_ID = :Or and ps.Ps_Va_ID = l.Ol_Va_ID and ps.Ps_Pi_ID = :Pi)"),
                       pPi);
        LinesNeedRefresh = true;
    }
}

void TOrdreForm::AvsluttLagring()
{
    FMvaBytte.reset();
    FPrisKategoriEndret = FRabattFraKunde = false;
}

void TOrdreForm::OrdreAfterPost()
{
    const int orId = Val("Or_ID").toInt();
    // The freight of an order that is not yet invoiced comes from the database.
    if (orId > 0 && Val("Or_Status").toInt() < osFakturert)
        TDataSet::Exec(kMainConnection,
                       QStringLiteral("update Ordre set Or_Porto = dbo.BeregnForsendelseKostnad(Or_ID, cast(:Overstyr as smallint)) "
                                      "where Or_ID = :Or and Or_Status < 8"),
                       {{QStringLiteral("Or"), orId}, {QStringLiteral("Overstyr"), Val("Or_OverstyrPorto").toBool() ? 1 : 0}});
    // An order that is no longer a commission order keeps no counts of its lines.
    if (LastOrdreEditState == TDataSetState::dsEdit && PrevOrdretype == kKommisjonsordre &&
        Val("Or_Ordretype").toInt() != kKommisjonsordre)
        TDataSet::Exec(kMainConnection,
                       QStringLiteral("delete from OrdrelinjeKommisjon where Olk_Ol_Id in "
                                      "(select Ol_ID from Ordrelinje where Ol_Or_ID = :Or)"),
                       {{QStringLiteral("Or"), orId}});
    if (FSaveTx) {
        FSaveTx->Commit();
        FSaveTx.reset();
    }
    FrigiLaas();
    AvsluttLagring();
    PrevOrdretype = Val("Or_Ordretype").toInt();
    // Halvmark installations follow their orders in the search catalogue.
    if (Halvmark())
        TApplicationContext::Instance().MainServices().RefreshOrdreSearch();
    if (LastOrdreEditState == TDataSetState::dsInsert) {
        prevOrId = -1;
        FindByPK(Last_Or_Id, RecentSearchToken);
        ReadTotals();
    } else {
        Ordre->Refresh(); // the freight; the lines and sums follow the refresh
    }
}

// --- the stock panel of the current line ------------------------------------------------------------

namespace {

// The panel's figures: the column of VareInfo, its caption, and whether it is a date.
struct TVareInfoTall {
    const char* Kolonne;
    const char* Tekst;
    bool Dato = false;
};
const TVareInfoTall kVareInfo[] = {
    {"va_prisinn", "Innpris"},
    {"bh_antall", "Beholdning"},
    {"bh_i_ordre", "I ordre"},
    {"Disponibelt", "Disponibelt"},
    {"ForventetInnDato", "Forventet inn", true},
    {"AntIBestilling", "I bestilling"},
    {"TilBeholdning", "Beholdning til-lager"},
    {"FaktiskIOrdre", "Faktisk i ordre"},
    {"FaktiskDisponibelt", "Faktisk disponibelt"},
    {"Reservert", "Reservert"},
};

} // namespace

void TOrdreForm::ByggVareInfo()
{
    VareInfo = new TDataSet(this, QStringLiteral("VareInfo"));
    VareInfo->SetConnectionName(kMainConnection);
    VareInfo->SetSQL(QStringLiteral("select * from dbo.OrdrelinjeVareInfo(:Va_Id, :Ik_Ku_ID, :or_til_ik_ku_id, :or_ku_id)"));

    pnlVareInfo = new QWidget(this);
    pnlVareInfo->setObjectName(QStringLiteral("pnlVareInfo"));
    // Two figures a row: in one column the panel was taller than the lines beside it and
    // pushed the totals out of a 1000-pixel screen.
    auto* form = new QGridLayout(pnlVareInfo);
    form->setContentsMargins(4, 0, 0, 0);
    form->setVerticalSpacing(2);
    form->setColumnMinimumWidth(2, 12);
    VisBildeCheckBox = new QCheckBox(QStringLiteral("Vis"), pnlVareInfo);
    VisBildeCheckBox->setObjectName(QStringLiteral("VisBildeCheckBox"));
    VisBildeCheckBox->setChecked(true);
    form->addWidget(VisBildeCheckBox, 0, 0, 1, 5);
    for (const TVareInfoTall& t : kVareInfo) {
        const int row = 1 + int(FVareInfoTall.size()) / 2;
        const int column = int(FVareInfoTall.size()) % 2 * 3;
        auto* verdi = new QLabel(pnlVareInfo);
        verdi->setObjectName(QStringLiteral("dbtVareInfo_") + QString::fromLatin1(t.Kolonne));
        verdi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->addWidget(new QLabel(QString::fromUtf8(t.Tekst) + QLatin1Char(':'), pnlVareInfo), row, column);
        form->addWidget(verdi, row, column + 1);
        FVareInfoTall.append(verdi);
    }
    form->setRowStretch(form->rowCount(), 1);
    pnlVareInfo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    // The grid and the panel side by side where the grid was.
    auto* linjer = new QWidget(this);
    linjer->setObjectName(QStringLiteral("pnlOrdrelinjer"));
    auto* rad = new QHBoxLayout(linjer);
    rad->setContentsMargins(0, 0, 0, 0);
    const int plass = ui->layOrdreForm->indexOf(ui->dbgOrdrelinje);
    const int strekk = ui->layOrdreForm->stretch(plass);
    ui->layOrdreForm->removeWidget(ui->dbgOrdrelinje);
    rad->addWidget(ui->dbgOrdrelinje, 1);
    rad->addWidget(pnlVareInfo);
    ui->layOrdreForm->insertWidget(plass, linjer, strekk);

    // Several changes in a row (scrolling, a part article's lines) read the stock once.
    FVareInfoTimer = new QTimer(this);
    FVareInfoTimer->setSingleShot(true);
    FVareInfoTimer->setInterval(0);
    connect(FVareInfoTimer, &QTimer::timeout, this, Guarded([this] { LesVareInfo(); }));
    connect(VisBildeCheckBox, &QCheckBox::toggled, this, [this] {
        PrevOL_ID.reset();
        OrdrelinjeDSDataChange();
    });
    ui->viewOrdrelinje->installEventFilter(this);
}

// The current line changed: its stock is read again when it is another line or another
// article, not for every value typed on it.
void TOrdreForm::OrdrelinjeDSDataChange()
{
    const bool har = Ordrelinje->Active() && !Ordrelinje->IsEmpty();
    const QVariant olId = har ? Ordrelinje->FieldByName(QStringLiteral("Ol_ID"))->Value() : QVariant();
    const QString vaId = har ? Ordrelinje->FieldByName(QStringLiteral("Ol_Va_ID"))->AsString().trimmed() : QString();
    if (PrevOL_ID && *PrevOL_ID == olId && PrevOL_Va_ID == vaId)
        return;
    if (har) {
        Last_Ol_Bestilt = Ordrelinje->FieldByName(QStringLiteral("Ol_Bestilt"))->Value();
        Last_Ol_Levert = Ordrelinje->FieldByName(QStringLiteral("Ol_Levert"))->Value();
    }
    PrevOL_ID = olId;
    PrevOL_Va_ID = vaId;
    FVareInfoTimer->start();
}

// The stock location is the from-warehouse; the receiving department the to-warehouse, or the
// customer when the goods pass the transit warehouse.
void TOrdreForm::LesVareInfo(const QString& vaId)
{
    QString vare = vaId;
    if (vare.isEmpty() && Ordrelinje->Active() && !Ordrelinje->IsEmpty())
        vare = Ordrelinje->FieldByName(QStringLiteral("Ol_Va_ID"))->AsString().trimmed();
    VareInfo->Close();
    const bool vis = VisBildeCheckBox->isChecked() && bVareInfoEnabled && !vare.isEmpty() && Ordre->Active() &&
                     !Ordre->IsEmpty();
    if (vis) {
        const std::optional<int> transitt = OptInt(Setting("In_Transitt_Ik_Ku_Id"));
        const bool viaTransitt = transitt && IntOf("Or_Til_Ik_Ku_ID") == transitt;
        VareInfo->ParamByName(QStringLiteral("Va_Id")).SetValue(vare);
        VareInfo->ParamByName(QStringLiteral("Ik_Ku_ID")).SetValue(Val("Or_Fra_Ik_Ku_ID"));
        VareInfo->ParamByName(QStringLiteral("or_til_ik_ku_id")).SetValue(viaTransitt ? Val("Or_Ku_ID") : Val("Or_Til_Ik_Ku_ID"));
        VareInfo->ParamByName(QStringLiteral("or_ku_id")).SetValue(Val("Or_Ku_ID"));
        VareInfo->Open();
    }
    for (int i = 0; i < FVareInfoTall.size(); ++i) {
        const TVareInfoTall& t = kVareInfo[i];
        const TField* f = vis ? VareInfo->FindField(QString::fromLatin1(t.Kolonne)) : nullptr;
        QString tekst;
        if (f && !f->IsNull())
            tekst = t.Dato ? ostrel::FormatDateTime(QStringLiteral("dd.mm.yyyy"), f->Value().toDateTime())
                           : ostrel::FormatFloat(QStringLiteral("#,##0.##"), f->AsCurrency());
        FVareInfoTall[i]->setText(tekst);
    }
}

// A from-warehouse chosen for the order: never the automated warehouse; the stock shown is
// that of the new warehouse.
void TOrdreForm::OrdreOr_Fra_Ik_Ku_IDChange()
{
    const std::optional<int> autostore = OptInt(Setting("In_Autostore_Ik_Ku_Id"));
    if (autostore && IntOf("Or_Fra_Ik_Ku_ID") == autostore)
        throw Exception(QStringLiteral("Du har ikke lov å velge Autostore som fra-lager"));
    LesVareInfo();
}

// A saved line may change the weight the freight is computed from. An order being edited is
// saved with its freight cleared, which computes it again; a saved order gets it in one
// statement, and is read again only when it changed.
void TOrdreForm::FraktEtterLinje()
{
    if (Val("Or_OverstyrPorto").toBool() || Inserting())
        return;
    if (Editing()) {
        Set("Or_Porto", 0);
        Ordre->Post();
        return;
    }
    const QVariant ny = TDataSet::SelectValue(kMainConnection, QStringLiteral(R"(update Ordre set Or_Porto = f.Porto
  from (select dbo.BeregnForsendelseKostnad(cast(:Or as integer), cast(0 as smallint)) as Porto) f
 where Or_ID = :Or and Or_Status < 8 and Or_OverstyrPorto = 0 and Or_Porto is distinct from f.Porto
returning Or_Porto)"),
                                              {{QStringLiteral("Or"), Val("Or_ID")}});
    if (!ny.isNull())
        Ordre->Refresh();
}

// After a refresh of the order its lines are read again (keeping the current one) and the sums.
void TOrdreForm::OrdreAfterRefresh()
{
    if (Ordrelinje->Active())
        Ordrelinje->CheckBrowseMode();
    const QVariant current = Ordrelinje->Active() && !Ordrelinje->IsEmpty()
                                 ? Ordrelinje->FieldByName(QStringLiteral("Ol_ID"))->Value()
                                 : QVariant();
    Ordrelinje->Close();
    Total->Close();
    TotalValuta->Close();
    TDataSet::OpenAll({Ordrelinje, Total, TotalValuta});
    if (current.isValid())
        Ordrelinje->Locate(QStringLiteral("Ol_ID"), current);
    LinesNeedRefresh = false;
    if (OrdreLevering->Active() && OrdreLevering->State() == TDataSetState::dsBrowse)
        LesOrdreLevering(Val("Or_ID"));
}

void TOrdreForm::OrdreBeforeEdit()
{
    if (OrdreLaast()) {
        ShowInformation(kOrdreLaastTekst);
        Abort();
    }
    if (TDataSet::SelectValue(kMainConnection,
                              QStringLiteral("select exists (select 1 from EdiOrdreListe where Eol_Or_Id = :Or and "
                                             "Eol_SendtTidspunkt is not null)"),
                              {{QStringLiteral("Or"), Val("Or_ID")}})
            .toBool() &&
        Dialogs().Ask(TMsgDlgType::mtConfirmation,
                      QStringLiteral("Det er allerede sendt EDI melding på denne ordren. Vil du endre den likevel?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        Abort();
    // Locked for this edit. When another user changed the status since the order was read, it
    // is read again and the status as it is now decides.
    const int orId = Val("Or_ID").toInt();
    ostrel::orders::TOrdreLaas::TResultat laas = FLaas->Laas(orId);
    if (laas.Melding.isEmpty() && laas.Status != Val("Or_Status").toInt()) {
        FLaas->Frigi();
        Ordre->Refresh();
        if (OrdreLaast()) {
            ShowInformation(kOrdreLaastTekst);
            Abort();
        }
        laas = FLaas->Laas(orId);
    }
    if (!laas.Melding.isEmpty()) {
        ShowInformation(laas.Melding);
        Abort();
    }
    PrevOrdretype = Val("Or_Ordretype").toInt();
    PrevOr_Til_Ik_Ku_Id = IntOf("Or_Til_Ik_Ku_ID");
    PrevOr_Fra_Ik_Ku_Id = IntOf("Or_Fra_Ik_Ku_ID");
    FSaveTx.reset();
    AvsluttLagring();
}

// The delivery details typed in this edit go with it.
void TOrdreForm::OrdreBeforeCancel()
{
    if (OrdreLevering->Active())
        OrdreLevering->Cancel();
}

// A cancelled edit leaves header and lines as they were: nothing of it was written.
void TOrdreForm::OrdreAfterCancel()
{
    FSaveTx.reset();
    FrigiLaas();
    AvsluttLagring();
    LinesNeedRefresh = false;
    LesKunde(Val("Or_Ku_ID"));
    prevOrId = -1;
    OrdreDSDataChange();
}

void TOrdreForm::OrdreBeforeDelete()
{
    const QVariantHash p{{QStringLiteral("Or"), Val("Or_ID")}};
    const std::optional<int> autostore = OptInt(Setting("In_Autostore_Ik_Ku_Id"));
    const bool samleordre = TDataSet::SelectValue(kMainConnection,
                                                  QStringLiteral("select exists (select 1 from Ordre where Or_Or_Id = :Or "
                                                                 "and Or_ID <> :Or)"),
                                                  p)
                                .toBool(); // now, not as read: another user may have collected orders into it
    const QString nekt = OrdreSlettNekt(Val("Or_Status").toInt(), autostore && IntOf("Or_Fra_Ik_Ku_ID") == autostore, samleordre);
    if (!nekt.isEmpty()) {
        ShowInformation(nekt);
        Abort();
    }
    const auto ask = [](TMsgDlgType type, const QString& text) {
        if (Dialogs().Ask(type, text, {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
            Abort();
    };
    if (fBookingIsInstalled &&
        TDataSet::SelectValue(kMainConnection,
                              QStringLiteral("select exists (select 1 from Boo_Booking b join Ordrelinje l on l.Ol_ID = b.Boo_Ol_Id "
                                             "where l.Ol_Or_ID = :Or)"),
                              p)
            .toBool())
        ask(TMsgDlgType::mtWarning,
            QStringLiteral("Ordren du prøver å slette har en eller flere bookinger koblet til seg. Vil du likevel slette?"));
    const bool levert =
        TDataSet::SelectValue(kMainConnection, QStringLiteral("select coalesce(sum(Ol_Levert), 0) <> 0 from Ordrelinje where Ol_Or_ID = :Or"),
                              p)
            .toBool();
    if (TDataSet::SelectValue(kMainConnection,
                              QStringLiteral("select exists (select 1 from OrdreAlias where Ora_Or_Id = :Or) or exists "
                                             "(select 1 from OrdrelinjeAlias a join Ordrelinje l on l.Ol_ID = a.Ola_Ol_Id "
                                             "where l.Ol_Or_ID = :Or)"),
                              p)
            .toBool())
        ask(TMsgDlgType::mtConfirmation,
            QStringLiteral("Det eksisterer koblinger til eksterne systemer (alias). Vil du slette ordren likevel?"));
    ask(TMsgDlgType::mtConfirmation, OrdreSlettSporsmaal(Val("Or_ID").toInt()));
    if (levert)
        ask(TMsgDlgType::mtWarning, QStringLiteral("Ordren du prøver å slette har linjer med levert antall. Vil du likevel slette?"));
    // The dataset's delete runs dbo.SlettOrdre: delivered quantities, planner entries,
    // payments, aliases, receipt links and the order go together.
}

void TOrdreForm::OrdreAfterScroll()
{
    const bool samlefaktura = !Val("Or_Fakturanummer2").isNull() && Val("Or_Fakturanummer").isNull();
    ui->edOr_Fakturanummer2->setVisible(samlefaktura);
    ui->wwDBEdit6->setVisible(!samlefaktura);
    const bool sap = !Val("Or_OrdreId_Sap").toString().isEmpty();
    ui->lblOrdreNrSap->setVisible(sap);
    ui->wwOrdreNrSap->setVisible(sap);
    const bool ekstern = !Val("Or_Ekstern_Id").toString().isEmpty();
    ui->lblEksternOrdre->setVisible(ekstern);
    ui->dbtxtEksternOrdre->setVisible(ekstern);
}

// The lines grouped by their article's season; the season column shows in the group rows.
void TOrdreForm::GrupperPaaSesong(bool on)
{
    TGridView* view = ui->viewOrdrelinje;
    TGridColumn* sesong = view->ColumnByFieldName(QStringLiteral("Sesong"));
    if (!sesong)
        return;
    QList<TGridColumn*> grupper = view->GroupColumns();
    if (on && !grupper.contains(sesong)) {
        view->SetGroupColumns(grupper << sesong);
        view->FullExpand();
    } else if (!on && grupper.contains(sesong)) {
        view->Ungroup(sesong);
    }
}

// The counts of a commission order's lines are shown for commission orders only.
void TOrdreForm::SettKommisjonKolonner()
{
    const bool kommisjon = Val("Or_Ordretype").toInt() == kKommisjonsordre;
    bool endret = false;
    for (const char* felt : {"Olk_Opptalt", "Olk_Solgt", "Olk_Retur"})
        if (TField* f = Ordrelinje->FindField(QString::fromLatin1(felt)); f && f->Visible != kommisjon) {
            f->Visible = kommisjon;
            endret = true;
        }
    if (endret)
        ui->viewOrdrelinje->viewport()->update();
}

void TOrdreForm::LesVuForhold()
{
    const std::optional<TValuta> vu = Valuta(Val("Or_Vu_ID").toString());
    Vu_Forhold = VuForhold(vu ? std::optional<TCurrency>(vu->Forhold) : std::nullopt);
}

void TOrdreForm::OrdreDSDataChange()
{
    if (!Ordre->Active())
        return;
    const bool inserting = Inserting();
    const bool has = inserting || !Ordre->IsEmpty();
    if (has)
        SetCaption(inserting ? QStringLiteral("<Ny>") : QStringLiteral("Ordre: %1").arg(Val("Or_ID").toInt()));
    const int status = Val("Or_Status").toInt();
    const bool direkte = Val("Or_Ordretype").toInt() == kDirekteordre;
    ui->lcLeverandor->setVisible(direkte);
    ui->lblLeverandor->setVisible(direkte);
    SettKommisjonKolonner();
    const TEffektuerState eff = EffektuerState(status, Editing());
    actiEffektuer->setEnabled(has && !inserting && eff.Enabled);
    actiEffektuer->setText(eff.Caption);
    ui->EffektuerBtn->setText(eff.Caption);
    ui->EffektuerBtn->setVisible(actiEffektuer->isEnabled());
    ui->EffektuerBtn->setEnabled(actiEffektuer->isEnabled());
    ShowHeaderTexts();
    LinjeKommandoer();
    if (!inserting) {
        const int orId = has ? Val("Or_ID").toInt() : -1;
        if (orId != prevOrId) {
            // The details of the order followed it already (they are linked to it).
            KundeType = Kunde->Active() && !Kunde->IsEmpty() ? Kunde->FieldByName(QStringLiteral("Ku_Type"))->AsInteger() : -1;
            LesVuForhold();
            SettValutaKolonner();
            SettAutostoreKolonner();
            OrdreAfterScroll();
            // The lines of the orders collected into this one, grouped by their order.
            if (TGridColumn* ordre = ui->viewOrdrelinje->ColumnByFieldName(QStringLiteral("Ol_Or_ID"))) {
                if (Val("HarSamlede").toBool()) {
                    ui->viewOrdrelinje->SetGroupColumns({ordre});
                    ui->viewOrdrelinje->FullExpand();
                } else if (ui->viewOrdrelinje->GroupColumns().contains(ordre)) {
                    ui->viewOrdrelinje->Ungroup(ordre);
                }
            }
            // An order that the automated warehouse delivers is kept by it, not here.
            const std::optional<int> autostore = OptInt(Setting("In_Autostore_Ik_Ku_Id"));
            const bool autostoreOrdre = autostore && IntOf("Or_Fra_Ik_Ku_ID") == autostore;
            for (QWidget* w : std::initializer_list<QWidget*>{ui->pcOrdre, ui->dbgOrdrelinje, ui->pnlBunn, dxbmOrdre})
                w->setEnabled(!autostoreOrdre);
            prevOrId = orId;
        }
    }
    ShowTotals();
}

void TOrdreForm::ShowHeaderTexts()
{
    const int status = Val("Or_Status").toInt();
    const QString text = Ordre->IsEmpty() && !Inserting() ? QString() : Statustekst();
    ui->DBText1->setText(text);
    if (status < kOrdreKansellert)
        ui->DBText1->setToolTip(text);
    ui->DBText4->setText(Priskategori().Navn);
    if (!ui->Or_Ku_IdEdit->hasFocus())
        ui->Or_Ku_IdEdit->setText(Val("Or_Ku_ID").toString());
    if (!ui->Or_Eier_Ik_Ku_ID->hasFocus())
        ui->Or_Eier_Ik_Ku_ID->setText(Val("Or_Eier_Ik_Ku_ID").toString());
    if (!ui->FraKundeNrDBEdit->hasFocus())
        ui->FraKundeNrDBEdit->setText(Val("Or_Fra_Ik_Ku_ID").toString());
    const bool overstyr = Val("Or_OverstyrPorto").toBool();
    ui->dblcPorto->setVisible(overstyr);
    ui->dbtPorto->setVisible(!overstyr);
}

// The sums in both currencies read again in one round trip; their reset shows them.
void TOrdreForm::ReadTotals()
{
    Total->Close();
    TotalValuta->Close();
    TDataSet::OpenAll({Total, TotalValuta});
}

void TOrdreForm::ShowTotals()
{
    const auto field = [](const TDataSet* d, const QString& name) {
        return d->Active() && !d->IsEmpty() ? d->FindField(name) : nullptr;
    };
    for (const char* kind : {"Bestilt", "Levert"}) {
        const QString k = QString::fromLatin1(kind);
        for (const char* part : {"EksMva", "Mva", "InklMva"}) {
            const QString name = QStringLiteral("Sum%1%2").arg(k, QString::fromLatin1(part));
            if (auto* label = findChild<QLabel*>(QStringLiteral("lbl") + name))
                label->setText(Penger(field(Total, name)));
        }
        // Including VAT in the order currency: the local sum at the order's rate.
        const TField* inkl = field(Total, QStringLiteral("Sum%1InklMva").arg(k));
        const TCurrency valuta =
            ValutaSum(inkl ? inkl->AsCurrency() : TCurrency(), TCurrency::FromVariant(Val("Or_Vu_Kurs")), Vu_Forhold);
        if (auto* tegn = findChild<QLabel*>(QStringLiteral("lbl%1ValutaTegn").arg(k)))
            tegn->setText(QStringLiteral("= %1:").arg(Val("Or_Vu_ID").toString()));
        if (auto* label = findChild<QLabel*>(QStringLiteral("lblSum%1Valuta").arg(k)))
            label->setText(ostrel::FormatFloat(QStringLiteral("#,##0.00"), valuta));
    }
    const TField* sum = field(Total, QStringLiteral("SumInklMva"));
    ui->dbtOrdreSumValuta->setText(ostrel::FormatFloat(
        QStringLiteral("#,##0.00"),
        ValutaSum(sum ? sum->AsCurrency() : TCurrency(), TCurrency::FromVariant(Val("Or_Vu_Kurs")), Vu_Forhold)));
}

// --- the header ------------------------------------------------------------------------------------

// Price categories and currencies, read once per window: the header shows names and rates of
// them on every change of order.
void TOrdreForm::LesOppslag()
{
    FPriskategorier.clear();
    FValutaer.clear();
    TDataSet pk(nullptr, QStringLiteral("qryPriskategoriOppslag"));
    pk.SetConnectionName(kMainConnection);
    pk.SetSQL(QStringLiteral("select Pi_ID, Pi_Navn, Pi_Vu_ID from Priskategori"));
    TDataSet vu(nullptr, QStringLiteral("qryValutaOppslag"));
    vu.SetConnectionName(kMainConnection);
    vu.SetSQL(QStringLiteral("select Vu_ID, Vu_Kurs, Vu_Forhold from Valuta"));
    TDataSet::OpenAll({&pk, &vu});
    for (pk.First(); !pk.Eof(); pk.Next())
        FPriskategorier.insert(pk.FieldByName(QStringLiteral("Pi_ID"))->AsInteger(),
                               {pk.FieldByName(QStringLiteral("Pi_Navn"))->AsString(), pk.FieldByName(QStringLiteral("Pi_Vu_ID"))->AsString().trimmed()});
    for (vu.First(); !vu.Eof(); vu.Next())
        FValutaer.insert(vu.FieldByName(QStringLiteral("Vu_ID"))->AsString().trimmed().toUpper(),
                         {vu.FieldByName(QStringLiteral("Vu_Kurs"))->AsCurrency(), vu.FieldByName(QStringLiteral("Vu_Forhold"))->AsCurrency()});
}

TOrdreForm::TPriskategori TOrdreForm::Priskategori() const
{
    const std::optional<int> pi = IntOf("Or_Pi_ID");
    return pi ? FPriskategorier.value(*pi) : TPriskategori{};
}

std::optional<TOrdreForm::TValuta> TOrdreForm::Valuta(const QString& vuId) const
{
    const auto it = FValutaer.constFind(vuId.trimmed().toUpper());
    return it == FValutaer.cend() ? std::nullopt : std::optional<TValuta>(*it);
}

void TOrdreForm::LesKunde(const QVariant& kuId)
{
    Kunde->Close();
    Kunde->ParamByName(QStringLiteral("Or_Ku_ID")).SetValue(kuId.isNull() ? QVariant(-1) : kuId);
    Kunde->Open();
    KundeType = !Kunde->IsEmpty() ? Kunde->FieldByName(QStringLiteral("Ku_Type"))->AsInteger() : -1;
}

void TOrdreForm::KundeNrEntered()
{
    const QString text = ui->Or_Ku_IdEdit->text().trimmed();
    if (!Ordre->Active() || text == Val("Or_Ku_ID").toString())
        return;
    bool ok = false;
    const int kuId = text.toInt(&ok);
    if (!text.isEmpty() && !ok)
        throw Exception(QStringLiteral("'%1' er ikke et gyldig kundenummer").arg(text));
    if (ok && kuId > 0 &&
        !TDataSet::SelectValue(kMainConnection, QStringLiteral("select exists (select 1 from Kunde where Ku_ID = :Ku)"),
                               {{QStringLiteral("Ku"), kuId}})
             .toBool())
        throw Exception(QStringLiteral("Kunde %1 finnes ikke").arg(kuId));
    OrdreIntoEdit();
    LinesNeedRefresh = true;
    Set("Or_Ku_ID", text.isEmpty() ? QVariant() : QVariant(kuId));
    ShowHeaderTexts();
}

void TOrdreForm::EierNrEntered()
{
    const QString text = ui->Or_Eier_Ik_Ku_ID->text().trimmed();
    if (!Ordre->Active() || text == Val("Or_Eier_Ik_Ku_ID").toString())
        return;
    bool ok = false;
    const int id = text.toInt(&ok);
    if (!text.isEmpty() && !ok)
        throw Exception(QStringLiteral("'%1' er ikke et gyldig kundenummer").arg(text));
    OrdreIntoEdit();
    Set("Or_Eier_Ik_Ku_ID", text.isEmpty() ? QVariant() : QVariant(id));
    ShowHeaderTexts();
}

void TOrdreForm::OrdreOr_Ku_IDChange()
{
    const QVariant kuValue = Val("Or_Ku_ID");
    LesKunde(kuValue);
    if (!Kunde->IsEmpty() && Kunde->FieldByName(QStringLiteral("Ku_Sperret"))->AsBoolean()) {
        ShowWarning(QStringLiteral("Denne kunden er sperret og kan derfor ikke få varer."));
        Ordre->Cancel();
        Abort();
    }
    const int kuId = kuValue.isNull() ? 0 : kuValue.toInt();
    if (kuId < 1) {
        FSetter = true;
        const auto done = qScopeGuard([this] { FSetter = false; });
        Set("Or_Kav_Id", QVariant());
        Set("Or_Vu_ID", QVariant());
        Set("Or_Vu_Kurs", QVariant());
        Set("Or_Pi_ID", 0);
    } else {
        TDataSet q(nullptr, QStringLiteral("qryKundeEndring"));
        q.SetConnectionName(kMainConnection);
        q.SetSQL(QStringLiteral(R"(select k.Ku_Pi_ID, k.Ku_Type, p.Pro_Vu_ID, v.Vu_Kurs, b.Bb_DagerKreditt, k.Ku_MvaBeregnes, k.Ku_Kav_Id
from Kunde k
left join Profil p on p.Pro_ID = k.Ku_Pro_ID
left join Valuta v on v.Vu_ID = p.Pro_Vu_ID
left join Betalingsbetingelse b on b.Bb_ID = k.Ku_Bb_ID
where k.Ku_ID = :Ku)"));
        q.ParamByName(QStringLiteral("Ku")).SetValue(kuId);
        q.Open();
        if (!q.IsEmpty()) {
            if (const QVariant kav = q.FieldByName(QStringLiteral("Ku_Kav_Id"))->Value(); !kav.isNull())
                Set("Or_Kav_Id", kav);
            FDagerKreditt = q.FieldByName(QStringLiteral("Bb_DagerKreditt"))->AsInteger();
            const QVariant pi = q.FieldByName(QStringLiteral("Ku_Pi_ID"))->Value();
            if (OptInt(pi) != IntOf("Or_Pi_ID")) {
                Set("Or_Pi_ID", pi);
                FPrisKategoriEndret = true;
            }
            KundeType = q.FieldByName(QStringLiteral("Ku_Type"))->AsInteger();
        }
    }
    const bool avdeling = KundeType == 0;
    {
        FSetter = true;
        const auto done = qScopeGuard([this] { FSetter = false; });
        Set("Or_Til_Ik_Ku_ID", avdeling && dmDataModul ? QVariant(dmDataModul->GetInventory(kuId)) : QVariant());
    }
    if (AktivAvdeling() == -1 && kuId > 0 && dmDataModul)
        Set("Or_Eier_Ik_Ku_ID", dmDataModul->GetCustomerOwner(kuId));
    OrdreIntoEdit();
    if (kuId > 0) {
        const TCustomerInfo info = avdeling || !dmDataModul ? TCustomerInfo{}
                                                            : dmDataModul->GetCustomerInfo(kuId, IntOf("Or_Eier_Ik_Ku_ID").value_or(0));
        const TKundeMva mva = KundeMva(avdeling, info.BeregnMVA, TCurrency::FromDouble(info.Mvasats));
        Set("Or_MvaSats", mva.Sats.ToPlainString());
        Set("Or_MvaBeregnes", mva.Beregnes ? 1 : 0);
        // The credit warning while a new order is registered.
        TDataSet k(nullptr, QStringLiteral("qryKundeKreditt"));
        k.SetConnectionName(kMainConnection);
        k.SetSQL(QStringLiteral("select TilgjengeligKreditt from dbo.KundeKredittInfo(:Ku)"));
        k.ParamByName(QStringLiteral("Ku")).SetValue(kuId);
        k.Open();
        std::optional<TCurrency> tilgjengelig;
        if (!k.IsEmpty() && !k.Fields().first()->IsNull())
            tilgjengelig = k.Fields().first()->AsCurrency();
        if (VisKredittAdvarsel(FDagerKreditt, tilgjengelig, Inserting(), avdeling, Setting("In_IkkeVisKredittgrenseVarsel").toInt() != 0))
            ShowWarning(kKredittAdvarsel);
    }
    if (!Inserting()) {
        if (Ordrelinje->Active())
            Ordrelinje->CheckBrowseMode();
        FRabattFraKunde = true;
        LinesNeedRefresh = true;
    }
    SettBetingelser();
    if (!Kunde->IsEmpty()) {
        const QString lev1 = Kunde->FieldByName(QStringLiteral("Ku_LevAdresse1"))->AsString();
        if (!lev1.trimmed().isEmpty()) {
            Set("Or_LevAdr1", lev1);
            Set("Or_LevAdr2", Kunde->FieldByName(QStringLiteral("Ku_LevAdresse2"))->Value());
        }
    }
}

void TOrdreForm::SettBetingelser()
{
    const TBetingelserFra fra = OrdreBetingelserFra(Halvmark(), Val("Or_Ordretype").toInt(), IntOf("Or_Le_Id"),
                                                    OptInt(Setting("In_Direkteordre_Le_ID")));
    if (fra == TBetingelserFra::Kunde) {
        if (Kunde->Active() && !Kunde->IsEmpty()) {
            Set("Or_Bb_ID", Kunde->FieldByName(QStringLiteral("Ku_Bb_ID"))->Value());
            Set("Or_Lb_ID", Kunde->FieldByName(QStringLiteral("Ku_Lb_Id"))->Value());
        }
    } else if (fra == TBetingelserFra::Leverandor) {
        TDataSet q(nullptr, QStringLiteral("qryLeverandorBetingelser"));
        q.SetConnectionName(kMainConnection);
        q.SetSQL(QStringLiteral("select Le_Lb_ID, Le_Bb_ID from Leverandor where Le_ID = :Le"));
        q.ParamByName(QStringLiteral("Le")).SetValue(Val("Or_Le_Id"));
        q.Open();
        if (!q.IsEmpty()) {
            if (const QVariant lb = q.FieldByName(QStringLiteral("Le_Lb_ID"))->Value(); !lb.isNull())
                Set("Or_Lb_ID", lb);
            if (const QVariant bb = q.FieldByName(QStringLiteral("Le_Bb_ID"))->Value(); !bb.isNull())
                Set("Or_Bb_ID", bb);
        }
    }
}

void TOrdreForm::OrdreOr_Eier_Ik_Ku_IDChange()
{
    if (PakkeAntallInstallasjon && Val("Or_Ordretype").toInt() == 2)
        Set("Or_Fra_Ik_Ku_ID", Setting("In_Postordre_Ik_Ku_ID"));
    else if (AktivAvdeling() == -1 && dmDataModul) {
        if (const std::optional<int> eier = IntOf("Or_Eier_Ik_Ku_ID"))
            Set("Or_Fra_Ik_Ku_ID", dmDataModul->GetInventory(*eier));
    }
    OrdreIntoEdit();
}

// A department number of two characters typed as from-warehouse.
void TOrdreForm::FraKundeNrDBEditExit()
{
    const QString text = ui->FraKundeNrDBEdit->text().trimmed();
    if (!Ordre->Active() || text == Val("Or_Fra_Ik_Ku_ID").toString())
        return;
    OrdreIntoEdit();
    if (!Editing())
        return;
    if (text.size() == 2) {
        Set("Or_Fra_Ik_Ku_ID", FraKunde->Locate(QStringLiteral("Ik_Avdelingsnummer"), text.toInt())
                                   ? FraKunde->FieldByName(QStringLiteral("Ik_Ku_ID"))->Value()
                                   : QVariant(0));
    } else {
        bool ok = false;
        const int id = text.toInt(&ok);
        if (!text.isEmpty() && !ok)
            throw Exception(QStringLiteral("'%1' er ikke et gyldig kundenummer").arg(text));
        Set("Or_Fra_Ik_Ku_ID", text.isEmpty() ? QVariant() : QVariant(id));
    }
    ShowHeaderTexts();
}

void TOrdreForm::OrdreOr_Le_IdChange()
{
    SettBetingelser();
}

void TOrdreForm::OrdreOr_Pi_IDChange()
{
    const QString piVu = Priskategori().VuId;
    const std::optional<TValuta> vu = Valuta(piVu);
    const std::optional<TCurrency> kurs = vu ? std::optional<TCurrency>(vu->Kurs) : std::nullopt;
    const TValutaValg valg = ValutaForPriskategori(piVu, FHovedVuId, kurs);
    {
        FVuIdSetter = true;
        const auto done = qScopeGuard([this] { FVuIdSetter = false; });
        Set("Or_Vu_ID", valg.VuId.isEmpty() ? QVariant() : QVariant(valg.VuId));
        Set("Or_Vu_Kurs", valg.Kurs.ToPlainString());
    }
    if (valg.Feil)
        throw Exception(kValutaFeil);
    SettValutaKolonner();
}

// A currency chosen by hand gives way to the price category's.
void TOrdreForm::OrdreOr_Vu_IDChange()
{
    if (FVuIdSetter)
        return;
    FVuIdSetter = true;
    const auto done = qScopeGuard([this] { FVuIdSetter = false; });
    QString vu = Priskategori().VuId;
    if (vu.isEmpty())
        vu = Setting("In_Lokal_Vu_ID").toString().trimmed();
    OrdreIntoEdit();
    Set("Or_Vu_ID", vu.isEmpty() ? QVariant() : QVariant(vu));
    const std::optional<TValuta> valuta = Valuta(vu);
    Set("Or_Vu_Kurs", valuta ? valuta->Kurs.ToPlainString() : QStringLiteral("1"));
    LesVuForhold();
    SettValutaKolonner();
}

// The VAT switch: the order's rate at once, the lines with the order's save.
void TOrdreForm::OrdreOr_MvaBeregnesChange()
{
    LinesNeedRefresh = true;
    const bool paa = Val("Or_MvaBeregnes").toBool();
    TCurrency generell;
    if (paa && dmDataModul && !Val("Or_Ku_ID").isNull())
        generell = TCurrency::FromDouble(
            dmDataModul->GetCustomerInfo(Val("Or_Ku_ID").toInt(), IntOf("Or_Eier_Ik_Ku_ID").value_or(0)).GenerellMvasats);
    const TCurrency sats = TCurrency::FromVariant(Val("Or_MvaSats"));
    const TCurrency ny = MvaSatsVedBytte(paa, sats, generell);
    if (ny != sats) {
        FSetter = true;
        const auto done = qScopeGuard([this] { FSetter = false; });
        Set("Or_MvaSats", ny.ToPlainString());
    }
    FMvaBytte = paa;
}

void TOrdreForm::OrdreOr_Lb_IDChange()
{
    if (!Val("Or_OverstyrPorto").toBool()) {
        FSetter = true;
        const auto done = qScopeGuard([this] { FSetter = false; });
        Set("Or_Porto", 0);
    }
}

void TOrdreForm::dbchOverstyrPortoPropertiesChange()
{
    const bool overstyr = Val("Or_OverstyrPorto").toBool();
    ui->dblcPorto->setVisible(overstyr);
    ui->dbtPorto->setVisible(!overstyr);
    if (Ordrelinje->Active())
        Ordrelinje->CheckBrowseMode();
    if (overstyr)
        ui->dblcPorto->setFocus();
}

void TOrdreForm::actiFocusOr_PortoExecute()
{
    if (!Ordre->Active() || (Ordre->IsEmpty() && !Inserting()))
        return;
    if (!Val("Or_OverstyrPorto").toBool()) {
        const bool ja = Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du overstyre portoen?"),
                                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrYes) == TModalResult::mrYes;
        OrdreIntoEdit();
        Set("Or_OverstyrPorto", ja ? 1 : 0);
        ui->dbchOverstyrPorto->setChecked(ja);
    }
    ui->dblcPorto->setFocus();
}

void TOrdreForm::SettValutaKolonner()
{
    const QString piVu = Priskategori().VuId;
    TGridView* view = ui->viewOrdrelinje;
    // "Pris" may be hidden by the user's layout or by a right.
    const TGridColumn* pris = view->ColumnByFieldName(QStringLiteral("Ol_Pris"));
    const TField* prisFelt = Ordrelinje->FindField(QStringLiteral("Ol_Pris"));
    const bool prisSynlig = pris ? pris->Visible() : !prisFelt || prisFelt->Visible;
    const bool synlig = ValutaKolonnerSynlige(Val("Or_Vu_ID").toString(), FHovedVuId, piVu, prisSynlig);
    for (const char* kolonne : {"Ol_ValutaPris", "ValutaLinjeSum"})
        if (TField* f = Ordrelinje->FindField(QString::fromLatin1(kolonne)))
            f->Visible = synlig;
    // The currency price stands before its sum.
    TGridColumn* valutapris = view->ColumnByFieldName(QStringLiteral("Ol_ValutaPris"));
    const int sum = view->Columns().indexOf(view->ColumnByFieldName(QStringLiteral("ValutaLinjeSum")));
    if (valutapris && sum >= 0 && view->Columns().indexOf(valutapris) > sum)
        view->MoveColumn(valutapris, sum);
    view->viewport()->update();
}

// The automated warehouse's columns: its counts for the orders it picks or fills, the picked
// quantity of a replenishment order. Its pick status belongs to the order it was read for.
void TOrdreForm::SettAutostoreKolonner()
{
    const bool installert = OptInt(Setting("In_Autostore_Ik_Ku_Id")).has_value();
    const bool paafyll = EwcsReplenishMode();
    const std::pair<const char*, bool> kolonner[] = {{"TilAutoPlukk", Val("AutoPlukk").toBool() || paafyll},
                                                     {"AutoLevert", installert}};
    for (const auto& [kolonne, synlig] : kolonner)
        if (TField* f = Ordrelinje->FindField(QString::fromLatin1(kolonne)))
            f->Visible = synlig;
    if (Linjeregler)
        Linjeregler->TomPlukkstatus();
    ui->viewOrdrelinje->viewport()->update();
}

void TOrdreForm::actiEffektuerExecute()
{
    if (!Ordre->Active() || Ordre->IsEmpty() || Inserting())
        return;
    const int orId = Val("Or_ID").toInt();
    ostrel::orders::TEffektueringVindu vindu;
    vindu.SjekkMva = [this] { return SjekkMvaFoerEffektuering(); };
    vindu.LagreVentende = [this] {
        Ordrelinje->CheckBrowseMode();
        if (Editing())
            Ordre->Post();
    };
    vindu.VisPakketAv = [this] {
        ui->pcOrdre->setCurrentWidget(ui->tsVektOgMaal);
        ui->cxDBLookupComboBox3->setFocus();
    };
    vindu.VarerSomKanLeveres = [](int id) { return TfrmCanBeDelivered::Execute(id, false); };
    ostrel::orders::TOrdreEffektuering effektuering(kMainConnection, vindu);
    const bool opphev = (Val("Or_Status").toInt() & osEffektuert) != 0;
    // The order and its lines are read again whatever happened: another user may have been first.
    const auto lesIgjen = [this] {
        if (Editing())
            Ordre->Cancel();
        Ordre->Refresh();
        Ordrelinje->Close();
        Ordrelinje->Open();
        ShowTotals();
    };
    try {
        if (opphev)
            effektuering.Opphev(orId);
        else
            effektuering.Effektuer(orId);
    } catch (...) {
        lesIgjen();
        throw;
    }
    lesIgjen();
}

bool TOrdreForm::SjekkMvaFoerEffektuering()
{
    if (KundeType == 0 || !dmDataModul || Val("Or_Ku_ID").isNull())
        return true;
    const TCustomerInfo info = dmDataModul->GetCustomerInfo(Val("Or_Ku_ID").toInt(), IntOf("Or_Eier_Ik_Ku_ID").value_or(0));
    const bool mva = Val("Or_MvaBeregnes").toBool();
    if (mva == info.BeregnMVA)
        return true;
    const TModalResult svar = Dialogs().Ask(
        TMsgDlgType::mtConfirmation,
        mva ? QStringLiteral("Vil du slå AV moms på denne ordren?") : QStringLiteral("Vil du slå på moms på denne ordren?"),
        {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrAbort}, TModalResult::mrYes);
    if (svar == TModalResult::mrAbort)
        return false;
    OrdreIntoEdit();
    if (mva && svar == TModalResult::mrYes) {
        Set("Or_MvaBeregnes", 0);
        Set("Or_MvaSats", 0);
    } else if (!mva && svar == TModalResult::mrYes) {
        Set("Or_MvaBeregnes", 1);
        Set("Or_MvaSats", TCurrency::FromDouble(info.Mvasats).ToPlainString());
    } else if (!mva && TCurrency::FromVariant(Val("Or_MvaSats")) != TCurrency()) {
        Set("Or_MvaSats", 0);
    }
    return true;
}

void TOrdreForm::EndreStatus()
{
    if (!Ordre->Active() || Ordre->IsEmpty())
        return;
    if (!TilbudEndring(Val("Or_Status").toInt())) {
        ShowInformation(kTilbudEndringNekt);
        return;
    }
    // A pending edit is saved first under its rules; the switch itself is one guarded update
    // in the database, from the status shown, so an effectuation by someone else since the
    // order was read is never overwritten.
    if (Editing())
        Ordre->Post();
    const QVariant ny = TDataSet::SelectValue(kMainConnection, QStringLiteral("select dbo.EndreTilbudStatus(:Or, :Fra)"),
                                              {{QStringLiteral("Or"), Val("Or_ID")}, {QStringLiteral("Fra"), Val("Or_Status")}});
    Ordre->Refresh();
    if (ny.isNull())
        ShowInformation(kTilbudEndringNekt);
}

void TOrdreForm::LinjeKommandoer()
{
    const bool lagret = Ordre->Active() && !Ordre->IsEmpty() && !Inserting();
    const bool linjer = lagret && Ordrelinje->Active() && !Ordrelinje->IsEmpty();
    actiNew->setEnabled(lagret && Ordrelinje->Active());
    for (QAction* a : {actiDelete, actiFirst, actiLast})
        a->setEnabled(linjer);
}

void TOrdreForm::ByggKreditReferanseMeny()
{
    pmKreditReferanse->clear();
    if (!Ordre->Active() || Ordre->IsEmpty() || Inserting())
        return;
    const int orId = Val("Or_ID").toInt();
    TDataSet q(nullptr, QStringLiteral("qryKreditReferanse"));
    q.SetConnectionName(kMainConnection);
    q.SetSQL(QStringLiteral("select case when Kr_Or_ID = :Or then Kr_KrOr_ID else Kr_Or_ID end as Annen, Kr_Info "
                            "from KreditReferanse where Kr_Or_ID = :Or or Kr_KrOr_ID = :Or order by 1"));
    q.ParamByName(QStringLiteral("Or")).SetValue(orId);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const int annen = q.FieldByName(QStringLiteral("Annen"))->AsInteger();
        QAction* a = pmKreditReferanse->addAction(
            QStringLiteral("Kreditreferanse. %1 / %2").arg(annen).arg(q.FieldByName(QStringLiteral("Kr_Info"))->AsString()));
        connect(a, &QAction::triggered, this, Guarded([this, annen] { FindByPK(annen, ++RecentSearchToken); }));
    }
    if (!q.IsEmpty())
        pmKreditReferanse->addSeparator();
    if (const std::optional<int> ekstern = IntOf("Or_EksternFaktura_Or_Id")) {
        QAction* a = pmKreditReferanse->addAction(QStringLiteral("Eksternfaktura-ordre %1").arg(*ekstern));
        a->setObjectName(QStringLiteral("actiGaaTilEksternfakturaOrdre"));
        a->setToolTip(QStringLiteral("Gå til eksternfaktura-ordre"));
        connect(a, &QAction::triggered, this, Guarded([this, ekstern] { OrderSearch(*ekstern); }));
    }
}

// --- pages ----------------------------------------------------------------------------------------

void TOrdreForm::cxpcGenericTopChange()
{
    QWidget* page = ui->pcOrdre->currentWidget();
    if (page == ui->tsFlereDetaljer || page == ui->tsVektOgMaal) {
        qryDimensjoner->Close();
        qryDimensjoner->ParamByName(QStringLiteral("Or_ID")).SetValue(Val("Or_ID"));
        qryRekvisisjon->Close();
        qryRekvisisjon->ParamByName(QStringLiteral("Or_Ku_ID")).SetValue(Val("Or_Ku_ID"));
        qrySalgskanal->Close();
        TDataSet::OpenAll({qryDimensjoner, qryRekvisisjon, qrySalgskanal});
        FillLookupCombo(ui->cxDBLookupComboBox6, *qryRekvisisjon, QStringLiteral("Rekv_Id"), QStringLiteral("Rekv_Navn"));
        FillLookupCombo(ui->cxDBLookupComboBox7, *qrySalgskanal, QStringLiteral("Sk_Id"), QStringLiteral("Sk_Navn"));
    }
}
