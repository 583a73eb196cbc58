/*
 * Turns a supplier's EDI or XML invoice file into rows of Fakturakontrollhode and
 * FakturaKontrollLinje, set beside what was ordered and received. ReadFile parses the file, then
 * within one transaction passes each document to ImportEdi (sales orders) or ImportE2b (purchase
 * orders), offers to move the file to the backup folder, records it and commits. Both importers
 * find or create the head, fill it through kSettHode, then match line by line with FindLine and
 * write through TLinje. The list of lines already written ties these steps together: it keeps two
 * document lines off one stored line and tells ReduceByMiscCost which prices to lower.
 */
#include "fakturakontrollimport.h"

#include "e2bdata.h"
#include "edidata.h"
#include "ediorder.h"
#include "receivablesstatements.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace ostrel::receivables {

namespace {

QString Main()
{
    return ostrel::db::kMainConnection;
}

// Amounts are passed on as the currency's plain string, not as a floating-point number, so no
// binary rounding comes in on the way to the decimal parameters.
QVariant Money(TCurrency v)
{
    return v.ToPlainString();
}

// An invalid date becomes a typed null, so a date the document lacks is stored as NULL and not as
// some placeholder date.
QVariant Date(const QDateTime& d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDateTime));
}

// An empty string becomes a typed null. kSettHode depends on this for :Zod: its coalesce keeps the
// stored Fkh_ZOD only when the parameter is null, and an empty string would overwrite it.
QVariant Text(const QString& s)
{
    return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}

TCurrency Cur(const TDataSet& d, const char* field)
{
    return d.FieldByName(QLatin1String(field))->AsCurrency();
}

// The number serves three ends: it is the status of a new head, the argument of kSettType, and the
// test in ImportEdi for whether the invoice total is stored (everything but 0).
int Kind(TEDIMessageType t)
{
    switch (t) {
    case TEDIMessageType::ediOrder:
        return 0;
    case TEDIMessageType::ediOrdrsp:
        return 1;
    case TEDIMessageType::ediInvoc:
        return 2;
    }
    // The switch has no default; a value outside the three named ones ends here and counts as an
    // invoice.
    return 2;
}

// The head values of the order or purchase order the document names.
const TStatement kOrdreHode{{.Name = "FakturakontrollImport.OrdreHode",
                             .SQL = "select * from dbo.FakturakontrollOrdreHode(:Or, cast(:Best as boolean))",
                             .Params = {{"Or", TParamType::Integer}, {"Best", TParamType::Boolean}}}};

// A purchase order's head, else the head of the purchase order of the invoice's sales contract.
const TStatement kBestillingHode{{.Name = "FakturakontrollImport.BestillingHode",
                                  .SQL = "select * from dbo.FakturakontrollOrdreHode(:Or, true) "
                                         "union all select * from dbo.FakturakontrollOrdreHode("
                                         "(select min(Be_ID) from Bestilling where Be_SalgskontraktNr = cast(:Fnr as text) and Be_ID <> :Or), true) limit 1",
                                  .Params = {{"Or", TParamType::Integer}, {"Fnr", TParamType::Text}}}};

// The control made before of a sales order, of a purchase order, of an invoice number.
const TStatement kHodeForOrdre{{.Name = "FakturakontrollImport.HodeForOrdre",
                                .SQL = "select min(Fkh_Id) from Fakturakontrollhode where Fkh_Or_ID = :Or and not Fkh_ErBestilling",
                                .Params = {{"Or", TParamType::Integer}}}};
// min() yields one row even when nothing matches, so a missing control comes back as null, which
// the callers test with isNull(). With several controls the lowest id is taken.
const TStatement kHodeForBestilling{{.Name = "FakturakontrollImport.HodeForBestilling",
                                     .SQL = "select min(Fkh_Id) from Fakturakontrollhode where Fkh_Or_ID = :Or",
                                     .Params = {{"Or", TParamType::Integer}}}};
// Used by ImportE2b only after the search by purchase order number has found nothing.
const TStatement kHodeForFakturanr{{.Name = "FakturakontrollImport.HodeForFakturanr",
                                    .SQL = "select min(Fkh_Id) from Fakturakontrollhode where Fkh_Fakturanr = :Fnr",
                                    .Params = {{"Fnr", TParamType::Integer}}}};
// Cast to text because the number is only shown in ImportEdi's question about accumulating.
const TStatement kFakturanr{{.Name = "FakturakontrollImport.Fakturanr",
                             .SQL = "select Fkh_Fakturanr::text from Fakturakontrollhode where Fkh_Id = :Id",
                             .Params = {{"Id", TParamType::Integer}}}};
// A control read again takes the kind of the document (0 order, 1 confirmation, 2 invoice).
const TStatement kSettType{{.Name = "FakturakontrollImport.SettType", .SQL = "select dbo.SettFakturakontrollType(:Id, :Type)",
                            .Params = {{"Id", TParamType::Integer}, {"Type", TParamType::Integer}}}};
// Same function as kSettType with the kind fixed at 2, since ImportE2b treats each of its
// documents as an invoice.
const TStatement kSettTypeFaktura{{.Name = "FakturakontrollImport.SettTypeFaktura", .SQL = "select dbo.SettFakturakontrollType(:Id, 2)",
                                   .Params = {{"Id", TParamType::Integer}}}};

