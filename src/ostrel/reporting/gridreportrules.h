// The rules the grid analysis reports share: the report period, the choice of article groups
// and their levels, the groups left out of sales analyses, the money terms and the article a
// row opens. Plain values in and out; the reports pass the results to their statements as
// typed parameters (dates, integer arrays), never as SQL text.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace ostrel::reporting {

// A period of whole days: from the start of the from-date up to, not including, the start of
// the day after the to-date (statements compare "< :Til").
struct TReportPeriod {
    QDateTime From;
    QDateTime ToExclusive;
};

class TGridReportRules {
public:
    // Raises "Datointerval mangler" when a date is missing.
    static TReportPeriod Period(const std::optional<QDate>& from, const std::optional<QDate>& to);

    // The chosen article groups, each once, in the order chosen; raises "Du må velge minst 1
    // varegruppe" when the report needs a choice and there is none.
    static QList<int> GroupSelection(const QList<int>& chosen, bool required);

    // An article group: its parent (0 or absent: a root) and its name.
    struct TGroup {
        int Parent = 0;
        QString Name;
    };
    // Level 1 and 2 of an article's group, each as "id name": level 1 is the root above it,
    // level 2 the group under the root on the way down. Missing levels fall back: level 1 to
    // level 2 and then to the group itself, level 2 to the group itself. The walk follows the
    // parents however deep and however many groups there are, and stops at a loop.
    struct TLevels {
        QString Level1;
        QString Level2;
    };
    static TLevels GroupLevels(const QHash<int, TGroup>& groups, int group);

    // Groups whose report flag has its lowest bit set are left out of sales analyses.
    static bool LeftOutOfSales(int reportFlag);
    // "Følgende varegrupper er utelatt: " and the left-out groups ("id name", by id, ", "
    // between); empty when none is left out.
    static QString LeftOutNote(const QHash<int, TGroup>& groups, const QHash<int, int>& reportFlags);

    // DB = turnover without VAT - cost; DG = DB * 100 / turnover, with 1 as the divisor when
    // the turnover is 0.
    static double DB(double turnoverExVat, double cost) { return turnoverExVat - cost; }
    static double DG(double db, double turnoverExVat);

    // "Åpne vare": the trimmed article number of the focused row; nothing for an empty one.
    static std::optional<QString> ArticleToOpen(const QString& articleNumber);
};

} // namespace ostrel::reporting
