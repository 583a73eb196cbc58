// The bank's exchange-rate list: reading its XML, choosing the rate of an entry and the
// band rule that decides whether a downloaded rate replaces a stored one. Plain values in and
// out; the currency frame applies them to the register.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace ostrel::settings {

struct TValutakurs {
    QString Kode;    // kode
    QString Navn;    // navn
    QString Kjop;    // overforsel/kjop, as written
    QString Forrige; // overforsel/forrige, as written
};

struct TValutakursListe {
    QString Oppdatert;          // /valuta/oppdatert, empty when missing
    QList<TValutakurs> Kurser;  // /valuta/valutakurs in document order; empty when the text is no such list
};

// The largest list that is fetched and read (a real one is a few kilobytes), and the deepest
// nesting of elements below an entry that is read.
constexpr qint64 kMaksListeStorrelse = 1024 * 1024;
constexpr int kMaksDybde = 32;

// Reads the list in time linear in its size; a document that cannot be parsed, is larger
// than kMaksListeStorrelse or nests deeper than kMaksDybde gives an empty list.
TValutakursListe LesValutakursListe(const QByteArray& xml);

// The rate of an entry: the buying rate, or the previous rate when the buying rate is
// exactly "0"; numbers with a point as decimal separator whatever the user's locale.
// Raises with a Norwegian message naming the currency when the text is not a number.
double KursAv(const TValutakurs& kurs);

// Whether a downloaded rate may replace the stored one of a known currency: a positive rate
// within [fra, til); a missing end of the band does not limit.
bool KursInnenforBand(double kurs, const QVariant& fra, const QVariant& til);

// The band of a new currency: the rate rounded to one decimal (halves to even) minus 2 (not
// below 0) and plus 2.
QPair<double, double> NyttBand(double kurs);

} // namespace ostrel::settings
