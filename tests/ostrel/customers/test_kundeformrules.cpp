// The customer card's save rules: customer records in, the faults the card shows out.
#include "ostrel/customers/tfrmnyttpoststedrules.h"
#include "ostrel/customers/tkundeformrules.h"

#include <gtest/gtest.h>

using namespace ostrel::customers;

namespace {

// A firm that passes every rule; each case changes what it is about.
TKundeSaveInput Valid()
{
    // Inserting, AutoNumber, the e-mail fields and the format settings are not set here. A case
    // that depends on one of them sets it itself, and their defaults must raise no fault, which
    // the "valid firm" case checks.
    TKundeSaveInput k;
    k.Type = ktEkstern;
    k.KuId = 20001;
    k.Navn = QStringLiteral("Butikk Bergen AS");
    k.LaId = QStringLiteral("NO");
    k.PoId = QStringLiteral("5003");
    // The blank case clears this flag but leaves PoId at 5003 and still gets the Ku_Po_ID fault,
    // so the rule goes by the flag and not by whether a postcode is filled in.
    k.PoststedFound = true;
    k.PiId = QStringLiteral("1");
    k.BbId = QStringLiteral("2");
    k.LbId = QStringLiteral("1");
    k.ProId = QStringLiteral("1");
    return k;
}

// One row of the table below. The name is printed when the case fails, change alters a fresh valid
// record, and faults and fields match by position: the first text belongs to the first field name.
struct Case {
    const char* name;
    std::function<void(TKundeSaveInput&)> change;
    QStringList faults;
    QStringList fields;
};

} // namespace

TEST(KundeFormRules, EachCustomerRecordShowsItsFaults)
{
    const QString numbering =
        QStringLiteral("Du må oppgi et kundenummer, eller slå på auto-nummerering i Innstillinger->Nummerserier");
    // The order of the texts in a row counts, because whole lists are compared. In the format rows
    // 3 is 1 + 2 and counts as two formats while 8 counts as one, so the value is read as a set of
    // bits. A trailing separator leaves an empty last part, which is refused like a malformed
    // address.
    const std::vector<Case> cases = {
        {"valid firm", [](TKundeSaveInput&) {}, {}, {}},
        {"department without number, even with automatic numbering",
         [](TKundeSaveInput& k) { k.Type = ktIntern; k.KuId = 0; k.Inserting = true; k.AutoNumber = true; },
         {"Du må gi kunden et kundenummer"}, {"Ku_ID"}},
        {"department with number", [](TKundeSaveInput& k) { k.Type = ktIntern; k.KuId = 7; k.Inserting = true; }, {}, {}},
        {"blank name, country, postcode and terms",
         [](TKundeSaveInput& k) {
             // Spaces alone count as missing for the name and the country, so a rule that tested
             // for an empty string without trimming would fail this case.
             k.Navn = "  ";
             k.LaId = " ";
             k.PoststedFound = false;
             k.PiId.clear();
             k.BbId.clear();
             k.LbId.clear();
             k.ProId.clear();
         },
         {"Du må velge et navn på kunden.", "Du må velge land.", "Du må velge et poststed, eller opprette et nytt.",
          "Du må oppgi en priskategori", "Du må legge inn en betalingsbetingelse for denne kunden.",
          "Du må legge inn en leveringsbetingelse for denne kunden.", "Du må oppgi en profil"},
         {"Ku_Navn", "Ku_La_ID", "Ku_Po_ID", "Ku_Pi_ID", "Ku_Bb_ID", "Ku_Lb_Id", "Ku_Pro_ID"}},
        {"new firm without number, numbering off", [](TKundeSaveInput& k) { k.KuId = 0; k.Inserting = true; },
         {numbering}, {"Ku_ID"}},
        {"new firm without number, numbering on",
         [](TKundeSaveInput& k) { k.KuId = 0; k.Inserting = true; k.AutoNumber = true; }, {}, {}},
        {"invoice list with spaces around the separator",
         [](TKundeSaveInput& k) { k.EpostFaktura = " faktura@example.no ; regnskap@example.no "; }, {}, {}},
        {"one invalid part, shown without spaces",
         [](TKundeSaveInput& k) { k.EpostPakkseddel = "lager@example.no; ikke en adresse"; },
         {"Ugyldig(e) e-postadresse(r) er oppgitt (lager@example.no;ikkeenadresse)"}, {"Ku_Epost_Pakkseddel"}},
        {"trailing separator", [](TKundeSaveInput& k) { k.EpostOrdrebekreftelse = "ordre@example.no;"; },
         {"Ugyldig(e) e-postadresse(r) er oppgitt (ordre@example.no;)"}, {"Ku_Epost_Ordrebekreftelse"}},
        {"agreement limited to single orders", [](TKundeSaveInput& k) { k.AgreementSingleOrdersOnly = true; },
         {"Du kan ikke legge til kunder på denne avtalen, fordi den er knyttet til en avtaletype som ikke tillater dette."},
         {"Ku_Kav_Id"}},
        {"two invoice formats where one is allowed",
         [](TKundeSaveInput& k) { k.OneInvoiceFormatOnly = true; k.FakturaFormat = "3"; },
         {"Du kan kun velge et alternativ som E-post Filformat"}, {"Ku_Epost_Faktura_Format"}},
        {"one invoice format where one is allowed",
         [](TKundeSaveInput& k) { k.OneInvoiceFormatOnly = true; k.FakturaFormat = "8"; }, {}, {}},
        {"two invoice formats elsewhere", [](TKundeSaveInput& k) { k.FakturaFormat = "3"; }, {}, {}},
    };
    for (const Case& c : cases) {
        // Starting from a new valid record keeps the change of one case out of the next.
        TKundeSaveInput k = Valid();
        c.change(k);
        const TFaultList faults = CheckCustomerBeforeSave(k);
        // The full list is compared, so a fault too many, one missing or two in the wrong order
        // fails the case.
        EXPECT_EQ(faults.Messages(), c.faults) << c.name;
        QStringList fields;
        for (const TFault& f : faults)
            fields << f.FieldName;
        // Checking the field names apart from the texts catches a correct message that is tied to
        // the wrong field.
        EXPECT_EQ(fields, c.fields) << c.name;
    }
}

