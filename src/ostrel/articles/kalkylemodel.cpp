/*
 * Keeps the price calculations of one article that are not activated yet, with the planned prices
 * and cost rows of the current one. The article comes from the dataset given to SetVare, and
 * Refresh reopens everything for it; scrolling the calculations reopens the two lower datasets.
 * Changed inputs lead through FieldChanged and CostRowFieldChanged to a new cost price, with two
 * flags that stop the model's own writes from starting another round. The commands settle pending
 * edits first, then work on the stored rows with SQL and open the datasets again to show the
 * result.
 */
#include "kalkylemodel.h"

#include "tfrakalkylerules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"

#include <QScopeGuard>

using namespace ostrel::articles;
using ostrel::db::kMainConnection;

namespace {

// The column names are the values SetRate accepts. The inner join gives no row for an article
// without a known currency, which SetRate takes as no rate.
const TStatement kArticleRates{{.Name = "TfraKalkyle.Varekurser",
                                .SQL = "select u.Vu_SisteVaremottakKurs, u.Vu_KursVedKalkyle, u.Vu_Kurs from Vare v "
                                       "join Valuta u on u.Vu_ID = v.Va_Vu_ID where v.Va_ID = :V",
                                .Params = {{"V", TParamType::Text}}}};
const TStatement kCurrencyRelation{{.Name = "TfraKalkyle.Valutaforhold",
                                    .SQL = R"(select Vaf_Kurs, Vaf_KursVedKalkyle, Vaf_Forhold from ValutaForhold
where Vaf_Fra_Vu_ID = :Fra and Vaf_Til_Vu_ID = :Til)",
                                    .Params = {{"Fra", TParamType::Text}, {"Til", TParamType::Text}}}};
// A single column on purpose: the caller tells a currency that does not exist (no row) from one
// whose ratio is empty (null).
const TStatement kCurrencyRatio{{.Name = "TfraKalkyle.Valutaforholdstall",
                                 .SQL = "select Vu_Forhold from Valuta where Vu_ID = :V",
                                 .Params = {{"V", TParamType::Text}}}};
const TStatement kUser{{.Name = "TfraKalkyle.Bruker", .SQL = "select GetCurrentUser()"}};
// The duty of the article's Norwegian tariff number in the customs tariff catalogue.
const TStatement kCustomsTariff{{.Name = "TfraKalkyle.Tollsats",
                                 .SQL = "select dbo.GetCustomsTariff(:Va_ID, 'NO')",
                                 .Params = {{"Va_ID", TParamType::Text}}}};
// The database's clock, so that stamps written from different workstations can be compared.
const TStatement kNow{{.Name = "TfraKalkyle.Tidspunkt", .SQL = "select localtimestamp"}};
// The left joins keep the article's row when its currency or delivery terms are not found.
// Va_Vu_ID filled while Vu_ID is null means a currency code without a currency, which NyKalkyle
// refuses.
const TStatement kArticle{{.Name = "TfraKalkyle.Vare",
                           .SQL = R"(select v.Va_PrisInn, v.Va_Vu_ID, v.Va_DiverseKost, u.Vu_ID, u.Vu_KursVedKalkyle, u.Vu_SisteVaremottakKurs,
  u.Vu_Kurs, l.Lb_ID, l.Lb_FraktPaaslagVedKalkyle, l.Lb_Kostprisfaktor
from Vare v left join Valuta u on u.Vu_ID = v.Va_Vu_ID left join Leveringsbetingelse l on l.Lb_ID = v.Va_Lb_ID
where v.Va_ID = :V)",
                           .Params = {{"V", TParamType::Text}}}};
// Counts only calculations that are not activated, so the name of an activated one can be used
// again on the same article.
const TStatement kNameTaken{{.Name = "TfraKalkyle.NavnBrukt",
                             .SQL = "select count(*) from VarePrisKalkyle2 where Vpk_Va_ID = :V and Vpk_Navn = :N and "
                                    "Vpk_AktivertDato is null",
                             .Params = {{"V", TParamType::Text}, {"N", TParamType::Text}}}};
// Funnet is the currency's own key beside the code stored in the calculation; null there with a
// code present means the currency no longer exists.
const TStatement kSource{{.Name = "TfraKalkyle.Kilde",
                          .SQL = R"(select k.*, u.Vu_ID as Funnet, u.Vu_KursVedKalkyle, u.Vu_SisteVaremottakKurs, u.Vu_Kurs
from VarePrisKalkyle2 k left join Valuta u on u.Vu_ID = k.Vpk_Vu_ID where k.Vpk_Id = :Id)",
                          .Params = {{"Id", TParamType::Integer}}}};
// Only updates, matched on cost-price type and price category. A source row without a counterpart
// in the new calculation is passed over, and rows the source lacks keep their values.
const TStatement kCopyRows{{.Name = "TfraKalkyle.KopierRader",
                            .SQL = R"(
        update VarekostprisKalkyle t set Vkk_Kurs = s.Vkk_Kurs, Vkk_prisInn = s.Vkk_prisInn, Vkk_Kostpris = s.Vkk_Kostpris,
               Vkk_Toll = s.Vkk_Toll
          from VarekostprisKalkyle s where s.Vkk_Vpk_Id = :Kilde and t.Vkk_Vpk_Id = :Ny and t.Vkk_Vakt_id = s.Vkk_Vakt_id;
        update Priskalkyle t set Psk_KalkylePris = s.Psk_KalkylePris, Psk_KalkyleValutaPris = s.Psk_KalkyleValutaPris
          from Priskalkyle s where s.Psk_Vpk_Id = :Kilde and t.Psk_Vpk_Id = :Ny and t.Psk_Pi_Id = s.Psk_Pi_Id;)",
                            .Params = {{"Kilde", TParamType::Integer}, {"Ny", TParamType::Integer}}}};
