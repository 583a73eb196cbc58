// Each layout's fixture read into the rows beside it (<fixture>.rows), and per layout a table
// of malformed files, each refused whole with the file and the line named and no row given.
#include "bankreadertest.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace banktest;

namespace {

// One fixture case. Fil is the name handed to Les, and its stem also names the file of expected
// rows; Format is the layout that recognition must arrive at from the content.
struct TFixtur {
    const char* Fil;
    TBankFilFormat Format;
};

// Holds no state of its own. It gives TEST_P and INSTANTIATE_TEST_SUITE_P below a common suite
// name and parameter type, so the test body runs once per TFixtur in the list.
class BankFixtur : public testing::TestWithParam<TFixtur> {};

// Covers the whole path from bytes to rows: LesBankFil recognises the layout and reads it against
// the shop table from Butikk(), and Rader turns the result into text that can be compared with the
// .rows file.
TEST_P(BankFixtur, ReadsItsExpectedRows)
{
    const TFixtur& f = GetParam();
    const QString navn = QString::fromLatin1(f.Fil);
    const QByteArray innhold = Les(navn);
    // An empty file reads as Ok with format Ukjent and no rows, as the last test here shows.
    // Without this stop, a fixture that gave no bytes would surface later as a puzzling format
    // mismatch.
    ASSERT_FALSE(innhold.isEmpty()) << f.Fil;
    const TBankFilResultat r = LesBankFil(navn, innhold, Butikk());
    // Must be an ASSERT: a refused file has no rows, and the refusal's own text says more than a
    // row difference would. The streamed part is evaluated only when the assertion fails, which is
    // when r.Feil has a value.
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Feil->Tekst());
    EXPECT_EQ(r.Format, f.Format);
    // Everything from the first dot on is dropped, so "nets.csv" gives "nets" and then
    // "nets.rows". A fixture name with a dot in its stem would therefore look for the wrong rows
    // file.
    const QString forventet = QString::fromUtf8(Les(navn.section(u'.', 0, 0) + QStringLiteral(".rows")));
    // The rows are compared as one text, so their order and number count too. join puts no line
    // feed after the last row; the one added here means that a .rows file must end with exactly
    // one.
    EXPECT_EQ(Rader(r).join(u'\n') + u'\n', forventet) << f.Fil;
}

// Holds one fixture for each of the fourteen layouts. A new layout needs an entry here as well as
// its two fixture files, since nothing in this test notices a layout that is left out.
INSTANTIATE_TEST_SUITE_P(Layouts, BankFixtur,
                         testing::Values(TFixtur{"nets.csv", TBankFilFormat::Nets},
                                         TFixtur{"teller.csv", TBankFilFormat::Teller},
                                         TFixtur{"rekordkode.csv", TBankFilFormat::Rekordkode},
                                         TFixtur{"nettbutikk.csv", TBankFilFormat::Nettbutikk},
                                         TFixtur{"klarna.csv", TBankFilFormat::Klarna},
                                         TFixtur{"universalgavekort.csv", TBankFilFormat::Universalgavekort},
                                         TFixtur{"diners.csv", TBankFilFormat::Diners},
                                         TFixtur{"fakturaservice.txt", TBankFilFormat::Fakturaservice},
                                         TFixtur{"netsgavekort.csv", TBankFilFormat::NetsGavekort},
                                         TFixtur{"vipps.csv", TBankFilFormat::Vipps},
                                         TFixtur{"elavon.xml", TBankFilFormat::Elavon},
                                         TFixtur{"collector.csv", TBankFilFormat::CollectorBank},
                                         TFixtur{"netseasy1.csv", TBankFilFormat::NetsEasy1},
                                         TFixtur{"netseasy2.csv", TBankFilFormat::NetsEasy2}));

// The rules are fixed Norwegian ones: a machine set to another language reads the same rows.
TEST(BankLesere, ReadTheSameInAnyLocale)
{
    // A default-constructed QLocale is a copy of the current default, so it has to be taken before
    // setDefault changes it.
    const QLocale før;
    // United States English writes the month first and groups thousands with a comma. A reader
    // that leaned on the default locale could take 05.01.2026 or 1,50 differently and so miss
    // nets.rows.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const TBankFilResultat r = LesBankFil(QStringLiteral("nets.csv"), Les(QStringLiteral("nets.csv")), Butikk());
    // The default locale is shared by the whole process. It is put back before the first ASSERT,
    // because a failing ASSERT returns at once and would leave the tests after it running in the
    // changed locale.
    QLocale::setDefault(før);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(Rader(r).join(u'\n') + u'\n', QString::fromUtf8(Les(QStringLiteral("nets.rows"))));
}

