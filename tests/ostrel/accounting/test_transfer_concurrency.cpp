// Two plain users transferring the same new invoices at the same time, each on a connection of
// its own: every invoice is carried by exactly one of the two files and marked once; the
// second transfer waits for the first and then finds nothing left to send.
#include "accountingfixture.h"

#include "core/exception.h"
#include "core/textfiledecode.h"
#include "../../support/testdatabase.h"

#include <QRegularExpression>
#include <thread>

using namespace ostrel::accounting;

namespace {

// The invoice numbers of the customer lines of a Visma Business file.
QSet<QString> InvoicesIn(const QByteArray& bytes)
{
    QSet<QString> numbers;
    const QRegularExpression customerLine(QStringLiteral("^\"(\\d+)\" \"\\d{8}\" \"\\d{8}\" \"1[12]\""));
    for (const QString& line : DecodeTextFileBytes(bytes).split(QStringLiteral("\r\n")))
        if (const auto m = customerLine.match(line); m.hasMatch())
            numbers.insert(m.captured(1));
    return numbers;
}

TEST_F(AccountingTest, TwoTransfersAtOnceNeverSendAnInvoiceTwice)
{
    MakeInvoices();
    QStringList messages[2];
    const auto failed = RunTwoAtOnce([&](const QString& conn, int i) {
        TOverforingValg v = Valg();
        v.NoGUI = true;
        v.VBKunderTilEgenFil = false;
        v.VBAlleEiereISammeFil = true;
        TRegnskapOverforing t(conn, v, [&messages, i](const QString& text, TMsgDlgType) { messages[i] << text; });
        t.VismaBusiness(File(QStringLiteral("vb%1.txt").arg(i)));
    });
    for (const QString& f : failed)
        EXPECT_TRUE(f.isEmpty()) << f.toStdString();
    const QSet<QString> first = InvoicesIn(Bytes(QStringLiteral("vb0.txt")));
    const QSet<QString> second = InvoicesIn(Bytes(QStringLiteral("vb1.txt")));
    EXPECT_EQ(first.size() + second.size(), 3);
    EXPECT_FALSE(first.intersects(second));
    EXPECT_TRUE(first.isEmpty() || second.isEmpty()) << "the second waits and finds nothing";
    EXPECT_EQ(Marked(), 3);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordre where Or_ID between 9001 and 9003 and Or_Status >= 64")).toInt(), 0)
        << "never marked twice";
    EXPECT_EQ(Value(QStringLiteral("select count(*) from RegnskapsfilOrdre where Rfo_Or_ID between 9001 and 9003")).toInt(), 3);
}

} // namespace
