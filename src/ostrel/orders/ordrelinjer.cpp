/*
 * Enforces the rules of order lines by hooking into the line dataset's events and field changes. A
 * typed article goes through VareEndret, which looks it up, lets FyllLinje fill the line and
 * SettPris price it, then posts a new line and adds its parts. Before a save FoerLagring completes
 * and checks the values; after it EtterLagring stores commission counts and runs the callbacks in
 * FOppsett. BeregnFelt computes the sums from the line and the header. Two flags steer the flow:
 * FIgnorerVareEndring silences the change rules during their own writes, FDelvareFlagg marks part
 * lines being added.
 */
#include "ordrelinjer.h"

#include "ordrelinjerules.h"
#include "ordrestatus.h"
#include "tordreheaderrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/formatfloat.h"
#include "core/kundevareview.h"
#include "core/pricedecision.h"
#include "core/statements.h"
#include "core/transaction.h"

#include <QDateTime>
#include <utility>

namespace ostrel::orders {

namespace {

const QString kSamleordre = QStringLiteral("Ordrelinjen kan ikke slettes/endres, fordi den er koblet til en samleordre");

// Only Vare decides whether a row comes back: the other tables are left joined or read in
// subqueries, so an empty result means an unknown article number, not a missing customer or
// agreement. Without a stock row for the warehouse Lagerbeholdning is 0.
const TStatement kLinjeVare{{.Name = "Ordrelinje.Vare", .SQL = R"(select v.Va_ID, v.Va_Navn, v.Va_AntPrEnhet, v.Va_Le_ID, v.Va_OppgiSerienr, v.Va_Utgaatt,
       v.Va_FastDekningsgrad, v.Va_KostPris, v.Va_EksternLager, v.Va_MaksLager, g.Vg_Navn,
       coalesce((select b.Bh_Antall from Beholdning b where b.Bh_Va_Id = v.Va_ID and b.Bh_Ik_Ku_Id = :Lager), 0) as Lagerbeholdning,
       (select vr.Vr_Ro_ID from VareReol vr
          join Reoler r on r.Ro_ID = vr.Vr_Ro_ID and r.Ro_Ik_Ku_ID = vr.Vr_Ro_Ik_Ku_Id
         where vr.Vr_Va_ID = v.Va_ID and vr.Vr_Ro_Ik_Ku_Id = :Lager and r.Ro_Ret_ID = 2
         order by vr.Vr_Ro_ID limit 1) as Plukkplass,
       k.Ku_Type, k.Ku_VareView,
       a.Kava_SperretForSalg, a.Kava_AdvarselVedSalg
  from Vare v
  left join Varegruppe g on g.Vg_ID = v.Va_Vg_ID
  left join Kunde k on k.Ku_ID = :Ku_Id
  left join KundeAvtaleVare a on a.Kava_Kav_Id = :Kav_Id and a.Kava_Va_ID = v.Va_ID
 where v.Va_ID = :Va_ID)",
    .Params = {{"Lager", TParamType::Integer}, {"Ku_Id", TParamType::Integer}, {"Kav_Id", TParamType::Integer}, {"Va_ID", TParamType::Text}}}};

const TStatement kLagreVare{{.Name = "Ordrelinje.LagreVare", .SQL = "select Va_MaksRabatt, Va_Le_ID from Vare where Va_ID = :Va_ID",
                             .Params = {{"Va_ID", TParamType::Text}}}};

// The packaging of the article's latest received purchase order when it differs from the
// article's own: among the lines with a delivered quantity and a receipt above 0, on the
// latest such purchase order, a line whose unit is a number and whose count per unit is set.
const TStatement kNyForpakning{{.Name = "Ordrelinje.NyForpakning", .SQL = R"(select coalesce(v.Va_Enhet, '') as Va_Enhet, l.Bl_Enhet,
       coalesce(trim_scale(v.Va_AntPrEnhet)::text, '') as Va_AntPrEnhet, trim_scale(l.Bl_AntPrEnhet)::text as Bl_AntPrEnhet
  from Vare v
  join Bestillingslinje l on l.Bl_Va_Id = v.Va_ID
 where v.Va_ID = :Va_ID
   and l.Bl_Levert > 0
   and exists (select 1 from Bestillingslinjedetalj d where d.Bld_Bl_Id = l.Bl_Id and d.Bld_Antall > 0)
   and l.Bl_Be_Id = (select max(s.Bl_Be_Id) from Bestillingslinje s
                      where s.Bl_Va_Id = v.Va_ID and s.Bl_Levert > 0
                        and exists (select 1 from Bestillingslinjedetalj d where d.Bld_Bl_Id = s.Bl_Id and d.Bld_Antall > 0))
   and l.Bl_Enhet::text ~ '^\s*[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)\s*$'
   and l.Bl_AntPrEnhet is not null
   and (l.Bl_Enhet is distinct from v.Va_Enhet or l.Bl_AntPrEnhet is distinct from v.Va_AntPrEnhet)
 order by l.Bl_Id
 limit 1)",
    .Params = {{"Va_ID", TParamType::Text}}}};

const TStatement kForhold{{.Name = "Ordrelinje.Forhold", .SQL = "select Vu_Forhold from Valuta where Vu_ID = :Vu",
                           .Params = {{"Vu", TParamType::Text}}}};
// Lines of an order that other orders are collected into are not changed or deleted here.
const TStatement kHarSamlede{{.Name = "Ordrelinje.HarSamlede", .SQL = "select exists (select 1 from Ordre where Or_Or_Id = :Or_Id)",
                              .Params = {{"Or_Id", TParamType::Integer}}}};
const TStatement kHarDelvarer{{.Name = "Ordrelinje.HarDelvarer",
                               .SQL = "select exists (select 1 from Ordrelinje where Ol_Hoved_Ol_ID = :Ol_ID)",
                               .Params = {{"Ol_ID", TParamType::Integer}}}};
const TStatement kOppdaterDelvarer{{.Name = "Ordrelinje.OppdaterDelvarer",
                                    .SQL = "select dbo.OppdaterDelvarelinjer(:Ol_ID, :Levert, :Bestilt)",
                                    .Params = {{"Ol_ID", TParamType::Integer}, {"Levert", TParamType::Decimal},
                                               {"Bestilt", TParamType::Decimal}}}};
const TStatement kSlettKommisjon{{.Name = "Ordrelinje.SlettKommisjon", .SQL = "delete from OrdrelinjeKommisjon where Olk_Ol_Id = :Ol_ID",
                                  .Params = {{"Ol_ID", TParamType::Integer}}}};
// One row per line: a second save of the same line overwrites its counts. The conflict clause
// needs a unique index on Olk_Ol_Id.
const TStatement kLagreKommisjon{{.Name = "Ordrelinje.LagreKommisjon", .SQL = R"(insert into OrdrelinjeKommisjon (Olk_Ol_Id, Olk_Opptalt, Olk_Solgt, Olk_Retur)
values (:Ol_ID, :Opptalt, :Solgt, :Retur)
on conflict (Olk_Ol_Id) do update set Olk_Opptalt = excluded.Olk_Opptalt, Olk_Solgt = excluded.Olk_Solgt,
                                      Olk_Retur = excluded.Olk_Retur)",
    .Params = {{"Ol_ID", TParamType::Integer}, {"Opptalt", TParamType::Decimal}, {"Solgt", TParamType::Decimal},
               {"Retur", TParamType::Decimal}}}};
