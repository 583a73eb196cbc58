// The rules of file forms and forwarder bookings as tables of cases: which writer a form
// gets, the Edisoft, Logistra and generic records, the shipping service's document and
// answers, and the IFTMIN interchange.
#include "ostrel/documents/cargonizer.h"
#include "ostrel/documents/fileforms.h"
#include "ostrel/documents/forwarderbooking.h"

#include "core/exception.h"

#include <QDomDocument>
#include <gtest/gtest.h>

using namespace ostrel::documents;

namespace {

// An order with two packages for a customer in Bergen, sent by an owner in Oslo. It has no order
// address, mobile or order telephone, so the fall-back rules apply until a test changes a field.
// Each call gives a new order, so changes do not spread between cases.
TFileFormOrder BaseOrder()
{
    TFileFormOrder o;
    o.Order = TRecordValues{{QStringLiteral("Or_ID"), 900301},
                            {QStringLiteral("Kunde_Ku_ID"), 10002},
                            {QStringLiteral("Kunde_Ku_Navn"), QStringLiteral("Butikk Bergen AS")},
                            {QStringLiteral("Kunde_Ku_Adresse1"), QStringLiteral("Strandkaien 2")},
                            {QStringLiteral("Kunde_Ku_Adresse2"), QString()},
                            {QStringLiteral("Kunde_Ku_Po_ID"), QStringLiteral("5003")},
                            {QStringLiteral("Kunde_Po_Navn"), QStringLiteral("BERGEN")},
                            {QStringLiteral("Kunde_Ku_La_Id"), QStringLiteral("NO")},
                            {QStringLiteral("Kunde_Ku_Telefon"), QStringLiteral("+47 55 00 00 00")},
                            {QStringLiteral("Kunde_Ku_Mobil"), QVariant()},
                            {QStringLiteral("Or_Telefon"), QVariant()},
                            {QStringLiteral("Or_AntKolli"), 2},
                            {QStringLiteral("Lb_Fraktkode"), QStringLiteral("AGR1")},
                            {QStringLiteral("Lb_Produkt"), QStringLiteral("bring_pa_doren")},
                            {QStringLiteral("Or_Info"), QStringLiteral("Ring\r\nfør levering")},
                            {QStringLiteral("OrdreEier_Ku_Navn"), QStringLiteral("Ostrel Hovedlager")},
                            {QStringLiteral("OrdreEier_Ku_Adresse1"), QStringLiteral("Lagerveien 1")},
                            {QStringLiteral("OrdreEier_Po_Navn"), QStringLiteral("OSLO")},
                            {QStringLiteral("OrdreEier_Ku_Po_ID"), QStringLiteral("0150")},
                            {QStringLiteral("OrdreEier_Ku_La_Id"), QStringLiteral("NO")}};
    // Weight and volume are texts with a decimal point. The writers turn them into decimal commas,
    // and the weight is shared among the packages: 7.5 over 2 gives 3,75.
    o.BruttoVekt = QStringLiteral("7.5");
    o.BruttoDm3 = QStringLiteral("3");
    return o;
}

// Field no (from 1) of a fixed-width Edisoft record, by the record's widths.
QString EdisoftField(const QStringList& fields, int no)
{
    // Field numbers start at 1 and list positions at 0, so field 24 is found at position 23.
    return fields.at(no - 1);
}

} // namespace

TEST(FileFormRules, TheFirstNameInTheDescriptionChoosesTheWriter)
{
    // Upper and lower case do not matter, and the name may be followed by other words. Where two
    // names occur, the one that stands first in the text wins in both cases here. A description
    // without a known name gets the generic writer.
    const struct {
        const char* description;
        TFileFormWriter writer;
    } cases[] = {
        {"Edisoft booking", TFileFormWriter::fwEdisoft},
        {"logistra til Ordre5", TFileFormWriter::fwLogistra},
        {"Ongoing WMS", TFileFormWriter::fwOngoing},
        {"Cargonizer Bring", TFileFormWriter::fwCargonizer},
        {"Leman IFTMIN", TFileFormWriter::fwLeman},
        {"Edisoft og Logistra", TFileFormWriter::fwEdisoft},
        {"Logistra via Cargonizer", TFileFormWriter::fwLogistra},
        {"Transportfil", TFileFormWriter::fwGeneric},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileFormWriterOf(QString::fromLatin1(c.description)), c.writer) << c.description;
}

