/*
 * Reads the customer ledger as linked data sets and changes it through database functions. The
 * customer level is master of the item level, which is master of the transactions, which are
 * master of the collection notices; a list in date order hangs on the customer level too. Refresh
 * checks the conditions, binds them and opens the sets from the master down, and the other methods
 * work on the current rows it leaves. A change runs a select on a database function and takes
 * effect on screen when the sets are read again, which ChangeDueDate and ChangeOwner do for the
 * item level and Link leaves to its caller.
 */
#include "reskontromodel.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/statements.h"

namespace {

// Links an item to another (none: the item is unlinked).
const TStatement kKoble{{.Name = "TfrmReskontro2.Koble", .SQL = "select dbo.KobleReskontro(:Re, :Mot)",
                         .Params = {{"Re", TParamType::Integer}, {"Mot", TParamType::Integer}}}};
// The date is bound as a timestamp, so ChangeDueDate turns its plain date into midnight of that
// day.
const TStatement kEndreForfall{{.Name = "TfrmReskontro2.EndreForfall", .SQL = "select dbo.EndreReskontroForfall(:Re, :Dato)",
                                .Params = {{"Re", TParamType::Integer}, {"Dato", TParamType::Timestamp}}}};
const TStatement kEndreEier{{.Name = "TfrmReskontro2.EndreEier", .SQL = "select dbo.EndreReskontroEier(:Re, :Ik)",
                             .Params = {{"Re", TParamType::Integer}, {"Ik", TParamType::Integer}}}};
// The payment batch of a payment's ledger row.
const TStatement kInnbetalingBunt{{.Name = "TfrmReskontro2.InnbetalingBunt", .SQL = "select Il_Ib_Id from Innbetalinglinje where Il_Id = :Il",
                                   .Params = {{"Il", TParamType::Integer}}}};

// Ageing per customer: each item's balance by the days from the due date of its own row to
// the calculation date; an item whose own row is not in range counts as not due.
const char* const kPrKundeSql = R"(select x.re_ku_id, k.ku_navn, sum(x.Saldo) as Saldo, k.Ku_EksternSaldo,
       sum(x.Antall) as AntallTranser,
       sum(case when coalesce(x.Alder, 0) <= 0 then x.Saldo else 0 end) as Ikke_forfalt,
       sum(case when x.Alder between 1 and 10 then x.Saldo else 0 end) as "0_10_dager",
       sum(case when x.Alder between 11 and 30 then x.Saldo else 0 end) as "11_30_dager",
       sum(case when x.Alder between 31 and 60 then x.Saldo else 0 end) as "31_60_dager",
       sum(case when x.Alder > 60 then x.Saldo else 0 end) as Over_60_dager
  from (select r.re_ku_id, r.re_kobling_re_id, sum(r.re_belop) as Saldo, count(*) as Antall,
               max(case when r.re_id = r.re_kobling_re_id
                        then cast(:dato as timestamp)::date - r.re_forfallsdato::date else -99999999 end) as Alder
          from Reskontro r join Kunde k on k.Ku_ID = r.Re_Ku_ID
         where r.re_dato <= cast(:dato as timestamp)
           and (cast(:ku_id as integer) is null or r.re_ku_id = cast(:ku_id as integer))
           and k.Ku_Type in (select t.Verdi from dbo.acf_ListToColumn(:ku_typer) t)
         group by r.re_ku_id, r.re_kobling_re_id
        having cast(:OpenItemsOnly as integer) = 0 or abs(sum(r.re_belop)) > 0.10) x
  join Kunde k on k.Ku_ID = x.re_ku_id
 group by x.re_ku_id, k.ku_navn, k.Ku_EksternSaldo
 order by x.re_ku_id)";

// The order of the cases matters: type 2 is tested first, so a payment of -500 is 'Betaling' while
// a type 0 row of -500 is 'Kreditnota'. Zero and positive amounts of other types fall through to
// 'Faktura'. The text uses the alias r, so a query that takes it in through %1 must call Reskontro
// r.
const char* const kTypeTekst =
    "case when r.re_type = 2 then 'Betaling' when r.re_belop < 0 then 'Kreditnota' else 'Faktura' end";

