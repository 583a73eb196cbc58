// The article window's stock figures in the group "Lager:": the stock of the main warehouse
// (the stock holders that the main and the automated-warehouse departments draw on), what the
// main warehouse has in open orders, what is left of the stock after them, and what stock
// reservations hold of the article. The stock and the open orders follow the shown article
// only once the user stops moving; "Reservert:" switches the open-order figure on and off, and
// "..." beside it lists the open order lines.
#pragma once

#include <QObject>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataSet;
class TVareForm;

class TVareFormLagertall : public QObject {
    Q_OBJECT
public:
    // Makes the datasets and the fields in the form's group "Lager:".
    explicit TVareFormLagertall(TVareForm* form);

    // Delays before the stock and the open orders follow the article, in milliseconds.
    static constexpr int kHovedLagerInfoDelay = 300;
    static constexpr int kIOrdreDelay = 500;

    TDataSet* HovedLagerInfo; // Bh_Antall, Bh_Antall_HL, Bh_Antall_AS of the article (bh_va_id)
    TDataSet* IOrdre;         // IOrdre, and Disponibelt = Bh_Antall - IOrdre
    TDataSet* qryReservert;   // ReservertAntall
    QLineEdit* edtBh_Antall;
    QCheckBox* VisIOrdre;
    QLineEdit* edtIOrdre;
    QPushButton* btnIOrdre;
    QLineEdit* edtDisponibelt;
    QLineEdit* edtReservertAntall;

    // Opens the figures for the shown article and lets them follow it; the product wizard's
    // instance (product mode) reads only the reservations.
    void Open(bool productMode);

private:
    void VisIOrdreToggled(bool on);
    void UpdateStockHint();
    TVareForm* FForm;
    bool FFollowing = false; // the stock and open orders follow the article (not product mode)
};
