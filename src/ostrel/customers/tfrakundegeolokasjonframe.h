// "Lokasjon" on the customer card: the customer's latitude and longitude, filled from a map
// link pasted into the link field.
#pragma once

#include "core/ui/genericframe.h"

class QGroupBox;
class QLineEdit;
class TDataSet;

class TfraKundeGeoLokasjonFrame : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraKundeGeoLokasjonFrame(QWidget* parent = nullptr);

    QGroupBox* gbKoordinater;
    QLineEdit *edtKu_Lengdegrad = nullptr, *edtKu_Breddegrad = nullptr, *edtLenke;

    // Binds the coordinates to the card's customer dataset.
    void Execute(TDataSet* KundeDatasource);
    // Takes the coordinates out of the link, putting the customer into edit.
    void LenkeEndret();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDataSet* FKunde = nullptr;
};
