// The rules of a payment line as tables of cases: the cash discount by date, the reminder fee
// paid on top, the write-off questions and answers, and what a line posts to the ledger.
#include "ostrel/receivables/innbetalingrules.h"

#include "core/exception.h"

#include <gtest/gtest.h>

using namespace ostrel::receivables;

namespace {

// Amounts are written as text with a decimal point, so the tables hold no floating-point literals
// such as 999.90.
TCurrency C(const char* text) { return TCurrency::Parse(QString::fromLatin1(text)); }

} // namespace

TEST(InnbetalingRules, CashDiscountUntilTheDueDateLessTheDiscountDays)
{
    // The terms most cases share: 1000 outstanding, 2 percent, 10 days, due 31 December. The last
    // day with a discount is therefore 31 - 10 = 21 December, and the discount is 1000 * 2 / 100 =
    // 20.
    const TFakturaBetingelser b{C("1000"), C("2"), 10, QDate(2026, 12, 31)};
    // The first three rows pin the boundary: the 21st itself still earns the discount, the 22nd
    // gives zero and an empty text. With 0 discount days the due date is the last day, and 999.99
    // * 2.5 percent = 24.99975 is expected as 25.00. A rate of zero or a negative amount gives no
    // discount, even on an early date.
    const struct {
        TFakturaBetingelser terms;
        QDate dato;
        const char* belop;
        const char* forklaring;
    } cases[] = {
        {b, QDate(2026, 12, 21), "20.00", "2,00 prosent rabatt (20,00) ved betaling før 21.12.2026"},
        {b, QDate(2026, 12, 1), "20.00", "2,00 prosent rabatt (20,00) ved betaling før 21.12.2026"},
        {b, QDate(2026, 12, 22), "0.00", ""},
        {{C("999.99"), C("2.5"), 0, QDate(2026, 12, 31)}, QDate(2026, 12, 31), "25.00", "2,50 prosent rabatt (25,00) ved betaling før 31.12.2026"},
        {{C("1000"), C("0"), 10, QDate(2026, 12, 31)}, QDate(2026, 12, 1), "0.00", ""},
        {{C("-500"), C("2"), 10, QDate(2026, 12, 31)}, QDate(2026, 12, 1), "0.00", ""},
    };
    for (const auto& c : cases) {
        const TKontantrabatt r = BeregnKontantrabatt(c.terms, c.dato);
        EXPECT_EQ(r.Belop.ToString(2), QLatin1String(c.belop)) << c.dato.toString().toStdString();
        EXPECT_EQ(r.Forklaring, QString::fromUtf8(c.forklaring));
    }
    TInnbetalingLinje l;
    // An outstanding amount of zero is no error: the line gets the amount 0 and the notice comes
    // back as the return value. An empty return value, as two lines below, means there is nothing
    // to tell the user.
    EXPECT_EQ(FyllFraFaktura(l, QStringLiteral("Kunde"), C("0"), {}), QStringLiteral("NB! Denne fakturaen har komplett betaling."));
    EXPECT_EQ(l.Belop, C("0"));
    EXPECT_TRUE(FyllFraFaktura(l, QStringLiteral("Kunde"), C("1000"), BeregnKontantrabatt(b, QDate(2026, 12, 1))).isEmpty());
    // The line suggests what is left to pay after the discount, 1000 - 20 = 980, and keeps the 20
    // in a field of its own. The two must add up to the outstanding amount, or a difference would
    // remain. The same line object was filled with 0 just before, so the call has to overwrite it.
    EXPECT_EQ(l.Belop, C("980"));
    EXPECT_EQ(l.Kontantrabatt, C("20"));
}

