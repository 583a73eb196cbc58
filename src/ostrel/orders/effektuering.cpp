/*
 * Effectuates an order so that it joins the next invoicing, and reverses this again. The free
 * functions call the database functions that do the actual change and unpack their results;
 * TOrdreEffektuering puts the status checks, questions and window callbacks in front of them. An
 * order that may not be changed raises an exception, while a user who backs out gives an empty
 * result or false. Effektuer reads the order twice, before the first question and after the last
 * callback check, because the row can change while dialogs are open.
 */
#include "effektuering.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "ordrelinjerules.h"

#include <utility>

namespace ostrel::orders {

namespace {

const QString kEndreStatusNekt = QStringLiteral("Du kan ikke endre effektuert-status på denne ordren");

// All columns are fetched so that LesOrdre can test whether the optional ones exist in this
// database.
const TStatement kOrdre{{.Name = "Effektuering.Ordre", .SQL = "select o.* from Ordre o where o.Or_ID = :Or_Id",
                         .Params = {{"Or_Id", TParamType::Integer}}}};
// The database's boolean from a yes/no parameter.
const TStatement kEffektuer{{.Name = "Effektuering.Effektuer",
                             .SQL = "select * from dbo.EffektuerOrdre(:Or_Id, cast(:LagRestordre as integer) = 1)",
                             .Params = {{"Or_Id", TParamType::Integer}, {"LagRestordre", TParamType::Boolean}}}};
const TStatement kOpphev{{.Name = "Effektuering.Opphev", .SQL = "select dbo.OpphevEffektuering(:Or_Id)",
                          .Params = {{"Or_Id", TParamType::Integer}}}};
// IProfilValuta compares the order's currency with that of the main department's profile, then
// with the local currency if that comparison is null, and is true if both are. It depends on the
// order only and is therefore the same on every line.
const TStatement kValutakontroll{{.Name = "Effektuering.Valutakontroll", .SQL = R"(select l.Ol_Pris, l.Ol_ValutaPris, o.Or_Vu_Kurs,
       coalesce(o.Or_Vu_ID = p.Pro_Vu_ID, o.Or_Vu_ID = i.In_Lokal_Vu_ID, true) as IProfilValuta
  from Ordre o
  join Ordrelinje l on l.Ol_Or_ID = o.Or_ID
  cross join (select In_Hoved_Ik_Ku_ID, In_Lokal_Vu_ID from Innstillinger limit 1) i
  left join Kunde h on h.Ku_ID = i.In_Hoved_Ik_Ku_ID
  left join Profil p on p.Pro_ID = h.Ku_Pro_ID
 where o.Or_ID = :Or_Id)",
    .Params = {{"Or_Id", TParamType::Integer}}}};
// The demand for a positive Ol_Bestilt keeps return lines out: -2 ordered and -5 delivered passes
// the first comparison but is not an undelivered item.
const TStatement kUleverte{{.Name = "Effektuering.Uleverte", .SQL = R"(select exists (select 1 from Ordrelinje
 where Ol_Or_ID = :Or_Id and Ol_Bestilt > Ol_Levert and Ol_Bestilt > 0))",
    .Params = {{"Or_Id", TParamType::Integer}}}};
const TStatement kTotal{{.Name = "Effektuering.Total",
                         .SQL = "select coalesce(sum(SumBestiltInklMva), 0) from vOrdresum where vOl_Or_Id = :Or_Id",
                         .Params = {{"Or_Id", TParamType::Integer}}}};

QVariantHash OrId(int orId)
{
    return {{QStringLiteral("Or_Id"), orId}};
}

// Keeps a missing amount apart from an amount of 0, which a plain AsCurrency result could not
// show.
std::optional<TCurrency> ValgfrittBeloep(const TField* f)
{
    if (f->IsNull())
        return std::nullopt;
    return f->AsCurrency();
}

// The order row as it is in the database now.
struct TOrdreNaa {
    int Status = 0;
    int Ordretype = 0;
    QVariant Fra, Til;
    QString PakketAv;
    bool HarPakketAv = false;
};

TOrdreNaa LesOrdre(const QString& conn, int orId)
{
    const std::unique_ptr<TDataSet> rad = kOrdre.Open(OrId(orId), conn);
    const TDataSet& q = *rad;
    if (q.IsEmpty())
        throw Exception(QStringLiteral("Finner ikke ordre %1").arg(orId));
    TOrdreNaa o;
    o.Status = q.FieldByName(QStringLiteral("Or_Status"))->AsInteger();
    // A database without this column leaves the type at 0, and the order is then treated as any
    // type other than 6.
    if (TField* f = q.FindField(QStringLiteral("Or_Ordretype")))
        o.Ordretype = f->AsInteger();
    o.Fra = q.FieldByName(QStringLiteral("Or_Fra_Ik_Ku_ID"))->Value();
    o.Til = q.FieldByName(QStringLiteral("Or_Til_Ik_Ku_ID"))->Value();
    if (TField* f = q.FindField(QStringLiteral("Or_PakketAv"))) {
        // Tells a missing column from an empty one: only a column that exists and is blank can
        // lead to the demand for a packer.
        o.HarPakketAv = true;
        o.PakketAv = f->AsString().trimmed();
    }
    return o;
}

} // namespace

