#include "tfrmdagsoppgjor.h"

#include "tfradagsoppgjorsumrapport.h"

#include "core/currency.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

namespace {

// The department as "number  name", as both lists show it.
#define AVDELING "trim(ik.Ik_Avdelingsnummer::text) || '  ' || trim(coalesce(k.Ku_Adresse1, ''))"

const char* const kOppgjorSql = R"(
select o.Pos_Op_Id, o.Pos_Op_Ik_Ku_ID, o.Pos_Op_KasseNr, o.Pos_Op_Tidspunkt, o.Pos_Op_Status, o.Pos_Op_Buntnr,
       o.Pos_Op_BilagNrFra, )" AVDELING R"( as Avdeling,
       case when (ik.Ik_Properties & 1) = 1 then 'Franchise' else 'Egen avd' end as Type,
       (extract(epoch from o.Pos_Op_TidspunktFerdig - o.Pos_Op_Tidspunkt) / 60)::integer as Minutter,
       o.Pos_Op_Tidspunkt::date as Dato, ik.Ik_Avdelingsnummer, a.Ika_Navn, o.Pos_Op_Ika_Id,
       case o.Pos_Op_Status & 7 when 0 then 'Ikke bokført' when 1 then 'Bokført' when 2 then 'Godkjent'
            when 3 then 'Godkjent' else 'Godkjent med endring' end as StatusTekst
  from PosOppgjor o
  join Internkunde ik on ik.Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
  join Kunde k on k.Ku_ID = o.Pos_Op_Ik_Ku_ID
  left join InternkundeAnsatt a on a.Ika_ID::text = o.Pos_Op_Ika_Id
 where o.Pos_Op_Type = 'NORMAL' and o.Pos_Op_Tidspunkt >= :fra and o.Pos_Op_Tidspunkt < :til and (o.Pos_Op_Status & 8) = 8
   and (:franchise < 0 or (ik.Ik_Properties & 1) = :franchise)
 order by ik.Ik_Avdelingsnummer, o.Pos_Op_Tidspunkt)";

const char* const kKontantSql = R"(
select d.*, coalesce(d.KoBelop, d.Belop) as Korrigert, d.Belop - coalesce(d.KoBelop, d.Belop) as Rest,
       case d.Status & 7 when 0 then 'Ikke bokført' when 1 then 'Bokført' when 2 then 'Godkjent' when 3 then 'Godkjent'
            else 'Godkjent med endring' end as DisplayStatus
  from (select )" AVDELING R"( as Avdeling, o.Pos_Op_Ik_Ku_ID as ik_ku_id, o.Pos_Op_Tidspunkt::date as Dato,
               to_char(o.Pos_Op_Tidspunkt, 'YYYY.MM.DD') as sDato,
               coalesce(sum(b.Pos_Ob_Opptalt), 0) as Belop, coalesce(sum(b.Pos_Ob_Belop), 0) as Opprinnelig,
               coalesce(sum(b.Pos_Ob_Opptalt - b.Pos_Ob_Belop), 0) as Differanse, min(ko.Pos_Ko_Belop) as KoBelop,
               min(o.Pos_Op_Status) as Status, min(ik.Ik_Avdelingsnummer)::text as Avd_ID,
               coalesce(min(ik.Ik_Konto), 2380) as ik_konto, min(o.Pos_Op_Buntnr) as BuntNr,
               min(o.Pos_Op_BilagNrFra) as BilagNr
          from PosOppgjor o
          join Internkunde ik on ik.Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
          join Kunde k on k.Ku_ID = o.Pos_Op_Ik_Ku_ID
          left join PosOppgjorBetaling b on b.Pos_Ob_Op_Id = o.Pos_Op_Id and b.Pos_Ob_Op_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
                and b.Pos_Ob_Op_KasseNr = o.Pos_Op_KasseNr and b.Pos_Ob_Bf_Id in (1, 5)
          left join PosKorrigering ko on ko.Pos_Ko_ID = o.Pos_Op_Ko_ID
         where o.Pos_Op_Tidspunkt >= :fra and o.Pos_Op_Tidspunkt < :til and (:franchise < 0 or (ik.Ik_Properties & 1) = 0)
         group by 1, 2, 3, 4) d
 order by d.Dato, d.Avdeling)";

const char* const kBetalingSql = R"(
select b.Pos_Ob_Bf_Id, f.Pos_Bf_Navn, b.Pos_Ob_Belop as KasseSum, b.Pos_Ob_Opptalt as OpptaltSum,
       b.Pos_Ob_Belop - b.Pos_Ob_Opptalt as Differanse
  from PosOppgjorBetaling b join PosBetalingform f on f.Pos_Bf_Id = b.Pos_Ob_Bf_Id
 where b.Pos_Ob_Op_Id = :op and b.Pos_Ob_Op_Ik_Ku_ID = :avd and b.Pos_Ob_Op_KasseNr = :kasse
   and (b.Pos_Ob_Bf_Id in (1, 2, 5, 8, 100) or b.Pos_Ob_Belop <> 0 or b.Pos_Ob_Opptalt <> 0)
 order by b.Pos_Ob_Bf_Id)";

// Card payments (forms 2 and 8) of the settlement's receipts per card issuer and the bank
// terminal's reconciliation session.
const char* const kBankkortSql = R"(
select k.Pos_Ko_Navn, k.Pos_Ko_Konto, i.Pos_Bbi_Avstem_Sesjonsnummer, sum(b.Pos_Bet_Beloep) as Belop
  from Posordre o
  join PosBetaling b on b.Pos_Bet_Pos_Id = o.Pos_Id and b.Pos_Bet_Bf_Id in (2, 8)
  left join PosBetalingBankinfo i on i.Pos_Bbi_Pos_Id = b.Pos_Bet_Pos_Id and i.Pos_Bbi_Bet_Id = b.Pos_Bet_Id
  left join PosKortutsteder k on k.Pos_Ko_Id = i.Pos_Bbi_Ko_Id
 where o.Pos_Or_Op_Id = :op and o.Pos_Or_Ik_Ku_Id = :avd and o.Pos_Or_KasseNr = :kasse
 group by i.Pos_Bbi_Ko_Id, k.Pos_Ko_Navn, k.Pos_Ko_Konto, i.Pos_Bbi_Avstem_Sesjonsnummer
 order by k.Pos_Ko_Navn, i.Pos_Bbi_Avstem_Sesjonsnummer)";