// The dependent rows go first, so that at no point a price or cost row is left pointing at a
// calculation that is gone.
const TStatement kDelete{{.Name = "TfraKalkyle.Slett",
                          .SQL = R"(
        delete from Priskalkyle where Psk_Vpk_Id = :Id;
        delete from VarekostprisKalkyle where Vkk_Vpk_Id = :Id;
        delete from VarePrisKalkyle2 where Vpk_Id = :Id;)",
                          .Params = {{"Id", TParamType::Integer}}}};
// A database function that does the work as a side effect; it is called through a select, so the
// statement is run with Value and the result is dropped.
const TStatement kUpdatePrices{{.Name = "TfraKalkyle.OppdaterPriser",
                                .SQL = "select UpdateKalkylePris2(:Id, :Round)",
                                .Params = {{"Id", TParamType::Integer}, {"Round", TParamType::Boolean}}}};
// A value the calculation lacks leaves the article's own in place, by coalesce. The date must be
// stamped last: the price update only takes calculations without one, so stamping earlier would
// leave the prices unchanged. The stamp also takes the calculation out of qryKalkyle.
const TStatement kActivate{{.Name = "TfraKalkyle.Aktiver",
                            .SQL = R"(
        update Vare v set Va_PrisInn = coalesce(k.Vpk_PrisInn, v.Va_PrisInn), Va_Vu_ID = coalesce(k.Vpk_Vu_ID, v.Va_Vu_ID),
               Va_Toll = coalesce(k.Vpk_Toll, v.Va_Toll), Va_DiverseKost = coalesce(k.Vpk_Diverse, v.Va_DiverseKost),
               Va_KostPris = coalesce(k.Vpk_Kostpris, v.Va_KostPris)
          from VarePrisKalkyle2 k where k.Vpk_Id = :Id and v.Va_ID = :Va;
        update Pris p set Ps_Prisen = coalesce(pk.Psk_KalkylePris, p.Ps_Prisen),
               Ps_ValutaPris = coalesce(pk.Psk_KalkyleValutaPris, p.Ps_ValutaPris)
          from Priskalkyle pk join VarePrisKalkyle2 k on k.Vpk_Id = pk.Psk_Vpk_Id
         where pk.Psk_Vpk_Id = :Id and p.Ps_Va_ID = :Va and p.Ps_Pi_ID = pk.Psk_Pi_Id and k.Vpk_AktivertDato is null;
        update VarePrisKalkyle2 set Vpk_AktivertDato = localtimestamp where Vpk_Id = :Id;)",
                            .Params = {{"Id", TParamType::Integer}, {"Va", TParamType::Text}}}};
// s is the price just written and t the prices of the same calculation whose category names that
// category as its template. Kilde is the written price in its own currency. rl holds the rates
// from there to the local currency and rt those to the follower's currency; a missing relation
// gives null rates, not a missing row.
const TStatement kTemplatePrices{{.Name = "TfraKalkyle.MalPriser",
                                  .SQL = R"(select t.Psk_Pi_Id, tp.Pi_Mal_Forhold, tp.Pi_Mal_FastDesimalverdi,
  case when sp.Pi_Vu_ID is null or sp.Pi_Vu_ID = :Lokal then s.Psk_KalkylePris else s.Psk_KalkyleValutaPris end as Kilde,
  (tp.Pi_Vu_ID is null or tp.Pi_Vu_ID = :Lokal) as TLokal,
  rl.Vaf_KursVedKalkyle as LKursVedKalkyle, rl.Vaf_Kurs as LKurs, rl.Vaf_Forhold as LForhold,
  rt.Vaf_KursVedKalkyle as TKursVedKalkyle, rt.Vaf_Kurs as TKurs, rt.Vaf_Forhold as TForhold
from Priskalkyle s
join Priskategori sp on sp.Pi_ID = s.Psk_Pi_Id
join Priskalkyle t on t.Psk_Vpk_Id = s.Psk_Vpk_Id
join Priskategori tp on tp.Pi_ID = t.Psk_Pi_Id and tp.Pi_Mal_Pi_Id = s.Psk_Pi_Id
left join ValutaForhold rl on rl.Vaf_Fra_Vu_ID = coalesce(sp.Pi_Vu_ID, :Lokal) and rl.Vaf_Til_Vu_ID = :Lokal
left join ValutaForhold rt on rt.Vaf_Fra_Vu_ID = coalesce(sp.Pi_Vu_ID, :Lokal) and rt.Vaf_Til_Vu_ID = coalesce(tp.Pi_Vu_ID, :Lokal)
where s.Psk_Vpk_Id = :Vpk and s.Psk_Pi_Id = :Pi)",
                                  .Params = {{"Lokal", TParamType::Text}, {"Vpk", TParamType::Integer},
                                             {"Pi", TParamType::Integer}}}};
// The currency price is null for categories in the local currency, and the cast gives that
// parameter a type even then.
const TStatement kSetTemplatePrice{{.Name = "TfraKalkyle.SettMalPris",
                                    .SQL = "update Priskalkyle set Psk_KalkylePris = :L, Psk_KalkyleValutaPris = cast(:V as "
                                           "numeric) where Psk_Vpk_Id = :Vpk and Psk_Pi_Id = :Pi",
                                    .Params = {{"L", TParamType::Decimal}, {"V", TParamType::Decimal},
                                               {"Vpk", TParamType::Integer}, {"Pi", TParamType::Integer}}}};

// A column that does not exist and a null value both come back as no value. A misspelt field name
// therefore raises no error here but silently drops the input from the calculation.
TOptCurrency Opt(const TDataSet* d, const char* field)
{
    const TField* f = d->FindField(QString::fromLatin1(field));
    return f && !f->IsNull() ? TOptCurrency(f->AsCurrency()) : std::nullopt;
}

