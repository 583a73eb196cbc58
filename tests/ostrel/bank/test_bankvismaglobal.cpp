// The transfer of the bank settlement to Visma Global from the window, as a plain user
// against the in-process accounting server: the typed logon code, the posting date asked, a
// batch per voucher, the vouchers marked sent with the end of the batch so that nothing is
// sent twice, and a refused batch leaving every voucher and staged row as it was.
#include "bankfixture.h"

#include "ostrel/accounting/globalserver.h"
#include "ostrel/accounting/tdatedialog.h"
#include "ostrel/accounting/vismaglobal.h"
#include "ostrel/bank/tfrmbankoppgjor.h"

#include "core/ui/windowsettings.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>

using namespace ostrel::accounting;

namespace {

class BankGlobalTest : public BankTest {
protected:
    void SetUp() override
    {
        BankTest::SetUp();
        SetGlobalServerFactory([this] {
            auto server = std::make_unique<TGlobalStandIn>();
            server->State = FState;
            return server;
        });
    }
    void TearDown() override
    {
        SetGlobalServerFactory(nullptr);
        BankTest::TearDown();
    }
    std::unique_ptr<TfrmBankOppgjor> ImportedWindow(const QByteArray& file = kSettlementA)
    {
        Drop(QStringLiteral("a.csv"), file);
        std::unique_ptr<TfrmBankOppgjor> w(CreateForm<TfrmBankOppgjor>());
        w->Leser = ReadTestSettlement;
        w->FileListBox->selectAll();
        w->btnImport->click();
        Settle();
        (*Boxes)->Shown.clear();
        w->cbAccountingSystem->setCurrentIndex(0);
        w->edExportTo->setText(QStringLiteral("F0001"));
        w->teBapi->setText(QStringLiteral("kode-for-kjoringen"));
        return w;
    }
    // The date prompt answered with the date, or cancelled (no date).
    void Transfer(TfrmBankOppgjor* w, const QDate& answer)
    {
        WhenModalOf<TDateDialog>([answer](TDateDialog* d) {
            EXPECT_EQ(d->Prompt(), QStringLiteral("Oppgi posteringsdato"));
            if (!answer.isValid()) {
                d->btnCancel->click();
                return;
            }
            d->SetDate(answer.startOfDay());
            d->btnOK->click();
        });
        w->btnTransfer->click();
        Settle();
    }
    int Open() { return Value(QStringLiteral("select count(*) from Bilagshode2 where Bih_Status = 0")).toInt(); }
    std::shared_ptr<TGlobalStandInState> FState = std::make_shared<TGlobalStandInState>();
};

TEST_F(BankGlobalTest, EachVoucherIsSentOnceAndMarkedWithTheBatch)
{
    auto w = ImportedWindow();
    Transfer(w.get(), QDate(2026, 12, 3));
    EXPECT_EQ(FState->LogonValues, (QStringList{QStringLiteral("F0001"), QString(), QString(), QStringLiteral("kode-for-kjoringen")}));
    ASSERT_EQ(FState->Batches.size(), 3) << (*Boxes)->Texts().join(QLatin1Char('\n')).toStdString();
    QStringList numbers;
    for (const TGlobalBatch& b : FState->Batches)
        numbers << QString::number(b.Buntnr);
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Bunt nr. %1 er opprettet").arg(numbers.join(QLatin1Char('\n')))});
    EXPECT_EQ(Open(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bilagshode2 where Bih_Status = 1")).toInt(), 3);
    EXPECT_FALSE(w->bSettlementTableInitialized);

    // Transferred again: the batch has ended and its vouchers are sent; nothing goes again.
    (*Boxes)->Shown.clear();
    Transfer(w.get(), QDate(2026, 12, 3));
    EXPECT_EQ(FState->Batches.size(), 3);
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('\n')).contains(QStringLiteral("Det er ingen transaksjoner å overføre til Visma.")))
        << (*Boxes)->Texts().join(QLatin1Char('\n')).toStdString();
    // The typed code stays out of the user's settings.
    w->close();
    Settle();
    auto settings = ostrel::ui::UserSettings();
    for (const QString& key : settings->allKeys())
        EXPECT_NE(settings->value(key).toString(), QStringLiteral("kode-for-kjoringen")) << key.toStdString();
}

TEST_F(BankGlobalTest, ARefusedBatchLeavesTheStagedRowsUnpostedForAnotherTransfer)
{
    auto w = ImportedWindow();
    FState->RefuseSave = 30001;
    Transfer(w.get(), QDate(2026, 12, 3));
    EXPECT_FALSE((*Boxes)->Shown.isEmpty());
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bilagshode2")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from BankoppgjorLinje where Bol_Bih_ID is null")).toInt(), 3);
    EXPECT_TRUE(w->bSettlementTableInitialized);
    // Once the server takes them, they go.
    FState->RefuseSave = 0;
    (*Boxes)->Shown.clear();
    Transfer(w.get(), QDate(2026, 12, 3));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bilagshode2 where Bih_Status = 1")).toInt(), 3);
}

TEST_F(BankGlobalTest, ThePostingDateIsTheConfirmedDayOrTodayWhenCancelled)
{
    const struct {
        QDate Answer, Expected;
        QByteArray File;
    } cases[] = {{QDate(2026, 12, 3), QDate(2026, 12, 3), kSettlementA}, {QDate(), QDate::currentDate(), kSettlementB}};
    for (const auto& c : cases) {
        FState->Batches.clear();
        auto w = ImportedWindow(c.File);
        Transfer(w.get(), c.Answer);
        ASSERT_FALSE(FState->Batches.isEmpty()) << (*Boxes)->Texts().join(QLatin1Char('\n')).toStdString();
        for (const TGlobalBatch& b : FState->Batches)
            for (const TGlobalRecord& line : b.Lines)
                EXPECT_EQ(line.value(2888).toDouble(), GlobalDayNumber(c.Expected)) << c.Expected.toString().toStdString();
        w->close();
        Settle();
    }
}

} // namespace