// The cash of a department-day per till: each settlement's cash forms, and the change money
// left in the drawer against what the till's previous settlement left.
const char* const kKontantDetaljSql = R"(
select o.Pos_Op_KasseNr as Kassenr, o.Pos_Op_Id, 1 as Rekkefolge, f.Pos_Bf_Navn as Tekst, b.Pos_Ob_Belop as Belop,
       b.Pos_Ob_Opptalt as Opprinnelig, b.Pos_Ob_Opptalt - b.Pos_Ob_Belop as Differanse, -b.Pos_Ob_Belop as Rest
  from PosOppgjor o
  join PosOppgjorBetaling b on b.Pos_Ob_Op_Id = o.Pos_Op_Id and b.Pos_Ob_Op_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
   and b.Pos_Ob_Op_KasseNr = o.Pos_Op_KasseNr and b.Pos_Ob_Bf_Id in (1, 5)
  join PosBetalingform f on f.Pos_Bf_Id = b.Pos_Ob_Bf_Id
 where o.Pos_Op_Ik_Ku_ID = :avd and o.Pos_Op_Tidspunkt >= :fra and o.Pos_Op_Tidspunkt < :til
union all
select o.Pos_Op_KasseNr, o.Pos_Op_Id, 2, 'Endring Veksel', forrige.v, denne.v, coalesce(denne.v, 0) - coalesce(forrige.v, 0),
       -forrige.v
  from PosOppgjor o
  left join lateral (select sum(l.Pos_Opl_Vekslepenger * p.Pos_Pe_Verdi) as v
                       from PosOppgjorLinje l join PosPengeenhet p on p.Pos_Pe_Id = l.Pos_Opl_Pe_Id
                      where l.Pos_Opl_Op_Id = o.Pos_Op_Id - 1 and l.Pos_Opl_Op_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
                        and l.Pos_Opl_Op_KasseNr = o.Pos_Op_KasseNr) forrige on true
  left join lateral (select sum(l.Pos_Opl_Vekslepenger * p.Pos_Pe_Verdi) as v
                       from PosOppgjorLinje l join PosPengeenhet p on p.Pos_Pe_Id = l.Pos_Opl_Pe_Id
                      where l.Pos_Opl_Op_Id = o.Pos_Op_Id and l.Pos_Opl_Op_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
                        and l.Pos_Opl_Op_KasseNr = o.Pos_Op_KasseNr) denne on true
 where o.Pos_Op_Ik_Ku_ID = :avd and o.Pos_Op_Tidspunkt >= :fra and o.Pos_Op_Tidspunkt < :til
 order by 1, 2, 3, 4)";

const TStatement kSystemer{{.Name = "TfrmDagsoppgjor.Systemer",
                            .SQL = "select Rs_DagsoppgjorIndex, Rs_Navn from RegnskapsSystem "
                                   "where Rs_DagsoppgjorIndex is not null order by Rs_DagsoppgjorIndex"}};
const TStatement kKorriger{{.Name = "TfrmDagsoppgjor.Korriger", .SQL = "select dbo.DagsoppgjorKorriger(:Avd, :Dato, :Belop)",
                            .Params = {{"Avd", TParamType::Integer}, {"Dato", TParamType::Date}, {"Belop", TParamType::Decimal}}}};
const TStatement kEndre{{.Name = "TfrmDagsoppgjor.Endre",
                         .SQL = "select dbo.DagsoppgjorEndre(:Op, string_to_array(:Kasse, chr(31)), :Avd, "
                                "case cast(:Bokfort as integer) when 1 then true when 0 then false end, nullif(:Bunt, -1))",
                         .Params = {{"Op", TParamType::IntegerArray},
                                    {"Kasse", TParamType::Text},
                                    {"Avd", TParamType::IntegerArray},
                                    {"Bokfort", TParamType::Integer},
                                    {"Bunt", TParamType::Integer}}}};

template <typename T>
T* Named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

TDataSet* Query(QObject* owner, const char* name, const char* sql)
{
    auto* ds = new TDataSet(owner, QString::fromLatin1(name));
    ds->SetConnectionName(ostrel::db::kMainConnection);
    ds->SetSQL(QString::fromUtf8(sql));
    return ds;
}

void Columns(TGridView* view, std::initializer_list<std::pair<const char*, const char*>> columns)
{
    for (const auto& [field, caption] : columns) {
        // Column names carry their view's: the lists share field names.
        TGridColumn* c = view->CreateColumn(QStringLiteral("col%1%2").arg(view->objectName().mid(4), QLatin1String(field)),
                                            QLatin1String(field));
        c->SetCaption(QString::fromUtf8(caption));
        c->SetEditing(false);
    }
}

const QStringList kGrupper{QStringLiteral("<Ingen gruppering>"), QStringLiteral("Dato"), QStringLiteral("Avdeling")};

// A widget of the window's to be made under its component name.
template <typename T>
struct TSlot {
    T*& Widget;
    const char* Name;
};

// The widgets of a transfer page: the standard and the alternative transfer are laid out alike
// and differ in their names and in what the window leaves open to the user.
struct TTransferPage {
    TSlot<QWidget> Page;
    TSlot<QComboBox> System;
    TSlot<QLabel> ClientOrFileLabel;
    TSlot<QLineEdit> ExportTo;
    TSlot<QLabel> BapiLabel;
    TSlot<QLineEdit> Bapi;
    TSlot<QLabel> Status;
    TSlot<QPushButton> Transfer;
    TSlot<QPushButton> Approve;
};