// Items of a customer; their age runs to today, whatever the calculation date.
const QString kPrKoblingSql = QStringLiteral(R"(select r.re_ku_id, r.re_kobling_re_id, sum(r.re_belop) as Saldo,
       max(case when r.re_id = r.re_kobling_re_id then r.re_belop end) as re_belop,
       max(case when r.re_id = r.re_kobling_re_id then r.re_dato end) as re_dato,
       max(case when r.re_id = r.re_kobling_re_id then r.re_forfallsdato end) as re_forfallsdato,
       max(case when r.re_id = r.re_kobling_re_id then current_date - r.re_forfallsdato::date end) as Alder,
       count(*) as AntallTranser,
       max(case when r.re_id = r.re_kobling_re_id then %1 end) as re_type_tekst
  from Reskontro r
 where r.re_ku_id = :re_ku_id and r.re_dato <= cast(:dato as timestamp)
 group by r.re_ku_id, r.re_kobling_re_id
having cast(:OpenItemsOnly as integer) = 0 or abs(sum(r.re_belop)) > 0.10
 order by r.re_ku_id, r.re_kobling_re_id)").arg(QLatin1String(kTypeTekst));

// The left joins keep a row that has neither order nor payment line. Or_ID can be filled on type 0
// rows and Il_Navn on type 2 rows, and Document() reads the missing Or_ID as nothing to open. The
// test on Or_Or_Id takes an order without a parent or one that is its own parent, so other orders
// carrying the same invoice number do not double the row.
const QString kTransaksjonSql = QStringLiteral(R"(select r.*, %1 as re_type_tekst, o.Or_ID, l.Il_Navn
  from Reskontro r
  left join Ordre o on r.re_type = 0 and o.Or_Fakturanummer = r.re_id and (o.Or_Or_Id is null or o.Or_Or_Id = o.Or_ID)
  left join Innbetalinglinje l on r.re_type = 2 and l.Il_Id = r.re_id
 where r.re_kobling_re_id = :Re_Kobling_Re_ID and r.re_dato <= cast(:dato as timestamp)
 order by r.re_dato, r.re_type, r.re_belop desc)").arg(QLatin1String(kTypeTekst));

// VarselInfo reads like "2 av 3". Without a collection profile the total is replaced by an empty
// text, giving "2 av ", because joining a null with || would make the whole text null. Profile and
// customer are left joined for the same reason: a notice stays in the list when they are not
// found.
const char* const kInkassoSql = R"(select il.Inl_Id, il.Inl_Inh_Id, h.Inh_Beregningsdato, il.Inl_Saldo,
       il.Inl_VarselNr || ' av ' || coalesce(p.Inp_AntallVarsler::text, '') as VarselInfo,
       il.Inl_RenterBeregnet, il.Inl_RenterBelastet
  from Inkassolinje il
  join Inkasso h on h.Inh_Id = il.Inl_Inh_Id
  left join Reskontro r on r.Re_ID = il.Inl_Re_ID
  left join Kunde k on k.Ku_ID = r.Re_Ku_ID
  left join Inkassoprofil p on p.Inp_Id = k.Ku_Inp_Id
 where il.Inl_Re_ID = :Re_ID and h.Inh_Status <> 0 and h.Inh_Beregningsdato <= cast(:dato as timestamp)
   and il.Inl_Status = 0
 order by il.Inl_VarselNr)";

// MotBilag is null for a row that is its own item and otherwise holds the number of the item it is
// linked to; FindCounterItem depends on that null. There is no :OpenItemsOnly here, so settled
// rows are listed whatever the conditions say.
const QString kListeSql = QStringLiteral(R"(select r.*, %1 as re_type_tekst, o.Or_ID,
       case when r.re_kobling_re_id <> r.re_id then r.re_kobling_re_id end as MotBilag
  from Reskontro r
  left join Ordre o on r.re_type = 0 and o.Or_Fakturanummer = r.re_id and (o.Or_Or_Id is null or o.Or_Or_Id = o.Or_ID)
 where r.re_ku_id = :re_ku_id and r.re_dato <= cast(:dato as timestamp)
 order by r.re_dato desc, r.re_type desc)").arg(QLatin1String(kTypeTekst));

// A postal place is found by number and country together, as the same number can exist in several
// countries. A customer with a null Ku_La_ID therefore gets null for both Po_Navn and La_Navn.
const char* const kKundeSql = R"(select k.*, p.Po_Navn, l.La_Navn
  from Kunde k
  left join Poststed p on p.Po_ID = k.Ku_Po_ID and p.Po_La_ID = k.Ku_La_ID
  left join Land l on l.La_ID = k.Ku_La_ID
 where k.Ku_ID = :re_ku_id)";

