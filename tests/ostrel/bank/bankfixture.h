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
#include <QFileInfo>
#include <QTimeZone>
#include <QFile>
#include <QTemporaryDir>

// "TESTOPPGJOR" on line 1, then "T;brand;line type;merchant id;yyyy-mm-dd;gross;net;fee"
// per record; any other record fails the file naming its line.
inline ostrel::bank::TBankFilResultat ReadTestSettlement(const QString& fullName, const QByteArray& bytes)
{
    using namespace ostrel::bank;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    TBankFilResultat res;
    if (lines.isEmpty() || lines.first().trimmed() != QLatin1String("TESTOPPGJOR"))
        return res;
    res.Format = TBankFilFormat::Nets;
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList f = lines.at(i).trimmed().split(QLatin1Char(';'));
        TBankoppgjorLinje r;
        TCurrency brutto, netto, avgift;
        const QDate day = f.size() == 8 ? QDate::fromString(f.at(4), Qt::ISODate) : QDate();
        if (f.size() != 8 || f.at(0) != QLatin1String("T") || !day.isValid() || !TCurrency::TryParse(f.at(5), brutto) ||
            !TCurrency::TryParse(f.at(6), netto) || !TCurrency::TryParse(f.at(7), avgift)) {
            res.Rader.clear();
            res.Feil = TBankFilFeil{.Fil = QFileInfo(fullName).fileName(), .Linje = i + 1, .Grunn = QStringLiteral("feil i linjen")};
            return res;
        }
        r.Brand = static_cast<TBrand>(f.at(1).toInt());
        r.LinjeType = f.at(2).toInt();
        r.BrukerstedsID = f.at(3);
        r.Dato = day.startOfDay(Qt::UTC);
        r.Valuta = QStringLiteral("NOK");
        r.Brutto = brutto;
        r.Netto = netto;
        r.Avgift = avgift;
        r.Linje = i + 1;
        res.Rader.push_back(r);
    }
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
                                       "T;2;1;1000001;2026-12-01;1000.00;985.00;15.00\n"
                                       "T;3;1;1000002;2026-12-01;500.50;490.50;10.00\n"
                                       "T;7;4;D-1000;2026-12-02;200.00;194.00;6.00\n";
inline const QByteArray kSettlementB = "TESTOPPGJOR\n"
                                       "T;3;1;1000001;2026-12-01;300.00;294.00;6.00\n";