// The planned prices with the margin of each: the price shown is the local one when the
// category is in the local currency, else the currency price; the cost is converted by the
// category currency's rate; VAT is taken out of prices with VAT.
const char* const kPriskalkyleSql = R"(select x.*,
  case when x.Netto is null or x.Netto = 0 or x.Kost is null then null else (x.Netto - x.Kost) * 100 / x.Netto end as Avanse,
  case when x.Netto is null or x.Netto = 0 or x.Kost is null then null else x.Netto - x.Kost end as DB
from (
  select pk.Psk_Vpk_Id, pk.Psk_Pi_Id, pk.Psk_KalkylePris, pk.Psk_KalkyleValutaPris, pi.Pi_Navn,
    coalesce(pi.Pi_Vu_ID, :Lokal) as Valuta, coalesce(pi.Pi_Sortering, 99999) as Sortering,
    (coalesce(pi.Pi_Vu_ID, :Lokal) = :Lokal) as Is_Lokal_Vu_ID,
    case when coalesce(pi.Pi_Vu_ID, :Lokal) = :Lokal then coalesce(pk.Psk_KalkylePris, 0)
         else coalesce(pk.Psk_KalkyleValutaPris, 0) end as KalkylePris,
    case when coalesce(pi.Pi_Vu_ID, :Lokal) = :Lokal then pk.Psk_KalkylePris else pk.Psk_KalkyleValutaPris end
      / case when pi.Pi_InklMva <> 0 then 1 + coalesce(m.Mva_Sats, 0) / 100 else 1 end as Netto,
    case when coalesce(pi.Pi_Vu_ID, :Lokal) = :Lokal then k.Vpk_Kostpris
         else k.Vpk_Kostpris / coalesce(nullif(coalesce(vu.Vu_SisteVaremottakKurs, vu.Vu_Kurs), 0), 1)
              * coalesce(nullif(vu.Vu_Forhold, 0), 1) end as Kost
  from Priskalkyle pk
  join VarePrisKalkyle2 k on k.Vpk_Id = pk.Psk_Vpk_Id
  join Priskategori pi on pi.Pi_ID = pk.Psk_Pi_Id
  join Vare v on v.Va_ID = k.Vpk_Va_ID
  left join Varegruppe vg on vg.Vg_ID = v.Va_Vg_ID
  left join Mvakode m on m.Mva_ID = vg.Vg_Mva_ID
  left join Valuta vu on vu.Vu_ID = pi.Pi_Vu_ID
  where pk.Psk_Vpk_Id = :Vpk_Id and pk.Psk_Pi_Id >= 0) x
order by x.Sortering, x.Valuta, x.Psk_Pi_Id)";

// One cost row per cost-price type: the stored values where the calculation has them, else
// its purchase price and the rate of the relation from its currency to the type's; the
// freight surcharge of the article's delivery terms in percent. Writing a row stores all its
// values, inserting it when the calculation has none of that type yet.
const char* const kKostradSql = R"(select k.Vpk_Id as Vkk_Vpk_Id, t.Vakt_ID as Vkk_Vakt_id, t.Vakt_Navn, t.Vakt_Vu_ID,
  coalesce(c.Vkk_prisInn, k.Vpk_PrisInn) as Vkk_prisInn, coalesce(c.Vkk_Kurs, f.Vaf_Kurs) as Vkk_Kurs,
  c.Vkk_Toll, c.Vkk_Diversekost, c.Vkk_Kostpris, c.Vkk_SalgsprisPaaslag, l.Lb_Kostprisfaktor * 100 as Fraktpaaslag
from VarekostprisType t
join VarePrisKalkyle2 k on k.Vpk_Id = :Vpk_Id
join Vare v on v.Va_ID = k.Vpk_Va_ID
left join Leveringsbetingelse l on l.Lb_ID = v.Va_Lb_ID
left join VarekostprisKalkyle c on c.Vkk_Vpk_Id = k.Vpk_Id and c.Vkk_Vakt_id = t.Vakt_ID
left join ValutaForhold f on f.Vaf_Fra_Vu_ID = k.Vpk_Vu_ID and f.Vaf_Til_Vu_ID = t.Vakt_Vu_ID
order by t.Vakt_ID)";

// The values are selected from the calculation's own row, so nothing is inserted when that
// calculation no longer exists. The conflict clause needs a unique key on calculation and type.
// Each parameter is cast because an empty input arrives as null.
const char* const kKostradUpdateSql = R"(insert into VarekostprisKalkyle (Vkk_Vpk_Id, Vkk_Vakt_id, Vkk_prisInn, Vkk_Kurs, Vkk_Toll,
  Vkk_Diversekost, Vkk_Kostpris, Vkk_SalgsprisPaaslag)
select k.Vpk_Id, cast(:Vkk_Vakt_id as integer), cast(:Vkk_prisInn as numeric), cast(:Vkk_Kurs as numeric), cast(:Vkk_Toll as numeric),
  cast(:Vkk_Diversekost as numeric), cast(:Vkk_Kostpris as numeric), cast(:Vkk_SalgsprisPaaslag as numeric)
from VarePrisKalkyle2 k where k.Vpk_Id = cast(:Vkk_Vpk_Id as integer)
on conflict (Vkk_Vpk_Id, Vkk_Vakt_id) do update set Vkk_prisInn = excluded.Vkk_prisInn, Vkk_Kurs = excluded.Vkk_Kurs,
  Vkk_Toll = excluded.Vkk_Toll, Vkk_Diversekost = excluded.Vkk_Diversekost, Vkk_Kostpris = excluded.Vkk_Kostpris,
  Vkk_SalgsprisPaaslag = excluded.Vkk_SalgsprisPaaslag)";

} // namespace

