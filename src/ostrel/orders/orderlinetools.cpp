/*
 * Reads and writes the extra data of order lines through named database statements, and holds the
 * rules for typed discounts and serial-number ranges. The range functions change only the list in
 * memory; nothing is stored until LagreSerienummer is called with the finished list. Typed input
 * that breaks a rule is raised as an Exception carrying the text for the user.
 */
#include "orderlinetools.h"

#include "core/currency.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/valuetext.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ostrel::orders {

namespace {

const TStatement kSettRabatt{{.Name = "TfrmOrdreRabattDlg.SettRabatt",
                              .SQL = "select dbo.SettOrdreRabatt(:Or_Id::integer, :Rabatt::numeric)",
                              .Params = {{"Or_Id", TParamType::Integer}, {"Rabatt", TParamType::Decimal}}}};
const TStatement kSerienummer{{.Name = "TfrmSerienummer.Les",
                               .SQL = "select Ols_SerieNr from OrdrelinjeSerienummer where Ols_Ol_ID = :Ol_Id order by Ols_ID",
                               .Params = {{"Ol_Id", TParamType::Integer}}}};
// The numbers travel as one JSON text and are unpacked into an array by the statement:
// ["101","102"] becomes two texts, and an empty list, [], becomes an empty array.
const TStatement kLagreSerienummer{
    {.Name = "TfrmSerienummer.Lagre",
     .SQL = "select dbo.LagreSerienummer(:Ol_Id::integer, array(select jsonb_array_elements_text(:Nr::jsonb)))",
     .Params = {{"Ol_Id", TParamType::Integer}, {"Nr", TParamType::Text}}}};
// The complaint line is found by four key columns together. These are inner joins, so a line
// without a complaint gives no row.
const TStatement kLesReklamasjon{
    {.Name = "TfrmOrdreReklamasjon.Les",
     .SQL = R"(select l.Pos_Rekl_Gr_ID, l.Pos_Rekl_Type, l.Pos_Rekl_Kommentar, l.Pos_Rekl_BestNr
  from Ordrelinjereklamasjon r
  join PosReklamasjonLinje l on l.Pos_Rekl_id = r.Olr_Rekl_Id and l.Pos_Rekl_Rek_ID = r.Olr_Rekl_Rek_Id
   and l.Pos_Rekl_Rek_Ik_Ku_ID = r.Olr_Rekl_Rek_Ik_Ku_ID and l.Pos_Rekl_Rek_KasseNr = r.Olr_Rekl_Rek_KasseNr
 where r.Olr_OL_ID = :Ol_Id)",
     .Params = {{"Ol_Id", TParamType::Integer}}}};
// Saving and deleting share this statement, and Mode tells them apart.
const TStatement kReklamasjon{
    {.Name = "TfrmOrdreReklamasjon.Lagre",
     .SQL = "select dbo.ReklamasjonOrdrelinje(:Mode::integer, :Ol_Id::integer, :Gr_Id::integer, :BestNr::text, "
            ":Kommentar::text, :Type::integer, 0)",
     .Params = {{"Mode", TParamType::Integer},
                {"Ol_Id", TParamType::Integer},
                {"Gr_Id", TParamType::Integer},
                {"BestNr", TParamType::Text},
                {"Kommentar", TParamType::Text},
                {"Type", TParamType::Integer}}}};
// c is the line given and l runs over the lines of the same order, c included. Alle = 1 lifts the
// condition on the delivered quantity.
const TStatement kReklamasjonLinjer{
    {.Name = "TfrmOrdreReklamasjon.Linjer",
     .SQL = R"(select l.Ol_ID from Ordrelinje l join Ordrelinje c on c.Ol_Or_ID = l.Ol_Or_ID
 where c.Ol_ID = :Ol_Id and (l.Ol_Levert < 0 or :Alle = 1) order by l.Ol_ID)",
     .Params = {{"Ol_Id", TParamType::Integer}, {"Alle", TParamType::Integer}}}};

// Text that is not a whole number gets the same message as a range that does not fit.
qint64 Heltall(const QString& text)
{
    const std::optional<qint64> n = ParseInteger(text.trimmed());
    if (!n)
        throw Exception(QStringLiteral("Ugyldig intervall"));
    return *n;
}

} // namespace

TCurrency OrdreRabattFraTekst(const QString& tekst)
{
    const QString t = tekst.trimmed();
    // A blank field counts as a discount of 0, not as an error.
    const std::optional<QString> d = t.isEmpty() ? std::optional<QString>(QStringLiteral("0")) : ParseDecimal(t);
    TCurrency rabatt;
    // The order of the tests matters: d is read only once it is known to hold a value, and rabatt
    // is compared only after TryParse has filled it. Both ends are allowed, so 0 and 100 pass
    // while -1 and 101 are refused.
    if (!d || !TCurrency::TryParse(*d, rabatt) || rabatt < TCurrency() || rabatt > TCurrency::FromScaled(100 * TCurrency::Scale))
        throw Exception(QStringLiteral("Gyldig rabatt intervall er mellom 0 og 100% rabatt"));
    return rabatt;
}