// The values a head takes from a document; the amounts are added to the stored ones when
// the document is accumulated into a control read before.
const TStatement kSettHode{{.Name = "FakturakontrollImport.SettHode", .SQL = R"(update Fakturakontrollhode set
    Fkh_Or_ID = :Or, Fkh_ErBestilling = cast(:Best as boolean),
    Fkh_Eier_Ik_Ku_ID = coalesce(Fkh_Eier_Ik_Ku_ID, :Eier), Fkh_Til_Ik_Ku_ID = :Til,
    Fkh_Fakturanr = :Fnr, Fkh_Fakturadato = :Fdato, Fkh_Mvaberegnes = cast(:Mvab as boolean),
    Fkh_BestiltTotal = case when cast(:HarOrdre as boolean) then :Bestilt else Fkh_BestiltTotal end,
    Fkh_LevertTotal = case when cast(:HarOrdre as boolean) and not cast(:Best as boolean) then :Levert else Fkh_LevertTotal end,
    Fkh_Fakturatotal = case when cast(:MedTotal as boolean)
                            then case when cast(:Akk as boolean) then coalesce(Fkh_Fakturatotal, 0) else 0 end + cast(:Total as numeric)
                            else Fkh_Fakturatotal end,
    Fkh_Mvasats = :Sats, Fkh_VaarRef = :Vaar, Fkh_DeresRef = :Deres, Fkh_Forfallsdato = :Forfall, Fkh_LevDato = :Lev,
    Fkh_Frakt = case when cast(:Belop as boolean) then case when cast(:Akk as boolean) then coalesce(Fkh_Frakt, 0) else 0 end + cast(:Frakt as numeric) else Fkh_Frakt end,
    Fkh_Gebyr = case when cast(:Belop as boolean) then case when cast(:Akk as boolean) then coalesce(Fkh_Gebyr, 0) else 0 end + cast(:Gebyr as numeric) else Fkh_Gebyr end,
    Fkh_RabattSum = case when cast(:Belop as boolean) then case when cast(:Akk as boolean) then coalesce(Fkh_RabattSum, 0) else 0 end + cast(:Rabatt as numeric) else Fkh_RabattSum end,
    Fkh_MvaGrunnlag = case when cast(:Belop as boolean) then case when cast(:Akk as boolean) then coalesce(Fkh_MvaGrunnlag, 0) else 0 end + cast(:Grunnlag as numeric) else Fkh_MvaGrunnlag end,
    Fkh_SumMva = case when cast(:Belop as boolean) then case when cast(:Akk as boolean) then coalesce(Fkh_SumMva, 0) else 0 end + cast(:SumMva as numeric) else Fkh_SumMva end,
    Fkh_Oreavrunding = case when cast(:Belop as boolean) then case when cast(:Akk as boolean) then coalesce(Fkh_Oreavrunding, 0) else 0 end + cast(:Avrunding as numeric) else Fkh_Oreavrunding end,
    Fkh_ZOD = coalesce(:Zod, Fkh_ZOD),
    Fkh_UpdBruker = current_user, Fkh_UpdDato = localtimestamp
  where Fkh_Id = :Id)",
                            .Params = {{"Id", TParamType::Integer},      {"Or", TParamType::Integer},        {"Best", TParamType::Boolean},
                                       {"Eier", TParamType::Integer},    {"Til", TParamType::Integer},       {"Fnr", TParamType::Integer},
                                       {"Fdato", TParamType::Timestamp}, {"Mvab", TParamType::Boolean},      {"HarOrdre", TParamType::Boolean},
                                       {"Bestilt", TParamType::Decimal}, {"Levert", TParamType::Decimal},    {"MedTotal", TParamType::Boolean},
                                       {"Akk", TParamType::Boolean},     {"Total", TParamType::Decimal},     {"Sats", TParamType::Decimal},
                                       {"Vaar", TParamType::Text},       {"Deres", TParamType::Text},        {"Forfall", TParamType::Timestamp},
                                       {"Lev", TParamType::Timestamp},   {"Belop", TParamType::Boolean},     {"Frakt", TParamType::Decimal},
                                       {"Gebyr", TParamType::Decimal},   {"Rabatt", TParamType::Decimal},    {"Grunnlag", TParamType::Decimal},
                                       {"SumMva", TParamType::Decimal},  {"Avrunding", TParamType::Decimal}, {"Zod", TParamType::Text}}}};

// Writes only what identifies the control; the caller runs kSettHode on the same id straight
// afterwards to fill in the rest. The id must be fetched beforehand, as it is not generated here.
const TStatement kNyttHode{{.Name = "FakturakontrollImport.NyttHode",
                            .SQL = R"(insert into Fakturakontrollhode (Fkh_Id, Fkh_Or_ID, Fkh_Status, Fkh_An_ID, Fkh_ErBestilling,
    Fkh_InsBruker) values (:Id, :Or, :Status, :An, cast(:Best as boolean), current_user))",
                            .Params = {{"Id", TParamType::Integer},
                                       {"Or", TParamType::Integer},
                                       {"Status", TParamType::Integer},
                                       {"An", TParamType::Text},
                                       {"Best", TParamType::Boolean}}}};

// Overwrites each listed column, so a value that should survive must have been read by
// TLinje::Load first. Fkl_FaktSum is derived here, with null counted as 0 and four decimals kept:
// quantity 2.5 at price 1.23456 gives 3.0864.
const TStatement kSettLinje{{.Name = "FakturakontrollImport.SettLinje", .SQL = R"(update FakturaKontrollLinje set
    Fkl_Va_ID = :Va, Fkl_EdiVarenr = :Edi, Fkl_Navn = :Navn, Fkl_BestAnt = :BestAnt, Fkl_BekrAnt = :BekrAnt,
    Fkl_MottAnt = :MottAnt, Fkl_FaktAnt = :FaktAnt, Fkl_BestPris = :BestPris, Fkl_FaktPris = :FaktPris,
    Fkl_FaktSum = round(coalesce(cast(:FaktAnt as numeric), 0) * coalesce(cast(:FaktPris as numeric), 0), 4),
    Fkl_MvaSats = :Sats, Fkl_OL_ID = :Ol, Fkl_Ol_Or_ID = :OlOr
  where Fkl_Id = :Id)",
                             .Params = {{"Va", TParamType::Text},         {"Edi", TParamType::Text},          {"Navn", TParamType::Text},
                                        {"BestAnt", TParamType::Decimal}, {"BekrAnt", TParamType::Decimal},   {"MottAnt", TParamType::Decimal},
                                        {"FaktAnt", TParamType::Decimal}, {"BestPris", TParamType::Decimal},  {"FaktPris", TParamType::Decimal},
                                        {"Sats", TParamType::Decimal},    {"Ol", TParamType::Integer},        {"OlOr", TParamType::Integer},
                                        {"Id", TParamType::Integer}}}};

// Creates a bare line holding only its control's id; TLinje::Save fills it at once with
// kSettLinje.
const TStatement kNyLinje{{.Name = "FakturakontrollImport.NyLinje",
                           .SQL = "insert into FakturaKontrollLinje (Fkl_Fkh_Id) values (:Fkh) returning Fkl_Id",
                           .Params = {{"Fkh", TParamType::Integer}}}};
