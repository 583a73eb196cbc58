/*
 * Loads an article's prices, cost prices and purchase facts through SQL datasets, works out
 * margins on an in-memory copy of the price rows, and writes changed prices back in one
 * transaction. Prices travel from qryPris to memPris, where PrisUt holds the entered figure beside
 * LagretPrisUt, the stored one, and SavePrices carries them back to qryPris. Posting a memPris row
 * recalculates its margin and the country list, scrolling refills the country list alone, and both
 * are silent while bInitializing is set. SetVare must come before the methods that load, save or
 * calculate. FListVaId decides whether a reload keeps entered prices.
 */
#include "prismodel.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"

#include <QScopeGuard>
#include <QSignalBlocker>

using namespace ostrel::articles;
using ostrel::db::kMainConnection;

namespace {

const TStatement kFreightFactor{{.Name = "TfraPris.Fraktfaktor",
                                 .SQL = "select Lb_Kostprisfaktor from Leveringsbetingelse where Lb_ID = :Lb_ID",
                                 .Params = {{"Lb_ID", TParamType::Integer}}}};
const TStatement kCurrency{{.Name = "TfraPris.Valuta",
                            .SQL = "select Vu_Kurs, Vu_Forhold, Vu_KursVedKalkyle, Vu_SisteVaremottakKurs from Valuta where "
                                   "Vu_ID = :Vu_ID",
                            .Params = {{"Vu_ID", TParamType::Text}}}};
// The relation has a direction: a row from one currency to another does not answer for the
// opposite pair.
const TStatement kCurrencyRelation{{.Name = "TfraPris.Valutaforhold",
                                    .SQL = "select Vaf_Forhold from ValutaForhold where Vaf_Fra_Vu_ID = :Fra and Vaf_Til_Vu_ID "
                                           "= :Til",
                                    .Params = {{"Fra", TParamType::Text}, {"Til", TParamType::Text}}}};
const TStatement kInsertPris{{.Name = "TfraPris.InsertPris",
                              .SQL = "select InsertPris(:Va_ID, :RoundIt)",
                              .Params = {{"Va_ID", TParamType::Text}, {"RoundIt", TParamType::Boolean}}}};
// Kost takes the cost price from before the change, which UpdatePris picks up before it posts the
// article.
const TStatement kUpdatePris{{.Name = "TfraPris.UpdatePris",
                              .SQL = "select UpdatePris(:Va_ID, :RoundIt, :Kost)",
                              .Params = {{"Va_ID", TParamType::Text}, {"RoundIt", TParamType::Boolean},
                                         {"Kost", TParamType::Decimal}}}};
const TStatement kRates{{.Name = "TfraPris.Kurser",
                         .SQL = "select Vu_SisteVaremottakKurs, Vu_KursVedKalkyle, Vu_Kurs from Valuta where Vu_ID = :Vu_ID",
                         .Params = {{"Vu_ID", TParamType::Text}}}};

// A rate or ratio of 0 counts as missing: with a last receipt rate of 0 and a general rate of
// 11.5, Kurs is 11.5, and with neither it is 1. A category without a currency finds no Valuta row,
// so it gets Kurs 1, Forhold 1 and the main currency as Valuta. Prices of categories with a
// negative id are left out.
const QString kPrisSql = QStringLiteral(R"(select p.Ps_Pi_ID, p.Ps_Va_ID, p.Ps_Prisen, p.Ps_ValutaPris, pk.Pi_Navn, pk.Pi_Vu_ID,
       pk.Pi_Vakt_ID, pk.Pi_InklMva, coalesce(m.Mva_Sats, 0) as Mva_Sats,
       coalesce(nullif(vu.Vu_SisteVaremottakKurs, 0), nullif(vu.Vu_Kurs, 0), 1) as Kurs,
       coalesce(nullif(vu.Vu_Forhold, 0), 1) as Forhold,
       coalesce(nullif(pk.Pi_Vu_ID, ''), :Hoved_Vu_ID) as Valuta,
       coalesce(pk.Pi_Sortering, 99999) as Sortering
from Pris p
join Priskategori pk on pk.Pi_ID = p.Ps_Pi_ID
join Vare va on va.Va_ID = p.Ps_Va_ID
left join Varegruppe vg on vg.Vg_ID = va.Va_Vg_ID
left join Mvakode m on m.Mva_ID = vg.Vg_Mva_ID
left join Valuta vu on vu.Vu_ID = pk.Pi_Vu_ID
where p.Ps_Va_ID = :Va_ID and p.Ps_Pi_ID >= 0
order by coalesce(pk.Pi_Sortering, 99999), pk.Pi_Vu_ID, pk.Pi_ID)");

// Countries of a category priced from a cost-price type, with the article's cost price of
// that type converted through the relation of the type's currency to the category's.
const QString kPrisLandSql = QStringLiteral(R"(select la.La_Navn as Land, f.Vaf_Til_Vu_ID as Valuta, m.Mva_Sats,
       k.Vak_Kostpris, f.Vaf_Kurs, f.Vaf_Forhold
from Priskategori pk
join PriskategoriLand pl on pl.Pila_Pi_Id = pk.Pi_ID
join Vare va on va.Va_ID = :Va_ID
join VaregruppeLandMva vgl on vgl.Vgla_Vg_Id = va.Va_Vg_ID and vgl.Vgla_La_Id = pl.Pila_La_Id
join Mvakode m on m.Mva_ID = vgl.Vgla_Mva_Id
join Land la on la.La_ID = pl.Pila_La_Id
join Varekostpris k on k.Vak_Va_Id = va.Va_ID and k.Vak_Vakt_id = pk.Pi_Vakt_ID
join VarekostprisType t on t.Vakt_ID = pk.Pi_Vakt_ID
join ValutaForhold f on f.Vaf_Fra_Vu_ID = t.Vakt_Vu_ID and f.Vaf_Til_Vu_ID = pk.Pi_Vu_ID
where pk.Pi_ID = :Pi_ID
order by la.La_Navn, pk.Pi_Navn)");

// What the purchase panel shows besides the article's own fields: the freight surcharge of
// its delivery terms, the ratio and calculation rate of its currency, and the weighted cost
// price of the main department's accounting unit.
const QString kPrisFaktaSql = QStringLiteral(R"(select lb.Lb_Kostprisfaktor, vu.Vu_Forhold, vu.Vu_KursVedKalkyle,
       rko.Rko_Id, rko.Rko_VektetKostpris, va.Va_VektetKostpris
from (select 1) x
left join Leveringsbetingelse lb on lb.Lb_ID = :Lb_ID
left join Valuta vu on vu.Vu_ID = :Vu_ID
left join Vare va on va.Va_ID = :Va_ID
left join Innstillinger inn on true
left join Internkunde ik on ik.Ik_Ku_ID = inn.In_Hoved_Ik_Ku_ID
left join RegnskapsenhetKostpris rko on rko.Rko_Va_Id = :Va_ID and rko.Rko_Ren_Id = ik.Ik_Ren_Id
limit 1)");

// Every cost-price type, with the article's stored row where it has one.
const QString kKostprisSql = QStringLiteral(R"(select t.Vakt_ID, t.Vakt_Navn, t.Vakt_Vu_ID, k.Vak_Va_Id,
       coalesce(k.Vak_Prisinn, va.Va_PrisInn, 0) as Vak_Prisinn,
       coalesce(k.Vak_Kurs, f.Vaf_Kurs) as Vak_Kurs, k.Vak_Toll, k.Vak_Diversekost, k.Vak_Kostpris,
       f.Vaf_Forhold, (k.Vak_Va_Id is not null) as Lagret
from VarekostprisType t
join Vare va on va.Va_ID = :Va_ID
left join Varekostpris k on k.Vak_Va_Id = va.Va_ID and k.Vak_Vakt_id = t.Vakt_ID
left join ValutaForhold f on f.Vaf_Fra_Vu_ID = va.Va_Vu_ID and f.Vaf_Til_Vu_ID = t.Vakt_Vu_ID
order by t.Vakt_ID)");

// Only an existing row is written; a type the article has no row of changes nothing.
const QString kKostprisUpdateSql = QStringLiteral(R"(update Varekostpris set Vak_Prisinn = :Vak_Prisinn, Vak_Kurs = :Vak_Kurs,
       Vak_Toll = :Vak_Toll, Vak_Diversekost = :Vak_Diversekost
 where Vak_Va_Id = :Old_Vak_Va_Id and Vak_Vakt_id = :Old_Vakt_ID)");

// The order goes by column position: category id descending, then date. Purchase-price changes
// carry the id -2, which puts them after the categories with ids from 0 up.
const QString kHistorikkSql = QStringLiteral(R"(select pk.Pi_Navn, h.Psh_Ps_Pi_Id as Pi_ID, h.Psh_Ps_Prisen as Pris,
       h.Psh_PS_InsBruker as Bruker, h.Psh_PS_InsDato as Dato
from Prishistorikk h join Priskategori pk on pk.Pi_ID = h.Psh_Ps_Pi_Id
where h.Psh_Ps_Va_Id = :Va_ID
union all
select 'Pris inn', -2, Pie_Va_Prisinn, Pie_InsBruker, Pie_Insdato from PrisInnEndring where Pie_Va_Id = :Va_ID
order by 2 desc, 5)");

// Tells a missing amount from zero: a null pointer, a null, a blank or unreadable text gives
// nothing, while "0" gives 0. The rules that take optional inputs depend on that difference, so
// AsCurrency is no substitute here.
std::optional<TCurrency> Opt(const TField* f)
{
    if (!f || f->IsNull() || f->AsString().trimmed().isEmpty())
        return std::nullopt;
    TCurrency c;
    if (!TCurrency::TryParse(f->AsString().trimmed(), c))
        return std::nullopt;
    return c;
}

// The same reading as Opt, for a single value fetched by a statement instead of a dataset field.
std::optional<TCurrency> OptValue(const QVariant& v)
{
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    TCurrency c;
    if (!TCurrency::TryParse(v.toString().trimmed(), c))
        return std::nullopt;
    return c;
}

// The freight surcharge (a fraction) of the article's delivery terms; nothing without one.
std::optional<TCurrency> FreightFactor(const TDataSet& vare)
{
    const TField* lb = vare.FindField(QStringLiteral("Va_Lb_ID"));
    if (!lb || lb->IsNull())
        return std::nullopt;
    return OptValue(kFreightFactor.Value({{QStringLiteral("Lb_ID"), lb->Value()}}));
}

// Nothing becomes a null variant, so an absent price is stored as null and not as 0.
QVariant Stored(const std::optional<TCurrency>& v) { return v ? QVariant(v->ToPlainString()) : QVariant(); }

} // namespace