// The view leads from the customer (Krl_Fra_Ku_ID) to its owner (Krl_Til_Ku_ID), and k, p and l
// here describe the owner. An owner without an Internkunde row still comes out, with nulls in the
// columns of i.
const char* const kEierSql = R"(select k.*, p.Po_Navn, l.La_Navn, i.*
  from vKundeEier e
  join Kunde k on k.Ku_ID = e.Krl_Til_Ku_ID
  left join Poststed p on p.Po_ID = k.Ku_Po_ID and p.Po_La_ID = k.Ku_La_ID
  left join Land l on l.La_ID = k.Ku_La_ID
  left join Internkunde i on i.Ik_Ku_ID = k.Ku_ID
 where e.Krl_Fra_Ku_ID = :re_ku_id)";

// Builds declarations for amount columns that share one display format, from pairs of field name
// and label. The result is a list, so a caller can append its other columns with +.
QList<TFieldDecl> Money(std::initializer_list<std::pair<const char*, const char*>> fields)
{
    QList<TFieldDecl> out;
    // Labels are decoded as UTF-8 because they hold letters such as the ø in "Beløp"; the field
    // names are plain ASCII, for which Latin-1 is enough.
    for (const auto& [name, label] : fields)
        out.append({.Name = QLatin1String(name), .DisplayLabel = QString::fromUtf8(label), .DisplayFormat = QStringLiteral("#,##0.00;;''")});
    return out;
}

} // namespace

// The members are initialised in the order the header declares them, which puts a master before
// its details; keep that order when adding a set. A detail names its master by the master's Name,
// and its MasterFields carry the same names as the parameters in its SQL: re_ku_id,
// Re_Kobling_Re_ID and Re_ID. Renaming a field or parameter therefore has to be done in both
// places.
TReskontroModel::TReskontroModel(QObject* parent)
    : TRecordModel(parent),
      qryReskontroPrKunde(Declare({.Name = "qryReskontroPrKunde",
                                   .SQL = kPrKundeSql,
                                   .Fields = Money({{"Saldo", "Saldo"}, {"Ku_EksternSaldo", "Ekstern saldo"},
                                                    {"Ikke_forfalt", "Ikke forfalt"}, {"0_10_dager", "0 til 10"},
                                                    {"11_30_dager", "11 til 30"}, {"31_60_dager", "30 til 60"},
                                                    {"Over_60_dager", "Over 60"}})
                                             + QList<TFieldDecl>{{.Name = "re_ku_id", .DisplayLabel = "Kundenr"},
                                                                 {.Name = "ku_navn", .DisplayLabel = "Navn"},
                                                                 {.Name = "AntallTranser", .DisplayLabel = "Ant. transaksjoner"}}})),
      qryReskontroPrKobling(Declare({.Name = "qryReskontroPrKobling",
                                     .SQL = kPrKoblingSql,
                                     .Master = "qryReskontroPrKunde",
                                     .MasterFields = {"re_ku_id"},
                                     .Fields = Money({{"re_belop", "Beløp"}, {"Saldo", "Saldo"}})
                                               + QList<TFieldDecl>{{.Name = "re_kobling_re_id", .DisplayLabel = "Bilagsnr"},
                                                                   {.Name = "re_dato", .DisplayLabel = "Dato", .DisplayFormat = "dd.mm.yy"},
                                                                   {.Name = "re_forfallsdato", .DisplayLabel = "Forfall", .DisplayFormat = "dd.mm.yy"},
                                                                   {.Name = "Alder", .DisplayLabel = "Alder"},
                                                                   {.Name = "AntallTranser", .Visible = false},
                                                                   {.Name = "re_type_tekst", .DisplayLabel = "Bilagstype"}}})),
      qryTransaksjon(Declare({.Name = "qryTransaksjon",
                              .SQL = kTransaksjonSql,
                              .Master = "qryReskontroPrKobling",
                              .MasterFields = {"Re_Kobling_Re_ID"},
                              .Fields = Money({{"Re_Belop", "Beløp"}})
                                        + QList<TFieldDecl>{{.Name = "Re_ID", .DisplayLabel = "Bilagsnr"},
                                                            {.Name = "re_type_tekst", .DisplayLabel = "Type"},
                                                            {.Name = "Il_Navn", .DisplayLabel = "Referanse"},
                                                            {.Name = "Re_Dato", .DisplayLabel = "Dato", .DisplayFormat = "dd.mm.yy"},
                                                            {.Name = "Re_Forfallsdato", .DisplayLabel = "Forfall", .DisplayFormat = "dd.mm.yy"},
                                                            {.Name = "Re_SisteRenteDato", .DisplayLabel = "Siste rentedato"},
                                                            {.Name = "Re_SistePurreDato", .DisplayLabel = "Siste purredato"},
                                                            {.Name = "Re_Purrestatus", .DisplayLabel = "Purrekode"},
                                                            {.Name = "Re_Tekst", .DisplayLabel = "Beskrivelse"}}})),
      qryInkasso(Declare({.Name = "qryInkasso",
                          .SQL = kInkassoSql,
                          .Master = "qryTransaksjon",
                          .MasterFields = {"Re_ID"},
                          .Fields = {{.Name = "Inl_Inh_Id", .DisplayLabel = "Inkasso ID"},
                                     {.Name = "Inh_Beregningsdato", .DisplayLabel = "Beregningsdato"},
                                     {.Name = "Inl_Saldo", .DisplayLabel = "Purret saldo"},
                                     {.Name = "VarselInfo", .DisplayLabel = "Varsel"},
                                     {.Name = "Inl_RenterBeregnet", .DisplayLabel = "Renter beregnet"},
                                     {.Name = "Inl_RenterBelastet", .DisplayLabel = "Renter belastet"}}})),
      qryListe(Declare({.Name = "qryListe",
                        .SQL = kListeSql,
                        .Master = "qryReskontroPrKunde",
                        .MasterFields = {"re_ku_id"}})),
      // The customer and its owner are for the print dialog alone, which makes them follow the
      // customer level while it is up (a detail left closed would be read at every move).
      qryKunde(Declare({.Name = "qryKunde", .SQL = kKundeSql})),
      qryEier(Declare({.Name = "qryEier", .SQL = kEierSql}))
{
}