// One malformed file. Innhold is the raw bytes, so a case can hold Windows-1252 or UTF-8 sequences
// as they would lie on disk. Linje counts from 1 and includes the heading lines.
struct TFeil {
    const char* Beskrivelse;
    QByteArray Innhold;
    int Linje;
    const char* Grunn; // the start of the reason
};

// The suite for the refusals, again without state. Its tests are numbered by their place in the
// table, so Beskrivelse is what identifies a case in the output.
class BankFeil : public testing::TestWithParam<TFeil> {};

// Checks the contract for a refused file: the layout stays known, no rows come out, even those
// read before the bad line, and the error carries the file name, the line and a reason.
TEST_P(BankFeil, RefusesTheWholeFileNamingTheLine)
{
    const TFeil& f = GetParam();
    // The same .csv name is used for all cases, the XML and fixed-width ones included, which also
    // shows that the layout is found from the content and not from the extension.
    const TBankFilResultat r = LesBankFil(QStringLiteral("oppgjor.csv"), f.Innhold, Butikk());
    // An ASSERT because r.Feil is dereferenced further down, and it has no value when the file was
    // accepted.
    ASSERT_FALSE(r.Ok()) << f.Beskrivelse;
    // Proves that the refusal came from a layout's reader. A case whose heading no longer passed
    // recognition would give Ukjent here.
    EXPECT_NE(r.Format, TBankFilFormat::Ukjent) << f.Beskrivelse;
    EXPECT_TRUE(r.Rader.empty()) << f.Beskrivelse;
    EXPECT_EQ(r.Feil->Fil, QStringLiteral("oppgjor.csv"));
    EXPECT_EQ(r.Feil->Linje, f.Linje) << f.Beskrivelse << ": " << qPrintable(r.Feil->Grunn);
    // Only the start is compared, since a reason may go on with the offending text or other
    // details. The expected text goes through fromUtf8 because reasons such as "Kan ikke lese
    // beløpet" hold Norwegian letters.
    EXPECT_TRUE(r.Feil->Grunn.startsWith(QString::fromUtf8(f.Grunn))) << f.Beskrivelse << ": " << qPrintable(r.Feil->Grunn);
    EXPECT_TRUE(r.Feil->Tekst().contains(QStringLiteral("oppgjor.csv")));
}

const QByteArray kNetsHode = "SalgsstedOverskrift,x\n";
const QByteArray kTellerHode = "PointOfSaleHeader,x\n";
const QByteArray kKlarnaHode = "payment_reference;payout_date\nPR;2026-01-08\nsale_date;order_id;amount;posting_currency;type\n";
const QByteArray kGavekortHode = "Firmanavn;Adresse;PostNr;Poststed;Bokforingsdato;Transaksjonsdato;Transaksjonstype;Baxnr;Kortnummer;Brutto;Netto;Provisjon\n";
const QByteArray kDinersHode = "GroupNumber;EstablishmentNumber;EstablishmentName;SettlementDate;BankAccount;DisbursementNumber;YourReference;ReceiveDate;Currency;GrossAmount;Commission;Adjustments;Charge;TotalFee;NetAmount\n";
const QByteArray kCollectorHode = "Customer Number;First Name;Last Name;Amount;Purchase Date;Transaction Date;Order Number;Invoice Number;Type;Settlement Date\n";
const QByteArray kEasy1Hode = "Date of payout;Payout reference;Order date;Date of action;Action;Order ID;Payment ID;Deposit reference;Invoice/credit note number;Subscription ID;Payment method;Consumer name;Payment currency;Payment amount;Payment fees;Payment fee VAT;Payout amount;Payout currency\n";
const QByteArray kEasy2Hode = "Order date;Date of action;Order ID;Deposit reference;Invoice/credit note number;Payment method;Consumer name;Payment currency;Payment amount;Payment VAT;Transaction fee;Transaction fee VAT;Payout currency;Payout amount;Exchange rate;Payout reference;Payment ID;Action;Subscription ID\n";
const QByteArray kVippsHode = "a\nb\nc\nVippsnummer;1\nTransactionInfo,SalesDate,TransactionId,SettlementId,OrderID,SettlementDate,Gross,Currency,Fee,Refund,Net\n";
const QByteArray kElavonStart = "<?xml version=\"1.0\"?>\n<Customer_Data>\n<Payment_Detail><Dep_Date>2026-01-16</Dep_Date>\n";
const QByteArray kElavonBunt = "<Batch><Customer_Num>1</Customer_Num><Pay_Ref_Num>2</Pay_Ref_Num><Bat_Ref>3</Bat_Ref><Proc_Date>2026-01-15</Proc_Date>\n";