TPrisModel::TPrisModel(QObject* parent)
    : TRecordModel(parent),
      memPris(Declare({.Name = "memPris",
                       .Events = {.AfterPost = [this](TDataSet&) { PriceListPosted(); },
                                  .AfterScroll = [this](TDataSet&) {
                                      // Filling the list appends and posts row by row; without the
                                      // flag, cursor moves during the fill could run the country
                                      // query again and again.
                                      if (!bInitializing && memPris->Active() && !memPris->IsEmpty())
                                          FillCountryList();
                                  }}})),
      qryPris(Declare({.Name = "qryPris",
                       .SQL = kPrisSql,
                       .UpdatingTable = "Pris",
                       .KeyFields = {"Ps_Va_ID", "Ps_Pi_ID"},
                       .ReadOnlyFields = {"Pi_Navn", "Pi_Vu_ID", "Pi_Vakt_ID", "Pi_InklMva", "Mva_Sats", "Kurs", "Forhold",
                                          "Valuta", "Sortering"}})),
      qryPrisLand(Declare({.Name = "qryPrisLand", .SQL = kPrisLandSql})),
      qryVarekostpris(Declare({.Name = "qryVarekostpris", .SQL = kKostprisSql, .UpdateSQL = kKostprisUpdateSql})),
      qryPrishistorikk(Declare({.Name = "qryPrishistorikk", .SQL = kHistorikkSql})),
      memPrisLand(Declare({.Name = "memPrisLand"})),
      qryPrisFakta(Declare({.Name = "qryPrisFakta", .SQL = kPrisFaktaSql}))
{
    for (const char* f : {"Land", "Valuta", "DG", "DB"})
        memPrisLand->DeclareField(QString::fromLatin1(f));
    // PrisUt and LagretPrisUt are equal after a clean load, and a difference between them is what
    // marks a price as entered. PS_Avanse, PS_DB and DetailCount are filled by ComputeMargin and
    // have no counterpart in qryPris.
    for (const char* f : {"Ps_Pi_ID", "Pi_Navn", "Pi_Vu_ID", "Pi_Vakt_ID", "Pi_InklMva", "Mva_Sats", "Kurs", "Forhold",
                          "Valuta", "PrisUt", "LagretPrisUt", "Sortering", "PS_Avanse", "PS_DB", "DetailCount"})
        memPris->DeclareField(QString::fromLatin1(f));
}

