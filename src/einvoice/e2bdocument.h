// Te2bDocument: one invoice or credit note of the ERP database as an e2b Invoice Interchange
// 3.3 document.
//
// The caller opens the invoice's datasets (head, lines, totals, VAT totals per rate, the
// sender's EDI profile and the buyer's e-invoice references), hands them over, calls Generate
// and reads the text from XML(). The datasets stay the caller's; the builder reads them and
// moves their cursors. A negative net amount in the totals makes the document a credit note,
// whose amounts are written with their sign reversed.
//
//   Te2bDocument e2b;
//   e2b.SetDatasetInvoice(&head);          // and the other five
//   e2b.SetTestOnly(true);
//   e2b.Generate();
//   const QString xml = e2b.XML();
#pragma once

#include "e2bnodes.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class TDataSet;

class Te2bDocument {
public:
    Te2bDocument();
    ~Te2bDocument();
    Te2bDocument(const Te2bDocument&) = delete;
    Te2bDocument& operator=(const Te2bDocument&) = delete;

    // The XML text of the document (no declaration); empty before any document exists.
    QString XML() const;

    // Builds the document from the datasets: one Invoice per row of DatasetInvoice from its
    // current row on. Raises Exception with a Norwegian message when one of the four
    // required datasets is not set, a required column is missing, or NumberOfLines is no
    // whole number; what was written before stays in the document.
    void Generate();

    const QString& InterchangeId() const { return FInterchangeId; }
    void SetInterchangeId(const QString& value) { FInterchangeId = value; }

    // The addresses of the interchange header: writing one adds the header (with its
    // InterchangeTime) at the first write and sets the value in it.
    const QString& OriginatorAddress() const { return FOriginatorAddress; }
    void SetOriginatorAddress(const QString& value);
    const QString& OriginatorSubAddress() const { return FOriginatorSubAddress; }
    void SetOriginatorSubAddress(const QString& value);
    const QString& OriginatorAddressQualifier() const { return FOriginatorAddressQualifier; }
    void SetOriginatorAddressQualifier(const QString& value);
    const QString& ReceipientAddress() const { return FReceipientAddress; }
    void SetReceipientAddress(const QString& value);
    const QString& ReceipientSubAddress() const { return FReceipientSubAddress; }
    void SetReceipientSubAddress(const QString& value);
    const QString& ReceipientAddressQualifier() const { return FReceipientAddressQualifier; }
    void SetReceipientAddressQualifier(const QString& value);

    TDataSet* DatasetInvoice() const { return FDatasetInvoice; }
    void SetDatasetInvoice(TDataSet* value) { FDatasetInvoice = value; }
    TDataSet* DatasetInvoiceDetails() const { return FDatasetInvoiceDetails; }
    void SetDatasetInvoiceDetails(TDataSet* value) { FDatasetInvoiceDetails = value; }
    TDataSet* DatasetInvoiceTotals() const { return FDatasetInvoiceTotals; }
    void SetDatasetInvoiceTotals(TDataSet* value) { FDatasetInvoiceTotals = value; }
    TDataSet* DatasetInvoiceVatTotals() const { return FDatasetInvoiceVatTotals; }
    void SetDatasetInvoiceVatTotals(TDataSet* value) { FDatasetInvoiceVatTotals = value; }
    // Opened by Generate when set; none of its columns is read.
    TDataSet* DatasetPreferences() const { return FDatasetPreferences; }
    void SetDatasetPreferences(TDataSet* value) { FDatasetPreferences = value; }
    // The buyer's references (RefCode, RefText); not opened by Generate, a closed one is empty.
    TDataSet* DatasetInvoiceRef() const { return FDatasetInvoiceRef; }
    void SetDatasetInvoiceRef(TDataSet* value) { FDatasetInvoiceRef = value; }

    // Marks the invoice status as test ("53").
    bool TestOnly() const { return FTestOnly; }
    void SetTestOnly(bool value) { FTestOnly = value; }
    // Writes a MessageHeader before each Invoice.
    bool UseMessageHeader() const { return FUseMessageHeader; }
    void SetUseMessageHeader(bool value) { FUseMessageHeader = value; }

    const QString& PdfDirectory() const { return FPdfDirectory; }
    void SetPdfDirectory(const QString& value) { FPdfDirectory = value; }
    const QString& ZipDirectory() const { return FZipDirectory; }
    void SetZipDirectory(const QString& value) { FZipDirectory = value; }
    const QString& XmlDirectory() const { return FXmlDirectory; }
    void SetXmlDirectory(const QString& value) { FXmlDirectory = value; }
    // The folder and the trimmed InvoiceNumber of the head's current row with ".xml", ".pdf"
    // or ".zip"; raises when the head has no InvoiceNumber.
    QString XmlFilename() const;
    QString PdfFilename() const;
    QString ZipFilename() const;

    // The clock of the timestamps (now, unless a test sets its own).
    void SetClock(std::function<QDateTime()> clock) { FClock = std::move(clock); }

private:
    TXMLInterchangeType Root();
    TXMLInterchangeHeaderType InterchangeHeader();
    QString Timestamp() const;
    QString InvoiceNumberText() const;
    void WriteMessageHeader();
    void WriteInvoice(int messageNumber);
    void WriteSupplier(const TXMLPartyType& supplier);
    void WriteBuyer(const TXMLPartyType& buyer);
    void WriteLines(int sign);
    void WriteSummary(int sign);

    std::unique_ptr<TXMLDocument> FDocument;
    TXMLInterchangeHeaderType FInterchangeHeader;
    TXMLMessageHeaderType FMessageHeader;
    TXMLInvoiceType FInvoice;

    QString FInterchangeId;
    QString FOriginatorAddress, FOriginatorSubAddress, FOriginatorAddressQualifier;
    QString FReceipientAddress, FReceipientSubAddress, FReceipientAddressQualifier;
    TDataSet* FDatasetInvoice = nullptr;
    TDataSet* FDatasetInvoiceDetails = nullptr;
    TDataSet* FDatasetInvoiceTotals = nullptr;
    TDataSet* FDatasetInvoiceVatTotals = nullptr;
    TDataSet* FDatasetPreferences = nullptr;
    TDataSet* FDatasetInvoiceRef = nullptr;
    bool FTestOnly = false;
    bool FUseMessageHeader = false;
    QString FPdfDirectory, FZipDirectory, FXmlDirectory;
    std::function<QDateTime()> FClock;
};
