// The line grid's own rules as plain values: how a line is drawn, which lines the
// environmental-fee column hides, the key that opens the price-including-VAT dialog, the
// text of a location's last pick, the article's pictures beside the grid, and the order a
// collective invoice number belongs to.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace ostrel::orders {

// The focused line is bold; with the empty-location marking on, a line whose article has a
// picking location marked empty is red.
struct TLinjeStil {
    bool Fet = false;
    bool Rod = false;
};
TLinjeStil LinjeStil(bool fokusert, bool uthevTomReol, const QVariant& tomPlukkReol);

// While the environmental fee has a column of its own, the part lines of an article group
// with a fee are not shown as lines; every other line is.
bool VisLinjeMedMiljogebyr(bool egenKolonne, const QVariant& vgMiljogebyr, const QVariant& hovedOlId);

// A key press that opens the price-including-VAT dialog: a digit typed without Ctrl or Alt.
bool ErSifferTast(const QString& tekst, Qt::KeyboardModifiers modifiers);

// The latest pick of an article, from any order line that has a pick time.
struct TSistePlukk {
    QDateTime Tid;
    QString PlukketAv;
};
std::optional<TSistePlukk> SistePlukk(const QString& vaId, const QString& connection);
// The message shown for it, or for none.
QString SistePlukkTekst(const std::optional<TSistePlukk>& plukk);

// The picture files of an article: its pictures in the picture folder, or without any, the
// first document of the article in the report category; empty without either.
QStringList VarebildeFiler(const QString& vaId, const QString& connection);

// The order whose invoice number a collective invoice number is; nullopt for none.
std::optional<int> SamlefakturaOrdre(const QVariant& fakturanummer2, const QString& connection);

} // namespace ostrel::orders
