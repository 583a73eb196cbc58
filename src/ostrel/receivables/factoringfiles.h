// The customer and invoice files of the three factoring companies (SG Finans AS, Nordea Finans
// and Sparebank1): their record layouts, the rounding of amounts into øre and the writing of
// the files. The writers only build lines from rows the caller read; the caller numbers the
// file names and writes them (Windows-1252, CR LF after every line, under a temporary name
// renamed into place so a failure never leaves a half file).
#pragma once

#include "core/currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace ostrel::receivables {

// Index of the company in the window's format list.
enum class TFactoringFormat { SgFinans = 0, NordeaFinans = 1, Sparebank1 = 2 };

// One invoice row. A null text is a missing value (the customer checks tell them apart from
// empty ones). The customer's name, address, postcode, postal place, organisation number,
// telephone and country come from the head-office customer when the customer has one.
struct TFactoringInvoice {
    int KuId = 0;
    QString Fakturanummer;
    QDate Fakturadato, Forfallsdato;
    TCurrency Belop;             // the ledger amount, negative for a credit note
    TCurrency SumInklMvaIValuta; // the total including VAT in the invoice currency
    QString VuId, Info, AnId;
    QString KuLaId, KuNavn, KuAdresse1, KuPoId, PoNavn, KuOrgnr, KuTelefon;
    QString InnlandEllerEksport; // "D" or "E"
    int KlientKontoKode = 530;
    TCurrency TidligRabatt; // early-payment discount in percent
    int TidligDager = 0;
    QString Avdelingsnummer;
};

struct TFactoringCustomer {
    int KuId = 0;
    QString OrgNr, Navn, Adresse1, PoId, PoNavn, Kontaktperson, Telefon, LaNavn, LaId, KuLaId, ProVuId;
};

// The lines of one file and the invoice numbers written into it.
struct TFactoringFile {
    QString BaseName; // "kunde.sgk", "faktura_EUR.dat", ...
    QStringList Lines;
    QList<int> InvoiceNumbers; // the invoices the file carries
};

// The amount in øre (hundredths), rounded half away from zero, as signed decimal digits.
QString OreAmount(TCurrency amount);

// "0" in front up to n characters; a longer text is cut to its first n characters.
QString ZeroPadded(const QString& text, int n);
// Spaces behind up to n characters; a longer text is cut to its first n characters.
QString SpacePadded(const QString& text, int n);

// The two-digit currency code of the Nordea Finans file ("00" for an unknown currency).
QString NordeaCurrencyCode(const QString& currency);

// Each writer raises Exception with the message the user sees when a row cannot be written.
TFactoringFile Sparebank1CustomerFile(const QString& client, const QList<TFactoringInvoice>& rows);
TFactoringFile Sparebank1InvoiceFile(const QString& client, const QList<TFactoringInvoice>& rows);
TFactoringFile SgCustomerFile(const QString& client, const QList<TFactoringCustomer>& customers,
                              const QList<TFactoringInvoice>& rows);
TFactoringFile SgInvoiceFile(const QString& client, const QList<TFactoringInvoice>& rows);
// One file per run of one currency, the rows sorted by domestic/export, currency and amount.
QList<TFactoringFile> NordeaInvoiceFiles(const QString& client, const QList<TFactoringInvoice>& rows,
                                         const QDate& runDate);

// Folder + base name with the next number of the series put in front of every "." of the
// base name.
QString NumberedFileName(const QString& folder, const QString& baseName, const std::function<int()>& nextNumber);

} // namespace ostrel::receivables