// Builds one invoice service line in fixed columns: six for the record type, eight for the date
// and twenty for the amount, which is right-aligned. "1,00" thus gets sixteen spaces before it and
// ends in column 34.
QByteArray Fast(const QByteArray& kode, const QByteArray& dato, const QByteArray& a1)
{
    // leftJustified and rightJustified pad but do not cut, so an argument longer than its column
    // would push the later ones out of place. Callers keep to the widths.
    QByteArray l = kode.leftJustified(6, ' ') + dato.leftJustified(8, ' ') + a1.rightJustified(20, ' ');
    // Recognition wants at least 216 characters in the first line; 216 pass and 215 do not.
    // Padding to 217 keeps a line above that limit, and the line feed comes on top.
    return l.leftJustified(217, ' ') + "\n";
}

// Cases are grouped by layout, and the expected line follows from the length of the heading
// constant: one heading line gives 2, three Klarna lines give 4. Literals such as "1\xC2\xA0"
// "000" are split because a hex escape takes in all hex digits that follow it. Without a byte
// order mark those UTF-8 bytes are read as Windows-1252, so the amount holds letters or signs that
// no number may have.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BankFeil,
    testing::Values(
        // Nets
        TFeil{"Nets: merchant number no number", kNetsHode + "Oppgjør,12x,05.01.2026,NOK,1,1,0,R\n", 2, "Kan ikke lese tallet"},
        TFeil{"Nets: amount with two points", kNetsHode + "Bunt,Visa,1,B,05.01.2026,NOK,1.000.00,1,0,0,0,R,O\n", 2, "Kan ikke lese beløpet"},
        TFeil{"Nets: date month 13", kNetsHode + "Transaksjon,1,05.13.2026,NOK,1,B,T,T,K,M,A,Visa,O\n", 2, "Kan ikke lese datoen"},
        TFeil{"Nets: short settlement line lacks its date", kNetsHode + "Oppgjør,1\n", 2, "Kan ikke lese datoen"},
        TFeil{"Nets: a bad record after good ones", kNetsHode + "Oppgjør,1,05.01.2026,NOK,1,1,0,R\nSumOppgjør,1,NOK,abc,1,0\n", 3, "Kan ikke lese beløpet"},
        TFeil{"Nets: UTF-8 no-break space in an amount", kNetsHode + "SumOppgjør,1,NOK,1\xC2\xA0" "000,1,0\n", 2, "Kan ikke lese beløpet"},
        // Teller
        TFeil{"Teller: purchase time without T", kTellerHode + "TransactionLevel,06.01.2026 10:15,\"1\",\"B\",\"K\",\"1\",\"NOK\",\"B-VI\",\"R\",\"R\",\"A\",\"VI\"\n", 2, "Kan ikke lese tidspunktet"},
        TFeil{"Teller: fee count no number", kTellerHode + "FeesLevel,06.01.2026,\"1\",\"B\",\"G\",\"1\",\"NOK\",\"B-VI\",\"tre\"\n", 2, "Kan ikke lese tallet"},
        TFeil{"Teller: payments date ISO", kTellerHode + "PaymentsInfo,2026-01-06,\"1\",\"1\",\"NOK\",\"0\",\"0\",\"0\",\"0\",\"1\"\n", 2, "Kan ikke lese datoen"},
        // Record code
        TFeil{"Record code: 110 refused", "\"100\",\"03-01-2026\",\"1VI\",\"K\",\"x\",\"y\",\"NOK\",\"1\",\"z\",\"NOK\",\"1\",\"D\",\"O\",\"a\",\"b\",\"1\"\n\"110\",\"x\"\n", 2, "Denne filen inneholder transaksjoner som ikke støttes"},
        TFeil{"Record code: 120 refused", "\"120\",\"x\"\n", 1, "Denne filen inneholder transaksjoner som ikke støttes"},
        TFeil{"Record code: 200 merchant no number", "\"200\",\"a\",\"b\",\"G\",\"c\",\"d\",\"e\",\"f\",\"g\",\"NOK\",\"h\",\"i\",\"j\",\"25.00\",\"D\",\"x1\"\n", 1, "Kan ikke lese tallet"},
        TFeil{"Record code: short 100 record", "\"100\",\"03-01-2026\",\"1VI\"\n", 1, "Kan ikke lese"},
        // Web shop
        TFeil{"Web shop: empty amount", "2026-01-07,2026-01-06,,97.50,1.50,0.50,0.50,S1,T1\n1,,,,,,,,\n", 1, "Beløpet mangler"},
        TFeil{"Web shop: long line", "2026-01-07,2026-01-06,1,1,0,0,0,S1,T1\n2026-01-07,2026-01-06,1,1,0,0,0,S1,T1,X\n1,,,,,,,,\n", 2, "Linjen har ikke ni felt"},
        TFeil{"Web shop: bad trailer", "2026-01-07,2026-01-06,1,1,0,0,0,S1,T1\nsum\n", 2, "Kan ikke lese beløpet"},
        TFeil{"Web shop: date of seven digits", "2026-01-7,2026-01-06,1,1,0,0,0,S1,T1\n1,,,,,,,,\n", 1, "Kan ikke lese datoen"},
        // Klarna
        TFeil{"Klarna: one line", "payment_reference;payout_date\n", 2, "Filen mangler linjen"},
        TFeil{"Klarna: unknown type", kKlarnaHode + "2026-01-02;O;1.00;NOK;SALE\n2026-01-02;O;1.00;NOK;PAYOUT\n", 5, "Ukjent Klarna-transaksjon: PAYOUT"},
        TFeil{"Klarna: amount with a comma", kKlarnaHode + "2026-01-02;O;1,00;NOK;SALE\n", 4, "Kan ikke lese beløpet"},
        TFeil{"Klarna: empty amount", kKlarnaHode + "2026-01-02;O;;NOK;SALE\n", 4, "Kan ikke lese beløpet"},
        // Universal gift card
        TFeil{"Gift card: terminal of no active till", kGavekortHode + "F;A;P;S;09-01-2026;08-01-2026;T;9999;1;1;1;0\nslutt\n", 2, "Kan ikke finne en avdeling for BAX-nummer 9999"},
        TFeil{"Gift card: till's department without merchant id", kGavekortHode + "F;A;P;S;09-01-2026;08-01-2026;T;00815;1;1;1;0\nslutt\n", 2, "Avdeling 4"},
        TFeil{"Gift card: empty amount", kGavekortHode + "F;A;P;S;09-01-2026;08-01-2026;T;4711;1;;1;0\nslutt\n", 2, "Beløpet mangler"},
        TFeil{"Gift card: short line", kGavekortHode + "F;A;P;S;09-01-2026\nslutt\n", 2, "Linjen har færre enn 12 felt"},
        // Diners
        TFeil{"Diners: amount no number", kDinersHode + "G;E;N;10.01.2026;K;D;Y;08.01.2026;NOK;tusen;0;0;0;1;1\n", 2, "Kan ikke lese beløpet"},
        TFeil{"Diners: settlement date month 13", kDinersHode + "G;E;N;10.13.2026;K;D;Y;08.01.2026;NOK;1;0;0;0;1;1\n", 2, "Kan ikke lese datoen"},
        TFeil{"Diners: UTF-8 no-break space in an amount", kDinersHode + "G;E;N;10.01.2026;K;D;Y;08.01.2026;NOK;1\xC2\xA0" "000,00;0;0;0;1;1\n", 2, "Kan ikke lese beløpet"},
        TFeil{"Diners: missing fields", kDinersHode + "G;E;N;10.01.2026;K\n", 2, "Linjen har færre enn 15 felt"},
        // Invoice service
        TFeil{"Invoice service: date 20261340", Fast("BOUGHT", "20260112", "1,00") + Fast("BOUGHT", "20261340", "1,00"), 2, "Kan ikke lese datoen"},
        TFeil{"Invoice service: amount with a point", Fast("BOUGHT", "20260112", "1,00") + Fast("PAYMEN", "20260112", "12.50"), 2, "Kan ikke lese beløpet"},
        TFeil{"Invoice service: amount no number", Fast("VAT", "20260112", "x") + Fast("BOUGHT", "20260112", "1 000"), 2, "Kan ikke lese beløpet"},
        // Nets gift card
        TFeil{"Nets gift card: terminal of no till", "L1050 TRANSAKSJONER\na;b;c;20260114;e;4712;g;VAREKJ\xD8P;i;1;;l\n", 2, "Kan ikke finne en avdeling for BAX-nummer 4712"},
        TFeil{"Nets gift card: terminal no number", "L1050 TRANSAKSJONER\na;b;c;20260114;e;48x;g;AVSTEMMING;i;;1;l\n", 2, "Kan ikke finne en avdeling for BAX-nummer 48x"},
        TFeil{"Nets gift card: bad amount", "L1050 TRANSAKSJONER\na;b;c;20260114;e;815;g;VAREKJ\xD8P;i;1,2,3;;l\n", 2, "Kan ikke lese beløpet"},
        TFeil{"Nets gift card: bad date", "L1050 TRANSAKSJONER\na;b;c;2026011;e;815;g;VAREKJ\xD8P;i;1;;l\n", 2, "Kan ikke lese datoen"},
        // Vipps
        TFeil{"Vipps: bad settlement date", kVippsHode + "TransactionInfo,14.01.2026,TX,S,1,32.01.2026,1,NOK,0,0,1\n", 6, "Kan ikke lese datoen"},
        TFeil{"Vipps: amount no number", kVippsHode + "TransactionInfo,14.01.2026,TX,S,1,15.01.2026,x,NOK,0,0,1\n", 6, "Kan ikke lese beløpet"},
        // Elavon
        TFeil{"Elavon: not well-formed", kElavonStart + kElavonBunt + "</Payment_Detail>\n", 5, "Filen er ikke gyldig XML"},
        TFeil{"Elavon: document type declaration", "<?xml version=\"1.0\"?>\n<!DOCTYPE Customer_Data [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<Customer_Data>&x;</Customer_Data>\n", 2, "Filen inneholder en dokumenttypedefinisjon"},
        TFeil{"Elavon: unreadable deposit date", "<?xml version=\"1.0\"?>\n<Customer_Data>\n<Payment_Detail><Dep_Date>2026-13-16</Dep_Date></Payment_Detail></Customer_Data>\n", 3, "Kan ikke lese datoen"},
        TFeil{"Elavon: unreadable batch date", kElavonStart + "<Batch><Customer_Num>1</Customer_Num><Pay_Ref_Num>2</Pay_Ref_Num><Bat_Ref>3</Bat_Ref><Proc_Date>2026-02-30</Proc_Date></Batch></Payment_Detail></Customer_Data>\n", 4, "Kan ikke lese datoen"},
        TFeil{"Elavon: batch reference missing", kElavonStart + "<Batch><Customer_Num>1</Customer_Num><Pay_Ref_Num>2</Pay_Ref_Num><Proc_Date>2026-01-15</Proc_Date></Batch></Payment_Detail></Customer_Data>\n", 4, "Elementet Bat_Ref mangler"},
        TFeil{"Elavon: authorisation no integer", kElavonStart + kElavonBunt + "<Transaction_Detail><Customer_Num>1</Customer_Num><Pay_Ref_Num>2</Pay_Ref_Num><Bat_Ref>3</Bat_Ref><Purchase_Date>2026-01-14</Purchase_Date><Customer_Ref_Num>1</Customer_Ref_Num><Auth_Code>A1</Auth_Code><Elavon_Ref>9</Elavon_Ref></Transaction_Detail></Batch></Payment_Detail></Customer_Data>\n", 5, "Elementet Auth_Code mangler"},
        TFeil{"Elavon: too deep", kElavonStart + QByteArray("<a>").repeated(40) + QByteArray("</a>").repeated(40) + "</Payment_Detail></Customer_Data>\n", 4, "Filen har for mange nivåer"},
        TFeil{"Elavon: amount no number", kElavonStart + "<Batch><Customer_Num>1</Customer_Num><Pay_Ref_Num>2</Pay_Ref_Num><Bat_Ref>3</Bat_Ref><Proc_Date>2026-01-15</Proc_Date><Gross_Amt>12 kr</Gross_Amt></Batch></Payment_Detail></Customer_Data>\n", 4, "Kan ikke lese beløpet"},
        // Collector Bank
        TFeil{"Collector: date of another length", kCollectorHode + "C;F;L;1;2026-1-17;18.01.2026;O;I;Purchase;S\n", 2, "Feil dato format forventet dd.mm.yyyy eller ddmmyyyy: 2026-1-17"},
        TFeil{"Collector: amount no number", kCollectorHode + "C;F;L;ti;17.01.2026;18.01.2026;O;I;Purchase;S\n", 2, "Kan ikke lese beløpet"},
        TFeil{"Collector: UTF-8 minus sign in an amount", kCollectorHode + "C;F;L;\xE2\x88\x92" "150,00;17.01.2026;18.01.2026;O;I;Return;S\n", 2, "Kan ikke lese beløpet"},
        TFeil{"Collector: missing fields", kCollectorHode + "C;F;L;1;17.01.2026\n", 2, "Linjen har færre enn 10 felt"},
        // Nets Easy
        TFeil{"Nets Easy: unknown payment method", kEasy1Hode + "21.01.2026;P;01.02.23;x;CHARGE;O;P;d;i;;Kontanter;K;NOK;1;0;0;1;NOK\n", 2, "Ukjent betalingsmetode: Kontanter"},
        TFeil{"Nets Easy: bad amount", kEasy1Hode + "21.01.2026;P;01.02.23;x;CHARGE;O;P;d;i;;visa;K;NOK;1.0.0;0;0;1;NOK\n", 2, "Kan ikke lese beløpet"},
        TFeil{"Nets Easy: bad date", kEasy2Hode + "2026-01-19T10:11:12Z;2026-01-22T25:00:00Z;O;d;i;visa;K;NOK;1;0;0;0;NOK;1;1;P;p;CHARGE;S\n", 2, "Kan ikke lese datoen"}));

