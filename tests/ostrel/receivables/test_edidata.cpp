// The supplier file readers: an EDIFACT INVOIC read field by field, the separators and the
// credit, VAT and date rules as a table of small interchanges, malformed and oversized files
// refused with the segment they stop at, and e2b invoices read from files the test writes.
#include "ostrel/receivables/e2bdata.h"
#include "ostrel/receivables/edidata.h"

#include "../../einvoice/e2btestsets.h"
#include "einvoice/e2bdocument.h"

#include "core/exception.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::receivables;

namespace {

// Gives supplier invoices to the two readers, EDIFACT text to TEDIData and XML to TE2BData, and
// compares the TOrder and TOrderline objects they fill. The readers report faults differently:
// TEDIData throws an Exception, while TE2BData returns false and keeps the reason in LastError.
// Both leave what was read before the fault in their list of documents. Most cases are short texts
// in tables; Whole completes an EDIFACT text with its closing segment, and Refusal returns the
// message of one that is refused. Expected amounts are written with a decimal point whatever mark
// the file uses.
TCurrency C(const char* text)
{
    return TCurrency::Parse(QString::fromLatin1(text));
}

// The text with its last message ended by the UNT it needs, when it has none (standard
// separators only).
QString Whole(const QString& text)
{
    // Counts the segments of the message now open, its UNH included. For UNH, LIN and QTY without
    // an end the count is 3, and the text gets UNT+4+1'.
    int segments = 0;
    bool open = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A question mark releases the character after it, so a released apostrophe ends no
        // segment and must not be counted.
        if (text.at(i) == QLatin1Char('?')) {
            ++i;
            continue;
        }
        if (text.at(i) != QLatin1Char('\''))
            continue;
        qsizetype start = text.lastIndexOf(QLatin1Char('\''), i - 1) + 1;
        // Line breaks after the previous terminator are layout; without skipping them the tag
        // would not be found at the start of the segment.
        while (start < i && (text.at(start) == QLatin1Char('\r') || text.at(start) == QLatin1Char('\n')))
            ++start;
        const QString tag = text.mid(start, 3);
        if (tag == QLatin1String("UNH")) {
            open = true;
            segments = 0;
        }
        if (open)
            ++segments;
        // UNT closes the message, so a text that already has its end comes back unchanged.
        if (tag == QLatin1String("UNT") || tag == QLatin1String("UNZ") || tag == QLatin1String("UNA"))
            open = false;
    }
    // The added 1 is the UNT itself. The reference is fixed to 1, so a message left open must have
    // been started as UNH+1. A text with separators of its own holds no apostrophe, never counts
    // as open and must bring its own UNT.
    return open ? text + QStringLiteral("UNT+%1+1'").arg(segments + 1) : text;
}

