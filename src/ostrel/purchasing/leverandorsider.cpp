/*
 * Fills the tabs of the supplier card with lists read for the supplier shown. The constructor
 * declares the datasets and hands a page host one entry per tab, with functions that build the
 * widgets, load the data and leave the page. Load keeps the supplier's key in FLeId and passes it
 * on to the host; the lists are then read through Reopen, which closes the dataset, sets its
 * parameters and opens it again. Order lines follow the current order as detail datasets. Only the
 * terms per department can be edited; the other lists open articles or orders in their own
 * windows.
 */
#include "leverandorsider.h"

#include "leverandormodel.h"
#include "tleverandorform.h"
#include "tleverandorformrules.h"

#include "archive/documentinfo.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/valuetext.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/recordpagehost.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using ostrel::ui::Guarded;
using namespace ostrel::purchasing;

namespace {

// Delivered value of the supplier's lines per month of the expected arrival, in the columns
// of StatistikkKolonne: 0 later years, 1 to 5 this year and the four before, 6 no date (under
// January). Older years are left out.
const char* const kStatistikkSql = R"(with v as (
  select extract(year from l.Bl_ForventetInnDato)::integer as Aar,
         coalesce(extract(month from l.Bl_ForventetInnDato)::integer, 1) as Mnd,
         l.Bl_Levert * l.Bl_Pris * coalesce(b.Be_Vu_Kurs, 1) / coalesce(nullif(vu.Vu_Forhold, 0), 1) as Verdi
    from Bestilling b
    join Bestillingslinje l on l.Bl_Be_ID = b.Be_ID
    left join Valuta vu on vu.Vu_ID = b.Be_Vu_ID
   where b.Be_Le_ID = :Le and l.Bl_Status <= 3),
k as (
  select Mnd, Verdi,
         case when Aar is null then 6 when Aar > :Aar then 0 when :Aar - Aar + 1 <= 5 then :Aar - Aar + 1 end as Kol
    from v)
select m.ID,
       sum(k.Verdi) filter (where k.Kol = 0) as Kol0, sum(k.Verdi) filter (where k.Kol = 1) as Kol1,
       sum(k.Verdi) filter (where k.Kol = 2) as Kol2, sum(k.Verdi) filter (where k.Kol = 3) as Kol3,
       sum(k.Verdi) filter (where k.Kol = 4) as Kol4, sum(k.Verdi) filter (where k.Kol = 5) as Kol5,
       sum(k.Verdi) filter (where k.Kol = 6) as Kol6
  from generate_series(1, 12) m(ID)
  left join k on k.Mnd = m.ID
 group by m.ID
 order by m.ID)";

// An article belongs to the supplier in one of three ways: as its main supplier, as its producer,
// or through a row in VareLeverandor. The lateral part works out the supplier question once as
// Lev, and Rolle combines it with the producer test: an article with :Le in both Va_Le_ID and
// Va_Produsent_Le_ID shows as 'Produsent/Leverandør'. The list stops at the first 10000 article
// numbers.
const char* const kVarerSql = R"(select v.Va_ID, v.Va_Navn,
       case when s.Lev and v.Va_Produsent_Le_ID = :Le then 'Produsent/Leverandør'
            when s.Lev then 'Leverandør'
            when v.Va_Produsent_Le_ID = :Le then 'Produsent'
            else 'Ukjent' end as Rolle
  from Vare v
  cross join lateral (select v.Va_Le_ID = :Le
                             or exists (select 1 from VareLeverandor vl where vl.Val_Va_ID = v.Va_ID and vl.Val_Le_ID = :Le) as Lev) s
 where v.Va_Le_ID = :Le or v.Va_Produsent_Le_ID = :Le
    or v.Va_ID in (select vl.Val_Va_ID from VareLeverandor vl where vl.Val_Le_ID = :Le)
 order by v.Va_ID
 limit 10000)";

// A producer's page lists the orders it produces and names their supplier; any other supplier's
// lists its own orders and names their producer.
const char* const kBestillingSql = R"(select b.Be_ID, b.Be_Dato, b.Be_Status, left(b.Be_Tilleggsinfo, 199) as Tilleggsinfo,
       coalesce(nullif(btrim(a.Le_Navn), ''), 'Ikke oppgitt') as AnnenPart,
       (select sum(l.Bl_Bestilt * l.Bl_Pris) from Bestillingslinje l where l.Bl_Be_ID = b.Be_ID)
         * coalesce(b.Be_Vu_Kurs, 1) / coalesce(nullif(vu.Vu_Forhold, 0), 1) as Verdi,
       (select min(l.Bl_ForventetInnDato) from Bestillingslinje l where l.Bl_Be_ID = b.Be_ID) as ForventetInn,
       (select min(l.Bl_SendesDato) from Bestillingslinje l where l.Bl_Be_ID = b.Be_ID) as Sendes,
       b.Be_Skipningsdato
  from Bestilling b
  left join Valuta vu on vu.Vu_ID = b.Be_Vu_ID
  left join Leverandor a on a.Le_ID = case when :Produsent <> 0 then b.Be_Le_ID else b.Be_Produsent_Le_ID end
 where case when :Produsent <> 0 then coalesce(b.Be_Produsent_Le_ID, b.Be_Le_ID) = :Le else b.Be_Le_ID = :Le end
 order by b.Be_ID desc
 limit 5000)";

