// The label command lines of the raw label printer, the printer addresses of the settings,
// the transport label template and the check digits of consignment and SSCC numbers.
#include "labelprintercapture.h"

#include "ostrel/documents/dxprint.h"
#include "ostrel/documents/edilabel.h"
#include "ostrel/documents/edinumbers.h"
#include "ostrel/documents/prislapprules.h"
#include "ostrel/documents/transportetiketter.h"

#include "core/exception.h"
#include "core/utilities.h"

#include <QLabel>
#include <QFile>
#include <QFrame>
#include <gtest/gtest.h>

using namespace ostrel::documents;

// The digits are weighted 3, 1, 3 and so on from the right, and the check digit fills the sum up
// to a multiple of ten. For 7061234000000042 the sum is 41, so the digit is 9. Putting a 3 in
// front adds 9, which makes 50 and the digit 0. Empty input and letters give -1, which keeps them
// apart from a real 0.
TEST(LabelNumbers, Gs1CheckDigitOfAnyLength)
{
    const struct {
        const char* digits;
        int check;
    } cases[] = {
        {"400638133393", 1},        // a GTIN-13 as printed on goods
        {"7061234000000042", 9},    // a consignment number
        {"37061234000000042", 0},   // an SSCC
        {"706123400000000001", 6},
        {"0", 0},
        {"", -1},
        {"70A1", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetGs1CheckDigit(QString::fromLatin1(c.digits)), c.check) << c.digits;
    // The EAN-13 routine is the same rule on twelve digits.
    EXPECT_EQ(GetEan13CheckDigit(QStringLiteral("4006381333931")), 1);
}

// The consignment number is the country, the vendor in five digits, the serial in nine and a check
// digit: 70, 61234, 000000042, 9. The SSCC puts a 3 in front of the same 16 digits and gets a
// check digit of its own, here 0. An empty vendor is filled with zeros.
TEST(LabelNumbers, ConsignmentAndSsccNumbers)
{
    const struct {
        const char *country, *vendor;
        qint64 serial;
        const char *send, *sscc;
    } cases[] = {
        {"70", "61234", 42, "70612340000000429", "370612340000000420"},
        {"70", "61234", 43, "70612340000000436", "370612340000000437"},
        {"70", "", 1, "70000000000000010", "370000000000000011"},
    };
    for (const auto& c : cases) {
        const QString country = QString::fromLatin1(c.country), vendor = QString::fromLatin1(c.vendor);
        EXPECT_EQ(EdiSendNumber(country, vendor, c.serial), QString::fromLatin1(c.send)) << c.serial;
        EXPECT_EQ(EdiSscc(country, vendor, c.serial), QString::fromLatin1(c.sscc)) << c.serial;
        // Recomputes the check digit from the 17 digits before it, so the SSCC is tied to the
        // routine tested above and not only to the table.
        EXPECT_EQ(GetGs1CheckDigit(EdiSscc(country, vendor, c.serial).left(17)), EdiSscc(country, vendor, c.serial).right(1).toInt());
    }
}

// The serial has room for nine digits, so the ten of 1234567890 must be refused; cutting it could
// give two consignments the same number.
TEST(LabelNumbers, RefusesCodesThatCannotMakeANumber)
{
    // Returns the text of the exception, or an empty string when nothing was thrown. An empty
    // result therefore means that the call was accepted.
    const auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(message([] { EdiSscc(QStringLiteral("7"), QStringLiteral("61234"), 1); }), QStringLiteral("Landskoden må være 2 siffer"));
    EXPECT_EQ(message([] { EdiSendNumber(QString(), QString(), 1); }), QStringLiteral("Landskoden må være 2 siffer"));
    // A serial too long for the number, and letters in the codes, are refused, not cut.
    EXPECT_FALSE(message([] { EdiSendNumber(QStringLiteral("70"), QStringLiteral("61234"), 1234567890LL); }).isEmpty());
    EXPECT_FALSE(message([] { EdiSscc(QStringLiteral("NO"), QStringLiteral("61234"), 1); }).isEmpty());
}

// The country number is padded to three digits and the postcode follows without blanks: 20 and
// AD500 give 020AD500. The country's letters serve only the message. A country number that is
// empty or not numeric is refused, and so is a postcode that is empty, too long or holds other
// characters than plain letters and digits.
TEST(LabelNumbers, RoutingCodeIsTheCountryNumberAndThePostcode)
{
    const struct {
        const char* number;
        const char* country;
        const char* postcode;
        const char* code;    // empty: refused with the message below
        const char* message;
    } cases[] = {
        {"578", "NO", "5003", "5785003", ""},
        {"20", "AD", "AD500", "020AD500", ""},             // three digits, zeros first
        {"826", "GB", "SW1A 1AA", "826SW1A1AA", ""},       // no blanks in a barcode
        {"", "NO", "5003", "", "Mottakerens land «NO» har ikke noe ISO-landnummer"},
        {"NO", "NO", "5003", "", "Mottakerens land «NO» har ikke noe ISO-landnummer"},
        {"578", "NO", "", "", "Postnummeret «» kan ikke stå i rutingkoden (421)"},
        {"578", "NO", "1234567890", "", "Postnummeret «1234567890» kan ikke stå i rutingkoden (421)"},
        {"578", "NO", "50#3", "", "Postnummeret «50#3» kan ikke"},
        {"578", "NO", "Ø123", "", "Postnummeret «Ø123» kan ikke"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.postcode);
        QString code, message;
        try {
            // The table holds Ø and « », which take two bytes each in UTF-8; reading them as
            // Latin-1 would turn each into two characters.
            code = Gs1RoutingCode(QString::fromUtf8(c.number), QString::fromUtf8(c.country), QString::fromUtf8(c.postcode));
        } catch (const Exception& e) {
            message = e.Message();
        }
        EXPECT_EQ(code, QString::fromUtf8(c.code));
        // Every text starts with the empty string, so an accepted row needs the exact comparison
        // below to show that no message came.
        if (*c.message)
            EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.message))) << message.toStdString();
        else
            EXPECT_EQ(message, QString());
    }
}