TEST(FileFormRules, NumbersAreWrittenWithTheDecimalCommaAndNoTrailingZeros)
{
    // The texts stand for numbers with a fixed count of decimals: 12.500 loses its zeros and
    // becomes 12,5, and 3.000 loses the comma as well. A null value gives an empty text and not 0.
    const struct {
        QVariant value;
        const char* text;
    } cases[] = {
        {QStringLiteral("12.500"), "12,5"}, {QStringLiteral("3.000"), "3"}, {QStringLiteral("0"), "0"},
        {QStringLiteral("-1.25"), "-1,25"}, {2.5, "2,5"},                   {QVariant(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegionalNumberText(c.value).toStdString(), c.text);
}

// The record has no separators, so a reader finds a field by its offset alone. A value that was
// not cut or padded to its width would shift each field after it, which is why the total length is
// checked in each case.
TEST(FileFormRules, AnEdisoftRecordIsAlways831CharactersWithItsFieldsCut)
{
    // One change to the base order, the field it should affect, counted from 1, and the full
    // padded text expected there.
    struct TCase {
        const char* name;
        std::function<void(TFileFormOrder&)> change;
        int field;
        QString expected;
    };
    // The expected texts show the widths at work. The telephone +47 55 00 00 00 has 15 characters
    // and loses its last digit in a field of 14, and a 40-character name is cut to 35. With 0
    // packages the weight is divided by 1, so it stays 7,50 and no division by zero arises.
    const QList<TCase> cases = {
        {"a 40-character name keeps 35", [](TFileFormOrder& o) { o.Order.Set(QStringLiteral("Kunde_Ku_Navn"), QString(40, u'N')); }, 2,
         QString(35, u'N')},
        {"no order address: the customer's postcode", [](TFileFormOrder&) {}, 5, QStringLiteral("5003      ")},
        {"an order address wins", [](TFileFormOrder& o) {
             o.Address = TRecordValues{{QStringLiteral("Adr_Adresse1"), QStringLiteral("Kari Nordmann")},
                                       {QStringLiteral("Adr_PO_ID"), QStringLiteral("7010")},
                                       {QStringLiteral("PO_Navn"), QStringLiteral("TRONDHEIM")}};
         }, 2, QStringLiteral("Kari Nordmann").leftJustified(35)},
        {"a store hands the order over: its department number", [](TFileFormOrder& o) {
             // Both fields are needed for this case: the store that hands the order over, and its
             // department number, which then replaces the postcode in field 5.
             o.Order.Set(QStringLiteral("Or_Utlevering_Ik_Ku_Id"), 1001);
             o.Order.Set(QStringLiteral("UtleverIButikkAvdNr"), 11);
         }, 5, QStringLiteral("11        ")},
        {"a blank order telephone gives the customer's", [](TFileFormOrder& o) { o.Order.Set(QStringLiteral("Or_Telefon"), QStringLiteral("   ")); }, 12,
         QStringLiteral("+47 55 00 00 0")},
        {"the mobile before the telephone", [](TFileFormOrder& o) { o.Order.Set(QStringLiteral("Kunde_Ku_Mobil"), QStringLiteral("99887766")); }, 12,
         QStringLiteral("99887766      ")},
        {"cash on delivery above 0", [](TFileFormOrder& o) { o.Order.SetNumber(QStringLiteral("Oppkravsbelop"), QStringLiteral("1250.5")); }, 15,
         QStringLiteral("1250,50    ")},
        {"no cash on delivery: blanks", [](TFileFormOrder& o) { o.Order.SetNumber(QStringLiteral("Oppkravsbelop"), QStringLiteral("0")); }, 15,
         QString(11, u' ')},
        {"no freight code: the delivery terms", [](TFileFormOrder& o) {
             // With the freight code gone, the number of the delivery terms stands in its place,
             // padded to the same 25 characters.
             o.Order.Set(QStringLiteral("Lb_Fraktkode"), QVariant());
             o.Order.Set(QStringLiteral("Or_Lb_Id"), 3);
         }, 24, QStringLiteral("3").leftJustified(25)},
        {"0 packages written as 0", [](TFileFormOrder& o) { o.Order.Set(QStringLiteral("Or_AntKolli"), 0); }, 25, QStringLiteral("0 ")},
        {"0 packages: the weight divided by 1", [](TFileFormOrder& o) { o.Order.Set(QStringLiteral("Or_AntKolli"), 0); }, 29,
         QStringLiteral("7,50    ")},
        {"2 packages: the weight shared", [](TFileFormOrder&) {}, 29, QStringLiteral("3,75    ")},
        {"the remark's line breaks become blanks", [](TFileFormOrder&) {}, 28, QStringLiteral("Ring før levering").leftJustified(70)},
    };
    for (const TCase& c : cases) {
        TFileFormOrder o = BaseOrder();
        c.change(o);
        const QStringList fields = EdisoftFields(o, false);
        // Stops before a field is looked up by number in a list that may be too short.
        ASSERT_EQ(fields.size(), 35) << c.name;
        EXPECT_EQ(fields.join(QString()).size(), 831) << c.name;
        EXPECT_EQ(EdisoftField(fields, c.field).toStdString(), c.expected.toStdString()) << c.name;
    }
}

TEST(FileFormRules, AReturnRecordCarriesTheReturnFreightCode)
{
    TFileFormOrder o = BaseOrder();
    o.Order.Set(QStringLiteral("Lb_FraktkodeRetur"), QStringLiteral("RETUR9"));
    // The flag decides which code goes into field 24. The ordinary record of the same order keeps
    // AGR1 even when a return code is present.
    EXPECT_EQ(EdisoftFields(o, true).at(23).trimmed(), QStringLiteral("RETUR9"));
    EXPECT_EQ(EdisoftFields(o, false).at(23).trimmed(), QStringLiteral("AGR1"));
}

TEST(FileFormRules, DelimitedRecordsQuoteFieldsThatNeedIt)
{
    // A blank, the separator or a quote inside a field calls for quotes, and inner quotes are
    // doubled. An empty field is left bare when others stand beside it, but a record with just one
    // empty field is written as two quotes, so that its line is not blank.
    const struct {
        QStringList fields;
        const char* line;
    } cases[] = {
        {{QStringLiteral("a"), QStringLiteral("b")}, "a;b"},
        {{QStringLiteral("a b"), QStringLiteral("c")}, "\"a b\";c"},
        {{QStringLiteral("x;y")}, "\"x;y\""},
        {{QStringLiteral("si \"ja\"")}, "\"si \"\"ja\"\"\""},
        {{QString()}, "\"\""},
        {{QString(), QStringLiteral("b")}, ";b"},
    };
    for (const auto& c : cases) {
        TEdiSoft e;
        e.AddRecord(c.fields);
        QStringList lines;
        e.GetDelimitedRecordStrings(lines, QStringLiteral(";"));
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines.first().toStdString(), c.line);
    }
    TEdiSoft e;
    e.AddRecord({QStringLiteral("a "), QStringLiteral("b")});
    // The list starts with a line in it to show that GetRecordStrings replaces the contents. The
    // fields are joined as they are, a blank b giving one text, and the separator passed in is not
    // written.
    QStringList lines{QStringLiteral("gone")};
    e.GetRecordStrings(lines, QStringLiteral(";"));
    EXPECT_EQ(lines, QStringList{QStringLiteral("a b")});
}

TEST(FileFormRules, ALogistraLineHas61FieldsAndTheGiroFieldForCarrier1002)
{
    TFileFormOrder o = BaseOrder();
    // The blank in front is there to be trimmed. The carrier code is compared with 1002 after
    // trimming, or the giro field below would stay empty.
    o.Order.Set(QStringLiteral("Edp_LevKode"), QStringLiteral(" 1002"));
    o.Order.Set(QStringLiteral("Or_Vu_ID"), QStringLiteral("NOK"));
    o.Order.Set(QStringLiteral("Kunde_Ku_Adresse1"), QStringLiteral("  Strandkaien 2  "));
    o.SumInklMva = QStringLiteral("0");
    o.Postgiro = QStringLiteral("0530.12.34567");
    const QString line = LogistraLine(o);
    const QStringList f = line.split(u';');
    // 61 fields, each followed by a separator, split into 62 parts, the last one empty.
    ASSERT_EQ(f.size(), 62) << line.toStdString(); // a separator after every field, the last too
    EXPECT_EQ(f.at(0), QStringLiteral("900301"));
    EXPECT_EQ(f.at(1), QStringLiteral("1002")); // the leading blank trimmed
    EXPECT_EQ(f.at(9), QStringLiteral("Strandkaien 2  ")); // blanks at the end stay
    EXPECT_EQ(f.at(26), QStringLiteral("21"));
    // The text is put together from the order's currency and the giro number. With carrier 1003
    // the same field is empty, as the last check shows.
    EXPECT_EQ(f.at(27), QStringLiteral("14~~NOK~~0530.12.34567#18"));
    EXPECT_EQ(f.at(56), QStringLiteral("Strandkaien 2  "));

    o.Order.Set(QStringLiteral("Edp_LevKode"), QStringLiteral("1003"));
    // The second line changes both the carrier and the sum, and position 26 goes from 21 to 36
    // with them.
    o.SumInklMva = QStringLiteral("1234.5");
    const QStringList g = LogistraLine(o).split(u';');
    EXPECT_EQ(g.at(26), QStringLiteral("36"));
    EXPECT_EQ(g.at(27), QString());
}

TEST(FileFormRules, AGenericLineSplitsTheThirdDeliveryLineIntoPostcodeAndPlace)
{
    // The postcode keeps the blank it was split at, so 5003 Bergen gives "5003 " and "Bergen". A
    // line without a blank yields neither part, and the customer's own address is not used then.
    // That fall-back applies when the line is null or blank.
    const struct {
        QVariant levAdresse3;
        const char* postcode;
        const char* place;
    } cases[] = {
        {QStringLiteral("5003 Bergen"), "5003 ", "Bergen"},
        {QStringLiteral("12345"), "", ""},
        {QVariant(), "5003", "BERGEN"},
        {QStringLiteral("  "), "5003", "BERGEN"},
    };
    for (const auto& c : cases) {
        TFileFormOrder o = BaseOrder();
        o.Order.Set(QStringLiteral("Kunde_Ku_LevAdresse3"), c.levAdresse3);
        o.SkriverNavn = QStringLiteral("Lager1");
        const QStringList f = GenericLine(o).split(u'\t');
        // Fifteen fields with tabs between them and none after the last, unlike the Logistra line.
        ASSERT_EQ(f.size(), 15);
        EXPECT_EQ(f.at(5).toStdString(), c.postcode);
        EXPECT_EQ(f.at(6).toStdString(), c.place);
        EXPECT_EQ(f.at(12), QStringLiteral("0,00"));
        EXPECT_EQ(f.at(13), QStringLiteral("Lager1"));
        EXPECT_EQ(f.at(14), QStringLiteral("2"));
    }
}

TEST(FileFormRules, BatchFilesAreWindows1252WithCrLf)
{
    const QByteArray bytes = BatchFileBytes({QStringLiteral("Bødø"), QStringLiteral("€")});
    // The literal is cut in two after F8 because the d that follows is a hexadecimal digit and
    // would be read as part of the escape. The euro sign is 80 in Windows-1252, and the last line
    // ends with CR LF too.
    EXPECT_EQ(bytes, QByteArray("B\xF8" "d\xF8\r\n\x80\r\n"));
    // Starts as true, so the check below shows that the reader sets it to false and does not
    // merely leave it alone.
    bool bom = true;
    EXPECT_EQ(BatchFileLines(bytes, &bom), (QStringList{QStringLiteral("Bødø"), QStringLiteral("€")}));
    EXPECT_FALSE(bom);
    // The second argument asks for UTF-8 with a byte order mark. The reader tells the two
    // encodings apart by that mark and reports it.
    const QByteArray utf8 = BatchFileBytes({QStringLiteral("Å")}, true);
    EXPECT_EQ(BatchFileLines(utf8, &bom), QStringList{QStringLiteral("Å")});
    EXPECT_TRUE(bom);
}

TEST(ShippingRules, ServicesAreSplitAtSemicolonsAndBlanksUnlessQuoted)
{
    // Semicolon and blank both separate, quotes keep a blank inside an id, and two separators in a
    // row do not give an empty id.
    const struct {
        const char* text;
        QStringList ids;
    } cases[] = {
        {"SMS;EVARSLING FLEX", {QStringLiteral("SMS"), QStringLiteral("EVARSLING"), QStringLiteral("FLEX")}},
        {"\"a b\";c", {QStringLiteral("a b"), QStringLiteral("c")}},
        {"one", {QStringLiteral("one")}},
        {"x;;y", {QStringLiteral("x"), QStringLiteral("y")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServiceIds(QString::fromLatin1(c.text)), c.ids) << c.text;
}

TEST(ShippingRules, AConsignmentWithOnlyTheMandatoryPartsLeavesTheOptionalOnesOut)
{
    TCargonizer client;
    TConsignment& c = client.AddConsignment();
    c.Transport_agreement = QStringLiteral("1234");
    c.OrderNumber = 5;
    // Set on the consignee, but written as an attribute of the consignment element, with the value
    // 1. The consignee element itself must not carry it, which is checked below.
    c.Consignee.freight_payer = true;
    c.AddItem().amount = 1;
    c.References.append({QStringLiteral("consignor"), QStringLiteral("ABC")});
    QString xml;
    client.SaveToStream(xml);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(xml));
    const QDomElement e = doc.documentElement().firstChildElement(QStringLiteral("consignment"));
    EXPECT_EQ(e.attribute(QStringLiteral("freight_payer")), QStringLiteral("1"));
    EXPECT_EQ(e.attribute(QStringLiteral("print")), QStringLiteral("false"));
    const QDomElement consignee = e.firstChildElement(QStringLiteral("parts")).firstChildElement(QStringLiteral("consignee"));
    QStringList children;
    for (QDomElement c2 = consignee.firstChildElement(); !c2.isNull(); c2 = c2.nextSiblingElement())
        children << c2.tagName();
    // Name, postcode and country are written even when they are empty, as here. The other address
    // parts appear once they have a value.
    EXPECT_EQ(children, (QStringList{QStringLiteral("name"), QStringLiteral("postcode"), QStringLiteral("country")}));
    EXPECT_TRUE(consignee.attribute(QStringLiteral("freight_payer")).isEmpty());
    // These parts are absent altogether, not written as empty elements.
    for (const char* absent : {"freight_payer_address", "service_partner", "return_address"})
        EXPECT_TRUE(e.firstChildElement(QStringLiteral("parts")).firstChildElement(QString::fromLatin1(absent)).isNull()) << absent;
    EXPECT_TRUE(e.firstChildElement(QStringLiteral("services")).isNull());
    // The name of a reference becomes the tag of its element, which is why the next test refuses a
    // name that cannot be one.
    EXPECT_EQ(e.firstChildElement(QStringLiteral("references")).firstChildElement(QStringLiteral("consignor")).text(), QStringLiteral("ABC"));
    EXPECT_TRUE(e.firstChildElement(QStringLiteral("transfer")).isNull());
}

TEST(ShippingRules, AReferenceNameThatIsNoXmlNameIsRefused)
{
    TCargonizer client;
    // The name has a blank and angle brackets. Written as a tag it would change the structure of
    // the document, so saving throws instead.
    client.AddConsignment().References.append({QStringLiteral("a b><x"), QStringLiteral("1")});
    QString xml;
    EXPECT_ANY_THROW(client.SaveToStream(xml));
}

TEST(ShippingRules, TheConsignmentOfAnOrderFollowsItsAddressAndTerms)
{
    TFileFormOrder o = BaseOrder();
    // Null and 0 are different here. A missing count gives one item with amount 1 and a missing
    // weight gives 1, while the weight of 0 set for the second consignment stays 0.
    o.Order.Set(QStringLiteral("Or_AntKolli"), QVariant());
    o.Order.Set(QStringLiteral("Or_Nettovekt"), QVariant());
    o.Order.Set(QStringLiteral("Lb_Tjenester"), QStringLiteral("SMS;EPOST FLEX"));
    o.Order.Set(QStringLiteral("Lb_FraktkodeRetur"), QStringLiteral("retur_pakke"));
    TCargonizer client;
    TConsignment& c = client.AddConsignment();
    FillConsignment(c, o, false);
    EXPECT_EQ(c.Transport_agreement, QStringLiteral("AGR1"));
    EXPECT_EQ(c.Product.name, QStringLiteral("bring_pa_doren"));
    // The order has no mobile or telephone of its own and the customer has no mobile, so the
    // customer's telephone is what remains.
    EXPECT_EQ(c.Consignee.mobile, QStringLiteral("+47 55 00 00 00"));
    ASSERT_EQ(c.Items().size(), 1);
    EXPECT_EQ(c.Items().first().amount, 1);
    EXPECT_EQ(c.Items().first().weight, QStringLiteral("1"));
    EXPECT_EQ(c.Services.size(), 3);
    // Without an order address there is no third address line, and so no pick-up point to look up.
    EXPECT_TRUE(c.Service_partner.number.isEmpty());

    TConsignment& r = client.AddConsignment();
    o.Order.SetNumber(QStringLiteral("Or_Nettovekt"), QStringLiteral("0"));
    o.Address = TRecordValues{{QStringLiteral("Adr_Adresse1"), QStringLiteral("Kari")}, {QStringLiteral("Adr_Adresse3"), QStringLiteral("112233")}};
    // As a return the same order keeps its agreement, takes the return code as product and drops
    // its services. The address set just before supplies the name from its first line and the
    // partner number from its third.
    FillConsignment(r, o, true);
    EXPECT_EQ(r.Transport_agreement, QStringLiteral("AGR1"));
    EXPECT_EQ(r.Product.name, QStringLiteral("retur_pakke"));
    EXPECT_TRUE(r.Services.isEmpty());
    EXPECT_EQ(r.Items().first().weight, QStringLiteral("0"));
    EXPECT_EQ(r.Consignee.name, QStringLiteral("Kari"));
    EXPECT_EQ(r.Service_partner.number, QStringLiteral("112233"));
}

TEST(ShippingRules, ThePickUpPointOfTheSameNumberFillsTheServicePartner)
{
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QByteArray(
        "<results><service-partners>"
        "<service-partner><number>1</number><name>Feil</name></service-partner>"
        "<service-partner><number>112233</number><name>Kiosken</name><address1>Torget 1</address1>"
        "<postcode>5003</postcode><city>BERGEN</city><country>NO</country></service-partner>"
        "</service-partners></results>")));
    // The partner starts with just its number. The first entry in the answer has another number
    // and must be passed over, even though it comes first.
    Tservice_partner p{QStringLiteral("112233")};
    EXPECT_TRUE(ApplyPickUpPoint(doc, p));
    EXPECT_EQ(p.name, QStringLiteral("Kiosken"));
    EXPECT_EQ(p.city, QStringLiteral("BERGEN"));
    Tservice_partner none{QStringLiteral("999")};
    // Without a match the result is false and the partner stays as it was, so a caller can still
    // use the number it had.
    EXPECT_FALSE(ApplyPickUpPoint(doc, none));
    EXPECT_TRUE(none.name.isEmpty());
}

