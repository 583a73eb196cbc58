/*
 * Works out, from plain values and without touching the window, database or service, which
 * warehouse commands to offer, the texts shown to the user, and the order file's content and path.
 */
#include "orderautostorerules.h"

#include "core/formatfloat.h"

#include <QDir>
#include <QStringEncoder>

namespace ostrel::orders {

namespace {
// The order type for which picking is not offered.
constexpr int kDirekteordre = 3;
}

TEwcsCommands EwcsCommands(bool installed, bool orderShown, bool replenishment, int ordretype)
{
    TEwcsCommands c;
    c.Visible = installed;
    // Visible is already set, so with Autostore installed but no order shown the commands are seen
    // but disabled.
    if (!installed || !orderShown)
        return c;
    c.ReceiptEnabled = replenishment;
    // Picking and receipt exclude each other. An ordinary order of type 3 gets neither; a
    // replenishment order of type 3 still gets the receipt.
    c.PickEnabled = !replenishment && ordretype != kDirekteordre;
    return c;
}

QString EwcsCancelMessage(int count)
{
    if (count == 0)
        return QStringLiteral("Ingen plukklister avbrutt. Plukklister som er startet kan ikke avbrytes");
    if (count == 1)
        return QStringLiteral("Plukkliste avbrutt. Det kan ta opp til 5min før EWCS bekrefter plukklisten som slettet. I "
                              "mellomtiden kan det være plukklisten blir startet, og dermed ikke kan slettes.");
    return QStringLiteral("%1 plukklister forsøkt avbrutt. Det kan ta 5min før EWCS bekrefter oppdateringen").arg(count);
}

QString OpenPurchaseCaption(TCurrency remaining, const QDateTime& expected)
{
    const QString antall = ostrel::FormatFloat(QStringLiteral("#,##0.00"), remaining);
    const QString dato = expected.isValid() ? ostrel::FormatDateTime(QStringLiteral("dd.mm.yyyy"), expected) : QString();
    // "12,50" gets five spaces in front. A number longer than ten characters is not cut, it pushes
    // the date to the right.
    return antall.rightJustified(10, QLatin1Char(' ')) + QStringLiteral("   ") + dato;
}

QByteArray OrderFileBytes(const QList<TOrderFileLine>& lines)
{
    QString text;
    // Empty fields keep their separators, so each line has five: order 17, customer 204, article
    // A1 without aliases, quantity 2 gives "17;204;A1;;;2,00".
    for (const TOrderFileLine& l : lines)
        text += QStringList{QString::number(l.OrId), QString::number(l.KuId), l.VaId, l.Ean13, l.LevVareNr,
                            ostrel::FormatFloat(QStringLiteral("0.00"), l.Bestilt)}
                    .join(QLatin1Char(';')) +
                QStringLiteral("\r\n");
    QStringEncoder ansi("windows-1252");
    return ansi.encode(text);
}

QString OrderFilePath(const QString& folder, int orId)
{
    return QDir(QDir(folder).filePath(QStringLiteral("Bestillinger"))).filePath(QStringLiteral("Ordre_%1.txt").arg(orId));
}

} // namespace ostrel::orders
