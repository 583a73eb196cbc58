// The factoring files: the field formats as tables of cases, each
// company's files against golden files (the exact bytes: Windows-1252, CR LF), and the checks
// that refuse a file.
#include "ostrel/receivables/factoringfiles.h"

#include "core/batchfile.h"
#include "core/exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::receivables;

namespace {

TCurrency Money(const char* text) { return TCurrency::Parse(QString::fromLatin1(text)); }

TFactoringInvoice Invoice(int ku, const char* number, const char* amount, const char* currency = "NOK")
{
    TFactoringInvoice r;
    r.KuId = ku;
    r.Fakturanummer = QString::fromLatin1(number);
    r.Fakturadato = QDate(2026, 11, 3);
    r.Forfallsdato = QDate(2026, 12, 3);
    r.Belop = Money(amount);
    r.SumInklMvaIValuta = Money(amount);
    r.VuId = QString::fromLatin1(currency);
    r.Info = QStringLiteral("Levering uke 45\r\nport 3");
    r.AnId = QStringLiteral("KJ");
    r.KuLaId = QStringLiteral("NO");
    r.KuNavn = QStringLiteral("Bjørnstad Rør og Sanitær AS");
    r.KuAdresse1 = QStringLiteral("Økernveien 12");
    r.KuPoId = QStringLiteral("0580");
    r.PoNavn = QStringLiteral("OSLO");
    r.KuOrgnr = QStringLiteral("987654321");
    r.KuTelefon = QStringLiteral("22334455");
    r.InnlandEllerEksport = QStringLiteral("D");
    r.KlientKontoKode = 530;
    r.Avdelingsnummer = QStringLiteral("31");
    return r;
}

TFactoringCustomer Customer(int ku, const char* country = "NO")
{
    TFactoringCustomer c;
    c.KuId = ku;
    c.OrgNr = QStringLiteral("987654321");
    c.Navn = QStringLiteral("Bjørnstad Rør og Sanitær AS");
    c.Adresse1 = QStringLiteral("Økernveien 12");
    c.PoId = QStringLiteral("0580");
    c.PoNavn = QStringLiteral("OSLO");
    c.Kontaktperson = QStringLiteral("Åse Berg");
    c.Telefon = QStringLiteral("22334455");
    c.LaNavn = QStringLiteral("Norge");
    c.LaId = c.KuLaId = QString::fromLatin1(country);
    c.ProVuId = QStringLiteral("NOK ");
    return c;
}

// Writes the file as the window does and compares its bytes with tests/data/factoring/<name>.
void ExpectGolden(const TFactoringFile& file, const char* golden)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    ostrel::SaveFileAtOnce(path, ostrel::BatchFileBytes(file.Lines));
    QFile out(path), ref(qEnvironmentVariable("OSTREL_TEST_DATA") + QStringLiteral("/factoring/") + QString::fromLatin1(golden));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    ASSERT_TRUE(ref.open(QIODevice::ReadOnly)) << golden;
    EXPECT_EQ(out.readAll(), ref.readAll()) << golden;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file is left";
}

