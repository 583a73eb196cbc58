/*
 * Turns the bytes of an XML rate list into plain values and does the arithmetic on a single rate.
 * LesValutakursListe walks the children of the root and hands each entry to readKurs, which moves
 * the same reader on and leaves it at the entry's end tag. Rates stay text until KursAv converts
 * one; the number can then be tested by KursInnenforBand or given a band by NyttBand. Nothing is
 * kept between calls.
 */
#include "valutakursliste.h"

#include "core/exception.h"

#include <QLocale>
#include <QXmlStreamReader>
#include <cfenv>
#include <cmath>

namespace ostrel::settings {

namespace {
// Reads the entry's children "kode", "navn", "overforsel/kjop" and "overforsel/forrige". Only
// the depth below <valutakurs> and whether the open child is "overforsel" are kept, so a deep
// nesting costs no more per element than a flat one; deeper than any list goes is an error.
void readKurs(QXmlStreamReader& xml, TValutakurs& kurs)
{
    int depth = 0;
    bool overforsel = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > kMaksDybde) {
                xml.raiseError(QStringLiteral("For dyp nesting"));
                return;
            }
            const QStringView name = xml.name();
            QString* target = nullptr;
            if (depth == 1) {
                overforsel = name == QLatin1String("overforsel");
                target = name == QLatin1String("kode") ? &kurs.Kode : name == QLatin1String("navn") ? &kurs.Navn : nullptr;
            } else if (depth == 2 && overforsel) {
                target = name == QLatin1String("kjop") ? &kurs.Kjop : name == QLatin1String("forrige") ? &kurs.Forrige : nullptr;
            }
            if (target) {
                *target = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                // readElementText has already consumed the child's end tag, so the EndElement
                // branch does not see it and the level is taken back here. Without this the loop
                // would run on past </valutakurs>.
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 0)
                return; // </valutakurs>
            --depth;
        }
    }
}
} // namespace

TValutakursListe LesValutakursListe(const QByteArray& text)
{
    TValutakursListe liste;
    if (text.size() > kMaksListeStorrelse)
        return {};
    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("valuta"))
        return {};
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("oppdatert")) {
            liste.Oppdatert = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (xml.name() == QLatin1String("valutakurs")) {
            TValutakurs kurs;
            readKurs(xml, kurs);
            liste.Kurser << kurs;
        } else {
            xml.skipCurrentElement();
        }
    }
    // An error can come after some entries were read; they are dropped too, so half a list is not
    // taken for a whole one.
    if (xml.hasError())
        return {};
    return liste;
}

double KursAv(const TValutakurs& kurs)
{
    // Only the text "0" selects the previous rate. A text such as "0.00" is converted to 0, which
    // KursInnenforBand then refuses.
    const QString text = kurs.Kjop == QLatin1String("0") ? kurs.Forrige : kurs.Kjop;
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        throw Exception(QStringLiteral("Kursen «%1» for valuta %2 er ikke et tall").arg(text, kurs.Kode));
    return value;
}

bool KursInnenforBand(double kurs, const QVariant& fra, const QVariant& til)
{
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero
    // and negative rates.
    if (!(kurs > 0))
        return false;
    if (!fra.isNull() && kurs < fra.toDouble())
        return false;
    if (!til.isNull() && kurs >= til.toDouble())
        return false;
    return true;
}

// A rate of 9.85 is 98.5 tenths, which goes to the even 98, so the band is 7.8 to 11.8. A rate of
// 1.2 would begin at -0.8 and begins at 0 instead, ending at 3.2.
QPair<double, double> NyttBand(double kurs)
{
    // nearbyint follows the current rounding mode, so the mode is set for the call and the
    // previous one put back.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // Through the shortest text of the rate, so 9.875 is rounded as written, not as stored.
    const double tenths = std::nearbyint(QLocale::c().toDouble(QString::number(kurs * 10, 'g', 15)));
    std::fesetround(mode);
    const double rounded = tenths / 10;
    return {std::max(0.0, std::round((rounded - 2) * 10) / 10), std::round((rounded + 2) * 10) / 10};
}

} // namespace ostrel::settings
