// "Kredittvurdering": a new credit assessment of a firm, kept with the earlier ones, gives the
// firm's new credit limit.
#pragma once

#include "core/ui/genericdlg.h"

#include <QDateTime>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class TfrmKredittvurderingDlg : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmKredittvurderingDlg(QWidget* parent = nullptr);

    // Shows the customer's assessments with the limit as the new one; the new limit rounded
    // to a whole number (halves to even) after OK, -1 after Avbryt.
    double Execute(int Ku_Id, double Kredittgrense);

    QTableWidget* cxGridHistorikk;
    QPlainTextEdit* memHistKilde;
    QPlainTextEdit* memHistKommentar;
    QLineEdit* ceNyKredittgrense;
    QDateEdit* deGyldigTil;
    QPlainTextEdit* memKilde;
    QPlainTextEdit* memKommentar;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // The moment "Gyldig til" is compared with; the clock unless a test sets it.
    QDateTime Now;

private:
    void LoadHistory();
    void UpdateOk();
    void Confirm();
    bool GyldigTilSet() const;
    int FKuId = 0;
    double FResult = -1;
    struct Row {
        QString Kilde, Kommentar;
    };
    QList<Row> FHistory;
};
