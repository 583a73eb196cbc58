/*
 * Reads an order's lines into rows of size cells and writes the edited cells back through one
 * database function. LoadOrder and AddProduct both hand their query to Fill, which finds or
 * appends the row of a product and colour and sets one cell per record. Callers edit Rader
 * directly; Save turns it into JSON and sends it with FLastet, the line ids gathered at load, then
 * loads afresh. LoadOrder has to come first, since AddProduct, ProductInCustomersRange and Save
 * all work on the order id it stores.
 */
#include "ordrematrise.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/kundevareview.h"
#include "core/statements.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <utility>

namespace ostrel::orders {

namespace {

const TStatement kMatrise{{.Name = "Ordrematrise.Ordre",
                           .SQL = "select * from dbo.Ordrematrise(:Or_Id)",
                           .Params = {{"Or_Id", TParamType::Integer}}}};
const TStatement kProdukt{{.Name = "Ordrematrise.Produkt",
                           .SQL = "select * from dbo.Ordrematrise(:Or_Id, :P_Id)",
                           .Params = {{"Or_Id", TParamType::Integer}, {"P_Id", TParamType::Text}}}};
const TStatement kTekster{{.Name = "Ordrematrise.Tekster",
                           .SQL = "select Opi_P_Id, Opi_Av_Id, Opi_Tekst from OrdreProduktInfo where Opi_Or_ID = :Or_Id",
                           .Params = {{"Or_Id", TParamType::Integer}}}};
const TStatement kLagre{{.Name = "Ordrematrise.Lagre",
                         .SQL = "select dbo.LagreOrdrematrise(:Or_Id, cast(:Celler as jsonb), cast(:Lastet as integer[]), "
                                "cast(:Tekster as jsonb))",
                         .Params = {{"Or_Id", TParamType::Integer},
                                    {"Celler", TParamType::Text},
                                    {"Lastet", TParamType::IntegerArray},
                                    {"Tekster", TParamType::Text}}}};

// Drops the first and last character, taken to be the braces of an array literal, and splits the
// rest: "{12,15}" gives 12 and 15, while "{}" leaves an empty string that SkipEmptyParts turns
// into no ids rather than a 0.
QList<int> Linjer(const QString& literal)
{
    QList<int> ids;
    const QString inner = literal.mid(1, literal.size() - 2);
    for (const QString& s : inner.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << s.toInt();
    return ids;
}

} // namespace

TOrdreMatrise::TOrdreMatrise(QString connection) : FConnection(std::move(connection)) {}

// Adds to Rader and FLastet without clearing them, so the caller decides what is kept: LoadOrder
// empties both first, AddProduct puts FLastet back afterwards.
void TOrdreMatrise::Fill(TDataSet& q)
{
    const auto s = [&q](const char* f) { return q.FieldByName(QString::fromLatin1(f))->AsString(); };
    const auto c = [&q](const char* f) { return q.FieldByName(QString::fromLatin1(f))->AsCurrency(); };
    for (q.First(); !q.Eof(); q.Next()) {
        const QString pId = s("P_Id");
        const int farge = q.FieldByName(QStringLiteral("Farge_Av_Id"))->AsInteger();
        const int pos = q.FieldByName(QStringLiteral("Posisjon"))->AsInteger();
        // Positions count from 1 and the array from 0: position 3 lands in Celler[2], and 0 or 27
        // must stop here before it is used as an index.
        if (pos < 1 || pos > kMatriseStorrelser)
            throw Exception(QStringLiteral("Klarte ikke å finne indeks for størrelse %1 i gruppe %2")
                                .arg(q.FieldByName(QStringLiteral("Storrelse_Av_Id"))->AsInteger())
                                .arg(q.FieldByName(QStringLiteral("Agr_Id"))->AsInteger()));
        // A row is identified by product id, ignoring case, together with colour; records of one
        // row need not follow each other.
        auto rad = std::find_if(Rader.begin(), Rader.end(),
                                [&](const TMatriseRad& r) { return r.P_Id.compare(pId, Qt::CaseInsensitive) == 0 && r.Avs_Av_Id == farge; });
        if (rad == Rader.end()) {
            TMatriseRad ny;
            ny.P_Id = pId;
            ny.P_Navn = s("P_Navn");
            ny.Avs_Av_Id = farge;
            ny.Avs_Av_Navn = s("Farge_Av_Navn");
            ny.Agr_Id = q.FieldByName(QStringLiteral("Agr_Id"))->AsInteger();
            Rader.append(ny);
            // Appending may move the list's storage, so the iterator is taken again.
            rad = Rader.end() - 1;
        }
        // Records that share product, colour and position write to the same cell and the last one
        // stays, though the line ids of each go into FLastet.
        TMatriseCelle& celle = rad->Celler[std::size_t(pos - 1)];
        celle.Va_Id = s("Va_Id");
        celle.Size_Caption = s("Storrelse_Av_Navn");
        celle.Ol_Id = q.FieldByName(QStringLiteral("Ol_Id"))->AsInteger();
        celle.Ol_Navn = s("Ol_Navn");
        celle.Ol_Bestilt = c("Ol_Bestilt");
        celle.Ol_Levert = c("Ol_Levert");
        celle.Ol_Pris = c("Ol_Pris");
        celle.Ol_Rabatt = c("Ol_Rabatt");
        celle.Bh_Antall = c("Bh_Antall");
        // No currency price is kept apart from a price of 0; Save sends it as a JSON null.
        if (q.FieldByName(QStringLiteral("Ol_ValutaPris"))->IsNull())
            celle.Ol_ValutaPris.reset();
        else
            celle.Ol_ValutaPris = c("Ol_ValutaPris");
        celle.Modified = false;
        FLastet << Linjer(s("Ol_Linjer"));
    }
}

void TOrdreMatrise::LoadOrder(int orId)
{
    Rader.clear();
    FLastet.clear();
    FOrId = orId;
    // The rows must exist before the texts are read, because a text is only attached to a row
    // already in Rader.
    Fill(*kMatrise.Open({{QStringLiteral("Or_Id"), orId}}, FConnection));
    const auto tekster = kTekster.Open({{QStringLiteral("Or_Id"), orId}}, FConnection);
    for (tekster->First(); !tekster->Eof(); tekster->Next()) {
        const QString pId = tekster->FieldByName(QStringLiteral("Opi_P_Id"))->AsString();
        const int farge = tekster->FieldByName(QStringLiteral("Opi_Av_Id"))->AsInteger();
        for (TMatriseRad& r : Rader)
            if (r.P_Id.compare(pId, Qt::CaseInsensitive) == 0 && r.Avs_Av_Id == farge)
                r.Opi_Tekst = tekster->FieldByName(QStringLiteral("Opi_Tekst"))->AsString();
    }
    Modified = false;
}

bool TOrdreMatrise::AddProduct(const QString& pId)
{
    const auto q = kProdukt.Open({{QStringLiteral("Or_Id"), FOrId}, {QStringLiteral("P_Id"), pId.trimmed()}}, FConnection);
    if (q->IsEmpty())
        throw Exception(QStringLiteral("Produkt nummer %1 ble ikke funnet").arg(pId.trimmed()));
    q->First();
    // Comparison uses the id as the database returns it, not as it was typed. A match returns
    // before Fill, leaving the cells and Modified untouched.
    const QString funnet = q->FieldByName(QStringLiteral("P_Id"))->AsString();
    const int farge = q->FieldByName(QStringLiteral("Farge_Av_Id"))->AsInteger();
    for (const TMatriseRad& r : Rader)
        if (r.P_Id.compare(funnet, Qt::CaseInsensitive) == 0 && r.Avs_Av_Id == farge)
            return false;
    // A product's own rows come without its lines: the cells start empty.
    const QList<int> lastet = FLastet;
    Fill(*q);
    FLastet = lastet;
    // Fill has overwritten the default -1 with the record's value, so the mark of a cell without
    // an order line is set again in all 26 cells of the product's rows.
    for (TMatriseRad& r : Rader)
        if (r.P_Id.compare(funnet, Qt::CaseInsensitive) == 0)
            for (TMatriseCelle& c : r.Celler)
                c.Ol_Id = -1;
    Modified = true;
    return true;
}

bool TOrdreMatrise::ProductInCustomersRange(const QString& pId) const
{
    const QVariant kuId = TDataSet::SelectValue(FConnection, QStringLiteral("select Or_Ku_ID from Ordre where Or_ID = :Or"),
                                                {{QStringLiteral("Or"), FOrId}});
    // With no customer id to check against, every product is accepted.
    return kuId.isNull() || ProduktIKundensSortiment(FConnection, kuId.toInt(), pId);
}

// The row must be a valid index into Rader. FLastet keeps the removed row's line ids, so Save
// still reports them as loaded although no cell carries them any more.
void TOrdreMatrise::RemoveRow(int row)
{
    Rader.removeAt(row);
    Modified = true;
}

void TOrdreMatrise::Save()
{
    QJsonArray celler;
    QJsonArray tekster;
    for (const TMatriseRad& r : Rader) {
        for (const TMatriseCelle& c : r.Celler) {
            // Positions without an article are left out; the others are all sent, whatever their
            // quantity or Modified flag.
            if (c.Va_Id.trimmed().isEmpty())
                continue;
            // Amounts travel as text, so they do not pass through JSON's floating-point numbers.
            celler.append(QJsonObject{
                {QStringLiteral("ol_id"), c.Ol_Id},
                {QStringLiteral("va_id"), c.Va_Id},
                {QStringLiteral("ol_navn"), c.Ol_Navn},
                {QStringLiteral("bestilt"), c.Ol_Bestilt.ToPlainString()},
                {QStringLiteral("levert"), c.Ol_Levert.ToPlainString()},
                {QStringLiteral("pris"), c.Ol_Pris.ToPlainString()},
                {QStringLiteral("valutapris"), c.Ol_ValutaPris ? QJsonValue(c.Ol_ValutaPris->ToPlainString()) : QJsonValue()},
                {QStringLiteral("rabatt"), c.Ol_Rabatt.ToPlainString()},
            });
        }
        if (!r.Opi_Tekst.trimmed().isEmpty())
            tekster.append(QJsonObject{{QStringLiteral("p_id"), r.P_Id}, {QStringLiteral("av_id"), r.Avs_Av_Id},
                                       {QStringLiteral("tekst"), r.Opi_Tekst}});
    }
    kLagre.Exec({{QStringLiteral("Or_Id"), FOrId},
                 {QStringLiteral("Celler"), QString::fromUtf8(QJsonDocument(celler).toJson(QJsonDocument::Compact))},
                 {QStringLiteral("Lastet"), QVariant::fromValue(FLastet)},
                 {QStringLiteral("Tekster"), QString::fromUtf8(QJsonDocument(tekster).toJson(QJsonDocument::Compact))}},
                FConnection);
    // Renews the cells' line ids and FLastet, so the next Save starts from what is now stored. It
    // replaces every row, so references into Rader do not survive a save; if Exec throws, this is
    // not reached and the edits remain.
    LoadOrder(FOrId);
}

} // namespace ostrel::orders