const TStatement kHarBooking{{.Name = "Ordrelinje.HarBooking", .SQL = "select exists (select 1 from Boo_Booking where Boo_Ol_Id = :Ol_ID)",
                              .Params = {{"Ol_ID", TParamType::Integer}}}};
const TStatement kSlett{{.Name = "Ordrelinje.Slett", .SQL = "select dbo.SlettOrdrelinje(:Ol_ID)",
                         .Params = {{"Ol_ID", TParamType::Integer}}}};
// An article without a maximum counts as 100. With a discount of 15, a line whose article allows
// 10 keeps its own discount, while one that allows 20 or has no maximum gets 15. Lines of orders
// collected into this one are not touched.
const TStatement kKopierRabatt{{.Name = "Ordrelinje.KopierRabatt", .SQL = R"(update Ordrelinje l set Ol_Rabatt = :Rabatt
  from Vare v
 where v.Va_ID = l.Ol_Va_ID and l.Ol_Or_ID = :Or_Id and coalesce(v.Va_MaksRabatt, 100) >= :Rabatt)",
    .Params = {{"Rabatt", TParamType::Decimal}, {"Or_Id", TParamType::Integer}}}};
// One statement checks and sets, so a delivered quantity written meanwhile still refuses it.
const TStatement kLevertLikBestilt{{.Name = "Ordrelinje.LevertLikBestilt", .SQL = R"(with sjekk as (
  select exists (select 1 from Ordrelinje where Ol_Or_ID = :Or_Id and Ol_Levert <> 0) as levert
), oppdatert as (
  update Ordrelinje set Ol_Levert = Ol_Bestilt
   where Ol_Or_ID = :Or_Id and not (select levert from sjekk)
  returning 1
)
select case when (select levert from sjekk) then -1 else (select count(*) from oppdatert) end)",
    .Params = {{"Or_Id", TParamType::Integer}}}};
const TStatement kVareKanLeveres{{.Name = "Ordrelinje.VareKanLeveres", .SQL = "select dbo.VareKanLeveres(:Va_Id, :Lager)",
                                  .Params = {{"Va_Id", TParamType::Text}, {"Lager", TParamType::Integer}}}};
const TStatement kLeggTilOrdre{{.Name = "Ordrelinje.LeggTilOrdre", .SQL = "select dbo.LeggTilOrdre(:Or_Id, :Lager, :Va_Id, :Antall)",
                                .Params = {{"Or_Id", TParamType::Integer}, {"Lager", TParamType::Integer},
                                           {"Va_Id", TParamType::Text}, {"Antall", TParamType::Decimal}}}};
// A missing cost leaves the line's cost as it is, while a missing currency price empties that
// column. The casts give the type of a parameter that is null.
const TStatement kPrisAnnenOrdre{{.Name = "Ordrelinje.PrisAnnenOrdre", .SQL = R"(update Ordrelinje
   set Ol_Pris = :Pris, Ol_ValutaPris = cast(:Valuta as numeric), Ol_Rabatt = :Rabatt,
       Ol_Kostpris = coalesce(cast(:Kost as numeric), Ol_Kostpris)
 where Ol_ID = :Ol_ID)",
    .Params = {{"Pris", TParamType::Decimal}, {"Valuta", TParamType::Decimal}, {"Rabatt", TParamType::Decimal},
               {"Kost", TParamType::Decimal}, {"Ol_ID", TParamType::Integer}}}};
const TStatement kDelvarer{{.Name = "Ordrelinje.Delvarer", .SQL = "select * from dbo.DelvareUtvidelse(:Va_ID, :M, :Kav_Id)",
                            .Params = {{"Va_ID", TParamType::Text}, {"M", TParamType::Decimal}, {"Kav_Id", TParamType::Integer}}}};

// Keeps an empty value apart from 0; a field the dataset lacks counts as empty too.
std::optional<TCurrency> Valgfri(const TField* f)
{
    if (!f || f->IsNull())
        return std::nullopt;
    return f->AsCurrency();
}

TCurrency Beloep(const TField* f)
{
    return f ? f->AsCurrency() : TCurrency();
}

QVariant Setting(const char* name)
{
    return dmDataModul ? dmDataModul->SettingValue(QString::fromLatin1(name)) : QVariant();
}

// Runs the rules' own writes to fields without setting off the change rules again.
class TStille {
public:
    // The old value is kept and put back, not simply set to false, so that guards can be nested:
    // FyllLinje holds one while SettPris takes another, and when SettPris returns the flag is
    // still true for the rest of FyllLinje.
    explicit TStille(bool& flagg) : FFlagg(flagg), FFoer(flagg) { FFlagg = true; }
    ~TStille() { FFlagg = FFoer; }

private:
    bool& FFlagg;
    bool FFoer;
};

} // namespace

QStringList LinjeinnleggingSql()
{
    return {kLinjeVare.Decl().SQL, QStringLiteral("select dbo.GetMvaSats(:Va_Id, :Ku_Id)"), kLagreVare.Decl().SQL};
}

TOrdrelinjeRegler::TOrdrelinjeRegler(TDataSet* ordre, TDataSet* linjer, TOrdrelinjeOppsett oppsett)
    : FOrdre(ordre), FLinjer(linjer), FOppsett(std::move(oppsett))
{
    // Puts a rule in front of the handler already on the event. A rule that throws or calls Abort
    // thereby also keeps that earlier handler from running.
    const auto foer = [](TDataSet::Event& ev, std::function<void()> regel) {
        TDataSet::Event tidligere = ev;
        ev = [regel = std::move(regel), tidligere](TDataSet& d) {
            regel();
            if (tidligere)
                tidligere(d);
        };
    };
    foer(FLinjer->BeforeInsert, [this] { SjekkInnsetting(); });
    foer(FLinjer->OnNewRecord, [this] { NyLinje(); });
    foer(FLinjer->BeforeEdit, [this] { SjekkEndring(); });
    foer(FLinjer->BeforePost, [this] { FoerLagring(); });
    foer(FLinjer->AfterPost, [this] { EtterLagring(); });
    foer(FLinjer->BeforeDelete, [this] { FoerSletting(); });
    foer(FLinjer->OnCalcFields, [this] { BeregnFelt(); });
    FOrdreKobling = QObject::connect(FOrdre, &TDataSet::recordChanged, FLinjer, [this] { OrdreEndret(); });
    // These are assigned outright, not chained: a handler set earlier on one of the five fields is
    // replaced. They fire on writes from code as well as on typing, which is why the rules wrap
    // their own writes in TStille.
    FLinjer->DeclareField(QStringLiteral("Ol_Va_ID"))->OnChange = [this](TField&) { VareEndret(); };
    FLinjer->DeclareField(QStringLiteral("Ol_Pris"))->OnChange = [this](TField&) { PrisEndret(); };
    FLinjer->DeclareField(QStringLiteral("Ol_ValutaPris"))->OnChange = [this](TField&) { ValutaprisEndret(); };
    FLinjer->DeclareField(QStringLiteral("Ol_Levert"))->OnChange = [this](TField&) { AntallEndret(true); };
    FLinjer->DeclareField(QStringLiteral("Ol_Bestilt"))->OnChange = [this](TField&) { AntallEndret(false); };
}

