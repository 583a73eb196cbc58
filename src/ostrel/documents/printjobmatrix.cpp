/*
 * Turns the lines of an order, one per product, colour and size, into grid rows with a numbered
 * column per size. The rows are first gathered in memory and found again through a hash of product
 * and colour; order texts are then merged in, empty rows dropped and the rest sorted. Only after
 * that is the target dataset emptied and filled, so a query that throws leaves the old matrix as
 * it was. The dataset must already have the fields that DeclareMatrixFields declares.
 */
#include "printjobmatrix.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <array>
#include <vector>

namespace ostrel::documents {

namespace {

struct TMatrixRow {
    int OrId = 0;
    QString ProduktId, Produktnavn, OpiTekst, GruppeNavn, FargeNavn, Plassering;
    int GruppeId = 0, FargeId = 0;
    QStringList Sizes; // the product's sizes, whole (a name is cut only where it is shown)
    // Index 0 is column 01. The braces zero the counts, which both the adding up and the later
    // test for empty rows rely on.
    std::array<int, kMatrixColumns> Levert{}, Bestilt{};
    std::array<QString, kMatrixColumns> Kommentar;
    double SumBestilt = 0, SumLevert = 0;
};

// Trims before it cuts, so leading blanks do not use up the length.
QString Cut(const QString& text, int length)
{
    return text.trimmed().left(length);
}

// A size's place in this list is its column in the grid, so the order in which the database
// function returns the sizes matters. An own dataset is used because the caller is still stepping
// through its query.
QStringList ProductSizes(const QString& productId)
{
    TDataSet q;
    q.SetConnectionName(ostrel::db::kMainConnection);
    q.SetSQL(QStringLiteral("select Av_Navn from dbo.UtskriftMatriseStorrelser(:P_ID)"));
    q.ParamByName(QStringLiteral("P_ID")).SetValue(productId);
    q.Open();
    QStringList sizes;
    for (q.First(); !q.Eof(); q.Next())
        sizes << q.Fields().first()->AsString().trimmed();
    return sizes;
}

} // namespace

QString MatrixFieldName(const QString& prefix, int column)
{
    // The delivered field of the last column is the one name that breaks the pattern; "Bestillt"
    // and 20 still give "Bestillt20". Filling and declaring both go through here, so the two
    // agree.
    if (prefix == QLatin1String("Levert") && column == kMatrixColumns)
        return QStringLiteral("Lervert20");
    return prefix + QStringLiteral("%1").arg(column, 2, 10, QLatin1Char('0'));
}

void DeclareMatrixFields(TDataSet& matrix)
{
    const auto text = [&matrix](const QString& name) { matrix.DeclareField(name, TFieldType::ftString); };
    const auto number = [&matrix](const QString& name) { matrix.DeclareField(name, TFieldType::ftInteger); };
    number(QStringLiteral("Or_Id"));
    text(QStringLiteral("ProduktId"));
    text(QStringLiteral("Produktnavn"));
    text(QStringLiteral("Opi_Tekst"));
    text(QStringLiteral("AttributtGruppeNavn"));
    number(QStringLiteral("AttributtGruppeId"));
    text(QStringLiteral("FargeNavn"));
    number(QStringLiteral("FargeId"));
    for (int c = 1; c <= kMatrixColumns; ++c)
        text(MatrixFieldName(QStringLiteral("StrNavn"), c));
    for (int c = 1; c <= kMatrixColumns; ++c)
        number(MatrixFieldName(QStringLiteral("Levert"), c));
    for (int c = 1; c <= kMatrixColumns; ++c)
        number(MatrixFieldName(QStringLiteral("Bestillt"), c));
    text(QStringLiteral("Plassering"));
    for (int c = 1; c <= kMatrixColumns; ++c)
        text(MatrixFieldName(QStringLiteral("Kommentar"), c));
    matrix.DeclareField(QStringLiteral("SumBestiltPrProdukt"), TFieldType::ftFloat);
    matrix.DeclareField(QStringLiteral("SumLevertPrProdukt"), TFieldType::ftFloat);
}

void MakeDatasetAsMatrix(TDataSet& matrix, int orderId, const TMatrixOptions& options)
{
    TDataSet q;
    q.SetConnectionName(ostrel::db::kMainConnection);
    q.SetSQL(QStringLiteral("select * from dbo.UtskriftMatrise(:Or_ID, :UtenIkkeProduserte)"));
    q.ParamByName(QStringLiteral("Or_ID")).SetValue(orderId);
    q.ParamByName(QStringLiteral("UtenIkkeProduserte")).SetValue(options.ExcludeNonProducedProducts);
    q.Open();

    std::vector<TMatrixRow> rows;
    QHash<QString, size_t> byKey; // product and colour
    // Trims every text read, so that keys and size names match those trimmed elsewhere in this
    // code.
    const auto text = [&q](const char* name) { return q.FieldByName(QString::fromLatin1(name))->AsString().trimmed(); };
    for (q.First(); !q.Eof(); q.Next()) {
        const QString productId = text("P_ID");
        const int colour = q.FieldByName(QStringLiteral("Farge_Av_Id"))->AsInteger();
        // The separator keeps the two parts from running together: product "12" with colour 3 and
        // product "1" with colour 23 would otherwise both give "123".
        const QString key = productId + QLatin1Char('\x1f') + QString::number(colour);
        auto found = byKey.constFind(key);
        if (found == byKey.constEnd()) {
            TMatrixRow row;
            row.OrId = orderId;
            row.ProduktId = productId;
            row.Produktnavn = text("P_Navn");
            row.FargeId = colour;
            row.FargeNavn = text("Farge_Av_Navn");
            row.GruppeId = q.FieldByName(QStringLiteral("Agr_Id"))->AsInteger();
            row.GruppeNavn = text("Agr_Navn");
            // The two sums are taken from the first line of the group as the query gives them;
            // they are not added up from the cells.
            row.SumBestilt = q.FieldByName(QStringLiteral("SumBestiltPrProdukt"))->AsFloat();
            row.SumLevert = q.FieldByName(QStringLiteral("SumLevertPrProdukt"))->AsFloat();
            row.Sizes = ProductSizes(productId);
            // Tells of each size past the last column: a product with 22 sizes gives two messages,
            // for 21 and 22.
            for (int i = kMatrixColumns; i < row.Sizes.size(); ++i)
                ShowInformation(QStringLiteral("Fant ikke Str_Navn for fieldInndex %1").arg(i + 1));
            // The size before push_back is the index the new row will get. Indexes are kept rather
            // than pointers, since a growing vector moves its rows.
            found = byKey.insert(key, rows.size());
            rows.push_back(std::move(row));
        }
        TMatrixRow& row = rows[*found];
        const QString size = text("Storrelse_Av_Navn");
        const int column = int(row.Sizes.indexOf(size));
        if (column < 0 || column >= kMatrixColumns) {
            ShowInformation(QStringLiteral("Klarte ikke å finne feltindeks for %1").arg(size));
        } else {
            // Lines of the same size add up, each rounded to a whole number first. The comment is
            // not joined: the last line's replaces the earlier one.
            row.Bestilt[size_t(column)] += qRound(q.FieldByName(QStringLiteral("Ol_Bestilt"))->AsFloat());
            row.Levert[size_t(column)] += qRound(q.FieldByName(QStringLiteral("Ol_Levert"))->AsFloat());
            row.Kommentar[size_t(column)] = text("Kommentar");
        }
        // The last line read decides the location, also when its size had no column.
        row.Plassering = text("Ro_Id");
    }

    TDataSet texts;
    texts.SetConnectionName(ostrel::db::kMainConnection);
    texts.SetSQL(QStringLiteral("select Opi_P_Id, Opi_Av_Id, Opi_Tekst from OrdreProduktInfo where Opi_Or_ID = :Or_ID"));
    texts.ParamByName(QStringLiteral("Or_ID")).SetValue(orderId);
    texts.Open();
    for (texts.First(); !texts.Eof(); texts.Next()) {
        // The key must be put together exactly as for the rows above. Texts for a product and
        // colour outside the matrix are passed over. This has to come before rows are erased or
        // sorted, as the stored indexes are wrong afterwards.
        const QString key = texts.Fields().at(0)->AsString().trimmed() + QLatin1Char('\x1f') + QString::number(texts.Fields().at(1)->AsInteger());
        if (const auto found = byKey.constFind(key); found != byKey.constEnd())
            rows[*found].OpiTekst = texts.Fields().at(2)->AsString().trimmed();
    }

    // Rows with nothing ordered and nothing delivered go.
    std::erase_if(rows, [](const TMatrixRow& r) {
        return std::all_of(r.Bestilt.begin(), r.Bestilt.end(), [](int v) { return v == 0; })
               && std::all_of(r.Levert.begin(), r.Levert.end(), [](int v) { return v == 0; });
    });
    // Stable, so the colours of one product stay in the order the query gave them. The keys are
    // compared as text: "10" comes before "9".
    std::stable_sort(rows.begin(), rows.end(), [&options](const TMatrixRow& a, const TMatrixRow& b) {
        return options.SortByLocation ? a.Plassering < b.Plassering : a.ProduktId < b.ProduktId;
    });

    matrix.Close();
    matrix.Open();
    const auto set = [&matrix](const QString& name, const QVariant& value) { matrix.FieldByName(name)->SetValue(value); };
    for (const TMatrixRow& r : rows) {
        matrix.Append();
        set(QStringLiteral("Or_Id"), r.OrId);
        set(QStringLiteral("ProduktId"), Cut(r.ProduktId, 20));
        set(QStringLiteral("Produktnavn"), Cut(r.Produktnavn, 50));
        set(QStringLiteral("Opi_Tekst"), Cut(r.OpiTekst, 50));
        set(QStringLiteral("AttributtGruppeNavn"), Cut(r.GruppeNavn, 20));
        set(QStringLiteral("AttributtGruppeId"), r.GruppeId);
        set(QStringLiteral("FargeNavn"), Cut(r.FargeNavn, 20));
        set(QStringLiteral("FargeId"), r.FargeId);
        // Counts from 0 while the field names count from 1. Columns beyond the product's sizes get
        // no size name, but their counts are set to 0.
        for (int c = 0; c < kMatrixColumns; ++c) {
            if (c < r.Sizes.size())
                set(MatrixFieldName(QStringLiteral("StrNavn"), c + 1), Cut(r.Sizes[c], 30));
            set(MatrixFieldName(QStringLiteral("Levert"), c + 1), r.Levert[size_t(c)]);
            set(MatrixFieldName(QStringLiteral("Bestillt"), c + 1), r.Bestilt[size_t(c)]);
            set(MatrixFieldName(QStringLiteral("Kommentar"), c + 1), Cut(r.Kommentar[size_t(c)], 50));
        }
        set(QStringLiteral("Plassering"), Cut(r.Plassering, 20));
        set(QStringLiteral("SumBestiltPrProdukt"), r.SumBestilt);
        set(QStringLiteral("SumLevertPrProdukt"), r.SumLevert);
        matrix.Post();
    }
    // Leaves the dataset on its first row for whoever reads it next.
    matrix.First();
}

} // namespace ostrel::documents
