// OCR giro files for the tests, record by record in the bank's layout.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ocrtest {

// Builds OCR giro files as text: a test describes payments with TOppdrag and TTrans, Records turns
// them into records of 80 characters, and Bytes joins these into the file. Records works out the
// end records' counts and sums from the payments, so a test that wants a faulty file changes the
// list before calling Bytes.
inline QString Num(qint64 v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); }
// Pads only; a record that is already longer than 80 stays too long.
inline QString Fill(QString s) { return s.leftJustified(80, QLatin1Char('0')); }

struct TTrans {
    int Type = 14;        // transaction type code
    qint64 Ore = 0;       // amount in øre
    QString Kid;          // right-aligned in 25 characters
    QString BbsDato = QStringLiteral("151226");
    QString BankDato = QStringLiteral("141226");
    QString Debet = QStringLiteral("12345678903");
    // Puts a minus sign in front of the amount and subtracts it from the sums, so Ore itself is
    // given without a sign.
    bool Negativ = false;
};

struct TOppdrag {
    QString Nr = QStringLiteral("0000001");
    QString Konto = QStringLiteral("98765432109");
    QList<TTrans> Trans;
};

// The records of one transmission with its end records adding up.
inline QStringList Records(const QList<TOppdrag>& oppdrag, const QString& fnr = QStringLiteral("0000042"))
{
    QStringList r;
    r << Fill(QStringLiteral("NY000010") + QStringLiteral("00008080") + fnr + QStringLiteral("00012345"));
    int transNr = 0;
    qint64 alle = 0;
    int alleTrans = 0;
    for (const TOppdrag& o : oppdrag) {
        // Position of this group's start record, from which the end record counts.
        const int start = int(r.size());
        r << Fill(QStringLiteral("NY090020") + QStringLiteral("000000001") + o.Nr + o.Konto);
        qint64 sum = 0;
        for (const TTrans& t : o.Trans) {
            // Runs on across the groups, and both records of one transaction carry the same
            // number.
            ++transNr;
            const QString tt = Num(t.Type, 2);
            r << Fill(QStringLiteral("NY09") + tt + QStringLiteral("30") + Num(transNr, 7) + t.BbsDato + QStringLiteral("01")
                      + QStringLiteral("15") + QStringLiteral("1") + QStringLiteral("00001") + (t.Negativ ? QStringLiteral("-") : QStringLiteral("0"))
                      + Num(t.Ore, 17) + t.Kid.rightJustified(25, QLatin1Char(' ')));
            r << Fill(QStringLiteral("NY09") + tt + QStringLiteral("31") + Num(transNr, 7) + QStringLiteral("0000000001")
                      + QStringLiteral("000000001") + QStringLiteral("0000000") + t.BankDato + t.Debet);
            sum += t.Negativ ? -t.Ore : t.Ore;
        }
        // The added 1 is the end record itself, which is not in the list yet: one transaction
        // gives a start record, two transaction records and this one, 4 in all.
        r << Fill(QStringLiteral("NY090088") + Num(o.Trans.size(), 8) + Num(r.size() - start + 1, 8) + Num(sum, 17)
                  + QStringLiteral("151226") + QStringLiteral("151226") + QStringLiteral("151226"));
        alle += sum;
        alleTrans += int(o.Trans.size());
    }
    // Counts each record of the file including this one, so a single group with one transaction
    // gives 6.
    r << Fill(QStringLiteral("NY000089") + Num(alleTrans, 8) + Num(r.size() + 1, 8) + Num(alle, 17) + QStringLiteral("151226"));
    return r;
}

// The last record ends with a line break too.
inline QByteArray Bytes(const QStringList& records) { return (records.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1(); }

} // namespace ocrtest
