// "Annonseinformasjon": the advertising form of an offer on A4 landscape: its departments,
// the advertisement's details and every line with the price before the offer, the offer
// price, the posters, the picture, the EAN-13 barcode and the margin against a chosen price
// category.
#pragma once

#include "core/report/genericqr.h"

#include <QVariant>

class TDataSet;

class TQRAnnonseInfoForm : public TGenericQRForm {
    Q_OBJECT
public:
    explicit TQRAnnonseInfoForm(QWidget* parent = nullptr);
    void FormCreate() override;

    struct TOptions {
        bool Bunntekst = true;
        bool Plakatinformasjon = true;
        bool Bilde = true;
        bool Strekkode = true;
        QVariant PiId; // the category of the margin; none switches the margin off
    };
    // Opens the datasets of the offer with the options.
    void Open(int prId, const TOptions& options);

    TDataSet *qryHode, *qryAvdelinger, *qryAnnonse, *qryLinjer;

private:
    TOptions FOptions;
};
