// Rules of the article window as plain values: the checks before an article is saved, the
// number of a new article, the defaults of a new article and the effective currency rate.
#pragma once

#include "core/currency.h"
#include "core/faults.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace ostrel::articles {

// What the checks before saving read of an article row. Empty text is a missing value.
struct TVareSaveInput {
    QString VaId, Navn, VgId, PrisInn, VuId, LeId, BbId, LbId;
    QString FastDekningsgrad; // as typed or stored; empty when not given
};

// Every missing required value and a fixed margin that is given but not above 0, each with
// the field it is about, in the order the form shows them.
TFaultList CheckArticleBeforeSave(const TVareSaveInput& vare);

// The number of a new article when numbers are made automatically: the main department's
// number in front of the counter's id when prefixing is on (setting empty or 1) and the
// department has a number.
QString NewArticleNumber(const QString& departmentNumber, const QString& prefixSetting, qint64 id);

// Purchase currency of a new article: the employee's default, else the local currency,
// else "NOK".
QString DefaultCurrency(const QString& employeeCurrency, const QString& localCurrency);

// The rate of the article's last goods receipt that a change of purchase currency sets: the
// currency's calculation rate, else its last goods-receipt rate, else its general rate;
// nothing when the currency is unknown.
struct TValutaKurser {
    bool Found = false;
    std::optional<TCurrency> KursVedKalkyle, SisteVaremottakKurs, Kurs;
};
std::optional<TCurrency> RateForNewCurrency(const TValutaKurser& valuta);

// The article's effective currency rate (Va_Vu_Kurs).
struct TEffectiveRateInput {
    std::optional<TCurrency> SisteVaremottakKurs;
    std::optional<TCurrency> Kostprisfaktor; // freight fraction of the delivery terms; empty: 0
    std::optional<TCurrency> Forhold;        // of the currency; empty: 1
    TCurrency KostPris, DiverseKost, Kvotekostnad, Toll, PrisInn;
    TCurrency KursVedKalkyle;
    bool Hovedvaluta = false; // bought in the main currency (or none), whose rate is 1
};
TCurrency EffectiveRate(const TEffectiveRateInput& in);

// An article is on the web shop unless its flag is 0 or 2.
inline bool OnWebShop(int internettbutikk) { return internettbutikk != 0 && internettbutikk != 2; }

// The notes shown, without stopping the save, when a product's deviation was opened or closed
// later than now.
QStringList ProductDeviationNotes(const std::optional<QDateTime>& opened, const std::optional<QDateTime>& closed,
                                  const QDateTime& now);

// The window's caption for the shown article.
QString ArticleCaption(bool inserting, const QString& vaId, bool slettet);

// What the company's name shows of the article page: "Ta med hjem" (not for the group of
// Fennik, Sorvex and Glodvik, written as they write themselves) and the amount per unit
// (Tarnox, in any letter case).
struct TArticleLayout {
    bool TakeHome = true;
    bool AmountPerUnit = false;
};
TArticleLayout ArticleLayoutOf(const QString& company);

} // namespace ostrel::articles