// Whole days from the order (lead time 1) or its confirmation (lead time 2; the receipt's
// date when there is none) to each receipt, averaged per year of the order, and per article
// when asked; averages of whole days stay whole days.
const char* const kLedetidSql = R"(select extract(year from b.Be_Dato)::integer as Aar,
       case when :PrVare <> 0 then l.Bl_Va_ID::text end as Va_ID,
       case when :PrVare <> 0 then v.Va_Navn::text end as Va_Navn,
       sum(d.Bld_Dato::date - b.Be_Dato::date) / count(*) as Ledetid1,
       sum(d.Bld_Dato::date - coalesce(b.Be_OrdrebekreftelseDato, d.Bld_Dato)::date) / count(*) as Ledetid2
  from Bestillingslinjedetalj d
  join Bestillingslinje l on l.Bl_ID = d.Bld_Bl_ID
  join Bestilling b on b.Be_ID = l.Bl_Be_ID
  join Vare v on v.Va_ID = l.Bl_Va_ID
 where v.Va_Le_ID = :Le and l.Bl_Status >= 2 and b.Be_Status >= 2 and b.Be_Dato is not null
 group by 1, 2, 3
 order by 1, 2)";

// The text filter keeps the orders with a line whose article or name contains it; with the box
// ticked only where that article's delivered quantity sums to 0 or less.
const char* const kDirekteOrdreSql = R"(select o.Or_ID, o.Or_Status, o.Or_Dato, o.Or_Fakturanummer, o.Or_Fakturadato,
       s.SumEksMva, s.SumInklMva, ik.Ik_Avdelingsnummer, coalesce(ik.Ik_Butikknavn, k.Ku_Navn)::text as Avdeling,
       case when (o.Or_Status & 4) <> 0 then 1 else 0 end as Effektuert,
       case when (o.Or_Status & 8) <> 0 then 1 else 0 end as Fakturert,
       (select max(e.Eol_SendtTidspunkt) from ediOrdreliste e where e.Eol_Or_ID = o.Or_ID) as EdiSendt
  from Ordre o
  left join vOrdreSUM s on s.Vol_Or_ID = o.Or_ID
  left join Internkunde ik on ik.Ik_Ku_ID = o.Or_Ku_ID
  left join Kunde k on k.Ku_ID = o.Or_Ku_ID
 where o.Or_Le_ID = :Le
   and (btrim(:Filter) = ''
        or exists (select 1 from Ordrelinje ol
                    where ol.Ol_Or_ID = o.Or_ID and (ol.Ol_Va_ID like :Monster or ol.Ol_Navn like :Monster)
                      and (:KunIkkeLevert = 0
                           or (select coalesce(sum(x.Ol_Levert), 0) from Ordrelinje x
                                where x.Ol_Or_ID = o.Or_ID and x.Ol_Va_ID = ol.Ol_Va_ID) <= 0)))
 order by o.Or_ID desc
 limit 5000)";

// The line sum uses the delivered quantity from order status 8 upwards, except at 64, and the
// ordered quantity otherwise. With 10 ordered, 8 delivered, price 50 and discount 10, status 4
// gives 10 * 50 * 90 / 100 = 450 and status 8 gives 8 * 50 * 90 / 100 = 360. A null discount
// counts as 0.
const char* const kDirekteOrdrelinjeSql = R"(select l.Ol_ID, l.Ol_Or_ID, l.Ol_Va_ID, l.Ol_Navn, l.Ol_Bestilt, l.Ol_Levert, l.Ol_Pris, l.Ol_Rabatt,
       case when o.Or_Status >= 8 and o.Or_Status <> 64 then l.Ol_Levert else l.Ol_Bestilt end
         * l.Ol_Pris * (100 - coalesce(l.Ol_Rabatt, 0)) / 100 as LinjeSumEksMva
  from Ordrelinje l join Ordre o on o.Or_ID = l.Ol_Or_ID
 where l.Ol_Or_ID = :Or_ID
 order by l.Ol_ID)";

// Each pair in columns is a field name and its heading. The page must already have a box layout,
// since the cast below is not checked, and the widgets stand in the order in which they are added.
// The stretch of 1 gives the grid the room that bars and labels leave. Editing is off unless the
// caller asks for it.
TGridView* AddGrid(QWidget* page, const char* grid, const char* view, TDataSet* data,
                   const QList<std::pair<const char*, const char*>>& columns, bool editing = false)
{
    auto* g = new TGrid(page, QLatin1String(grid));
    TGridView* v = g->AddView(QLatin1String(view));
    v->AddColumns(columns, editing);
    v->SetDataSet(data);
    static_cast<QBoxLayout*>(page->layout())->addWidget(g, 1);
    return v;
}