TOrdrelinjeRegler::~TOrdrelinjeRegler()
{
    // The connection's context is FLinjer, not this object, so it would outlast the rules and call
    // OrdreEndret on a destroyed object.
    QObject::disconnect(FOrdreKobling);
}

// Collects the figures of the current row and the header, lets BeregnLinje compute, and writes the
// results into the calculated fields. FBeregnetMed remembers which header values were used, so
// that OrdreEndret can tell whether a header change matters to the lines.
void TOrdrelinjeRegler::BeregnFelt()
{
    const auto antall = [this](const char* felt) { return Beloep(Linje(felt)); };
    TLinjeGrunnlag g;
    g.Bestilt = antall("Ol_Bestilt");
    g.Levert = antall("Ol_Levert");
    g.Pris = antall("Ol_Pris");
    g.Rabatt = antall("Ol_Rabatt");
    g.Kostpris = antall("Ol_Kostpris");
    g.Mvasats = antall("Ol_Mvasats");
    g.ValutaPris = Valgfri(Linje("Ol_ValutaPris"));
    g.LinjeStatus = Linje("Ol_Status") ? Linje("Ol_Status")->AsInteger() : 0;
    g.RegnskapsenhetKostpris = Valgfri(Linje("Ol_RegnskapsenhetKostpris"));
    g.RegnskapsenhetFraktKost = Valgfri(Linje("Ol_RegnskapsenhetFraktKost"));
    g.RegnskapsenhetTollKost = Valgfri(Linje("Ol_RegnskapsenhetTollKost"));
    g.Plukket = antall("Ol_Plukket");
    g.HarInternInfo = Linje("P_InfoIntern") && !Linje("P_InfoIntern")->IsNull();
    const TBeregningsgrunnlag ordre = OrdreGrunnlag();
    g.OrdreStatus = ordre.Status;
    g.PrisInklMva = ordre.PrisInklMva;
    g.AutostorePaafyll = ordre.Paafyll;
    FBeregnetMed = ordre;
    const TLinjeBeregning b = BeregnLinje(g);
    const auto sett = [this](const char* felt, std::optional<TCurrency> verdi) {
        if (TField* f = Linje(felt); f && verdi)
            f->SetAsCurrency(*verdi);
    };
    sett("OL_Linjesum", b.Linjesum);
    sett("ValutaLinjeSum", b.ValutaLinjeSum);
    sett("Kostprislinjesum", b.Kostprislinjesum);
    sett("PrisInklMva", b.PrisInklMva);
    sett("DB", b.DB);
    sett("DG", b.DG);
    sett("Ol_Rest", b.Rest);
    sett("VektetKostprisLinjesum", b.VektetKostprisLinjesum);
    sett("Ol_RegnskapsenhetFraktKostTotal", b.RegnskapsenhetFraktKostTotal);
    sett("Ol_RegnskapsenhetTollKostTotal", b.RegnskapsenhetTollKostTotal);
    if (TField* f = Linje("PlukkStatus"))
        f->SetValue(b.PlukkStatus);
    if (TField* f = Linje("WarningImageIndex"))
        f->SetValue(b.WarningImageIndex);
    // The automated warehouse's counts, once its pick status is read: 0 for a line it does not list.
    // A replenishment order's "AutoStore" column shows what the warehouse expects to receive.
    const TAutostoreColumns autostore = AutostoreColumns(ordre.Paafyll, Valgfri(Linje("TilAutoMottak")), AutostoreStatus());
    // Unlike the sums above, an empty count clears its field, so that a figure from an earlier
    // pick status does not stay on the row.
    for (const auto& [felt, verdi] : {std::pair("TilAutoPlukk", autostore.TilAutoPlukk), std::pair("AutoLevert", autostore.AutoLevert)})
        if (TField* f = Linje(felt)) {
            if (verdi)
                f->SetAsCurrency(*verdi);
            else
                f->Clear();
        }
}

// Tells three cases apart: nothing when the pick status has not been read or the line has no
// number yet, a default status when it was read but does not list the line, and otherwise the
// line's own figures.
std::optional<TPlukkstatus> TOrdrelinjeRegler::AutostoreStatus() const
{
    const TField* id = Linje("Ol_ID");
    if (!FPlukkstatus || !id || id->IsNull())
        return std::nullopt;
    return FPlukkstatus->value(id->AsInteger());
}

TOrdrelinjeRegler::TBeregningsgrunnlag TOrdrelinjeRegler::OrdreGrunnlag() const
{
    const QVariant til = Ordre("Or_Til_Ik_Ku_ID");
    return {Ordre("Or_Status").toInt(), Ordre("PriskategoriInklMva").toInt() == 1,
            !til.isNull() && AutostoreWarehouse(Setting("In_Autostore_Ik_Ku_Id"), til)};
}

void TOrdrelinjeRegler::OrdreEndret()
{
    // The order's status, price category and to-warehouse reach every line's sums; other
    // header edits do not.
    if (FBeregnetMed && !(*FBeregnetMed == OrdreGrunnlag()))
        FLinjer->RecalcFields();
}

void TOrdrelinjeRegler::SettPlukkstatus(const QList<TPlukkstatusLinje>& linjer)
{
    FPlukkstatus = SumPickStatus(linjer);
    FLinjer->RecalcFields();
}

void TOrdrelinjeRegler::TomPlukkstatus()
{
    if (!FPlukkstatus)
        return;
    FPlukkstatus.reset();
    FLinjer->RecalcFields();
}

int TOrdrelinjeRegler::OrId() const
{
    return FOrdre->FieldByName(QStringLiteral("Or_ID"))->AsInteger();
}

QVariant TOrdrelinjeRegler::Ordre(const char* field) const
{
    const TField* f = FOrdre->FindField(QString::fromLatin1(field));
    return f ? f->Value() : QVariant();
}

// May return null. Beloep and Valgfri accept that; a direct call such as
// Linje("Ol_Pris")->SetAsCurrency needs the column to be in the dataset.
TField* TOrdrelinjeRegler::Linje(const char* field) const
{
    return FLinjer->FindField(QString::fromLatin1(field));
}

bool TOrdrelinjeRegler::Stengt() const
{
    return OrdreErLaast(Ordre("Or_Status").toInt(), FOppsett.KanEndreEtterFakturert);
}

bool TOrdrelinjeRegler::ToAutostore() const
{
    return AutostoreWarehouse(Setting("In_Autostore_Ik_Ku_Id"), Ordre("Or_Til_Ik_Ku_ID"));
}