TEST(KundeFormRules, NewCustomersGetTheVatQuestionOfTheirCountry)
{
    // The home country is NO in each row. A foreign customer with VAT on gets TurnOff, whatever
    // the type, and a home customer with VAT off gets TurnOn unless it is a department or no VAT
    // rate is present. Spaces around the country are ignored, and a blank country asks nothing.
    struct {
        int type;
        const char* country;
        bool vatOn, vatPresent;
        TVatQuestion expected;
    } const cases[] = {
        {ktEkstern, "SE", true, true, TVatQuestion::TurnOff},
        {ktIntern, " SE ", true, true, TVatQuestion::TurnOff},
        {ktEkstern, "SE", false, true, TVatQuestion::None},
        {ktEkstern, "NO ", false, true, TVatQuestion::TurnOn},
        {ktInternett, "NO", false, true, TVatQuestion::TurnOn},
        {ktEkstern, "NO", false, false, TVatQuestion::None}, // no VAT rate above 0 anywhere
        {ktIntern, "NO", false, true, TVatQuestion::None},   // departments are never asked to turn it on
        {ktEkstern, "NO", true, true, TVatQuestion::None},
        {ktEkstern, "", true, true, TVatQuestion::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VatQuestion(c.type, QString::fromLatin1(c.country), QStringLiteral("NO"), c.vatOn, c.vatPresent), c.expected)
            << c.type << " " << c.country;
}

TEST(KundeFormRules, CountersCaptionsAndStoredLists)
{
    EXPECT_EQ(CustomerCounter(ktEkstern), QStringLiteral("KU_ID_TYPE_1"));
    EXPECT_EQ(CustomerCounter(ktInternett), QStringLiteral("KU_ID_TYPE_2"));
    // A department has no counter, which fits the save rule above that demands a typed number for
    // it even with automatic numbering.
    EXPECT_TRUE(CustomerCounter(ktIntern).isEmpty());
    EXPECT_EQ(CustomerCaption(true, 0, QStringLiteral("Kari")), QStringLiteral("<Ny>"));
    // The caption is the number, two spaces and the first word of the name. With no name the
    // separator goes as well, so customer 7 gives "7" without trailing spaces.
    EXPECT_EQ(CustomerCaption(false, 10002, QStringLiteral("Butikk Bergen AS")), QStringLiteral("10002  Butikk"));
    EXPECT_EQ(CustomerCaption(false, 7, QString()), QStringLiteral("7"));
    EXPECT_EQ(WithoutSpaces(QStringLiteral(" a@example.no ; b@example.no ")), QStringLiteral("a@example.no;b@example.no"));
}

TEST(NyttPoststedRules, ANewPostcodeNeedsCountryCodeAndPlaceAndMustBeNewForTheCountry)
{
    // Whether the postcode exists is handed in as a flag, so the check itself needs no database.
    // The braces fill country, postcode and place in that order.
    struct {
        TNyttPoststed poststed;
        bool exists;
        QStringList faults;
    } const cases[] = {
        {{"SE", "0150", "Solna"}, false, {}},
        {{" NO ", " 0151 ", " OSLO "}, false, {}},
        {{"NO", "0150", "OSLO"}, true, {"Dette postnummeret eksisterer allerede for valgt land"}},
        {{" ", " ", ""}, false, {"Du må velge land.", "Du må oppgi et postnummer.", "Du må oppgi et poststed."}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckNewPostcode(c.poststed, c.exists).Messages(), c.faults) << c.poststed.PoId.toStdString();
    const TNyttPoststed t = Trimmed({" NO ", " 0151 ", " OSLO "});
    // The bars between the parts make a space left at either end of a part show up in the
    // comparison.
    EXPECT_EQ(t.LaId + "|" + t.PoId + "|" + t.PoNavn, QStringLiteral("NO|0151|OSLO"));
}

TEST(KundeFormRules, ABirthDateIsReadAsTypedOrRefused)
{
    // Two kinds of "no date" are kept apart: a blank text is accepted and gives a null QDate,
    // while a text that cannot be read gives nullopt.
    struct DateCase {
        QString text;
        std::optional<QDate> date;
    };
    // A two-digit year must land in the 1900s here, so 17.05.80 is 1980. A day the calendar lacks,
    // such as 31 February, is refused and not rolled over into March.
    const DateCase cases[] = {
        {QStringLiteral("17.05.1980"), QDate(1980, 5, 17)},  {QStringLiteral(" 7.5.1980 "), QDate(1980, 5, 7)},
        {QStringLiteral("17.05.80"), QDate(1980, 5, 17)},    {QStringLiteral("1980-05-17"), QDate(1980, 5, 17)},
        {QStringLiteral("  "), QDate()},                     {QStringLiteral("31.02.1980"), std::nullopt},
        {QStringLiteral("17/05/1980"), std::nullopt},        {QStringLiteral("i går"), std::nullopt},
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(BirthDate(c.text), c.date) << c.text.toStdString();
    // The message quotes the text as typed but trimmed, so the user sees which entry was refused.
    EXPECT_EQ(BirthDateFault(QStringLiteral(" 31.02.1980 ")), QStringLiteral("Ugyldig fødselsdato: 31.02.1980 (skriv dag.måned.år)"));
}

TEST(KundeFormRules, OnlyADepartmentKeptFromOutsideIsReadOnlyAndNotForAnAdministrator)
{
    // Only the first row is read-only. The other rows each change one of its conditions:
    // administrator, new record, another customer type, or a department that is not kept from
    // outside.
    struct ReadOnlyCase {
        bool remote;
        int type;
        bool inserting, admin, readOnly;
    } const cases[] = {
        {true, ktIntern, false, false, true},     {true, ktIntern, false, true, false},
        {true, ktIntern, true, false, false},     {true, ktEkstern, false, false, false},
        {true, ktInternett, false, false, false}, {false, ktIntern, false, false, false},
    };
    for (const ReadOnlyCase& c : cases)
        EXPECT_EQ(CardReadOnly(c.remote, c.type, c.inserting, c.admin), c.readOnly)
            << c.remote << " type " << c.type << " inserting " << c.inserting << " admin " << c.admin;
}