// The parameters are set while the dataset is closed, so that Open runs the query with the new
// values. The keys of params must be the parameter names in the SQL, without the colon.
void Reopen(TDataSet* d, const QVariantHash& params)
{
    d->Close();
    for (auto it = params.begin(); it != params.end(); ++it)
        d->ParamByName(it.key()).SetValue(it.value());
    d->Open();
}

// A null key becomes -1, the same value TLeverandorModel::LeId gives for no supplier, so that the
// queries compare with a number. The lists filtered on the supplier then come out empty as long as
// no row has that number, while the department list still shows its departments, as :Le only
// enters its left join.
QVariant Key(const QVariant& leId)
{
    return leId.isNull() ? QVariant(-1) : leId;
}

// Zero is shown as blank just like null, so that months without deliveries stand empty in the
// statistics.
QString Amount(const QVariant& v)
{
    return v.isNull() || v.toDouble() == 0 ? QString() : ostrel::FormatFixed(v, 2);
}

// A row's article opened in the article window, trimmed.
void OpenArticle(TDataSet* d, const char* field)
{
    if (d->Active() && !d->IsEmpty())
        TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"), d->FieldByName(QLatin1String(field))->AsString().trimmed());
}

// The menu variable is both input and output: the first call with a null pointer creates the popup
// menu and attaches it to the view, and further calls with the same variable add to it. Each view
// therefore needs a variable of its own that starts as null. The owner is the context of the
// connection, which ends when the owner is destroyed.
QAction* Command(QObject* owner, TGridView* view, QMenu*& menu, const char* name, const QString& caption, std::function<void()> run)
{
    if (!menu) {
        menu = new QMenu(view);
        view->SetPopupMenu(menu);
    }
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    QObject::connect(a, &QAction::triggered, owner, Guarded(std::move(run)));
    return a;
}

} // namespace

