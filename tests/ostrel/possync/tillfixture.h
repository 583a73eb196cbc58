// Writes what a till records into a till database, as the till program would: settlements
// with their receipts, lines and payments, the reference rows they point at, staff, gift cards,
// credit notes and clock-in hours. Set-based, so a benchmark's thousands of receipts go fast.
//
// Ids follow the settlement: receipt r (1..n) of settlement s is s * 100000 + r, its line l
// (1..k) is receipt * 10 + l, its payment has the receipt's id. Line l costs 10 * l with
// quantity 1 and no discount, so a receipt of k lines is 5 * k * (k + 1) and is paid in cash.
#pragma once

#include <QDateTime>
#include <QString>

namespace ostrel::db {
class TPgConnection;
}

class TTillFixture {
public:
    explicit TTillFixture(ostrel::db::TPgConnection& till) : FTill(till) {}

    // Payment forms 1 (cash) and 2 (card), money units, a card issuer, a reason type and reason,
    // a log type.
    void AddReferenceRows();
    // A settlement of type (NORMAL, VARETELLING, MIDLERTIDIG) with receipts of linesPerReceipt
    // lines each; every receipt's first line has a text, every other a reason, and the first
    // receipt a card payment with the bank terminal's data instead of cash.
    void AddSettlement(int opId, const QDateTime& time, int receipts, int linesPerReceipt,
                       const QString& type = QStringLiteral("NORMAL"));
    void AddStaff(const QString& anId, const QString& name, const QString& avdNr = QString());
    void AddGiftCard(const QString& id, const QString& avdNr, const QString& kasseNr, double amount);
    void AddCreditNote(const QString& id, const QString& avdNr, const QString& kasseNr, double amount);
    // A clock-in period with one time code; out empty: still clocked in.
    void AddHours(int tiId, const QString& anId, int status, const QDateTime& in, const QDateTime& out = {});

    // What a receipt of k lines costs.
    static double ReceiptSum(int linesPerReceipt) { return 5.0 * linesPerReceipt * (linesPerReceipt + 1); }

private:
    ostrel::db::TPgConnection& FTill;
};

class TTillDatabase;

// The till's reference rows and employee 12 (the fixture writer's), and a settlement of the
// fixture writer at settled plus opId minutes whose lines are the demo's articles: line 1
// (10 kroner) Pute lin grå 100001, line 2 (20 kroner) 100010.
void PrepareRoadTill(const TTillDatabase& till);
void AddRoadSettlement(const TTillDatabase& till, const QDateTime& settled, int opId, int receipts, int lines,
                       const QString& type = QStringLiteral("NORMAL"));
