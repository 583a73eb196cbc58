// The document model: every node type of the schema filled through its own accessors,
// written, read back and compared; the node pattern's rules of order, values and lists; and
// reads of malformed and hostile files.
#include "einvoice/e2bnodes.h"

#include "core/exception.h"

#include <QElapsedTimer>
#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <functional>

namespace {

// What a test needs to reach a member of a node type through its own typed accessors.
enum class Kind { Text, Int32, UInt32, Attribute, UAttribute, Node, List, Strings, Items };

struct Member {
    Kind What;
    QString Name;
    std::function<void(TXMLElement*)> Fill;           // writes a value, a child or two items
    std::function<QString(TXMLElement*)> Read;        // reads it back as text
};

struct NodeTypeInfo {
    QString Name;
    QList<Member> Members;
};

template <class C>
Member textMember(Kind k, const char* name, QString (C::*get)() const, void (C::*set)(const QString&) const)
{
    const QString value = QStringLiteral("«%1» & <ø>").arg(QString::fromLatin1(name));
    return {k, QString::fromLatin1(name), [=](TXMLElement* e) { (C(e).*set)(value); },
            [=](TXMLElement* e) { return (C(e).*get)(); }};
}
template <class C>
Member intMember(const char* name, qint32 (C::*get)() const, void (C::*set)(qint32) const)
{
    return {Kind::Int32, QString::fromLatin1(name), [=](TXMLElement* e) { (C(e).*set)(-2147483647 - 1); },
            [=](TXMLElement* e) { return QString::number((C(e).*get)()); }};
}
template <class C>
Member uintMember(Kind k, const char* name, quint32 (C::*get)() const, void (C::*set)(quint32) const)
{
    return {k, QString::fromLatin1(name), [=](TXMLElement* e) { (C(e).*set)(4294967295u); },
            [=](TXMLElement* e) { return QString::number((C(e).*get)()); }};
}
template <class C, class T>
Member nodeMember(const char* name, T (C::*get)() const)
{
    return {Kind::Node, QString::fromLatin1(name), [=](TXMLElement* e) { (C(e).*get)().SetNodeValue(QStringLiteral("eget")); },
            [=](TXMLElement* e) { return (C(e).*get)().NodeName() + u'=' + (C(e).*get)().NodeValue(); }};
}
template <class C, class L>
Member listMember(const char* name, L (C::*get)() const)
{
    return {Kind::List, QString::fromLatin1(name),
            [=](TXMLElement* e) {
                const L list = (C(e).*get)();
                list.Add().SetNodeValue(QStringLiteral("b"));
                list.Insert(0).SetNodeValue(QStringLiteral("a"));
            },
            [=](TXMLElement* e) {
                const L list = (C(e).*get)();
                QString out = QString::number(list.Count());
                for (int i = 0; i < list.Count(); ++i)
                    out += u' ' + list.Items(i).NodeName() + u'=' + list.Items(i).NodeValue();
                return out;
            }};
}
template <class C, class L>
Member stringsMember(const char* name, L (C::*get)() const)
{
    return {Kind::Strings, QString::fromLatin1(name),
            [=](TXMLElement* e) {
                (C(e).*get)().Add(QStringLiteral("2"));
                (C(e).*get)().Insert(0, QStringLiteral("1"));
            },
            [=](TXMLElement* e) {
                const L list = (C(e).*get)();
                return QString::number(list.Count()) + u' ' + list.Items(0) + u' ' + list.Items(1);
            }};
}
template <class C>
Member itemsMember(const char* tag)
{
    return {Kind::Items, QString::fromLatin1(tag),
            [=](TXMLElement* e) {
                C(e).Add().SetNodeValue(QStringLiteral("y"));
                C(e).Insert(0).SetNodeValue(QStringLiteral("x"));
            },
            [=](TXMLElement* e) {
                const C c(e);
                return QString::number(c.Count()) + u' ' + c.ItemTag() + u' ' + TXMLNode(e).FindChildNode(c.ItemTag()).NodeValue();
            }};
}

// Every node type of the schema, from the schema table itself, reached through the typed accessors.
QList<NodeTypeInfo> AllNodeTypes()
{
    QList<NodeTypeInfo> out;
#define E2B_LISTTYPE(L, IL, T)
#define E2B_TYPE(T, I) { using Self [[maybe_unused]] = T; NodeTypeInfo info{QStringLiteral(#T), {}};
#define E2B_COLLECTION(T, I, Tag, ItemT) { using Self = T; NodeTypeInfo info{QStringLiteral(#T), {itemsMember<Self>(#Tag)}};
#define E2B_END() out << info; }
#define E2B_TEXT(N) info.Members << textMember(Kind::Text, #N, &Self::N, &Self::Set##N);
#define E2B_INT(N) info.Members << intMember(#N, &Self::N, &Self::Set##N);
#define E2B_UINT(N) info.Members << uintMember(Kind::UInt32, #N, &Self::N, &Self::Set##N);
#define E2B_ATTR(N) info.Members << textMember(Kind::Attribute, #N, &Self::N, &Self::Set##N);
#define E2B_UATTR(N) info.Members << uintMember(Kind::UAttribute, #N, &Self::N, &Self::Set##N);
#define E2B_NODE(N, T) info.Members << nodeMember(#N, &Self::N);
#define E2B_LIST(N, L) info.Members << listMember(#N, &Self::N);
#define E2B_STRINGS(N) info.Members << stringsMember(#N, &Self::N);
#define E2B_DECIMALS(N) info.Members << stringsMember(#N, &Self::N);
#include "einvoice/e2bschema.inc"
#include "einvoice/e2bschemaend.inc"
    return out;
}

TEST(NodeTypes, EveryMemberOfEveryTypeIsWrittenAndReadBack)
{
    const QList<NodeTypeInfo> types = AllNodeTypes();
    ASSERT_EQ(types.size(), 137);
    for (const NodeTypeInfo& type : types) {
        TXMLDocument written;
        TXMLElement* e = written.GetDocBinding(QStringLiteral("Test")).Element();
        for (const Member& m : type.Members)
            m.Fill(e);
        const QString xml = written.XML();

        TXMLDocument read;
        read.LoadFromXML(xml.toUtf8());
        ASSERT_EQ(read.XML(), xml) << qPrintable(type.Name);
        TXMLElement* r = read.DocumentElement().Element();
        for (const Member& m : type.Members) {
            const QString got = m.Read(r);
            QString expected;
            switch (m.What) {
            case Kind::Text:
            case Kind::Attribute: expected = QStringLiteral("«%1» & <ø>").arg(m.Name); break;
            case Kind::Int32: expected = QStringLiteral("-2147483648"); break;
            case Kind::UInt32:
            case Kind::UAttribute: expected = QStringLiteral("4294967295"); break;
            case Kind::Node: expected = m.Name + QStringLiteral("=eget"); break;
            case Kind::List: expected = QStringLiteral("2 %1=a %1=b").arg(m.Name); break;
            case Kind::Strings: expected = QStringLiteral("2 1 2"); break;
            case Kind::Items: expected = QStringLiteral("2 %1 x").arg(m.Name); break;
            }
            EXPECT_EQ(got, expected) << qPrintable(type.Name) << "." << qPrintable(m.Name);
        }
        // Attributes stand on the node itself, every other member is a child element of its name.
        for (const Member& m : type.Members) {
            const bool attribute = m.What == Kind::Attribute || m.What == Kind::UAttribute;
            EXPECT_EQ(TXMLNode(r).HasAttribute(m.Name), attribute) << qPrintable(type.Name) << "." << qPrintable(m.Name);
            EXPECT_EQ(TXMLNode(r).FindChildNode(m.Name).IsNull(), attribute) << qPrintable(type.Name) << "." << qPrintable(m.Name);
        }
    }
}

// Per family, the cases where one name means different things, or the shape of a member differs.
TEST(NodeTypes, FamiliesKeepTheirOwnShapes)
{
    struct Case {
        const char* Family;
        std::function<void(TXMLNode)> Build;
        const char* Xml;
    };
    const Case cases[] = {
        {"party: first access decides the order",
         [](TXMLNode n) {
             const TXMLPartyType p(n.Element());
             p.SetName(QStringLiteral("A"));
             p.PartyId().SetNodeValue(QStringLiteral("1"));
             p.PartyId().SetschemeId(QStringLiteral("NO:ORGNR"));
             p.SetOrgNumber(QStringLiteral("9"));
             p.ContactPerson().Add().SetName(QStringLiteral("K"));
             p.SetName(QStringLiteral("B"));
         },
         R"(<T><Name>B</Name><PartyId schemeId="NO:ORGNR">1</PartyId><OrgNumber>9</OrgNumber><ContactPerson><Name>K</Name></ContactPerson></T>)"},
        {"a text read before any write is an empty element",
         [](TXMLNode n) { (void)TXMLAddressType(n.Element()).PostalCode(); },
         "<T><PostalCode/></T>"},
        {"collections: instruction and option items",
         [](TXMLNode n) {
             const TXMLInterchangeHeaderType h(n.Element());
             h.ProcessInstructions().Add().SetNodeValue(QStringLiteral("p"));
             h.FormatOptions().Add().SetNodeValue(QStringLiteral("f"));
         },
         "<T><ProcessInstructions><Instruction>p</Instruction></ProcessInstructions><FormatOptions><Option>f</Option></FormatOptions></T>"},
        {"line: three order and delivery blocks, only the one reached",
         [](TXMLNode n) {
             const TXMLBaseItemDetailsType l(n.Element());
             l.DeliveryInformation().SetPriceType(QStringLiteral("AAA"));
             l.PriceType().Setcodetext(QStringLiteral("Netto"));
             l.PriceType().SetNodeValue(QStringLiteral("AAB"));
             l.LineItemAmount().Add(QStringLiteral("1.00"));
             l.LineItemAmount().Add(QStringLiteral("2.00"));
         },
         R"(<T><DeliveryInformation><PriceType>AAA</PriceType></DeliveryInformation><PriceType codetext="Netto">AAB</PriceType><LineItemAmount>1.00</LineItemAmount><LineItemAmount>2.00</LineItemAmount></T>)"},
        {"telecom: call details nest to any depth, vouchers by index",
         [](TXMLNode n) {
             const TXMLTelecomDetailsType t(TXMLNode(n.Element()).ChildNode(QStringLiteral("TelecomDetails")).Element());
             t.Add().SetUniqID(QStringLiteral("2"));
             const TXMLVoucherType v = t.Insert(0);
             v.SetUniqID(QStringLiteral("1"));
             v.Details().Add().Details().Add().Itemisation().Add().SetToNumber(QStringLiteral("+47"));
         },
         "<T><TelecomDetails><Voucher><UniqID>1</UniqID><Details><Details><Itemisation><ToNumber>+47</ToNumber></Itemisation>"
         "</Details></Details></Voucher><Voucher><UniqID>2</UniqID></Voucher></TelecomDetails></T>"},
        {"travel: Information, Category, Coded and BookingIdentifier by parent",
         [](TXMLNode n) {
             const TXMLBookInfoType b(n.Element());
             b.BookingInformation().Category().Setcoded(QStringLiteral("C"));
             b.BookingInformation().BookingIdentifier().Setversion(QStringLiteral("2"));
             const TXMLServiceType s = b.Service().Add();
             s.SetBookingIdentifier(QStringLiteral("S1"));
             s.Information().Add().Setnumber(QStringLiteral("7"));
             const TXMLHotelType h = b.HotelStay().Add();
             h.Rooms().Information().Add().SetCategory(QStringLiteral("Dobbel"));
             h.SetNumberOfGuests(3000000000u);
             const TXMLTravelType t = b.Travel().Add();
             t.Cabins().Add().SetCoded(QStringLiteral("K"));
             t.Destinations().Departure().Coded().SetcodeType(QStringLiteral("IATA"));
             t.CarCaravan().Add().Caravan().TypeCoded().SetcodeList(QStringLiteral("L"));
         },
         R"(<T><BookingInformation><Category coded="C"/><BookingIdentifier version="2"/></BookingInformation>)"
         R"(<Service><BookingIdentifier>S1</BookingIdentifier><Information number="7"/></Service>)"
         R"(<HotelStay><Rooms><Information><Category>Dobbel</Category></Information></Rooms><NumberOfGuests>3000000000</NumberOfGuests></HotelStay>)"
         R"(<Travel><Cabins><Coded>K</Coded></Cabins><Destinations><Departure><Coded codeType="IATA"/></Departure></Destinations>)"
         R"(<CarCaravan><Caravan><TypeCoded codeList="L"/></Caravan></CarCaravan></Travel></T>)"},
        {"freight and consignment: Volume, Reference and offers by parent",
         [](TXMLNode n) {
             const TXMLFreightType f(n.Element());
             f.StandardFreight().CargoCarrier().Volume().SetmeasureUnit(QStringLiteral("m3"));
             f.StandardFreight().DriverName().Add(QStringLiteral("Per"));
             f.StandardFreight().DriverName().Add(QStringLiteral("Pål"));
             f.StandardFreight().DangerousGoods().Add().SetUnNo(1203);
             f.Summary().InvoiceTotals().SetNetAmount(QStringLiteral("1.00"));
             const TXMLConsignmentTYPE c(TXMLNode(n.Element()).ChildNode(QStringLiteral("Consignment")).Element());
             c.GoodsItem().Add().Volume().SetunitCode(QStringLiteral("MTQ"));
             c.Insurance().Add().Reference().SetReferenceNo(QStringLiteral("R"));
             const TXMLOfferTYPE o = c.Offer().Add();
             o.SetofferId(QStringLiteral("O1"));
             o.Add().SetText(QStringLiteral("t"));
         },
         R"(<T><StandardFreight><CargoCarrier><Volume measureUnit="m3"/></CargoCarrier><DriverName>Per</DriverName><DriverName>Pål</DriverName>)"
         R"(<DangerousGoods><UnNo>1203</UnNo></DangerousGoods></StandardFreight><Summary><InvoiceTotals><NetAmount>1.00</NetAmount></InvoiceTotals></Summary>)"
         R"(<Consignment><GoodsItem><Volume unitCode="MTQ"/></GoodsItem><Insurance><Reference><ReferenceNo>R</ReferenceNo></Reference></Insurance>)"
         R"(<Offer offerId="O1"><FreeText><Text>t</Text></FreeText></Offer></Consignment></T>)"},
    };
    for (const Case& c : cases) {
        TXMLDocument doc;
        c.Build(doc.GetDocBinding(QStringLiteral("T")));
        EXPECT_EQ(doc.XML(), QString::fromUtf8(c.Xml)) << c.Family;
    }
}

TEST(NodeTypes, CountsAndIndexesOfListsAndCollections)
{
    TXMLDocument doc;
    const TXMLOfferTYPE offer(doc.GetDocBinding(QStringLiteral("Offer")).Element());
    offer.SetofferId(QStringLiteral("1"));
    offer.Add();
    EXPECT_EQ(offer.Count(), 1);
    const TXMLStandardFreightType freight(TXMLNode(offer.Element()).ChildNode(QStringLiteral("StandardFreight")).Element());
    freight.DriverName().Add(QStringLiteral("Per"));
    freight.DriverName().Add(QStringLiteral("Pål"));
    EXPECT_EQ(freight.DriverName().Items(1), QStringLiteral("Pål"));
    EXPECT_EQ(freight.DriverName().Remove(TXMLNode(TXMLNode(freight.Element()).FindChildNode(QStringLiteral("DriverName")))), 0);
    EXPECT_EQ(freight.DriverName().Items(0), QStringLiteral("Pål"));
    for (const int index : {-1, 1, 5}) {
        try {
            (void)freight.DriverName().Items(index);
            ADD_FAILURE() << index;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Indeks %1 er utenfor listen DriverName (1 elementer).").arg(index));
        }
    }
    const TXMLEnvelopeType envelope(TXMLNode(offer.Element()).ChildNode(QStringLiteral("Envelope")).Element());
    for (const char* bad : {"", "12a", "3000000000"}) {
        envelope.SetDate(QString::fromLatin1(bad));
        TXMLNode(envelope.Element()).ChildNode(QStringLiteral("NumberOfMessages")).SetNodeValue(QString::fromLatin1(bad));
        EXPECT_THROW((void)envelope.NumberOfMessages(), Exception) << bad;
    }
    TXMLNode(envelope.Element()).ChildNode(QStringLiteral("TestIndicator")).SetNodeValue(QStringLiteral(" 1 "));
    EXPECT_EQ(envelope.TestIndicator(), 1);
}

// Lists remember where the last look-up left off: any mix of look-ups and changes, among other
// children of the same parent, must give what a plain list of the values would.
TEST(NodeTypes, ListLookupsFollowEveryChange)
{
    TXMLDocument doc;
    const TXMLPartyType party(doc.GetDocBinding(QStringLiteral("Party")).Element());
    const TXMLContactPersonTypeList list = party.ContactPerson();
    std::vector<QString> model;
    quint32 seed = 12345;
    const auto next = [&seed](quint32 n) { seed = seed * 1103515245u + 12345u; return (seed >> 8) % n; };
    for (int step = 0; step < 3000; ++step) {
        const QString value = QString::number(step);
        const int count = int(model.size());
        switch (next(7)) {
        case 0: list.Add().SetName(value); model.push_back(value); break;
        case 1: {
            const int at = int(next(quint32(count + 1)));
            list.Insert(at).SetName(value);
            model.insert(model.begin() + at, value);
            break;
        }
        case 2:
            if (count > 0) {
                const int at = int(next(quint32(count)));
                list.Delete(at);
                model.erase(model.begin() + at);
            }
            break;
        case 3: party.Ref().Add().SetCode(value); break; // another list under the same parent
        case 4: party.SetName(value); break;
        default:
            ASSERT_EQ(list.Count(), count) << step;
            for (int i = 0; i < count; i += 1 + int(next(3)))
                ASSERT_EQ(list.Items(i).Name(), model[size_t(i)]) << step << " " << i;
            if (count > 0) {
                ASSERT_EQ(list.Items(int(next(quint32(count)))).Name().isEmpty(), false);
            }
        }
    }
    ASSERT_EQ(list.Count(), int(model.size()));
    for (int i = int(model.size()) - 1; i >= 0; --i)
        EXPECT_EQ(list.Items(i).Name(), model[size_t(i)]);
}

// Reads of files from outside: each bad one ends with its own Norwegian error, quickly.
TEST(XmlRead, MalformedAndHostileFilesEndWithAClearError)
{
    const QByteArray deep = QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000);
    const QByteArray laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;\">"
        "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]><Interchange>&lol3;</Interchange>";
    const QByteArray external = "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><Interchange>&e;</Interchange>";
    const QByteArray huge = "<Interchange><Text>" + QByteArray(33 * 1024 * 1024, 'x') + "</Text></Interchange>";
    const QByteArray hugeAttribute = "<Interchange a=\"" + QByteArray(33 * 1024 * 1024, 'x') + "\"/>";
    const QByteArray tooBig = "<Interchange>" + QByteArray(65 * 1024 * 1024, ' ') + "</Interchange>";
    const QByteArray tooMany = "<Interchange>" + QByteArray("<b/>").repeated(2000001) + "</Interchange>";
    struct Case {
        const char* What;
        QByteArray Data;
        const char* Message;
    };
    const Case cases[] = {
        {"deep nesting", deep, "elementene ligger mer enn 128 nivåer dypt"},
        {"entity expansion", laughs, "dokumenttypedefinisjon (DTD)"},
        {"external entity", external, "dokumenttypedefinisjon (DTD)"},
        {"undeclared entity", "<Interchange>&nbsp;</Interchange>", "ikke gyldig XML"},
        {"huge text", huge, "mer enn de 33554432 et element kan ha"},
        {"huge attribute", hugeAttribute, "mer enn de 33554432 et element kan ha"},
        {"too big", tooBig, "mer enn de 67108864 en XML-fil kan være"},
        {"too many elements", tooMany, "mer enn 2000000 elementer og tekster"},
        {"unclosed", "<Interchange><Invoice>", "slutter før dokumentet er ferdig"},
        {"crossed tags", "<Interchange><a></Interchange></a>", "ikke gyldig XML"},
        {"two roots", "<a/><b/>", "ikke gyldig XML"},
        {"empty", "", "slutter før dokumentet er ferdig"},
        {"not XML", "Faktura 100045;549,90", "ikke gyldig XML"},
    };
    for (const Case& c : cases) {
        QElapsedTimer clock;
        clock.start();
        TXMLDocument doc;
        doc.GetDocBinding(QStringLiteral("Before"));
        try {
            doc.LoadFromXML(c.Data);
            ADD_FAILURE() << c.What << ": read without an error";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Filen kan ikke leses som XML: "))) << c.What;
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Message))) << c.What << ": " << qPrintable(e.Message());
        }
        // Linear work, refused at its limit: seconds even under the sanitizers on a busy
        // machine, where a reading that grew with the square would take hours.
        EXPECT_LT(clock.elapsed(), 30000) << c.What;
        // A refused file leaves the document as it was.
        EXPECT_EQ(doc.XML(), QStringLiteral("<Before/>")) << c.What;
    }
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(tooBig);
    file.close();
    TXMLDocument doc;
    EXPECT_THROW(doc.LoadFromFile(file.fileName()), Exception);
}