// The order matters: the datasets are built first, then their pointers are stored, and only then
// are the page entries made, since their leave functions copy those pointers.
TLeverandorSider::TLeverandorSider(TLeverandorForm* form) : QObject(form), FForm(form)
{
    // Each list names all its selected columns as read-only, apart from qryAvdeling, which leaves
    // its three terms open. In the two detail lists the master field has the same name as the SQL
    // parameter, Be_ID and Or_ID, so the lines shown are those of the current order.
    const QList<TDataSet*> sets = BuildDataSets(
        form,
        {{.Name = "qryStatistikk", .SQL = kStatistikkSql, .ReadOnlyFields = {"ID", "Kol0", "Kol1", "Kol2", "Kol3", "Kol4", "Kol5", "Kol6"}},
         {.Name = "qryLevVarer", .SQL = kVarerSql, .ReadOnlyFields = {"Va_ID", "Va_Navn", "Rolle"}},
         {.Name = "qryLevBestilling", .SQL = kBestillingSql, .ReadOnlyFields = {"Be_ID", "Be_Dato", "Be_Status", "Tilleggsinfo", "AnnenPart", "Verdi", "ForventetInn", "Sendes", "Be_Skipningsdato"}},
         {.Name = "qryLevBestillingslinje",
          .SQL = "select l.Bl_ID, l.Bl_Be_ID, l.Bl_Va_ID, v.Va_Navn, l.Bl_Bestilt, l.Bl_Levert, l.Bl_Pris, l.Bl_ForventetInnDato,\n"
                 "  l.Bl_SendesDato, l.Bl_Status\n"
                 "from Bestillingslinje l left join Vare v on v.Va_ID = l.Bl_Va_ID where l.Bl_Be_ID = :Be_ID order by l.Bl_Va_ID desc",
          .Master = "qryLevBestilling",
          .MasterFields = {"Be_ID"},
          .ReadOnlyFields = {"Bl_ID", "Bl_Be_ID", "Bl_Va_ID", "Va_Navn", "Bl_Bestilt", "Bl_Levert", "Bl_Pris", "Bl_ForventetInnDato", "Bl_SendesDato", "Bl_Status"}},
         {.Name = "qryLedetid", .SQL = kLedetidSql, .ReadOnlyFields = {"Aar", "Va_ID", "Va_Navn", "Ledetid1", "Ledetid2"}},
         {.Name = "qryDirekteOrdre", .SQL = kDirekteOrdreSql, .ReadOnlyFields = {"Or_ID", "Or_Status", "Or_Dato", "Or_Fakturanummer", "Or_Fakturadato", "SumEksMva", "SumInklMva", "Ik_Avdelingsnummer", "Avdeling", "Effektuert", "Fakturert", "EdiSendt"}},
         {.Name = "qryDirekteOrdrelinje", .SQL = kDirekteOrdrelinjeSql, .Master = "qryDirekteOrdre", .MasterFields = {"Or_ID"},
          .ReadOnlyFields = {"Ol_ID", "Ol_Or_ID", "Ol_Va_ID", "Ol_Navn", "Ol_Bestilt", "Ol_Levert", "Ol_Pris", "Ol_Rabatt", "LinjeSumEksMva"}},
         // One row per department with this supplier's terms; saving a row writes the terms of
         // (supplier, department), made when there were none.
         {.Name = "qryAvdeling",
          .SQL = "select :Le as Le_ID, ik.Ik_Ku_ID, ik.Ik_Avdelingsnummer, coalesce(ik.Ik_Butikknavn, k.Ku_Navn)::text as Navn,\n"
                 "  t.Ikl_LeverandorKundenummer, t.Ikl_FraktTid, t.Ikl_GratisFraktTerskel\n"
                 "from Internkunde ik join Kunde k on k.Ku_ID = ik.Ik_Ku_ID\n"
                 "left join InternkundeLeverandor t on t.Ikl_Ik_Ku_Id = ik.Ik_Ku_ID and t.Ikl_Le_Id = :Le\n"
                 "order by ik.Ik_Avdelingsnummer",
          .KeyFields = {"Ik_Ku_ID"},
          .ReadOnlyFields = {"Le_ID", "Ik_Ku_ID", "Ik_Avdelingsnummer", "Navn"},
          .UpdateSQL = "insert into InternkundeLeverandor (Ikl_Le_Id, Ikl_Ik_Ku_Id, Ikl_FraktTid, Ikl_GratisFraktTerskel, Ikl_LeverandorKundenummer)\n"
                       "values (:Le_ID, :Ik_Ku_ID, :Ikl_FraktTid, :Ikl_GratisFraktTerskel, :Ikl_LeverandorKundenummer)\n"
                       "on conflict (Ikl_Le_Id, Ikl_Ik_Ku_Id) do update set Ikl_FraktTid = excluded.Ikl_FraktTid,\n"
                       "  Ikl_GratisFraktTerskel = excluded.Ikl_GratisFraktTerskel, Ikl_LeverandorKundenummer = excluded.Ikl_LeverandorKundenummer",
          .Events = {.BeforeInsert = [](TDataSet&) { Abort(); }, .BeforeDelete = [](TDataSet&) { Abort(); }}}});
    // The indexes follow the order of the declarations above. A dataset put in between moves all
    // those after it, and the pointers must be moved along.
    qryStatistikk = sets[0];
    qryVarer = sets[1];
    qryBestilling = sets[2];
    qryBestillingslinje = sets[3];
    qryLedetid = sets[4];
    qryDirekteOrdre = sets[5];
    qryDirekteOrdrelinje = sets[6];
    qryAvdeling = sets[7];

    // The initializer list only refers to a temporary array, so the pointers are copied into a
    // QList that the returned function owns and can use long after the constructor has ended.
    const auto leave = [](std::initializer_list<TDataSet*> lists) {
        return [lists = QList<TDataSet*>(lists)](QWidget*) {
            // The datasets are closed in the order given. The callers name the lines before their
            // orders, so that a detail list is closed before the master it follows.
            for (TDataSet* d : lists) {
                // Settles a row still being edited before the dataset is closed; it matters for
                // the department terms, the only rows here that can be changed.
                d->CheckBrowseMode();
                d->Close();
            }
        };
    };
    // The load functions use widgets made by the matching build function, such as chkPrVarenr and
    // timFilter, so a page has to be built before it is loaded. Some entries take the key handed
    // to them and others read FLeId; the two agree because Load sets the field first.
    Host = new TRecordPageHost(
        form->PageControl1,
        {{.Page = QStringLiteral("StatistikkTab"), .Build = [this](QWidget* p) { BuildStatistikk(p); },
          .Load = [this](QWidget*, const QVariant&) { LoadStatistikk(); }, .Leave = leave({qryStatistikk})},
         {.Page = QStringLiteral("tsVarer"), .Caption = QStringLiteral("Varer"), .Build = [this](QWidget* p) { BuildVarer(p); },
          .Load = [this](QWidget*, const QVariant& le) { Reopen(qryVarer, {{QStringLiteral("Le"), Key(le)}}); }, .Leave = leave({qryVarer})},
         {.Page = QStringLiteral("tsBestillinger"), .Caption = QStringLiteral("Bestillinger"), .Build = [this](QWidget* p) { BuildBestillinger(p); },
          .Load = [this](QWidget*, const QVariant&) { LoadBestillinger(); }, .Leave = leave({qryBestillingslinje, qryBestilling})},
         {.Page = QStringLiteral("tsLedetider"), .Caption = QStringLiteral("Historiske ledetider"), .Build = [this](QWidget* p) { BuildLedetid(p); },
          .Load = [this](QWidget*, const QVariant&) { LoadLedetid(); }, .Leave = leave({qryLedetid})},
         {.Page = QStringLiteral("tsDokument"), .Caption = QStringLiteral("Dokument"), .FrameName = QStringLiteral("frmDocumentInfo"),
          .Create = [](QWidget* page) { return CreateForm<TfrmDocumentInfo>(page); },
          .Load = [this](QWidget* frame, const QVariant& le) {
              // The cast is not checked: it relies on the frame being the one that Create made for
              // this page.
              auto* info = static_cast<TfrmDocumentInfo*>(frame);
              // A document made from a template gets the supplier's name and postal address.
              info->OnBeforeCreateDataFile = [this](QStringList& lines) {
                  // The fields are read when a document is made, not when the page is loaded, so
                  // the document gets the name and address the card holds at that moment.
                  TDataSet* l = FForm->model->Leverandor;
                  const auto f = [l](const char* n) { return l->FieldByName(QLatin1String(n))->AsString(); };
                  lines << DokumentDatalinje(f("Le_Navn"), f("Le_PostAdr"), f("Le_PostPostNr"), f("Le_PostSted"));
              };
              info->SetIds(Key(le), QStringLiteral("Leverandor"), QStringLiteral("DokumentEier"), QStringLiteral("Le_Id"));
          }},
         {.Page = QStringLiteral("tsDirekteOrdre"), .Caption = QStringLiteral("Direkte ordre"), .Build = [this](QWidget* p) { BuildDirekteOrdre(p); },
          .Load = [this](QWidget*, const QVariant&) { LoadDirekteOrdre(); }, .Leave = leave({qryDirekteOrdrelinje, qryDirekteOrdre})},
         {.Page = QStringLiteral("tsAvdeling"), .Caption = QStringLiteral("Avdeling"), .Build = [this](QWidget* p) { BuildAvdeling(p); },
          .Load = [this](QWidget*, const QVariant& le) { Reopen(qryAvdeling, {{QStringLiteral("Le"), Key(le)}}); },
          .Leave = leave({qryAvdeling}),
          .Cancel = [this](QWidget*) {
              // Drops a half-typed row of terms. The state test leaves a closed dataset, or one
              // that is only being browsed, alone.
              if (qryAvdeling->Active() && qryAvdeling->State() != TDataSetState::dsBrowse)
                  qryAvdeling->Cancel();
          }}});
    // The function reads FLeId each time it is called, so the host gets the present supplier and
    // not the one from when the pages were set up.
    Host->SetKeySource([this] { return FLeId; });
}