const TStatement kLinje{{.Name = "FakturakontrollImport.Linje", .SQL = "select * from FakturaKontrollLinje where Fkl_Id = :Id",
                         .Params = {{"Id", TParamType::Integer}}}};

// The line of a control by article, by EDI article number, by order line; a line that an
// earlier line of the same document wrote is not found again (two lines of one article stay
// two lines).
TStatementDecl LinjeMed(const char* name, const char* column, TParamType type)
{
    // The column name is put into the SQL text because a name cannot be a bound parameter; it
    // comes from the literals below, while the searched value stays bound as :V. With an empty
    // :Brukt, "<> all" holds for every row, so the first line of a document has nothing excluded.
    // A null Fkl_Ol_Or_ID matches order number 0.
    return {.Name = QString::fromLatin1(name),
            .SQL = QStringLiteral("select min(Fkl_Id) from FakturaKontrollLinje where Fkl_Fkh_Id = :Fkh "
                                  "and coalesce(Fkl_Ol_Or_ID, 0) = :Or and %1 = :V and Fkl_Id <> all(cast(:Brukt as integer[]))")
                       .arg(QLatin1String(column)),
            .Params = {{"Fkh", TParamType::Integer}, {"Or", TParamType::Integer}, {"V", type}, {"Brukt", TParamType::IntegerArray}}};
}
const TStatement kLinjeMedVare{LinjeMed("FakturakontrollImport.LinjeMedVare", "Fkl_Va_ID", TParamType::Text)};
// Fkl_EdiVarenr holds the EAN, or the alias when the document gave no EAN, so FindLine uses this
// one statement for both.
const TStatement kLinjeMedEdi{LinjeMed("FakturakontrollImport.LinjeMedEdi", "Fkl_EdiVarenr", TParamType::Text)};
const TStatement kLinjeMedOrdrelinje{LinjeMed("FakturakontrollImport.LinjeMedOrdrelinje", "Fkl_OL_ID", TParamType::Integer)};

// The lines of one article on an order.
const TStatement kOrdreLinje{{.Name = "FakturakontrollImport.OrdreLinje",
                              .SQL = R"(select min(l.Ol_Va_ID) as Ol_Va_ID, min(l.Ol_Navn) as Ol_Navn, sum(l.Ol_Bestilt) as Ol_Bestilt,
       sum(l.Ol_Levert) as Ol_Levert, max(l.Ol_Pris) as Ol_Pris
  from Ordrelinje l where l.Ol_Or_ID = :Or and l.Ol_Va_ID = :Va having count(*) > 0)",
                              .Params = {{"Or", TParamType::Integer}, {"Va", TParamType::Text}}}};

// The lines of an order of the article an alias of a kind names (both quantities given).
const TStatement kOrdreAlias{{.Name = "FakturakontrollImport.OrdreAlias",
                              .SQL = R"(select l.Ol_Va_ID, min(l.Ol_Navn) as Ol_Navn, sum(l.Ol_Bestilt) as Ol_Bestilt,
       sum(l.Ol_Levert) as Ol_Levert, max(l.Ol_Pris) as Ol_Pris
  from Ordrelinje l join Varealias r on r.Vr_Va_ID = l.Ol_Va_ID
 where l.Ol_Or_ID = :Or and r.Vr_ID = :Vr and replace(r.Vr_Navn, ' ', '') = :Type
   and coalesce(l.Ol_Bestilt, 0) <> 0 and coalesce(l.Ol_Levert, 0) <> 0
 group by l.Ol_Va_ID order by l.Ol_Va_ID limit 1)",
                              .Params = {{"Or", TParamType::Integer}, {"Vr", TParamType::Text}, {"Type", TParamType::Text}}}};

// The articles an EAN alias names.
const TStatement kEanArtikler{{.Name = "FakturakontrollImport.EanArtikler", .SQL = R"(select v.Va_ID, v.Va_Navn, r.Vr_ID, r.Vr_Navn
  from Vare v join Varealias r on r.Vr_Va_ID = v.Va_ID
 where r.Vr_ID = :Vr and r.Vr_Navn like 'EAN%' order by v.Va_ID)",
                               .Params = {{"Vr", TParamType::Text}}}};

// The purchase order's articles by their EAN aliases.
const TStatement kBestillingAlias{{.Name = "FakturakontrollImport.BestillingAlias",
                                   .SQL = R"(select a.Va_ID, a.Bestilt, a.Levert, a.Pris, r.Vr_ID
  from dbo.FakturakontrollOrdreArtikler(:Or, true) a
  join Varealias r on r.Vr_Va_ID = a.Va_ID and replace(r.Vr_Navn, ' ', '') = 'EAN13')",
                                   .Params = {{"Or", TParamType::Integer}}}};

// One import of a file at a time.
const TStatement kLaas{{.Name = "FakturakontrollImport.Laas", .SQL = "select pg_advisory_xact_lock(hashtext('FakturakontrollImport'))"}};
const TStatement kNyFil{{.Name = "FakturakontrollImport.NyFil",
                         .SQL = "insert into FakturakontrollFil (Fkf_Fkh_Id, Fkf_FilNavn, Fkf_Fakturanummer, Fkf_ZOD) "
                                "values (:Fkh, :Fil, :Fnr, :Zod)",
                         .Params = {{"Fkh", TParamType::Integer}, {"Fil", TParamType::Text}, {"Fnr", TParamType::Integer}, {"Zod", TParamType::Text}}}};
// Whether the order's supplier has the environmental fee inside the price (or none is known).
const TStatement kMiljogebyrInkludert{{.Name = "FakturakontrollImport.MiljogebyrInkludert",
                                       .SQL = "select coalesce((select l.Le_MiljogebyrInkludert <> 0 from Ordre o "
                                              "join Leverandor l on l.Le_ID = o.Or_Le_ID where o.Or_ID = :Or), true)",
                                       .Params = {{"Or", TParamType::Integer}}}};
// Nulls count as 0: an ordered price of 100 with a Va_DiverseKost of 4 becomes 96. A line whose
// article is not found in Vare is not joined and keeps its price. The statement subtracts from the
// stored value, so it must run once for each time ImportEdi writes the price anew.
const TStatement kTrekkDiverseKost{{.Name = "FakturakontrollImport.TrekkDiverseKost",
                                    .SQL = "update FakturaKontrollLinje k set Fkl_BestPris = coalesce(k.Fkl_BestPris, 0) - coalesce(v.Va_DiverseKost, 0) "
                                           "from Vare v where v.Va_ID = k.Fkl_Va_ID and k.Fkl_Id = any(cast(:Ids as integer[]))",
                                    .Params = {{"Ids", TParamType::IntegerArray}}}};

