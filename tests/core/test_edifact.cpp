// The EDIFACT writer: the release character before every service character, and the segment
// and message counts of UNT and UNZ.
#include "core/edifact.h"
#include "core/exception.h"

#include <gtest/gtest.h>

using namespace ostrel::edifact;

TEST(EdifactWriter, EveryServiceCharacterIsReleasedAndNothingElse)
{
    // Each row pairs plain text with its escaped form. In "'+:?" all four service characters
    // follow each other and each gets its own "?", the release character included.
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"", ""},
        {"Butikk Bergen AS", "Butikk Bergen AS"},
        {"O'Brien", "O?'Brien"},
        {"A+B", "A?+B"},
        {"10:30", "10?:30"},
        {"Hva?", "Hva??"},
        {"'+:?", "?'?+?:??"},
        {"1.5 kg", "1.5 kg"}, // the decimal mark is not a separator
        {"Ærlig Østre Å", "Ærlig Østre Å"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeEdifactText(QString::fromUtf8(c.text)).toStdString(), c.escaped) << c.text;
}

TEST(EdifactWriter, SegmentsJoinElementsAndComponentsAndCountTheMessage)
{
    TEdifactWriter w;
    w.ServiceStringAdvice();
    // The sender's empty second component still leaves its separator, so the expected UNB has
    // "AVS:" and not "AVS".
    w.BeginInterchange({QStringLiteral("UNOB"), QStringLiteral("2")}, {QStringLiteral("AVS"), QString()},
                       {QStringLiteral("MOT")}, {QStringLiteral("20270304"), QStringLiteral("0705")}, QStringLiteral("REF1"));
    w.BeginMessage(QStringLiteral("1"), {QStringLiteral("IFTMIN"), QStringLiteral("S"), QStringLiteral("93A"), QStringLiteral("UN")});
    w.Segment(QStringLiteral("BGM"), {{QStringLiteral("340")}, {QString()}});
    // Outer braces are elements and inner ones components. The colon between "a" and "b:c" is
    // written as a separator, while the one inside "b:c" is data and becomes "b?:c".
    w.Segment(QStringLiteral("NAD"), {{QStringLiteral("CN")}, {QString()}, {QStringLiteral("Kari's + Co")}, {QStringLiteral("a"), QStringLiteral("b:c")}});
    // UNT counts UNH, BGM, NAD and itself, giving 4, and repeats the message reference 1. UNA and
    // UNB stand outside the message and are not counted.
    w.EndMessage();
    w.EndInterchange();
    const QStringList expected = {
        QStringLiteral("UNA:+.? '"),
        QStringLiteral("UNB+UNOB:2+AVS:+MOT+20270304:0705+REF1'"),
        QStringLiteral("UNH+1+IFTMIN:S:93A:UN'"),
        QStringLiteral("BGM+340+'"),
        QStringLiteral("NAD+CN++Kari?'s ?+ Co+a:b?:c'"),
        QStringLiteral("UNT+4+1'"),
        QStringLiteral("UNZ+1+REF1'"),
    };
    EXPECT_EQ(w.Segments(), expected);
}

TEST(EdifactWriter, MessagesMustBeOpenedAndClosedInTurn)
{
    TEdifactWriter w;
    EXPECT_THROW(w.EndMessage(), Exception);
    // No interchange was begun, yet the message opens. It stays open through the next two checks,
    // so both a second BeginMessage and EndInterchange have to throw.
    w.BeginMessage(QStringLiteral("1"), {QStringLiteral("ORDERS")});
    EXPECT_THROW(w.BeginMessage(QStringLiteral("2"), {QStringLiteral("ORDERS")}), Exception);
    EXPECT_THROW(w.EndInterchange(), Exception);
}
