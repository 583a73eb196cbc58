// "Beholdningstransaksjoner": the stock movements of one article in one department over a
// period, newest first, under a first row with the stock now; each row with the balance before
// and after it. "Vis bilag" opens the order, purchase order or stock count behind a row.
#pragma once

#include "core/ui/genericdlg.h"

#include <QDateTime>

class QAction;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

class TfrmBeholdningstransaksjonerAPI : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmBeholdningstransaksjonerAPI(QWidget* parent = nullptr);

    // Sets the period to the dates of from and to, loads and shows the dialog modally.
    void Execute(int ikKuId, const QString& vaId, const QDateTime& from, const QDateTime& to);
    // The same without showing it.
    void Prepare(int ikKuId, const QString& vaId, const QDateTime& from, const QDateTime& to);
    // Reads the list again for the period shown; refuses a period that ends before it starts.
    void Oppfrisk();
    // Opens the window of the focused row's document.
    void VisBilag();

    TDataSet* qryBeholdning;
    TDataSet* qryHistorikk;
    TDataSet* memTransaksjoner;
    QDateEdit* deFraDato;
    QDateEdit* deTilDato;
    QLineEdit* edtVaId;
    QLineEdit* edtVaNavn;
    QLineEdit* edtAvdelingsnummer;
    QLineEdit* edtAvdeling;
    TGrid* grTransaksjoner;
    TGridView* viewTransaksjoner;
    QAction* actiVisBilag;
    QPushButton* btnOppfrisk;
    QPushButton* btnVisBilag;
    QPushButton* btnLagre;
    QPushButton* btnLukk;

private:
    void Load();
    void UpdateActions();
    int FIkKuId = 0;
    QString FVaId;
};