int SettOrdreRabatt(int orId, const TCurrency& rabatt)
{
    // The discount is sent as plain decimal text and cast to numeric in the statement, so it does
    // not pass through a floating-point value.
    return kSettRabatt.Value({{QStringLiteral("Or_Id"), orId}, {QStringLiteral("Rabatt"), rabatt.ToPlainString()}}).toInt();
}

QStringList Serienummer(int olId)
{
    QStringList nr;
    const auto rader = kSerienummer.Open({{QStringLiteral("Ol_Id"), olId}});
    for (rader->First(); !rader->Eof(); rader->Next())
        nr << rader->FieldByName(QStringLiteral("Ols_SerieNr"))->AsString();
    return nr;
}

void LagreSerienummer(int olId, const QStringList& nr)
{
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(nr)).toJson(QJsonDocument::Compact);
    kLagreSerienummer.Exec({{QStringLiteral("Ol_Id"), olId}, {QStringLiteral("Nr"), QString::fromUtf8(json)}});
}

void LeggTilIntervall(QStringList& list, const QString& fra, const QString& til, int qty)
{
    const qint64 a = Heltall(fra);
    const qint64 b = Heltall(til);
    if (b < a)
        return;
    // Both ends count. From 10 to 14 with 3 numbers already listed gives 14 - 10 + 1 + 3 = 8,
    // accepted for qty 8 and refused for 7. The test comes before the loop, so a refused range
    // leaves the list untouched. A number already listed is appended again and counts too.
    if (b - a + 1 + list.size() > qty)
        throw Exception(QStringLiteral("Ugyldig intervall"));
    for (qint64 n = a; n <= b; ++n)
        list << QString::number(n);
}

void FjernIntervall(QStringList& list, const QString& fra, const QString& til)
{
    const qint64 a = Heltall(fra);
    const qint64 b = Heltall(til);
    // Entries are compared as numbers and both ends are included: taking 5 to 7 out of 4, 5, 6, 8
    // leaves 4 and 8. An entry that does not parse as a whole number stays, and an end before the
    // start removes nothing.
    list.removeIf([&](const QString& s) {
        const std::optional<qint64> n = ParseInteger(s);
        return n && *n >= a && *n <= b;
    });
}

std::optional<QString> ForeslaattTil(const QString& fra, int qty)
{
    // An empty string is a proposal to blank the end field, unlike the nullopt below, which
    // proposes nothing.
    if (fra.trimmed().isEmpty())
        return QString();
    const std::optional<qint64> n = ParseInteger(fra.trimmed());
    if (!n)
        return std::nullopt;
    // The start itself counts as one: 100 with qty 5 gives 104.
    return QString::number(*n + qty - 1);
}

std::optional<TReklamasjon> LesReklamasjon(int olId)
{
    const auto rad = kLesReklamasjon.Open({{QStringLiteral("Ol_Id"), olId}});
    if (rad->Eof())
        return std::nullopt;
    TReklamasjon r;
    // Taken as a raw value, so a null group stays null and goes back as null in LagreReklamasjon.
    r.GrId = rad->FieldByName(QStringLiteral("Pos_Rekl_Gr_ID"))->Value();
    r.Type = rad->FieldByName(QStringLiteral("Pos_Rekl_Type"))->AsInteger();
    r.Kommentar = rad->FieldByName(QStringLiteral("Pos_Rekl_Kommentar"))->AsString();
    r.BestNr = rad->FieldByName(QStringLiteral("Pos_Rekl_BestNr"))->AsString();
    return r;
}

void LagreReklamasjon(int olId, const TReklamasjon& r)
{
    kReklamasjon.Exec({{QStringLiteral("Mode"), 0},
                       {QStringLiteral("Ol_Id"), olId},
                       {QStringLiteral("Gr_Id"), r.GrId},
                       {QStringLiteral("BestNr"), r.BestNr},
                       {QStringLiteral("Kommentar"), r.Kommentar},
                       {QStringLiteral("Type"), r.Type}});
}

void SlettReklamasjon(int olId)
{
    // Deleting goes by the line alone; the other parameters are sent as null because the shared
    // statement names them.
    kReklamasjon.Exec({{QStringLiteral("Mode"), 1},
                       {QStringLiteral("Ol_Id"), olId},
                       {QStringLiteral("Gr_Id"), QVariant()},
                       {QStringLiteral("BestNr"), QVariant()},
                       {QStringLiteral("Kommentar"), QVariant()},
                       {QStringLiteral("Type"), QVariant()}});
}

QList<int> ReklamasjonLinjer(int olId, bool alsoPositive)
{
    QList<int> ids;
    const auto rader = kReklamasjonLinjer.Open({{QStringLiteral("Ol_Id"), olId}, {QStringLiteral("Alle"), alsoPositive ? 1 : 0}});
    for (rader->First(); !rader->Eof(); rader->Next())
        ids << rader->FieldByName(QStringLiteral("Ol_ID"))->AsInteger();
    return ids;
}

} // namespace ostrel::orders