// The warnings a file gives while it is read do not fail it.
TEST(BankLesere, KlarnaFileWithoutTransactionsWarnsAndStoresNothing)
{
    const TBankFilResultat r =
        LesBankFil(QStringLiteral("k.csv"), "payment_reference;payout_date\nPR-9;2026-01-08\n", Butikk());
    ASSERT_TRUE(r.Ok());
    EXPECT_TRUE(r.Rader.empty());
    // Stops before Meldinger[0] is read, which would be out of range on an empty list.
    ASSERT_EQ(r.Meldinger.size(), 1);
    EXPECT_EQ(r.Meldinger[0].Type, TBankFilMelding::mtAdvarsel);
    EXPECT_EQ(r.Meldinger[0].Tekst, QStringLiteral("Klarna settlement file with Payment Reference PR-9 contains no transactions"));
}

TEST(BankLesere, NetsGiftCardReportsUnknownLettersAndReadsTheLine)
{
    // Byte E9 is é in Windows-1252, a letter outside the allowed set. The literal is split before
    // the f, which would otherwise be read as a third hex digit.
    const TBankFilResultat r = LesBankFil(QStringLiteral("g.csv"),
                                          "L1050 TRANSAKSJONER\nR\xE9" "f;b;c;20260114;e;815;g;VAREKJ\xD8P;i;1;;l\n", Butikk());
    // The message below has type mtFeil, yet the result is Ok: only r.Feil refuses a file, and
    // entries in Meldinger leave its rows in place.
    ASSERT_TRUE(r.Ok());
    ASSERT_EQ(r.Rader.size(), 1u);
    ASSERT_EQ(r.Meldinger.size(), 1);
    EXPECT_EQ(r.Meldinger[0].Type, TBankFilMelding::mtFeil);
    EXPECT_EQ(r.Meldinger[0].Linje, 2);
    // Only the end is checked, because the message begins by quoting the line. 233 is the
    // character code of é, hexadecimal E9.
    EXPECT_TRUE(r.Meldinger[0].Tekst.endsWith(QStringLiteral("\r\né ASCII=233")));
    // The same line saved as UTF-8 without a mark: the type is repaired, nothing is reported.
    const TBankFilResultat utf8 = LesBankFil(QStringLiteral("g.csv"),
                                             "L1050 TRANSAKSJONER\na;b;c;20260114;e;815;g;VAREKJ\xC3\x98P;i;1;;l\n", Butikk());
    // Without a mark, bytes C3 98 are decoded as two Windows-1252 characters instead of Ø. The
    // repair has to come before the letter check, or the stray characters would be reported.
    ASSERT_TRUE(utf8.Ok());
    ASSERT_EQ(utf8.Rader.size(), 1u);
    EXPECT_EQ(utf8.Rader[0].LinjeType, 9);
    EXPECT_TRUE(utf8.Meldinger.isEmpty());
    // A damaged file shows its first 50 and says there are more.
    const TBankFilResultat skadet = LesBankFil(QStringLiteral("g.csv"),
                                               "L1050 TRANSAKSJONER\n" + QByteArray(60, '\xE9') + ";b;c;20260114;e;815;g;VAREKJ\xD8P;i;1;;l\n", Butikk());
    ASSERT_TRUE(skadet.Ok());
    // Sixty unknown letters in one line give fifty messages plus the closing one, 51 in all, so a
    // badly damaged file cannot flood the list.
    ASSERT_EQ(skadet.Meldinger.size(), 51);
    EXPECT_EQ(skadet.Meldinger.back().Tekst, QStringLiteral("Filen har flere ukjente tegn enn dette."));
}

