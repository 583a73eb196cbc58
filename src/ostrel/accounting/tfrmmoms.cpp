/*
 * Builds the form round one fixed aggregate query: the constructor ties the dataset to its grid
 * view and lays out the controls, and no row is read until the button runs Oppdater. Oppdater
 * binds the two date editors to the query's fra and til parameters and opens it again. The SQL
 * sums per country, customer type and rate, and the grid then groups and sums those rows once
 * more. The menu's actions work on that same grid and do not go through Oppdater.
 */
#include "tfrmmoms.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/searchenginesaveresult.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// Per invoicing department's country, EU membership and country of the customer, customer type
// and rate, with the same sums over EU countries only.
const char* const kMomsSql = R"(
select fra.Ku_La_ID as ku_la_id, coalesce(lt.La_EU, 0) as La_EU,
       case when lt.La_EU = 1 then 'EU' else 'Ikke EU' end as EU, til.Ku_La_ID as ku_la_id_1, til.Ku_Type as ku_type,
       m.vOl_Mvasats as vol_mvasats, min(lt.La_Navn) as TilKundeLand_la_navn,
       sum(m.vMvaGruppeGrunnlag) as vMvaGruppeGrunnlag, sum(m.vMvaGruppeMvaSum) as vMvaGruppeMvaSum,
       sum(m.vMvaGruppeInklMvaSum) as vMvaGruppeInklMvaSum,
       sum(case when lt.La_EU = 1 then m.vMvaGruppeGrunnlag else 0 end) as vMvaGruppeGrunnlagEU,
       sum(case when lt.La_EU = 1 then m.vMvaGruppeMvaSum else 0 end) as vMvaGruppeMvaSumEU,
       sum(case when lt.La_EU = 1 then m.vMvaGruppeInklMvaSum else 0 end) as vMvaGruppeInklMvaSumEU
  from vOrdreMomsPrSats m
  join Ordre o on o.Or_ID = m.vOl_Or_Id
  join Kunde til on til.Ku_ID = o.Or_Ku_ID
  left join Kunde fra on fra.Ku_ID = o.Or_Fra_Ik_Ku_ID
  left join Land lt on lt.La_ID = til.Ku_La_ID
 where til.Ku_Type <> 0 and o.Or_Fakturadato between :fra and :til
 group by fra.Ku_La_ID, lt.La_EU, til.Ku_La_ID, til.Ku_Type, m.vOl_Mvasats
 order by 3, 6, 1, 4, 5)";

} // namespace