bool TOrdrelinjeRegler::Utenlandsk() const
{
    return ForeignCurrency(Ordre("Or_Vu_ID").toString(), Setting("In_Lokal_Vu_ID").toString());
}

// Looks up a currency once and keeps it in FForhold, so a ratio changed in Valuta meanwhile is not
// seen. Trimming and upper case make "eur " and "EUR" share an entry.
TCurrency TOrdrelinjeRegler::Forhold()
{
    const QString valuta = Ordre("Or_Vu_ID").toString().trimmed().toUpper();
    if (auto it = FForhold.constFind(valuta); it != FForhold.constEnd())
        return *it;
    const TCurrency forhold =
        VuForhold(TCurrency::FromVariant(kForhold.Value({{QStringLiteral("Vu"), valuta}}, FOppsett.Connection)));
    FForhold.insert(valuta, forhold);
    return forhold;
}

// Runs before an insert and, through FoerSletting, before a delete. A line needs its order's
// number, hence the demand for a saved order. Abort throws EAbort, which stops the operation
// without a message of its own.
void TOrdrelinjeRegler::SjekkInnsetting()
{
    if (FOrdre->State() == TDataSetState::dsInsert)
        throw Exception(QStringLiteral("Du må lagre ordren før du kan lagre ordrelinjen."));
    if (Stengt()) {
        ShowInformation(kOrdrelinjeLaastTekst);
        Abort();
    }
    FForrigeLevert = Valgfri(Linje("Ol_Levert"));
    FForrigeVare = Linje("Ol_Va_ID") ? Linje("Ol_Va_ID")->AsString() : QString();
    // Emptied so that the first delivered quantity on the line makes SjekkForpakning look,
    // whatever the line before it had.
    FSisteLevert.reset();
}

void TOrdrelinjeRegler::NyLinje()
{
    // Without the guard the start values would set off the price and quantity rules on a line that
    // has no article yet.
    TStille stille(FIgnorerVareEndring);
    FForrigeLevert.reset();
    FForrigeVare.clear();
    Write(NewLineValues(OrId(), Ordre("Or_MvaBeregnes").toBool(), TCurrency::FromVariant(Ordre("Or_MvaSats")), FOppsett.Bruker));
}

// Fields the dataset lacks are skipped. SetValue can set off the change rules, so each caller here
// holds a TStille.
void TOrdrelinjeRegler::Write(const TFieldValues& verdier)
{
    for (const TFieldValue& v : verdier)
        if (TField* f = FLinjer->FindField(v.Field))
            f->SetValue(v.Value);
}

void TOrdrelinjeRegler::SjekkEndring()
{
    if (Stengt()) {
        ShowInformation(kOrdrelinjeLaastTekst);
        Abort();
    }
    if (kHarSamlede.Value({{QStringLiteral("Or_Id"), OrId()}}, FOppsett.Connection).toBool()) {
        ShowInformation(kSamleordre);
        Abort();
    }
    FForrigeVare = Linje("Ol_Va_ID")->AsString();
    FForrigeLevert = Valgfri(Linje("Ol_Levert"));
    FSisteLevert = FForrigeLevert;
}

// Builds the query from the header and the two arguments, not from the current line, so that
// LeggPaaAnnenOrdre can price a line that lives on another order. An empty result stands for no
// price.
std::optional<TLinePrice> TOrdrelinjeRegler::Prisoppslag(const QString& vaId, TCurrency antall)
{
    TLinePriceQuery q;
    q.Eier_Ik_Ku_Id = Ordre("Or_Eier_Ik_Ku_ID");
    q.Pi_Id = Ordre("Or_Pi_ID");
    q.Ku_Id = Ordre("Or_Ku_ID");
    q.Kav_Id = Ordre("Or_Kav_Id");
    q.Va_Id = vaId;
    q.Antall = antall;
    const bool utenlandsk = Utenlandsk();
    q.Order = LinePriceCurrency(utenlandsk, TCurrency::FromVariant(Ordre("Or_Vu_Kurs")), utenlandsk ? Forhold() : TCurrency(1),
                                !q.Kav_Id.isNull());
    return dmDataModul->LookUpLinePrice(q);
}

// Clears before it looks up: when no price is found the line ends at price 0, no currency price
// and discount 0, not with the figures of the former article or quantity. The guard keeps
// PrisEndret from recomputing the currency price that the lookup gave.
void TOrdrelinjeRegler::SettPris(const QString& vaId, TCurrency antall)
{
    TStille stille(FIgnorerVareEndring);
    Linje("Ol_Pris")->SetAsCurrency(0);
    Linje("Ol_ValutaPris")->Clear();
    Linje("Ol_Rabatt")->SetAsCurrency(0);
    const std::optional<TLinePrice> pris = Prisoppslag(vaId, antall);
    if (!pris)
        return;
    Linje("Ol_Pris")->SetAsCurrency(pris->Pris);
    if (pris->ValutaPris)
        Linje("Ol_ValutaPris")->SetAsCurrency(*pris->ValutaPris);
    Linje("Ol_Rabatt")->SetAsCurrency(pris->Rabatt);
    FastDekningsgrad();
}

// Accepts an article number, then a code GetVaIdFromVrId knows, then whatever the search callback
// finds, and throws when none fits. A refusal by the customer agreement cancels the line before
// Abort, so that a half-filled row does not remain.
void TOrdrelinjeRegler::VareEndret()
{
    if (FIgnorerVareEndring)
        return;
    TField* vareFelt = Linje("Ol_Va_ID");
    const QString skrevet = vareFelt->AsString().trimmed();
    if (skrevet.isEmpty())
        return;

    QVariantHash args{{QStringLiteral("Lager"), Ordre("Or_Fra_Ik_Ku_ID")},
                      {QStringLiteral("Ku_Id"), Ordre("Or_Ku_ID")},
                      {QStringLiteral("Kav_Id"), Ordre("Or_Kav_Id")},
                      {QStringLiteral("Va_ID"), skrevet}};
    std::unique_ptr<TDataSet> funnet = kLinjeVare.Open(args, FOppsett.Connection);
    if (funnet->IsEmpty()) {
        const QString alias = dmDataModul->GetVaIdFromVrId(skrevet);
        if (!alias.isEmpty()) {
            {
                // Written quietly, since the lookup goes on below with the found number; otherwise
                // the change would start this method a second time.
                TStille stille(FIgnorerVareEndring);
                vareFelt->SetValue(alias);
            }
            args.insert(QStringLiteral("Va_ID"), alias);
            funnet = kLinjeVare.Open(args, FOppsett.Connection);
        }
    }
    if (funnet->IsEmpty() && FOppsett.SokVare) {
        // Neither an article number nor a barcode (a name, say): the article search takes the
        // text, and the article chosen there is written into the line, which enters it.
        FOppsett.SokVare(skrevet);
        // If the user types "skruer" and picks 1001, writing 1001 into the line has already run
        // this method for that article, so the outer call must stop. An unchanged text means
        // nothing was chosen and leads to the exception below.
        if (vareFelt->AsString().trimmed() != skrevet)
            return;
    }
    const TDataSet& vare = *funnet;
    if (vare.IsEmpty())
        throw Exception(QStringLiteral("Varen finnes ikke"));
    const auto v = [&vare](const char* name) { return vare.FieldByName(QString::fromLatin1(name)); };
    const QString vaId = v("Va_ID")->AsString();

    const TAgreementSale avtale = AgreementSale(v("Kava_SperretForSalg")->AsInteger(), v("Kava_AdvarselVedSalg")->AsInteger());
    if (avtale == TAgreementSale::Blocked) {
        ShowWarning(QStringLiteral("Denne varen kan ikke selges på denne kundeavtalen"));
        FLinjer->Cancel();
        Abort();
    }
    if (avtale == TAgreementSale::Confirm &&
        !Confirm(QStringLiteral("Du måbekrefte at denne varene skal legges til på denne ordren siden den er knyttet til denne "
                                "kundeavtalen. Vil du legge til varen?"))) {
        FLinjer->Cancel();
        Abort();
    }

    if (!FyllLinje(vare))
        return;
    // Part lines are posted by UtvidDelvarer, and a change on an existing line is left for the
    // user to save.
    if (FDelvareFlagg || FLinjer->State() != TDataSetState::dsInsert)
        return;
    // A new line is saved at once; a part article brings its parts as lines of their own.
    const TCurrency levert = Beloep(Linje("Ol_Levert"));
    // Posting comes first because the line's number, which the parts refer to as their head, is
    // returned by the insert. FoerLagring may abort here, and then no parts are added.
    FLinjer->Post();
    UtvidDelvarer(Linje("Ol_ID")->AsInteger(), vaId, levert);
}