// Positions are scaled by 1.5, so 10, 20 becomes 15, 30 and the box of 100 by 2 becomes 150 by 3.
// The top of a barcode is the exception: 10 becomes 17. The first argument of HorzText picks the
// font, 1 giving 9001. For turned text the size gives both font measures: 24 becomes 18 and 54.
TEST(EdiLabel, CommandLines)
{
    TEdiLabel l;
    l.HorzText(1, 10, 20, QStringLiteral("ABC"));
    l.Box(10, 20, 100, 2);
    l.Barcode(10, 10, 180, QStringLiteral("12345"));
    l.AngleText(240, 270, 60, 50, QStringLiteral("X")); // size above 200: left is the constant 10
    l.AngleText(24, 270, 25, 10, QStringLiteral("Y"));  // else left as given, not scaled
    l.HorzText(0, 5, 5, QStringLiteral("halv")); // 7.5 rounds to the even 8
    l.HorzText(0, 7, 7, QStringLiteral("halv")); // 10.5 rounds to the even 10
    EXPECT_EQ(l.Content, (QStringList{
                             QStringLiteral("TEXT 9001(0,0,1,1) 15 30 ABC"),
                             QStringLiteral("D 15 30 150 3 2"),
                             QStringLiteral("B CODEEAN128-(4:12)  15 17 180 ^3812345"),
                             QStringLiteral("ULTRA_FONT C180X540(10,1,270) 10 75 X"),
                             QStringLiteral("ULTRA_FONT C18X54(10,1,270) 25 15 Y"),
                             QStringLiteral("TEXT 9000(0,0,1,1) 8 8 halv"),
                             QStringLiteral("TEXT 9000(0,0,1,1) 10 10 halv"),
                         }));
}