TPrisModel::~TPrisModel() = default;

void TPrisModel::SetVare(TDataSet* vare)
{
    FVare = vare;
    // Called for its check alone: a null dataset raises here instead of at the first later use.
    VareDataSet();
}

// Runs after each post of memPris. ComputeMargin posts the same row again to store the margin, and
// the flag it raises makes that inner call return at once, which ends the recursion.
void TPrisModel::PriceListPosted()
{
    if (bInitializing)
        return;
    ComputeMargin();
    FillCountryList();
    // Only an article in browse state is put into edit; one already being edited or inserted keeps
    // its state.
    if (PriceChanged() && FVare && FVare->State() == TDataSetState::dsBrowse)
        FVare->Edit(); // the article counts as changed: its save stores the prices
}

// An entered price is posted at once, as the grid's only editable cell.
void TPrisModel::PriceFieldChanged(const TField& field)
{
    // ComputeMargin also writes fields of the row, so the name is tested to keep the margin fields
    // from causing a post of their own.
    if (!bInitializing && field.FieldName().compare(QLatin1String("PrisUt"), Qt::CaseInsensitive) == 0 &&
        memPris->State() != TDataSetState::dsBrowse)
        memPris->Post();
}

void TPrisModel::OpenDataSets(bool withHistory)
{
    // Raises before anything is closed when no article dataset is set.
    VareDataSet();
    // The prices, the cost prices and the purchase facts of the article go to the database in
    // one round trip.
    qryPris->Close();
    // Parameters are set between Close and OpenAll, so the query runs for the article now shown.
    // memPris stays open meanwhile, because FillPriceList still has to collect the entered prices
    // from it.
    SetPriceParams();
    qryVarekostpris->Close();
    qryVarekostpris->ParamByName(QStringLiteral("Va_ID")).SetValue(VaId());
    // False when the article dataset is closed or empty; the facts query is then left out of the
    // round trip and stays as it was.
    const bool facts = SetFactParams();
    TDataSet::OpenAll(facts ? QList<TDataSet*>{qryPris, qryVarekostpris, qryPrisFakta}
                            : QList<TDataSet*>{qryPris, qryVarekostpris});
    FillPriceList();
    if (withHistory) {
        qryPrishistorikk->Close();
        qryPrishistorikk->ParamByName(QStringLiteral("Va_ID")).SetValue(VaId());
        qryPrishistorikk->Open();
    }
}