void TLeverandorSider::Load(const QVariant& leId)
{
    // Stored before the host is told, because the statistics, the purchase orders, the lead times
    // and the direct orders read this field when they load, not the key they are handed.
    FLeId = leId;
    Host->Load(leId);
}

// --- statistics ------------------------------------------------------------------------------

void TLeverandorSider::BuildStatistikk(QWidget* page)
{
    // Kol1 to Kol5 have no heading yet, since it is a year that depends on the day of reading;
    // LoadStatistikk sets it.
    viewStatistikk = AddGrid(page, "grdStatistikk", "viewStatistikk", qryStatistikk,
                             {{"ID", "Måned"}, {"Kol0", "Årene fremover"}, {"Kol1", ""}, {"Kol2", ""}, {"Kol3", ""}, {"Kol4", ""}, {"Kol5", ""},
                              {"Kol6", "Ukjent lev.mnd/år"}});
    // The row's ID is the month number, 1 to 12, and is shown as the month's name.
    viewStatistikk->ColumnByFieldName(QStringLiteral("ID"))->OnGetDisplayText = [](const QVariant& v) {
        return ostrel::MonthName(v.toInt(), true);
    };
    // Kol0 to Kol6 share the format that leaves zero blank. A sum is set from Kol1 on, so Kol0
    // with the later years has none.
    for (int k = 0; k <= 6; ++k) {
        TGridColumn* c = viewStatistikk->ColumnByFieldName(QStringLiteral("Kol%1").arg(k));
        c->OnGetDisplayText = Amount;
        if (k >= 1)
            c->SetSummary(TGridColumn::skSum);
    }
    auto* note = new QLabel(QStringLiteral("Statistikk viser verdien av leverte bestillinger basert på \"Forventet ankomstdato\"."), page);
    note->setObjectName(QStringLiteral("lblStatistikkInfo"));
    page->layout()->addWidget(note);
}

void TLeverandorSider::LoadStatistikk()
{
    // The year is read once and used for both the headings and the query, so that a heading cannot
    // differ from its column around New Year.
    const int year = QDate::currentDate().year();
    // This must mirror the column rule in the SQL, :Aar - Aar + 1. With 2024 as the current year,
    // deliveries expected in 2022 go to column 2024 - 2022 + 1 = 3, and Kol3 gets the heading 2024
    // - 3 + 1 = 2022.
    for (int k = 1; k <= 5; ++k)
        viewStatistikk->ColumnByFieldName(QStringLiteral("Kol%1").arg(k))->SetCaption(QString::number(year - k + 1));
    // The amounts are converted by the order's rate over the currency's unit: 10 delivered at 20
    // with rate 850 per 100 gives 10 * 20 * 850 / 100 = 1700. A missing rate counts as 1, and so
    // does a unit that is missing or 0.
    Reopen(qryStatistikk, {{QStringLiteral("Le"), Key(FLeId)}, {QStringLiteral("Aar"), year}});
}

// --- articles ---------------------------------------------------------------------------------