TEST(XmlRead, TextIsEscapedAndReadBackAsWritten)
{
    TXMLDocument doc;
    const TXMLNode root = doc.GetDocBinding(QStringLiteral("Interchange"));
    root.SetAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.e2b.no/XMLSchema"));
    const TXMLNode inv = root.ChildNode(QStringLiteral("Invoice"));
    const QString text = QStringLiteral("a<b>&c \"d\" 'e' æøå \t\r\n linje\x01");
    inv.ChildNode(QStringLiteral("FreeText")).SetNodeValue(text);
    inv.SetAttribute(QStringLiteral("language"), text);
    const QString xml = doc.XML();
    EXPECT_FALSE(xml.contains(QChar(1)));
    TXMLDocument read;
    read.LoadFromXML(xml.toUtf8());
    EXPECT_EQ(read.XML(), xml);
    const QString expected = QString(text).remove(QChar(1));
    EXPECT_EQ(read.DocumentElement().FindChildNode(QStringLiteral("Invoice")).FindChildNode(QStringLiteral("FreeText")).NodeValue(), expected);
    EXPECT_EQ(read.DocumentElement().FindChildNode(QStringLiteral("Invoice")).Attribute(QStringLiteral("language")), expected);
    // Indentation of a file from elsewhere is layout, not content; a declared encoding is honoured.
    TXMLDocument latin;
    latin.LoadFromXML(QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Interchange>\n  <Invoice>\n    <Name>Bl\xe5" "b\xe6r</Name>\n  </Invoice>\n</Interchange>\n"));
    EXPECT_EQ(latin.XML(), QStringLiteral("<Interchange><Invoice><Name>Blåbær</Name></Invoice></Interchange>"));
}

} // namespace
