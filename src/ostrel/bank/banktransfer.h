// Posting of the staged batch and its transfer to accounting: LagBankKontering turns the
// staged rows into vouchers, and in the same transaction the vouchers go to Visma Global (a
// batch per voucher, marked sent once the server has confirmed them) or into a Uni Micro
// import file (checked for vouchers first, written under a temporary name and put in place
// only once the vouchers are deleted and the batch ended in the committed transaction).
// DI-Regnskap and Visma Business are refused before anything is posted, and leave the batch.
#pragma once

#include "core/dialogs.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QLabel;

namespace ostrel::bank {

// The accounting systems of the combo box, in its order.
enum TRegnskapssystem { rsVismaGlobal = 0, rsDIRegnskap = 1, rsVismaBusiness = 2, rsUniMicro = 3 };

class TBankOverforing {
public:
    QString Connection; // empty: the main connection
    bool NoGUI = false;
    int System = -1;
    QString ExportTo; // Visma Global client or Uni Micro file name
    QString Bapi;     // the logon code, never stored by the transfer
    QString BrukerId; // of the Uni Micro lines
    QLabel* StatusLabel = nullptr;
    QStringList* Log = nullptr;

    std::function<void(const QString&, TMsgDlgType)> Melding;
    // The Uni Micro file's name chosen by the user from the preset ("Lagre importfil");
    // nothing when cancelled. Not asked in an unattended run.
    std::function<std::optional<QString>(const QString& preset)> SaveAs;
    // The posting date confirmed by the user ("Oppgi posteringsdato"); nothing when cancelled.
    std::function<std::optional<QDate>()> AskPostingDate;
    // Today, for the posting dates.
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

    // Runs the transfer of the chosen system. True when the batch ended (the next import
    // starts a new one); false when the system was refused or the Uni Micro file cancelled.
    bool Run();

private:
    void Tell(const QString& text, TMsgDlgType type) const;
    bool ToVismaGlobal();
    bool ToUniMicro();
};

} // namespace ostrel::bank