// Makes the page's widgets and adds it to tabs under caption; extraRows adds the page's own
// rows above its buttons.
void AddTransferPage(QTabWidget* tabs, const QString& caption, const TTransferPage& p,
                     const std::function<void(QWidget*, QFormLayout*)>& extraRows = {})
{
    QWidget* page = p.Page.Widget = Named(new QWidget(tabs), p.Page.Name);
    auto* form = new QFormLayout(page);
    p.System.Widget = Named(new QComboBox(page), p.System.Name);
    form->addRow(QStringLiteral("System:"), p.System.Widget);
    p.ClientOrFileLabel.Widget = Named(new QLabel(QStringLiteral("Klient:"), page), p.ClientOrFileLabel.Name);
    p.ExportTo.Widget = Named(new QLineEdit(page), p.ExportTo.Name);
    form->addRow(p.ClientOrFileLabel.Widget, p.ExportTo.Widget);
    p.BapiLabel.Widget = Named(new QLabel(QStringLiteral("Bapi:"), page), p.BapiLabel.Name);
    p.Bapi.Widget = Named(new QLineEdit(page), p.Bapi.Name);
    p.Bapi.Widget->setEchoMode(QLineEdit::Password);
    form->addRow(p.BapiLabel.Widget, p.Bapi.Widget);
    p.Status.Widget = Named(new QLabel(page), p.Status.Name);
    p.Status.Widget->hide();
    form->addRow(p.Status.Widget);
    if (extraRows)
        extraRows(page, form);
    p.Transfer.Widget = Named(new QPushButton(QStringLiteral("Overfør"), page), p.Transfer.Name);
    p.Approve.Widget = Named(new QPushButton(QStringLiteral("Godkjenn og overfør"), page), p.Approve.Name);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(p.Transfer.Widget);
    buttons->addWidget(p.Approve.Widget);
    form->addRow(buttons);
    tabs->addTab(page, caption);
}

} // namespace