// Joins the codes with commas and no spaces: internal and mail-order customers ticked gives "0,2".
// With nothing ticked the result is empty, which Refresh refuses.
QString TReskontroModel::KundeTyper(const TBetingelser& b)
{
    QStringList t;
    if (b.Internkunder)
        t << QStringLiteral("0");
    if (b.Firmakunder)
        t << QStringLiteral("1");
    if (b.Postordrekunder)
        t << QStringLiteral("2");
    return t.join(QLatin1Char(','));
}

// The sets are closed before the conditions are checked, so an exception from a bad condition
// leaves them closed and NeedRefresh as it was. qryKunde and qryEier are closed here but not
// opened again, since the print dialog does that.
void TReskontroModel::Refresh(const TBetingelser& b)
{
    // Details are closed before their masters, the reverse of the opening below, so that no detail
    // is open while its master goes away.
    for (TDataSet* d : {qryEier, qryKunde, qryListe, qryInkasso, qryTransaksjon, qryReskontroPrKobling, qryReskontroPrKunde})
        d->Close();
    const QString typer = KundeTyper(b);
    if (typer.isEmpty())
        throw Exception(QStringLiteral("Du må velge minst en kunde type"));
    // Stays a null value when the number is blank, and the customer query then skips its customer
    // condition. " 1042 " is trimmed to 1042, while "12a" or a number too large for an int fails
    // the conversion and is reported.
    QVariant kunde;
    if (!b.Kundenr.trimmed().isEmpty()) {
        bool ok = false;
        kunde = b.Kundenr.trimmed().toInt(&ok);
        if (!ok)
            throw Exception(QStringLiteral("«%1» er ikke et gyldig kundenummer.").arg(b.Kundenr.trimmed()));
    }
    // Rows are compared with re_dato <= :dato, so the last second of the day takes in a row
    // stamped 14:30 on the calculation date. The ageing casts the same value back to a date and is
    // not moved by the time.
    const QDateTime dato(b.Dato, QTime(23, 59, 59));
    const int open = b.BareApnePoster ? 1 : 0;
    // The five sets share one calculation date; binding it in some of them would let an item's
    // balance differ from the transactions shown under it.
    for (TDataSet* d : {qryReskontroPrKunde, qryReskontroPrKobling, qryTransaksjon, qryInkasso, qryListe})
        d->ParamByName(QStringLiteral("dato")).SetValue(dato);
    qryReskontroPrKunde->ParamByName(QStringLiteral("ku_id")).SetValue(kunde);
    qryReskontroPrKunde->ParamByName(QStringLiteral("ku_typer")).SetValue(typer);
    // These two queries alone group rows into balances and have the parameter. With 1 an item is
    // kept when its balance is more than 0.10 from zero: 250 and -250 stay, a rounding rest of
    // 0.05 goes.
    for (TDataSet* d : {qryReskontroPrKunde, qryReskontroPrKobling})
        d->ParamByName(QStringLiteral("OpenItemsOnly")).SetValue(open);
    // A master comes before its details, so that it has a current row to take their parameters
    // from.
    for (TDataSet* d : {qryReskontroPrKunde, qryReskontroPrKobling, qryTransaksjon, qryInkasso, qryListe})
        d->Open();
    // Reached when all five sets have opened; a failure above leaves the flag standing.
    NeedRefresh = false;
}