TKalkyleModel::TKalkyleModel(QObject* parent)
    : TRecordModel(parent),
      qryKalkyle(Declare({.Name = "qryKalkyle",
                          .SQL = "select * from VarePrisKalkyle2 where Vpk_Va_ID = :Va_ID and Vpk_AktivertDato is null order by Vpk_Id",
                          .UpdatingTable = "VarePrisKalkyle2",
                          .KeyFields = {"Vpk_Id"},
                          .Events = {.BeforePost = [this](TDataSet&) { BeforePostKalkyle(); },
                                     .AfterPost = [this](TDataSet&) { emit OpenCalculationsChanged(HasOpenCalculation()); },
                                     .AfterScroll = [this](TDataSet&) { OpenSubDataSets(); }}})),
      qryPriskalkyle(Declare({.Name = "qryPriskalkyle",
                              .SQL = QString::fromUtf8(kPriskalkyleSql),
                              .UpdatingTable = "Priskalkyle",
                              .KeyFields = {"Psk_Vpk_Id", "Psk_Pi_Id"},
                              .UpdateSQL = "update Priskalkyle set Psk_KalkylePris = case when :Is_Lokal_Vu_ID then "
                                           "cast(:KalkylePris as numeric) else Psk_KalkylePris end, Psk_KalkyleValutaPris = case when "
                                           ":Is_Lokal_Vu_ID then Psk_KalkyleValutaPris else cast(:KalkylePris as numeric) end "
                                           "where Psk_Vpk_Id = :Old_Psk_Vpk_Id and Psk_Pi_Id = :Old_Psk_Pi_Id",
                              .Events = {.BeforePost = [](TDataSet& d) {
                                             // An emptied price is stored as 0, the same value the
                                             // query shows for a price that was never set.
                                             if (d.FieldByName(QStringLiteral("KalkylePris"))->IsNull())
                                                 d.FieldByName(QStringLiteral("KalkylePris"))->SetValue(0);
                                         },
                                         .AfterPost = [this](TDataSet&) { PlannedPriceWritten(); },
                                         .AfterCancel = [this](TDataSet&) { emit OpenCalculationsChanged(HasOpenCalculation()); }}})),
      qryVarekostprisKalkyle(Declare({.Name = "qryVarekostprisKalkyle",
                                      .SQL = QString::fromUtf8(kKostradSql),
                                      .KeyFields = {"Vkk_Vpk_Id", "Vkk_Vakt_id"},
                                      .ReadOnlyFields = {"Vakt_Navn", "Vakt_Vu_ID", "Fraktpaaslag"},
                                      .UpdateSQL = QString::fromUtf8(kKostradUpdateSql),
                                      .Events = {.BeforePost = [this](TDataSet&) { BeforePostCostRow(); },
                                                 .AfterPost = [this](TDataSet&) { Refresh(false); }}}))
{
}

TKalkyleModel::~TKalkyleModel() = default;

// Follows another article dataset and loads its current article at once. A null dataset ends in
// the exception from VaId.
void TKalkyleModel::SetVare(TDataSet* vare)
{
    FVare = vare;
    Refresh(false);
}

// A dataset that was never given is a programming error and throws; one that is closed or has no
// rows just means no article, returned as empty text.
QString TKalkyleModel::VaId() const
{
    if (!FVare)
        throw Exception(QStringLiteral("TfraKalkyle: VareDataSource not assigned"));
    const TField* f = FVare->Active() && !FVare->IsEmpty() ? FVare->FindField(QStringLiteral("Va_ID")) : nullptr;
    return f ? f->AsString() : QString();
}

// Open here means not activated, since the query of qryKalkyle leaves out the activated ones.
bool TKalkyleModel::HasOpenCalculation() const
{
    return qryKalkyle->Active() && !qryKalkyle->IsEmpty();
}

void TKalkyleModel::Refresh(bool onlyWhenScrolled)
{
    // Lets the caller ask on every scroll event: the datasets are reopened only when the article
    // has changed.
    if (onlyWhenScrolled && VaId() == FPrevVaId)
        return;
    OpenDataSets();
    // Remembered only after the opening went well. If that throws, the old number stays and the
    // next scroll to this article tries again.
    FPrevVaId = VaId();
}

void TKalkyleModel::OpenDataSets()
{
    const QString vaId = VaId();
    // Settles a pending edit before the dataset is closed, and before the current key is read for
    // finding the row again.
    qryKalkyle->CheckBrowseMode();
    const QVariant current = HasOpenCalculation() ? qryKalkyle->FieldByName(QStringLiteral("Vpk_Id"))->Value() : QVariant();
    qryKalkyle->Close();
    qryPriskalkyle->Close();
    if (vaId.isEmpty()) {
        emit OpenCalculationsChanged(false);
        return;
    }
    // An optional hook, run while the calculations and planned prices are closed and before they
    // open for the article.
    if (ArticleFollowed)
        ArticleFollowed(vaId);
    qryKalkyle->ParamByName(QStringLiteral("Va_ID")).SetValue(vaId);
    qryKalkyle->Open();
    // Reopening starts from the first calculation, so the one that was current is looked up again.
    // After a change of article its key is not in the list.
    if (!current.isNull())
        qryKalkyle->Locate(QStringLiteral("Vpk_Id"), current);
    // Called outright rather than left to the scroll event, so the lower datasets are also closed
    // when the article turns out to have no calculations.
    OpenSubDataSets();
    emit OpenCalculationsChanged(HasOpenCalculation());
}

void TKalkyleModel::OpenSubDataSets()
{
    qryPriskalkyle->Close();
    if (!HasOpenCalculation()) {
        qryVarekostprisKalkyle->Close();
        return;
    }
    // A model can run without the data module; the local currency then falls back to NOK, as it
    // does when the setting is empty.
    const QString local = dmDataModul ? dmDataModul->SettingValue(QStringLiteral("In_Lokal_Vu_ID")).toString() : QString();
    qryPriskalkyle->ParamByName(QStringLiteral("Vpk_Id")).SetValue(qryKalkyle->FieldByName(QStringLiteral("Vpk_Id"))->Value());
    // PlannedPriceWritten reads the local currency back from this parameter, so both work with the
    // same one.
    qryPriskalkyle->ParamByName(QStringLiteral("Lokal")).SetValue(local.isEmpty() ? QStringLiteral("NOK") : local);
    qryPriskalkyle->Open();
    OpenCostRows();
}