TEST(InnbetalingRules, SavingALineAsksAndDecidesFeeAndWriteOff)
{
    // The clock is a fixed value handed to LagreLinje, so the cases with a date ahead, one day
    // later, do not depend on the day the test runs.
    const QDateTime now(QDate(2026, 12, 15), QTime(12, 0));
    // Automatic write-off is off here, so a difference on an invoice leads to a question. Both
    // setups have a fee of 65; the second writes off by itself below 5.
    const TInnbetalingOppsett manuelt{false, C("0"), C("65")};
    const TInnbetalingOppsett auto5{true, C("5"), C("65")};
    using Q = TLinjeSporsmal;
    using R = TModalResult;
    // What the numbers show, with 1000 outstanding: 999.90 is short by exactly ten øre and counts
    // as paid. 1065.05 is 65.05 too much, within ten øre of the fee, so the fee is 65.00 and not
    // 65.05. 950 leaves 5 percent and takes one question; 800 leaves 20 percent and takes a
    // second. No to the second question saves the line without a write-off, while cancel saves
    // nothing. The automatic limit is exclusive: 4.99 is written off unasked, 5.00 is asked about.
    const struct {
        const char* name;
        TInnbetalingOppsett oppsett;
        int index;
        const char* rest;
        const char* betalt;
        QDateTime dato;
        QList<R> svar;  // answers, in the order asked
        bool lagret;
        QList<Q> spurt; // questions asked
        bool avskriv;
        const char* gebyr;
    } cases[] = {
        {"paid in full", manuelt, kfFaktura, "1000", "1000", now, {}, true, {}, false, "0.00"},
        {"within ten øre", manuelt, kfFaktura, "1000", "999.90", now, {}, true, {}, false, "0.00"},
        {"fee paid on top", manuelt, kfFaktura, "1000", "1065.05", now, {}, true, {}, false, "65.00"},
        {"difference kept", manuelt, kfFaktura, "1000", "950", now, {R::mrNo}, true, {Q::Avskriv}, false, "0.00"},
        {"small write-off", manuelt, kfFaktura, "1000", "950", now, {R::mrYes}, true, {Q::Avskriv}, true, "0.00"},
        {"large write-off confirmed", manuelt, kfFaktura, "1000", "800", now, {R::mrYes, R::mrYes}, true,
         {Q::Avskriv, Q::AvskrivMerEnn10}, true, "0.00"},
        {"large write-off declined", manuelt, kfFaktura, "1000", "800", now, {R::mrYes, R::mrNo}, true,
         {Q::Avskriv, Q::AvskrivMerEnn10}, false, "0.00"},
        {"large write-off cancelled", manuelt, kfFaktura, "1000", "800", now, {R::mrYes, R::mrCancel}, false,
         {Q::Avskriv, Q::AvskrivMerEnn10}, false, "0.00"},
        {"nothing paid", manuelt, kfFaktura, "1000", "0", now, {R::mrYes, R::mrYes}, true, {Q::Avskriv, Q::AvskrivMerEnn10}, true, "0.00"},
        {"cancelled", manuelt, kfFaktura, "1000", "950", now, {R::mrCancel}, false, {Q::Avskriv}, false, "0.00"},
        {"automatic below the limit", auto5, kfFaktura, "1000", "995.01", now, {}, true, {}, true, "0.00"},
        {"automatic asks at the limit", auto5, kfFaktura, "1000", "995", now, {R::mrNo}, true, {Q::Avskriv}, false, "0.00"},
        {"customer never written off", manuelt, kfKunde, "0", "500", now, {}, true, {}, false, "0.00"},
        {"date ahead confirmed", manuelt, kfFaktura, "100", "100", now.addDays(1), {R::mrYes}, true, {Q::FremtidigDato}, false, "0.00"},
        {"date ahead declined", manuelt, kfFaktura, "100", "100", now.addDays(1), {R::mrNo}, false, {Q::FremtidigDato}, false, "0.00"},
    };
    for (const auto& c : cases) {
        TInnbetalingLinje l;
        l.KuFaIndex = c.index;
        l.Restbelop = C(c.rest);
        l.Belop = C(c.betalt);
        l.Dato = c.dato;
        QList<Q> spurt;
        // A copy, since the callback takes answers off the front and the case itself is const.
        QList<R> svar = c.svar;
        // The question is noted before it is answered. If more is asked than the case has answers
        // for, No is returned instead of taking from an empty list, and the comparison of the
        // questions below shows the extra one.
        const bool lagret = LagreLinje(l, c.oppsett, now, [&](Q q, const QString&) {
            spurt << q;
            return svar.isEmpty() ? R::mrNo : svar.takeFirst();
        });
        EXPECT_EQ(lagret, c.lagret) << c.name;
        EXPECT_EQ(spurt, c.spurt) << c.name;
        // A line that was not saved has no agreed values for write-off and fee, so those columns
        // are not compared for the refused cases.
        if (lagret) {
            EXPECT_EQ(l.Avskriv, c.avskriv) << c.name;
            EXPECT_EQ(l.Gebyr.ToString(2), QLatin1String(c.gebyr)) << c.name;
        }
    }
}

TEST(InnbetalingRules, ALineMustSayWhatItPays)
{
    // No value, a number that is neither of the two choices, and text that is no number must all
    // be refused alike.
    for (const QVariant& index : {QVariant(), QVariant(2), QVariant(QStringLiteral("x"))}) {
        TInnbetalingLinje l;
        l.KuFaIndex = index;
        try {
            // The callback says yes to whatever is asked, so a refusal cannot come from a declined
            // question.
            LagreLinje(l, {}, QDateTime::currentDateTime(), [](TLinjeSporsmal, const QString&) { return TModalResult::mrYes; });
            ADD_FAILURE() << "saved";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Du må oppgi om betalingen går mot en kunde eller en faktura."));
        }
    }
}

TEST(InnbetalingRules, WhatALinePostsToTheLedger)
{
    // Payment and discount both reduce the debt: -(950 + 20) = -970. With the write-off the
    // remaining 30 goes along and the whole 1000 is settled. Differanse still gives 30 after
    // Avskriv is set, so the amount written off can be read from the line.
    TInnbetalingLinje l;
    l.Restbelop = C("1000");
    l.Belop = C("950");
    l.Kontantrabatt = C("20");
    EXPECT_EQ(l.Reskontrobelop(), C("-970"));
    l.Avskriv = true;
    EXPECT_EQ(l.Reskontrobelop(), C("-1000"));
    EXPECT_EQ(l.Differanse(), C("30"));
}
