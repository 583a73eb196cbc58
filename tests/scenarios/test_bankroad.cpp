// The bank settlement road walked from the demo shop as a plain user: a Nets settlement file
// and a Vipps settlement report dropped into the download folder of the demo's bank EDI
// server, imported through the window the main window's command opens, summarised, posted and
// written to a Uni Micro import file equal to its reference; the vouchers gone and both files
// in the backup folder; the same Nets file dropped again refused and moved to the error folder.
#include "ostrel/bank/registerwindows.h"
#include "ostrel/bank/tfrmbankoppgjor.h"

#include "core/dataset.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/shellservice.h"
#include "../core/report/referencefiles.h"
#include "../support/plainuserwindowtest.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class BankRoad : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::bank::registerWindows();
        ASSERT_TRUE(FDir.isValid());
        // As an administrator points the demo's bank server at the shop's folders.
        Sql(QStringLiteral("update EdiServer set Eds_NedlastKatalog = :Ned, Eds_BackupKatalog = :Bak where Eds_ID = "
                           "(select In_BankOppgjor_Eds_ID from Innstillinger)"),
            {{QStringLiteral("Ned"), Download()}, {QStringLiteral("Bak"), Backup()}});
        QDir().mkpath(Download());
        FSaveAs = ostrel::ui::Shell().SaveFileName;
    }
    void TearDown() override
    {
        ostrel::ui::Shell().SaveFileName = FSaveAs;
        TPlainUserWindowTest::TearDown();
    }
    QString Download() const { return FDir.filePath(QStringLiteral("nedlasting")); }
    QString Backup() const { return FDir.filePath(QStringLiteral("backup")); }
    void Drop(const char* fixture, const QString& as) const
    {
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("OSTREL_TEST_DATA") + QStringLiteral("/bank/") + QLatin1String(fixture),
                                QDir(Download()).filePath(as)));
    }
    static QStringList Entries(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    void Import(TfrmBankOppgjor* w)
    {
        w->pcBankoppgjor->setCurrentWidget(w->tsSelectFiles);
        w->FileListBox->selectAll();
        w->btnImport->click();
        Settle();
    }

    QTemporaryDir FDir;
    decltype(ostrel::ui::TShellService::SaveFileName) FSaveAs;
};

TEST_F(BankRoad, NetsAndVippsFilesToUniMicroAndTheSameFileRefusedAgain)
{
    Drop("nets.csv", QStringLiteral("nets_0105.csv"));
    Drop("vipps.csv", QStringLiteral("vipps_0115.csv"));
    auto* w = qobject_cast<TfrmBankOppgjor*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmBankOppgjor")));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->FileListBox->count(), 2);
    Import(w);
    EXPECT_EQ((*Boxes)->Texts(), (QStringList{QStringLiteral("Behandlet 2 av 2 filer."), QStringLiteral("Flytter filer til backupområdet.")}));
    EXPECT_EQ(Entries(Backup()), (QStringList{QStringLiteral("nets_0105.csv"), QStringLiteral("vipps_0115.csv")}));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from BankoppgjorLinje")).toInt(), 9);

    // The summary: the Nets rows of merchant 1000001 on department 1000 by its intermediary,
    // the Vipps rows (no intermediary) on the main department; the sums are the staged rows'.
    ASSERT_EQ(w->pcBankoppgjor->currentWidget(), w->tsBankoppgjor);
    TCurrency gross;
    QStringList groups;
    for (w->qryBankOppgjor->First(); !w->qryBankOppgjor->Eof(); w->qryBankOppgjor->Next()) {
        gross += w->qryBankOppgjor->FieldByName(QStringLiteral("Brutto"))->AsCurrency();
        groups << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(w->qryBankOppgjor->FieldByName(QStringLiteral("Dato"))->AsDateTime().date().toString(Qt::ISODate),
                           w->qryBankOppgjor->FieldByName(QStringLiteral("AvdID"))->AsString(),
                           w->qryBankOppgjor->FieldByName(QStringLiteral("Linjetype"))->AsString(),
                           w->qryBankOppgjor->FieldByName(QStringLiteral("Tekst"))->AsString(),
                           w->qryBankOppgjor->FieldByName(QStringLiteral("Konto"))->AsString());
    }
    EXPECT_EQ(groups, (QStringList{QStringLiteral("2026-01-04 1000 Transaksjon VISA 1571"),
                                   QStringLiteral("2026-01-05 1000 Oppgjør Tot. alle Avd. 1920"),
                                   QStringLiteral("2026-01-05 1000 Bunt VISA 1571"),
                                   QStringLiteral("2026-01-14 1000 Transaksjon Ukjent ")}));
    EXPECT_EQ(gross, TCurrency::Parse(QStringLiteral("2890.50")));

    // Posted and written to Uni Micro.
    (*Boxes)->Shown.clear();
    w->cbAccountingSystem->setCurrentIndex(3);
    const QString file = FDir.filePath(QStringLiteral("bankoppgjor_uni.txt"));
    ostrel::ui::Shell().SaveFileName = [file](QWidget*, const QString&, const QString&, const QString&) {
        return std::optional<QString>(file);
    };
    w->btnTransfer->click();
    Settle();
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Filen %1 er oprettet og klar for importert i UniMicro").arg(file)});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The user id of the lines is the test's own login.
    QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    for (QString& line : lines) {
        QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() > 9)
            fields[9] = QStringLiteral("<bruker>");
        line = fields.join(QLatin1Char(','));
    }
    EXPECT_EQ(CompareText(QStringLiteral("bank/bankroad_unimicro.txt"), lines.join(QStringLiteral("\r\n"))), QString());
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bilagshode2")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bilagslinje2")).toInt(), 0);

    // The same Nets file again, under another name: refused, named, nothing staged.
    (*Boxes)->Shown.clear();
    Drop("nets.csv", QStringLiteral("nets_igjen.csv"));
    Import(w);
    ASSERT_FALSE((*Boxes)->Texts().isEmpty());
    EXPECT_TRUE((*Boxes)->Texts().first().startsWith(QStringLiteral("Behandlet 0 av 1 filer.Følgende filer ble ikke behandlet")))
        << (*Boxes)->Texts().first().toStdString();
    EXPECT_TRUE((*Boxes)->Texts().first().contains(QStringLiteral("nets_igjen.csv (Filen er allerede importert (som nets_0105.csv")))
        << (*Boxes)->Texts().first().toStdString();
    EXPECT_EQ(Entries(QDir(Backup()).filePath(QStringLiteral("Error"))), QStringList{QStringLiteral("nets_igjen.csv")});
    EXPECT_EQ(Value(QStringLiteral("select count(*) from BankoppgjorLinje")).toInt(), 0);
}

} // namespace
