// The bank's OCR giro file of incoming KID payments: 80-character records, one a line, in the
// ANSI code page. TOcr reads a file into one transmission with its assignments and their
// transactions; records of other types (such as 32, the payer's message) are passed over.
// A file is taken whole or not at all: a record out of order, a number that is
// no number, a line of the wrong length, a control character, an assignment or transmission
// whose end record does not add up, or a file that ends before its end record is refused
// with a Norwegian message naming the record (its line number).
#pragma once

#include "core/currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace ostrel::receivables {

enum class TRecordType { rtUnknown, rtStartForsend, rtSluttForsend, rtStartOppdrag, rtSluttOppdrag, rtTransaksjon,
                         rtBelopPost1, rtBelopPost2 };

// The two-digit type code less 9; other codes give values outside these nine.
enum TTransaksjonstype : std::uint8_t {
    ttUnknown = 0,
    ttGiroBelastetKonto,
    ttFasteOppdrag,
    ttDirekteRemittering,
    ttBTG,
    ttSkrankeGiro,
    ttAvtaleGiro,
    ttTeleGiro,
    ttGiroKontant
};
// The text stored with a line ("Skranke giro"); empty for a value outside the nine.
QString TransaksjonstypeTekst(std::uint8_t type);

struct TStartOppdrag {
    QString FormatKode, TjenesteKode, OppdragsType, AvtaleID, OppdragsNr, OppdragsKonto;
};

struct TSluttOppdrag {
    QString FormatKode, TjenesteKode, OppdragsType;
    qint64 AntallTranser = 0;
    qint64 AntallRecords = 0;
    TCurrency SumBelop;
    QDate BbsDato, ForsteBbsDato, SisteBbsDato; // null when the file's date is no date
};

struct TBelopPost1 {
    QString FormatKode, TjenesteKode;
    std::uint8_t TransType = ttUnknown;
    QString TransNr;
    QDate BbsDato;
    QString SentralID, DagKode, DelavregnNr, LopeNr, Fortegn;
    TCurrency Belop; // kroner, negative with the sign "-"
    QString Zod;     // 25 characters as in the file, leading blanks kept
};

struct TBelopPost2 {
    QString FormatKode, TjenesteKode;
    std::uint8_t TransType = ttUnknown;
    QString TransNr, BlankettNr, AvtaleID, PostgiroKonto;
    QDate BankDato;
    QString DebetKonto;
};

struct TTransaksjon {
    TBelopPost1 BelopPost1;
    TBelopPost2 BelopPost2;
    int Record = 0; // line number of amount item 1
};

struct TOppdragItem {
    TStartOppdrag StartRecord;
    TSluttOppdrag SluttRecord;
    QList<TTransaksjon> Transaksjoner;
};

struct TForsendelse {
    QString FormatKode, TjenesteKode, ForsendelsesType, DataAvsender, ForsendelsesNr, DataMottaker;
    QList<TOppdragItem> Oppdrag;
};

class TOcr {
public:
    // Larger files are refused before they are read.
    static constexpr qint64 MaxFileSize = 100 * 1024 * 1024;

    QString FileName;
    // Raised before and after each record with its type and the whole line.
    std::function<void(TRecordType, const QString&)> OnRecordStart, OnRecordEnd;

    // Reads FileName; false when it names no file. Throws Exception when the file is refused;
    // the transmission read before then stays as it was.
    bool Execute();
    // Reads the bytes of a file (the reader of Execute).
    void Read(const QByteArray& content);

    bool DataLoaded() const { return FForsendelse.has_value(); }
    const TForsendelse* Forsendelse() const { return FForsendelse ? &*FForsendelse : nullptr; }
    // −1 while nothing is loaded.
    int OppdragCount() const;
    int TransaksjonCount() const;
    // The dates that were no dates ("Klarar ikke å lage en dato utifra ..."), one per field.
    const QStringList& Meldinger() const { return FMeldinger; }

    int OppdragIndex() const { return FOppdragIndex; }
    void SetOppdragIndex(int index);
    const TOppdragItem& Oppdrag() const;
    int TransaksjonIndex() const { return FTransaksjonIndex; }
    void SetTransaksjonIndex(int index);
    const TTransaksjon& Transaksjon() const;

private:
    std::optional<TForsendelse> FForsendelse;
    QStringList FMeldinger;
    int FOppdragIndex = -1;
    int FTransaksjonIndex = -1;
};

} // namespace ostrel::receivables