// The line of a control a document line updates: by article, EAN, supplier number, order
// line, in that order.
int FindLine(int fkh, const TOrderline& l, int orId, bool withAlias, const QList<int>& used)
{
    // The control, the order number and the excluded lines are the same for every attempt; only
    // the searched value V changes.
    const QVariantHash base = {{QStringLiteral("Fkh"), fkh}, {QStringLiteral("Or"), orId},
                               {QStringLiteral("Brukt"), QVariant::fromValue(used)}};
    const auto find = [&](const TStatement& statement, const QVariant& value) {
        QVariantHash p = base;
        p.insert(QStringLiteral("V"), value);
        return statement.Value(p);
    };
    // Starts as null, and each later attempt runs only while it is still null, so the most
    // specific match wins.
    QVariant id;
    if (!l.Ol_Va_ID.isEmpty())
        id = find(kLinjeMedVare, l.Ol_Va_ID);
    if (id.isNull() && !l.Ol_Va_EAN_ID.isEmpty())
        id = find(kLinjeMedEdi, l.Ol_Va_EAN_ID);
    // ImportEdi passes true and ImportE2b false, so a purchase order line is never matched on its
    // alias number.
    if (id.isNull() && withAlias && !l.Ol_Va_Alias_ID.isEmpty())
        id = find(kLinjeMedEdi, l.Ol_Va_Alias_ID);
    // An Ol_ID of 0 means the document named no order line, so there is nothing to search for.
    if (id.isNull() && l.Ol_ID != 0)
        id = find(kLinjeMedOrdrelinje, l.Ol_ID);
    // 0 stands for "not found", which is also the Id of a TLinje that has no row yet; callers
    // therefore skip Load and let Save insert the line.
    return id.isNull() ? 0 : id.toInt();
}

// A control line's values while a document line is copied into it.
struct TLinje {
    // 0 until the line has a row; Save then inserts one and keeps its id here.
    int Id = 0;
    // Kept as variants so that a value never set stays null and is stored as NULL, distinct from 0
    // or an empty text.
    QVariant Va, Edi, Navn, BestAnt, BekrAnt, MottAnt, FaktAnt, BestPris, FaktPris, Sats, Ol, OlOr;

    // Reads each column that Save writes back, so whatever the document leaves untouched keeps its
    // stored value. The id must belong to an existing row, as an empty result is not checked for;
    // FindLine's ids meet this because they were just read in the same transaction.
    void Load(int id)
    {
        Id = id;
        auto d = kLinje.Open({{QStringLiteral("Id"), id}});
        const auto f = [&](const char* name) { return d->FieldByName(QLatin1String(name))->Value(); };
        Va = f("Fkl_Va_ID");
        Edi = f("Fkl_EdiVarenr");
        Navn = f("Fkl_Navn");
        BestAnt = f("Fkl_BestAnt");
        BekrAnt = f("Fkl_BekrAnt");
        MottAnt = f("Fkl_MottAnt");
        FaktAnt = f("Fkl_FaktAnt");
        BestPris = f("Fkl_BestPris");
        FaktPris = f("Fkl_FaktPris");
        Sats = f("Fkl_MvaSats");
        Ol = f("Fkl_OL_ID");
        OlOr = f("Fkl_Ol_Or_ID");
    }
    // Blanks count as no article, so a stored value of only spaces still lets the importers look
    // one up.
    bool VaBlank() const { return Va.isNull() || Va.toString().trimmed().isEmpty(); }
    void Save(int fkh)
    {
        // The row must exist before the update, which finds it by id. Id is kept afterwards
        // because the importers add it to their list of written lines.
        if (Id == 0)
            Id = kNyLinje.Value({{QStringLiteral("Fkh"), fkh}}).toInt();
        kSettLinje.Exec(
            {{QStringLiteral("Va"), Va}, {QStringLiteral("Edi"), Edi}, {QStringLiteral("Navn"), Navn},
              {QStringLiteral("BestAnt"), BestAnt}, {QStringLiteral("BekrAnt"), BekrAnt}, {QStringLiteral("MottAnt"), MottAnt},
              {QStringLiteral("FaktAnt"), FaktAnt}, {QStringLiteral("BestPris"), BestPris}, {QStringLiteral("FaktPris"), FaktPris},
              {QStringLiteral("Sats"), Sats}, {QStringLiteral("Ol"), Ol}, {QStringLiteral("OlOr"), OlOr}, {QStringLiteral("Id"), Id}});
    }
};

// Used only when the user chose to accumulate: a stored quantity of 4 and a document quantity of 6
// give 10.
QVariant Added(const QVariant& stored, TCurrency v)
{
    return Money(TCurrency::FromVariant(stored) + v);
}

// The first article of an EAN alias into the line.
void EanLookup(TLinje& k, const QString& ean)
{
    // A line without an EAN is left as it is, with no search on an empty alias.
    if (ean.isEmpty())
        return;
    auto d = kEanArtikler.Open({{QStringLiteral("Vr"), ean}});
    // An unknown EAN keeps the article and name the line already had.
    if (d->IsEmpty())
        return;
    // The rows are ordered by Va_ID, so where several articles share the EAN the one sorted first
    // is taken without asking. ImportE2b asks the user instead when it looks up a line that has no
    // article yet.
    k.Va = d->FieldByName(QStringLiteral("Va_ID"))->Value();
    k.Navn = d->FieldByName(QStringLiteral("Va_Navn"))->Value();
}

} // namespace

// The backup folder is trimmed, so a value of only spaces counts as none and no move is offered.
// Hooks may be left unset; each is tested before it is called.
TFakturakontrollImport::TFakturakontrollImport(const QString& backupFolder, TFakturakontrollImportHooks hooks)
    : FBackup(backupFolder.trimmed()), FHooks(std::move(hooks))
{
    // Read once here and reused for the heads this object creates; if it is empty, Text() stores
    // NULL.
    FAnId = kAnsattForBruker.Value().toString();
}

