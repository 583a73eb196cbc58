// Journalled incoming payments in the Visma Business file, as a plain user: they follow the
// last invoice, match their reference, balance, and their batches are marked in the same
// transaction as the invoices; a second transfer sends them no more, a declined question
// marks nothing, and payments alone still make an importable file.
#include "accountingfixture.h"

#include "ostrel/accounting/vismabusiness.h"

#include "core/exception.h"
#include "core/textfiledecode.h"
#include "../../core/report/referencefiles.h"

#include <QRegularExpression>

using namespace ostrel::accounting;

namespace {

class VismaBusinessPaymentsTest : public AccountingTest {
protected:
    // Batch 901 of the day: the first invoice paid with 0.50 written off, and a payment on
    // account; batch 902 journalled later than the payments' "to" time.
    void MakePayments(int firstInvoice)
    {
        Sql(QStringLiteral(R"(
            insert into Kontoplan (Kp_Id, Kp_Konto) values ('InnbetAvskrives', '8160');
            insert into InnbetalingKonto (Ibk_Konto, Ibk_Kontonr) values ('Bank', '1921') on conflict do nothing;
            insert into Innbetaling (Ib_Id, Ib_Dato, Ib_Status, Ib_Ibk_Konto, Ib_Eier_Ik_Ku_ID)
            values (901, '2026-12-01 09:00', 1, 'Bank', 1000), (902, '2026-12-05 09:00', 1, 'Bank', 1000);
            insert into Innbetalinglinje (Il_Id, Il_Ib_Id, Il_KuFa_Id, Il_KuFaIndex, Il_Belop, Il_Dato, Il_Navn,
                                          Il_AvskrivDifferanse, Il_Restbelop)
            values (9011, 901, :F1, 1, 300.00, '2026-12-01 12:00', 'Butikk Bergen', 1, 300.50),
                   (9012, 901, 10003, 0, 120.00, '2026-12-01 12:00', null, 0, null),
                   (9021, 902, 10003, 0, 75.00, '2026-12-05 12:00', null, 0, null);
            update Innbetaling set Ib_Status = 3 where Ib_Id in (901, 902);)"),
            {{QStringLiteral("F1"), firstInvoice}});
    }
    TOverforingValg PaymentValg() const
    {
        TOverforingValg v = Valg();
        v.TilIB = QDateTime(QDate(2026, 12, 1), QTime(23, 59, 59));
        v.VBAlleEiereISammeFil = true;
        v.VBKunderTilEgenFil = false;
        return v;
    }
    int Status(int ib) { return Value(QStringLiteral("select Ib_Status from Innbetaling where Ib_Id = :Ib"), {{QStringLiteral("Ib"), ib}}).toInt(); }
};

// Debit less credit per voucher number of the voucher section's lines (26 values: the debit
// account is the 7th, the amount the 14th, signed as written).
QHash<QString, TCurrency> Balances(const QString& text)
{
    QHash<QString, TCurrency> balance;
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('@')) || !line.contains(QStringLiteral("\"47\"")))
            continue;
        QStringList v;
        for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("\"([^\"]*)\"( |$)")).globalMatch(line))
            v << m.captured(1);
        EXPECT_EQ(v.size(), 26) << line.toStdString();
        const TCurrency am = TCurrency::Parse(v.value(13).replace(QLatin1Char(','), QLatin1Char('.')));
        balance[v.value(0)] += v.value(6).isEmpty() ? -am : am;
    }
    return balance;
}

TEST_F(VismaBusinessPaymentsTest, PaymentsFollowTheInvoicesBalanceAndAreMarkedOnce)
{
    MakeInvoices();
    MakePayments(FFirst);
    const TOverforingResultat r = Run(PaymentValg(), false, QStringLiteral("vb.txt"));
    EXPECT_EQ(r.Antall, 5) << "three invoices and two payment lines";
    const QString text = DecodeTextFileBytes(Bytes(QStringLiteral("vb.txt")));
    QString shown = text;
    const QString zod = Value(QStringLiteral("select Or_ZOD from Ordre where Or_ID = 9001")).toString();
    if (!zod.isEmpty())
        shown.replace(QStringLiteral("\"%1\"").arg(zod), QStringLiteral("\"<ZOD>\""));
    shown.replace(QString::number(FFirst), QStringLiteral("<F1>"))
        .replace(QString::number(FFirst + 1), QStringLiteral("<F2>"))
        .replace(QString::number(FFirst + 2), QStringLiteral("<F3>"));
    EXPECT_EQ(CompareText(QStringLiteral("accounting/vismabusiness-payments.txt"), shown), QString());
    const QHash<QString, TCurrency> balances = Balances(text);
    EXPECT_TRUE(balances.contains(QStringLiteral("901")));
    for (auto it = balances.begin(); it != balances.end(); ++it)
        EXPECT_EQ(it.value(), TCurrency()) << "voucher " << it.key().toStdString();
    EXPECT_EQ(Marked(), 3);
    EXPECT_EQ(Status(901), 4);
    EXPECT_EQ(Status(902), 3) << "journalled after the payments' time";

    Messages.clear();
    Run(PaymentValg(), false, QStringLiteral("igjen.txt"));
    EXPECT_TRUE(Messages.contains(QStringLiteral("Utvalget inneholder ingen innbetalinger")));
    EXPECT_TRUE(Messages.contains(QStringLiteral("Ingen transaksjoner i utvalget ditt!")));
    EXPECT_EQ(Status(902), 3);
}

TEST_F(VismaBusinessPaymentsTest, ADeclinedPaymentQuestionMarksNothingAndPaymentsAloneMakeAFile)
{
    MakeInvoices();
    MakePayments(FFirst);
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrNo};
    try {
        Run(PaymentValg(), false, QStringLiteral("vb.txt"));
        FAIL() << "declined";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Oppdatering avbrutt. Filen vb.txt må ikke importeres i VismaBusiness"));
    }
    EXPECT_EQ(Marked(), 0);
    EXPECT_EQ(Status(901), 3);
    EXPECT_TRUE(Files().isEmpty());

    // Sent again by invoice number 0 to 0 (no invoice): the payments alone, behind their section line.
    TOverforingValg v = PaymentValg();
    v.Nye = false;
    v.NrIntervall = true;
    v.NyeInnbetalinger = false;
    v.FraBuntnr = 901;
    v.TilBuntnr = 901;
    Run(v, false, QStringLiteral("igjen.txt"));
    EXPECT_TRUE(Files().isEmpty()) << "batch 901 is not sent yet, so there is nothing to send again";
    (*Boxes)->Answers.clear();
    Sql(QStringLiteral("update Ordre set Or_Status = Or_Status + 32 where Or_Status between 8 and 31"));
    Run(PaymentValg(), false, QStringLiteral("alene.txt"));
    const QStringList lines = DecodeTextFileBytes(Bytes(QStringLiteral("alene.txt"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.value(0), kVbVoFaktura);
    EXPECT_EQ(lines.size(), 7) << "the section line and six payment lines";
    EXPECT_EQ(Status(901), 4);
    // Its file is recorded as the user's, so the service's upload takes the user's files now.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Regnskapsfil where Rf_Filnavn like '%alene.txt' and Rf_Antall = 0")).toInt(), 1);
    EXPECT_TRUE(TDataSet::SelectValue(ostrel::db::kMainConnection,
                                      QStringLiteral("select exists (select 1 from Regnskapsfil f where f.Rf_Bruker = GetCurrentUser() "
                                                     "and f.Rf_Tid > localtimestamp - interval '10 minutes')"))
                    .toBool());
}

} // namespace
