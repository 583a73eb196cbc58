/*
 * Holds no state and does no I/O: each function computes its result from its arguments alone, so
 * the caller finds out which files exist, reads the order's rows and writes the finished table.
 */
#include "tvelgbestillingsrapportformrules.h"

#include <QDir>

namespace ostrel::purchasing {

bool HiddenByChoice(const QString& itemName, bool ikkeVisPris, bool skjulSendesDato)
{
    // A name only counts while its box is set, so with both off nothing is hidden. The match is by
    // substring: with prices hidden, an item named "txtEnhetsPris" goes too.
    return (ikkeVisPris && itemName.contains(QLatin1String("PRIS"), Qt::CaseInsensitive))
           || (skjulSendesDato && itemName.contains(QLatin1String("SENDESDATO"), Qt::CaseInsensitive));
}

QString OrderFileName(const QString& folder, int beId, const QString& extension)
{
    return folder + QString::number(beId) + extension;
}

QString AttachmentList(const QStringList& existingFiles)
{
    QStringList files;
    // Blank names are dropped before joining, so "a.pdf", " ", "b.xlsx" give "a.pdf;b.xlsx" and an
    // empty list gives an empty string. A kept name is not trimmed.
    for (const QString& f : existingFiles)
        if (!f.trimmed().isEmpty())
            files << f;
    return files.join(QLatin1Char(';'));
}

ostrel::exporting::TExportTable PurchaseSheet(int beId, bool perProduct, const QList<TPurchaseSheetRow>& rows)
{
    const QString antall = QStringLiteral("#,##0;-#,##0;''");
    const QString belop = QStringLiteral("#,##0.00;-#,##0.00;''");
    const QString dato = QStringLiteral("dd.mm.yyyy");
    ostrel::exporting::TExportTable t;
    t.Title = QStringLiteral("Bestilling %1").arg(beId);
    if (perProduct) {
        // Cells match columns by position, so a new column needs its value at the same place in
        // the rows below. Nothing is summed here: the rows must arrive already grouped by product.
        t.Columns = {{QStringLiteral("Produkt"), {}, 16}, {QStringLiteral("Navn"), {}, 40},
                     {QStringLiteral("Bestilt"), antall, 10}, {QStringLiteral("Levert"), antall, 10},
                     {QStringLiteral("Beløp"), belop, 14}};
        for (const TPurchaseSheetRow& r : rows)
            t.Rows.push_back({r.Varenr, r.Varenavn, r.Bestilt, r.Levert, r.Belop});
        return t;
    }
    t.Columns = {{QStringLiteral("Varenummer"), {}, 16}, {QStringLiteral("Varenavn"), {}, 40},
                 {QStringLiteral("Bestilt"), antall, 10}, {QStringLiteral("Levert"), antall, 10},
                 {QStringLiteral("Enhet"), {}, 6}, {QStringLiteral("Pris"), belop, 12},
                 {QStringLiteral("Rabatt %"), QStringLiteral("#,##0.##"), 8}, {QStringLiteral("Beløp"), belop, 14},
                 {QStringLiteral("Sendes/ETD"), dato, 11}, {QStringLiteral("Forv inn./ETA"), dato, 11}};
    for (const TPurchaseSheetRow& r : rows)
        t.Rows.push_back({r.Varenr, r.Varenavn, r.Bestilt, r.Levert, r.Enhet, r.Pris, r.RabattSats, r.Belop, r.SendesDato,
                          r.ForventetInnDato});
    return t;
}

} // namespace ostrel::purchasing