TfrmDagsoppgjor::TfrmDagsoppgjor()
{
    setObjectName(QStringLiteral("frmDagsoppgjor"));
    setWindowTitle(QStringLiteral("Dagsoppgjør"));
    qryOppgjor = Query(this, "qryOppgjor", kOppgjorSql);
    qryKontantOppgjor = Query(this, "qryKontantOppgjor", kKontantSql);
    qryBetaling = Query(this, "qryBetaling", kBetalingSql);
    qryBankkort = Query(this, "qryBankkort", kBankkortSql);
    qryKontantDetalj = Query(this, "qryKontantDetalj", kKontantDetaljSql);

    pcGenericTop = Named(new QTabWidget(this), "pcGenericTop");
    auto* liste = new QWidget(pcGenericTop);
    auto* body = new QVBoxLayout(liste);
    auto* top = new QHBoxLayout;
    auto* utvalg = new QGroupBox(QStringLiteral("Utvalg"), liste);
    auto* ul = new QFormLayout(utvalg);
    deOppgjorFra = Named(new QDateEdit(QDate::currentDate().addDays(-1), utvalg), "deOppgjorFra");
    deOppgjorTil = Named(new QDateEdit(QDate::currentDate(), utvalg), "deOppgjorTil");
    for (QDateEdit* d : {deOppgjorFra, deOppgjorTil}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    ul->addRow(QStringLiteral("Oppgjørsdato fra og med"), deOppgjorFra);
    ul->addRow(QStringLiteral("Oppgjørsdato til og med"), deOppgjorTil);
    btnRefresh = Named(new QPushButton(QStringLiteral("Oppfrisk"), utvalg), "btnRefresh");
    cbShowFranchise = Named(new QCheckBox(QStringLiteral("Vis også Franchise avdelinger"), utvalg), "cbShowFranchise");
    cbShowFranchiseOnly = Named(new QCheckBox(QStringLiteral("Vis kun Franchise avdelinger"), utvalg), "cbShowFranchiseOnly");
    cbOverPaaNytt = Named(new QCheckBox(QStringLiteral("Overfør på nytt"), utvalg), "cbOverPaaNytt");
    for (QWidget* w : std::initializer_list<QWidget*>{btnRefresh, cbShowFranchise, cbShowFranchiseOnly, cbOverPaaNytt})
        ul->addRow(w);
    top->addWidget(utvalg);

    auto* gruppering = new QGroupBox(QStringLiteral("Gruppering"), liste);
    auto* gl = new QVBoxLayout(gruppering);
    cbGroupLevel0 = Named(new QComboBox(gruppering), "cbGroupLevel0");
    cbGroupLevel1 = Named(new QComboBox(gruppering), "cbGroupLevel1");
    for (QComboBox* c : {cbGroupLevel0, cbGroupLevel1}) {
        c->addItems(kGrupper);
        gl->addWidget(c);
    }
    cbGroupLevel1->setEnabled(false);
    top->addWidget(gruppering);

    pcOverforing = Named(new QTabWidget(liste), "pcOverforing");
    auto* overforing = pcOverforing;
    AddTransferPage(overforing, QStringLiteral("Overføring til regnskap"),
                    {{tsStandard, "tsStandard"}, {lcbAccountingSystem, "lcbAccountingSystem"}, {lblClientOrFile, "lblClientOrFile"},
                     {edExportTo, "edExportTo"}, {Label3, "Label3"}, {teBapi, "teBapi"}, {lblVismaStatus, "lblVismaStatus"},
                     {btnTransfer, "btnTransfer"}, {btnApprove, "btnApprove"}},
                    [this](QWidget* page, QFormLayout* form) {
                        cbPowerOffice = Named(new QCheckBox(QStringLiteral("PowerOffice tilpasset"), page), "cbPowerOffice");
                        form->addRow(cbPowerOffice);
                    });
    // The alternative transfer: its system comes from the settings only, its vouchers from
    // the installation's own procedure, and it approves nothing.
    AddTransferPage(overforing, QStringLiteral("Alt. overføring"),
                    {{tsAlternativ, "tsAlternativ"}, {cbAltAccountingSystem, "cbAltAccountingSystem"},
                     {lblAltClientOrFile, "lblAltClientOrFile"}, {edAltExportTo, "edAltExportTo"}, {lblAltBapi, "lblAltBapi"},
                     {teAltBapi, "teAltBapi"}, {lblAltVismaStatus, "lblAltVismaStatus"}, {btnAltTransfer, "btnAltTransfer"},
                     {btnAltApprove, "btnAltApprove"}});
    cbAltAccountingSystem->setEnabled(false);
    btnAltApprove->setEnabled(false);
    top->addWidget(overforing);
    body->addLayout(top);

    tcOppgjor = Named(new QTabWidget(liste), "tcOppgjor");
    auto* kasse = new QWidget(tcOppgjor);
    auto* kl = new QVBoxLayout(kasse);
    grOppgjor = new TGrid(kasse, QStringLiteral("grOppgjor"));
    viewOppgjor = grOppgjor->AddView(QStringLiteral("viewOppgjor"));
    Columns(viewOppgjor, {{"Avdeling", "Avdeling"}, {"Type", "Avd type"}, {"Pos_Op_KasseNr", "Kassenr"}, {"Dato", "Dato"},
                          {"Pos_Op_Id", "Oppgjør nr."}, {"Ika_Navn", "Oppgjort av"}, {"Pos_Op_Ika_Id", "Ansatt nr."},
                          {"StatusTekst", "Status"}, {"Pos_Op_Buntnr", "Buntnr."}, {"Pos_Op_BilagNrFra", "Bilagsnr."}});
    viewOppgjor->MoveColumn(viewOppgjor->CreateColumn(QStringLiteral("colOppgjorPos_Op_Tidspunkt"), QStringLiteral("Pos_Op_Tidspunkt")), 4);
    viewOppgjor->ColumnByFieldName(QStringLiteral("Pos_Op_Tidspunkt"))->SetCaption(QStringLiteral("Oppgjørstidspunkt"));
    for (const char* hidden : {"Pos_Op_Tidspunkt", "Pos_Op_Status", "Pos_Op_Ik_Ku_ID"})
        (viewOppgjor->ColumnByFieldName(QLatin1String(hidden))
             ? viewOppgjor->ColumnByFieldName(QLatin1String(hidden))
             : viewOppgjor->CreateColumn(QStringLiteral("colOppgjor%1").arg(QLatin1String(hidden)), QLatin1String(hidden)))
            ->SetVisible(false);
    viewOppgjor->setSelectionMode(QAbstractItemView::ExtendedSelection);
    viewOppgjor->OnGetCellBackground = [](int record, const TGridColumn*) {
        return record % 2 == 0 ? QColor(195, 245, 175) : QColor();
    };
    viewOppgjor->SetDataSet(qryOppgjor);
    tcOppgjorDetaljer = Named(new QTabWidget(kasse), "tcOppgjorDetaljer");
    auto* detaljer = tcOppgjorDetaljer;
    grBetaling = new TGrid(detaljer, QStringLiteral("grBetaling"));
    viewBetaling = grBetaling->AddView(QStringLiteral("viewBetaling"));
    Columns(viewBetaling, {{"Pos_Bf_Navn", "Betalingsform"}, {"KasseSum", "Kasse sum"}, {"OpptaltSum", "Opptalt sum"},
                           {"Differanse", "Differanse"}});
    for (const char* f : {"KasseSum", "OpptaltSum", "Differanse"})
        viewBetaling->ColumnByFieldName(QString::fromLatin1(f))->SetSummary(TGridColumn::skSum);
    viewBetaling->SetDataSet(qryBetaling);
    detaljer->addTab(grBetaling, QStringLiteral("Beløp pr. betalingsform"));
    grBankkort = new TGrid(detaljer, QStringLiteral("grBankkort"));
    viewBankkort = grBankkort->AddView(QStringLiteral("viewBankkort"));
    Columns(viewBankkort, {{"Pos_Ko_Navn", "Kortutsteder"}, {"Pos_Ko_Konto", "Konto"},
                           {"Pos_Bbi_Avstem_Sesjonsnummer", "Avstemmingsnr."}, {"Belop", "Beløp"}});
    viewBankkort->ColumnByFieldName(QStringLiteral("Belop"))->SetSummary(TGridColumn::skSum);
    viewBankkort->SetDataSet(qryBankkort);
    detaljer->addTab(grBankkort, QStringLiteral("Bankkort detaljer"));
    kl->addWidget(grOppgjor, 2);
    kl->addWidget(detaljer, 1);
    tcOppgjor->addTab(kasse, QStringLiteral("Kasseoppgjør"));

    auto* kontant = new QWidget(tcOppgjor);
    auto* ktl = new QVBoxLayout(kontant);
    grKontantOppgjor = new TGrid(kontant, QStringLiteral("grKontantOppgjor"));
    viewKontantOppgjor = grKontantOppgjor->AddView(QStringLiteral("viewKontantOppgjor"));
    Columns(viewKontantOppgjor, {{"Avdeling", "Avdeling"}, {"Dato", "Dato"}, {"Opprinnelig", "Opprinnelig"}, {"Belop", "Opptalt"},
                                 {"Differanse", "Differanse"}, {"Korrigert", "Korrigert"}, {"Rest", "Rest"},
                                 {"DisplayStatus", "Status"}});
    viewKontantOppgjor->CreateColumn(QStringLiteral("colKontantOppgjorStatus"), QStringLiteral("Status"))->SetVisible(false);
    viewKontantOppgjor->setSelectionMode(QAbstractItemView::ExtendedSelection);
    viewKontantOppgjor->SetDataSet(qryKontantOppgjor);
    // Booked department-days stand out: blue, or green on every other row.
    viewKontantOppgjor->OnGetCellBackground = [this](int record, const TGridColumn*) {
        const int status = viewKontantOppgjor->RecordValue(record, viewKontantOppgjor->ColumnByFieldName(QStringLiteral("Status"))).toInt();
        if ((status & 7) != 1)
            return QColor();
        return record % 2 == 0 ? QColor(195, 245, 175) : QColor(217, 234, 247);
    };
    ktl->addWidget(grKontantOppgjor, 2);
    grKontantDetalj = new TGrid(kontant, QStringLiteral("grKontantDetalj"));
    viewKontantDetalj = grKontantDetalj->AddView(QStringLiteral("viewKontantDetalj"));
    Columns(viewKontantDetalj, {{"Kassenr", "Kassenr"}, {"Pos_Op_Id", "Oppgjør nr."}, {"Tekst", "Betalingsform"}, {"Belop", "Beløp"},
                                {"Opprinnelig", "Opprinnelig"}, {"Differanse", "Differanse"}, {"Rest", "Rest"}});
    viewKontantDetalj->SetDataSet(qryKontantDetalj);
    viewKontantDetalj->SetGroupColumns({viewKontantDetalj->ColumnByFieldName(QStringLiteral("Kassenr"))});
    ktl->addWidget(grKontantDetalj, 1);
    auto* korr = new QFormLayout;
    edKorrigert = Named(new QLineEdit(kontant), "edKorrigert");
    korr->addRow(QStringLiteral("Korrigert:"), edKorrigert);
    ktl->addLayout(korr);
    tcOppgjor->addTab(kontant, QStringLiteral("Kontantoppgjør"));
    body->addWidget(tcOppgjor, 1);
    pcGenericTop->addTab(liste, QStringLiteral("Liste"));

    auto* innstillinger = new QWidget(pcGenericTop);
    auto* il = new QVBoxLayout(innstillinger);
    auto* uni = new QGroupBox(QStringLiteral("Uni Micro"), innstillinger);
    auto* unl = new QFormLayout(uni);
    teUniDatoformat = Named(new QLineEdit(QStringLiteral("ddmmyy"), uni), "teUniDatoformat");
    unl->addRow(QStringLiteral("Datoformat:"), teUniDatoformat);
    unl->addRow(new QLabel(QStringLiteral("(Standardverdi: ddmmyy)"), uni));
    il->addWidget(uni);
    il->addStretch();
    pcGenericTop->addTab(innstillinger, QStringLiteral("Innstillinger"));
    pcGenericTop->addTab(new QWidget(pcGenericTop), QStringLiteral("Summeringsrapport"));
    BodyLayout()->addWidget(pcGenericTop, 1);

    pmOppgjor = new QMenu(this);
    mnuChangeStatus = pmOppgjor->addAction(QStringLiteral("Endre status til bokført"));
    mnuChangeStatus->setObjectName(QStringLiteral("mnuChangeStatus"));
    mnuChangeBatchNo = pmOppgjor->addAction(QStringLiteral("Endre buntnummer..."));
    mnuChangeBatchNo->setObjectName(QStringLiteral("mnuChangeBatchNo"));
    viewOppgjor->SetPopupMenu(pmOppgjor);
    connect(pmOppgjor, &QMenu::aboutToShow, this, ostrel::ui::Guarded([this] { pmOppgjorPopup(); }));
    connect(mnuChangeStatus, &QAction::triggered, this, ostrel::ui::Guarded([this] { mnuChangeStatusClick(); }));
    connect(mnuChangeBatchNo, &QAction::triggered, this, ostrel::ui::Guarded([this] { mnuChangeBatchNoClick(); }));

    connect(btnRefresh, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { LoadSettlements(); }));
    connect(btnTransfer, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { btnTransferClick(); }));
    connect(btnApprove, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { btnApproveClick(); }));
    for (QComboBox* c : {cbGroupLevel0, cbGroupLevel1})
        connect(c, &QComboBox::currentIndexChanged, this, ostrel::ui::Guarded([this] { cbGroupLevel0PropertiesChange(); }));
    connect(cbShowFranchiseOnly, &QCheckBox::clicked, this, [this] { cbShowFranchiseOnlyClick(); });
    connect(lcbAccountingSystem, &QComboBox::currentIndexChanged, this,
            ostrel::ui::Guarded([this] { cbSystemPropertiesChange(); }));
    connect(btnAltTransfer, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { btnTransferClick(); }));
    connect(tcOppgjor, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this] {
        ShowTransferButtons();
        LoadTransferSettings(false);
    }));
    connect(pcGenericTop, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this](int i) { cxpcGenericTopChange(i); }));
    connect(edKorrigert, &QLineEdit::editingFinished, this,
            ostrel::ui::Guarded([this] { memKontantOppgjorKorrigertChange(edKorrigert->text()); }));
    connect(viewOppgjor, &TGridView::CurrentRecordChanged, this, ostrel::ui::Guarded([this] { LoadDetails(); }));
    connect(viewKontantOppgjor, &TGridView::CurrentRecordChanged, this, [this] {
        ostrel::ui::RunGuarded([this] { LoadCashDetail(); });
        const int rec = viewKontantOppgjor->FocusedRecord();
        if (rec < 0 || bRefreshing)
            return;
        qryKontantOppgjor->SetRecNo(rec + 1);
        const QSignalBlocker block(edKorrigert);
        edKorrigert->setText(TCurrency::FromVariant(qryKontantOppgjor->FieldByName(QStringLiteral("Korrigert"))->Value())
                                 .ToString(2).replace(QLatin1Char('.'), QLatin1Char(',')));
    });
}

