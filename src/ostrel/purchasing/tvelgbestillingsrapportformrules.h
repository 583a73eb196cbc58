// Rules of "Velg bestillingsrapport", plain values in and out: which report items the
// choices hide, the names of the order's files, the attachment list of the mail, and the
// order's lines as a spreadsheet (per line, or per product).
#pragma once

#include "core/export/exporttable.h"

#include <QString>
#include <QStringList>

namespace ostrel::purchasing {

// "Ikke vis pris" hides every item whose name holds "PRIS", the send-date box every one whose
// name holds "SENDESDATO" (any case).
bool HiddenByChoice(const QString& itemName, bool ikkeVisPris, bool skjulSendesDato);
// The order's file in a folder (with its trailing "/"): "<Be_ID><extension>".
QString OrderFileName(const QString& folder, int beId, const QString& extension);
// The files that exist, separated by ";" (no trailing ";").
QString AttachmentList(const QStringList& existingFiles);

// One line of the order as the spreadsheet shows it (per product: one row per product, the
// quantities and amounts summed, the article text that of the product).
struct TPurchaseSheetRow {
    QString Varenr, Varenavn, Enhet;
    QVariant Bestilt, Levert, Pris, RabattSats, Belop; // TCurrency or null
    QVariant SendesDato, ForventetInnDato;             // QDateTime or null
};
// The sheet: per line with its price, discount and dates; per product the sums only.
// Quantities show negative numbers ("#,##0;-#,##0;''"), amounts with two decimals.
ostrel::exporting::TExportTable PurchaseSheet(int beId, bool perProduct, const QList<TPurchaseSheetRow>& rows);

} // namespace ostrel::purchasing