// The look-up in Formidler has three outcomes, and this test covers them: no entry gives no total
// row, an entry without an id gives a total with a fallback id, and an entry with an id puts that
// id in the total.
TEST(BankLesere, DinersTotalNeedsTheMainDepartmentsMerchantRow)
{
    const QByteArray fil = Les(QStringLiteral("diners.csv"));
    TBankOppslagTabell butikk = Butikk();
    // Works on a copy of the shop table, so the one that other tests get from Butikk() is
    // unchanged. The 2 in the key is the number that Betalingsformidler gives for Diners.
    butikk.Formidler.erase({1, 2});
    // Two rows remain, the ones from the file's own lines; the third row seen below is the total.
    EXPECT_EQ(LesBankFil(QStringLiteral("d.csv"), fil, butikk).Rader.size(), 2u);
    // operator[] puts the erased key back, now with an empty value. That is a different state from
    // having no key at all, and the total returns.
    butikk.Formidler[{1, 2}] = std::nullopt;
    const TBankFilResultat r = LesBankFil(QStringLiteral("d.csv"), fil, butikk);
    ASSERT_EQ(r.Rader.size(), 3u);
    // The total is the last row. With no id stored for the department it carries "10000".
    EXPECT_EQ(r.Rader.back().BrukerstedsID, QStringLiteral("10000"));
    // A heading alone still gives the total line, with the empty date and zero sums.
    const TBankFilResultat tom = LesBankFil(QStringLiteral("d.csv"), fil.left(fil.indexOf('\n') + 1), Butikk());
    ASSERT_EQ(tom.Rader.size(), 1u);
    EXPECT_EQ(Rad(tom.Rader[0]), QStringLiteral("1900-01-01|~|D-HOVED|~|1900-01-01|NOK|0|0|0|0|0|7|0|||||-1|||6|@0"));
}