// Puts exactly one slash between the parts whatever either side brings: "inn//" and "/a.edi" give
// "inn/a.edi". An empty folder gives the bare name.
QString TFakturakontrollImport::JoinPath(const QString& folder, const QString& name)
{
    QString f = folder;
    while (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\')))
        f.chop(1);
    QString n = name;
    while (n.startsWith(QLatin1Char('/')) || n.startsWith(QLatin1Char('\\')))
        n.remove(0, 1);
    return f.isEmpty() ? n : f + QLatin1Char('/') + n;
}

// A missing file is reported to the user and gives false. A failure to parse or store is raised
// with the file name in its text, and EAbort passes through unchanged so that a cancelled import
// is not reported as a read error. True is returned only after the commit.
bool TFakturakontrollImport::ReadFile(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile()) {
        ShowError(QStringLiteral("Filen %1 finnes ikke.").arg(fileName));
        return false;
    }
    // An empty text clears the status line.
    const auto status = [this](const QString& t) {
        if (FHooks.Status)
            FHooks.Status(t);
    };
    // Only the last extension counts, in any letter case: "A.XML" is read as E2B, while
    // "a.xml.edi" goes to the EDI reader. The choice also decides which importer runs.
    const bool e2b = QFileInfo(fileName).suffix().toLower() == QLatin1String("xml");
    status(QStringLiteral("Leser fil: ") + fileName + QStringLiteral("..."));
    // Both readers are declared outside the try block because the documents stay inside them and
    // are used through a reference until the end of the method.
    TEDIData edi;
    TE2BData e2bData;
    try {
        if (e2b) {
            // A file the reader stops in is refused whole rather than imported in part.
            if (!e2bData.ParseE2BFileToOrder(fileName))
                throw Exception(e2bData.LastError());
        } else {
            // Suppliers end each segment with a line break; the break is no part of the next
            // segment's tag.
            edi.ParseFile(fileName);
        }
    } catch (const EAbort&) {
        // Must come before the general handler, which would wrap the cancel in an ordinary read
        // error.
        throw;
    } catch (const std::exception& e) {
        // Cleared by hand here because the scope guard that does so for later failures does not
        // exist yet.
        status(QString());
        throw Exception(QStringLiteral("Filen %1 ble ikke lest inn: %2").arg(fileName, ExceptionMessage(e)));
    }
    // Not const: ImportE2b may fill in a missing order or invoice number, and the file records
    // written further down use the changed invoice number.
    TOrders& docs = e2b ? e2bData.E2BOrders : edi.EdiOrders;
    FPurchaseOrderMode = e2b;

    status(QStringLiteral("Lagrer data fra %1...").arg(fileName));
    // Counts one step for each line and one for each document's head, matching the ProgressStep
    // calls in the importers. Documents of 3 and 5 lines give 4 + 6 = 10 steps; a new step in an
    // importer must be counted here too.
    int steps = 0;
    for (const auto& d : docs)
        steps += d->Count() + 1;
    if (FHooks.ProgressStart)
        FHooks.ProgressStart(steps);
    // Runs on every way out from here on, including exceptions, so the progress display is always
    // closed and the status cleared.
    const auto done = qScopeGuard([&] {
        if (FHooks.ProgressEnd)
            FHooks.ProgressEnd();
        status(QString());
    });

    // Rolling back the database does not undo changes to members, so the list is copied here and
    // put back by both handlers below.
    const QList<int> importedBefore = FImportedIds;
    // One transaction covers all documents and the file records, so a failure in the second
    // document also undoes the first. It must be open before the lock is taken, because an
    // advisory transaction lock is held only until its transaction ends.
    TScopedTransaction tx(Main());
    try {
        // One import of a file at a time: two users reading files for one order do not
        // make two controls of it.
        kLaas.Exec();
        for (int i = 0; i < int(docs.size()); ++i) {
            TOrder& doc = *docs[size_t(i)];
            if (e2b) {
                ImportE2b(doc, i);
            } else {
                // A fresh list for each document: a second document in the file may update lines
                // the first one wrote, while two lines of the same document may not share one.
                QList<int> written;
                ImportEdi(doc, i, written);
                ReduceByMiscCost(doc.Or_ID(), written);
            }
        }
        // The move comes before the file records, which store where the file ends up, and before
        // the commit, so that a failed move throws and nothing is imported.
        FLastPath = fileName;
        if (!FBackup.isEmpty())
            FLastPath = MoveToBackup(fileName);
        for (const auto& d : docs)
            kNyFil.Exec({{QStringLiteral("Fkh"), FCurrent}, {QStringLiteral("Fil"), FLastPath},
                  {QStringLiteral("Fnr"), d->Or_Fakturanummer}, {QStringLiteral("Zod"), Text(d->Or_ZOD)}});
        // The file may already lie in the backup folder when the commit fails. It is then moved
        // back, since the database holds nothing of it and the user must be able to read it again
        // from its old place.
        try {
            tx.Commit();
        } catch (...) {
            if (FLastPath != fileName)
                QFile::rename(FLastPath, fileName);
            throw;
        }
    } catch (const EAbort&) {
        FImportedIds = importedBefore;
        throw;
    } catch (const std::exception& e) {
        FImportedIds = importedBefore;
        throw Exception(QStringLiteral("Filen %1 ble ikke lest inn: %2").arg(fileName, ExceptionMessage(e)));
    }
    return true;
}

// Returns the path where the file lies afterwards, which is the old one when it was not moved.
QString TFakturakontrollImport::MoveToBackup(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString target = JoinPath(FBackup, info.fileName());
    // No question is asked when the file is already in the backup folder or a file of that name
    // exists there; the import goes on with the file left in place.
    if (QDir(FBackup).absolutePath() == info.absoluteDir().absolutePath() || QFileInfo::exists(target))
        return fileName;
    // A no keeps the import; only the file stays where it was.
    if (!Confirm(QStringLiteral("Filen er lest inn. Vil du flytte den til \"Backup\" mappen?")))
        return fileName;
    // Thrown while the transaction is still open, so a move the user asked for but that failed
    // undoes the whole import.
    if (!QFile::rename(fileName, target))
        throw Exception(QStringLiteral("Kunne ikke flytte filen %1 til katalog %2, kontroller at du har tilgang og at katalogen finnes.")
                            .arg(info.fileName(), FBackup));
    return target;
}

