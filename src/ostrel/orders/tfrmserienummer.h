// "Serienummer": the serial numbers of the delivered quantity of an order line, entered one
// range at a time and saved as a whole.
#pragma once

#include "core/ui/genericdlg.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

enum class TSerienummerMode { snmCustomerOrderLine };

class TfrmSerienummer : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmSerienummer(QWidget* parent = nullptr);
    // The line's numbers for qty (its absolute value); true on OK, after which Save writes them.
    bool Execute(int aId, int aQty, TSerienummerMode aMode = TSerienummerMode::snmCustomerOrderLine);
    void Save();
    QStringList Numre() const;

    QLabel* lblCaption;
    QLabel* lblAntall;
    QLineEdit* edFra;
    QLineEdit* edTil;
    QPushButton* btnLeggTil;
    QPushButton* btnFjern;
    QPushButton* btnFjernMarkerte;
    QListWidget* lvSerienummer;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void Fyll(const QStringList& nr);
    void OkClick();
    int FId = 0;
    int FQty = 0;
};