TfrmMoms::TfrmMoms()
{
    setObjectName(QStringLiteral("frmMoms"));
    setWindowTitle(QStringLiteral("Moms oversikt"));
    qryMoms = new TDataSet(this, QStringLiteral("qryMoms"));
    qryMoms->SetConnectionName(ostrel::db::kMainConnection);
    // The parameters fra and til have no values yet; Oppdater has to bind both before the dataset
    // is opened.
    qryMoms->SetSQL(QString::fromLatin1(kMomsSql));

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    auto* row = new QHBoxLayout(top);
    row->addWidget(new QLabel(QStringLiteral("Fakturadato intervall"), top));
    // Both editors start at the current moment. Oppdater widens them to whole days, so pressing
    // the button on an untouched form covers today's invoices.
    dtpFraFakturadato = new QDateTimeEdit(QDateTime::currentDateTime(), top);
    dtpFraFakturadato->setObjectName(QStringLiteral("dtpFraFakturadato"));
    dtpTilFakturadato = new QDateTimeEdit(QDateTime::currentDateTime(), top);
    dtpTilFakturadato->setObjectName(QStringLiteral("dtpTilFakturadato"));
    btnCreateProposal = new QPushButton(QStringLiteral("Oppdater..."), top);
    btnCreateProposal->setObjectName(QStringLiteral("btnCreateProposal"));
    auto* menuButton = new QToolButton(top);
    menuButton->setObjectName(QStringLiteral("btnMomsFunksjoner"));
    menuButton->setText(QStringLiteral("Moms funksjoner"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuButton);
    actEksport = menu->addAction(QStringLiteral("Åpne i Excel, Microsoft Explorer eller lignende..."));
    actEksport->setObjectName(QStringLiteral("actEksport"));
    actUtvid = menu->addAction(QStringLiteral("Utvid alle nivåer"));
    actUtvid->setObjectName(QStringLiteral("actUtvid"));
    actTrekkSammen = menu->addAction(QStringLiteral("Trekk sammen alle nivåer"));
    actTrekkSammen->setObjectName(QStringLiteral("actTrekkSammen"));
    menuButton->setMenu(menu);
    // The element type is spelled out because the four pointers have different classes, and a
    // plain braced list could not settle on one.
    for (QWidget* w : std::initializer_list<QWidget*>{dtpFraFakturadato, dtpTilFakturadato, btnCreateProposal, menuButton})
        row->addWidget(w);
    row->addStretch();

    grMoms = new TGrid(this, QStringLiteral("grMoms"));
    viewMoms = grMoms->AddView(QStringLiteral("viewMoms"));
    viewMoms->SetDataSet(qryMoms);
    // Field, caption and visibility. Each field must be a result name of the query, since the
    // column is bound by it. The numeric La_EU stays hidden while the text EU carries the same
    // caption on screen.
    const std::tuple<const char*, const char*, bool> columns[] = {
        {"ku_la_id", "Faktuert fra", true},         {"La_EU", "EU medlemskap", false},
        {"EU", "EU medlemskap", true},              {"ku_la_id_1", "Fakturert til", true},
        {"ku_type", "Kundetype", true},             {"vol_mvasats", "Moms sats", true},
        {"vMvaGruppeGrunnlag", "Moms grunnlag", true}, {"vMvaGruppeMvaSum", "Moms beløp", true},
        {"vMvaGruppeInklMvaSum", "Beløp inkl. moms", true}, {"vMvaGruppeGrunnlagEU", "", false},
        {"vMvaGruppeMvaSumEU", "", false},          {"vMvaGruppeInklMvaSumEU", "", false}};
    for (const auto& [field, caption, visible] : columns) {
        TGridColumn* c = viewMoms->CreateColumn(QStringLiteral("col%1").arg(QLatin1String(field)), QLatin1String(field));
        // Captions hold letters outside ASCII and are decoded as UTF-8; the field names are plain
        // ASCII, so Latin-1 is enough for them.
        c->SetCaption(QString::fromUtf8(caption));
        c->SetVisible(visible);
        // The test is case-sensitive and picks the six amount columns, the three hidden EU ones
        // included. It passes by vol_mvasats, as a sum of VAT rates would mean nothing.
        if (QLatin1String(field).startsWith(QLatin1String("vMva")))
            c->SetSummary(TGridColumn::skSum);
    }
    // Has to follow the loop, because the columns are looked up by field. EU is the outer level
    // and the rate the inner one, matching the query, which sorts by its columns 3 and 6 first.
    viewMoms->SetGroupColumns({viewMoms->ColumnByFieldName(QStringLiteral("EU")), viewMoms->ColumnByFieldName(QStringLiteral("vol_mvasats"))});
    viewMoms->SetGroupFootersVisible(true);
    BodyLayout()->addWidget(top);
    BodyLayout()->addWidget(grMoms, 1);

    connect(btnCreateProposal, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Oppdater(); }));
    connect(actUtvid, &QAction::triggered, this, [this] { viewMoms->FullExpand(); });
    connect(actTrekkSammen, &QAction::triggered, this, [this] { viewMoms->FullCollapse(); });
    connect(actEksport, &QAction::triggered, this, ostrel::ui::Guarded([this] {
        // The dialog is owned here and is deleted when the handler ends, also when Execute throws.
        std::unique_ptr<TfrmSearchEngineSaveResult> dlg(CreateForm<TfrmSearchEngineSaveResult>(this));
        dlg->setWindowTitle(QStringLiteral("Lagre/vise moms oversikt"));
        dlg->Execute(grMoms);
    }));
}

void TfrmMoms::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    // Cleared after the base class has run, so an id set there does not remain: the form shows an
    // interval, not one record.
    FormPrimaryId.clear();
}

void TfrmMoms::Oppdater()
{
    // Closed before the parameters change, so that the Open below starts from the new interval.
    qryMoms->Close();
    // The rounded times are written back to the editors and bound from there, so the interval on
    // screen is the one queried.
    dtpFraFakturadato->setDateTime(dtpFraFakturadato->date().startOfDay());
    // 86399 is 24 * 3600 - 1: from 00:00:00 an ordinary day ends at 23:59:59. The SQL's between
    // takes in both ends, so one more second would include midnight of the next day. A to-day
    // before the from-day matches no invoice.
    dtpTilFakturadato->setDateTime(dtpTilFakturadato->date().startOfDay().addSecs(86399));
    qryMoms->ParamByName(QStringLiteral("fra")).SetValue(dtpFraFakturadato->dateTime());
    qryMoms->ParamByName(QStringLiteral("til")).SetValue(dtpTilFakturadato->dateTime());
    qryMoms->Open();
    // Done after each refresh, so levels the user had collapsed open again with the new rows.
    viewMoms->FullExpand();
}