// Finds the control made before of the same sales order or creates one, sets its head, then
// updates or adds a line for each document line. writtenLines serves both ways: FindLine skips the
// ids in it, and the caller uses it afterwards to adjust the ordered prices. docIndex only serves
// to number lines that lack an order line id.
void TFakturakontrollImport::ImportEdi(TOrder& doc, int docIndex, QList<int>& writtenLines)
{
    const int orId = doc.Or_ID();
    const int kind = Kind(doc.EdiOrderType);
    auto order = kOrdreHode.Open({{QStringLiteral("Or"), orId}, {QStringLiteral("Best"), false}});
    const bool haveOrder = !order->IsEmpty();

    // Can only become true when an earlier control is found; a new control takes the document's
    // values as they are.
    bool accumulate = false;
    QVariant existing;
    // Documents without an order number are not looked up, so each gets a control of its own
    // rather than being merged with others.
    if (orId > 0)
        existing = kHodeForOrdre.Value({{QStringLiteral("Or"), orId}});
    int id = 0;
    if (!existing.isNull()) {
        id = existing.toInt();
        const QString fnr = kFakturanr.Value({{QStringLiteral("Id"), id}}).toString();
        // The answer governs only amounts and quantities; the earlier control is reused either
        // way. With a stored freight of 100 and 50 in the document, yes gives 150 and no gives 50.
        accumulate = Confirm(QStringLiteral("Det er lest inn en faktura med fakturanr. %1 for ordrenr %2 tidligere. Denne filen har "
                                            "fakturanummer %3. Skal beløp og antall akkumuleres?")
                                 .arg(fnr)
                                 .arg(orId)
                                 .arg(doc.Or_Fakturanummer));
        // Done whatever the answer was, since the control now shows the kind of the latest
        // document.
        kSettType.Value({{QStringLiteral("Id"), id}, {QStringLiteral("Type"), kind}});
    } else {
        id = kNyttFkhId.Value().toInt();
        kNyttHode.Exec({{QStringLiteral("Id"), id}, {QStringLiteral("Or"), orId}, {QStringLiteral("Status"), kind},
                                              {QStringLiteral("An"), Text(FAnId)}, {QStringLiteral("Best"), false}});
    }
    // The owner falls back to the recipient when the document names none. kSettHode writes it only
    // if the head has no owner yet, so reading another document does not change it.
    const int eier = doc.Or_Eier_Ik_Ku_ID != 0 ? doc.Or_Eier_Ik_Ku_ID : doc.Or_Til_Ik_Ku_ID;
    // HarOrdre guards the ordered and delivered totals, so an unknown order leaves the stored ones
    // alone instead of clearing them with the nulls passed here. MedTotal is false for kind 0: a
    // plain order does not touch the invoice total.
    kSettHode.Exec(
         {{QStringLiteral("Id"), id}, {QStringLiteral("Or"), orId}, {QStringLiteral("Best"), false},
          {QStringLiteral("Eier"), eier}, {QStringLiteral("Til"), doc.Or_Til_Ik_Ku_ID}, {QStringLiteral("Fnr"), doc.Or_Fakturanummer},
          {QStringLiteral("Fdato"), Date(doc.Or_Fakturadato)}, {QStringLiteral("Mvab"), doc.Or_MvaBeregnes()},
          {QStringLiteral("HarOrdre"), haveOrder},
          {QStringLiteral("Bestilt"), haveOrder ? order->FieldByName(QStringLiteral("SumBestiltInklMva"))->Value() : QVariant()},
          {QStringLiteral("Levert"), haveOrder ? order->FieldByName(QStringLiteral("SumLevertEksMva"))->Value() : QVariant()},
          {QStringLiteral("MedTotal"), kind != 0}, {QStringLiteral("Akk"), accumulate},
          {QStringLiteral("Total"), Money(doc.Or_OrdresumInkMva())}, {QStringLiteral("Sats"), Money(doc.Or_MvaSats())},
          {QStringLiteral("Vaar"), Text(doc.Or_VaarRef)}, {QStringLiteral("Deres"), Text(doc.Or_DeresRef)},
          {QStringLiteral("Forfall"), Date(doc.Or_Forfallsdato)}, {QStringLiteral("Lev"), Date(doc.Or_LevDato)},
          {QStringLiteral("Belop"), true}, {QStringLiteral("Frakt"), Money(doc.Or_Porto)}, {QStringLiteral("Gebyr"), Money(doc.Or_Gebyr)},
          {QStringLiteral("Rabatt"), Money(doc.Or_Rabatt)}, {QStringLiteral("Grunnlag"), Money(doc.Or_Ordresum())},
          {QStringLiteral("SumMva"), Money(doc.Or_SumMva)}, {QStringLiteral("Avrunding"), Money(doc.Or_Oreavrunding)},
          {QStringLiteral("Zod"), Text(doc.Or_ZOD)}});
    FCurrent = id;
    // Two documents of one file can belong to the same control, which is then listed once.
    if (!FImportedIds.contains(id))
        FImportedIds << id;

    for (int li = 0; li < doc.Count(); ++li) {
        TOrderline& l = doc.Items(li);
        TLinje k;
        // FindLine's 0 is false here, so an unmatched line starts empty and Save inserts it.
        if (const int found = FindLine(id, l, l.Ol_Or_ID, true, writtenLines))
            k.Load(found);
        // Without an order line id the line is numbered by position: the third line (li 2) of the
        // second document (docIndex 1) with 3 lines gets 3 * 1 + 2 = 5.
        k.Ol = l.Ol_ID != 0 ? l.Ol_ID : doc.Count() * docIndex + li;
        k.OlOr = l.Ol_Or_ID;
        // An article already stored on the line is kept at this point; a match on the order below
        // may still replace it.
        if (k.VaBlank()) {
            if (!l.Ol_Va_ID.isEmpty())
                k.Va = l.Ol_Va_ID;
            else
                EanLookup(k, l.Ol_Va_EAN_ID);
        }
        // The EAN goes before the alias, in the same order as FindLine searches this column when a
        // later document is read.
        k.Edi = Text(!l.Ol_Va_EAN_ID.isEmpty() ? l.Ol_Va_EAN_ID : l.Ol_Va_Alias_ID);
        // The document's own name replaces the stored one here, whereas ImportE2b uses it only to
        // fill an empty name.
        if (!l.Ol_Navn.isEmpty())
            k.Navn = l.Ol_Navn;

        // Looks for the ordered goods in up to three ways: by article number on the line's own
        // order, then on the document's order by EAN alias, then by supplier number. A later
        // attempt runs only when the one before gave no row.
        std::unique_ptr<TDataSet> row;
        if (!l.Ol_Va_ID.isEmpty())
            row = kOrdreLinje.Open({{QStringLiteral("Or"), l.Ol_Or_ID}, {QStringLiteral("Va"), l.Ol_Va_ID}});
        if ((!row || row->IsEmpty()) && orId != 0) {
            row = kOrdreAlias.Open(
                       {{QStringLiteral("Or"), orId}, {QStringLiteral("Vr"), l.Ol_Va_EAN_ID}, {QStringLiteral("Type"), QStringLiteral("EAN13")}});
            if (row->IsEmpty())
                row = kOrdreAlias.Open({{QStringLiteral("Or"), orId}, {QStringLiteral("Vr"), l.Ol_Va_Alias_ID},
                                                              {QStringLiteral("Type"), QStringLiteral("LEVNR")}});
            // A match through an alias takes the order's name for the goods in place of the
            // supplier's.
            if (!row->IsEmpty())
                k.Navn = row->FieldByName(QStringLiteral("Ol_Navn"))->Value();
        }
        // Several order lines of one article arrive as one row with summed quantities and the
        // highest price: 4 at 10 and 6 at 12 give 10 ordered at 12.
        if (row && !row->IsEmpty()) {
            k.Va = row->FieldByName(QStringLiteral("Ol_Va_ID"))->Value();
            k.BestAnt = Money(Cur(*row, "Ol_Bestilt"));
            k.MottAnt = Money(Cur(*row, "Ol_Levert"));
            k.BestPris = Money(Cur(*row, "Ol_Pris"));
        } else {
            // Goods not found on the order get explicit zeros, which also replace values loaded
            // from an earlier reading, so the line shows up as invoiced but not ordered.
            k.BestAnt = k.MottAnt = k.BestPris = Money(TCurrency());
            if (k.VaBlank() && l.Ol_Va_ID.isEmpty())
                EanLookup(k, l.Ol_Va_EAN_ID);
        }
        // Only the confirmed and invoiced quantities accumulate. Ordered and received were set
        // afresh from the order above, and adding those would count them twice.
        k.BekrAnt = accumulate ? Added(k.BekrAnt, l.Ol_Bekreftet()) : Money(l.Ol_Bekreftet());
        k.FaktAnt = accumulate ? Added(k.FaktAnt, l.Ol_Levert()) : Money(l.Ol_Levert());
        // Price and VAT rate are replaced even when quantities accumulate, so the last document
        // read decides them.
        k.FaktPris = Money(l.Ol_Pris());
        k.Sats = Money(l.Ol_Mvasats());
        k.Save(id);
        // Must follow Save, which gives a new line its id.
        writtenLines << k.Id;
        if (FHooks.ProgressStep)
            FHooks.ProgressStep();
    }
    // The extra step for the head, counted in ReadFile's total.
    if (FHooks.ProgressStep)
        FHooks.ProgressStep();
}