QString Refusal(const std::function<void()>& write)
{
    try {
        write();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(FactoringFiles, FieldFormats)
{
    struct Case { QString got, expected; };
    const Case cases[] = {
        {OreAmount(Money("10.005")), QStringLiteral("1001")},
        {OreAmount(Money("-10.005")), QStringLiteral("-1001")},
        {OreAmount(Money("1234.5")), QStringLiteral("123450")},
        {OreAmount(Money("-0.004")), QStringLiteral("0")},
        {ZeroPadded(OreAmount(Money("-125.50")), 11), QStringLiteral("00000-12550")},
        {ZeroPadded(QStringLiteral("1234567"), 4), QStringLiteral("1234")},
        {SpacePadded(QStringLiteral("abc"), 5), QStringLiteral("abc  ")},
        {SpacePadded(QStringLiteral("abcdef"), 3), QStringLiteral("abc")},
        {NordeaCurrencyCode(QStringLiteral("NOK")), QStringLiteral("01")},
        {NordeaCurrencyCode(QStringLiteral("EUR ")), QStringLiteral("93")},
        {NordeaCurrencyCode(QStringLiteral("XYZ")), QStringLiteral("00")},
        {NumberedFileName(QStringLiteral("/f/"), QStringLiteral("kunde.sgk"), [] { return 1043; }), QStringLiteral("/f/kunde1043.sgk")},
        {NumberedFileName(QStringLiteral("/data/v1.2/"), QStringLiteral("faktura_EUR.dat"), [] { return 7; }),
         QStringLiteral("/data/v1.2/faktura_EUR7.dat")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(FactoringFiles, Sparebank1InvoiceAndCreditNote)
{
    TFactoringInvoice invoice = Invoice(42, "1001", "1234.50");
    invoice.TidligRabatt = Money("2.5");
    invoice.TidligDager = 10;
    TFactoringInvoice credit = Invoice(42, "1002", "-99.90");
    credit.Forfallsdato = QDate();
    const TFactoringFile file = Sparebank1InvoiceFile(QStringLiteral("123"), {invoice, credit});
    ASSERT_EQ(file.Lines.size(), 2);
    const QString& a = file.Lines[0];
    EXPECT_EQ(a.mid(39, 2), QStringLiteral("21"));
    EXPECT_EQ(a.mid(41, 11), QStringLiteral("00000123450"));
    EXPECT_EQ(a.mid(52, 16), QStringLiteral("1230000420010019")); // the 15 digits and their MOD10 digit
    EXPECT_EQ(a.mid(74, 4), QStringLiteral("0250"));
    EXPECT_EQ(a.mid(78, 6), QStringLiteral("261123"));
    const QString& b = file.Lines[1];
    EXPECT_EQ(b.mid(21, 6), QStringLiteral("261103")) << "no due date: the invoice date";
    EXPECT_EQ(b.mid(39, 2), QStringLiteral("22"));
    EXPECT_EQ(b.mid(52, 16), QString(16, u'0'));
    EXPECT_EQ(b.mid(68, 6), QStringLiteral("001002"));
    EXPECT_EQ(file.InvoiceNumbers, (QList<int>{1001, 1002}));
    ExpectGolden(file, "faktura_spb1_.txt");
}

TEST(FactoringFiles, Sparebank1CustomersOnceAndAllFaultsTogether)
{
    const TFactoringInvoice a = Invoice(42, "1001", "10"), b = Invoice(42, "1002", "20"), c = Invoice(7, "1003", "30");
    const TFactoringFile file = Sparebank1CustomerFile(QStringLiteral("123"), {a, b, c});
    EXPECT_EQ(file.Lines.size(), 2);
    ExpectGolden(file, "kunde_spb1_.txt");

    TFactoringInvoice noPhone = Invoice(5, "1", "1"), noName = Invoice(6, "2", "1");
    noPhone.KuTelefon = QString();
    noName.KuNavn = QString();
    noName.KuTelefon = QString();
    EXPECT_EQ(Refusal([&] { Sparebank1CustomerFile(QStringLiteral("123"), {noPhone, a, noName}); }),
              QStringLiteral("Følgende er feil på kundene: Kundenr 5 mangler telefonnummer\r\nKundenr 6 mangler kundenavn\r\n"));
}

TEST(FactoringFiles, SgFinansFiles)
{
    TFactoringInvoice euro = Invoice(42, "20001", "1000", "EUR");
    euro.SumInklMvaIValuta = Money("88.123");
    const TFactoringInvoice credit = Invoice(7, "20002", "-125.50");
    const TFactoringFile invoices = SgInvoiceFile(QStringLiteral("4711"), {euro, credit});
    ASSERT_EQ(invoices.Lines.size(), 2);
    for (const QString& l : invoices.Lines)
        EXPECT_EQ(l.size(), 128);
    EXPECT_EQ(invoices.Lines[1].left(1), QStringLiteral("9"));
    EXPECT_EQ(invoices.Lines[1].mid(34, 11), QStringLiteral("00000-12550"));
    ExpectGolden(invoices, "faktura.sgf");

    TFactoringCustomer foreign = Customer(7, "SE");
    foreign.OrgNr = QString();
    const TFactoringFile customers = SgCustomerFile(QStringLiteral("4711"), {Customer(42), Customer(99), foreign},
                                                    {euro, credit});
    ASSERT_EQ(customers.Lines.size(), 2) << "only customers of the chosen invoices";
    for (const QString& l : customers.Lines)
        EXPECT_EQ(l.size(), 251);
    EXPECT_EQ(customers.Lines[1].mid(18, 11), QString(11, u'0'));
    ExpectGolden(customers, "kunde.sgk");
}

TEST(FactoringFiles, NordeaBatchesAndFilesPerCurrency)
{
    TFactoringInvoice eur = Invoice(42, "3001", "500", "EUR"), nok1 = Invoice(42, "3002", "100.10"),
                      nok2 = Invoice(7, "3003", "200.20"), nokCredit = Invoice(42, "3004", "-50");
    eur.SumInklMvaIValuta = Money("44.55");
    const QList<TFactoringFile> files = NordeaInvoiceFiles(QStringLiteral("4711"), {eur, nok1, nokCredit, nok2},
                                                           QDate(2026, 12, 19));
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].BaseName, QStringLiteral("faktura_EUR.dat"));
    EXPECT_EQ(files[1].BaseName, QStringLiteral("faktura_NOK.dat"));
    for (const TFactoringFile& f : files)
        for (const QString& l : f.Lines)
            EXPECT_EQ(l.size(), 80);
    // NOK: the credit note (sorted first) and the two invoices are two batches, numbered from 1.
    ASSERT_EQ(files[1].Lines.size(), 5);
    EXPECT_EQ(files[1].Lines[0].left(6), QStringLiteral("100001"));
    EXPECT_EQ(files[1].Lines[0].mid(24, 1), QStringLiteral("2"));
    EXPECT_EQ(files[1].Lines[0].mid(31, 13), QStringLiteral("00000000-5000"));
    EXPECT_EQ(files[1].Lines[2].left(6), QStringLiteral("100002"));
    EXPECT_EQ(files[1].Lines[2].mid(31, 13), QStringLiteral("0000000030030"));
    EXPECT_EQ(files[0].Lines[0].left(6), QStringLiteral("100001"));
    EXPECT_EQ(files[1].InvoiceNumbers, (QList<int>{3004, 3002, 3003}));
    ExpectGolden(files[0], "faktura_EUR.dat");
    ExpectGolden(files[1], "faktura_NOK.dat");
}

TEST(FactoringFiles, Refusals)
{
    TFactoringInvoice ok = Invoice(42, "1001", "10"), noDue = ok, longNumber = Invoice(42, "123456789", "10"),
                      bigCustomer = Invoice(1234567, "1001", "10"), huge = Invoice(42, "1001", "1000000000");
    noDue.Forfallsdato = QDate();
    TFactoringCustomer noOrg = Customer(42);
    noOrg.OrgNr = QString();
    const QString four = QStringLiteral("4711"), three = QStringLiteral("123");
    struct Case { std::function<void()> write; QString message; };
    const Case cases[] = {
        {[&] { Sparebank1InvoiceFile(four, {ok}); }, QStringLiteral("Klientnummer skal være 3 siffer")},
        {[&] { Sparebank1CustomerFile(four, {ok}); }, QStringLiteral("Klientnummer skal være 3 siffer")},
        {[&] { SgInvoiceFile(three, {ok}); }, QStringLiteral("Klientnummer skal være 4 siffer")},
        {[&] { SgCustomerFile(three, {Customer(42)}, {ok}); }, QStringLiteral("Klientnummer skal være 4 siffer")},
        {[&] { NordeaInvoiceFiles(three, {ok}, QDate(2026, 1, 1)); }, QStringLiteral("Klientnummer skal være 4 siffer")},
        {[&] { Sparebank1InvoiceFile(three, {longNumber}); }, QStringLiteral("Fakturanummer kan være maksimalt 6 siffer (123456789)")},
        {[&] { SgInvoiceFile(four, {longNumber}); }, QStringLiteral("Fakturanummer kan være maksimalt 8 siffer (123456789)")},
        {[&] { NordeaInvoiceFiles(four, {longNumber}, QDate(2026, 1, 1)); }, QStringLiteral("Fakturanummer kan være maksimalt 7 siffer (123456789)")},
        {[&] { SgInvoiceFile(four, {noDue}); }, QStringLiteral("Fakturanr 1001 mangler forfallsdato")},
        {[&] { NordeaInvoiceFiles(four, {noDue}, QDate(2026, 1, 1)); }, QStringLiteral("Fakturanr 1001 mangler forfallsdato")},
        {[&] { SgCustomerFile(four, {noOrg}, {ok}); }, QStringLiteral("Kundenr 42 mangler organisasjonsnummer")},
        {[&] { Sparebank1InvoiceFile(three, {bigCustomer}); }, QStringLiteral("Kundenr 1234567 får ikke plass i filen (maksimalt 6 tegn)")},
        {[&] { SgInvoiceFile(four, {huge}); }, QStringLiteral("Beløpet 100000000000 får ikke plass i filen (maksimalt 11 tegn)")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal(c.write), c.message);
}

TEST(FactoringFiles, UnwritableFileIsReported)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mangler/kunde.sgk"));
    EXPECT_TRUE(Refusal([&] { ostrel::SaveFileAtOnce(path, ostrel::BatchFileBytes({QStringLiteral("x")})); }).startsWith(QStringLiteral("Klarte ikke å skrive filen")));
    EXPECT_FALSE(QFile::exists(path));
}