// The commands come out in the order in which the widgets were added to the panel, so moving a
// widget below also moves its expected line.
TEST(EdiLabel, LabelFormBecomesCommandLines)
{
    QWidget panel;
    // The family decides what a label becomes: the Verdana labels below turn into barcodes and the
    // Arial ones into text.
    const auto font = [](const char* family, int points, bool italic = false) {
        QFont f(QString::fromLatin1(family));
        f.setPointSize(points);
        f.setItalic(italic);
        return f;
    };
    // The panel owns its children and deletes them when it leaves scope, so the plain new needs no
    // matching delete.
    auto* text = new QLabel(QStringLiteral("ABC"), &panel);
    text->setFont(font("Arial", 12));
    text->setGeometry(10, 20, 80, 20);
    auto* barcode = new QLabel(QStringLiteral("12345"), &panel);
    barcode->setFont(font("Verdana", 10));
    barcode->setGeometry(10, 10, 80, 20);
    // A QLabel is itself a QFrame, so this plain frame must be told apart from the labels to
    // become a line command.
    auto* bevel = new QFrame(&panel);
    bevel->setGeometry(10, 20, 100, 2);
    // Turned text is printed with twice the point size and placed by its bottom edge: 120 points
    // give size 240, and top 10 plus height 40 gives 50, scaled to 75. Size 240 is above 200, so
    // the left position is the constant 10.
    auto* turned = new TEdiLabelText(QStringLiteral("Tur"), &panel);
    turned->setFont(font("Arial", 120));
    turned->Angle = 90;
    turned->setGeometry(0, 10, 40, 40);
    // The small counterpart: 12 points give size 24, so the left position is the right edge, 5 +
    // 20 = 25, unscaled. The bottom edge, 0 + 10, is scaled to 15.
    auto* small = new TEdiLabelText(QStringLiteral("Liten"), &panel);
    small->setFont(font("Arial", 12));
    small->Angle = 90;
    small->setGeometry(5, 0, 20, 10);
    auto* italicBarcode = new TEdiLabelText(QStringLiteral("999"), &panel);
    italicBarcode->setFont(font("Verdana", 30, true));
    italicBarcode->setGeometry(20, 40, 80, 20);
    // The point size selects the font of level text: 30 points give 9004, where the 12 points of
    // the first label give 9001.
    auto* big = new TEdiLabelText(QStringLiteral("Stor"), &panel);
    big->setFont(font("Arial", 30));
    big->setGeometry(2, 4, 80, 20);

    TEdiLabel l;
    l.PrintControl(); // no form: nothing
    EXPECT_TRUE(l.Content.isEmpty());
    l.ControlToPrint = &panel;
    l.PrintControl();
    EXPECT_EQ(l.Content, (QStringList{
                             QStringLiteral("TEXT 9001(0,0,1,1) 15 30 ABC"),
                             QStringLiteral("B CODEEAN128-(4:12)  15 17 180 ^3812345"),
                             QStringLiteral("D 15 30 150 3 2"),
                             QStringLiteral("ULTRA_FONT C180X540(10,1,270) 10 75 Tur"),
                             QStringLiteral("ULTRA_FONT C18X54(10,1,270) 25 15 Liten"),
                             QStringLiteral("B CODEEAN128-(4:12)  30 69 90 ^38999"),
                             QStringLiteral("TEXT 9004(0,0,1,1) 3 6 Stor"),
                         }));
}

// A socket address without a port gets 9100. A port above 65535, a missing path and text without a
// known scheme all give None with an empty place and port 0, not a half-filled address.
TEST(LabelPrinters, Addresses)
{
    const struct {
        const char* text;
        TLabelPrinterAddress::TKind kind;
        const char* where;
        int port;
    } cases[] = {
        {"tcp://127.0.0.1:9101", TLabelPrinterAddress::Socket, "127.0.0.1", 9101},
        {"tcp://zebra-lager", TLabelPrinterAddress::Socket, "zebra-lager", 9100},
        {"file:/var/spool/etikett.txt", TLabelPrinterAddress::File, "/var/spool/etikett.txt", 0},
        {"serial:/dev/ttyS0", TLabelPrinterAddress::Serial, "/dev/ttyS0", 0},
        {"tcp://127.0.0.1:99999", TLabelPrinterAddress::None, "", 0},
        {"lpr -P zebra", TLabelPrinterAddress::None, "", 0},
        {"file:", TLabelPrinterAddress::None, "", 0},
        {"", TLabelPrinterAddress::None, "", 0},
    };
    for (const auto& c : cases) {
        const TLabelPrinterAddress a = ParseLabelPrinterAddress(QString::fromLatin1(c.text));
        EXPECT_EQ(a.Kind, c.kind) << c.text;
        // Only a socket has a host; for the other kinds, None included, the place is looked for in
        // Path.
        EXPECT_EQ(a.Kind == TLabelPrinterAddress::Socket ? a.Host : a.Path, QString::fromLatin1(c.where)) << c.text;
        EXPECT_EQ(a.Port, c.port) << c.text;
    }
}

