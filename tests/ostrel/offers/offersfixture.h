// The suite of the price offers: one copy of the demo shop, a plain user of r_OstrelUser, the
// offer window registered, and a few helpers that lay down offers as the superuser.
#pragma once

#include "ostrel/offers/registerwindows.h"

#include "core/dataset.h"
#include "core/dbconnection.h"

#include "../../support/plainuserwindowtest.h"

#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

class OffersTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::offers::registerWindows();
    }

public:
    // A statement as the superuser, for the set-up of a table of cases.
    void Run(const QString& sql) { Sql(sql); }
    // An offer of category pi for department 1000, running today, with status and method.
    void Offer(int prId, int pi, int status = 2, const QVariant& method = QVariant(), int type = 0)
    {
        Sql(QStringLiteral("insert into Pristilbud (Pr_Id, Pr_Navn, Pr_Type, Pr_Pst_ID, Pr_Pi_ID, Pr_Beregningsmetode, "
                           "Pr_FraDato, Pr_TilDato) values (:Pr, 'Tilbud', :Type, :St, :Pi, :M, current_date, "
                           "current_date + time '23:59:59')"),
            {{QStringLiteral("Pr"), prId}, {QStringLiteral("Pi"), pi}, {QStringLiteral("St"), status},
             {QStringLiteral("M"), method}, {QStringLiteral("Type"), type}});
        Sql(QStringLiteral("insert into PristilbudInternkunde values (:Pr, 1000)"), {{QStringLiteral("Pr"), prId}});
    }
    void Line(int prId, const char* vaId, const QVariant& price)
    {
        Sql(QStringLiteral("insert into Pristilbudlinje (Pl_Pr_Id, Pl_Va_Id, Pl_Pris) values (:Pr, :Va, :P)"),
            {{QStringLiteral("Pr"), prId}, {QStringLiteral("Va"), QLatin1String(vaId)}, {QStringLiteral("P"), price}});
    }
    // A value read as the plain user.
    static QVariant Mine(const QString& sql, const QVariantHash& params = {})
    {
        return TDataSet::SelectValue(ostrel::db::kMainConnection, sql, params);
    }
};
