/*
 * Runs the database statements behind the small dialogs and does their few calculations.
 * SporingsUrl, PrisEksMva and EdiStatusLinje work on their arguments alone. The other functions
 * each run one statement from the top of the file and turn its result into an int or an optional,
 * with null as the sign that nothing was found.
 */
#include "orderdialogrules.h"

#include "core/formatfloat.h"
#include "core/statements.h"
#include "core/utilities.h"

namespace ostrel::orders {

namespace {

const TStatement kStandardTransportoer{
    {.Name = "TPakkeNummerForm.StandardTransportoer",
     .SQL = "select lb.Lb_Tra_Id from Ordre o join Leveringsbetingelse lb on lb.Lb_ID = o.Or_Lb_ID where o.Or_ID = :Or_Id",
     .Params = {{"Or_Id", TParamType::Integer}}}};
// Several packages can share a consignment number, so the one with the earliest Kol_InsDato wins.
// The order id as second sort key keeps the answer the same when the dates are equal.
const TStatement kOrdreForPakkenummer{
    {.Name = "TOrdreForm.OrdreForPakkenummer",
     .SQL = "select Kol_Or_Id from Kolli where Kol_ID = :Nr or Kol_SendingsID = :Nr order by Kol_InsDato, Kol_Or_Id limit 1",
     .Params = {{"Nr", TParamType::Text}}}};
// The casts give each argument a fixed type for the function lookup, also when LevDato is null.
const TStatement kEndreAntKolli{
    {.Name = "TfrmEndreAntKolli.Lagre",
     .SQL = "select dbo.EndreOrdreAntKolli(:Or_Id::integer, :AntKolli::integer, :AntPaller::integer, :EndreLevDato::smallint, :LevDato::timestamp)",
     .Params = {{"Or_Id", TParamType::Integer},
                {"AntKolli", TParamType::Integer},
                {"AntPaller", TParamType::Integer},
                {"EndreLevDato", TParamType::Boolean},
                {"LevDato", TParamType::Timestamp}}}};
const TStatement kEndreInternInfo{{.Name = "TfrmEndreOrdreEtterFakturering.Lagre",
                                   .SQL = "select dbo.EndreOrdreInternInfo(:Or_Id::integer, :Tekst::text)",
                                   .Params = {{"Or_Id", TParamType::Integer}, {"Tekst", TParamType::Text}}}};
const TStatement kNullstillEdi{{.Name = "TfrmEdiStatus.Nullstill",
                                .SQL = "delete from EdiOrdreListe where Eol_Or_Id = :Or_Id",
                                .Params = {{"Or_Id", TParamType::Integer}}}};
const TStatement kSlettPosVaremottak{
    {.Name = "TfrmPosVaremottak.Slett",
     .SQL = "select dbo.SlettPosVaremottak(:Vm_Id::integer, :Ik_Ku_Id::integer, :KasseNr::citext)",
     .Params = {{"Vm_Id", TParamType::Integer}, {"Ik_Ku_Id", TParamType::Integer}, {"KasseNr", TParamType::Text}}}};

} // namespace

QString SporingsUrl(const QString& traUrl, const QString& traceUrlSetting, const QString& kolId)
{
    // A carrier template of blanks counts as none, so the setting takes over.
    QString mal = traUrl.trimmed().isEmpty() ? traceUrlSetting.trimmed() : traUrl.trimmed();
    if (mal.isEmpty())
        return {};
    // Blanks go first, so that they do not count towards the code's length when the prefix is
    // judged.
    const QString id = StripSsccPrefix(kolId.trimmed());
    mal.replace(QStringLiteral("{ID}"), id);
    return mal.replace(QStringLiteral("%s"), id);
}

TCurrency PrisEksMva(TCurrency prisInklMva, TCurrency mvaSats)
{
    // The rate is a percentage: 125 at 25 is 125 / 1.25 = 100, and a rate of 0 leaves the price as
    // it is.
    return prisInklMva / (TCurrency(1) + mvaSats / TCurrency(100));
}

QString EdiStatusLinje(const QVariant& sendtTidspunkt)
{
    if (sendtTidspunkt.isNull())
        return QStringLiteral("Ikke sendt");
    return ostrel::FormatDateTime(QStringLiteral("dd/mm/yy hh:nn:ss"), sendtTidspunkt.toDateTime());
}

int StandardTransportoer(int orId)
{
    const QVariant tra = kStandardTransportoer.Value({{"Or_Id", orId}});
    // Null covers both an order without delivery terms, which the join drops, and terms without a
    // carrier.
    return tra.isNull() ? 1 : tra.toInt();
}

std::optional<int> OrdreForPakkenummer(const QString& text)
{
    const QString nr = text.trimmed();
    // Without this, blank text would be looked up as a package number of its own.
    if (nr.isEmpty())
        return std::nullopt;
    const QVariant orId = kOrdreForPakkenummer.Value({{"Nr", nr}});
    if (orId.isNull())
        return std::nullopt;
    return orId.toInt();
}

int EndreAntKolli(int orId, int antKolli, int antPaller, bool endreLevDato, const QDateTime& levDato)
{
    // An invalid date is sent as null, which is how a caller asks for no delivery date when
    // endreLevDato is set.
    return kEndreAntKolli
        .Value({{"Or_Id", orId},
                {"AntKolli", antKolli},
                {"AntPaller", antPaller},
                {"EndreLevDato", endreLevDato},
                {"LevDato", levDato.isValid() ? QVariant(levDato) : QVariant()}})
        .toInt();
}

int EndreInternInfo(int orId, const QString& tekst)
{
    return kEndreInternInfo.Value({{"Or_Id", orId}, {"Tekst", tekst}}).toInt();
}

int NullstillEdi(int orId)
{
    // This is a plain delete, so the result comes from Exec; the other writes select a database
    // function and read its value.
    return kNullstillEdi.Exec({{"Or_Id", orId}});
}

int SlettPosVaremottak(int vmId, int ikKuId, const QString& kasseNr)
{
    return kSlettPosVaremottak.Value({{"Vm_Id", vmId}, {"Ik_Ku_Id", ikKuId}, {"KasseNr", kasseNr}}).toInt();
}

} // namespace ostrel::orders