// The cost rows of the current calculation, back on the type that was current.
void TKalkyleModel::OpenCostRows()
{
    qryVarekostprisKalkyle->CheckBrowseMode();
    const QVariant type = qryVarekostprisKalkyle->Active() && !qryVarekostprisKalkyle->IsEmpty()
                              ? qryVarekostprisKalkyle->FieldByName(QStringLiteral("Vkk_Vakt_id"))->Value()
                              : QVariant();
    qryVarekostprisKalkyle->Close();
    if (!HasOpenCalculation())
        return;
    qryVarekostprisKalkyle->ParamByName(QStringLiteral("Vpk_Id")).SetValue(qryKalkyle->FieldByName(QStringLiteral("Vpk_Id"))->Value());
    qryVarekostprisKalkyle->Open();
    // When there was no current type, or the new calculation has no row of it, the first row
    // becomes current.
    if (type.isNull() || !qryVarekostprisKalkyle->Locate(QStringLiteral("Vkk_Vakt_id"), type))
        qryVarekostprisKalkyle->First();
}

// The row's cost price (KostradKostpris) from its inputs and the relation from the
// calculation's currency to the type's.
void TKalkyleModel::RecalculateCostRow()
{
    TDataSet* d = qryVarekostprisKalkyle;
    // Does nothing unless the row is being edited, as the result is written into the row itself.
    // The flag stops a second round while the first one runs.
    if (FCalculatingRow || (d->State() != TDataSetState::dsEdit && d->State() != TDataSetState::dsInsert))
        return;
    const TOptCurrency prisInn = Opt(d, "Vkk_prisInn");
    // Without a purchase price the row keeps the cost price it has; it is not cleared.
    if (!prisInn || !HasOpenCalculation())
        return;
    FCalculatingRow = true;
    // Lowers the flag on every way out, also when the missing relation below throws. Left raised,
    // it would stop all later recalculations of cost rows.
    const auto done = qScopeGuard([this] { FCalculatingRow = false; });
    const QString from = qryKalkyle->FieldByName(QStringLiteral("Vpk_Vu_ID"))->AsString();
    const QString to = d->FieldByName(QStringLiteral("Vakt_Vu_ID"))->AsString();
    const std::unique_ptr<TDataSet> relationRows = kCurrencyRelation.Open({{QStringLiteral("Fra"), from},
                                                                           {QStringLiteral("Til"), to}});
    TDataSet& relation = *relationRows;
    // The relation must exist even when both currencies are the same; the row is looked up before
    // the formula gets to compare them.
    if (relation.IsEmpty())
        throw Exception(QStringLiteral("Finner ikke definisjon av valutaforholdet mellom %1 og %2. Sjekk Valutaforhold i innstillinger")
                            .arg(from, to));
    const TOptCurrency cost = KostradKostpris({.PrisInn = prisInn,
                                               .Kurs = Opt(d, "Vkk_Kurs"),
                                               .Toll = Opt(d, "Vkk_Toll"),
                                               .Diverse = Opt(d, "Vkk_Diversekost"),
                                               .FraktPaaslag = Opt(d, "Fraktpaaslag"),
                                               .FraVuId = from,
                                               .TilVuId = to,
                                               .RelasjonKursVedKalkyle = Opt(&relation, "Vaf_KursVedKalkyle"),
                                               .RelasjonKurs = Opt(&relation, "Vaf_Kurs"),
                                               .RelasjonForhold = Opt(&relation, "Vaf_Forhold")});
    // The amount is handed over as text rather than as a floating-point number. No result clears
    // the field.
    d->FieldByName(QStringLiteral("Vkk_Kostpris"))->SetValue(cost ? QVariant(cost->ToPlainString()) : QVariant());
}

// Fills what the upsert needs. Empty duty and other costs become 0, and the raised flag keeps
// those two writes from starting a recalculation in the middle of the post.
void TKalkyleModel::BeforePostCostRow()
{
    TDataSet* d = qryVarekostprisKalkyle;
    FCalculatingRow = true;
    const auto done = qScopeGuard([this] { FCalculatingRow = false; });
    for (const char* f : {"Vkk_Toll", "Vkk_Diversekost"})
        if (d->FieldByName(QString::fromLatin1(f))->IsNull())
            d->FieldByName(QString::fromLatin1(f))->SetValue(0);
    // The update statement finds the calculation by this field, so the row is tied to the current
    // calculation on each post.
    d->FieldByName(QStringLiteral("Vkk_Vpk_Id"))->SetValue(qryKalkyle->FieldByName(QStringLiteral("Vpk_Id"))->Value());
}

void TKalkyleModel::FieldChanged(const TField& field)
{
    // Commands that fill many fields raise this flag and recalculate once at the end, instead of
    // once per field with half the inputs in place.
    if (FCalculating)
        return;
    // Names are compared in lower case, so the list must be too. The cost price itself is not an
    // input: listing it would make the result trigger its own calculation.
    static const QStringList inputs{"vpk_prisinn", "vpk_vu_id", "vpk_kurs", "vpk_toll", "vpk_diverse", "vpk_fraktpaaslag"};
    if (inputs.contains(field.FieldName().toLower()))
        RecalculateCostPrice();
}

void TKalkyleModel::CostRowFieldChanged(const TField& field)
{
    static const QStringList inputs{"vkk_prisinn", "vkk_kurs", "vkk_toll", "vkk_diversekost"};
    if (!FCalculatingRow && inputs.contains(field.FieldName().toLower()))
        RecalculateCostRow();
}

