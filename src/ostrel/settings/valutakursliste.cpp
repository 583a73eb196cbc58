#include "valutakursliste.h"

#include "core/exception.h"

#include <QLocale>
#include <QXmlStreamReader>
#include <cfenv>
#include <cmath>

namespace ostrel::settings {

namespace {
// Reads the text of the current element's children named in path ("overforsel/kjop").
void readKurs(QXmlStreamReader& xml, TValutakurs& kurs)
{
    QStringList path;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            path << xml.name().toString();
            const QString at = path.join(QLatin1Char('/'));
            QString* target = at == QLatin1String("kode")              ? &kurs.Kode
                              : at == QLatin1String("navn")            ? &kurs.Navn
                              : at == QLatin1String("overforsel/kjop") ? &kurs.Kjop
                              : at == QLatin1String("overforsel/forrige") ? &kurs.Forrige
                                                                          : nullptr;
            if (target) {
                *target = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                path.removeLast();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (path.isEmpty())
                return; // </valutakurs>
            path.removeLast();
        }
    }
}
} // namespace

TValutakursListe LesValutakursListe(const QByteArray& text)
{
    TValutakursListe liste;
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
    if (xml.hasError())
        return {};
    return liste;
}

double KursAv(const TValutakurs& kurs)
{
    const QString text = kurs.Kjop == QLatin1String("0") ? kurs.Forrige : kurs.Kjop;
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        throw Exception(QStringLiteral("Kursen «%1» for valuta %2 er ikke et tall").arg(text, kurs.Kode));
    return value;
}

bool KursInnenforBand(double kurs, const QVariant& fra, const QVariant& til)
{
    if (!(kurs > 0))
        return false;
    if (!fra.isNull() && kurs < fra.toDouble())
        return false;
    if (!til.isNull() && kurs >= til.toDouble())
        return false;
    return true;
}

QPair<double, double> NyttBand(double kurs)
{
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // Through the shortest text of the rate, so 9.875 is rounded as written, not as stored.
    const double tenths = std::nearbyint(QLocale::c().toDouble(QString::number(kurs * 10, 'g', 15)));
    std::fesetround(mode);
    const double rounded = tenths / 10;
    return {std::max(0.0, std::round((rounded - 2) * 10) / 10), std::round((rounded + 2) * 10) / 10};
}

} // namespace ostrel::settings