TfrmDagsoppgjor::~TfrmDagsoppgjor()
{
    // The widgets are destroyed after this body and signal as they go: the correction field
    // finishes its edit as it loses the focus, the tabs change their page. Their handlers
    // read the lists and write corrections, so none of it may reach a window half gone.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

void TfrmDagsoppgjor::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    FormPrimaryId.clear();
    auto systemer = kSystemer.Open();
    for (systemer->First(); !systemer->Eof(); systemer->Next())
        lcbAccountingSystem->addItem(systemer->FieldByName(QStringLiteral("Rs_Navn"))->AsString(),
                                     systemer->FieldByName(QStringLiteral("Rs_DagsoppgjorIndex"))->AsInteger());
    for (int i = 0; i < lcbAccountingSystem->count(); ++i)
        cbAltAccountingSystem->addItem(lcbAccountingSystem->itemText(i), lcbAccountingSystem->itemData(i));
    LoadTransferSettings(true);
    cbSystemPropertiesChange();
    ShowTransferButtons();
    LoadSettlements();
}

bool TfrmDagsoppgjor::IsSettlementView() const
{
    return tcOppgjor->currentIndex() == 0;
}

bool TfrmDagsoppgjor::IsAlternative() const
{
    return pcOverforing->currentWidget() == tsAlternativ;
}