// Returns an empty text when the file is read without complaint. The text is passed on as it
// stands, not through Whole, so that missing ends can be tested.
QString Refusal(const QString& text, const TEDIReadLimits& limits = {})
{
    TEDIData edi(limits);
    try {
        edi.ParseMessageToOrder(text);
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// The figures hang together and have to be changed together: the lines give 10 x 12.50 = 125 and 4
// x 100 = 400, so MOA 79 is 525; VAT of 25 % is 131.25 and the total 656.25. UNT counts 30
// segments from UNH to itself. Two values hold released separators, A?+B and stål?: 4 mm.
const char* const kInvoice =
    "UNA:+.? '"
    "UNB+UNOC:3+7080000000001:14+7080000000002:14+241001:1200+42'"
    "UNH+M1+INVOIC:D:96A:UN:EAN008'"
    "BGM+380+000123+9'"
    "DTM+137:20241001:102'"
    "DTM+13:20241031:102'"
    "DTM+35:202409301230:203'"
    "RFF+ON:5577'"
    "RFF+VN:Ordre A?+B'"
    "RFF+PQ:0012345678'"
    "NAD+SU+7080000000001::9'"
    "NAD+BY+17::92'"
    "NAD+IV+3'"
    "CUX+2:NOK:4'"
    "TAX+7+VAT+++:::25+S'"
    "LIN+1++7031234567890:EN'"
    "PIA+5+12-34:BP+A77:SA'"
    "IMD+F++:::Skrue:stål?: 4 mm'"
    "QTY+47:10'"
    "PRI+AAA:12.50'"
    "LIN+2++99:VP'"
    "QTY+47:4'"
    "QTY+21:5'"
    "QTY+113:4'"
    "PRI+AAB:125'"
    "MOA+203:500:NOK:4:1'"
    "UNS+S'"
    "MOA+79:525'"
    "MOA+124:131.25'"
    "MOA+77:656.25'"
    "MOA+165:-0.25:NOK'"
    "UNT+30+M1'"
    "UNZ+1+42'";

} // namespace

// Follows each segment of kInvoice to the field it ends in, first the header and then the two
// lines.
TEST(EdiReader, InvoiceIntoDocumentAndLines)
{
    TEDIData edi;
    edi.ParseMessageToOrder(QString::fromUtf8(kInvoice));
    // An assertion that stops the test, because the next line takes the first document by
    // reference.
    ASSERT_EQ(edi.EdiOrders.size(), 1u);
    TOrder& o = *edi.EdiOrders[0];
    EXPECT_EQ(o.EdiOrderType, TEDIMessageType::ediInvoc);
    EXPECT_EQ(o.RefNumber, QStringLiteral("M1"));
    // The file says 000123; as a number it loses its leading zeros.
    EXPECT_EQ(o.Or_Fakturanummer, 123);
    EXPECT_EQ(o.Or_ID(), 5577); // RFF+ON after BGM
    EXPECT_EQ(o.Or_Fakturadato.date(), QDate(2024, 10, 1));
    EXPECT_FALSE(o.Or_Dato.isValid());
    EXPECT_EQ(o.Or_Forfallsdato.date(), QDate(2024, 10, 31));
    // Format 203 carries hours and minutes, unlike the 102 of the dates above.
    EXPECT_EQ(o.Or_LevDato, QDateTime(QDate(2024, 9, 30), QTime(12, 30)));
    EXPECT_EQ(o.Or_DeresRef, QStringLiteral("Ordre A+B"));
    // Kept as text, so the leading zeros stay, unlike those of the invoice number.
    EXPECT_EQ(o.Or_ZOD, QStringLiteral("0012345678"));
    // The supplier's long number is kept as text in Or_Ekstern_Le_ID and this numeric field stays
    // 0, while the numbers of the BY and IV parties become 17 and 3.
    EXPECT_EQ(o.Or_Le_ID, 0);
    EXPECT_EQ(o.Or_Ekstern_Le_ID, QStringLiteral("7080000000001"));
    EXPECT_EQ(o.Or_Til_Ik_Ku_ID, 17);
    EXPECT_EQ(o.Or_Eier_Ik_Ku_ID, 3);
    EXPECT_EQ(o.Or_Vu_ID, QStringLiteral("NOK")); // each header or summary amount names the currency
    EXPECT_EQ(o.Or_Ordresum(), C("525"));
    EXPECT_EQ(o.Or_SumMva, C("131.25")); // TAX in the header switched MOA 124 to VAT
    EXPECT_EQ(o.Or_Gebyr, TCurrency());
    EXPECT_EQ(o.Or_OrdresumInkMva(), C("656.25"));
    EXPECT_EQ(o.Or_Oreavrunding, C("-0.25"));
    EXPECT_EQ(o.Or_MvaSats(), C("25"));
    EXPECT_TRUE(o.Or_MvaBeregnes());

    ASSERT_EQ(o.Count(), 2);
    TOrderline& a = o.Items(0);
    EXPECT_EQ(a.Ol_LinjeNr, 1);
    EXPECT_EQ(a.Ol_Or_ID, 5577);
    EXPECT_EQ(a.Ol_Va_EAN_ID, QStringLiteral("7031234567890"));
    // Written as 12-34 in the file: the hyphen is dropped from the article number.
    EXPECT_EQ(a.Ol_Va_ID, QStringLiteral("1234"));
    EXPECT_EQ(a.Ol_Va_Alias_ID, QStringLiteral("A77"));
    EXPECT_EQ(a.Ol_Navn, QStringLiteral("Skrue stål: 4 mm"));
    EXPECT_EQ(a.Ol_Mvasats(), C("25"));
    EXPECT_TRUE(a.Ol_MvaBeregnes);
    EXPECT_EQ(a.Ol_Levert(), C("10"));
    EXPECT_EQ(a.Ol_Linjesum(), C("125"));
    // The header's TAX of 25 % applies to the line: 125 x 1.25.
    EXPECT_EQ(a.Ol_LinjesumInkMva(), C("156.25"));
    TOrderline& b = o.Items(1);
    EXPECT_EQ(b.Ol_Va_Alias_ID, QStringLiteral("99"));
    // The line has three quantities: 21 gives the ordered 5, 113 the confirmed 4, and 47 the
    // delivered 4 that the line sum uses.
    EXPECT_EQ(b.Ol_Bestilt(), C("5"));
    EXPECT_EQ(b.Ol_Bekreftet(), C("4"));
    EXPECT_EQ(b.Ol_Pris(), C("100")); // 125 including 25 % VAT
    // 4 delivered x 100 without VAT; with VAT it is the 500 that MOA 203 states.
    EXPECT_EQ(b.Ol_Linjesum(), C("400"));
    EXPECT_EQ(b.Ol_LinjesumInkMva(), C("500"));
}

// The texts of the documents share blocks of text: each must stay whole and its own after the
// reader and its documents are gone, and a change to one must leave the others as they were.
TEST(EdiReader, TextsOutliveTheReaderAndChangeAlone)
{
    QStringList kept;
    QString ean, id, alone;
    {
        // The reader lives only in this block, so each text copied out of it is looked at after
        // its documents are destroyed.
        TEDIData edi;
        edi.ParseMessageToOrder(QString::fromUtf8(kInvoice));
        TOrderline& a = edi.EdiOrders.at(0)->Items(0);
        kept << a.Ol_Va_EAN_ID << a.Ol_Va_ID << a.Ol_Va_Alias_ID << a.Ol_Navn << edi.EdiOrders.at(0)->Or_ZOD;
        ean = a.Ol_Va_EAN_ID;
        id = a.Ol_Va_ID;
        alone = a.Ol_Va_Alias_ID;
    }
    EXPECT_EQ(kept, (QStringList{QStringLiteral("7031234567890"), QStringLiteral("1234"), QStringLiteral("A77"),
                                 QStringLiteral("Skrue stål: 4 mm"), QStringLiteral("0012345678")}));
    // utf16() promises a zero after the last character; a text that is only a stretch of a longer
    // block must keep that promise too.
    for (const QString& t : kept)
        EXPECT_EQ(t.utf16()[t.size()], 0) << qPrintable(t);
    // kept still holds the same values, so these two changes must work on copies of their own; the
    // checks below would show a change that leaked into the list.
    ean.append(QStringLiteral("-tillegg"));
    id[0] = QLatin1Char('9');
    EXPECT_EQ(ean, QStringLiteral("7031234567890-tillegg"));
    EXPECT_EQ(id, QStringLiteral("9234"));
    EXPECT_EQ(kept.at(0), QStringLiteral("7031234567890"));
    EXPECT_EQ(kept.at(1), QStringLiteral("1234"));
    EXPECT_EQ(kept.at(2), QStringLiteral("A77"));
    // Lets go of the list's share of A77, which leaves alone as its only holder for the change
    // further down.
    kept.clear();
    ean.prepend(QStringLiteral("før "));
    EXPECT_EQ(ean, QStringLiteral("før 7031234567890-tillegg"));
    EXPECT_EQ(id, QStringLiteral("9234"));
    // The last holder of a block changes its text where it stands.
    alone.prepend(QStringLiteral("x")).append(QStringLiteral("y"));
    EXPECT_EQ(alone, QStringLiteral("xA77y"));
    EXPECT_EQ(alone.utf16()[alone.size()], 0);
}

// One small interchange and what must hold after it is read. check gets the whole reader, since
// some cases look at several documents or at how many there are.
struct EdiCase {
    const char* name;
    const char* text;
    std::function<void(TEDIData&)> check;
};

TEST(EdiReader, SeparatorCreditVatAndDateRules)
{
    // Uses at(), which throws on an empty list instead of reading past its end.
    const auto first = [](TEDIData& e) -> TOrder& { return *e.EdiOrders.at(0); };
    const std::vector<EdiCase> cases = {
        {"without UNA the decimal mark is a comma", "UNH+1+INVOIC'LIN+1'QTY+47:2,5'",
         [&](TEDIData& e) { EXPECT_EQ(first(e).Items(0).Ol_Levert(), C("2.5")); }},
        {"released separators are data", "UNH+1+INVOIC'RFF+VN:A?+B?:C?'D'",
         [&](TEDIData& e) { EXPECT_EQ(first(e).Or_DeresRef, QStringLiteral("A+B:C'D")); }},
        {"credit note then invoice", "UNH+1+INVOIC'BGM+381+7'MOA+79:10'LIN+1'QTY+47:2'QTY+21:3'PRI+AAA:5'UNT+8+1'"
                                     "UNH+2+INVOIC'BGM+380+8'MOA+79:100'UNT+4+2'",
         [&](TEDIData& e) {
             // Inside a lambda a failed assertion leaves only the lambda, which is enough to keep
             // the lines below from using a missing document.
             ASSERT_EQ(e.EdiOrders.size(), 2u);
             // Type 381 turns sums and delivered quantities negative: 10 becomes -10, and 2
             // delivered become -2, which at 5 each gives -10. The ordered quantity stays 3, and
             // the invoice that follows is positive again, so the sign belongs to one message.
             EXPECT_EQ(first(e).Or_Ordresum(), C("-10"));
             EXPECT_EQ(first(e).Items(0).Ol_Levert(), C("-2"));
             EXPECT_EQ(first(e).Items(0).Ol_Bestilt(), C("3"));
             EXPECT_EQ(first(e).Items(0).Ol_Linjesum(), C("-10"));
             EXPECT_EQ(e.EdiOrders[1]->Or_Ordresum(), C("100"));
             // Without an order reference the number from BGM serves as the order number too.
             EXPECT_EQ(e.EdiOrders[1]->Or_ID(), 8);
         }},
        {"MOA 124 is a fee before VAT mode and VAT after", "UNH+1+INVOIC'MOA+124:10'TAX+7+VAT+++:::25+S'MOA+124:20'",
         [&](TEDIData& e) {
             // The same qualifier lands in two fields, depending on whether a TAX segment has been
             // read before it.
             EXPECT_EQ(first(e).Or_Gebyr, C("10"));
             EXPECT_EQ(first(e).Or_SumMva, C("20"));
         }},
        {"MOA 52 adds to sum and discount", "UNH+1+INVOIC'MOA+52:5'MOA+52:5'",
         [&](TEDIData& e) {
             EXPECT_EQ(first(e).Or_Rabatt, C("10"));
             EXPECT_EQ(first(e).StoredOrdresum(), C("10"));
         }},
        {"DTM 137 is the order date of an order", "UNH+1+ORDERS'DTM+137:20240102:102'",
         [&](TEDIData& e) {
             EXPECT_EQ(first(e).Or_Dato.date(), QDate(2024, 1, 2));
             EXPECT_FALSE(first(e).Or_Fakturadato.isValid());
         }},
        {"unknown date format gives no date", "UNH+1+ORDRSP'DTM+4:240102:101'",
         [&](TEDIData& e) { EXPECT_FALSE(first(e).Or_Dato.isValid()); }},
        {"line sums are kept after a later TAX", "UNH+1+INVOIC'LIN+1'QTY+47:2'PRI+AAA:10'TAX+7+VAT+++:::25+S'",
         [&](TEDIData& e) {
             // The sums are worked out when the price is read: 2 x 10 = 20 with no rate known yet.
             // The later TAX sets the line's rate to 25 but does not reach back to the sum with
             // VAT.
             EXPECT_EQ(first(e).Items(0).Ol_Linjesum(), C("20"));
             EXPECT_EQ(first(e).Items(0).Ol_LinjesumInkMva(), C("20"));
             EXPECT_EQ(first(e).Items(0).Ol_Mvasats(), C("25"));
         }},
        {"exempt category gives no VAT", "UNH+1+INVOIC'LIN+1'TAX+7+VAT+++:::25+E'",
         [&](TEDIData& e) {
             // Category E wins over the rate of 25 that the same segment states.
             EXPECT_EQ(first(e).Items(0).Ol_Mvasats(), TCurrency());
             EXPECT_FALSE(first(e).Items(0).Ol_MvaBeregnes);
         }},
        {"RFF with a line number picks that line", "UNH+1+INVOIC'LIN+1'LIN+2'RFF+VP:X1:1'",
         [&](TEDIData& e) {
             EXPECT_EQ(first(e).Items(0).Ol_Va_Alias_ID, QStringLiteral("X1"));
             EXPECT_TRUE(first(e).Items(1).Ol_Va_Alias_ID.isEmpty());
         }},
        {"a non-numeric order reference gives 0", "UNH+1+ORDERS'BGM+220+55'RFF+CO:AB12'",
         [&](TEDIData& e) { EXPECT_EQ(first(e).Or_ID(), 0); }},
        {"line breaks between segments are layout", "UNH+1+INVOIC'\r\nBGM+380+9'\r\nLIN+1'\r\n",
         [&](TEDIData& e) {
             EXPECT_EQ(first(e).Or_Fakturanummer, 9);
             EXPECT_EQ(first(e).Count(), 1);
         }},
        {"UNZ ends the reading", "UNH+1+INVOIC'UNT+2+1'UNZ+1'UNH+2+INVOIC'",
         [&](TEDIData& e) { EXPECT_EQ(e.EdiOrders.size(), 1u); }},
        {"UNA with other separators", "UNA*|.# !UNH|1|INVOIC!RFF|VN*a#|b!MOA|79*1.5!UNT|4|1!",
         [&](TEDIData& e) {
             // UNA names the separators in a fixed order: * between components, | between
             // elements, the point as decimal mark, # to release and ! to end a segment. So a#|b
             // is the single value a|b.
             EXPECT_EQ(first(e).Or_DeresRef, QStringLiteral("a|b"));
             EXPECT_EQ(first(e).StoredOrdresum(), C("1.5"));
         }},
    };
    for (const EdiCase& c : cases) {
        SCOPED_TRACE(c.name);
        TEDIData edi;
        // Whole adds the UNT that many of the texts leave out; without it they would be refused as
        // incomplete before check could look at them.
        edi.ParseMessageToOrder(Whole(QString::fromUtf8(c.text)));
        // Keeps check from running when no document was read.
        ASSERT_FALSE(edi.EdiOrders.empty());
        c.check(edi);
    }
}

TEST(EdiReader, WholeTextReadingCutsAtEveryTerminator)
{
    // Reading the whole text takes every terminator as one, released or not; the
    // segment-by-segment reading keeps a released one as data.
    const QString text = QStringLiteral("UNH+1+INVOIC'RFF+VN:A?'B'");
    // The UNT counts below differ for the same text: cut at each apostrophe it has four segments,
    // but only three when the released one is data.
    TEDIData whole, bySegment;
    whole.ParseMessage(text + QStringLiteral("UNT+4+1'"));
    bySegment.ParseMessageToOrder(text + QStringLiteral("UNT+3+1'"));
    EXPECT_EQ(whole.EdiOrders.at(0)->Or_DeresRef, QStringLiteral("A?"));
    EXPECT_EQ(bySegment.EdiOrders.at(0)->Or_DeresRef, QStringLiteral("A'B"));
}

TEST(EdiReader, NumbersOfTheFileWithTheirDecimalMark)
{
    // Values keep four decimals, and a half is rounded away from zero: 1,23456 gives 1.2346 and
    // -0,00005 gives -0.0001. 922337203685477 is the largest whole number accepted. Grouping,
    // exponents and digits of other scripts are not numbers.
    const struct {
        const char* text;
        // Only this mark is a decimal mark. If it is a minus sign, a leading minus is read as the
        // mark, so -5 is 0.5.
        char mark;
        const char* value; // nullptr: no number, read as 0
    } cases[] = {
        {"12,5", ',', "12.5"},      {" -3,25 ", ',', "-3.25"},  {"+7", ',', "7"},
        {"1,23456", ',', "1.2346"}, {"1,23454", ',', "1.2345"}, {"-0,00005", ',', "-0.0001"},
        {"5,", ',', "5"},           {",5", ',', "0.5"},         {"922337203685477", '.', "922337203685477"},
        {"12.5", ',', nullptr},     {"1,2,3", ',', nullptr},    {",", ',', nullptr},
        {"-", ',', nullptr},        {"1 2", ',', nullptr},      {"1e3", '.', nullptr},
        {"922337203685478", '.', nullptr}, {"١", '.', nullptr}, {"-5", '-', "0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Text that is not a number and a true zero look the same here; a refusal of bad numbers
        // has to come from the caller.
        EXPECT_EQ(FileNumber(QString::fromUtf8(c.text), QLatin1Char(c.mark)), c.value ? C(c.value) : TCurrency());
    }
}

TEST(EdiReader, DerivedRateRoundsToEvenHundredths)
{
    // The rate is the VAT in per cent of the total less the VAT: 1 of 8 - 1 = 7 is 14.2857, so
    // 14.29. The last two rows meet at the same hundredth: 0.0003 of 2 is 0.015 %, rounded up to
    // 0.02, and 0.0005 of 2 is 0.025 %, rounded down to the even 0.02.
    const struct {
        const char* vat;
        const char* total;
        const char* rate;
    } cases[] = {{"25", "125", "25"}, {"1", "8", "14.29"}, {"0.0003", "2.0003", "0.02"}, {"0.0005", "2.0005", "0.02"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vat);
        TOrder o;
        o.Or_SumMva = C(c.vat);
        o.SetOr_OrdresumInkMva(C(c.total));
        EXPECT_EQ(o.Or_MvaSats(), C(c.rate));
    }
    TOrder allVat; // total equal to the VAT: no rate, no division by zero
    allVat.Or_SumMva = C("5");
    allVat.SetOr_OrdresumInkMva(C("5"));
    EXPECT_EQ(allVat.Or_MvaSats(), TCurrency());
}

TEST(EdiReader, MalformedFilesRefusedWithTheirSegment)
{
    // Each text has one fault, and its other counts and sums are right, so that this fault is the
    // one reported. In the case with a sum, the lines give 2 x 5 + 1 x 5 = 15 against the 20 of
    // MOA 79.
    const struct {
        const char* text;
        // Only a part of the message, so a row can leave out the segment prefix or the end of the
        // sentence.
        const char* message;
    } cases[] = {
        {"UNA:+.", "Feil i segment 1"},
        {"UNH+1+DESADV:D:96A:UN'", "Meldingstypen «DESADV» kan ikke leses inn"},
        {"UNH+1+INVOIC'LIN+1'PRI+AAA:12.50'", "Feil i segment 3 (PRI+AAA:12.50'): Prisen «12.50» er ikke et tall."},
        {"UNH+1+INVOIC'LIN+1'QTY+47:abc'", "Antallet «abc» er ikke et tall."},
        {"UNH+1+INVOIC'LIN+1'QTY+47'", "Antallet «» er ikke et tall."},
        {"UNH+1+INVOIC'MOA+79:NaN'", "Beløpet «NaN» er ikke et tall."},
        {"UNH+1+INVOIC'TAX+7+VAT+++:::x+S'", "Momssatsen «x» er ikke et tall."},
        {"UNH+1+INVOIC'BGM+380+5'LIN+1'", "Melding 1 (fra segment 1) slutter uten UNT-segmentet; filen er ufullstendig."},
        {"UNH+1+INVOIC'UNH+2+INVOIC'UNT+2+2'", "Feil i segment 2 (UNH+2+INVOIC'): Melding 1 (fra segment 1) slutter uten UNT"},
        {"UNH+1+INVOIC'LIN+1'UNT+2+1'", "Feil i segment 3 (UNT+2+1'): UNT oppgir 2 segmenter, men melding 1 har 3"},
        {"UNH+1+INVOIC'UNT+2+9'", "UNT viser til melding «9», men meldingen som slutter er «1»."},
        {"UNT+1+1'", "UNT-segmentet står utenfor en melding"},
        {"UNH+1+INVOIC'LIN+1'QTY+47:2'PRI+AAA:5'LIN+2'QTY+47:1'PRI+AAA:5'MOA+79:20'UNT+9+1'",
         "Feil i segment 9 (UNT+9+1'): Melding 1 oppgir linjesum 20,00 (MOA 79), men linjene er til sammen 15,00."},
        {"UNH+1+INVOIC'NAD+ZZ+1'", "Feil i segment 2 (NAD+ZZ+1'): EDI: NAD segment reference code qualifier ZZ not supported"},
        {"UNH+1+INVOIC'LIN+1'PRI+XXX:1'", "Feil i segment 3 (PRI+XXX:1'): EDI: PRI segemnt, pricecode qualifier XXX not supported"},
        {"UNH+1+INVOIC'BGM+380+000'", "'' er ikke et gyldig heltall"},
        {"UNH+1+INVOIC'BGM+380+12A'", "'12A' er ikke et gyldig heltall"},
        {"UNH+1+INVOIC'BGM+380+99999999999'", "'99999999999' er ikke et gyldig heltall"},
        {"UNH+1+INVOIC'DTM+3:20240230:102'", "'20240230' er ikke en gyldig dato"},
        {"UNH+1+INVOIC'DTM+3:2024023:102'", "'2024023' er ikke en gyldig dato"},
        {"UNH+1+INVOIC'RFF+IV:ABC'", "'ABC' er ikke et gyldig heltall"},
        {"UNH+1+INVOIC'TAX+X+VAT'", "'X' er ikke et gyldig heltall"},
        {"UNH+1+INVOIC'LIN+A'", "Feil i segment 2 (LIN+A'): 'A' er ikke et gyldig heltall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(Refusal(QString::fromUtf8(c.text)).contains(QString::fromUtf8(c.message)))
            << Refusal(QString::fromUtf8(c.text)).toStdString();
    }
}

TEST(EdiReader, AMessageCutShortIsRefusedNotReadAsASmallerInvoice)
{
    // Today's supplier file cut after 150 bytes, and after every segment but its UNT.
    const QString whole = QString::fromUtf8(kInvoice);
    // The first cut ends inside the file's header part; the second leaves everything but the
    // closing segments, so amounts and lines look complete and only the missing UNT gives it away.
    for (const qsizetype cut : {qsizetype(150), whole.indexOf(QStringLiteral("UNT+"))}) {
        SCOPED_TRACE(cut);
        TEDIData edi;
        // Uses the whole-text reading, so the check for a missing UNT is shown to hold there as
        // well as in the reading that Refusal uses.
        EXPECT_THROW(edi.ParseMessage(whole.left(cut)), Exception);
    }
    // A value of the file is quoted in the message only in part.
    const QString message = Refusal(QStringLiteral("UNH+1+INVOIC'NAD+") + QString(5000, QLatin1Char('Z')) + QStringLiteral("+1'"));
    EXPECT_TRUE(message.contains(QStringLiteral("ZZZ…"))) << message.toStdString();
    EXPECT_LT(message.size(), 200);
}

TEST(EdiReader, HostileSizesStopWithinBounds)
{
    // The limits are small enough to pass with short texts. Each text below goes one over a single
    // limit and stays under the others: 51 segments of FTX' are only 204 characters, well below
    // 400.
    TEDIReadLimits limits;
    limits.MaxLines = 3;
    limits.MaxMessages = 2;
    limits.MaxSegments = 50;
    limits.MaxChars = 400;
    EXPECT_TRUE(Refusal(QStringLiteral("UNH+1+INVOIC'") + QStringLiteral("LIN+1'").repeated(4), limits)
                    .contains(QStringLiteral("flere enn 3 linjer")));
    EXPECT_TRUE(Refusal(QStringLiteral("UNH+1+INVOIC'UNT+2+1'").repeated(3), limits).contains(QStringLiteral("flere enn 2 meldinger")));
    EXPECT_TRUE(Refusal(QStringLiteral("FTX'").repeated(51), limits).contains(QStringLiteral("flere enn 50 segmenter")));
    EXPECT_TRUE(Refusal(QString(401, QLatin1Char('x')), limits).contains(QStringLiteral("for stor")));
    TEDIReadLimits file = limits;
    // MaxLines holds for one message and MaxFileLines for the whole file: each message has its
    // allowed 3 lines, but together they are 6.
    file.MaxFileLines = 5;
    EXPECT_TRUE(Refusal(QStringLiteral("UNH+1+INVOIC'LIN+1'LIN+2'LIN+3'UNT+5+1'UNH+2+INVOIC'LIN+1'LIN+2'LIN+3'UNT+5+2'"), file)
                    .contains(QStringLiteral("Filen har flere enn 5 linjer")));

    // What was read before the refusal stays for the caller to keep or drop.
    TEDIData edi(limits);
    EXPECT_THROW(edi.ParseMessageToOrder(QStringLiteral("UNH+1+INVOIC'BGM+380+5'UNT+3+1'UNH+2+INVOIC'NAD+QQ+1'")), Exception);
    // The document of the failing message is in the list as well, half filled, so a caller that
    // keeps the list must not take its last entry for a complete invoice.
    ASSERT_EQ(edi.EdiOrders.size(), 2u);
    EXPECT_EQ(edi.EdiOrders[0]->Or_Fakturanummer, 5);
}

TEST(EdiReader, FileTextIsDecodedAndBounded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("inv.edi"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // F8 alone is ø in Windows-1252 and not valid UTF-8, which lets the reader tell the encodings
    // apart. The letter after the escape must not be a hexadecimal digit, or it would become part
    // of the escape.
    f.write("UNH+1+INVOIC'LIN+1'IMD+F++:::R\xF8r'UNT+4+1'"); // Windows-1252
    f.close();
    TEDIData edi;
    edi.ParseMessageToOrder(TEDIData::ReadFileText(path));
    EXPECT_EQ(edi.EdiOrders.at(0)->Items(0).Ol_Navn, QStringLiteral("Rør"));
    // The second argument is the largest size allowed; the file is longer than 10 bytes, so it is
    // refused. A missing file is refused the same way, not read as empty text.
    EXPECT_THROW(TEDIData::ReadFileText(path, 10), Exception);
    EXPECT_THROW(TEDIData::ReadFileText(dir.filePath(QStringLiteral("none.edi"))), Exception);
}

namespace {

// An interchange of many invoices as text, a line break in the middle of segments as well as
// after them, and a reference of 100,000 characters (the character given) that stands across
// several of the 64 KiB pieces a file is read in.
QString LargeInterchange(QChar refChar)
{
    // Names the comma as decimal mark, which the prices further down use.
    QString out = QStringLiteral("UNA:+,? '\r\nUNB+UNOC:3+1:14+2:14+241001:1200+42'\r\n");
    for (int m = 1; m <= 40; ++m) {
        const QString ref = QString::number(m);
        // The day is 10 plus a rest between 0 and 19, so it has two digits and is a real date in
        // October for each message.
        out += QStringLiteral("UNH+%1+INVOIC:D:96A:UN'\r\nBGM+380+%1+9'\r\nDTM+137:202410%2:102'\r\n").arg(ref).arg(10 + m % 20);
        // Message 20 is document 19 in the reader's list, where the test looks for the long
        // reference.
        if (m == 20)
            out += QStringLiteral("RFF+VN:") + QString(100000, refChar) + QStringLiteral("'\r\n");
        for (int l = 1; l <= 30; ++l)
            out += QStringLiteral("LIN+%2++7031%1%2:EN'\r\nPIA+5+20-%2:BP'\r\nIMD+F++:::Rørkobling stål \r\n%2'\r\n"
                                  "QTY+47:%2'\r\nPRI+AAA:12,5%2'\r\n")
                       .arg(ref)
                       .arg(l);
        // UNH, BGM and DTM are 3, thirty lines of five segments are 150, and UNS and UNT are 2:
        // 155, or 156 in the message with the long reference.
        out += QStringLiteral("UNS+S'\r\nUNT+%1+%2'\r\n").arg(3 + (m == 20 ? 1 : 0) + 30 * 5 + 2).arg(ref);
    }
    return out + QStringLiteral("UNZ+40+42'\r\n");
}

// The character of the long reference is chosen per encoding because it must exist there: Latin-1
// has no euro sign, so the Windows-1252 case uses ø.
struct EncodingCase {
    const char* name;
    QChar refChar;
    std::function<QByteArray(const QString&)> encode;
};

} // namespace

// In UTF-8 the three-byte characters of the long reference are cut by the ends of some pieces;
// UTF-16 is known by its byte-order mark, Windows-1252 by bytes that cannot be UTF-8.
TEST(EdiReader, AFileReadInPiecesReadsAsItsWholeText)
{
    const EncodingCase cases[] = {
        {"UTF-8", QChar(0x20AC), [](const QString& t) { return t.toUtf8(); }},
        {"Windows-1252", QChar(0xF8), [](const QString& t) { return t.toLatin1(); }},
        {"UTF-16 with its mark", QChar(0x20AC),
         [](const QString& t) {
             // The text's own memory is written out, two bytes to each unit, so the mark FF FE
             // fits a machine that stores the low byte first.
             return QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
         }},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.edi"));
        QFile f(path);
        const QByteArray bytes = c.encode(LargeInterchange(c.refChar));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        f.close();
        // Guards the test itself: a file that fits in one piece would pass without a single piece
        // boundary being crossed.
        ASSERT_GT(bytes.size(), 3 * 65536);

        TEDIData pieces;
        pieces.ParseFile(path);
        QString whole = TEDIData::ReadFileText(path);
        // The expected side gets its text without the line breaks, so dropping those inside
        // segments is tested only on the side that reads in pieces.
        whole.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        TEDIData all;
        all.ParseMessage(whole);

        // Both sizes are settled before the loop, which takes documents from the two lists by the
        // same index.
        ASSERT_EQ(pieces.EdiOrders.size(), 40u);
        ASSERT_EQ(all.EdiOrders.size(), 40u);
        EXPECT_EQ(pieces.EdiOrders[19]->Or_DeresRef, QString(100000, c.refChar));
        // The file breaks the line between stål and 30; the break is gone and the blank before it
        // stays.
        EXPECT_EQ(pieces.EdiOrders[39]->Items(29).Ol_Navn, QStringLiteral("Rørkobling stål 30"));
        for (size_t m = 0; m < 40; ++m) {
            TOrder& a = *pieces.EdiOrders[m];
            TOrder& b = *all.EdiOrders[m];
            EXPECT_EQ(a.Or_Fakturanummer, b.Or_Fakturanummer);
            EXPECT_EQ(a.Or_Fakturadato, b.Or_Fakturadato);
            EXPECT_EQ(a.Or_DeresRef, b.Or_DeresRef);
            ASSERT_EQ(a.Count(), 30);
            ASSERT_EQ(b.Count(), 30);
            for (int l = 0; l < 30; ++l) {
                EXPECT_EQ(a.Items(l).Ol_Navn, b.Items(l).Ol_Navn);
                EXPECT_EQ(a.Items(l).Ol_Va_ID, b.Items(l).Ol_Va_ID);
                EXPECT_EQ(a.Items(l).Ol_Va_EAN_ID, b.Items(l).Ol_Va_EAN_ID);
                EXPECT_EQ(a.Items(l).Ol_Pris(), b.Items(l).Ol_Pris());
            }
        }
        EXPECT_EQ(pieces.EdiOrders[0]->Items(2).Ol_Pris(), C("12.53"));
        EXPECT_EQ(pieces.EdiOrders[0]->Items(2).Ol_Va_ID, QStringLiteral("203"));
    }
}

namespace {

// Wraps a header and lines into a full document. The type is a parameter so that a document the
// reader refuses can be made, and the lines are raw XML, which lets a test put other elements
// among them.
QByteArray E2b(const QByteArray& head, const QByteArray& lines, const QByteArray& type = "Invoice")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Interchange><Invoice MessageOwner=\"e2b\" MessageType=\"" + type +
           "\"><InvoiceHeader>" + head + "</InvoiceHeader>" + lines + "</Invoice></Interchange>";
}

// The ordered quantity is always 6, so a result built from it instead of the invoiced quantity is
// easy to spot.
QByteArray Line(const QByteArray& num, const QByteArray& product, const QByteArray& qty, const QByteArray& price)
{
    return "<InvoiceDetails><BaseItemDetails><LineItemNum>" + num + "</LineItemNum><SuppliersProductId>" + product +
           "</SuppliersProductId><Description>Vare " + num + "</Description><UnitPrice>" + price +
           "</UnitPrice><QuantityInvoiced>" + qty +
           "</QuantityInvoiced><VatInfo><VatPercent>25</VatPercent></VatInfo><OrderInformation><Quantity>6</Quantity>"
           "</OrderInformation></BaseItemDetails></InvoiceDetails>";
}

const QByteArray kHead = "<InvoiceNumber>9001</InvoiceNumber>"
                         "<Buyer><PartyId>44</PartyId></Buyer><Supplier><PartyId>NO123MVA</PartyId></Supplier>"
                         "<Payment><DueDate>2024-03-31</DueDate><Currency>NOK</Currency><PaymentDiscount>"
                         "<DiscountPercent>2.5</DiscountPercent></PaymentDiscount></Payment>"
                         "<InvoiceReferences><BuyersOrderNumber>777</BuyersOrderNumber>"
                         "<BuyersOrderDate>2024-03-01</BuyersOrderDate></InvoiceReferences>";

// The e2b file this system writes of an invoice or a credit note of two lines.
QByteArray Written(bool credit)
{
    // Declared before the document, so the data sets outlive the document they are attached to.
    const TInvoiceSets sets = InvoiceSets(credit, true);
    Te2bDocument e2b;
    AttachSets(e2b, sets);
    e2b.Generate();
    return e2b.XML().toUtf8();
}

} // namespace

TEST(E2bReader, InvoiceFromFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("inv.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The empty summary element stands between the two lines, to show that reading does not end
    // there: both count towards NumberOfLines.
    f.write(E2b(kHead, "<NumberOfLines>2</NumberOfLines>" + Line("1", "7031234567890", "4", "10.50") + "<InvoiceSummary/>" +
                           Line("2", "ABC-1", "1", "3")));
    f.close();
    TE2BData e2b;
    ASSERT_TRUE(e2b.ParseE2BFileToOrder(path)) << e2b.LastError().toStdString();
    ASSERT_EQ(e2b.E2BOrders.size(), 1u);
    TOrder& o = *e2b.E2BOrders[0];
    EXPECT_EQ(o.Or_Fakturanummer, 9001);
    EXPECT_EQ(o.Or_ID(), 777);
    EXPECT_EQ(o.Or_Dato.date(), QDate(2024, 3, 1));
    EXPECT_EQ(o.Or_Forfallsdato.date(), QDate(2024, 3, 31));
    EXPECT_EQ(o.Or_Ku_ID, 44);
    EXPECT_EQ(o.Or_Til_Ik_Ku_ID, 44);
    EXPECT_EQ(o.Or_Fra_Ik_Ku_ID, 10000);
    EXPECT_EQ(o.Or_Vu_ID, QStringLiteral("NOK"));
    EXPECT_EQ(o.Or_Rabatt, C("2.5"));
    ASSERT_EQ(o.Count(), 2);
    // The same element feeds two fields: a number of 13 digits is taken as the EAN, and ABC-1 as
    // the supplier's own number.
    EXPECT_EQ(o.Items(0).Ol_Va_EAN_ID, QStringLiteral("7031234567890"));
    EXPECT_EQ(o.Items(1).Ol_Va_Alias_ID, QStringLiteral("ABC-1"));
    EXPECT_EQ(o.Items(0).Ol_Or_ID, 777);
    EXPECT_EQ(o.Items(0).Ol_Bestilt(), C("6"));
    // 4 invoiced x 10.50, not the 6 ordered.
    EXPECT_EQ(o.Items(0).Ol_Linjesum(), C("42"));
    // Lines of 42 and 3 make 45, with 25 % VAT 56.25.
    EXPECT_EQ(o.Or_OrdresumInkMva(), C("56.25")); // the lines' sums when the file gives none
}

// What this system writes, its supplier invoice control reads: dates, KID, lines, VAT and
// totals, a credit note with every amount negative as it stands in the books.
TEST(E2bReader, ReadsTheFilesTheSystemWritesCreditNotesNegative)
{
    for (const bool credit : {false, true}) {
        SCOPED_TRACE(credit ? "credit note" : "invoice");
        // The sign expected on quantities and sums; prices, discounts and rates stay positive on a
        // credit note, so they are compared without it.
        const TCurrency s(credit ? -1 : 1);
        TE2BData e2b;
        ASSERT_TRUE(e2b.ParseE2BToOrder(Written(credit))) << e2b.LastError().toStdString();
        ASSERT_EQ(e2b.E2BOrders.size(), 1u);
        TOrder& o = *e2b.E2BOrders[0];
        EXPECT_EQ(o.E2BInvoiceType, credit ? TE2BInvoiceType::e2bKreditnota : TE2BInvoiceType::e2bFaktura);
        EXPECT_EQ(o.Or_Fakturanummer, credit ? 100046 : 100045);
        EXPECT_EQ(o.Or_Fakturadato.date(), QDate(2026, 3, 2));
        EXPECT_EQ(o.Or_LevDato.date(), QDate(2026, 2, 27));
        EXPECT_EQ(o.Or_Forfallsdato.date(), QDate(2026, 3, 16));
        EXPECT_EQ(o.Or_ZOD, QStringLiteral("000100045000100017"));
        EXPECT_EQ(o.Or_VaarRef, QStringLiteral("PO-2026-17"));
        EXPECT_EQ(o.Or_Ku_ID, 10001);
        EXPECT_EQ(o.Or_Eier_Ik_Ku_ID, 10002);
        EXPECT_EQ(o.Or_Vu_ID, QStringLiteral("NOK"));
        ASSERT_EQ(o.Count(), 2);
        TOrderline& a = o.Items(0);
        EXPECT_EQ(a.Ol_Va_ID, QStringLiteral("B-17"));
        EXPECT_EQ(a.Ol_Va_Alias_ID, QStringLiteral("SKO-42"));
        EXPECT_EQ(a.Ol_Navn, QStringLiteral("Fjellsko str. 42"));
        EXPECT_EQ(a.Ol_Pris(), C("250"));
        EXPECT_EQ(a.Ol_Rabatt(), C("10"));
        EXPECT_EQ(a.Ol_Mvasats(), C("25"));
        EXPECT_EQ(a.Ol_Levert(), C("2") * s);
        // 2 x 250 less 10 % is 450, and with 25 % VAT 562.50.
        EXPECT_EQ(a.Ol_Linjesum(), C("450") * s);
        EXPECT_EQ(a.Ol_LinjesumInkMva(), C("562.5") * s);
        EXPECT_EQ(o.Items(1).Ol_Linjesum(), C("99.9") * s);
        EXPECT_EQ(o.Or_Ordresum(), C("549.9") * s);
        // 25 % of 549.90 is 137.475, rounded to 137.48.
        EXPECT_EQ(o.Or_SumMva, C("137.48") * s);
        EXPECT_EQ(o.Or_MvaGrunnlag, C("549.9") * s);
        EXPECT_EQ(o.Or_OrdresumInkMva(), C("549.9") * s); // the amount due as the file states it
        EXPECT_EQ(o.Or_MvaSats(), C("25"));
        EXPECT_TRUE(o.Or_MvaBeregnes());
    }
}

TEST(E2bReader, EveryInvoiceOfAFileIsReadOrTheFileIsRefused)
{
    const QByteArray one = Written(false);
    // The blank after Invoice in the search text matters: without it the search could also stop at
    // elements whose names merely begin with Invoice.
    const QByteArray invoice = one.mid(one.indexOf("<Invoice "), one.lastIndexOf("</Interchange>") - one.indexOf("<Invoice "));
    QByteArray two = one;
    // replace changes the array it is called on, so it works on a copy; the unchanged invoice is
    // needed again below.
    two.insert(two.lastIndexOf("</Interchange>"), QByteArray(invoice).replace("<InvoiceNumber>100045<", "<InvoiceNumber>100047<"));
    TE2BData e2b;
    ASSERT_TRUE(e2b.ParseE2BToOrder(two)) << e2b.LastError().toStdString();
    ASSERT_EQ(e2b.E2BOrders.size(), 2u);
    EXPECT_EQ(e2b.E2BOrders[1]->Or_Fakturanummer, 100047);
    EXPECT_EQ(e2b.E2BOrders[1]->Count(), 2);
    EXPECT_EQ(e2b.E2BOrders[1]->Or_SumMva, C("137.48"));

    // The second invoice lost a line: the file is refused, naming which invoice.
    QByteArray cut = one;
    QByteArray shorter = invoice;
    const qsizetype line = shorter.lastIndexOf("<InvoiceDetails>");
    // 17 is the length of the closing tag, so the line is removed together with its end. The
    // stated number of lines is left at 2, which is what makes the count wrong.
    shorter.remove(line, shorter.indexOf("</InvoiceDetails>", line) + 17 - line);
    cut.insert(cut.lastIndexOf("</Interchange>"), shorter);
    TE2BData refused;
    EXPECT_FALSE(refused.ParseE2BToOrder(cut));
    EXPECT_EQ(refused.LastError(), QStringLiteral("Faktura 2 av 2 i filen: Error: Expected 2 orderlines, found 1"));
}

TEST(E2bReader, FaultsStopTheReadingAndKeepWhatWasRead)
{
    const struct {
        // Faults at three depths: the XML itself, the kind of document, and a value inside an
        // invoice. Only the last kind leaves a document behind.
        QByteArray data;
        // May be empty where the wording comes from elsewhere; the test then still demands that
        // some reason is given.
        const char* message;
        // 0 means that a document was begun and its header failed. The wrong line count is found
        // after the lines are read, so both of them are still there.
        int lines; // -1: no document
    } cases[] = {
        {E2b(kHead, "<NumberOfLines>3</NumberOfLines>" + Line("1", "1", "1", "1") + Line("2", "2", "1", "1")),
         "Error: Expected 3 orderlines, found 2", 2},
        {E2b(kHead, "", "CreditNote"), "The file is not an e2b invoice", -1},
        {"<Interchange><Invoice MessageOwner=\"x\" MessageType=\"Invoice\"/></Interchange>",
         "The invoice file is not an e2b document", -1},
        {"<Interchange/>", "The invoice file is not an e2b document", -1},
        {E2b("<InvoiceReferences><BuyersOrderDate>01.03.2024</BuyersOrderDate></InvoiceReferences>", ""),
         "Wrong dateformat. Expected YYYY-MM-DD:01.03.2024", 0},
        {E2b("<InvoiceDate>2024-02-30</InvoiceDate>", ""), "Wrong dateformat. Expected YYYY-MM-DD:2024-02-30", 0},
        {E2b("<InvoiceReferences><BuyersOrderNumber>99999999999</BuyersOrderNumber></InvoiceReferences>", ""),
         "<BuyersOrderNumber>99999999999<BuyersOrderNumber>.", 0},
        {E2b("<InvoiceNumber>F-1</InvoiceNumber>", ""), "'F-1' er ikke et gyldig heltall", 0},
        {E2b("<InvoiceNumber>" + QByteArray(500, '7') + "</InvoiceNumber>", ""), "'7777777777777777777777777777777777777777…' er", 0},
        {E2b("<InvoiceType>393</InvoiceType>", ""), "Fakturatypen «393» kan ikke leses inn", 0},
        {"<!DOCTYPE x [<!ENTITY a \"b\">]><Interchange/>", "", -1},
        {"<Interchange><Invoice", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.left(80).toStdString());
        // A new reader for each case, so neither documents nor the last error carry over.
        TE2BData e2b;
        EXPECT_FALSE(e2b.ParseE2BToOrder(c.data));
        EXPECT_FALSE(e2b.LastError().isEmpty());
        EXPECT_TRUE(e2b.LastError().contains(QString::fromUtf8(c.message))) << e2b.LastError().toStdString();
        if (c.lines < 0) {
            EXPECT_TRUE(e2b.E2BOrders.empty());
        } else {
            ASSERT_EQ(e2b.E2BOrders.size(), 1u);
            EXPECT_EQ(e2b.E2BOrders[0]->Count(), c.lines);
        }
    }
}

// A value is the text of its own element as the document holds it: pieces around comments and
// child elements joined, character data and XML's own entities read, elements of another
// namespace prefix and values of a second element of the same name passed by.
TEST(E2bReader, ValuesReadAsTheDocumentHoldsThem)
{
    // Each value has something in its way: a comment splits 1234, whose outer blanks are dropped;
    // the N of NOK is character data; the order number has a child element whose C must stay out.
    const QByteArray head = "<InvoiceNumber> 12<!-- x -->34 </InvoiceNumber><InvoiceNumber>99</InvoiceNumber>"
                            "<Payment><Currency><![CDATA[N]]>OK</Currency></Payment>"
                            "<InvoiceReferences><BuyersOrderNumber>A&amp;B<x:Note>C</x:Note></BuyersOrderNumber>"
                            "</InvoiceReferences><x:Buyer><PartyId>5</PartyId></x:Buyer>";
    TE2BData e2b;
    ASSERT_TRUE(e2b.ParseE2BToOrder(E2b(head, Line("1", "1", "2", "3")))) << e2b.LastError().toStdString();
    TOrder& o = *e2b.E2BOrders.at(0);
    EXPECT_EQ(o.Or_Fakturanummer, 1234);
    EXPECT_EQ(o.Or_Vu_ID, QStringLiteral("NOK"));
    // A&B is not a number, so the buyer's order number is kept as a text reference.
    EXPECT_EQ(o.Or_VaarRef, QStringLiteral("A&B"));
    // The only party number stands under a prefixed Buyer, which is not the element looked for, so
    // the customer stays 0.
    EXPECT_EQ(o.Or_Ku_ID, 0);
    EXPECT_EQ(o.Items(0).Ol_Linjesum(), C("6"));

    // A fault of the XML after a fault of an invoice is the one told.
    TE2BData broken;
    // The five characters cut off belong to the last closing tag, so the XML breaks after the bad
    // invoice number has been met. The message must still be about the XML.
    EXPECT_FALSE(broken.ParseE2BToOrder(E2b("<InvoiceNumber>F-1</InvoiceNumber>", "").chopped(5)));
    EXPECT_TRUE(broken.LastError().startsWith(QStringLiteral("Filen kan ikke leses som XML"))) << broken.LastError().toStdString();
}