void TLeverandorSider::BuildVarer(QWidget* page)
{
    auto* bar = new QHBoxLayout;
    auto* vis = new QPushButton(QStringLiteral("Vis varer i katalogen"), page);
    vis->setObjectName(QStringLiteral("btnVisVarerIKatalogen"));
    bar->addWidget(vis);
    bar->addStretch();
    // Added before the grid so that the button stands above it.
    static_cast<QBoxLayout*>(page->layout())->addLayout(bar);
    viewVarer = AddGrid(page, "grdVarer", "viewVarer", qryVarer, {{"Va_ID", "Varenr"}, {"Va_Navn", "Varenavn"}, {"Rolle", "Produsent/Leverandør"}});
    connect(vis, &QPushButton::clicked, this, Guarded([this] { VisVarerIKatalogen(); }));
    QMenu* menu = nullptr;
    Command(this, viewVarer, menu, "actSePaaVare", QStringLiteral("Se på vare"), [this] { OpenArticle(qryVarer, "Va_ID"); });
    // A double click does the same as the menu command; on an empty list OpenArticle does nothing.
    connect(viewVarer, &QAbstractItemView::doubleClicked, this, Guarded([this] { OpenArticle(qryVarer, "Va_ID"); }));
}

void TLeverandorSider::VisVarerIKatalogen()
{
    // A list that is closed or empty ends in a message, so the catalogue is not opened for a
    // supplier without articles.
    if (!qryVarer->Active() || qryVarer->IsEmpty())
        throw Exception(QStringLiteral("Det er ingen varer koblet til denne leverandøren"));
    // The catalogue is handed the supplier's number, not the rows listed on this page. The card is
    // raised only when the call returns true.
    if (TApplicationContext::Instance().MainServices().ShowSupplierArticlesInCatalogue(FForm->model->LeId()))
        FForm->raise();
}

// --- purchase orders ----------------------------------------------------------------------------

void TLeverandorSider::BuildBestillinger(QWidget* page)
{
    // Verdi is counted from the ordered quantities, unlike the statistics, which count delivered
    // ones. ForventetInn and Sendes are the earliest dates among the order's lines. The heading of
    // AnnenPart is only a start value that LoadBestillinger replaces.
    viewBestilling = AddGrid(page, "grdBestilling", "viewBestilling", qryBestilling,
                             {{"Be_ID", "Best.nr."},
                              {"Be_Dato", "Sendt"},
                              {"Be_Status", "Status"},
                              {"Tilleggsinfo", "Diverse"},
                              {"AnnenPart", "Produsent"},
                              {"Verdi", "Verdi"},
                              {"ForventetInn", "Forventet inn/ETA"},
                              {"Sendes", "Sendes/ETD"},
                              {"Be_Skipningsdato", "Skipningsdato s/c"}});
    viewBestilling->ColumnByFieldName(QStringLiteral("Be_Status"))->OnGetDisplayText = [](const QVariant& v) {
        // The position in the list is the status code, 0 to 4, so the order of the texts must not
        // change.
        static const QStringList texts{QStringLiteral("Under registrering"), QStringLiteral("I bestilling"), QStringLiteral("Rest bestilling"),
                                       QStringLiteral("Levert"), QStringLiteral("Avbestilt")};
        const int s = v.toInt();
        // Null is tested by itself because toInt turns it into 0, which would read as "Under
        // registrering". A code outside the list shows as blank.
        return v.isNull() || s < 0 || s >= texts.size() ? QString() : texts.at(s);
    };
    viewBestillingslinje = AddGrid(page, "grdBestillingslinje", "viewBestillingslinje", qryBestillingslinje,
                                   {{"Bl_Va_ID", "Varenr"},
                                    {"Va_Navn", "Varenavn"},
                                    {"Bl_Bestilt", "Bestilt"},
                                    {"Bl_Levert", "Levert"},
                                    {"Bl_Pris", "Pris"},
                                    {"Bl_ForventetInnDato", "Forventet inn/ETA"},
                                    {"Bl_SendesDato", "Sendes/ETD"}});
    // Shared by the menu command and the double click. With no order in the list there is no
    // number to open, so nothing happens.
    const auto openOrder = [this] {
        if (qryBestilling->Active() && !qryBestilling->IsEmpty())
            TApplicationContext::Instance().MDILocate(QStringLiteral("TBestillingForm"), qryBestilling->FieldByName(QStringLiteral("Be_ID"))->Value());
    };
    QMenu* menu = nullptr;
    Command(this, viewBestilling, menu, "actSePaaBestilling", QStringLiteral("Se på bestilling"), openOrder);
    connect(viewBestilling, &QAbstractItemView::doubleClicked, this, Guarded(openOrder));
    // A second variable, since Command would otherwise add the line's command to the popup menu of
    // the orders.
    QMenu* lineMenu = nullptr;
    Command(this, viewBestillingslinje, lineMenu, "actSePaaBestillingVare", QStringLiteral("Se på vare"),
            [this] { OpenArticle(qryBestillingslinje, "Bl_Va_ID"); });
}

