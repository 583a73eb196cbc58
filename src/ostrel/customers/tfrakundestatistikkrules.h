// The statement of the customer sales statistics, composed from the user's choices: the
// checked groupings in their order, the customer types, one customer, the postcode interval
// and the customer filter. Every value is a parameter, the interval's labels too; the
// filter's fields must be columns of the customer query and stand quoted.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <optional>
#include <utility>

namespace ostrel::customers {

enum class TStatGruppe { Aarstall, Kunde, Vare, Varegruppe, Selger, Kundetype, PostnrIntervall, Kundegruppe };

struct TStatGrupperingValg {
    TStatGruppe Gruppe;
    bool Checked = false;
};

// One condition of the customer filter; Operator takes the filter dialog's operators.
struct TKundeFilterBetingelse {
    QString Felt;
    int Operator = 0; // TFilterControl::TOperator
    QString Verdi;
};

struct TKundeFilter {
    QList<TKundeFilterBetingelse> Betingelser;
    bool Alle = true;      // "and" between the conditions, else "or"
    QStringList Felter;    // the columns a condition may name (the customer query's)
    QStringList Tallfelter; // those of them that are numbers
};

struct TKundeStatistikkValg {
    QString KuId; // blank: every customer
    bool Firma = true, Postordre = true, Intern = false;
    QList<TStatGrupperingValg> Gruppering; // list order
    QString FraPostnr, TilPostnr;
    TKundeFilter Filter;
};

struct TStatistikkSporring {
    QString Sql;
    QVariantHash Params;
};

// The entries of "Gruppering" in their first order.
QList<TStatGruppe> StandardGruppering();
QString GruppeTekst(TStatGruppe g);   // caption in the list
QString GruppeKolonne(TStatGruppe g); // result column
// The three totals, then per month its turnover, margin and quantity ("st_oms1", "st_db1",
// "st_ant1", "st_oms2", ...): the order of the result's columns.
QStringList StatistikkSumKolonner();

// Raises Exception with the user's message on a customer number that is not a number or a
// filter field outside the customer query.
TStatistikkSporring KundeStatistikkSql(const TKundeStatistikkValg& valg);

// "0000-4999" -> ("0000", "4999"); raises Exception without a hyphen.
std::pair<QString, QString> ParsePostnrIntervall(const QString& text);

} // namespace ostrel::customers