TDataSet* TPrisModel::VareDataSet() const
{
    if (!FVare)
        throw Exception(QStringLiteral("TfraPris: VareDataSource not assigned"));
    return FVare;
}

// Empty when there is no article dataset, when it is closed or when it lacks Va_ID, so callers
// need no check of their own.
QString TPrisModel::VaId() const
{
    const TField* f = FVare && FVare->Active() ? FVare->FindField(QStringLiteral("Va_ID")) : nullptr;
    return f ? f->AsString() : QString();
}

QString TPrisModel::LocalCurrency()
{
    return dmDataModul ? dmDataModul->SettingValue(QStringLiteral("In_Lokal_Vu_ID")).toString().trimmed() : QString();
}

// Falls back in steps: the data module's main currency, then the local currency of the settings,
// then NOK. The result is therefore not empty, which the price query and the currency comparisons
// count on.
QString TPrisModel::MainCurrency()
{
    if (dmDataModul && !dmDataModul->Hoved_Vu_Id.isEmpty())
        return dmDataModul->Hoved_Vu_Id;
    const QString local = LocalCurrency();
    return local.isEmpty() ? QStringLiteral("NOK") : local;
}

void TPrisModel::SetPriceParams()
{
    qryPris->ParamByName(QStringLiteral("Va_ID")).SetValue(VaId());
    qryPris->ParamByName(QStringLiteral("Hoved_Vu_ID")).SetValue(MainCurrency());
}

void TPrisModel::LoadPriceList()
{
    qryPris->Close();
    SetPriceParams();
    qryPris->Open();
    FillPriceList();
}

// Rebuilds memPris from the open qryPris. The order at the top matters: the current category and
// the entered prices must be read before memPris is closed, and TypedPrices must compare FListVaId
// with the article before the next line overwrites it.
void TPrisModel::FillPriceList()
{
    const QVariant current = memPris->Active() && !memPris->IsEmpty()
                                 ? memPris->FieldByName(QStringLiteral("Ps_Pi_ID"))->Value()
                                 : QVariant();
    const QHash<int, TCurrency> typed = TypedPrices();
    FListVaId = VaId();
    bInitializing = true;
    // The flag is lowered on return and also when an exception leaves the method. It covers the
    // final placing of the cursor too, so neither the posts nor that move set off the event
    // handlers' work.
    const auto done = qScopeGuard([this] { bInitializing = false; });
    const QString main = MainCurrency();
    {
    // The list is filled quietly and shown once: the grid is told of the new rows at the end.
    const QSignalBlocker quiet(memPris);
    memPris->Close();
    memPris->Open();
    for (qryPris->First(); !qryPris->Eof(); qryPris->Next()) {
        const auto field = [this](const char* name) { return qryPris->FieldByName(QString::fromLatin1(name)); };
        memPris->Append();
        for (const char* f : {"Ps_Pi_ID", "Pi_Navn", "Pi_Vu_ID", "Pi_Vakt_ID", "Pi_InklMva", "Mva_Sats", "Kurs", "Forhold",
                              "Valuta", "Sortering"})
            memPris->FieldByName(QString::fromLatin1(f))->SetValue(field(f)->Value());
        const TCurrency shown = ShownPrice(field("Pi_Vu_ID")->AsString(), main, Opt(field("Ps_Prisen")),
                                           Opt(field("Ps_ValutaPris")));
        memPris->FieldByName(QStringLiteral("LagretPrisUt"))->SetAsCurrency(shown);
        // An entered price wins over the stored one, but LagretPrisUt takes the fresh stored
        // price. With 100 stored and 120 entered, a reload that finds 110 gives PrisUt 120 and
        // LagretPrisUt 110, still a change; one that finds 120 leaves nothing to save.
        const auto kept = typed.constFind(field("Ps_Pi_ID")->AsInteger());
        memPris->FieldByName(QStringLiteral("PrisUt"))->SetAsCurrency(kept != typed.cend() ? *kept : shown);
        // The appended row is not in browse state, so ComputeMargin only fills its margin fields
        // and leaves the posting to the next line.
        ComputeMargin();
        memPris->Post();
    }
    }
    Q_EMIT memPris->dataReset();
    // Returns to the category that was current before the reload, or to the first row when there
    // was none or it has gone.
    if (!current.isValid() || !memPris->Locate(QStringLiteral("Ps_Pi_ID"), current))
        memPris->First();
}

