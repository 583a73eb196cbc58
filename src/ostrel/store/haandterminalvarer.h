// The articles behind the hand terminal's numbers: which articles a scanned number may mean
// (alias number, article number or replacement number), and an article's name and supplier's
// number for a row of the list.
#pragma once

#include <QList>
#include <QString>

namespace ostrel::store {

// One article a number may mean, as the choice dialog lists it.
struct TVareValg {
    QString Varenummer;
    QString Strekkode; // the article's smallest alias number
    QString Varenavn;
    QString Leverandor;
};

// The articles whose alias number, article number or replacement number equals the number
// (letter case aside), one row per article, by article number.
QList<TVareValg> FinnVarer(const QString& nummer);

struct TVareNavn {
    bool Funnet = false;
    QString Va_Navn;
    QString Lev_Va_Id; // the first alias number of kind 'LEVNR'
};
TVareNavn VareNavn(const QString& vaId);

} // namespace ostrel::store
