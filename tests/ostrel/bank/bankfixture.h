// The bank settlement's suite: a copy of the demo shop, a plain user of r_OstrelUser, the
// bank's EDI server pointed at folders of the test's own, and a small settlement layout of
// the tests' own (one record a line) read by a reader that knows only the row struct.
#pragma once

#include "ostrel/bank/bankimport.h"
#include "ostrel/bank/bankstaging.h"
#include "ostrel/bank/registerwindows.h"

#include "core/dataset.h"
#include "core/exception.h"

#include "../../support/plainuserwindowtest.h"
#include "../../support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// "TESTOPPGJOR" on line 1, then "T;brand;line type;merchant id;yyyy-mm-dd;gross;net;fee"
// per record; any other record fails the file naming its line.
inline ostrel::bank::TLestFil ReadTestSettlement(const QString&, const QByteArray& bytes)
{
    using namespace ostrel::bank;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    TLestFil res;
    if (lines.isEmpty() || lines.first().trimmed() != QLatin1String("TESTOPPGJOR"))
        return res;
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList f = lines.at(i).trimmed().split(QLatin1Char(';'));
        TBankoppgjorRad r;
        bool ok = f.size() == 8 && f.at(0) == QLatin1String("T");
        if (ok) {
            r.Brand = static_cast<TBrand>(f.at(1).toInt());
            r.LinjeType = f.at(2).toInt();
            r.BrukerstedsID = f.at(3);
            r.Dato = QDate::fromString(f.at(4), Qt::ISODate).startOfDay();
            r.Valuta = QStringLiteral("NOK");
            ok = r.Dato.isValid() && TCurrency::TryParse(f.at(5), r.Brutto) && TCurrency::TryParse(f.at(6), r.Netto) &&
                 TCurrency::TryParse(f.at(7), r.Avgift);
        }
        if (!ok) {
            res.Utfall = TLestFil::TUtfall::Feil;
            res.Feil = QStringLiteral("feil i linje %1").arg(i + 1);
            res.Rader.clear();
            return res;
        }
        res.Rader << r;
    }
    res.Utfall = TLestFil::TUtfall::Lest;
    return res;
}

class BankTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::bank::registerWindows();
        ASSERT_TRUE(FDir.isValid());
        QDir().mkpath(Download());
        Sql(QStringLiteral("update EdiServer set Eds_NedlastKatalog = :Ned, Eds_BackupKatalog = :Bak where Eds_ID = 'BANK'"),
            {{QStringLiteral("Ned"), Download() + QStringLiteral("  ")}, {QStringLiteral("Bak"), Backup()}});
    }

public:
    using TPlainUserWindowTest::Value;
    QString Download() const { return FDir.filePath(QStringLiteral("ned")); }
    QString Backup() const { return FDir.filePath(QStringLiteral("backup")); }
    QString File(const QString& name) const { return FDir.filePath(name); }
    // Writes a settlement file into the download folder.
    void Drop(const QString& name, const QByteArray& text) const
    {
        QFile f(QDir(Download()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    static QStringList Entries(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int Staged() { return Value(QStringLiteral("select count(*) from BankoppgjorLinje")).toInt(); }

    QTemporaryDir FDir;
};

// Two departments' card batches of one day (Mastercard of 1000, Visa of the web shop 1001)
// and a Diners batch of 1000 on the next day.
inline const QByteArray kSettlementA = "TESTOPPGJOR\n"
                                       "T;2;1;5500123;2026-12-01;1000.00;985.00;15.00\n"
                                       "T;3;1;5500456;2026-12-01;500.50;490.50;10.00\n"
                                       "T;7;4;D-1000;2026-12-02;200.00;194.00;6.00\n";
inline const QByteArray kSettlementB = "TESTOPPGJOR\n"
                                       "T;3;1;5500123;2026-12-01;300.00;294.00;6.00\n";