TEST(ShippingRules, TheAnswersPackagesAndIdsAreReadOrTheFaultNamed)
{
    // A consignment with an empty number still yields its id, but its packages are not taken and
    // no error is raised. An answer without consignments is an error. When the second of two
    // consignments lacks an id, the error is named while id 13 from the first is kept.
    const struct {
        const char* xml;
        QStringList ids;
        int packages;
        bool error;
    } cases[] = {
        {"<consignments><consignment><id>11</id><number-with-checksum>700001</number-with-checksum>"
         "<bundles><bundle><pieces><piece><number-with-checksum>370001</number-with-checksum></piece>"
         "<piece><number-with-checksum>370002</number-with-checksum></piece></pieces></bundle></bundles>"
         "</consignment></consignments>",
         {QStringLiteral("11")}, 2, false},
        {"<consignments><consignment><id>12</id><number-with-checksum></number-with-checksum>"
         "<bundles><bundle><pieces><piece><number-with-checksum>1</number-with-checksum></piece></pieces></bundle></bundles>"
         "</consignment></consignments>",
         {QStringLiteral("12")}, 0, false},
        {"<errors><error>Ugyldig avtale</error></errors>", {}, 0, true},
        {"<consignments><consignment><id>13</id><number-with-checksum>7</number-with-checksum></consignment>"
         "<consignment><number-with-checksum>8</number-with-checksum></consignment></consignments>",
         {QStringLiteral("13")}, 0, true},
    };
    for (const auto& c : cases) {
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(QByteArray(c.xml)));
        const TBookingAnswer a = ReadBookingAnswer(doc);
        EXPECT_EQ(a.Ids, c.ids) << c.xml;
        EXPECT_EQ(a.Packages.size(), c.packages) << c.xml;
        EXPECT_EQ(!a.Error.isEmpty(), c.error) << c.xml;
    }
}