// Collects the rows whose PrisUt differs from LagretPrisUt, keyed by category id. With 100 stored,
// an entry of 120 is collected and one of 100 is not.
QHash<int, TCurrency> TPrisModel::TypedPrices()
{
    QHash<int, TCurrency> typed;
    // SavePrices and CancelPriceChanges clear FListVaId to make this test fail for the article, so
    // that their reload starts from the stored prices.
    if (!memPris->Active() || FListVaId != VaId())
        return typed; // another article's prices stay with it
    // A price still being edited is posted first so that it is not lost when the list is closed.
    if (memPris->State() != TDataSetState::dsBrowse)
        memPris->Post();
    // Cells are read by row and column index, which leaves the cursor in place and sets off no
    // scroll handling.
    const int pi = memPris->FieldByName(QStringLiteral("Ps_Pi_ID"))->Index();
    const int shown = memPris->FieldByName(QStringLiteral("PrisUt"))->Index();
    const int stored = memPris->FieldByName(QStringLiteral("LagretPrisUt"))->Index();
    for (int row = 0; row < memPris->RecordCount(); ++row) {
        const TCurrency price = TCurrency::FromVariant(memPris->CellValue(row, shown));
        if (price != TCurrency::FromVariant(memPris->CellValue(row, stored)))
            typed.insert(memPris->CellValue(row, pi).toInt(), price);
    }
    return typed;
}

// Fills the margin fields of the current row in one of two ways. A category without a cost-price
// type is measured against the article's Va_KostPris; one with a type is measured per country,
// against the article's cost price of that type.
void TPrisModel::ComputeMargin()
{
    if (!FVare || !memPris->Active() || memPris->IsEmpty())
        return;
    // Tells whether the caller already has the row open. If so, the row is left open for the
    // caller to post; if not, it is opened and posted here.
    const bool editing = memPris->State() != TDataSetState::dsBrowse;
    if (!editing)
        memPris->Edit();
    const auto f = [this](const char* name) { return memPris->FieldByName(QString::fromLatin1(name)); };
    const TCurrency prisUt = f("PrisUt")->AsCurrency();
    std::optional<TMargin> margin;
    int details = 0;
    if (f("Pi_Vakt_ID")->AsInteger() == 0) {
        TPrisRadInput in;
        in.PrisUt = prisUt;
        in.KostPris = Opt(FVare->FindField(QStringLiteral("Va_KostPris")));
        in.InklMva = f("Pi_InklMva")->AsBoolean();
        in.MvaSats = f("Mva_Sats")->AsCurrency();
        // A category counts as having a currency only when that differs from the main one. With
        // NOK as the main currency, a blank or "nok" gives false and "EUR" gives true.
        in.HasCurrency = !f("Pi_Vu_ID")->AsString().trimmed().isEmpty() &&
                         f("Pi_Vu_ID")->AsString().trimmed().compare(MainCurrency(), Qt::CaseInsensitive) != 0;
        in.Kurs = f("Kurs")->AsCurrency();
        in.Forhold = f("Forhold")->AsCurrency();
        margin = RowMargin(in);
    } else if (prisUt != TCurrency(0)) {
        const QList<TCountryMargin> rows = CountryMargins(f("Ps_Pi_ID")->Value(), prisUt);
        // One country's margin stands for the whole row. With three countries no single figure
        // fits, so the margins stay empty and DetailCount becomes 3; with none, the margins are
        // empty and DetailCount is 0.
        if (rows.size() == 1)
            margin = rows.first().Margin;
        else if (rows.size() > 1)
            details = int(rows.size());
    }
    f("PS_Avanse")->SetValue(margin ? QVariant(margin->DG.ToString(1)) : QVariant());
    f("PS_DB")->SetValue(margin ? QVariant(margin->DB.ToString(2)) : QVariant());
    f("DetailCount")->SetValue(details);
    if (!editing) {
        // The former value is put back instead of a plain false, so a caller that had raised the
        // flag itself keeps it raised.
        const bool was = bInitializing;
        bInitializing = true;
        memPris->Post();
        bInitializing = was;
    }
}

// Runs the country query for one category and copies the rows out. The price is passed in, since
// it may be entered and not yet stored. The query's inner joins mean that a country without a VAT
// code for the article's group, or a missing cost price or currency relation, yields no row.
QList<TPrisModel::TCountryMargin> TPrisModel::CountryMargins(const QVariant& piId, TCurrency retailPrice)
{
    qryPrisLand->Close();
    qryPrisLand->ParamByName(QStringLiteral("Va_ID")).SetValue(VaId());
    qryPrisLand->ParamByName(QStringLiteral("Pi_ID")).SetValue(piId);
    qryPrisLand->Open();
    QList<TCountryMargin> rows;
    const auto f = [this](const char* name) { return qryPrisLand->FieldByName(QString::fromLatin1(name)); };
    for (qryPrisLand->First(); !qryPrisLand->Eof(); qryPrisLand->Next())
        rows.append({f("Land")->AsString(), f("Valuta")->AsString(),
                     CountryMargin(retailPrice, f("Mva_Sats")->AsCurrency(), f("Vak_Kostpris")->AsCurrency(),
                                   f("Vaf_Kurs")->AsCurrency(), f("Vaf_Forhold")->AsCurrency())});
    return rows;
}

