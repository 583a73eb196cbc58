// Transport labels of packing slips: one label per parcel and pallet of an order, printed
// just before the order's packing slip. The printer model decides how:
//   0 "Cognitive Blaster": the label form turned into label commands by the raw label printer;
//   1 "Zebra GK 420d": the template "Labels/Template/Zebra GK 420d.lbl" with its markers filled;
//   2 "kalvani.WMS": the REST API service books the transport and the warehouse system prints.
// Models 0 and 1 take one consignment number per order and one SSCC per label from the EDI
// profile of the order's delivery terms (through the database, so no number is given twice)
// and replace the order's rows in Kolli with the labels' numbers.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class TDataSet;

namespace ostrel::documents {

enum TLabelPrinterModel { lpmNone = -1, lpmBlaster = 0, lpmZebra = 1, lpmWms = 2 };
// The models' names as the printer-model list shows them.
QStringList LabelPrinterModelNames();

// What one label shows.
struct TTransportLabelValues {
    QString CarrierName, CarrierAddress1, CarrierAddress2;
    QString FromName, FromAddress1, FromAddress2, FromAddress3;
    QString ToName, ToAddress1, ToAddress2, ToAddress3, ToPhone;
    QString Sscc;     // 18 digits
    QString SendNo;   // 17 digits
    QString Routing;  // receiver's country number and postal code
    int Colli = 0;    // this label's number, from 1
    int ColliCount = 0;
};

// The label template with its markers replaced and the Norwegian letters given as the
// printer's escapes.
QString ZebraLabelText(const QString& templateText, const TTransportLabelValues& v);
// The template's text as label command lines (no empty line for a final line end).
QStringList ZebraLabelLines(const QString& text);

class TTransportEtiketter {
public:
    int PrinterModel = lpmNone;
    QString PrinterName;               // the label printer (models 0 and 1)
    std::optional<int> WmsPrinterId;   // the warehouse system's printer (model 2)
    QString TemplateFolder;            // DefaultTemplateFolder when empty
    // The application folder's "Labels/Template/" when empty.
    static inline QString DefaultTemplateFolder;

    // The labels of the order that qryOrdre stands on (the print-job engine's order query).
    void PrintEtiketter(TDataSet& qryOrdre);

    // Whether no EDI message of the order has been sent.
    static bool EdiIkkeSendt(int orderId);

private:
    void PrintRawLabels(TDataSet& qryOrdre);
    void BookWmsTransport(int orderId);
};

} // namespace ostrel::documents
