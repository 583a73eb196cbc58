// The small dialogs' and the detail pages' rules as tables of cases: the tracking address of a
// package, the price without VAT, the EDI sending lines, a payment's status and the calendar line.
#include "ostrel/orders/orderdialogrules.h"
#include "ostrel/orders/orderpagerules.h"

#include <gtest/gtest.h>

using namespace ostrel::orders;

// Calls the rule functions directly with literal values and compares the text or price they
// return. The tests share no state and can run in any order; what a rule does at its limits is
// held in the rows of its table.
TEST(OrderDialogRules, TrackingAddressTakesTheCarriersTemplateElseTheSetting)
{
    // A template of blanks counts as none and gives way to the setting. Each {ID} is replaced, and
    // the setting may mark the place with %s instead. The 20-digit code loses its leading "00" and
    // keeps 18 digits, while the ten-digit one keeps its zeros.
    const struct {
        const char* traUrl;
        const char* setting;
        const char* kolId;
        const char* url;
    } cases[] = {
        {"https://spor.no/?id={ID}", "https://annen.no/%s", "370123", "https://spor.no/?id=370123"},
        {"https://spor.no/{ID}/{ID}", "", "370123", "https://spor.no/370123/370123"},
        // The SSCC's application identifier "00" goes; other codes stay as they are.
        {"https://spor.no/{ID}", "", "00370123450000000018", "https://spor.no/370123450000000018"},
        {"https://spor.no/{ID}", "", "0037012345", "https://spor.no/0037012345"},
        {"", "https://felles.no/spor?k=%s", " 370123 ", "https://felles.no/spor?k=370123"},
        {"  ", "https://felles.no/{ID}", "370123", "https://felles.no/370123"},
        {"", "", "370123", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SporingsUrl(QString::fromUtf8(c.traUrl), QString::fromUtf8(c.setting), QString::fromUtf8(c.kolId)),
                  QString::fromUtf8(c.url))
            << c.traUrl << " / " << c.setting;
}

TEST(OrderDialogRules, PriceWithoutVat)
{
    // The price is divided by 1 + rate / 100, not reduced by the rate: 100 at 25 is 100 / 1.25 =
    // 80, not 75. 10 at 12.5 gives 8.888..., rounded to four decimals.
    const struct {
        const char* inkl;
        const char* sats;
        const char* eks;
    } cases[] = {{"100", "25", "80"}, {"125", "25", "100"}, {"99.90", "0", "99.9"}, {"115", "15", "100"}, {"10", "12.5", "8.8889"}};
    for (const auto& c : cases) {
        TCurrency inkl, sats, eks;
        ASSERT_TRUE(TCurrency::TryParse(QString::fromLatin1(c.inkl), inkl));
        ASSERT_TRUE(TCurrency::TryParse(QString::fromLatin1(c.sats), sats));
        ASSERT_TRUE(TCurrency::TryParse(QString::fromLatin1(c.eks), eks));
        // Both sides go through the same formatter, so trailing zeros in the table make no
        // difference.
        EXPECT_EQ(PrisEksMva(inkl, sats).ToPlainString(), eks.ToPlainString()) << c.inkl << " at " << c.sats;
    }
}

TEST(OrderDialogRules, EdiLineIsNotSentOrTheTime)
{
    EXPECT_EQ(EdiStatusLinje(QVariant()), QStringLiteral("Ikke sendt"));
    EXPECT_EQ(EdiStatusLinje(QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9))), QStringLiteral("07/03/25 14:05:09"));
}

TEST(OrderPageRules, PaymentStatusFromTheAuthorisedAndTheConfirmedAmount)
{
    // Confirmed at or above authorised wins, so 0/0 is "Trukket" although nothing is confirmed.
    // Below that, zero is "Reservert" and a positive part "Trukket delvis"; -20 against -10 fits
    // neither.
    const struct {
        int autorisert, bekreftet;
        const char* status;
    } cases[] = {{100, 0, "Reservert"},   {100, 100, "Trukket"}, {100, 40, "Trukket delvis"}, {0, 0, "Trukket"},
                 {100, 120, "Trukket"},   {-10, -20, "Ukjent status. Se beløp"}, {0, 30, "Trukket"}};
    for (const auto& c : cases)
        EXPECT_EQ(BetalingStatus(c.autorisert, c.bekreftet), QString::fromUtf8(c.status)) << c.autorisert << "/" << c.bekreftet;
}

TEST(OrderPageRules, CalendarLineHasAnEntryALine)
{
    EXPECT_EQ(KalenderTekst({}), QString());
    // The title is trimmed and each entry then ends in one space, with the line break only between
    // entries. The year and the leading number are left out.
    EXPECT_EQ(KalenderTekst({{1, QDateTime(QDate(2025, 3, 7), QTime(9, 5)), QStringLiteral(" Møterom ")},
                             {2, QDateTime(QDate(2025, 12, 24), QTime(14, 30)), QStringLiteral("Bil")}}),
              QStringLiteral("07.03 09:05 Møterom \n24.12 14:30 Bil "));
}