void TPrisModel::FillCountryList()
{
    // Emptied before the test below, so that the countries of the previous category do not stay on
    // show when the new one has none.
    memPrisLand->Close();
    memPrisLand->Open();
    if (!memPris->Active() || memPris->IsEmpty() || memPris->FieldByName(QStringLiteral("Pi_Vakt_ID"))->AsInteger() == 0)
        return;
    for (const TCountryMargin& row : CountryMargins(memPris->FieldByName(QStringLiteral("Ps_Pi_ID"))->Value(),
                                                    memPris->FieldByName(QStringLiteral("PrisUt"))->AsCurrency())) {
        memPrisLand->Append();
        memPrisLand->FieldByName(QStringLiteral("Land"))->SetValue(row.Land);
        memPrisLand->FieldByName(QStringLiteral("Valuta"))->SetValue(row.Valuta);
        memPrisLand->FieldByName(QStringLiteral("DG"))->SetValue(row.Margin.DG.ToString(1));
        memPrisLand->FieldByName(QStringLiteral("DB"))->SetValue(row.Margin.DB.ToString(2));
        memPrisLand->Post();
    }
    memPrisLand->First();
}

// Compares every row, not just the current one, and does so without moving the cursor. The answer
// is false while the list is being filled, when rows are only partly set.
bool TPrisModel::PriceChanged() const
{
    if (bInitializing || !memPris->Active() || memPris->IsEmpty())
        return false;
    const TField* shown = memPris->FieldByName(QStringLiteral("PrisUt"));
    const TField* stored = memPris->FieldByName(QStringLiteral("LagretPrisUt"));
    for (int row = 0; row < memPris->RecordCount(); ++row) {
        const TCurrency a = TCurrency::FromVariant(memPris->CellValue(row, shown->Index()));
        const TCurrency b = TCurrency::FromVariant(memPris->CellValue(row, stored->Index()));
        if (a != b)
            return true;
    }
    return false;
}

void TPrisModel::SavePrices()
{
    VareDataSet();
    // An entry still open is posted first, so that the comparison and the loop below read it from
    // the row.
    if (memPris->State() != TDataSetState::dsBrowse)
        memPris->Post();
    if (!PriceChanged())
        return;
    const QString local = LocalCurrency();
    // All rows are written in one transaction that is committed after the last of them. An
    // exception on the way skips the lines after Commit, so FListVaId stays and the entered prices
    // remain in the list.
    TScopedTransaction transaction(kMainConnection);
    for (int row = 0; row < memPris->RecordCount(); ++row) {
        const auto cell = [this, row](const char* name) {
            return memPris->CellValue(row, memPris->FieldByName(QString::fromLatin1(name))->Index());
        };
        // Puts qryPris on the row of the same category, which the edit below needs; a category
        // without a stored row is passed over.
        if (!qryPris->Locate(QStringLiteral("Ps_Pi_ID"), cell("Ps_Pi_ID")))
            continue;
        // Once one price has changed, every matched row goes through here. The prices stored so
        // far are handed over with the new one, and the result sets both columns, Ps_Prisen and
        // Ps_ValutaPris.
        const TStoredPrice price =
            StoredPrice(cell("Pi_Vu_ID").toString(), local, TCurrency::FromVariant(cell("PrisUt")),
                        TCurrency::FromVariant(cell("Kurs")), TCurrency::FromVariant(cell("Forhold")),
                        Opt(qryPris->FieldByName(QStringLiteral("Ps_Prisen"))),
                        Opt(qryPris->FieldByName(QStringLiteral("Ps_ValutaPris"))));
        qryPris->Edit();
        qryPris->FieldByName(QStringLiteral("Ps_Prisen"))->SetValue(Stored(price.Prisen));
        qryPris->FieldByName(QStringLiteral("Ps_ValutaPris"))->SetValue(Stored(price.ValutaPris));
        qryPris->Post();
    }
    transaction.Commit();
    // Must come before the reload: memPris still holds, say, 120 beside the old 100, and
    // TypedPrices would carry that 120 over as an unsaved entry.
    FListVaId.clear(); // what was typed is stored now
    LoadPriceList();
}

void TPrisModel::CancelPriceChanges()
{
    // Cancel and not Post, so that a half-entered price is dropped without running the post
    // handling, which could put the article into edit.
    if (memPris->State() != TDataSetState::dsBrowse)
        memPris->Cancel();
    FListVaId.clear(); // the typed prices go
    if (FVare)
        LoadPriceList();
}

// Posts what is still open in the price list and the cost prices. Posted prices remain in memPris;
// storing them takes SavePrices.
void TPrisModel::PostChanges()
{
    if (memPris->State() != TDataSetState::dsBrowse)
        memPris->Post();
    if (qryVarekostpris->Active() && qryVarekostpris->State() != TDataSetState::dsBrowse)
        qryVarekostpris->Post();
}

