// TEDIData reads a supplier's UN/EDIFACT interchange (ORDERS, ORDRSP or INVOIC messages) into
// documents. The file is outside input: it is read within fixed bounds (size, segments,
// messages, lines a message and in all) and a segment that cannot be read ends the reading with an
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
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>
#include <vector>

namespace ostrel::receivables {

enum class TEDIParseMode { pmHeader, pmLine, pmSummary };

enum class TEDISegmentType {
    stUnknown, stUNA, stUNB, stUNH, stBGM, stDTM, stPAI, stALI, stIMD, stFTX, stRFF, stAJT, stNAD, stLOC,
    stFII, stDOC, stCTA, stCOM, stTAX, stMOA, stPRI, stCUX, stPCD, stPAT, stTDT, stTOD, stPAC, stMEA, stPCI,
    stGIN, stEQD, stHAN, stSCC, stQTY, stAPR, stRNG, stALC, stRTE, stRCS, stLIN, stPIA, stGIR, stQVR, stCCI,
    stCAV, stSTG, stUNS, stCNT, stUNT, stUNZ
};

// A supplier's largest interchange, a month of invoices to a chain in one file, is some
// hundred megabytes; the bounds leave room for twice that and keep what a hostile file can
// make the reader hold (its text and its documents) to about a gigabyte.
struct TEDIReadLimits {
    qint64 MaxChars = kMaxFileBytes;
    qint64 MaxSegments = 12000000;
    int MaxMessages = 100000;
    int MaxLines = 100000;         // lines of one message
    qint64 MaxFileLines = 2000000; // lines of all messages
    static constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;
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
    // Reads a supplier's file as the invoice control does: its text within the size bound,
    // without the line breaks suppliers end each segment with, by ParseMessage.
    void ParseFile(const QString& fileName);
    // Reads an interchange segment by segment up to UNZ: a released terminator is data.
    void ParseMessageToOrder(const QString& message);
    // Reads one segment (with its terminator) and returns its kind.
    TEDISegmentType parseSegment(QStringView segment);
    // The end of the interchange (UNZ or the end of the text): a message still open is cut.
    void Finish();
    static TEDISegmentType GetSegmentType(QStringView tag);

    // Texts of the messages the debug switch asks for; empty unless DisplayDebugMessages.
    const QStringList& DebugMessages() const { return FDebugMessages; }

    // Reads a file (in the encoding its bytes show, else Windows-1252) within the size bound.
    static QString ReadFileText(const QString& fileName, qint64 maxBytes = TEDIReadLimits::kMaxFileBytes);

private:
    // A component of the segment being read with its release characters resolved: a view of
    // the text, or of a copy of its own when it held release characters.
    class TValue {
    public:
        QStringView View() const { return FCopy.isNull() ? FRaw : QStringView(FCopy); }
        operator QStringView() const { return View(); }
        bool operator==(QLatin1StringView s) const { return View() == s; }
        bool IsEmpty() const { return FRaw.isEmpty(); }
        QString ToString() const { return FCopy.isNull() ? FRaw.toString() : FCopy; }

    private:
        friend class TEDIData;
        QStringView FRaw;
        QString FCopy;
    };

    // The texts the documents keep (numbers, names, references), written one after another into
    // blocks of their own: each is handed out as a QString sharing its block (holding a
    // reference to it) rather than an allocation of its own, so the values of a large file are
    // a few thousand allocations, not millions, and freeing the documents frees blocks. Such a
    // QString is one like any other: a copy shares the block, a change makes a copy of its own
    // first while the block is shared, and it keeps its block alive. Each ends with the '\0'
    // Qt keeps after a string's characters.
    class TTextBlocks {
    public:
        // The text without the characters equal to drop (none when 0).
        QString Text(QStringView text, char16_t drop = 0);

    private:
        static constexpr qsizetype kBlock = 4096;
        QString FBlock;
        char16_t* FFree = nullptr;
        qsizetype FLeft = 0;
    };
    // A value as the documents keep it.
    QString Text(const TValue& value, char16_t drop = 0);

    // The data elements after the tag of the segment being read, as views of the text (their
    // release characters still in them); empty beyond the last.
    QStringView Element(int index) const;
    // The component of an element (a view of the segment), its release characters resolved.
    TValue Component(QStringView element, int index) const;
    TValue Comp(int element, int component) const { return Component(Element(element), component); }
    TCurrency StrictNumber(QStringView text, const QString& what) const;
    void CloseMessage();
    void ParseUNA(QStringView segment);
    void ParseBody(TEDISegmentType type);
    // A date of the file (EdiDate) in local time. The dates of a file repeat (a month of
    // invoices shares a few dozen) and a conversion to local time asks the system's time zone,
    // so the latest conversions are kept by their digits and format.
    QDateTime Date(QStringView value, QStringView format);
    void ParseDTM();
    void ParseNAD();
    void ParseRFF();
    void ParseLIN();
    void ParsePIA();
    void ParseMOA();
    void ParseTAX();
    // Starts a reading of a text of the given length (refused beyond the bound).
    void Begin(qint64 chars);
    // Reads the whole segments of the text from pos on (ParseMessage's way of cutting) and
    // returns where it stopped. Unless last, more text is still to come: it stops before a
    // segment that may not be whole yet. searched is how far the text was looked through for a
    // terminator, so a long segment arriving in pieces is not searched again from its start.
    qsizetype ParseSegments(QStringView text, qsizetype pos, bool last, qsizetype& searched);
    // Opens the file for reading; refused when it is not there, cannot be opened or holds more
    // than maxBytes.
    static void OpenFile(QFile& file, qint64 maxBytes);
    void CheckSegmentBound();

    TEDIReadLimits FLimits;
    TOrder* FCurrentOrder = nullptr;
    TOrderline* FCurrentLine = nullptr;
    qint64 FSegmentNo = 0;
    qint64 FFileLines = 0;
    // The segment being read: its tag and data elements (kept for its capacity).
    std::vector<QStringView> FElements;
    QStringList FDebugMessages;
    // The message being read: open from UNH to UNT, its segments so far (UNH included), its
    // reference and first segment, and the line total its summary gave (MOA 79).
    bool FMessageOpen = false;
    qint64 FMessageSegments = 0;
    qint64 FMessageStart = 0;
    QString FMessageRef;
    std::optional<TCurrency> FLineTotal;
    struct TDateMemo {
        quint64 Key = 0; // 0: empty (a key holds the count of digits, never 0)
        QDateTime Value;
    };
    std::array<TDateMemo, 64> FDates;
    TTextBlocks FTexts;
};

} // namespace ostrel::receivables
