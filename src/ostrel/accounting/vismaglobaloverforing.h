// The transfer of the accounting dialog to Visma Global: customers, invoices and credit notes,
// prepayments, till payments, order payments on payment terms with an account and approved
// supplier invoices (the invoice run), then the journalled incoming payments (the payment
// run). Each part selects its new items locked for one transaction, sends them as a batch,
// and marks exactly what the saved batch carried in that transaction; a failure anywhere in
// a part leaves its items unmarked, and a second transfer at the same time waits and then
// finds them sent.
#pragma once

#include "regnskapsoverforing.h"

#include <QPointer>
#include <QStringList>
#include <functional>

class QLabel;
class QProgressBar;

namespace ostrel::accounting {

class TVismaGlobal;
class TVismaVoucherEntry;

class TVismaGlobalOverforing {
public:
    TVismaGlobalOverforing(QString connection, TOverforingValg valg, std::function<void(const QString&, TMsgDlgType)> melding);

    QPointer<QLabel> StatusLabel;
    QPointer<QProgressBar> Progress;
    QStringList* Log = nullptr; // the dialog's log

    void Fakturaer();
    void Innbetalinger();

private:
    void LogOn(TVismaGlobal& global);
    // The settings every voucher entry of the transfer shares.
    void Prepare(TVismaVoucherEntry& entry);
    void Kunder(TVismaGlobal& global);
    void Ordrebetalinger(TVismaGlobal& global, int type);
    void Leverandorfakturaer(TVismaGlobal& global);
    void Ask(const QString& question, const QString& refusal);
    void Label(const QString& text);
    // A voucher or posting type of the account set-up: -1 when it is no whole number.
    int Type(const char* edit) const;
    bool Blank(const char* edit) const;

    QString FConnection;
    TOverforingValg FValg;
    std::function<void(const QString&, TMsgDlgType)> FMelding;
};

} // namespace ostrel::accounting