void TPrisModel::CalculateCostPrice()
{
    TDataSet* vare = VareDataSet();
    // Uses FindField, so an input the article dataset lacks reaches the calculation as nothing.
    const auto f = [vare](const char* name) { return vare->FindField(QString::fromLatin1(name)); };
    TKostprisInput in;
    in.PrisInn = Opt(f("Va_PrisInn"));
    in.Toll = Opt(f("Va_Toll"));
    in.SisteVaremottakKurs = Opt(f("Va_SisteVaremottakKurs"));
    in.KostprisFaktor = Opt(f("Va_KostprisFaktor"));
    in.DiverseKost = Opt(f("Va_DiverseKost"));
    in.Kvotekostnad = Opt(f("Va_Kvotekostnad"));
    in.Fraktfaktor = FreightFactor(*vare);
    const QString currency = f("Va_Vu_ID")->AsString().trimmed();
    if (currency.isEmpty()) {
        in.Kurs = TCurrency(1); // without a purchase currency the price is in the local currency
    } else {
        const std::unique_ptr<TDataSet> vuRows = kCurrency.Open({{QStringLiteral("Vu_ID"), currency}});
        TDataSet& vu = *vuRows;
        // Raised before the article is touched, so an unknown currency leaves the cost price as it
        // was.
        if (vu.IsEmpty())
            throw Exception(QStringLiteral("Finner ikke valuta %1 i valuta tabellen").arg(currency));
        in.Kurs = Opt(vu.FieldByName(QStringLiteral("Vu_Kurs")));
        in.Forhold = Opt(vu.FieldByName(QStringLiteral("Vu_Forhold")));
        in.KursVedKalkyle = Opt(vu.FieldByName(QStringLiteral("Vu_KursVedKalkyle")));
        in.ValutaSisteVaremottakKurs = Opt(vu.FieldByName(QStringLiteral("Vu_SisteVaremottakKurs")));
    }
    // The namespace is spelled out because the method of the same name would otherwise hide the
    // free function that holds the rule.
    const TCurrency cost = ostrel::articles::CalculateCostPrice(in);
    if (vare->State() == TDataSetState::dsBrowse)
        vare->Edit();
    vare->FieldByName(QStringLiteral("Va_KostPris"))->SetAsCurrency(cost);
    // The type's cost price follows from the same purchase inputs. Both results are left in open
    // edits, to be posted by the article's save and PostChanges.
    RecalculateTypeCostPrice();
}

// Works on the current row of qryVarekostpris only, and does nothing when that query is closed or
// empty.
void TPrisModel::RecalculateTypeCostPrice()
{
    if (!qryVarekostpris->Active() || qryVarekostpris->IsEmpty())
        return;
    TDataSet* vare = VareDataSet();
    const auto k = [this](const char* name) { return qryVarekostpris->FieldByName(QString::fromLatin1(name)); };
    const QString from = vare->FieldByName(QStringLiteral("Va_Vu_ID"))->AsString();
    const QString to = k("Vakt_Vu_ID")->AsString();
    // Looked up from the article's purchase currency to the currency of the cost-price type;
    // without that row the calculation stops with a message naming both.
    const std::unique_ptr<TDataSet> relRows =
        kCurrencyRelation.Open({{QStringLiteral("Fra"), from}, {QStringLiteral("Til"), to}});
    TDataSet& rel = *relRows;
    if (rel.IsEmpty())
        throw Exception(QStringLiteral("Finner ikke forholdet mellom %1 og %2. Definer valutaforholdet i innstillinger.")
                            .arg(from, to));
    TTypeKostprisInput in;
    in.VakPrisInn = Opt(k("Vak_Prisinn"));
    in.VaPrisInn = Opt(vare->FieldByName(QStringLiteral("Va_PrisInn")));
    in.VakToll = Opt(k("Vak_Toll"));
    in.VakKurs = Opt(k("Vak_Kurs"));
    in.VafForhold = Opt(rel.FieldByName(QStringLiteral("Vaf_Forhold")));
    in.VakDiversekost = Opt(k("Vak_Diversekost"));
    in.Fraktfaktor = FreightFactor(*vare);
    if (qryVarekostpris->State() == TDataSetState::dsBrowse)
        qryVarekostpris->Edit();
    // The update statement of this dataset leaves Vak_Kostpris out, so the figure set here is held
    // in the dataset until a reopen reads the database's own.
    k("Vak_Kostpris")->SetAsCurrency(ostrel::articles::CalculateTypeCostPrice(in));
}

void TPrisModel::UpdateAllCostprices()
{
    if (!qryVarekostpris->Active())
        return;
    // Pending entries are posted before the loop starts to move the cursor.
    PostChanges();
    for (qryVarekostpris->First(); !qryVarekostpris->Eof(); qryVarekostpris->Next()) {
        qryVarekostpris->Edit();
        qryVarekostpris->Post();
    }
    // Reopened to show the cost prices as the database now holds them.
    qryVarekostpris->Close();
    qryVarekostpris->Open();
}

void TPrisModel::InsertPris(bool roundIt)
{
    const QString vaId = VaId();
    // A failure ends in a message and leaves the list as it was; the reload runs only after
    // success.
    try {
        kInsertPris.Value({{QStringLiteral("Va_ID"), vaId}, {QStringLiteral("RoundIt"), roundIt}});
    } catch (const std::exception&) {
        ShowInformation(QStringLiteral("Klarte ikke å opprette priser automatisk."));
        return;
    }
    LoadPriceList();
}