// Leaving an input writes the calculation and keeps it open for the next input.
void TKalkyleModel::WriteInput()
{
    // Nothing is written in browse state, so leaving a field that was not being edited costs no
    // post. A new row is inserted by the first post and is an ordinary edit from then on.
    if (qryKalkyle->State() == TDataSetState::dsEdit || qryKalkyle->State() == TDataSetState::dsInsert) {
        qryKalkyle->Post();
        qryKalkyle->Edit();
    }
}

void TKalkyleModel::RecalculateCostPrice()
{
    if (FCalculating || (qryKalkyle->State() != TDataSetState::dsEdit && qryKalkyle->State() != TDataSetState::dsInsert))
        return;
    FCalculating = true;
    const auto done = qScopeGuard([this] { FCalculating = false; });
    TKalkyleInput in{.PrisInn = Opt(qryKalkyle, "Vpk_PrisInn"),
                     .Kurs = Opt(qryKalkyle, "Vpk_Kurs"),
                     .Toll = Opt(qryKalkyle, "Vpk_Toll"),
                     .Diverse = Opt(qryKalkyle, "Vpk_Diverse"),
                     .FraktPaaslag = Opt(qryKalkyle, "Vpk_FraktPaaslag"),
                     .VuId = qryKalkyle->FieldByName(QStringLiteral("Vpk_Vu_ID"))->AsString()};
    // The currency is looked up only when all the inputs are there. A calculation that is still
    // being filled in therefore raises no error about a currency not yet chosen.
    if (in.PrisInn && in.Kurs && in.Toll && in.Diverse && in.FraktPaaslag && !in.VuId.trimmed().isEmpty()) {
        const QVariant forhold = kCurrencyRatio.Value({{QStringLiteral("V"), in.VuId}});
        if (!forhold.isValid()) // no such currency
            throw Exception(QStringLiteral("Finner ikke valuta %1 i valuta tabellen").arg(in.VuId));
        // An existing currency with an empty ratio goes on as no ratio, and it is left to
        // KalkyleKostpris how to treat that.
        in.Forhold = forhold.isNull() ? std::nullopt : TOptCurrency(TCurrency::FromVariant(forhold));
    }
    const TOptCurrency cost = KalkyleKostpris(in);
    // Unlike a cost row, the calculation loses its old cost price when none can be worked out, so
    // the field does not show a price that belongs to other inputs.
    qryKalkyle->FieldByName(QStringLiteral("Vpk_Kostpris"))->SetValue(cost ? QVariant(cost->ToPlainString()) : QVariant());
}

void TKalkyleModel::BeforePostKalkyle()
{
    const QString user = kUser.Value().toString();
    // Read once, so that a new row gets exactly the same time as its insert and its update stamp.
    const QVariant now = kNow.Value();
    if (qryKalkyle->State() == TDataSetState::dsInsert) {
        qryKalkyle->FieldByName(QStringLiteral("Vpk_InsBruker"))->SetValue(user);
        qryKalkyle->FieldByName(QStringLiteral("Vpk_InsDato"))->SetValue(now);
    }
    qryKalkyle->FieldByName(QStringLiteral("Vpk_UpdBruker"))->SetValue(user);
    qryKalkyle->FieldByName(QStringLiteral("Vpk_UpdDato"))->SetValue(now);
}

// Adds a calculation that starts from the article's present purchase price, currency, other costs
// and delivery terms. All lookups from the article are made before the row is appended, so an
// unknown currency stops the command while no new row exists. The row is posted at once, and
// KopierKalkyle relies on that.
void TKalkyleModel::NyKalkyle()
{
    const QString vaId = VaId();
    if (vaId.isEmpty() || !qryKalkyle->Active())
        return;
    // A pending edit must be settled before the rows are counted for the name and before another
    // row is appended.
    qryKalkyle->CheckBrowseMode();
    const std::unique_ptr<TDataSet> vareRows = kArticle.Open({{QStringLiteral("V"), vaId}});
    TDataSet& vare = *vareRows;
    const QString currency = vare.FieldByName(QStringLiteral("Va_Vu_ID"))->AsString();
    if (!currency.trimmed().isEmpty() && vare.FieldByName(QStringLiteral("Vu_ID"))->IsNull())
        throw Exception(QStringLiteral("Finner ikke valuta %1 i valuta tabellen").arg(currency));
    // The number of open calculations is the starting point for the name. The callback asks the
    // database about each candidate, because a count alone can hit a used name once an earlier
    // calculation has been deleted.
    const QString name = NyKalkyleNavn(qryKalkyle->RecordCount(), [&vaId](const QString& candidate) {
        return kNameTaken.Value({{QStringLiteral("V"), vaId}, {QStringLiteral("N"), candidate}})
                   .toInt() > 0;
    });
    const TOptCurrency rate = KalkyleStartKurs(Opt(&vare, "Vu_KursVedKalkyle"), Opt(&vare, "Vu_SisteVaremottakKurs"), Opt(&vare, "Vu_Kurs"));
    const TCurrency freight = KalkyleFraktPaaslag(!vare.FieldByName(QStringLiteral("Lb_ID"))->IsNull(),
                                                  Opt(&vare, "Lb_FraktPaaslagVedKalkyle"), Opt(&vare, "Lb_Kostprisfaktor"));
    qryKalkyle->Append();
    const auto set = [this](const char* f, const QVariant& v) { qryKalkyle->FieldByName(QString::fromLatin1(f))->SetValue(v); };
    FCalculating = true;
    {
        // Tied to the inner block on purpose: the flag must be down again before
        // RecalculateCostPrice below, which returns at once while it is raised.
        const auto done = qScopeGuard([this] { FCalculating = false; });
        set("Vpk_Id", dmDataModul->GetID(QStringLiteral("Vpk_ID")));
        set("Vpk_Va_ID", vaId);
        set("Vpk_Navn", name);
        set("Vpk_PrisInn", vare.FieldByName(QStringLiteral("Va_PrisInn"))->Value());
        set("Vpk_Vu_ID", currency.isEmpty() ? QVariant() : QVariant(currency));
        set("Vpk_Kurs", rate ? QVariant(rate->ToPlainString()) : QVariant());
        set("Vpk_Toll", kCustomsTariff.Value({{QStringLiteral("Va_ID"), vaId}}));
        set("Vpk_Diverse", vare.FieldByName(QStringLiteral("Va_DiverseKost"))->Value());
        set("Vpk_FraktPaaslag", freight.ToPlainString());
    }
    RecalculateCostPrice();
    qryKalkyle->Post();
    // The cost rows and planned prices are read again now that the new calculation is stored and
    // can be found by its key.
    OpenSubDataSets();
}