int TfrmDagsoppgjor::SystemIndex() const
{
    const QComboBox* box = IsAlternative() ? cbAltAccountingSystem : lcbAccountingSystem;
    return box->currentIndex() < 0 ? -1 : box->currentData().toInt();
}

QString TfrmDagsoppgjor::GetExportTo() const
{
    return (IsAlternative() ? edAltExportTo : edExportTo)->text();
}

void TfrmDagsoppgjor::SetExportTo(const QString& text)
{
    (IsAlternative() ? edAltExportTo : edExportTo)->setText(text);
}

QString TfrmDagsoppgjor::GetBapi() const
{
    return (IsAlternative() ? teAltBapi : teBapi)->text();
}

QLabel* TfrmDagsoppgjor::StatusLabel() const
{
    return IsAlternative() ? lblAltVismaStatus : lblVismaStatus;
}

void TfrmDagsoppgjor::ShowTransferButtons()
{
    const bool settlements = IsSettlementView();
    for (QPushButton* b : {btnTransfer, btnAltTransfer}) {
        b->setVisible(settlements);
        b->setEnabled(settlements);
    }
    btnApprove->setVisible(!settlements);
    btnApprove->setEnabled(!settlements);
    btnAltApprove->setVisible(!settlements);
}

bool TfrmDagsoppgjor::IsBookedCashRecord(int record) const
{
    return (viewKontantOppgjor->RecordValue(record, viewKontantOppgjor->ColumnByFieldName(QStringLiteral("Status"))).toInt() & 7) == 1;
}

void TfrmDagsoppgjor::GuardCashSelection()
{
    // Only booked department-days can be corrected and approved: the others are not selected.
    QItemSelectionModel* model = viewKontantOppgjor->selectionModel();
    if (!model || model == FCashSelection)
        return;
    FCashSelection = model;
    connect(model, &QItemSelectionModel::selectionChanged, this, [this, model](const QItemSelection& selected) {
        QItemSelection refused;
        for (const QModelIndex& index : selected.indexes()) {
            const int rec = viewKontantOppgjor->RecordOfRow(index.row());
            if (rec >= 0 && !IsBookedCashRecord(rec))
                refused.select(index, index);
        }
        if (!refused.isEmpty())
            model->select(refused, QItemSelectionModel::Deselect);
    });
}

void TfrmDagsoppgjor::LoadCashDetail()
{
    qryKontantDetalj->Close();
    const int rec = viewKontantOppgjor->FocusedRecord();
    if (rec < 0 || bRefreshing)
        return;
    qryKontantOppgjor->SetRecNo(rec + 1);
    qryKontantDetalj->ParamByName(QStringLiteral("avd")).SetValue(qryKontantOppgjor->FieldByName(QStringLiteral("ik_ku_id"))->Value());
    const QDate dag = qryKontantOppgjor->FieldByName(QStringLiteral("Dato"))->Value().toDate();
    qryKontantDetalj->ParamByName(QStringLiteral("fra")).SetValue(dag.startOfDay());
    qryKontantDetalj->ParamByName(QStringLiteral("til")).SetValue(dag.addDays(1).startOfDay());
    qryKontantDetalj->Open();
}

void TfrmDagsoppgjor::LoadDetails()
{
    qryBetaling->Close();
    qryBankkort->Close();
    const int rec = viewOppgjor->FocusedRecord();
    if (rec < 0 || bRefreshing)
        return;
    qryOppgjor->SetRecNo(rec + 1);
    for (TDataSet* ds : {qryBetaling, qryBankkort}) {
        ds->ParamByName(QStringLiteral("op")).SetValue(qryOppgjor->FieldByName(QStringLiteral("Pos_Op_Id"))->Value());
        ds->ParamByName(QStringLiteral("avd")).SetValue(qryOppgjor->FieldByName(QStringLiteral("Pos_Op_Ik_Ku_ID"))->Value());
        ds->ParamByName(QStringLiteral("kasse")).SetValue(qryOppgjor->FieldByName(QStringLiteral("Pos_Op_KasseNr"))->AsString());
        ds->Open();
    }
}

QString TfrmDagsoppgjor::CompactClientName(const QString& name)
{
    QString out;
    for (const QChar c : name) {
        switch (c.unicode()) {
        case u' ': break;
        case u'Å': out += QLatin1Char('A'); break;
        case u'Æ': out += QLatin1Char('E'); break;
        case u'Ø': out += QLatin1Char('O'); break;
        case u'å': out += QLatin1Char('a'); break;
        case u'æ': out += QLatin1Char('e'); break;
        case u'ø': out += QLatin1Char('o'); break;
        default: out += c;
        }
    }
    return out;
}

QString TfrmDagsoppgjor::CompanyName()
{
    if (!dmDataModul || !dmDataModul->Innstillinger || !dmDataModul->Innstillinger->Active())
        return {};
    const TField* f = dmDataModul->Innstillinger->FindField(QStringLiteral("In_Firmanavn"));
    return f ? f->AsString() : QString();
}

void TfrmDagsoppgjor::LoadSettlements()
{
    bRefreshing = true;
    struct TDone {
        TfrmDagsoppgjor* W;
        ~TDone() { W->bRefreshing = false; }
    } done{this};
    const QDateTime fra = deOppgjorFra->date().startOfDay();
    // The times carry fractions of a second: the days end where the next one starts.
    const QDateTime til = deOppgjorTil->date().addDays(1).startOfDay();
    const int franchise = cbShowFranchise->isChecked() ? -1 : cbShowFranchiseOnly->isChecked() ? 1 : 0;
    qryBetaling->Close();
    qryBankkort->Close();
    qryKontantDetalj->Close();
    for (TDataSet* ds : {qryOppgjor, qryKontantOppgjor}) {
        ds->Close();
        ds->ParamByName(QStringLiteral("fra")).SetValue(fra);
        ds->ParamByName(QStringLiteral("til")).SetValue(til);
        ds->ParamByName(QStringLiteral("franchise")).SetValue(ds == qryKontantOppgjor && !cbShowFranchise->isChecked() ? 0 : franchise);
        ds->Open();
    }
    // Amounts of the cash view with thousands and two decimals, zero as nothing.
    for (const char* f : {"Opprinnelig", "Belop", "Differanse", "Korrigert", "Rest"})
        qryKontantOppgjor->FieldByName(QString::fromLatin1(f))->DisplayFormat = QStringLiteral("#,##0.00;;''");
    GuardCashSelection();
    // The details follow the rows focused after the reload.
    bRefreshing = false;
    LoadDetails();
    LoadCashDetail();
}