TEST(BankLesere, InvoiceServiceWithoutVatCodeOneKeepsTheClientInvoiceAmount)
{
    TBankOppslagTabell butikk = Butikk();
    // GetVatRate gives zero for a code that has no entry, so the client invoice amount is not
    // split: gross and net both stay 25 and the tax is zero.
    butikk.Mva.clear();
    const TBankFilResultat r = LesBankFil(QStringLiteral("f.txt"), Les(QStringLiteral("fakturaservice.txt")), butikk);
    ASSERT_TRUE(r.Ok());
    // Guards the index 2 used below; the fixture gives five rows, and the third is the client
    // invoice.
    ASSERT_EQ(r.Rader.size(), 5u);
    EXPECT_EQ(r.Rader[2].Brutto, TCurrency(25));
    EXPECT_EQ(r.Rader[2].Netto, TCurrency(25));
    EXPECT_EQ(r.Rader[2].Avgift, TCurrency());
    // Only commission lines (after a VAT line, which names the layout and is not stored): stored,
    // no total.
    const QByteArray mva = QByteArray("VAT   20260113") + QByteArray("6,25").rightJustified(20, ' ');
    // Laid out like Fast: six characters of type, eight of date and twenty for the amount. COMMIS
    // is not among the types that recognition accepts in a first line, so this line cannot stand
    // first.
    const QByteArray provisjon = QByteArray("COMMIS20260113") + QByteArray("-5,00").rightJustified(20, ' ');
    // The second line ends without a line feed, which must not keep it from being read.
    const TBankFilResultat p = LesBankFil(QStringLiteral("f.txt"), mva.leftJustified(217, ' ') + "\n" + provisjon.leftJustified(217, ' '), butikk);
    // Two lines in, one row out. A stored VAT line or a total row would make the count two or
    // more.
    ASSERT_EQ(p.Rader.size(), 1u);
    EXPECT_EQ(p.Rader[0].LinjeType, 8);
}