// Makes a new calculation the ordinary way and then overwrites its inputs with those of the
// current one. The name is not copied: the copy keeps the one NyKalkyle found, and its own key.
void TKalkyleModel::KopierKalkyle()
{
    if (!HasOpenCalculation())
        throw Exception(QStringLiteral("Du må første velge kalkylen som den nye kalkylen skal ta utgangspunkt i"));
    // Must be read before NyKalkyle, which moves the current row to the new calculation.
    const QVariant source = qryKalkyle->FieldByName(QStringLiteral("Vpk_Id"))->Value();
    NyKalkyle();
    const std::unique_ptr<TDataSet> srcRows = kSource.Open({{QStringLiteral("Id"), source}});
    TDataSet& src = *srcRows;
    if (src.IsEmpty())
        throw Exception(QStringLiteral("Klarte ikke å finne priskalkylen som skulle brukes som utgangspunkt for den nye kalkylen"));
    const QString currency = src.FieldByName(QStringLiteral("Vpk_Vu_ID"))->AsString();
    if (!currency.trimmed().isEmpty() && src.FieldByName(QStringLiteral("Funnet"))->IsNull())
        throw Exception(QStringLiteral("Finner ikke valuta %1 i valuta tabellen").arg(currency));
    qryKalkyle->Edit();
    FCalculating = true;
    {
        const auto done = qScopeGuard([this] { FCalculating = false; });
        for (const char* f : {"Vpk_Va_ID", "Vpk_PrisInn", "Vpk_Vu_ID", "Vpk_Toll", "Vpk_Diverse", "Vpk_FraktPaaslag"})
            qryKalkyle->FieldByName(QString::fromLatin1(f))->SetValue(src.FieldByName(QString::fromLatin1(f))->Value());
        // The rate is not taken from the source row. It is chosen anew from the rates its currency
        // has today, so a copy of an old calculation can show another cost price for the same
        // purchase price.
        const TOptCurrency rate = KalkyleStartKurs(Opt(&src, "Vu_KursVedKalkyle"), Opt(&src, "Vu_SisteVaremottakKurs"), Opt(&src, "Vu_Kurs"));
        qryKalkyle->FieldByName(QStringLiteral("Vpk_Kurs"))->SetValue(rate ? QVariant(rate->ToPlainString()) : QVariant());
    }
    RecalculateCostPrice();
    qryKalkyle->Post();
    const QVariant target = qryKalkyle->FieldByName(QStringLiteral("Vpk_Id"))->Value();
    // Cost rows and planned prices are copied in one transaction, so the new calculation does not
    // end up with one set and not the other.
    TScopedTransaction tx(kMainConnection);
    kCopyRows.Exec({{QStringLiteral("Kilde"), source}, {QStringLiteral("Ny"), target}});
    tx.Commit();
    // Makes sure the new calculation is the current row before the lower datasets are opened for
    // it.
    qryKalkyle->Locate(QStringLiteral("Vpk_Id"), target);
    OpenSubDataSets();
    // Only a notice: the copy is complete and stored when it shows.
    if (qryKalkyle->FieldByName(QStringLiteral("Vpk_Be_ID"))->IsNull())
        ShowWarning(QStringLiteral("Kalkylen er ikke knyttet til noen bestilling"));
}

void TKalkyleModel::SlettKalkyle()
{
    if (!HasOpenCalculation())
        return;
    // No is the preselected answer, so a hurried Enter deletes nothing.
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du slette priskalkylen?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    // Settled before the delete, so no pending edit is left that would be written to a row already
    // gone.
    qryKalkyle->CheckBrowseMode();
    const QVariant id = qryKalkyle->FieldByName(QStringLiteral("Vpk_Id"))->Value();
    // The calculation and its prices go together or not at all.
    TScopedTransaction tx(kMainConnection);
    kDelete.Exec({{QStringLiteral("Id"), id}});
    tx.Commit();
    // The deleted key is still the current one when the list is reopened; the search for it then
    // finds nothing.
    OpenDataSets();
}

// Lets the database work out the planned prices of the current calculation. The function sees only
// stored rows, so inputs and prices being edited must be written first; the prices are then
// reopened, as they changed outside the dataset.
void TKalkyleModel::UpdateKalkylePris(bool doRounding)
{
    if (!HasOpenCalculation())
        return;
    qryKalkyle->CheckBrowseMode();
    qryPriskalkyle->CheckBrowseMode();
    qryPriskalkyle->Close();
    kUpdatePrices.Value({{QStringLiteral("Id"), qryKalkyle->FieldByName(QStringLiteral("Vpk_Id"))->Value()},
                           {QStringLiteral("Round"), doRounding}});
    OpenSubDataSets();
}