void TLeverandorSider::LoadBestillinger()
{
    // Supplier type 2 counts as producer. The answer drives both the heading and the query, which
    // must agree, since AnnenPart names the opposite party.
    const bool produsent = FForm->model->Leverandor->Active() &&
                           FForm->model->Leverandor->FieldByName(QStringLiteral("Le_Let_ID"))->AsInteger() == 2;
    viewBestilling->ColumnByFieldName(QStringLiteral("AnnenPart"))->SetCaption(produsent ? QStringLiteral("Leverandør") : QStringLiteral("Produsent"));
    // For a producer with number 12 the query lists the orders with 12 as producer, or with 12 as
    // supplier when no producer is given, and AnnenPart is the order's supplier. For another
    // supplier 12 it lists the orders with 12 as supplier, and AnnenPart is the producer, or "Ikke
    // oppgitt" when it has no name.
    Reopen(qryBestilling, {{QStringLiteral("Le"), Key(FLeId)}, {QStringLiteral("Produsent"), produsent ? 1 : 0}});
}

// --- lead times ---------------------------------------------------------------------------------

void TLeverandorSider::BuildLedetid(QWidget* page)
{
    // Made before the grid because LoadLedetid reads the box at every load; it starts unticked, so
    // the first reading is per year.
    chkPrVarenr = new QCheckBox(QStringLiteral("Vis pr. varenr."), page);
    chkPrVarenr->setObjectName(QStringLiteral("chkPrVarenr"));
    page->layout()->addWidget(chkPrVarenr);
    for (const char* text : {"Ledetid 1: Tiden fra bestilling sendes, til varen mottas på lageret.",
                             "Ledetid 2: Tiden fra det mottas ordrebekreftelse til varen mottas på lageret."})
        page->layout()->addWidget(new QLabel(QString::fromUtf8(text), page));
    viewLedetid = AddGrid(page, "grdLedetid", "viewLedetid", qryLedetid,
                          {{"Aar", "År"}, {"Va_ID", "Varenr"}, {"Va_Navn", "Varenavn"}, {"Ledetid1", "Ledetid 1"}, {"Ledetid2", "Ledetid 2"}});
    QMenu* menu = nullptr;
    Command(this, viewLedetid, menu, "actLedetidSePaaVare", QStringLiteral("Se på vare"), [this] { OpenArticle(qryLedetid, "Va_ID"); });
    // Ticking the box needs a new reading and not just other columns, because the grouping is done
    // in the SQL.
    connect(chkPrVarenr, &QCheckBox::toggled, this, Guarded([this] { LoadLedetid(); }));
}

void TLeverandorSider::LoadLedetid()
{
    const bool prVare = chkPrVarenr->isChecked();
    // With PrVare 0 the article columns are null in every row, so the grouping leaves one row per
    // year; with 1 there is one per year and article. The division is between whole numbers: two
    // receipts after 3 and 4 days give 7 / 2 = 3.
    Reopen(qryLedetid, {{QStringLiteral("Le"), Key(FLeId)}, {QStringLiteral("PrVare"), prVare ? 1 : 0}});
    TGridColumn* aar = viewLedetid->ColumnByFieldName(QStringLiteral("Aar"));
    // The article columns hold nothing when the rows are per year, so they are shown only per
    // article.
    for (const char* f : {"Va_ID", "Va_Navn"})
        viewLedetid->ColumnByFieldName(QLatin1String(f))->SetVisible(prVare);
    // Per article the rows are grouped by their year; per year the year is the row.
    viewLedetid->SetGroupColumns(prVare ? QList<TGridColumn*>{aar} : QList<TGridColumn*>{});
    // Per article the year already stands as the group heading, so its own column is hidden.
    aar->SetVisible(!prVare);
}

// --- direct orders ------------------------------------------------------------------------------

