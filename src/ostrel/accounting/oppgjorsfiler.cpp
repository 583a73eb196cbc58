/*
 * Turns settlement voucher lines into semicolon-separated text for two accounting systems. For M3
 * the rows are sorted and split into one file per division, which is written here. For Xledger the
 * lines are appended to a text the caller owns, and each written row is reported to the stamping
 * object as it goes. Both formats go by field position, so unused fields stay as empty places.
 */
#include "oppgjorsfiler.h"

#include "bilagsstempel.h"

#include "core/exception.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace ostrel::accounting {

namespace {

// A text field may hold no separator, or the fields after it would shift.
QString Field(const QString& text)
{
    return QString(text).replace(QLatin1Char(';'), QLatin1Char('-'));
}

QString Ymd(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

} // namespace

// Departments 121 and 122 belong to division 110; all other values, null included, fall to 120.
int M3Division(const QVariant& avd)
{
    const int a = avd.toInt();
    return a == 121 || a == 122 ? 110 : 120;
}

QString M3Line(const TBilagslinje& r)
{
    const QDate d = r.RegDato.date();
    const QDate monthEnd = d.isValid() ? QDate(d.year(), d.month(), d.daysInMonth()) : QDate();
    // M3 gets a decimal comma: 1234.5 becomes 1234,50. The Xledger line keeps the result of
    // ToString unchanged.
    const QString amount = r.Belop.Rounded(2).ToString(2).replace(QLatin1Char('.'), QLatin1Char(','));
    return QStringList{QStringLiteral("I1"), QString(), QStringLiteral("1"), QString::number(M3Division(r.Avd)), QString(),
                       Text(r.Konto), Text(r.Avd), QString(), QString(), Ymd(d), r.Kassenr, QString::number(r.OpId), QString(),
                       QStringLiteral("NOK"), QStringLiteral("01"), QStringLiteral("1"), amount, Ymd(monthEnd),
                       Text(r.Avgiftskode), Field(r.Tekst)}
        .join(QLatin1Char(';'));
}

std::vector<std::unique_ptr<TRegnskapsfil>> M3Files(QList<TBilagslinje> rows, const QString& baseName)
{
    if (rows.isEmpty())
        throw Exception(QStringLiteral("Det er ingen transaksjoner å overføre til M3."));
    // Sorting by division first is what gives one file per division below. Voucher numbers compare
    // as numbers, 9 before 10, and the stable sort keeps lines of the same voucher in their
    // incoming order.
    std::stable_sort(rows.begin(), rows.end(), [](const TBilagslinje& a, const TBilagslinje& b) {
        const int da = M3Division(a.Avd), db = M3Division(b.Avd);
        return da != db ? da < db : a.Bilagsnummer.toLongLong() < b.Bilagsnummer.toLongLong();
    });
    std::vector<std::unique_ptr<TRegnskapsfil>> files;
    int division = -1;
    for (const TBilagslinje& r : rows) {
        if (files.empty() || M3Division(r.Avd) != division) {
            division = M3Division(r.Avd);
            files.push_back(std::make_unique<TRegnskapsfil>(NumberedFileName(baseName, division)));
        }
        files.back()->Append(M3Line(r) + QStringLiteral("\r\n"));
    }
    // Writing waits until all lines are formed, so an error while building them leaves no file
    // written.
    for (auto& f : files)
        f->Write();
    return files;
}

QString XledgerSettlementLine(const TBilagslinje& r)
{
    QStringList f(49);
    const QDate d = r.RegDato.date();
    f[0] = QStringLiteral("x");
    f[2] = QStringLiteral("AR");
    f[3] = Text(r.Bilagsnummer);
    f[4] = d.isValid() ? QString::number(d.year()) : QString();
    f[5] = d.isValid() ? QString::number(d.month()) : QString();
    f[6] = Ymd(d);
    f[7] = Text(r.Konto);
    f[9] = Text(r.Avd);
    f[10] = Field(r.Prosjekt);
    f[12] = Text(r.SubKonto);
    f[15] = Text(r.Fakturanummer);
    f[20] = Field(r.Tekst);
    f[21] = Text(r.Avgiftskode);
    f[24] = r.Belop.Rounded(2).ToString(2);
    f[48] = QStringLiteral("x");
    return f.join(QLatin1Char(';'));
}

void WriteXledgerLines(QString& text, const QList<TBilagslinje>& rows, int batch, QList<TOppgjorStempling>* stempler,
                       const std::function<void(const QString&)>& status)
{
    TOppgjorStempel stempel(stempler);
    // A text that already has lines gets a newline before the next one, so several calls can build
    // one export without a trailing newline.
    bool first = text.isEmpty();
    const TBilagslinje* forrige = nullptr;
    for (const TBilagslinje& r : rows) {
        // Rows without an amount are neither written nor stamped, and do not count as the previous
        // row.
        if (UtenBelop(r))
            continue;
        if (!forrige || !SammeOppgjor(*forrige, r))
            Fremdrift(status, QStringLiteral("Behandler dagsoppgjør for avd %1, salgsdato %2")
                                  .arg(Text(r.Avd), r.RegDato.toString(QStringLiteral("dd.MM.yyyy"))));
        forrige = &r;
        if (!first)
            text += QLatin1Char('\n');
        first = false;
        text += XledgerSettlementLine(r);
        stempel.Skrevet(r, batch);
    }
    stempel.Finish();
}

// A blank department folder means the export's own: /out/x.csv with id 7 gives /out/AvdID_7_x.csv.
QString XledgerDepartmentFileName(const QString& exportName, int ikKuId, const QString& departmentFolder)
{
    const QFileInfo fi(exportName);
    const QString folder = departmentFolder.trimmed().isEmpty() ? fi.path() : departmentFolder.trimmed();
    return QDir(folder).filePath(QStringLiteral("AvdID_%1_%2").arg(ikKuId).arg(fi.fileName()));
}

} // namespace ostrel::accounting