void TKalkyleModel::AktiverManuelt()
{
    if (!HasOpenCalculation())
        return;
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du aktivere kalkylen manuelt nå?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    // The statement copies the stored calculation to the article, so typed values have to be
    // written before it runs.
    qryKalkyle->CheckBrowseMode();
    const QVariant id = qryKalkyle->FieldByName(QStringLiteral("Vpk_Id"))->Value();
    // Key and article number are both taken before the datasets close, since the statement needs
    // them afterwards.
    const QString vaId = VaId();
    qryKalkyle->Close();
    qryPriskalkyle->Close();
    // Runs on every way out, also when the activation throws, so the window is not left with
    // closed datasets. It is declared before the transaction and is therefore destroyed after it:
    // the reading starts when the changes are committed or rolled back.
    const auto reopen = qScopeGuard([this] {
        // The article is read again to show its new prices, but only in browse state, so that an
        // edit in progress is left alone.
        if (FVare && FVare->Active() && FVare->State() == TDataSetState::dsBrowse)
            FVare->Refresh();
        OpenDataSets();
    });
    // The price trigger keeps each replaced price in the price history.
    TScopedTransaction tx(kMainConnection);
    // The article, its prices and the activation date change together. Without the transaction a
    // failure halfway could leave new article values beside old prices.
    kActivate.Exec({{QStringLiteral("Id"), id}, {QStringLiteral("Va"), vaId}});
    tx.Commit();
}

// Puts one of the currency's rates into the calculation. The column must be one that kArticleRates
// selects. No currency or an empty rate leaves the calculation untouched, and afterwards it stays
// in edit state, not yet posted.
void TKalkyleModel::SetRate(const char* rateColumn)
{
    if (!HasOpenCalculation())
        return;
    // The rates of the article's purchase currency.
    const std::unique_ptr<TDataSet> rates = kArticleRates.Open({{QStringLiteral("V"), VaId()}});
    const QVariant rate = rates->IsEmpty() ? QVariant() : rates->FieldByName(QString::fromLatin1(rateColumn))->Value();
    if (rate.isNull())
        return;
    qryKalkyle->Edit();
    qryKalkyle->FieldByName(QStringLiteral("Vpk_Kurs"))->SetValue(rate);
    // Asked for outright, so the cost price follows the rate whether or not the change also came
    // through FieldChanged.
    RecalculateCostPrice();
}

void TKalkyleModel::PlannedPriceWritten()
{
    // Categories that follow the written one as their template get their price from it.
    const QVariant vpk = qryPriskalkyle->FieldByName(QStringLiteral("Psk_Vpk_Id"))->Value();
    // Also used at the end to return to this row, so it is read before the dataset is closed.
    const QVariant source = qryPriskalkyle->FieldByName(QStringLiteral("Psk_Pi_Id"))->Value();
    const QString local = qryPriskalkyle->ParamByName(QStringLiteral("Lokal")).AsString();
    // Goes one step: the followers are written by a plain statement and not through the dataset,
    // so this method does not run again for them. Two categories that name each other as template
    // cause no loop.
    const std::unique_ptr<TDataSet> templateRows = kTemplatePrices.Open({{QStringLiteral("Lokal"), local},
                                                                     {QStringLiteral("Vpk"), vpk}, {QStringLiteral("Pi"), source}});
    TDataSet& rows = *templateRows;
    if (!rows.IsEmpty()) {
        TScopedTransaction tx(kMainConnection);
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const TCurrency src = TCurrency::FromVariant(rows.FieldByName(QStringLiteral("Kilde"))->Value());
            const TOptCurrency factor = Opt(&rows, "Pi_Mal_Forhold");
            const TOptCurrency fixed = Opt(&rows, "Pi_Mal_FastDesimalverdi");
            // Within the loop this name is a price and hides the local currency's code from above.
            // The price is worked out from the written one with the relation to the local
            // currency.
            const TCurrency local = MalPris(src, factor, MalKurs(Opt(&rows, "LKursVedKalkyle"), Opt(&rows, "LKurs"), Opt(&rows, "LForhold")), fixed);
            // A follower in the local currency has no currency price, so null is stored. The
            // others get theirs directly from the written price with the relation to their own
            // currency, not by way of the rounded local price.
            const QVariant valuta = rows.FieldByName(QStringLiteral("TLokal"))->AsBoolean()
                                        ? QVariant()
                                        : QVariant(MalPris(src, factor,
                                                           MalKurs(Opt(&rows, "TKursVedKalkyle"), Opt(&rows, "TKurs"), Opt(&rows, "TForhold")),
                                                           fixed)
                                                       .ToPlainString());
            kSetTemplatePrice.Exec({{QStringLiteral("L"), local.ToPlainString()}, {QStringLiteral("V"), valuta},
                            {QStringLiteral("Vpk"), vpk}, {QStringLiteral("Pi"), rows.FieldByName(QStringLiteral("Psk_Pi_Id"))->Value()}});
        }
        // The followers change together; if one of them fails, none of them is changed.
        tx.Commit();
    }
    // Reopened even without followers, because the margins are figured by the query and still show
    // the old price. The parameters from OpenSubDataSets are used again.
    qryPriskalkyle->Close();
    qryPriskalkyle->Open();
    qryPriskalkyle->Locate(QStringLiteral("Psk_Pi_Id"), source);
}

// Writes what is pending, the calculation before its prices; closed datasets are passed over.
// Writing a planned price also carries it to the categories that follow it.
void TKalkyleModel::PostChanges()
{
    if (qryKalkyle->Active())
        qryKalkyle->CheckBrowseMode();
    if (qryPriskalkyle->Active())
        qryPriskalkyle->CheckBrowseMode();
}

// Drops only what was typed since the last post. Inputs that WriteInput has already stored stay
// stored, and so do prices already given to following categories.
void TKalkyleModel::CancelChanges()
{
    for (TDataSet* d : {qryKalkyle, qryPriskalkyle})
        if (d->State() == TDataSetState::dsEdit || d->State() == TDataSetState::dsInsert)
            d->Cancel();
}