// Fills the line from the article row. False means the user declined a discontinued article: the
// line then holds DeclinedArticleValues and stays unposted. Other refusals cancel the line and
// abort. The guard covers the whole method, so that writing Ol_Bestilt, for one, does not run
// AntallEndret.
bool TOrdrelinjeRegler::FyllLinje(const TDataSet& vare)
{
    const auto v = [&vare](const char* name) { return vare.FieldByName(QString::fromLatin1(name)); };
    const QString vaId = v("Va_ID")->AsString();
    TField* vareFelt = Linje("Ol_Va_ID");
    TStille stille(FIgnorerVareEndring);
    const bool mva = Ordre("Or_MvaBeregnes").toBool();
    Linje("Ol_Mvasats")->SetAsCurrency(mva ? TCurrency::FromVariant(Ordre("Or_MvaSats")) : TCurrency());

    const int kuId = Ordre("Or_Ku_ID").toInt();
    if (!v("Ku_VareView")->AsString().trimmed().isEmpty() &&
        !VareIKundensSortiment(FOppsett.Connection, kuId, vaId)) {
        if (!Confirm(QStringLiteral("Kunden har ikke adgang til å kjøpe denne varen: %1 %2. Vil du likevel legge den til?")
                         .arg(vaId, v("Va_Navn")->AsString()))) {
            FLinjer->Cancel();
            Abort();
        }
    }

    const TCurrency beholdning = v("Lagerbeholdning")->AsCurrency();
    if (AskDiscontinued(v("Va_Utgaatt")->AsInteger(), beholdning)) {
        if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Denne varen er utgått. Vil du allikevel registrere den ?"),
                          {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes) {
            Write(DeclinedArticleValues());
            return false;
        }
    }
    if (beholdning <= TCurrency() && FOppsett.AdvarselVedNegativBeholdning && FOppsett.AdvarselVedNegativBeholdning())
        ShowWarning(StockWarningText(beholdning));

    // Replaces the header's rate written at the top: the line ends with either the article's own
    // rate or 0.
    if (LineVatFromArticle(v("Ku_Type")->AsInteger(), mva))
        Linje("Ol_Mvasats")->SetAsCurrency(dmDataModul->GetVATRate(vaId, kuId));
    else
        Linje("Ol_Mvasats")->SetAsCurrency(0);

    Linje("Ol_Navn")->SetValue(v("Va_Navn")->Value());
    // These columns belong to joined tables and are not among those the writes name; filling them
    // lets the row show the new article before it is read again.
    const auto kopier = [this](const char* til, const TField* fra) {
        if (TField* f = Linje(til))
            f->SetValue(fra->Value());
    };
    kopier("Va_AntPrEnhet", v("Va_AntPrEnhet"));
    kopier("Varegruppe", v("Vg_Navn"));
    kopier("Va_le_Id", v("Va_Le_ID"));
    kopier("Va_OppgiSerienr", v("Va_OppgiSerienr"));
    kopier("Lokasjon", v("Plukkplass"));
    TCurrency bestilt;
    if (FOppsett.PakkeAntall) {
        const std::optional<int> fra = OptionalInt(Ordre("Or_Fra_Ik_Ku_ID"));
        // CheckDeliverableFrom must answer true only when a warehouse is given, because *fra is
        // read straight after. SjekkLeverbar may cancel the line and abort, and then nothing below
        // runs.
        if (CheckDeliverableFrom(v("Va_EksternLager")->AsBoolean(), fra))
            SjekkLeverbar(vare, *fra);
        bestilt = PackOrderedQuantity(v("Va_MaksLager")->AsCurrency(), v("Va_AntPrEnhet")->Value());
    }
    Linje("Ol_Bestilt")->SetAsCurrency(bestilt);
    kopier("Va_FastDekningsgrad", v("Va_FastDekningsgrad"));
    // Ordered quantity, margin and cost must be in place before SettPris: the quantity picks the
    // price, and for an article with a fixed margin the cost written here is replaced by one
    // derived from that price.
    Linje("Ol_Kostpris")->SetAsCurrency(v("Va_KostPris")->AsCurrency());

    SettPris(vaId, PriceQuantity(Beloep(Linje("Ol_Levert")), Beloep(Linje("Ol_Bestilt"))));
    return true;
}

// The from-warehouse cannot deliver the article: the user puts it on an order from another
// warehouse, or cancels, and either way the line goes; or adds it here all the same.
void TOrdrelinjeRegler::SjekkLeverbar(const TDataSet& vare, int fraLager)
{
    const QString vaId = vare.FieldByName(QStringLiteral("Va_ID"))->AsString();
    // The answer 1 means deliverable. Without a VelgAnnetLager callback there is no choice to
    // offer, and the line stays here.
    if (kVareKanLeveres.Value({{QStringLiteral("Va_Id"), vaId}, {QStringLiteral("Lager"), fraLager}}, FOppsett.Connection).toInt() == 1 ||
        !FOppsett.VelgAnnetLager)
        return;
    const TCurrency forslag = OtherWarehouseQuantity(vare.FieldByName(QStringLiteral("Va_AntPrEnhet"))->AsCurrency(),
                                                     vare.FieldByName(QStringLiteral("Va_MaksLager"))->AsCurrency());
    const TAnnetLager valg = FOppsett.VelgAnnetLager(fraLager, vaId, forslag);
    // 2 keeps the line on this order, 1 writes it to another order first, and any other answer
    // just drops it.
    if (valg.Resultat == 2)
        return;
    if (valg.Resultat == 1)
        LeggPaaAnnenOrdre(vare, valg);
    // Read before Cancel, which ends the insert state. A new line is gone after Cancel, while an
    // existing one is back with its old values and has to be deleted.
    const bool ny = FLinjer->State() == TDataSetState::dsInsert;
    FLinjer->Cancel();
    if (!ny && !FLinjer->IsEmpty()) {
        try {
            // FoerSletting deletes the line itself and ends in Abort, so EAbort is the expected
            // outcome here and not a failure.
            FLinjer->Delete();
        } catch (const EAbort&) {
            // the delete ends its own request
        }
    }
    Abort();
}

