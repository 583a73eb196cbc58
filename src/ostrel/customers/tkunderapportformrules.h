// Rules of the customer reports, plain values in and out.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace ostrel::customers {

// The selection line of the sales statistics; empty texts are not chosen.
QString SalgsstatistikkUtvalg(const QDate& fra, const QDate& til, const QString& kundenr, const QString& selger,
                              const QString& avdeling);

// The sort of the sales statistics: the ticked groupings in the order seller, customer, article
// group, article (columns of the report's query only).
QString SalgsstatistikkOrden(bool selger, bool kunde, bool varegruppe, bool vare);

// The selection line of the customer list.
QString KundelisteUtvalg(const QString& selger, const QString& avdeling, bool intern, bool firma, bool postordre);

// The customer list's query: parameters Naa (the moment the turnover columns count back from),
// Typer (an array of customer types), Selger and Avd (null for all).
QString KundelisteSql();

} // namespace ostrel::customers