TEffektueringResultat EffektuerOrdre(const QString& connectionName, int orId, bool lagRestordre)
{
    const std::unique_ptr<TDataSet> rad =
        kEffektuer.Open({{QStringLiteral("Or_Id"), orId}, {QStringLiteral("LagRestordre"), lagRestordre}}, connectionName);
    const TDataSet& q = *rad;
    TEffektueringResultat r;
    r.NyStatus = q.FieldByName(QStringLiteral("Ny_Status"))->AsInteger();
    // Restordre stays empty when the database function made no back order.
    if (const TField* f = q.FieldByName(QStringLiteral("Restordre_Or_Id")); !f->IsNull())
        r.Restordre = f->AsInteger();
    r.GebyrHandling = q.FieldByName(QStringLiteral("Gebyr_Handling"))->AsString();
    r.GebyrPapir = q.FieldByName(QStringLiteral("Gebyr_Papir"))->AsInteger();
    r.GebyrElektronisk = q.FieldByName(QStringLiteral("Gebyr_Elektronisk"))->AsInteger();
    return r;
}

std::optional<int> OpphevEffektuering(const QString& connectionName, int orId)
{
    // A null from the database function becomes an empty result, so a caller can tell it from a
    // returned 0.
    const QVariant v = kOpphev.Value(OrId(orId), connectionName);
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

QString FakturagebyrMelding(const TEffektueringResultat& r)
{
    // LAGT_TIL with one paper fee and no electronic fee gives "Fakturagebyr ble lagt til ordren".
    // Any action other than LAGT_TIL and SLETTET, or two counts of 0, gives an empty text, which
    // Effektuer takes as nothing to show.
    const bool lagtTil = r.GebyrHandling == QLatin1String("LAGT_TIL");
    if (!lagtTil && r.GebyrHandling != QLatin1String("SLETTET"))
        return QString();
    const QString hva = lagtTil ? QStringLiteral("ble lagt til ordren") : QStringLiteral("ble fjernet fra ordren");
    if (r.GebyrPapir > 0 && r.GebyrElektronisk > 0)
        return QStringLiteral("Fakturagebyr og fakturagebyr for elektronisk faktura ") + hva;
    if (r.GebyrElektronisk > 0)
        return QStringLiteral("Fakturagebyr for elektronisk faktura ") + hva;
    if (r.GebyrPapir > 0)
        return QStringLiteral("Fakturagebyr ") + hva;
    return QString();
}

TOrdreEffektuering::TOrdreEffektuering(const QString& connectionName, TEffektueringVindu vindu)
    : FConnection(connectionName), FVindu(std::move(vindu))
{
}

// True means go on: no line deviates, the order has no lines, or the user accepts the deviation.
bool TOrdreEffektuering::SjekkValutapriser(int orId)
{
    const std::unique_ptr<TDataSet> rader = kValutakontroll.Open(OrId(orId), FConnection);
    TDataSet& q = *rader;
    bool avvik = false;
    bool iProfilValuta = true;
    // One deviating line is enough for the question, so the loop stops there. iProfilValuta then
    // still holds that line's value and selects the wording.
    for (q.First(); !q.Eof(); q.Next()) {
        iProfilValuta = q.FieldByName(QStringLiteral("IProfilValuta"))->AsBoolean();
        if (ValutaprisAvviker(iProfilValuta, q.FieldByName(QStringLiteral("Ol_Pris"))->AsCurrency(),
                              ValgfrittBeloep(q.FieldByName(QStringLiteral("Ol_ValutaPris"))),
                              q.FieldByName(QStringLiteral("Or_Vu_Kurs"))->AsCurrency())) {
            avvik = true;
            break;
        }
    }
    if (!avvik)
        return true;
    const QString spoersmaal =
        iProfilValuta ? QStringLiteral("NB! Denne ordren er i lokal valuta, men har ordrelinjer hvor det er oppgitt valutapris. "
                                       "Vil du likevel effektuere ordren?")
                      : QStringLiteral("NB! Denne ordren har ordrelinjer hvor valutaprisen avviker mer enn 20% fra lokal pris. "
                                       "Vil du likevel effektuere ordren?");
    return Dialogs().Ask(TMsgDlgType::mtWarning, spoersmaal, {TModalResult::mrYes, TModalResult::mrNo},
                         TModalResult::mrNo) == TModalResult::mrYes;
}

std::optional<TEffektueringResultat> TOrdreEffektuering::Effektuer(int orId)
{
    TOrdreNaa o = LesOrdre(FConnection, orId);
    // Statuses up to 3 can still be effectuated. Testing here spares the user the questions below
    // for an order that would be refused anyway.
    if (o.Status > 3)
        throw Exception(kEndreStatusNekt);
    if (dmDataModul) {
        const QVariant visning = dmDataModul->SettingValue(QStringLiteral("In_Visningslager_Ik_Ku_ID"));
        // Either end of the order being the display stock is enough to stop it. The null test
        // comes first because toInt on a null gives 0, which would match an order with an empty
        // department.
        if (!visning.isNull() && (visning.toInt() == o.Fra.toInt() || visning.toInt() == o.Til.toInt())) {
            ShowWarning(QStringLiteral("Dette er en ordre som repres enterer visningsvarene i denne avdelingen, og kan derfor "
                                       "ikke effektueres."));
            return std::nullopt;
        }
    }
    if (!Confirm(QStringLiteral("Skal ordren effektueres slik at den blir med på neste fakturering ?")))
        return std::nullopt;
    // The window's callbacks are optional, and one that is not set counts as passed.
    if (FVindu.SjekkMva && !FVindu.SjekkMva())
        return std::nullopt;
    // Pending edits are stored before the checks below, since these read the order from the
    // database and not from the window.
    if (FVindu.LagreVentende)
        FVindu.LagreVentende();

    bool lagRestordre = false;
    // Orders of type 6 skip the delivery and licence checks and the back order question, and so go
    // on with lagRestordre false.
    if (o.Ordretype != 6) {
        if (FVindu.VarerSomKanLeveres) {
            const int valg = FVindu.VarerSomKanLeveres(orId);
            // The callback answers with a number: 0 is a failed check and raises an exception, 2
            // is a user who backs out, and other values continue.
            if (valg == 0)
                throw Exception(QStringLiteral("En feil oppstod når Ostrel skulle sjekke uleverte varer"));
            if (valg == 2)
                return std::nullopt;
        }
        if (FVindu.OrdrelinjerUtenHandelslisens && FVindu.OrdrelinjerUtenHandelslisens(orId) == 2)
            return std::nullopt;
        const bool uleverte = kUleverte.Value(OrId(orId), FConnection).toBool();
        if (uleverte) {
            const TModalResult svar =
                Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Skal det lages restordre på uleverte varer ?"),
                              {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrAbort}, TModalResult::mrYes);
            // No and Abort differ: No effectuates the order without a back order, Abort leaves the
            // order as it is.
            if (svar == TModalResult::mrAbort)
                return std::nullopt;
            lagRestordre = svar == TModalResult::mrYes;
        }
    }

    // The second read picks up a packer or a status saved since the first one, by the callbacks or
    // by another user.
    o = LesOrdre(FConnection, orId);
    if (dmDataModul && o.HarPakketAv && o.PakketAv.isEmpty() &&
        dmDataModul->SettingValue(QStringLiteral("In_PakketAvKreves")).toInt() != 0) {
        const QVariant total = kTotal.Value(OrId(orId), FConnection);
        // An order with a negative total needs no packer. A total of 0 does, and so does an order
        // without sum rows, which the query turns into 0.
        if (TCurrency::FromVariant(total) >= TCurrency()) {
            if (FVindu.VisPakketAv)
                FVindu.VisPakketAv();
            throw Exception(QStringLiteral("Kan ikke effektueres da det ikke er registrert hvem som har pakket ordren"));
        }
    }
    // The status passed this same test at the start, so a higher one now means that it changed
    // while the questions were open.
    if (o.Status > 3)
        throw Exception(QStringLiteral("Kan ikke effektueres da noen har endret den i mellomtiden"));
    if (!SjekkValutapriser(orId))
        return std::nullopt;

    const TEffektueringResultat r = EffektuerOrdre(FConnection, orId, lagRestordre);
    // Shown after the database call, since the fee is added or removed there and is known only
    // from its result.
    if (const QString melding = FakturagebyrMelding(r); !melding.isEmpty())
        ShowInformation(melding);
    return r;
}

bool TOrdreEffektuering::Opphev(int orId)
{
    const TOrdreNaa o = LesOrdre(FConnection, orId);
    // The limit is higher than in Effektuer, as an effectuated order has to get through: statuses
    // 4 to 7 can be reversed, 8 and above are refused.
    if (o.Status > 7)
        throw Exception(kEndreStatusNekt);
    if (!Confirm(QStringLiteral("Skal effektueringen oppheves (Kommer ikke med på neste fakturering) ?")))
        return false;
    // False therefore covers both a No to the question and a database function that returned null.
    return OpphevEffektuering(FConnection, orId).has_value();
}

} // namespace ostrel::orders