// A missing item is passed to the database function as null. The open sets are not read again
// here, so the caller has to refresh them to see the new link.
void TReskontroModel::Link(int reId, const std::optional<int>& item)
{
    kKoble.Value({{QStringLiteral("Re"), reId}, {QStringLiteral("Mot"), item ? QVariant(*item) : QVariant()}});
}

// Reads the item level again while the customer level stays open, then returns to the given item,
// since reopening loses the position. The argument is an item number, that is re_kobling_re_id,
// and not the number of any linked transaction.
void TReskontroModel::ReopenItems(int item)
{
    qryReskontroPrKobling->Close();
    qryReskontroPrKobling->Open();
    qryReskontroPrKobling->Locate(QStringLiteral("re_kobling_re_id"), item);
}

// Expects reId to be the current transaction, because the item to return to is taken from the
// current row of qryTransaksjon. For transaction 5012 linked to item 5001, item 5001 is located
// first and then 5012 among its transactions.
void TReskontroModel::ChangeDueDate(int reId, const QDate& date)
{
    kEndreForfall.Value({{QStringLiteral("Re"), reId}, {QStringLiteral("Dato"), QDateTime(date, QTime(0, 0))}});
    // Read before ReopenItems, which moves the item level and the transactions under it. Without a
    // transaction row the entry is taken to be its own item.
    const int item = qryTransaksjon->Active() && !qryTransaksjon->IsEmpty()
                         ? qryTransaksjon->FieldByName(QStringLiteral("Re_Kobling_Re_ID"))->AsInteger() : reId;
    ReopenItems(item);
    qryTransaksjon->Locate(QStringLiteral("Re_ID"), reId);
}

// Passes reId on as the item number, so the position is found again when the entry is its own
// item.
void TReskontroModel::ChangeOwner(int reId, int ikKuId)
{
    kEndreEier.Value({{QStringLiteral("Re"), reId}, {QStringLiteral("Ik"), ikKuId}});
    ReopenItems(reId);
}

std::optional<TReskontroModel::TBilag> TReskontroModel::Document() const
{
    const TDataSet* t = qryTransaksjon;
    if (!t->Active() || t->IsEmpty())
        return std::nullopt;
    const int reId = t->FieldByName(QStringLiteral("Re_ID"))->AsInteger();
    if (t->FieldByName(QStringLiteral("Re_Type"))->AsInteger() == 2) {
        // The ledger number of a payment is the number of its payment line, so reId can be looked
        // up as Il_Id. A null answer means there is no batch to open.
        const QVariant ib = kInnbetalingBunt.Value({{QStringLiteral("Il"), reId}});
        if (ib.isNull())
            return std::nullopt;
        return TBilag{QStringLiteral("TInnbetalingForm"), ib, reId};
    }
    const TField* order = t->FieldByName(QStringLiteral("Or_ID"));
    // Rows that are not of type 0, and invoices with no matching order, have no Or_ID and so
    // nothing to open.
    if (order->IsNull())
        return std::nullopt;
    // An order has no line to stand on, so LineId is left null.
    return TBilag{QStringLiteral("TOrdreForm"), order->Value(), QVariant()};
}

// The tests run from left to right, so the field is read only when the list is open and has a row.
// The search covers the loaded rows alone: a counter item dated after the calculation date is not
// among them.
bool TReskontroModel::FindCounterItem()
{
    TDataSet* l = qryListe;
    if (!l->Active() || l->IsEmpty() || l->FieldByName(QStringLiteral("MotBilag"))->IsNull())
        return false;
    return l->Locate(QStringLiteral("Re_ID"), l->FieldByName(QStringLiteral("MotBilag"))->Value());
}