// Checks that the absent date stays an empty optional. It must not become 1900-01-01, the empty
// date that the Diners total carries.
TEST(BankLesere, RecordCodeWithoutSettlementLeavesTheDateEmpty)
{
    // A file without a "300" record leaves its lines without a settlement date.
    const QByteArray hundre = "\"100\",\"03-01-2026\",\"1VI\",\"K\",\"x\",\"y\",\"NOK\",\"1\",\"z\",\"NOK\",\"1\",\"D\",\"O\",\"a\",\"b\",\"1\"\n";
    const TBankFilResultat r = LesBankFil(QStringLiteral("r.csv"), hundre, Butikk());
    // Also covers a refusal, since a refused file has no rows and would stop the test here.
    ASSERT_EQ(r.Rader.size(), 1u);
    EXPECT_FALSE(r.Rader[0].OppgjorDato.has_value());
}

// The payment's values after its batches count; a second payment is not read.
TEST(BankLesere, ElavonReadsTheFirstPaymentWhole)
{
    // The currency comes after the batch has closed, so a row finished at the end tag of Batch
    // without waiting for the payment would lack SEK. The second payment holds a complete batch,
    // which would give a second row if it were read.
    const QByteArray xml = kElavonStart + kElavonBunt + "</Batch><Currency>SEK</Currency></Payment_Detail>\n"
                           "<Payment_Detail><Dep_Date>2020-01-01</Dep_Date>" + kElavonBunt + "</Batch></Payment_Detail>\n"
                           "</Customer_Data>\n";
    const TBankFilResultat r = LesBankFil(QStringLiteral("e.xml"), xml, Butikk());
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Feil->Tekst());
    ASSERT_EQ(r.Rader.size(), 1u);
    EXPECT_EQ(r.Rader[0].Valuta, QStringLiteral("SEK"));
    // The three dates in the file differ so that the source can be told: 16 January is the first
    // payment's Dep_Date, 15 January the batch's Proc_Date, and 2020 belongs to the second
    // payment.
    EXPECT_EQ(r.Rader[0].OppgjorDato->date(), QDate(2026, 1, 16));
    // Without a payment nothing is read.
    EXPECT_TRUE(LesBankFil(QStringLiteral("e.xml"), "<Customer_Data><Name>x</Name></Customer_Data>", Butikk()).Rader.empty());
}

