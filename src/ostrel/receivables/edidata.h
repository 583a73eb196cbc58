// TEDIData reads a supplier's UN/EDIFACT interchange (ORDERS, ORDRSP or INVOIC messages) into
// documents. The file is outside input: it is read within fixed bounds (size, segments,
// messages, lines a message) and a segment that cannot be read ends the reading with an
// Exception naming the segment by its number; the documents read before it stay in
// EdiOrders, for the caller to keep or drop. A message must be whole: it ends with its UNT,
// whose segment count and reference are its own, an invoice's line total (MOA 79) is the sum
// of its lines, and its quantities, prices and amounts are numbers; a message of another
// type is refused naming the type. Every LIN is a line of its own.
//
//   TEDIData edi;
//   edi.ParseMessageToOrder(text);
//   for (auto& doc : edi.EdiOrders) ...
#pragma once

#include "ediorder.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

namespace ostrel::receivables {

enum class TEDIParseMode { pmHeader, pmLine, pmSummary };

enum class TEDISegmentType {
    stUnknown, stUNA, stUNB, stUNH, stBGM, stDTM, stPAI, stALI, stIMD, stFTX, stRFF, stAJT, stNAD, stLOC,
    stFII, stDOC, stCTA, stCOM, stTAX, stMOA, stPRI, stCUX, stPCD, stPAT, stTDT, stTOD, stPAC, stMEA, stPCI,
    stGIN, stEQD, stHAN, stSCC, stQTY, stAPR, stRNG, stALC, stRTE, stRCS, stLIN, stPIA, stGIR, stQVR, stCCI,
    stCAV, stSTG, stUNS, stCNT, stUNT, stUNZ
};

struct TEDIReadLimits {
    qint64 MaxChars = 32LL * 1024 * 1024;
    qint64 MaxSegments = 2000000;
    int MaxMessages = 10000;
    int MaxLines = 100000; // lines of one message
};

class TEDIData {
public:
    explicit TEDIData(const TEDIReadLimits& limits = {}) : FLimits(limits) {}

    QChar chSegmentEnd = QLatin1Char('\'');
    QChar chDataSeparator = QLatin1Char('+');
    QChar chComponentSeparator = QLatin1Char(':');
    QChar chRelease = QLatin1Char('?');
    QChar chDecimal = QLatin1Char(',');
    int CreditFactor = 1;
    bool bVATmode = false;
    TEDIParseMode ParseMode = TEDIParseMode::pmHeader;
    bool DisplayDebugMessages = false;
    TOrders EdiOrders;

    // The document being read (a new one when there is none) and its current line (a new
    // line of it when there is none).
    TOrder& CurrentOrder();
    TOrderline& CurrentOrderLine();
    TOrder& NewOrder();
    TOrderline& NewOrderline();

    // Reads a whole interchange: segments end at every segment terminator, released or not.
    void ParseMessage(const QString& message);
    // Reads an interchange segment by segment up to UNZ: a released terminator is data.
    void ParseMessageToOrder(const QString& message);
    // Reads one segment (with its terminator) and returns its kind.
    TEDISegmentType parseSegment(const QString& segment);
    // The end of the interchange (UNZ or the end of the text): a message still open is cut.
    void Finish();
    static TEDISegmentType GetSegmentType(const QString& tag);

    // Texts of the messages the debug switch asks for; empty unless DisplayDebugMessages.
    const QStringList& DebugMessages() const { return FDebugMessages; }

    // Reads a file (in the encoding its bytes show, else Windows-1252) within the size bound.
    static QString ReadFileText(const QString& fileName, qint64 maxBytes = 32LL * 1024 * 1024);

private:
    QStringList SplitElements(const QString& body) const;
    QStringList Components(const QString& element) const;
    TCurrency Number(const QString& text) const;
    TCurrency StrictNumber(const QString& text, const QString& what) const;
    void CloseMessage(const QStringList& unt);
    void ParseUNA(const QString& segment);
    void ParseBody(TEDISegmentType type, const QStringList& elements);
    void ParseDTM(const QStringList& e);
    void ParseNAD(const QStringList& e);
    void ParseRFF(const QStringList& e);
    void ParseLIN(const QStringList& e);
    void ParsePIA(const QStringList& e);
    void ParseMOA(const QStringList& e);
    void ParseTAX(const QStringList& e);
    void Begin(const QString& text);
    void CheckSegmentBound();

    TEDIReadLimits FLimits;
    TOrder* FCurrentOrder = nullptr;
    TOrderline* FCurrentLine = nullptr;
    qint64 FSegmentNo = 0;
    QStringList FDebugMessages;
    // The message being read: open from UNH to UNT, its segments so far (UNH included), its
    // reference and first segment, and the line total its summary gave (MOA 79).
    bool FMessageOpen = false;
    qint64 FMessageSegments = 0;
    qint64 FMessageStart = 0;
    QString FMessageRef;
    std::optional<TCurrency> FLineTotal;
};

} // namespace ostrel::receivables