void TFakturakontrollImport::ReduceByMiscCost(int orId, const QList<int>& lines)
{
    // A document without lines has no price to adjust, so the supplier is not looked up.
    if (lines.isEmpty())
        return;
    // A supplier who charges the environmental fee inside the price (or an order without a
    // known supplier) has it taken off the ordered price of the lines just read from the order.
    const bool included = kMiljogebyrInkludert.Value({{QStringLiteral("Or"), orId}}).toBool();
    if (!included)
        return;
    kTrekkDiverseKost.Exec({{QStringLiteral("Ids"), QVariant::fromValue(lines)}});
}

// Works on purchase orders and never asks about accumulating: quantities and the invoice total
// replace the stored ones, so reading the same file twice does not double them. Articles the EAN
// leaves open are settled by the user through PickArticle.
void TFakturakontrollImport::ImportE2b(TOrder& doc, int docIndex)
{
    auto po = kBestillingHode.Open({{QStringLiteral("Or"), doc.Or_ID()}, {QStringLiteral("Fnr"), doc.Or_Fakturanummer}});
    const bool havePo = !po->IsEmpty();
    int id = 0;
    // An earlier control is searched for only when a purchase order was found, first by its number
    // and then by the invoice number. Without a purchase order a new control is made.
    if (havePo) {
        const int poId = po->FieldByName(QStringLiteral("Or_ID"))->AsInteger();
        QVariant existing = kHodeForBestilling.Value({{QStringLiteral("Or"), poId}});
        if (existing.isNull())
            existing = kHodeForFakturanr.Value({{QStringLiteral("Fnr"), doc.Or_Fakturanummer}});
        id = existing.isNull() ? 0 : existing.toInt();
        // Written into the document itself, because the new head, kSettHode and the alias lookup
        // below all read the order number from there.
        if (doc.Or_ID() < 1)
            doc.SetOr_ID(poId);
        // Also changed in the document, so both the head and the file record ReadFile writes later
        // carry the purchase order's invoice number.
        if (doc.Or_Fakturanummer == 0)
            doc.Or_Fakturanummer = po->FieldByName(QStringLiteral("Or_Fakturanummer"))->AsInteger();
    }
    if (id != 0) {
        kSettTypeFaktura.Value({{QStringLiteral("Id"), id}});
    } else {
        id = kNyttFkhId.Value().toInt();
        kNyttHode.Exec({{QStringLiteral("Id"), id}, {QStringLiteral("Or"), doc.Or_ID()}, {QStringLiteral("Status"), 2},
                                              {QStringLiteral("An"), Text(FAnId)}, {QStringLiteral("Best"), true}});
    }
    // Read only now, after a missing order number may have been filled in.
    const int orId = doc.Or_ID();
    const int eier = doc.Or_Eier_Ik_Ku_ID != 0 ? doc.Or_Eier_Ik_Ku_ID : doc.Or_Til_Ik_Ku_ID;
    // Belop is false, so freight, fee, discount, VAT base, VAT sum and rounding keep their stored
    // values and the nulls passed for them are not used. The delivered total is likewise left
    // alone, since kSettHode sets it only for sales orders.
    kSettHode.Exec(
         {{QStringLiteral("Id"), id}, {QStringLiteral("Or"), orId}, {QStringLiteral("Best"), true},
          {QStringLiteral("Eier"), eier}, {QStringLiteral("Til"), doc.Or_Til_Ik_Ku_ID}, {QStringLiteral("Fnr"), doc.Or_Fakturanummer},
          {QStringLiteral("Fdato"), Date(doc.Or_Fakturadato)}, {QStringLiteral("Mvab"), doc.Or_MvaBeregnes()},
          {QStringLiteral("HarOrdre"), havePo},
          {QStringLiteral("Bestilt"), havePo ? po->FieldByName(QStringLiteral("SumBestiltInklMva"))->Value() : QVariant()},
          {QStringLiteral("Levert"), QVariant()}, {QStringLiteral("MedTotal"), true}, {QStringLiteral("Akk"), false},
          {QStringLiteral("Total"), Money(doc.Or_OrdresumInkMva())}, {QStringLiteral("Sats"), Money(doc.Or_MvaSats())},
          {QStringLiteral("Vaar"), Text(doc.Or_VaarRef)}, {QStringLiteral("Deres"), Text(doc.Or_DeresRef)},
          {QStringLiteral("Forfall"), Date(doc.Or_Forfallsdato)}, {QStringLiteral("Lev"), Date(doc.Or_LevDato)},
          {QStringLiteral("Belop"), false}, {QStringLiteral("Frakt"), QVariant()}, {QStringLiteral("Gebyr"), QVariant()},
          {QStringLiteral("Rabatt"), QVariant()}, {QStringLiteral("Grunnlag"), QVariant()}, {QStringLiteral("SumMva"), QVariant()},
          {QStringLiteral("Avrunding"), QVariant()}, {QStringLiteral("Zod"), Text(doc.Or_ZOD)}});
    FCurrent = id;

    // Stays null when there is no order number, and the ordered values of the lines are then not
    // touched. That differs from an opened but empty set, which sets them to zero.
    std::unique_ptr<TDataSet> alias;
    if (orId > 0)
        alias = kBestillingAlias.Open({{QStringLiteral("Or"), orId}});
    QList<int> written;
    for (int li = 0; li < doc.Count(); ++li) {
        TOrderline& l = doc.Items(li);
        TLinje k;
        if (const int found = FindLine(id, l, l.Ol_Or_ID, false, written))
            k.Load(found);
        // Numbered by position as in ImportEdi when the document gives no order line id.
        k.Ol = l.Ol_ID != 0 ? l.Ol_ID : doc.Count() * docIndex + li;
        k.OlOr = l.Ol_Or_ID;
        if (k.VaBlank()) {
            if (!l.Ol_Va_ID.isEmpty()) {
                k.Va = l.Ol_Va_ID;
            } else if (const QString key = !l.Ol_Va_EAN_ID.isEmpty() ? l.Ol_Va_EAN_ID : l.Ol_Va_Alias_ID; !key.isEmpty()) {
                auto matches = kEanArtikler.Open({{QStringLiteral("Vr"), key}});
                // A single match is taken without asking; several are put to the user, and none
                // leaves the article blank.
                if (matches->RecordCount() == 1) {
                    k.Va = matches->FieldByName(QStringLiteral("Va_ID"))->Value();
                    k.Navn = matches->FieldByName(QStringLiteral("Va_Navn"))->Value();
                } else if (matches->RecordCount() > 1) {
                    // Without a PickArticle hook the result is the same as the user choosing
                    // nothing.
                    const std::optional<QString> chosen = FHooks.PickArticle ? FHooks.PickArticle(*matches) : std::nullopt;
                    // Leaving the choice open cancels the whole file, not just this line: the
                    // abort reaches ReadFile before anything is committed.
                    if (!chosen)
                        Abort();
                    // The choice counts only if it is one of the offered articles; finding it also
                    // places the set on the row whose name is read next.
                    if (matches->Locate(QStringLiteral("Va_ID"), *chosen)) {
                        k.Va = *chosen;
                        k.Navn = matches->FieldByName(QStringLiteral("Va_Navn"))->Value();
                    }
                }
            }
        }
        k.Edi = Text(!l.Ol_Va_EAN_ID.isEmpty() ? l.Ol_Va_EAN_ID : l.Ol_Va_Alias_ID);
        // A stored or looked-up name wins here; the document's name only fills an empty one.
        if ((k.Navn.isNull() || k.Navn.toString().isEmpty()) && !l.Ol_Navn.isEmpty())
            k.Navn = l.Ol_Navn;
        // With aliases at hand but none matching this line, neither branch runs and the ordered
        // values stay as loaded, or null on a new line.
        if (alias) {
            if (alias->IsEmpty()) {
                k.BestAnt = k.MottAnt = k.BestPris = Money(TCurrency());
                if (k.VaBlank() && l.Ol_Va_ID.isEmpty())
                    EanLookup(k, l.Ol_Va_EAN_ID);
            } else if (alias->Locate(QStringLiteral("Vr_ID"), l.Ol_Va_EAN_ID) ||
                       (!l.Ol_Va_ID.isEmpty() && alias->Locate(QStringLiteral("Vr_ID"), l.Ol_Va_ID))) {
                // Kept as a field so that null can be told from 0 below.
                const TField* levert = alias->FieldByName(QStringLiteral("Levert"));
                k.BestAnt = Money(Cur(*alias, "Bestilt"));
                // With no delivery recorded on the purchase order, the invoiced quantity counts as
                // received: null and 12 invoiced give 12, while a recorded 0 stays 0.
                k.MottAnt = levert->IsNull() ? Money(l.Ol_Levert()) : Money(levert->AsCurrency());
                k.BestPris = Money(Cur(*alias, "Pris"));
            }
        }
        // Replaced and never added to, in keeping with Akk being false for the head.
        k.BekrAnt = Money(l.Ol_Bekreftet());
        k.FaktAnt = Money(l.Ol_Levert());
        k.FaktPris = Money(l.Ol_Pris());
        k.Sats = Money(l.Ol_Mvasats());
        k.Save(id);
        // Keeps a second line of the same article in this document from matching the line just
        // saved.
        written << k.Id;
        if (FHooks.ProgressStep)
            FHooks.ProgressStep();
    }
    // The step for the head, as in ImportEdi, so the progress ends at ReadFile's total.
    if (FHooks.ProgressStep)
        FHooks.ProgressStep();
}

} // namespace ostrel::receivables
