// The label form of transport labels on label printers of the "Cognitive Blaster" kind:
// a panel whose labels and boxes the raw label printer turns into command lines. Labels in
// the barcode font (Verdana) print as GS1-128 barcodes of their text.
#pragma once

#include <QWidget>

class QLabel;

class TfrmEdiLabelDanzas : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEdiLabelDanzas(QWidget* parent = nullptr);

    QWidget* pnlLabel;
    QLabel *lblCarrierName, *lblCarrierAddress1, *lblCarrierAddress2;
    QLabel *lblFromName, *lblFromAddress1, *lblFromAddress2, *lblFromAddress3;
    QLabel *lblToName, *lblToAddress1, *lblToAddress2, *lblToAddress3, *lblToPhone;
    QLabel *lblHumanSSCCNo, *lblHumanSendNo, *lblHuman2SendNo, *lblHuman2SSCCNo;
    QLabel *lblSendNo, *lblSSCCNo, *lblRoutingKode, *lblRoutingKode2;
    QLabel *lblKg, *lblKolli;
};
