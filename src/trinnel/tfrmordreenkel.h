// Trinnel's main window: a capped, searchable list of the orders that have payments, with
// "Betale" (the payment window of the current order) and "Ta betalt" (the current order's
// payment window, or for several marked orders a silent capture of each with progress).
// Its creation reads "Trinnel.ini" and opens the database (FormCreate).
#pragma once

#include "betalinginnstillinger.h"

#include "core/ui/genericform.h"

#include <QList>

class QLineEdit;
class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

class TfrmOrdreEnkel : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmOrdreEnkel(const QString& iniFileName, QWidget* parent = nullptr);

    // Reads the ini's connection and payment settings and connects the data module: with a
    // user name the password comes from libpq's password file, without one the login is the
    // operating system's. Raises when the connection is refused.
    void FormCreate() override;
    // The orders whose number or customer name holds the text, at most MaxRows.
    void Search(const QString& text);
    static constexpr int MaxRows = 500;

    // "Betale": the payment window of the order; true when it wrote a status.
    bool Betale(int orId);
    // "Ta betalt" on the marked orders: one is shown; several are asked about, then captured
    // silently one by one. Returns how many went through.
    int TaBetalt(const QList<int>& orIds);
    QList<int> MarkedOrderIds() const;

    TBetalingInnstillinger PaymentSettings;
    TDataSet* qryOrdreliste;
    QLineEdit* edtSok;
    QPushButton* btnSok;
    TGrid* grOrdre;
    TGridView* viewOrdre;
    QPushButton* btnBetale;
    QPushButton* btnTaBetalt;

private:
    int CurrentOrderId() const;
    QString FIniFileName;
};