TEST(ShippingRules, AnAnswerNestedDeeperThanTheBoundIsRefusedBeforeItIsBuilt)
{
    // Builds elements inside one another, so a depth of 3 gives three opening tags followed by
    // three closing ones.
    const auto nested = [](int depth) {
        return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
    };
    EXPECT_EQ(ParseShippingAnswer(nested(kMaxAnswerDepth)).documentElement().tagName(), QStringLiteral("a"));
    // One level past the bound shows that the limit itself is still accepted. The depth of 100000
    // shows that the refusal comes before a tree of that depth is built, since walking or freeing
    // such a tree could exhaust the stack.
    for (const int depth : {kMaxAnswerDepth + 1, 100000}) {
        try {
            ParseShippingAnswer(nested(depth));
            ADD_FAILURE() << "read an answer " << depth << " elements deep";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Svaret fra fraktbookingtjenesten har elementer som ligger mer enn 128 nivåer dypt"));
        }
    }
    // No XML at all is refused with where the reading stopped.
    try {
        // Ends with two elements still open, so the parser fails at the end of the text. That
        // gives another message than the depth check.
        ParseShippingAnswer("<consignments><id>");
        ADD_FAILURE() << "read a broken answer";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Svaret fra fraktbookingtjenesten er ikke XML: "))) << e.what();
    }
}