void TfrmDagsoppgjor::cbGroupLevel0PropertiesChange()
{
    if (cbGroupLevel0->currentIndex() <= 0) {
        const QSignalBlocker block(cbGroupLevel1);
        cbGroupLevel1->setCurrentIndex(0);
    }
    cbGroupLevel1->setEnabled(cbGroupLevel0->currentIndex() > 0);
    QList<TGridColumn*> group;
    for (QComboBox* c : {cbGroupLevel0, cbGroupLevel1})
        if (c->currentIndex() > 0)
            group << viewOppgjor->ColumnByFieldName(c->currentIndex() == 1 ? QStringLiteral("Dato") : QStringLiteral("Avdeling"));
    viewOppgjor->SetGroupColumns(group);
}

void TfrmDagsoppgjor::cbShowFranchiseOnlyClick()
{
    if (cbShowFranchiseOnly->isChecked())
        cbShowFranchise->setChecked(false);
}

void TfrmDagsoppgjor::cbSystemPropertiesChange()
{
    const int system = lcbAccountingSystem->currentIndex() < 0 ? -1 : lcbAccountingSystem->currentData().toInt();
    cbOverPaaNytt->setVisible(system == 0 || system == 2 || system == 4);
    cbPowerOffice->setVisible(system == 2);
    if (!NoGUI)
        LoadTransferSettings(false);
}

QList<int> TfrmDagsoppgjor::SelectedOppgjor() const
{
    QList<int> records = viewOppgjor->selectionModel() && viewOppgjor->selectionModel()->hasSelection()
                             ? viewOppgjor->SelectedRecords()
                             : QList<int>();
    return records;
}

void TfrmDagsoppgjor::pmOppgjorPopup()
{
    const QList<int> records = SelectedOppgjor();
    mnuChangeStatus->setEnabled(!records.isEmpty());
    int booked = 0;
    // Read through the view: moving the dataset would move the selection.
    const TGridColumn* status = viewOppgjor->ColumnByFieldName(QStringLiteral("Pos_Op_Status"));
    for (int rec : records)
        if (viewOppgjor->RecordValue(rec, status).toInt() & 1)
            ++booked;
    const bool setBooked = booked < records.size() - booked;
    mnuChangeStatus->setText(setBooked ? QStringLiteral("Endre status til bokført") : QStringLiteral("Endre status til ikke bokført"));
    aStatusChangeMask = setBooked ? QStringLiteral(" | 1") : QStringLiteral(" & 8");
}

namespace {

struct TKeys {
    QList<int> Op, Avd;
    QStringList Kasse;
};

TKeys KeysOf(const TGridView* view, const QList<int>& records)
{
    TKeys k;
    const auto value = [view](int rec, const char* field) {
        return view->RecordValue(rec, view->ColumnByFieldName(QString::fromLatin1(field)));
    };
    for (int rec : records) {
        k.Op << value(rec, "Pos_Op_Id").toInt();
        k.Avd << value(rec, "Pos_Op_Ik_Ku_ID").toInt();
        k.Kasse << value(rec, "Pos_Op_KasseNr").toString();
    }
    return k;
}

} // namespace

void TfrmDagsoppgjor::mnuChangeStatusClick()
{
    const TKeys k = KeysOf(viewOppgjor, SelectedOppgjor());
    if (k.Op.isEmpty())
        return;
    kEndre.Value({{QStringLiteral("Op"), QVariant::fromValue(k.Op)},
                  {QStringLiteral("Kasse"), k.Kasse.join(QChar(31))},
                  {QStringLiteral("Avd"), QVariant::fromValue(k.Avd)},
                  {QStringLiteral("Bokfort"), aStatusChangeMask == QStringLiteral(" | 1") ? 1 : 0},
                  {QStringLiteral("Bunt"), -1}});
    LoadSettlements();
}

void TfrmDagsoppgjor::mnuChangeBatchNoClick()
{
    const std::optional<QString> entry =
        Dialogs().Input(QStringLiteral("Endre buntnummer"), QStringLiteral("Oppgi buntnummer"), QString(), false);
    struct TRefresh {
        TfrmDagsoppgjor* W;
        ~TRefresh() { ostrel::ui::RunGuarded([this] { W->LoadSettlements(); }); }
    } refresh{this};
    if (!entry || entry->trimmed().isEmpty())
        return;
    bool ok = false;
    const int bunt = entry->trimmed().toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' er ikke et gyldig heltall").arg(entry->trimmed()));
    const TKeys k = KeysOf(viewOppgjor, SelectedOppgjor());
    if (k.Op.isEmpty())
        return;
    kEndre.Value({{QStringLiteral("Op"), QVariant::fromValue(k.Op)},
                  {QStringLiteral("Kasse"), k.Kasse.join(QChar(31))},
                  {QStringLiteral("Avd"), QVariant::fromValue(k.Avd)},
                  {QStringLiteral("Bokfort"), -1},
                  {QStringLiteral("Bunt"), bunt}});
}