TEST(BankLesere, RefusesAFileOverTheLargestSize)
{
    QByteArray stor = QByteArray("SalgsstedOverskrift\n");
    // One byte more than the limit, the smallest size that is refused. resize keeps the Nets
    // heading and fills the rest with x, so the refusal is not due to an unknown layout.
    stor.resize(MaksBankFilStorrelse + 1, 'x');
    const TBankFilResultat r = LesBankFil(QStringLiteral("stor.csv"), stor, Butikk());
    ASSERT_FALSE(r.Ok());
    // Compares the whole sentence, and so fixes how Tekst() joins the file name and the reason.
    // The 100 MB is written out here and must be changed by hand if MaksBankFilStorrelse changes.
    EXPECT_EQ(r.Feil->Tekst(), QStringLiteral("Filen stor.csv kan ikke leses inn: Filen er for stor (over 100 MB)."));
}

TEST(BankLesere, UnrecognisedAndEmptyFilesGiveNothing)
{
    // An empty file and one with an unknown heading behave alike: neither is a refusal. A caller
    // that checks only Ok() cannot tell them from a file without rows; it has to look at Format.
    for (const QByteArray& innhold : {QByteArray(), QByteArray("Hei;hopp\n1;2\n")}) {
        const TBankFilResultat r = LesBankFil(QStringLiteral("x.csv"), innhold, Butikk());
        EXPECT_TRUE(r.Ok());
        EXPECT_EQ(r.Format, TBankFilFormat::Ukjent);
        EXPECT_TRUE(r.Rader.empty());
    }
}

} // namespace