TEST(ShippingRules, BookingFilesAreNamedByMinuteAndMilliseconds)
{
    const QDateTime t(QDate(2027, 3, 4), QTime(7, 5, 9, 7));
    // The seconds are left out: after 0705 come the milliseconds, with at least two digits, so 7
    // gives 07 and 127 gives 127. Two files of the same order and kind get different names within
    // a minute only if their milliseconds differ.
    EXPECT_EQ(BookingFileName(QStringLiteral("/a/"), t, 900301, false), QStringLiteral("/a/20270304070507_900301_in_.xml"));
    EXPECT_EQ(BookingFileName(QStringLiteral("/a/"), t.addMSecs(120), 900301, true), QStringLiteral("/a/202703040705127_900301_out_.xml"));
}

TEST(ShippingRules, AnInterchangeHasAGoodsGroupPerPackageAndCountsItsSegments)
{
    // A missing package count is taken as one package, but a count of 0 is kept and gives no goods
    // group. The control segment CNT has to agree with the number of groups.
    const struct {
        QVariant kolli;
        int groups;
        const char* count;
    } cases[] = {{3, 3, "CNT+11:3:PCE'"}, {QVariant(), 1, "CNT+11:1:PCE'"}, {0, 0, "CNT+11:0:PCE'"}};
    const QDateTime now(QDate(2027, 3, 4), QTime(7, 5));
    for (const auto& c : cases) {
        TFileFormOrder o = BaseOrder();
        o.Order.Set(QStringLiteral("Or_AntKolli"), c.kolli);
        o.Order.Set(QStringLiteral("Kunde_Ku_Navn"), QStringLiteral("Kari's Sko"));
        const QStringList lines = IftminBooking(o, TLemanSettings{}, now, QStringLiteral("abcd"));
        EXPECT_EQ(lines.filter(QStringLiteral("GID+")).size(), c.groups);
        EXPECT_TRUE(lines.contains(QString::fromLatin1(c.count)));
        EXPECT_EQ(lines.first(), QStringLiteral("UNA:+.? '"));
        // The reference is the time down to the minute followed by the letters passed in,
        // 2703040705 and abcd. The 1 before it is the number of messages in the interchange.
        EXPECT_EQ(lines.last(), QStringLiteral("UNZ+1+2703040705abcd'"));
        const int unh = int(lines.indexOf(QStringLiteral("UNH+1+IFTMIN:S:93A:UN'")));
        // UNT counts the segments from UNH up to and including itself. With UNH at index 2 in a
        // list of 20 lines, UNT stands at 18 and the count is 20 - 1 - 2 = 17. A new segment
        // inside the message must raise this number.
        EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("UNT+%1+1'").arg(lines.size() - 1 - unh));
        // The apostrophe in the name is preceded by ?, since it would otherwise end the segment in
        // the middle of the name.
        EXPECT_TRUE(lines.contains(QStringLiteral("NAD+CN+++Kari?'s Sko+Strandkaien 2+BERGEN++5003+NO'")));
        // The + of the telephone number is written as 00, as a bare + would start a new element.
        EXPECT_TRUE(lines.contains(QStringLiteral("COM+0047 55 00 00 00:TE'")));
        for (const QString& l : lines)
            EXPECT_TRUE(l.endsWith(u'\'')) << l.toStdString();
    }
}
