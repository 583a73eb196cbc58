// The unattended transfer to Visma Global from the ini file beside the program, as a plain
// user against the in-process accounting server: the logon code from the ini file, the
// invoices sent and marked without a question, and the run's lines in the log.
#include "accountingfixture.h"
#include "globalclient.h"

#include "ostrel/accounting/regnskapsfil.h"
#include "ostrel/accounting/ttilregnskapdlgform.h"

#include "core/applicationpath.h"
#include "core/ui/genericform.h"

#include <QSettings>
#include <memory>

using namespace ostrel::accounting;

namespace {

// Points the program's folder into the test's own folder, so that the dialog finds the ini file
// there and writes its log in the same place. The server state is held by the test as well, so it
// outlives the server that the transfer destroys.
class VismaGlobalUnattendedTest : public AccountingTest {
protected:
    void SetUp() override
    {
        AccountingTest::SetUp();
        ResetApplicationFolder(File(QStringLiteral("Ostrel")));
        SetGlobalServerFactory([this] {
            auto server = std::make_unique<TGlobalStandIn>();
            server->State = FState;
            return server;
        });
        // No bank or fee account is needed, as the run finds no payments.
        Sql(QStringLiteral(R"(
            insert into Kontoplan (Kp_Id, Kp_Konto) values ('ku_type_1_salg_pliktig', '3000'), ('ku_type_1_salg_fritt', '3100'),
                   ('porto', '3050'), ('porto_fritt', '3051')
            on conflict (Kp_Id) do update set Kp_Konto = excluded.Kp_Konto)"));
    }
    void TearDown() override
    {
        SetGlobalServerFactory(nullptr);
        ResetApplicationFolder();
        AccountingTest::TearDown();
    }
    std::shared_ptr<TGlobalStandInState> FState = std::make_shared<TGlobalStandInState>();
};

TEST_F(VismaGlobalUnattendedTest, TheIniFileRunSendsMarksAndLogs)
{
    MakeInvoices();
    {
        // The inner block matters: QSettings writes its values out at the latest when it is
        // destroyed, and the file has to be on disk before the dialog reads it.
        QSettings ini(File(QStringLiteral("Ostrel.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("File/Filformat"), 4);
        ini.setValue(QStringLiteral("VismaGlobal/edVismaKlient"), QStringLiteral("F0001"));
        ini.setValue(QStringLiteral("VismaGlobal/Bapi"), QStringLiteral("12345678901234567890"));
        // 14 differs from the 12 of the attended tests, so the line read below proves that the
        // value came from the file.
        ini.setValue(QStringLiteral("Accounting/EksternFakturaBilagsart"), QStringLiteral("14"));
    }
    std::unique_ptr<TTilRegnskapDlgForm> dlg(CreateForm<TTilRegnskapDlgForm>());
    dlg->Execute();
    EXPECT_EQ(FState->LogonValues, (QStringList{QStringLiteral("F0001"), QString(), QString(), QStringLiteral("12345678901234567890")}));
    ASSERT_EQ(FState->Batches.size(), 1);
    EXPECT_EQ(FState->Batches[0].Lines.value(0).value(1232).toInt(), 14);
    EXPECT_EQ(Marked(), 3);
    EXPECT_TRUE((*Boxes)->Shown.isEmpty()) << "no box in an unattended run";
    const QByteArray log = Bytes(QStringLiteral("Ostrel_Faktura.log"));
    // The log is written in Windows-1252, so the expected lines are encoded the same way; a UTF-8
    // comparison would miss those with å or ø. They are looked up one by one, so their order is
    // not checked.
    for (const char* line : {" Info: Overfører fakturaer til Visma Global.", " Info: Bunt nummer 1 er opprettet",
                             " Info: Overføring av fakturaer utført.", " Info: Overfører betalinger til Visma Global...",
                             " Info: Det er ingen innbetalinger å eksportere",
                             " Info: Overføring av fakturaer og betalinger utført."})
        EXPECT_TRUE(log.contains(EncodeWindows1252(QString::fromUtf8(line)))) << line;
}

} // namespace