// The line on the other order is priced as it would be here: that order has this one's
// customer, owner, price category, currency and agreement.
void TOrdrelinjeRegler::LeggPaaAnnenOrdre(const TDataSet& vare, const TAnnetLager& valg)
{
    const QString vaId = vare.FieldByName(QStringLiteral("Va_ID"))->AsString();
    TScopedTransaction tx(FOppsett.Connection);
    const QVariant olId = kLeggTilOrdre.Value({{QStringLiteral("Or_Id"), OrId()},
                                               {QStringLiteral("Lager"), valg.Lager},
                                               {QStringLiteral("Va_Id"), vaId},
                                               {QStringLiteral("Antall"), valg.Antall.ToPlainString()}},
                                              FOppsett.Connection);
    // Without a price the line keeps what LeggTilOrdre gave it. The cost is sent empty when the
    // article has no fixed margin, and kPrisAnnenOrdre then leaves the cost alone.
    if (const std::optional<TLinePrice> pris = Prisoppslag(vaId, valg.Antall)) {
        const std::optional<TCurrency> kost =
            FixedMarginCostPrice(pris->Pris, vare.FieldByName(QStringLiteral("Va_FastDekningsgrad"))->AsCurrency());
        kPrisAnnenOrdre.Exec({{QStringLiteral("Ol_ID"), olId},
                              {QStringLiteral("Pris"), pris->Pris.ToPlainString()},
                              {QStringLiteral("Valuta"), pris->ValutaPris ? QVariant(pris->ValutaPris->ToPlainString()) : QVariant()},
                              {QStringLiteral("Rabatt"), pris->Rabatt.ToPlainString()},
                              {QStringLiteral("Kost"), kost ? QVariant(kost->ToPlainString()) : QVariant()}},
                             FOppsett.Connection);
    }
    tx.Commit();
}

// Adds the parts of an article under the line hovedOlId, with the quantities the database function
// returns for multiplikator. The rows carry their level in Nivaa, and a part is not expanded
// again: FDelvareFlagg stops VareEndret before its own Post and its call of this method.
void TOrdrelinjeRegler::UtvidDelvarer(int hovedOlId, const QString& vaId, TCurrency multiplikator)
{
    const std::unique_ptr<TDataSet> rader = kDelvarer.Open(
        {{QStringLiteral("Va_ID"), vaId}, {QStringLiteral("M"), multiplikator.ToPlainString()}, {QStringLiteral("Kav_Id"), Ordre("Or_Kav_Id")}},
        FOppsett.Connection);
    TDataSet& deler = *rader;
    if (deler.IsEmpty())
        return;
    TStille delvarer(FDelvareFlagg);
    TPartLineHeads hoder(hovedOlId);
    for (deler.First(); !deler.Eof(); deler.Next()) {
        const int hoved = hoder.HeadFor(deler.FieldByName(QStringLiteral("Nivaa"))->AsInteger());
        FLinjer->Append();
        // Not silenced: the change runs VareEndret and FyllLinje, which give the part its name,
        // VAT and price. Quantity and price from the parts list must come after, or FyllLinje
        // would overwrite them.
        Linje("Ol_Va_ID")->SetValue(deler.FieldByName(QStringLiteral("Va_Id"))->Value());
        {
            // Quiet, so that In_AutoOl_Levert does not copy the quantity into Ol_Levert for parts.
            TStille stille(FIgnorerVareEndring);
            Linje("Ol_Bestilt")->SetAsCurrency(deler.FieldByName(QStringLiteral("Antall"))->AsCurrency());
        }
        // Left to set off PrisEndret, which adjusts the cost to a fixed margin but stops before
        // the currency price for part lines. An empty price keeps the one FyllLinje found.
        if (const TField* pris = deler.FieldByName(QStringLiteral("Pris")); !pris->IsNull())
            Linje("Ol_Pris")->SetAsCurrency(pris->AsCurrency());
        Linje("Ol_Hoved_Ol_ID")->SetValue(hoved);
        FLinjer->Post();
        hoder.Added(Linje("Ol_ID")->AsInteger());
    }
    FinnLinje(hovedOlId);
    // The part lines were saved quietly: the freight and the sums follow them once.
    EtterLinjeendring();
}

void TOrdrelinjeRegler::FinnLinje(int olId)
{
    FLinjer->Locate(QStringLiteral("Ol_ID"), olId);
}

void TOrdrelinjeRegler::FastDekningsgrad()
{
    if (const std::optional<TCurrency> kost = FixedMarginCostPrice(Beloep(Linje("Ol_Pris")), Beloep(Linje("Va_FastDekningsgrad"))))
        Linje("Ol_Kostpris")->SetAsCurrency(*kost);
}

void TOrdrelinjeRegler::PrisEndret()
{
    if (FIgnorerVareEndring)
        return;
    TStille stille(FIgnorerVareEndring);
    const TCurrency pris = Beloep(Linje("Ol_Pris"));
    FastDekningsgrad();
    if (FDelvareFlagg)
        return;
    // A line without a currency price gets none here; one that has it follows the new local price.
    if (!Linje("Ol_ValutaPris")->IsNull())
        Linje("Ol_ValutaPris")->SetAsCurrency(ValutaPrisAvLokal(pris, TCurrency::FromVariant(Ordre("Or_Vu_Kurs")), Forhold()));
}

void TOrdrelinjeRegler::ValutaprisEndret()
{
    if (FIgnorerVareEndring || FDelvareFlagg)
        return;
    // PrisEndret writes the other of the two prices. Without the guard each would set off the
    // other, and rounding could change the price just typed.
    TStille stille(FIgnorerVareEndring);
    Linje("Ol_Pris")->SetAsCurrency(
        LokalPrisAvValuta(Beloep(Linje("Ol_ValutaPris")), TCurrency::FromVariant(Ordre("Or_Vu_Kurs")), Forhold()));
}