void TfrmDagsoppgjor::memKontantOppgjorKorrigertChange(const QString& text)
{
    if (bRefreshing || text.trimmed().isEmpty())
        return;
    const int rec = viewKontantOppgjor->SelectedRecords().value(0, -1);
    if (rec < 0 || !IsBookedCashRecord(rec))
        return;
    TCurrency belop;
    QString t = text.trimmed();
    t.remove(QLatin1Char(' ')).remove(QChar(0xA0));
    if (!TCurrency::TryParse(t, belop))
        throw Exception(QStringLiteral("'%1' er ikke et gyldig beløp").arg(text.trimmed()));
    qryKontantOppgjor->SetRecNo(rec + 1);
    if (TCurrency::FromVariant(qryKontantOppgjor->FieldByName(QStringLiteral("Korrigert"))->Value()) == belop)
        return;
    kKorriger.Value({{QStringLiteral("Avd"), qryKontantOppgjor->FieldByName(QStringLiteral("ik_ku_id"))->AsInteger()},
                     {QStringLiteral("Dato"), qryKontantOppgjor->FieldByName(QStringLiteral("Dato"))->Value().toDate()},
                     {QStringLiteral("Belop"), QVariant::fromValue(belop)}});
    LoadSettlements();
}

void TfrmDagsoppgjor::cxpcGenericTopChange(int index)
{
    if (pcGenericTop->tabText(index) != QStringLiteral("Summeringsrapport") || AfraDagsoppgjorSumRapport)
        return;
    QWidget* page = pcGenericTop->widget(index);
    auto* layout = new QVBoxLayout(page);
    AfraDagsoppgjorSumRapport = new TfraDagsoppgjorSumRapport(page);
    layout->addWidget(AfraDagsoppgjorSumRapport);
    AfraDagsoppgjorSumRapport->deOppgjorFraDato->setDate(deOppgjorFra->date());
    AfraDagsoppgjorSumRapport->deOppgjorTilDato->setDate(deOppgjorTil->date());
}

void TfrmDagsoppgjor::LoadTransferSettings(bool setSystem)
{
    if (IsLoading)
        return;
    IsLoading = true;
    struct TDone {
        bool& F;
        ~TDone() { F = false; }
    } done{IsLoading};
    LoadTabSettings(false, setSystem);
    LoadTabSettings(true, setSystem);
}

void TfrmDagsoppgjor::LoadTabSettings(bool alternative, bool setSystem)
{
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TfrmDagsoppgjor")) +
                         (alternative ? QStringLiteral("/AlternativeSettings") : QStringLiteral("/Settings")));
    QComboBox* box = alternative ? cbAltAccountingSystem : lcbAccountingSystem;
    if (setSystem) {
        const int system = ostrel::ui::StoredInt(*settings, QStringLiteral("AccountingSystem")).value_or(0);
        const int at = box->findData(system);
        box->setCurrentIndex(at < 0 ? 0 : at);
    }
    const int system = box->currentIndex() < 0 ? -1 : box->currentData().toInt();
    QString client;
    if (system == 0) {
        client = ostrel::ui::StoredValue(*settings, QStringLiteral("VismaClient")).toString();
        if (client.isEmpty())
            client = CompactClientName(CompanyName());
    } else if (system == 1 || system == 2) {
        client = ostrel::ui::StoredValue(*settings, system == 1 ? QStringLiteral("DIClient") : QStringLiteral("VismaBusinessClient")).toString();
        // The standard tab names no kind in the proposed file name, the alternative one does.
        if (client.isEmpty())
            client = QStringLiteral("DIImport%1_%2.xml")
                         .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                              !alternative ? QString() : IsSettlementView() ? QStringLiteral("Kasse") : QStringLiteral("Kontant"));
    }
    if (!alternative && system == 2)
        cbPowerOffice->setChecked(ostrel::ui::StoredInt(*settings, QStringLiteral("PowerOffice")).value_or(0) != 0);
    // The logon code is never stored by this window; one left by an older setup is still read.
    const QVariant bapi = ostrel::ui::StoredValue(*settings, QStringLiteral("Bapi"));
    if (bapi.isValid())
        (alternative ? teAltBapi : teBapi)->setText(bapi.toString());
    if (!alternative) {
        const QVariant dato = ostrel::ui::StoredValue(*settings, QStringLiteral("UniMicroDateFormat"));
        if (dato.isValid())
            teUniDatoformat->setText(dato.toString());
    }
    (alternative ? edAltExportTo : edExportTo)->setText(client);
    (alternative ? lblAltBapi : Label3)->setVisible(system == 0);
    (alternative ? teAltBapi : teBapi)->setVisible(system == 0);
    (alternative ? lblAltClientOrFile : lblClientOrFile)->setText(system == 0 ? QStringLiteral("Klient:") : QStringLiteral("Filnavn:"));
}

void TfrmDagsoppgjor::SaveTransferSettings()
{
    auto settings = ostrel::ui::UserSettings();
    const QString key = ostrel::ui::WindowKey(QStringLiteral("TfrmDagsoppgjor"));
    settings->beginGroup(key + QStringLiteral("/Settings"));
    const int system = lcbAccountingSystem->currentIndex() < 0 ? -1 : lcbAccountingSystem->currentData().toInt();
    ostrel::ui::StoreValue(*settings, QStringLiteral("AccountingSystem"), system);
    if (system == 0)
        ostrel::ui::StoreValue(*settings, QStringLiteral("VismaClient"), edExportTo->text());
    else if (system == 1)
        ostrel::ui::StoreValue(*settings, QStringLiteral("DIClient"), edExportTo->text());
    else if (system == 2)
        ostrel::ui::StoreValue(*settings, QStringLiteral("PowerOffice"), cbPowerOffice->isChecked() ? 1 : 0);
    ostrel::ui::StoreValue(*settings, QStringLiteral("UniMicroDateFormat"), teUniDatoformat->text());
    settings->endGroup();
    settings->beginGroup(key + QStringLiteral("/AlternativeSettings"));
    const int alt = cbAltAccountingSystem->currentIndex() < 0 ? -1 : cbAltAccountingSystem->currentData().toInt();
    ostrel::ui::StoreValue(*settings, QStringLiteral("AccountingSystem"), alt);
    if (alt == 0)
        ostrel::ui::StoreValue(*settings, QStringLiteral("VismaClient"), edAltExportTo->text());
    else if (alt == 1)
        ostrel::ui::StoreValue(*settings, QStringLiteral("DIClient"), edAltExportTo->text());
}

void TfrmDagsoppgjor::FormClose()
{
    CloseLog();
    TfrmGenericMDIForm::FormClose();
    ostrel::ui::RunGuarded([this] { SaveTransferSettings(); });
}
