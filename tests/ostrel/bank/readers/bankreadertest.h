// What the settlement reader tests share: the shop the look-ups answer for, a row written as
// one line of text (the form of the expected-rows files beside the fixtures) and the fixtures.
#pragma once

#include "ostrel/bank/readers/bankfil.h"

#include <QFile>
#include <QStringList>

namespace banktest {

using namespace ostrel::bank;

// Main department 1, web shop 5 (merchant number 5550001), tills at terminal 4711 (department
// 3 active, 2 not) and 00815 (department 4), merchant ids at the intermediaries, VAT code 1 at
// 25 %, the Collector accounts, one web order, one till receipt and one order payment.
inline TBankOppslagTabell Butikk()
{
    TBankOppslagTabell t;
    t.Hovedavdeling = 1;
    t.Nettbutikkavdeling = 5;
    t.AvdelingBrukerstedsNr = {{1, 1000001}, {5, 5550001}};
    t.Formidler = {{{1, 2}, QStringLiteral("D-HOVED")}, {{1, 4}, QStringLiteral("U-HOVED")}, {{3, 4}, QStringLiteral("U-AVD3")}};
    t.Kasser = {{2, QStringLiteral("4711"), false}, {3, QStringLiteral("4711"), true}, {4, QStringLiteral("00815"), true}};
    t.Mva = {{1, TCurrency(25)}};
    t.Kontoplan = {{QStringLiteral("collectorbank"), 1920}, {QStringLiteral("collectorbank_avgift"), 7770}};
    t.Ordre = {{12345, 3}};
    t.Kvitteringer = {{{17, 2, 12345}, 4}};
    t.Betalinger = {{QStringLiteral("pay-1"), 3}};
    return t;
}

inline QString Tekst(const std::optional<QString>& t)
{
    return t ? *t : QStringLiteral("~");
}

inline QString Tekst(const std::optional<QDateTime>& d)
{
    if (!d)
        return QStringLiteral("~");
    return d->time() == QTime(0, 0) ? d->date().toString(Qt::ISODate) : d->toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

inline QString Tekst(const std::optional<int>& n)
{
    return n ? QString::number(*n) : QStringLiteral("~");
}

inline QString Tekst(const std::optional<TCurrency>& b)
{
    return b ? b->ToPlainString() : QStringLiteral("~");
}

// OppgjorDato|BrukerstedsNr|BrukerstedsID|BrukerstedsRef2|Dato|Valuta|Brutto|Netto|Avgift|
// Avgift2|Avgift3|Brand|Konto|BuntRef|Oppgjorref|TransaksjonRef1|TransaksjonRef2|Kortnummer|
// Microreferanse|Autorisasjonsnr|LinjeType|@line; "~" for NULL.
inline QString Rad(const TBankoppgjorLinje& r)
{
    return QStringList{Tekst(r.OppgjorDato),     Tekst(r.BrukerstedsNr),   Tekst(r.BrukerstedsID),
                       Tekst(r.BrukerstedsRef2), Tekst(r.Dato),            Tekst(r.Valuta),
                       r.Brutto.ToPlainString(), r.Netto.ToPlainString(),  r.Avgift.ToPlainString(),
                       Tekst(r.Avgift2),         Tekst(r.Avgift3),         QString::number(int(r.Brand)),
                       Tekst(r.Konto),           Tekst(r.BuntRef),         Tekst(r.Oppgjorref),
                       Tekst(r.TransaksjonRef1), Tekst(r.TransaksjonRef2), Tekst(r.Kortnummer),
                       Tekst(r.Microreferanse),  Tekst(r.Autorisasjonsnr), QString::number(r.LinjeType),
                       QStringLiteral("@%1").arg(r.Linje)}
        .join(u'|');
}

inline QStringList Rader(const TBankFilResultat& r)
{
    QStringList ut;
    for (const TBankoppgjorLinje& rad : r.Rader)
        ut.append(Rad(rad));
    return ut;
}

inline QString DataFil(const QString& navn)
{
    return QString::fromLocal8Bit(qgetenv("OSTREL_TEST_DATA")) + QStringLiteral("/bank/") + navn;
}

inline QByteArray Les(const QString& navn)
{
    QFile f(DataFil(navn));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace banktest
