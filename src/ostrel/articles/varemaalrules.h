// Rules of the article's measures and packaging: volumes from centimetres, kilograms from
// grams, the kilogram boxes' input, the required measure groups, and the component structure
// that must not lead back to an article on its own path.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace ostrel::articles {

// Height × width × length in centimetres as litres (dm³); an empty operand counts 0.
double VolumDm3(const QVariant& h, const QVariant& b, const QVariant& l);
// Litres as cubic metres, grams as kilograms.
double DmTilM3(double dm3);
double GramTilKg(const QVariant& gram);
// A measure as the measure boxes show it: "#,##0.00" (or the given decimals), zero empty.
QString MaalTekst(double value, int decimals = 2);

// The text of a kilogram box read as a Norwegian number (decimal comma, space groups): the grams it stands for, or
// nothing when it is no number.
std::optional<double> KgTekstTilGram(const QString& text);

// Which measure groups the settings require before a save, and the values of the three
// lengths of each group; returns the message of the first required group not filled, else empty.
struct TMaalKrav {
    bool Kartong = false, Dpak = false, Brutto = false;
};
struct TMaalVerdier {
    QVariant Kartong[3], Dpak[3], Brutto[3];
};
QString SjekkPakrevdeMaal(const TMaalKrav& krav, const TMaalVerdier& verdier);

// The component rule. main gets component; componentsOf lists an article's own components.
// Refused when the component is the main article (case-insensitive) or when, walking down
// from the component, a path meets an article already on that same path (the main article
// included). An article reached twice by different branches is allowed.
enum class TDelvareSjekk { Ok, SegSelv, Rekursjon };
TDelvareSjekk SjekkDelvare(const QString& main, const QString& component,
                           const std::function<QStringList(const QString&)>& componentsOf);

} // namespace ostrel::articles