// Besides the markers in brackets, the template holds dummy digits inside its barcodes, and these
// are replaced too: the ones by the consignment number, the threes by the SSCC and the twos after
// 421 by the routing code.
TEST(TransportLabel, TemplateMarkersAndLetters)
{
    TTransportLabelValues v;
    v.CarrierName = QStringLiteral("Frakt AS");
    // Norwegian letters come out as a backslash and their code page 850 value in hex, such as Æ as
    // \92. The template has æøå of its own, which shows that its fixed text is converted as well
    // as the inserted values.
    v.ToName = QStringLiteral("ÆRLIG ØKONOMI Å");
    v.ToAddress3 = QStringLiteral("NO 5003 Bergen");
    v.Sscc = QStringLiteral("370612340000000420");
    v.SendNo = QStringLiteral("70612340000000429");
    v.Routing = QStringLiteral("5785003");
    // Gives "Kolli: 2/3". Weight and sender are left unset on purpose: the expected label then
    // shows 1 KG and an empty sender field, with no marker left behind.
    v.Colli = 2;
    v.ColliCount = 3;
    const QString templ = QStringLiteral(
        "^XA\n^FD[CarrierName]^FS\n^FD[ToName] æøå^FS\n^FD[ToAddress3]^FS\n^FD[HumanSSCCNo]^FS\n^FD[HumanSendNo]^FS\n"
        "^BC^FD11111111111111111^FS\n^FD[Human2SendNo]^FS\n^FD[Human2SSCCNo]^FS\n^FD[SendNo]^FS\n"
        "^BC^FD333333333333333335^FS\n^BC^FD4212222222^FS\n^FD[RoutingCode2]^FS\n^FD[Kg] [Colli]^FS\n^FD[FromName]^FS\n^XZ\n");
    const QString out = ZebraLabelText(templ, v);
    EXPECT_EQ(ZebraLabelLines(out), (QStringList{
                                         QStringLiteral("^XA"),
                                         QStringLiteral("^FDFrakt AS^FS"),
                                         QStringLiteral("^FD\\92RLIG \\9DKONOMI \\8F \\91\\9B\\86^FS"),
                                         QStringLiteral("^FDNO 5003 Bergen^FS"),
                                         QStringLiteral("^FD(00)370612340000000420^FS"),
                                         QStringLiteral("^FD(401)70612340000000429^FS"),
                                         QStringLiteral("^BC^FD70612340000000429^FS"),
                                         QStringLiteral("^FDSendings-ID/Consignment: (401)70612340000000429^FS"),
                                         QStringLiteral("^FDKolli-ID/Licence plate:(00)370612340000000420^FS"),
                                         QStringLiteral("^FD40170612340000000429^FS"),
                                         QStringLiteral("^BC^FD370612340000000420^FS"),
                                         QStringLiteral("^BC^FD4215785003^FS"),
                                         QStringLiteral("^FDRouting/produkt:(421)5785003^FS"),
                                         QStringLiteral("^FD1 KG Kolli: 2/3^FS"),
                                         QStringLiteral("^FD^FS"),
                                         QStringLiteral("^XZ"),
                                     }));
}

namespace {
// Two labels that differ where layouts tend to break: article numbers of 9 and 11 digits, a price
// with and without thousands, a short and a long name, and a quantity beyond four digits. The
// reference files depend on these values, so a change here alters them all.
QList<TPrislappRad> PriceRows()
{
    TPrislappRad a;
    a.PpVaId = QStringLiteral("123456789");
    a.PpAntall = 7;
    a.VaNavn = QStringLiteral("Pute lin grå");
    a.VaFritekst1 = QStringLiteral("50x50");
    a.Pris = TCurrency::Parse(QStringLiteral("1234.50"));
    // The blanks around the name are deliberate: the MI4 test below expects "PUTE LIN" with
    // nothing around it.
    a.PNavn = QStringLiteral(" Pute lin ");
    a.VgVarenavn = QStringLiteral("puter");
    a.VrId = QStringLiteral("7012345678908");
    a.Color = QStringLiteral("grey");
    a.Size = QStringLiteral("m");
    a.Strekkode = QStringLiteral("101234567890");
    TPrislappRad b = a;
    b.PpVaId = QStringLiteral("12345678901");
    b.PpAntall = 12345;
    b.VaNavn = QStringLiteral("Pledd ull med et langt navn som blir kuttet her");
    b.Pris = TCurrency::Parse(QStringLiteral("9.99"));
    b.Strekkode = QStringLiteral("212345678901");
    return {a, b};
}
} // namespace

