/*
 * Turns the choices made for copying or moving order lines into calls of the database's functions,
 * and works out the status text and the offered buttons beside them. KopierLinjer and FlyttLinjer
 * share one loop that catches a line's error, reports it and counts the successes. The id from
 * NyOrdreSomKopi can serve as their target order, and deleting the source is a separate call that
 * none of the others makes. No state is kept between calls; a status is a sum of bits, and below 4
 * counts as open.
 */
#include "kopierflyttrules.h"

#include "core/exception.h"
#include "core/statements.h"

namespace ostrel::orders {

namespace {

const TStatement kKopierLinje{{.Name = "TfrmKopierFlyttOrdrelinjer.KopierOrdreLinje",
                               .SQL = "select dbo.KopierOrdreLinje(:From_OL_ID, :To_OR_ID, :Percentage, cast(:Deduct as integer) = 1)",
                               .Params = {{"From_OL_ID", TParamType::Integer},
                                          {"To_OR_ID", TParamType::Integer},
                                          {"Percentage", TParamType::Integer},
                                          {"Deduct", TParamType::Boolean}}}};
const TStatement kFlyttLinje{{.Name = "TfrmKopierFlyttOrdrelinjer.FlyttOrdreLinje",
                              .SQL = "select dbo.FlyttOrdreLinje(:New_Or_ID, :Old_Or_ID, :Ol_ID, :Percentage, "
                                     "cast(:AggregateExisting as integer) = 1)",
                              .Params = {{"New_Or_ID", TParamType::Integer},
                                         {"Old_Or_ID", TParamType::Integer},
                                         {"Ol_ID", TParamType::Integer},
                                         {"Percentage", TParamType::Integer},
                                         {"AggregateExisting", TParamType::Boolean}}}};
const TStatement kKopierOrdre{{.Name = "TfrmKopierFlyttOrdrelinjer.KopierOrdre",
                               .SQL = "select dbo.KopierOrdre(:Or_ID, false, :Percentage, cast(:Deduct as integer) = 1, false, true)",
                               .Params = {{"Or_ID", TParamType::Integer}, {"Percentage", TParamType::Integer}, {"Deduct", TParamType::Boolean}}}};
const TStatement kAntallLinjer{{.Name = "TfrmKopierFlyttOrdrelinjer.AntallLinjer",
                                .SQL = "select count(*) from Ordrelinje where Ol_Or_ID = :Or_ID",
                                .Params = {{"Or_ID", TParamType::Integer}}}};
const TStatement kOrdreFinnes{{.Name = "TfrmKopierFlyttOrdrelinjer.OrdreFinnes",
                               .SQL = "select exists (select 1 from Ordre where Or_ID = :Or_ID)",
                               .Params = {{"Or_ID", TParamType::Integer}}}};
// The status test sits in the delete itself, so there is no gap between checking and deleting.
// Status 3 (1 + 2) is still deleted; 4 is not, and neither is 64, since the comparison is on the
// whole number and not on one bit.
const TStatement kSlettOrdre{{.Name = "TfrmKopierFlyttOrdrelinjer.SlettOrdre",
                              .SQL = "delete from Ordre where Or_ID = :Or_ID and Or_Status < 4",
                              .Params = {{"Or_ID", TParamType::Integer}}}};

// Each line is one call of the database's function, so a failing one is refused as a whole
// and leaves the others done.
template <typename F>
int HverLinje(const QList<int>& linjer, F steg, const std::function<void(int, const QString&)>& feil)
{
    int antall = 0;
    for (const int olId : linjer) {
        try {
            // The count goes up only after steg has returned, so a line that raised is left out of
            // it. With three lines of which the second fails, feil is called once and the result
            // is 2. Anything thrown that is not an Exception ends the loop at once.
            steg(olId);
            ++antall;
        } catch (const Exception& e) {
            feil(olId, e.Message());
        }
    }
    return antall;
}

} // namespace

QString KopierFlyttStatustekst(int status)
{
    // The table's order is the order of the words in the text. Status 5 is 1 + 4 and gives
    // "Registrert, Plukkliste, Effektuert"; status 0 gives "Registrert" alone, and bits outside
    // the table add nothing.
    static const std::pair<int, const char*> ord[] = {{1, "Plukkliste"}, {2, "Pakkseddel"}, {4, "Effektuert"}, {8, "Fakturert"},
                                                       {16, "Journal"},   {32, "Bokført"},   {64, "Tilbud"}};
    QString tekst = QStringLiteral("Registrert");
    for (const auto& [bit, navn] : ord)
        if (status & bit)
            tekst += QStringLiteral(", ") + QString::fromUtf8(navn);
    return tekst;
}

TKopierFlyttKnapper KopierFlyttKnapper(int valgteLinjer, int valgteOrdrer, int kildeStatus, int kildeOrdre)
{
    TKopierFlyttKnapper k;
    k.Kopier = valgteLinjer > 0 && valgteOrdrer > 0;
    // Moving to an existing order takes lines away from the source, so beyond the conditions for
    // copying it needs a source status below 4.
    k.Flytt = k.Kopier && kildeStatus < 4;
    k.KopierNy = valgteLinjer > 0 && kildeOrdre > 0;
    k.FlyttNy = k.KopierNy;
    return k;
}

QString ValgteLinjerTekst(int valgte, int viste)
{
    return QStringLiteral("Det er valgt %1 av %2 linjer.").arg(valgte).arg(viste);
}

// Without a percentage the whole line is copied, as 100. valg.Aggreger plays no part here; it is
// read when moving.
int KopierLinjer(const QList<int>& linjer, int til, const TKopierFlyttValg& valg,
                 const std::function<void(int olId, const QString& melding)>& feil)
{
    return HverLinje(
        linjer,
        [&](int olId) {
            kKopierLinje.Value({{QStringLiteral("From_OL_ID"), olId},
                                {QStringLiteral("To_OR_ID"), til},
                                {QStringLiteral("Percentage"), valg.Prosent ? QVariant(*valg.Prosent) : QVariant(100)},
                                {QStringLiteral("Deduct"), valg.Reduser}});
        },
        feil);
}

// Takes the source order as well as the line, because the database function is given both orders.
// valg.Reduser is not read here.
int FlyttLinjer(const QList<int>& linjer, int fra, int til, const TKopierFlyttValg& valg,
                const std::function<void(int olId, const QString& melding)>& feil)
{
    return HverLinje(
        linjer,
        [&](int olId) {
            kFlyttLinje.Value({{QStringLiteral("New_Or_ID"), til},
                               {QStringLiteral("Old_Or_ID"), fra},
                               {QStringLiteral("Ol_ID"), olId},
                               {QStringLiteral("Percentage"), valg.Prosent.value_or(100)},
                               {QStringLiteral("AggregateExisting"), valg.Aggreger}});
        },
        feil);
}

// A move passes Deduct as false whatever valg says: Reduser true gives true when flytt is false,
// and false when flytt is true. A missing percentage counts as 100.
int NyOrdreSomKopi(int kilde, const TKopierFlyttValg& valg, bool flytt)
{
    return kKopierOrdre
        .Value({{QStringLiteral("Or_ID"), kilde},
                {QStringLiteral("Percentage"), valg.Prosent.value_or(100)},
                {QStringLiteral("Deduct"), !flytt && valg.Reduser}})
        .toInt();
}

int AntallLinjer(int orId)
{
    return kAntallLinjer.Value({{QStringLiteral("Or_ID"), orId}}).toInt();
}

bool OrdreFinnes(int orId)
{
    return kOrdreFinnes.Value({{QStringLiteral("Or_ID"), orId}}).toBool();
}

bool SlettOrdreOmAapen(int orId)
{
    // Exec's count of deleted rows decides the answer, so an order that does not exist gives false
    // just like one whose status is 4 or more.
    return kSlettOrdre.Exec({{QStringLiteral("Or_ID"), orId}}) > 0;
}

} // namespace ostrel::orders