void TPrisModel::UpdatePris(bool doRounding)
{
    TDataSet* vare = VareDataSet();
    // Read before the post, after which the new cost price would count as the old one. If the cost
    // goes from 50 to 60, the article is stored with 60 and the statement gets 50 as Kost.
    const QVariant costBefore = vare->FieldByName(QStringLiteral("Va_KostPris"))->OldValue();
    if (vare->State() != TDataSetState::dsBrowse)
        vare->Post();
    kUpdatePris.Value({{QStringLiteral("Va_ID"), VaId()}, {QStringLiteral("RoundIt"), doRounding},
                           {QStringLiteral("Kost"), costBefore}});
    LoadPriceList();
}

// Binds the facts query to the article without opening it, so that OpenDataSets can send it along
// with the others. Without an article row it returns false and leaves the query alone.
bool TPrisModel::SetFactParams()
{
    TDataSet* vare = VareDataSet();
    if (!vare->Active() || vare->IsEmpty())
        return false;
    qryPrisFakta->Close();
    qryPrisFakta->ParamByName(QStringLiteral("Lb_ID")).SetValue(vare->FieldByName(QStringLiteral("Va_Lb_ID"))->Value());
    qryPrisFakta->ParamByName(QStringLiteral("Vu_ID")).SetValue(vare->FieldByName(QStringLiteral("Va_Vu_ID"))->Value());
    qryPrisFakta->ParamByName(QStringLiteral("Va_ID")).SetValue(VaId());
    return true;
}

TPurchaseFactTexts TPrisModel::PurchaseFacts(bool reopen)
{
    TDataSet* vare = VareDataSet();
    if (!vare->Active() || vare->IsEmpty())
        return {};
    const auto f = [vare](const char* name) { return vare->FieldByName(QString::fromLatin1(name)); };
    TDataSet& facts = *qryPrisFakta;
    // The facts depend on the delivery terms and currency bound at the last read, while the
    // article's own fields are taken as they stand, unsaved edits included. After a change of
    // either key the caller therefore has to ask for reopen.
    if (reopen || !facts.Active()) {
        SetFactParams();
        facts.Open();
    }
    // The facts query starts from a constant row and only left joins to it, so there is a row to
    // read even when nothing matches; the missing values are then null.
    const auto fact = [&facts](const char* name) { return facts.FieldByName(QString::fromLatin1(name)); };
    TEffectiveRateInput rate;
    rate.SisteVaremottakKurs = Opt(f("Va_SisteVaremottakKurs"));
    rate.Kostprisfaktor = Opt(fact("Lb_Kostprisfaktor"));
    rate.Forhold = Opt(fact("Vu_Forhold"));
    rate.KostPris = f("Va_KostPris")->AsCurrency();
    rate.DiverseKost = f("Va_DiverseKost")->AsCurrency();
    rate.Kvotekostnad = f("Va_Kvotekostnad")->AsCurrency();
    rate.Toll = f("Va_Toll")->AsCurrency();
    rate.PrisInn = f("Va_PrisInn")->AsCurrency();
    rate.KursVedKalkyle = fact("Vu_KursVedKalkyle")->AsCurrency();
    const QString valuta = f("Va_Vu_ID")->AsString().trimmed();
    // A blank purchase currency counts as the main one, as does the main currency in any letter
    // case.
    rate.Hovedvaluta = valuta.isEmpty() || valuta.compare(MainCurrency(), Qt::CaseInsensitive) == 0;
    return PurchaseFactTexts(rate, WeightedCostPrice(!fact("Rko_Id")->IsNull(), Opt(fact("Rko_VektetKostpris")),
                                                     Opt(fact("Va_VektetKostpris")), Opt(f("Va_KostPris"))));
}

QList<TRateChoice> TPrisModel::RateChoices() const
{
    TDataSet* vare = VareDataSet();
    const std::unique_ptr<TDataSet> vuRows =
        kRates.Open({{QStringLiteral("Vu_ID"), vare->FieldByName(QStringLiteral("Va_Vu_ID"))->Value()}});
    TDataSet& vu = *vuRows;
    const struct {
        const char* name;
        const char* field;
        const char* caption;
    } entries[] = {{"pmiSisteMottakskurs", "Vu_SisteVaremottakKurs", "Siste mottakskurs: %1"},
                   {"pmiKalkylekurs", "Vu_KursVedKalkyle", "Kalkylekurs: %1"},
                   {"pmiGenerellKurs", "Vu_Kurs", "Generell kurs: %1"}};
    QList<TRateChoice> choices;
    // All three entries are returned even when the currency is not found; they then carry no rate,
    // and RateCaption gets nothing to show.
    for (const auto& e : entries) {
        const std::optional<TCurrency> rate = vu.IsEmpty() ? std::nullopt : Opt(vu.FieldByName(QString::fromLatin1(e.field)));
        choices.append({QString::fromLatin1(e.name), RateCaption(QString::fromUtf8(e.caption), rate), rate});
    }
    return choices;
}

void TPrisModel::SetPurchaseRate(TCurrency rate)
{
    TDataSet* v = VareDataSet();
    if (v->State() == TDataSetState::dsBrowse)
        v->Edit();
    // Set before the calculation, which reads Va_SisteVaremottakKurs back from the article.
    v->FieldByName(QStringLiteral("Va_SisteVaremottakKurs"))->SetAsCurrency(rate);
    CalculateCostPrice();
}