// The length of the article number decides. Nine digits get 10 in front and 0 behind, eleven get a
// 2 in front, both making twelve. The ten-digit numbers go through the alias, which must have 13
// characters; otherwise the number itself is used and a warning is set.
TEST(PriceLabels, BarcodeOfAnArticle)
{
    // Plays the part of the alias lookup: one number has a full alias, and any other gets one of
    // five characters.
    const auto alias = [](const QString& id) {
        return id == QStringLiteral("1234567890") ? QStringLiteral("7012345678900") : QStringLiteral("70123");
    };
    const struct {
        const char *id, *barcode;
        bool warned;
    } cases[] = {
        {"123456789", "101234567890", false},
        {" 12345678901 ", "212345678901", false},
        {"1234567890", "7012345678900", false},
        {"1234567899", "1234567899", true}, // its alias is not 13 characters
    };
    for (const auto& c : cases) {
        QString warning;
        EXPECT_EQ(PrislappStrekkode(QString::fromLatin1(c.id), alias, &warning), QString::fromLatin1(c.barcode)) << c.id;
        EXPECT_EQ(warning.isEmpty(), !c.warned) << c.id;
        if (c.warned)
            EXPECT_EQ(warning, QStringLiteral("Varnummer 1234567899 mangler gyldig EAN13 nummer."));
    }
    // Four is a minimum width: 7 is padded to 0007, while 12345 keeps its five digits.
    EXPECT_EQ(Antall4(7), QStringLiteral("0007"));
    EXPECT_EQ(Antall4(12345), QStringLiteral("12345"));
    EXPECT_EQ(PrislappPris(TCurrency::Parse(QStringLiteral("1234.5"))), QStringLiteral("1234,50"));
}

// Every printer's bytes for the same two labels, pinned as reference files.
TEST(PriceLabels, EveryPrinterLayout)
{
    // The date is passed in, so the bytes do not change with the day of the run.
    const QDate today(2026, 3, 2);
    // Relies on the printer constants being consecutive. The number also names the reference file,
    // so a constant inserted in the middle shifts the files of those after it.
    for (int printer = psMetoGammel; printer <= psStdWinPrinter; ++printer) {
        const QByteArray data = PrislappData(printer, PriceRows(), printer == psMetoMN4, today);
        ExpectReferenceBytes(QStringLiteral("documents/prislapp_%1.txt").arg(printer), data);
    }
}

TEST(PriceLabels, IntermecAndMi4Details)
{
    // A third record, equal to the first, lets the counts below tell what is written once from
    // what is written per label.
    QList<TPrislappRad> three = PriceRows();
    three.append(three.first());
    // Latin-1 maps each byte to one character, so the searches below see the data unchanged.
    const QString intermec = QString::fromLatin1(PrislappData(psIntermec, three, false, QDate(2026, 3, 2)));
    // The program head once, then each record holds only its own label's program.
    EXPECT_TRUE(intermec.startsWith(QStringLiteral("NEW\r\n10 PRPOS 10,10\r\n5 DIR 2\r")));
    EXPECT_EQ(intermec.count(QStringLiteral("NEW\r\n")), 1);
    EXPECT_EQ(intermec.count(QStringLiteral("5 DIR 2\r")), 3);
    EXPECT_EQ(intermec.count(QStringLiteral("run\r\r\n")), 3);
    EXPECT_TRUE(intermec.contains(QStringLiteral("100 PRTXT \"1234-567-89\"\r")));
    // The quantity goes to the printer as a feed count, and its five digits must not be cut to
    // four.
    EXPECT_TRUE(intermec.contains(QStringLiteral("190 PRINTFEED 12345\r")));

    const QByteArray mi4 = PrislappData(psMetoMI4, PriceRows(), false, QDate(2026, 3, 2));
    // 1234.50: "1 234" (a no-break space between thousands) and five blanks before the cents.
    EXPECT_TRUE(mi4.contains("251100000850035" "1\xa0" "234\r\n241100000800044     50\r\n")) << mi4.toStdString();
    // The blanks before the cents match the length of the whole part: one for "9", five for "1
    // 234".
    EXPECT_TRUE(mi4.contains("251100000850035" "9\r\n241100000800044 99\r\n")) << mi4.toStdString();
    EXPECT_TRUE(mi4.contains("2211A0601050192PUTE LIN\r\n"));
    // The literals are split because F is a hex digit; written together, \x02F would be read as a
    // single escape.
    EXPECT_TRUE(mi4.endsWith("\x02" "F\x02" "F\x02" "F\r\n"));
}