void TLeverandorSider::BuildDirekteOrdre(QWidget* page)
{
    auto* bar = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Vis ordre med følgende vare:"), page);
    edtVareFilter = new QLineEdit(page);
    edtVareFilter->setObjectName(QStringLiteral("edtVareFilter"));
    label->setBuddy(edtVareFilter);
    chkKunBestiltIkkeLevert = new QCheckBox(QStringLiteral("Vis kun hvis varen er bestilt men ikke levert"), page);
    chkKunBestiltIkkeLevert->setObjectName(QStringLiteral("chkKunBestiltIkkeLevert"));
    bar->addWidget(label);
    bar->addWidget(edtVareFilter, 1);
    bar->addWidget(chkKunBestiltIkkeLevert);
    static_cast<QBoxLayout*>(page->layout())->addLayout(bar);
    // Effektuert and Fakturert are single bits of Or_Status, 4 and 8: status 12 gives 1 in both,
    // while status 8 gives 0 and 1.
    viewDirekteOrdre = AddGrid(page, "grdDirekteOrdre", "viewDirekteOrdre", qryDirekteOrdre,
                               {{"Or_ID", "Ordrenr"},
                                {"Or_Status", "Status"},
                                {"Or_Dato", "Dato"},
                                {"Or_Fakturanummer", "Fakturanr"},
                                {"Or_Fakturadato", "Fakturadato"},
                                {"SumEksMva", "Sum eks. mva"},
                                {"SumInklMva", "Sum inkl. mva"},
                                {"Ik_Avdelingsnummer", "Avd.nr."},
                                {"Avdeling", "Avdeling"},
                                {"Effektuert", "Effektuert"},
                                {"Fakturert", "Fakturert"},
                                {"EdiSendt", "Edi sendt dato"}});
    // Stands below the orders and shows the lines of the current one, as qryDirekteOrdrelinje
    // takes its Or_ID from qryDirekteOrdre.
    viewDirekteOrdrelinje = AddGrid(page, "grdDirekteOrdrelinje", "viewDirekteOrdrelinje", qryDirekteOrdrelinje,
                                    {{"Ol_Va_ID", "Varenr"},
                                     {"Ol_Navn", "Varenavn"},
                                     {"Ol_Bestilt", "Bestilt"},
                                     {"Ol_Levert", "Levert"},
                                     {"Ol_Pris", "Pris"},
                                     {"Ol_Rabatt", "Rabatt %"},
                                     {"LinjeSumEksMva", "Linjesum eks. mva"}});
    const auto openOrder = [this] {
        if (qryDirekteOrdre->Active() && !qryDirekteOrdre->IsEmpty())
            TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"), qryDirekteOrdre->FieldByName(QStringLiteral("Or_ID"))->Value());
    };
    QMenu* menu = nullptr;
    Command(this, viewDirekteOrdre, menu, "actAapneOrdre", QStringLiteral("Åpne ordre"), openOrder);
    connect(viewDirekteOrdre, &QAbstractItemView::doubleClicked, this, Guarded(openOrder));
    QMenu* lineMenu = nullptr;
    Command(this, viewDirekteOrdrelinje, lineMenu, "actAapneVare", QStringLiteral("Åpne vare"), [this] { OpenArticle(qryDirekteOrdrelinje, "Ol_Va_ID"); });
    // The list is read again once typing has paused for 0.9 s.
    timFilter = new QTimer(this);
    timFilter->setObjectName(QStringLiteral("timFilter"));
    // Starting a timer that already runs begins its wait anew, and single shot makes it fire once.
    // Keys typed at 0, 0.5 and 1.0 s thus give one reading, at 1.9 s.
    timFilter->setSingleShot(true);
    timFilter->setInterval(900);
    connect(timFilter, &QTimer::timeout, this, Guarded([this] { LoadDirekteOrdre(); }));
    // qOverload<> picks the start() that takes no argument. QTimer also has one that takes
    // milliseconds, and the ticked state of the box below must not reach it as an interval.
    connect(edtVareFilter, &QLineEdit::textChanged, timFilter, qOverload<>(&QTimer::start));
    connect(chkKunBestiltIkkeLevert, &QCheckBox::toggled, timFilter, qOverload<>(&QTimer::start));
}

void TLeverandorSider::LoadDirekteOrdre()
{
    // A waiting timer is stopped because this reading already uses the present text and box;
    // otherwise the same query would run again shortly after, for instance when another supplier
    // is loaded while the user is typing.
    timFilter->stop();
    const QString filter = edtVareFilter->text();
    // Filter only tells the SQL whether there is a text at all, so that one of only blanks lists
    // all the supplier's orders; Monster is the pattern that is compared. KunIkkeLevert belongs to
    // the text's condition, so ticking the box with no text changes nothing. An article delivered
    // with 2 on one line and -2 on another sums to 0 and counts as not delivered.
    Reopen(qryDirekteOrdre, {{QStringLiteral("Le"), Key(FLeId)},
                             {QStringLiteral("Filter"), filter},
                             {QStringLiteral("Monster"), InneholderMonster(filter.trimmed())},
                             {QStringLiteral("KunIkkeLevert"), chkKunBestiltIkkeLevert->isChecked() ? 1 : 0}});
    // Puts the list on its first order, and with it the line grid below, which follows the current
    // one.
    qryDirekteOrdre->First();
    // The focus goes back to the filter so that the user can go on typing after a reading.
    // isVisible is false while the page is hidden behind another tab, so a load in the background
    // does not take the focus from elsewhere.
    if (edtVareFilter->isVisible())
        edtVareFilter->setFocus();
}

// --- departments --------------------------------------------------------------------------------

void TLeverandorSider::BuildAvdeling(QWidget* page)
{
    // The last argument opens this grid for editing, but the number and the name are read-only
    // fields, so only the three terms can be typed. Insert and delete are aborted by the dataset's
    // handlers, which keeps one row per department. A freight time of 3 for a department without
    // terms inserts a row for the supplier and department; changing it to 5 later updates that
    // same row through the conflict clause.
    viewAvdeling = AddGrid(page, "grdAvdeling", "viewAvdeling", qryAvdeling,
                           {{"Ik_Avdelingsnummer", "Avd.nr."},
                            {"Navn", "Avdeling"},
                            {"Ikl_LeverandorKundenummer", "Leverandørens kundenummer"},
                            {"Ikl_FraktTid", "Frakttid (dager)"},
                            {"Ikl_GratisFraktTerskel", "Terskel for gratis frakt (i valuta)"}},
                           true);
}