void TOrdrelinjeRegler::AntallEndret(bool levert)
{
    if (FIgnorerVareEndring)
        return;
    if (levert &&
        DeliveredRefusedByAutostore(ToAutostore(), FLinjer->State() == TDataSetState::dsEdit, Beloep(Linje("Ol_Levert"))))
        throw Exception(kDeliveredToAutostoreRefused);
    if (levert)
        SjekkForpakning();
    // With the setting on, ordering 12 also writes 12 delivered. The write is quiet, so the
    // packaging check that a typed delivered quantity would bring is called by hand.
    if (!levert && Setting("In_AutoOl_Levert").toInt() != 0) {
        {
            TStille stille(FIgnorerVareEndring);
            Linje("Ol_Levert")->SetAsCurrency(Beloep(Linje("Ol_Bestilt")));
        }
        SjekkForpakning();
    }
    const TField* id = Linje("Ol_ID");
    if (FDelvareFlagg || id->IsNull())
        return;
    const int olId = id->AsInteger();
    const bool harDeler = kHarDelvarer.Value({{QStringLiteral("Ol_ID"), olId}}, FOppsett.Connection).toBool();
    if (!harDeler)
        return;
    // The part lines follow the head's quantities; the head is saved first so that they agree.
    TStille stille(FIgnorerVareEndring);
    FLinjer->Post();
    kOppdaterDelvarer.Value({{QStringLiteral("Ol_ID"), olId},
                             {QStringLiteral("Levert"), Beloep(Linje("Ol_Levert")).ToPlainString()},
                             {QStringLiteral("Bestilt"), Beloep(Linje("Ol_Bestilt")).ToPlainString()}},
                            FOppsett.Connection);
    FLinjer->Refresh();
    FinnLinje(olId);
}

void TOrdrelinjeRegler::SjekkForpakning()
{
    const TCurrency levert = Beloep(Linje("Ol_Levert"));
    // Only a new quantity leads to a lookup: going from 0 to 5 asks once, and 5 written again does
    // not. FSisteLevert is stored before the lookup, so the message does not repeat for the same
    // quantity.
    if (FSisteLevert && *FSisteLevert == levert)
        return;
    FSisteLevert = levert;
    const QString vaId = Linje("Ol_Va_ID")->AsString().trimmed();
    if (vaId.isEmpty())
        return;
    const std::unique_ptr<TDataSet> rad = kNyForpakning.Open({{QStringLiteral("Va_ID"), vaId}}, FOppsett.Connection);
    const TDataSet& q = *rad;
    if (q.IsEmpty())
        return;
    const auto v = [&q](const char* f) { return q.FieldByName(QString::fromLatin1(f))->AsString().trimmed(); };
    ShowInformation(NewPackagingText(v("Va_Enhet"), v("Bl_Enhet"), v("Va_AntPrEnhet"), v("Bl_AntPrEnhet")));
}

