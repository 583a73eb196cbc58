// The daily settlement's transfer to the file formats, as a plain user on the demo shop's day
// (6 January 2025: department 1000's tills 11 and 12, department 1001's till 11): the file of
// each format against its reference and the settlements booked with batch and voucher
// numbers; a marking that fails leaves nothing booked, stamped or written; the unattended run
// department by department to Xledger; and the alternative transfer tab.
#include "accountingfixture.h"

#include "ostrel/accounting/tdatedialog.h"
#include "ostrel/accounting/tfrmdagsoppgjor.h"

#include "core/currency.h"
#include "core/datamodul.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/shellservice.h"
#include "core/ui/windowsettings.h"
#include "../../core/report/referencefiles.h"

#include <QColor>
#include <algorithm>
#include <chrono>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

// Qt's own entry for the platform's input, which queues a key as typed on the keyboard: the
// public test functions deliver theirs at once, so they cannot show what waits in the queue.
// Declared here as the library exports it (its header is not installed).
class QWindowSystemInterface {
public:
    struct AsynchronousDelivery;
    template <typename Delivery>
    static bool handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                               const QString& text, bool autorepeat, ushort count);
};

namespace {

// A key typed on the window, queued.
void QueueKey(QWindow* window, QEvent::Type type, Qt::Key key, const QString& text)
{
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(window, type, key, Qt::NoModifier,
                                                                                          text, false, 1);
}

const char* const kDag = "Pos_Op_Tidspunkt::date = '2025-01-06'";

class DagsoppgjorFormatTest : public AccountingTest {
protected:
    void SetUp() override
    {
        AccountingTest::SetUp();
        // Fixed numbers, so that the files can be compared.
        Sql(QStringLiteral("update LedigID set LI_NesteLedigeID = 700 where LI_Attributt in ('Pos_Bilagsnummer', "
                           "'UniMicro_Buntnummer', 'DI_BuntNummer', 'Xledger_Buntnummer', 'M3_Buntnummer')"));
        Module()->Bruker_ID = QStringLiteral("OST");
    }
    void TearDown() override
    {
        Sql(QStringLiteral(R"(
            drop trigger if exists test_no_status on PosOppgjor;
            drop function if exists public.test_no_status();
            delete from InternkundeTilRegnskap where Itr_Ik_ku_ID = 1000;
            delete from InternkundeKasse where Ikk_Ik_Ku_ID = 10001;
            delete from Internkunde where Ik_Ku_ID = 10001;
            update PosOppgjor set Pos_Op_Status = 8, Pos_Op_Buntnr = null, Pos_Op_BilagNrFra = null,
                   Pos_Op_BilagNrTil = null, Pos_Op_Ko_ID = null where Pos_Op_Tidspunkt::date = '2025-01-06';)"));
        AccountingTest::TearDown();
    }
    std::unique_ptr<TfrmDagsoppgjor> Open(const QString& system)
    {
        std::unique_ptr<TfrmDagsoppgjor> w(CreateForm<TfrmDagsoppgjor>());
        w->show();
        w->deOppgjorFra->setDate(QDate(2025, 1, 6));
        w->deOppgjorTil->setDate(QDate(2025, 1, 6));
        w->lcbAccountingSystem->setCurrentIndex(w->lcbAccountingSystem->findText(system));
        w->btnRefresh->click();
        Settle();
        return w;
    }
    // "Overfør" with the file chosen, the posting date taken as proposed when asked.
    void Transfer(TfrmDagsoppgjor* w, const QString& file, bool postingDate, QPushButton* button = nullptr)
    {
        TSaveAs save(file);
        if (postingDate)
            WhenModalOf<TDateDialog>([](TDateDialog* d) { d->btnOK->click(); });
        (button ? button : w->btnTransfer)->click();
        Settle();
    }
    // The day's settlements as "till:status:batch:from-to", in till order.
    QString Day()
    {
        return Value(QStringLiteral("select string_agg(Pos_Op_Ik_Ku_ID || '/' || Pos_Op_KasseNr || ':' || Pos_Op_Status || ':' || "
                                    "coalesce(Pos_Op_Buntnr::text, '-') || ':' || coalesce(Pos_Op_BilagNrFra::text, '-') || '-' || "
                                    "coalesce(Pos_Op_BilagNrTil::text, '-'), ' ' order by Pos_Op_Ik_Ku_ID, Pos_Op_KasseNr) "
                                    "from PosOppgjor where %1").arg(QLatin1String(kDag))).toString();
    }
    // Execute from an ini file of the format, per department, up to 7 January 2025.
    void RunUnattendedPerDepartment(int format)
    {
        {
            QSettings ini(File(QStringLiteral("Ostrel.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("File/Filformat"), format);
            ini.setValue(QStringLiteral("File/Path"), FDir.path());
            ini.setValue(QStringLiteral("Accounting/GrupperDagsoppgjorPrAvd"), 1);
        }
        auto w = Open(QStringLiteral("Visma Business"));
        w->IniFileName = File(QStringLiteral("Ostrel.ini"));
        w->LogFilename = File(QStringLiteral("Ostrel_Dagsoppgjor.log"));
        w->deOppgjorTil->setDate(QDate(2025, 1, 7));
        w->Execute();
        Settle();
    }
    int Vouchers() { return Value(QStringLiteral("select count(*) from Bilagslinje")).toInt(); }
    QString Shown() const { return (*Boxes)->Texts().join(QLatin1Char('\n')); }
    // A message of the run: %1 the chosen file, %2 its folder.
    QString Message(const char* text, const char* file) const
    {
        return QString::fromUtf8(text).replace(QStringLiteral("%1"), File(QString::fromLatin1(file))).replace(QStringLiteral("%2"), FDir.path());
    }
};

TEST_F(DagsoppgjorFormatTest, TheDemoDayToEachFileFormat)
{
    struct TCase {
        const char* system;
        const char* file;      // chosen in the save dialog
        const char* written;   // what is written (M3: per division)
        const char* reference; // under tests/data/accounting
        bool postingDate;
        const char* done;
        const char* day; // the settlements afterwards
    };
    // Each settlement stamped with the run's batch and its voucher range; the next one's
    // first voucher closes a settlement's range, the last one closes its own.
    const TCase cases[] = {
        {"DI-Regnskap", "dag.xml", "dag.xml", "settlement-transfer-di.xml", true,
         "Filen %1 er oprettet og klar for importert i DI-Regnskap", "1000/11:9:700:700-701 1000/12:9:700:701-702 1001/11:9:700:702-702"},
        {"Uni Micro", "dag.txt", "dag.txt", "settlement-transfer-unimicro.txt", true,
         "Filen %1 er oprettet og klar for importert i UniMicro", "1000/11:9:700:700-701 1000/12:9:700:701-702 1001/11:9:700:702-702"},
        {"Xledger", "dag.csv", "dag.csv", "settlement-transfer-xledger.csv", false,
         "Filen %1 er oprettet og klar for importert i XLedger", "1000/11:9:700:700-701 1000/12:9:700:701-702 1001/11:9:700:702-702"},
        {"M3", "dag.txt", "dag_120.txt", "settlement-transfer-m3.txt", false,
         "Filen(e) dag_120.txt i katalogen %2 må leses inn i M3", "1000/11:9:700:700-701 1000/12:9:700:701-702 1001/11:9:700:702-702"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.system);
        ASSERT_EQ(Day().toStdString(), "1000/11:8:-:--- 1000/12:8:-:--- 1001/11:8:-:---");
        auto w = Open(QString::fromLatin1(c.system));
        ASSERT_GE(w->lcbAccountingSystem->currentIndex(), 0);
        (*Boxes)->Shown.clear();
        Transfer(w.get(), File(QString::fromLatin1(c.file)), c.postingDate);
        EXPECT_TRUE((*Boxes)->Texts().contains(Message(c.done, c.file))) << Shown().toStdString();
        // ISO-8859-1 and Windows-1252 agree on every character of these files.
        const QString text = QString::fromLatin1(Bytes(QString::fromLatin1(c.written)));
        EXPECT_EQ(text.contains(QStringLiteral("Kasse 12 Øreavrunding")), true) << "the code page's own letters";
        EXPECT_EQ(CompareText(QStringLiteral("accounting/") + QString::fromLatin1(c.reference), text), QString());
        EXPECT_EQ(Day().toStdString(), c.day);
        EXPECT_EQ(Vouchers(), 0) << "the voucher tables are emptied";
        EXPECT_EQ(Files().filter(QStringLiteral(".tmp")), QStringList()) << "no temporary file left";
        EXPECT_EQ(w->qryOppgjor->FieldByName(QStringLiteral("StatusTekst"))->AsString(), QStringLiteral("Bokført")) << "reloaded";
        w->close();
        Settle();
        QFile::remove(File(QString::fromLatin1(c.written)));
        Sql(QStringLiteral("update PosOppgjor set Pos_Op_Status = 8, Pos_Op_Buntnr = null, Pos_Op_BilagNrFra = null, "
                           "Pos_Op_BilagNrTil = null where %1; "
                           "update LedigID set LI_NesteLedigeID = 700 where LI_Attributt in ('Pos_Bilagsnummer', "
                           "'UniMicro_Buntnummer', 'DI_BuntNummer', 'Xledger_Buntnummer', 'M3_Buntnummer')")
                .arg(QLatin1String(kDag)));
    }
}

// A key the user types while the file is written waits for the transfer: the correction
// field's edit runs on the transfer's connection and must not run inside its transaction.
TEST_F(DagsoppgjorFormatTest, AKeyTypedDuringATransferWaitsTillItIsDone)
{
    auto w = Open(QStringLiteral("Xledger"));
    w->activateWindow();
    w->edKorrigert->setFocus();
    Settle();
    // Each key press on the field: did it come while the transfer ran (its buttons hidden)?
    QList<bool> keys;
    struct TKeys : QObject {
        TfrmDagsoppgjor* W;
        QList<bool>* Keys;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress)
                *Keys << !W->btnTransfer->isVisible();
            return false;
        }
    } filter;
    filter.W = w.get();
    filter.Keys = &keys;
    w->edKorrigert->installEventFilter(&filter);
    // The first turn of the event loop inside the transfer queues the key as the window
    // system would.
    bool queuedInside = false;
    QTimer::singleShot(0, w.get(), [&] {
        queuedInside = !w->btnTransfer->isVisible();
        QueueKey(w->windowHandle(), QEvent::KeyPress, Qt::Key_5, QStringLiteral("5"));
        QueueKey(w->windowHandle(), QEvent::KeyRelease, Qt::Key_5, QStringLiteral("5"));
    });
    Transfer(w.get(), File(QStringLiteral("dag.csv")), false);
    ASSERT_TRUE(queuedInside) << "the transfer let the event loop run";
    EXPECT_EQ(Day().toStdString(), "1000/11:9:700:700-701 1000/12:9:700:701-702 1001/11:9:700:702-702");
    EXPECT_EQ(keys, QList<bool>{false}) << "the key arrives once, after the transfer";
    w->edKorrigert->removeEventFilter(&filter);
    // Closed while it lives: leaving the field stores the correction typed.
    w->close();
    Settle();
}

TEST_F(DagsoppgjorFormatTest, AMarkingThatFailsLeavesTheDayAsItWas)
{
    // The settlements can be stamped but not booked: the batch numbers are written before the
    // status, and must go again with the rest.
    Sql(QStringLiteral(R"(
        create function public.test_no_status() returns trigger language plpgsql as $$
        begin
          if new.Pos_Op_Status <> old.Pos_Op_Status then raise exception 'statusen kan ikke endres nå'; end if;
          return new;
        end $$;
        create trigger test_no_status before update on PosOppgjor for each row execute function public.test_no_status();)"));
    struct TCase {
        const char* system;
        const char* file;
        bool postingDate;
        const char* message;
    };
    const TCase cases[] = {
        {"Uni Micro", "uni.txt", true, "Klarte ikke å oppdatere postene som overført. Filen %1 må ikke importeres i UniMicro"},
        {"M3", "m3.txt", false, "Klarte ikke å oppdatere postene som overført. Filen(e) m3_120.txt i katalogen %2 må ikke leses inn i M3."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.system);
        auto w = Open(QString::fromLatin1(c.system));
        (*Boxes)->Shown.clear();
        Transfer(w.get(), File(QString::fromLatin1(c.file)), c.postingDate);
        EXPECT_TRUE((*Boxes)->Texts().contains(Message(c.message, c.file))) << Shown().toStdString();
        EXPECT_EQ(Day().toStdString(), "1000/11:8:-:--- 1000/12:8:-:--- 1001/11:8:-:---") << "nothing stamped or booked";
        EXPECT_EQ(Vouchers(), 0);
        EXPECT_EQ(Files(), QStringList()) << "no file to import by mistake";
        w->close();
        Settle();
    }
}

TEST_F(DagsoppgjorFormatTest, TheUnattendedRunDepartmentByDepartmentToXledger)
{
    // Department 1000 exports to a folder of its own (made by the run), 1001 to the export
    // folder; the warehouse 10001 has an active till but nothing settled.
    const QString folder = File(QStringLiteral("avd/1000"));
    Sql(QStringLiteral("insert into InternkundeTilRegnskap (Itr_Ik_ku_ID, Itr_EksportKatalog) values (1000, :Dir); "
                       "insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer, Ik_Butikknavn) values (10001, 3, 'Sentrallager'); "
                       "insert into InternkundeKasse (Ikk_Ik_Ku_ID, Ikk_Kassenummer, Ikk_Aktiv) values (10001, '1', 1)"),
        {{QStringLiteral("Dir"), QStringLiteral("  %1  ").arg(folder)}});
    RunUnattendedPerDepartment(7);
    EXPECT_TRUE((*Boxes)->Shown.isEmpty()) << Shown().toStdString();
    const QByteArray avd1000 = [&] {
        QFile f(folder + QStringLiteral("/AvdID_1000_Dagsoppgjor07012025.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QByteArray avd1001 = Bytes(QStringLiteral("AvdID_1001_Dagsoppgjor07012025.txt"));
    EXPECT_EQ(avd1000.count('\n'), 7) << "eight lines of tills 11 and 12:\n" << avd1000.toStdString();
    EXPECT_TRUE(avd1001.startsWith("x;;AR;702;2025;1;20250106;")) << avd1001.toStdString();
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("AvdID_10001_Dagsoppgjor07012025.txt"))));
    // One batch per department's run.
    EXPECT_EQ(Day().toStdString(), "1000/11:9:700:700-701 1000/12:9:700:701-701 1001/11:9:701:702-702");
    const QString log = QString::fromLatin1(Bytes(QStringLiteral("Ostrel_Dagsoppgjor.log")));
    EXPECT_EQ(log.count(QStringLiteral("Warning: Det er ingen transaksjoner å overføre til XLedger.")), 1) << log.toStdString();
}

TEST_F(DagsoppgjorFormatTest, AnUnattendedRunPerDepartmentKeepsEveryDepartmentsFile)
{
    // One export name for all departments would leave only the last department's file while
    // every department is booked.
    RunUnattendedPerDepartment(6);
    EXPECT_EQ(Bytes(QStringLiteral("AvdID_1000_Dagsoppgjor07012025.txt")).count("\r\n"), 8);
    EXPECT_EQ(Bytes(QStringLiteral("AvdID_1001_Dagsoppgjor07012025.txt")).count("\r\n"), 3);
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("Dagsoppgjor07012025.txt"))));
    EXPECT_EQ(Day().toStdString(), "1000/11:9:700:700-701 1000/12:9:700:701-701 1001/11:9:701:702-702");
}

TEST_F(DagsoppgjorFormatTest, TwoUsersTransferringOneDayBookItOnce)
{
    // Both make the vouchers of the day's three settlements, stamp them with a batch of their
    // own and book them; the second waits for the first and finds nothing left to transfer.
    std::array<int, 2> lines{-1, -1};
    const auto failed = RunTwoAtOnce([&](const QString& conn, int i) {
        TScopedTransaction tx(conn);
        const QString keys = QStringLiteral("array[502, 501, 501], array['11', '12', '11'], array[1000, 1000, 1001]");
        lines[i] = TDataSet::SelectValue(conn, QStringLiteral("select dbo.LagKontering(%1, false)").arg(keys)).toInt();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        TDataSet::SelectValue(conn, QStringLiteral("select dbo.DagsoppgjorStemple(%1, array[%2, %2, %2], array[1, 2, 3], "
                                                   "array[2, 3, 3])").arg(keys).arg(800 + i));
        TDataSet::SelectValue(conn, QStringLiteral("select dbo.DagsoppgjorMarker(false, '{}', '{}', false)"));
        tx.Commit();
    });
    EXPECT_EQ(failed, (std::array<QString, 2>{}));
    EXPECT_EQ(std::min(lines[0], lines[1]), 0) << lines[0] << " " << lines[1];
    EXPECT_EQ(std::max(lines[0], lines[1]), 11);
    const int batch = 800 + (lines[0] == 11 ? 0 : 1);
    EXPECT_EQ(Day(), QStringLiteral("1000/11:9:%1:1-2 1000/12:9:%1:2-3 1001/11:9:%1:3-3").arg(batch)) << Day().toStdString();
    EXPECT_EQ(Vouchers(), 0);
}

TEST_F(DagsoppgjorFormatTest, TheAlternativeTabTransfersWithItsOwnSettings)
{
    {
        auto settings = ostrel::ui::UserSettings();
        settings->setValue(ostrel::ui::WindowKey(QStringLiteral("TfrmDagsoppgjor")) + QStringLiteral("/AlternativeSettings/AccountingSystem"), 1);
    }
    auto w = Open(QStringLiteral("Visma Global"));
    const QString standardClient = w->edExportTo->text();
    EXPECT_EQ(w->cbAltAccountingSystem->currentText(), QStringLiteral("DI-Regnskap"));
    EXPECT_FALSE(w->cbAltAccountingSystem->isEnabled()) << "its system comes from the settings";
    EXPECT_FALSE(w->btnAltApprove->isEnabled());
    w->pcOverforing->setCurrentWidget(w->tsAlternativ);
    EXPECT_EQ(w->lblAltClientOrFile->text(), QStringLiteral("Filnavn:"));
    EXPECT_TRUE(w->lblAltBapi->isHidden());
    EXPECT_TRUE(w->teAltBapi->isHidden());
    EXPECT_EQ(w->edAltExportTo->text(),
              QStringLiteral("DIImport%1_Kasse.xml").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    w->tcOppgjor->setCurrentIndex(1);
    EXPECT_FALSE(w->btnAltTransfer->isVisible());
    EXPECT_FALSE(w->btnAltApprove->isEnabled()) << "never approves";
    w->tcOppgjor->setCurrentIndex(0);
    EXPECT_TRUE(w->btnAltTransfer->isVisible());

    Transfer(w.get(), File(QStringLiteral("alt.xml")), true, w->btnAltTransfer);
    EXPECT_TRUE((*Boxes)->Texts().contains(
        QStringLiteral("Filen %1 er oprettet og klar for importert i DI-Regnskap").arg(File(QStringLiteral("alt.xml")))))
        << Shown().toStdString();
    EXPECT_EQ(w->edAltExportTo->text(), File(QStringLiteral("alt.xml")));
    EXPECT_EQ(w->edExportTo->text(), standardClient) << "the standard tab keeps its own";
    EXPECT_TRUE(Bytes(QStringLiteral("alt.xml")).contains("<BundleDescription>Dagsoppgj\xF8r</BundleDescription>"));
    EXPECT_EQ(Day().toStdString(), "1000/11:9:700:700-701 1000/12:9:700:701-702 1001/11:9:700:702-702");
    w->close();
    Settle();
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TfrmDagsoppgjor")) + QStringLiteral("/AlternativeSettings"));
    EXPECT_EQ(ostrel::ui::StoredValue(*settings, QStringLiteral("DIClient")).toString(), File(QStringLiteral("alt.xml")));
    EXPECT_FALSE(ostrel::ui::StoredValue(*settings, QStringLiteral("Bapi")).isValid()) << "the logon code is never stored";
}

TEST_F(DagsoppgjorFormatTest, TheCardDetailsTheCashDetailAndTheRowColours)
{
    // Till 11's settlement 502: three card payments of two issuers, one of them in two
    // reconciliation sessions, and a cash payment that is no card payment.
    Sql(QStringLiteral(R"(
        insert into PosBetalingsform (Pos_Bf_Id, Pos_Bf_Navn) values (1, 'Kontant'), (2, 'Bankkort'), (8, 'Bank reserveløsning')
            on conflict do nothing;
        insert into PosKortutsteder (Pos_Ko_Id, Pos_Ko_Navn, Pos_Ko_Konto) values (1, 'BankAxept', 1941), (2, 'Visa', 1942);
        insert into Posordre (Pos_Id, Pos_Or_Op_Id, Pos_Or_Ik_Ku_Id, Pos_Or_KasseNr) values (990001, 502, 1000, '11'),
               (990002, 502, 1000, '11'), (990003, 501, 1000, '12');
        insert into PosBetaling (Pos_Bet_Pos_Id, Pos_Bet_Id, Pos_Bet_Bf_Id, Pos_Bet_Beloep) values
               (990001, 1, 2, 100.50), (990001, 2, 1, 40), (990002, 1, 8, 200), (990002, 2, 2, 300), (990003, 1, 2, 999);
        insert into PosBetalingBankinfo (Pos_Bbi_Id, Pos_Bbi_Pos_Id, Pos_Bbi_Bet_Id, Pos_Bbi_Ko_Id, Pos_Bbi_Avstem_Sesjonsnummer)
        values (1, 990001, 1, 1, '17'), (2, 990002, 1, 1, '18'), (3, 990002, 2, 2, '18'), (4, 990003, 1, 2, '18');)"));
    auto w = Open(QStringLiteral("Xledger"));
    ASSERT_EQ(w->tcOppgjorDetaljer->tabText(1), QStringLiteral("Bankkort detaljer"));
    w->viewOppgjor->selectRow(0);
    Settle();
    ASSERT_EQ(w->qryOppgjor->FieldByName(QStringLiteral("Pos_Op_Id"))->AsInteger(), 502);
    QStringList rows;
    TDataSet* k = w->qryBankkort;
    for (k->First(); !k->Eof(); k->Next())
        rows << QStringLiteral("%1 %2 %3 %4").arg(k->FieldByName(QStringLiteral("Pos_Ko_Navn"))->AsString(),
                                                  k->FieldByName(QStringLiteral("Pos_Ko_Konto"))->AsString(),
                                                  k->FieldByName(QStringLiteral("Pos_Bbi_Avstem_Sesjonsnummer"))->AsString(),
                                                  k->FieldByName(QStringLiteral("Belop"))->AsCurrency().ToPlainString());
    EXPECT_EQ(rows.join(QStringLiteral(" | ")).toStdString(), "BankAxept 1941 17 100.5 | BankAxept 1941 18 200 | Visa 1942 18 300");
    EXPECT_EQ(w->viewBankkort->SummaryValue(w->viewBankkort->ColumnByFieldName(QStringLiteral("Belop"))).value<TCurrency>(),
              TCurrency::Parse(QStringLiteral("600.50")));

    // Every other till settlement green; on the cash view only booked department-days.
    const auto colour = [](TGridView* v, int record) {
        return v->OnGetCellBackground(record, v->Columns().first());
    };
    EXPECT_EQ(colour(w->viewOppgjor, 0), QColor(195, 245, 175));
    EXPECT_FALSE(colour(w->viewOppgjor, 1).isValid());
    EXPECT_FALSE(colour(w->viewKontantOppgjor, 0).isValid()) << "not booked";
    w->viewKontantOppgjor->selectRow(0);
    EXPECT_TRUE(w->viewKontantOppgjor->selectionModel()->selectedRows().isEmpty()) << "only booked days are selected";
    Sql(QStringLiteral("update PosOppgjor set Pos_Op_Status = 9 where %1").arg(QLatin1String(kDag)));
    w->btnRefresh->click();
    EXPECT_EQ(colour(w->viewKontantOppgjor, 0), QColor(195, 245, 175));
    EXPECT_EQ(colour(w->viewKontantOppgjor, 1), QColor(217, 234, 247));
    const QString thousands = w->qryKontantOppgjor->FieldByName(QStringLiteral("Opprinnelig"))->DisplayTextOf(QVariant(1234567.5));
    EXPECT_TRUE(thousands.startsWith(QLatin1Char('1')) && thousands.endsWith(QStringLiteral("234") + thousands.at(1) + QStringLiteral("567,50")))
        << thousands.toStdString();
    EXPECT_EQ(w->qryKontantOppgjor->FieldByName(QStringLiteral("Rest"))->DisplayTextOf(QVariant(0)), QString()) << "zero shows empty";

    // Department 1000's cash per till, and the change money against the till's previous settlement.
    w->tcOppgjor->setCurrentIndex(1);
    w->viewKontantOppgjor->selectRow(0);
    Settle();
    EXPECT_EQ(w->viewKontantOppgjor->selectionModel()->selectedRows().size(), 1) << "a booked day is";
    QStringList detail;
    TDataSet* d = w->qryKontantDetalj;
    for (d->First(); !d->Eof(); d->Next()) {
        auto money = [d](const char* f) { return d->FieldByName(QString::fromLatin1(f))->IsNull() ? QStringLiteral("-")
                                                                                           : d->FieldByName(QString::fromLatin1(f))->AsCurrency().ToPlainString(); };
        detail << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(d->FieldByName(QStringLiteral("Kassenr"))->AsString(),
                                                          d->FieldByName(QStringLiteral("Tekst"))->AsString(), money("Belop"),
                                                          money("Opprinnelig"), money("Differanse"), money("Rest"));
    }
    EXPECT_EQ(detail.join(QStringLiteral(" | ")).toStdString(),
              "11 Kontant 2350 2250 -100 -2350 | 11 Endring Veksel 2000 2500 500 -2000 | "
              "12 Kontant 1200 1200 0 -1200 | 12 Endring Veksel - 2000 2000 -");
}

TEST_F(DagsoppgjorFormatTest, ACashApprovalThroughXledgerApprovesTheDay)
{
    auto w = Open(QStringLiteral("Xledger"));
    Transfer(w.get(), File(QStringLiteral("kasse.csv")), false);
    ASSERT_EQ(Value(QStringLiteral("select count(*) from PosOppgjor where Pos_Op_Status = 9 and %1").arg(QLatin1String(kDag))).toInt(), 3);
    w->tcOppgjor->setCurrentIndex(1);
    w->viewKontantOppgjor->selectRow(0); // department 1000: counted 3450 of 3550, approved as counted
    Settle();
    (*Boxes)->Shown.clear();
    Transfer(w.get(), File(QStringLiteral("kontant.csv")), false, w->btnApprove);
    EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Vil du oppdatere status til Godkjent og overført"))) << Shown().toStdString();
    const QString file = QString::fromLatin1(Bytes(QStringLiteral("kontant.csv")));
    EXPECT_EQ(file.count(QLatin1Char('\n')), 1) << "night safe and interim, no rest:\n" << file.toStdString();
    EXPECT_TRUE(file.contains(QStringLiteral(";1920;;1;;;;;;;;;;;Nattsafe OK;0;;;3450.00;"))) << file.toStdString();
    EXPECT_TRUE(file.contains(QStringLiteral(";49400;;1;;;;;;;;;;;Utligning interrim;0;;;-3450.00;"))) << file.toStdString();
    EXPECT_EQ(Day().toStdString(), "1000/11:11:700:700-701 1000/12:11:700:701-702 1001/11:9:700:702-702")
        << "approved unchanged; the other department stays booked";
    EXPECT_EQ(Vouchers(), 0);
}

} // namespace
