// The suite of the accounting transfer: one copy of the demo shop, a plain user of
// r_OstrelUser, and invoices made by the invoicing run itself for a company customer, a
// customer without VAT and a credit note, with fixed dates so the files can be compared.
#pragma once

#include "ostrel/accounting/registerwindows.h"
#include "ostrel/accounting/regnskapsoverforing.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/transaction.h"
#include "core/ui/shellservice.h"

#include "../../support/plainuserwindowtest.h"
#include "../../support/testdatabase.h"
#include "postings.h"

#include "core/exception.h"

#include <QDir>
#include <QRegularExpression>
#include <array>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <thread>

// The value lines of the voucher sections ("@WaVo") of a Visma Business file, as values.
inline QList<QStringList> VbVoucherLines(const QString& text)
{
    QList<QStringList> lines;
    bool vouchers = false;
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('@')))
            vouchers = line.startsWith(QStringLiteral("@WaVo"));
        else if (vouchers)
            lines << VbValues(line);
    }
    return lines;
}

class AccountingTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::accounting::registerWindows();
        ASSERT_TRUE(FDir.isValid());
        // Each test posts on the accounts it sets up itself, not on the demo shop's.
        if (!FDemoAccounts)
            Sql(QStringLiteral("delete from Kontoplan where Kp_Id::text !~ '^[0-9]+$'"));
    }

public:
    // Effectuated orders 9001 (two lines, postage), 9002 (a customer without VAT) and 9003 (a
    // credit of 9001's first line), owned and sent by department 1000, invoiced by the
    // invoicing run as the plain user; then the dates fixed.
    void MakeInvoices()
    {
        Sql(QStringLiteral(R"(
            update Kunde set Ku_OverTilRegnskap = 0;
            update Ordre set Or_Status = Or_Status + 32 where Or_Status between 8 and 31;
            update Kunde set Ku_OverTilRegnskap = 1, Ku_OrgNr = 'NO 912 345 678 MVA', Ku_Adresse2 = 'Postboks "7"'
             where Ku_ID = 10002;
            update Varegruppe set Vg_SalgskontoPliktig = '3010', Vg_SalgskontoFritt = '3110', Vg_Varekostnadkonto = '4300'
             where Vg_ID = 11;
            update Mvakode set Mva_EksportID = '31' where Mva_ID = 1;
            insert into Kontoplan (Kp_Id, Kp_Konto) values ('or_porto', '3060'), ('ku_type_0_varebeholdning', '1460'),
                   ('Varekost_44XX', '4400'), ('varekjop', '4010'), ('vareforbruk_engros', '4020'),
                   ('vareforbruk_engros_eksport', '4025'), ('ku_type_1_debitor', '1510');
            insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Bb_ID, Or_Pi_ID, Or_Vu_ID, Or_Status,
                               Or_MvaBeregnes, Or_MvaSats, Or_Porto, Or_DeresRef)
            values (9001, 10002, 1000, 1000, 2, 2, 'NOK', 4, 1, 25, 80, 'Per'),
                   (9002, 10003, 1000, 1000, 2, 2, 'NOK', 4, 0, 0, 0, null),
                   (9003, 10002, 1000, 1000, 2, 2, 'NOK', 4, 1, 25, 0, null);
            insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_MvaSats,
                                    Ol_MvaBeregnes, Ol_Kostpris)
            values (90011, 9001, '100001', 2, 2, 100, 10, 25, 1, 40),
                   (90012, 9001, '100001', 1, 1, 59.9, 0, 25, 1, 20.5),
                   (90021, 9002, '100001', 3, 3, 33.33, 0, 0, 0, 10),
                   (90031, 9003, '100001', -1, -1, 100, 10, 25, 1, 40);
            insert into KreditReferanse (Kr_Or_ID, Kr_KrOr_ID) values (9001, 9003);)"));
        {
            TScopedTransaction tx(ostrel::db::kMainConnection);
            TDataSet::SelectValue(ostrel::db::kMainConnection,
                                  QStringLiteral("select count(*) from dbo.LagFaktura(0, 1, 1000, null, 9001, 9003)"));
            tx.Commit();
        }
        Sql(QStringLiteral("update Ordre set Or_Fakturadato = '2026-12-01 10:00', Or_Forfallsdato = '2026-12-31' "
                           "where Or_ID between 9001 and 9003"));
        FFirst = Value(QStringLiteral("select min(Or_Fakturanummer) from Ordre where Or_ID between 9001 and 9003")).toInt();
    }
    ostrel::accounting::TOverforingValg Valg() const
    {
        ostrel::accounting::TOverforingValg v;
        v.Til = QDateTime(QDate(2026, 12, 1), QTime(23, 59, 59));
        v.NoGUI = false;
        return v;
    }
    ostrel::accounting::TOverforingResultat Run(const ostrel::accounting::TOverforingValg& v, bool xledger,
                                                const QString& name, const QString& connection = ostrel::db::kMainConnection)
    {
        ostrel::accounting::TRegnskapOverforing t(connection, v, [this](const QString& text, TMsgDlgType) { Messages << text; });
        return xledger ? t.Xledger(File(name)) : t.VismaBusiness(File(name));
    }
    // Runs work at the same time on two connections, each logged in as a plain user of its
    // own; returns the error message of each (empty when it went through).
    std::array<QString, 2> RunTwoAtOnce(const std::function<void(const QString& connection, int i)>& work)
    {
        return RunAsTwoPlainUsers(FDbName, QStringLiteral("samtidig"), work);
    }
    // The file dialog answers with the name given, or is cancelled.
    struct TSaveAs {
        explicit TSaveAs(std::optional<QString> answer) : Saved(ostrel::ui::Shell().SaveFileName)
        {
            ostrel::ui::Shell().SaveFileName = [answer](QWidget*, const QString&, const QString&, const QString&) { return answer; };
        }
        ~TSaveAs() { ostrel::ui::Shell().SaveFileName = Saved; }
        decltype(ostrel::ui::TShellService::SaveFileName) Saved;
    };
    QString File(const QString& name) const { return FDir.filePath(name); }
    QByteArray Bytes(const QString& name) const
    {
        QFile f(File(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int Marked() { return Value(QStringLiteral("select count(*) from Ordre where Or_ID between 9001 and 9003 and Or_Status & 32 = 32")).toInt(); }
    QStringList Files() const { return QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden); }

    QStringList Messages;
    bool FDemoAccounts = false; // the test keeps the demo shop's account set-up
    QTemporaryDir FDir;
    int FFirst = 0;
};