// Last gate before a line is written. An unknown article and a discount above 100 throw a message;
// a declined supplier question cancels the line; the other refusals only abort, leaving the line
// open with what was typed so that it can be corrected.
void TOrdrelinjeRegler::FoerLagring()
{
    TField* vareFelt = Linje("Ol_Va_ID");
    const std::unique_ptr<TDataSet> rad = kLagreVare.Open({{QStringLiteral("Va_ID"), vareFelt->AsString().trimmed()}}, FOppsett.Connection);
    const TDataSet& vare = *rad;
    if (vare.IsEmpty())
        throw Exception(QStringLiteral("Finner ikke varenummer %1").arg(vareFelt->AsString()));

    if (AskOtherSupplier(Ordre("Or_Ordretype").toInt(), Ordre("Or_Le_Id").toInt(), Setting("In_Direkteordre_Le_ID").toInt(),
                         vare.FieldByName(QStringLiteral("Va_Le_ID"))->AsInteger()) &&
        Dialogs().Ask(TMsgDlgType::mtWarning,
                      QStringLiteral("Denne varen tilhører en annen leverandør. Vil du likevel legge den på ordren?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes) {
        FLinjer->Cancel();
        Abort();
    }

    TStille stille(FIgnorerVareEndring);
    QStringList tomme;
    for (const QString& f : LineZeroWhenEmptyFields())
        if (FLinjer->FieldByName(f)->IsNull())
            tomme << f;
    // An empty delivered quantity counts 0, as it is saved.
    const TCurrency levert = Beloep(Linje("Ol_Levert"));
    Write(LineSaveCompletions(tomme, levert, FForrigeLevert, Linje("Ol_PlukketAv")->AsString(), FOppsett.Bruker));

    if (StortLevertAntall(levert) &&
        Dialogs().Ask(TMsgDlgType::mtWarning, StortLevertAntallSpoersmaal(levert), {TModalResult::mrYes, TModalResult::mrNo},
                      TModalResult::mrNo) != TModalResult::mrYes)
        Abort();

    TAutostoreLinje autostore;
    autostore.TilAutoMottak = Beloep(Linje("TilAutoMottak"));
    autostore.Mottatt = Beloep(Linje("Mottatt"));
    autostore.Plukket = Beloep(Linje("Plukket"));
    if (const std::optional<TPlukkstatus> status = AutostoreStatus())
        autostore.TilAutoPlukk = status->Planlagt;
    if (AutostoreHolderLinjen(autostore, levert, FForrigeLevert)) {
        ShowInformation(kAutostoreLevert);
        Abort();
    }

    const TCurrency rabatt = Beloep(Linje("Ol_Rabatt"));
    const std::optional<TCurrency> maks = Valgfri(vare.FieldByName(QStringLiteral("Va_MaksRabatt")));
    switch (SjekkRabatt(rabatt, maks)) {
    case TRabattSjekk::OverHundre:
        throw Exception(kRabattOverHundre);
    case TRabattSjekk::OverMaks:
        if (!Confirm(MaksRabattSpoersmaal(maks, rabatt)))
            Abort();
        break;
    case TRabattSjekk::Ok:
        break;
    }
    Linje("Ol_UpdBruker")->SetValue(FOppsett.Bruker);
}

// The row as saved becomes the measure for the next save. The commission counts lie in a table of
// their own, which the dataset's insert and update do not reach, and they need the line's number;
// so they are written after the post.
void TOrdrelinjeRegler::EtterLagring()
{
    FForrigeLevert = Valgfri(Linje("Ol_Levert"));
    FForrigeVare = Linje("Ol_Va_ID")->AsString();
    const TCurrency opptalt = Beloep(Linje("Olk_Opptalt"));
    const TCurrency solgt = Beloep(Linje("Olk_Solgt"));
    const TCurrency retur = Beloep(Linje("Olk_Retur"));
    switch (CommissionCountsAfterSave(Ordre("Or_Ordretype").toInt(), opptalt, solgt, retur)) {
    case TCommissionCounts::None:
        break;
    case TCommissionCounts::Delete:
        kSlettKommisjon.Exec({{QStringLiteral("Ol_ID"), Linje("Ol_ID")->AsInteger()}}, FOppsett.Connection);
        break;
    case TCommissionCounts::Save:
        kLagreKommisjon.Exec({{QStringLiteral("Ol_ID"), Linje("Ol_ID")->AsInteger()},
                              {QStringLiteral("Opptalt"), opptalt.ToPlainString()},
                              {QStringLiteral("Solgt"), solgt.ToPlainString()},
                              {QStringLiteral("Retur"), retur.ToPlainString()}},
                             FOppsett.Connection);
        break;
    }
    if (!FDelvareFlagg)
        EtterLinjeendring();
}

// LinjeLagret goes first, so that the totals are read after its work. Either callback may be
// unset.
void TOrdrelinjeRegler::EtterLinjeendring()
{
    if (FOppsett.LinjeLagret)
        FOppsett.LinjeLagret();
    if (FOppsett.OppdaterTotaler)
        FOppsett.OppdaterTotaler();
}

// Deletes the line itself and leaves by an exception on all paths, so that the dataset's own
// delete does not run. Whoever calls Delete on the lines has to expect EAbort even when the line
// is gone, as SjekkLeverbar does. A handler placed on BeforeDelete before the rules is not reached
// either.
void TOrdrelinjeRegler::FoerSletting()
{
    SjekkInnsetting();
    if (kHarSamlede.Value({{QStringLiteral("Or_Id"), OrId()}}, FOppsett.Connection).toBool()) {
        ShowInformation(kSamleordre);
        Abort();
    }
    if (const QString spoersmaal = DeleteDeliveredLineQuestion(Beloep(Linje("Ol_Levert")));
        !spoersmaal.isEmpty() && Dialogs().Ask(TMsgDlgType::mtWarning, spoersmaal, {TModalResult::mrYes, TModalResult::mrNo},
                                               TModalResult::mrNo) != TModalResult::mrYes)
        Abort();
    if (FOppsett.BookingInstallert &&
        kHarBooking.Value({{QStringLiteral("Ol_ID"), Linje("Ol_ID")->AsInteger()}}, FOppsett.Connection).toBool() &&
        Dialogs().Ask(TMsgDlgType::mtWarning,
                      QStringLiteral("Linjen du prøver å slette har en booking koblet til seg. Vil du likevel slette?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        Abort();
    // The line goes with its part lines at every level in one statement; the dataset's own
    // delete then has nothing left to do.
    FSlettedeDelvarer = kSlett.Value({{QStringLiteral("Ol_ID"), Linje("Ol_ID")->AsInteger()}}, FOppsett.Connection).toInt();
    const int rad = FLinjer->RecNo();
    FLinjer->Close();
    FLinjer->Open();
    const TRowAfterDelete etter = RowAfterLineDelete(rad, FLinjer->IsEmpty() ? 0 : FLinjer->RecordCount(), FSlettedeDelvarer);
    // When part lines went too, the old row number no longer points at the neighbouring line, so
    // the user is told; otherwise the row RowAfterLineDelete chose becomes current.
    if (etter.PartsWent)
        ShowInformation(QStringLiteral("Slettingen medførte at relaterte linjer også ble slettet. Du må derforgå manuelt til "
                                       "linjen der du var før slettingen."));
    else if (etter.Row)
        FLinjer->SetRecNo(*etter.Row);
    if (FOppsett.OppdaterTotaler)
        FOppsett.OppdaterTotaler();
    Abort();
}

// Runs each line through Edit and Post, so SjekkEndring, FoerLagring and EtterLagring apply to
// every one; a refusal on one line ends the loop there, with the lines before it already posted.
void TOrdrelinjeRegler::OppdaterPriser()
{
    FLinjer->CheckBrowseMode();
    const int olId = Linje("Ol_ID") ? Linje("Ol_ID")->AsInteger() : 0;
    for (FLinjer->First(); !FLinjer->Eof(); FLinjer->Next()) {
        FLinjer->Edit();
        SettPris(Linje("Ol_Va_ID")->AsString(), PriceQuantity(Beloep(Linje("Ol_Levert")), Beloep(Linje("Ol_Bestilt"))));
        if (FLinjer->State() == TDataSetState::dsEdit)
            FLinjer->Post();
    }
    FinnLinje(olId);
}

// Writes straight to the table, past the line events, and leaves the check against each article's
// maximum to the statement. An edit under way is settled first, so the discount copied is a saved
// one.
void TOrdrelinjeRegler::KopierRabattTilAlleLinjer()
{
    FLinjer->CheckBrowseMode();
    const int olId = Linje("Ol_ID")->AsInteger();
    const TCurrency rabatt = Beloep(Linje("Ol_Rabatt"));
    try {
        kKopierRabatt.Exec({{QStringLiteral("Rabatt"), rabatt.ToPlainString()}, {QStringLiteral("Or_Id"), OrId()}}, FOppsett.Connection);
    } catch (...) {
        // On failure the lines are read again as well, so that the window shows what the table
        // holds before the error goes on.
        FLinjer->Refresh();
        FinnLinje(olId);
        throw;
    }
    FLinjer->Refresh();
    FinnLinje(olId);
}

void TOrdrelinjeRegler::OppgiPrisIValuta()
{
    const TCurrency kurs = TCurrency::FromVariant(Ordre("Or_Vu_Kurs"));
    const std::optional<QString> svar =
        Dialogs().Input(QStringLiteral("Oppgi pris i valuta."),
                        QStringLiteral("Angi ny pris pr. enhet i ") + Ordre("Or_Vu_ID").toString().trimmed() + QStringLiteral(": "),
                        FormatFloat(QStringLiteral("0.00"), Beloep(Linje("Ol_ValutaPris"))), false);
    const std::optional<TCurrency> skrevet = svar ? TypedCurrencyPrice(*svar) : std::nullopt;
    if (!skrevet)
        return;
    const TCurrency verdi = *skrevet;
    if (FLinjer->State() == TDataSetState::dsBrowse)
        FLinjer->Edit();
    {
        TStille stille(FIgnorerVareEndring);
        // Both prices are written quietly: the rule on Ol_Pris would recompute the currency price
        // and could change what was typed by a rounding.
        Linje("Ol_Pris")->SetAsCurrency(LokalPrisAvValuta(verdi, kurs, Forhold()));
        Linje("Ol_ValutaPris")->SetAsCurrency(verdi);
    }
    FLinjer->Post();
    // Read after Post, as a new line has its number only then. Saving the header may move the
    // lines, so the number finds the line again.
    const int olId = Linje("Ol_ID")->AsInteger();
    FOrdre->CheckBrowseMode();
    FinnLinje(olId);
}

void TOrdrelinjeRegler::SettLevertLikBestilt()
{
    if (const QString nekt =
            DeliveredAsOrderedRefusal(FOrdre->State() == TDataSetState::dsInsert, ToAutostore(), Ordre("Or_Status").toInt());
        !nekt.isEmpty())
        throw Exception(nekt);
    if (Dialogs().Ask(TMsgDlgType::mtWarning,
                      QStringLiteral("Vil du sette levert antall til samme verdi som bestilt antall for alle ordrelinjene ?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        Abort();
    // An unfinished edit is settled first, so that a delivered quantity typed but not saved counts
    // in the check.
    FLinjer->CheckBrowseMode();
    const QVariant endret = kLevertLikBestilt.Value({{QStringLiteral("Or_Id"), OrId()}}, FOppsett.Connection);
    // A negative answer means that some line had a delivered quantity and nothing was changed.
    // With three lines and none delivered the answer is 3; an order without lines gives 0 and
    // passes.
    if (endret.toInt() < 0)
        throw Exception(QStringLiteral("Du kan ikke bruke denne funksjonen, fordi noen av varene allerede har levert antall"));
    FLinjer->Close();
    FLinjer->Open();
}

} // namespace ostrel::orders
