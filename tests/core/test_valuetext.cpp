// Numbers, dates and yes/no read and written the Norwegian way whatever the process's locale.
#include "core/dataset.h"
#include "core/exception.h"
#include "core/valuetext.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using namespace ostrel;

// Every case runs under these default locales: none of them may change a result.
const QLocale kLocales[] = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                            QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::NorwegianBokmal, QLocale::Norway)};

// Sets the default locale for one turn of a loop and puts the old one back when the scope ends,
// also when a test leaves it early. Only QLocale objects made by default after the change follow
// it.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(FSaved); }

private:
    // Member initialisers run before the constructor's body, so this still catches the default
    // from before setDefault(). Saving it after that call would restore the wrong locale.
    QLocale FSaved = QLocale();
};

TEST(ValueText, TypedNumbersAreReadWithTheDecimalCommaAndSpaceGroups)
{
    // Comma and point both serve as the decimal sign, but not together: 1.234,5 is refused, since
    // a point never groups thousands. Both the plain and the no-break space may group. The result
    // is normalised, so 007,10 becomes 7.1 and 1 234,50 becomes 1234.5.
    const struct {
        const char* typed;
        const char* decimal; // nullptr: refused
    } cases[] = {
        {"98,75", "98.75"},  {"98.75", "98.75"},   {"1 234,5", "1234.5"}, {"1\u00a0234,50", "1234.5"},
        {"-0,5", "-0.5"},    {",5", "0.5"},        {"+7", "7"},           {"007,10", "7.1"},
        {"2a", nullptr},     {"1,2,3", nullptr},   {"1.234,5", nullptr},  {"", nullptr},
        {"-", nullptr},      {"1e5", nullptr},     {"12 a", nullptr},
    };
    for (const QLocale& locale : kLocales) {
        LocaleScope scope(locale);
        for (const auto& c : cases) {
            const std::optional<QString> got = ParseDecimal(QString::fromUtf8(c.typed));
            // value_or() turns a wrongful refusal into a readable mismatch. In the other branch
            // the message is evaluated only when the expectation fails, and then got holds a value
            // to dereference.
            if (c.decimal)
                EXPECT_EQ(got.value_or(QStringLiteral("(refused)")), QLatin1String(c.decimal)) << c.typed << " " << locale.name().toStdString();
            else
                EXPECT_FALSE(got.has_value()) << c.typed << " gave " << got->toStdString();
        }
    }
}

TEST(ValueText, ValuesAreShownInNorwegian)
{
    // Decimal values drop their trailing zeros and are then filled to two decimals unless they are
    // whole: 0.1000 gives 0,10 and 5.0000 gives 5, while 12.3456 keeps all four. A time of
    // midnight is left out, and a null value gives an empty text.
    const struct {
        QVariant value;
        TFieldType type;
        // The display text groups thousands with a no-break space and the edit text does not:
        // 1234.5000 is shown as 1 234,50 but edited as 1234,50. Integer fields are grouped in
        // neither.
        const char* display;
        const char* edit;
    } cases[] = {
        {QStringLiteral("1234.5000"), TFieldType::ftBCD, "1\u00a0234,50", "1234,50"},
        {QStringLiteral("0.1000"), TFieldType::ftBCD, "0,10", "0,10"},
        {QStringLiteral("12.3456"), TFieldType::ftBCD, "12,3456", "12,3456"},
        {QStringLiteral("5.0000"), TFieldType::ftBCD, "5", "5"},
        {QStringLiteral("-1234567.5"), TFieldType::ftBCD, "-1\u00a0234\u00a0567,50", "-1234567,50"},
        {98.75, TFieldType::ftFloat, "98,75", "98,75"},
        {QVariant::fromValue(TCurrency::FromScaled(123450)), TFieldType::ftBCD, "12,345", "12,345"},
        {1234567, TFieldType::ftInteger, "1234567", "1234567"},
        {true, TFieldType::ftBoolean, "Ja", "Ja"},
        {false, TFieldType::ftBoolean, "Nei", "Nei"},
        {QDate(2025, 2, 1), TFieldType::ftDate, "01.02.2025", "01.02.2025"},
        {QDateTime(QDate(2025, 2, 1), QTime(14, 30)), TFieldType::ftDateTime, "01.02.2025 14:30", "01.02.2025 14:30"},
        {QDateTime(QDate(2025, 2, 1), QTime(0, 0)), TFieldType::ftDateTime, "01.02.2025", "01.02.2025"},
        {QVariant(QMetaType::fromType<double>()), TFieldType::ftFloat, "", ""},
        {QStringLiteral("Eple"), TFieldType::ftString, "Eple", "Eple"},
    };
    for (const QLocale& locale : kLocales) {
        LocaleScope scope(locale);
        for (const auto& c : cases) {
            EXPECT_EQ(DisplayText(c.value, c.type), QString::fromUtf8(c.display)) << c.display << " " << locale.name().toStdString();
            EXPECT_EQ(EditText(c.value, c.type), QString::fromUtf8(c.edit)) << c.edit;
        }
    }
}

TEST(ValueText, AmountsAndRatesKeepTheirNumberOfDecimals)
{
    // Halves round away from zero, so 0.125 gives 0,13 and -0.125 gives -0,13. Rounding may carry
    // into a new digit, as 9.996 to 10,00, and a result of zero loses its minus sign. The values
    // come as text because 99.95 has no exact double, and the half must be judged on the decimal
    // digits.
    const struct {
        const char* value;
        int decimals;
        const char* shown;
    } cases[] = {
        {"540.00", 2, "540,00"},   {"0", 2, "0,00"},          {"11.5", 3, "11,500"},         {"1234567.5", 2, "1\u00a0234\u00a0567,50"},
        {"0.125", 2, "0,13"},      {"-0.125", 2, "-0,13"},    {"9.996", 2, "10,00"},          {"-0.004", 2, "0,00"},
        {"99.95", 1, "100,0"},     {"12.3456", 0, "12"},      {"-7.25", 1, "-7,3"},
    };
    for (const QLocale& locale : kLocales) {
        LocaleScope scope(locale);
        for (const auto& c : cases)
            EXPECT_EQ(FormatFixed(QString::fromLatin1(c.value), c.decimals), QString::fromUtf8(c.shown)) << c.value << " " << c.decimals;
    }
    // TCurrency counts in ten-thousandths, so 115000 is 11.5, filled here to three decimals.
    EXPECT_EQ(FormatFixed(QVariant::fromValue(TCurrency::FromScaled(115000)), 3), QStringLiteral("11,500"));
}

TEST(ValueText, MonthsAreNamedInNorwegian)
{
    // Months count from 1. A shortened name ends in a point, but "mai" is already whole and gets
    // none.
    const struct {
        int month;
        const char* name;
        const char* shortName;
    } cases[] = {{1, "januar", "jan."}, {5, "mai", "mai"}, {10, "oktober", "okt."}, {12, "desember", "des."}};
    for (const QLocale& locale : kLocales) {
        LocaleScope scope(locale);
        for (const auto& c : cases) {
            EXPECT_EQ(MonthName(c.month), QString::fromUtf8(c.name)) << locale.name().toStdString();
            EXPECT_EQ(MonthName(c.month, true), QString::fromUtf8(c.shortName)) << locale.name().toStdString();
        }
    }
}

TEST(ValueText, TypedDatesGetFourDigitYears)
{
    // Passing today in keeps the cases independent of the clock. With 2026 as the current year,
    // 1.2 becomes 1 February 2026, 45 is read as 2045 and 46 as 1946.
    const QDate today(2026, 12, 18);
    const struct {
        const char* typed;
        // A day that does not exist, such as 31.02.2025, is refused and not rolled over into
        // March, and one stray letter refuses the whole text.
        QDate date; // invalid: refused
    } cases[] = {
        {"01.02.2025", QDate(2025, 2, 1)}, {"1.2.25", QDate(2025, 2, 1)},  {"010225", QDate(2025, 2, 1)},
        {"01022025", QDate(2025, 2, 1)},   {"1/2-2025", QDate(2025, 2, 1)}, {"2025-02-01", QDate(2025, 2, 1)},
        {"1.2", QDate(2026, 2, 1)},        {"1.2.45", QDate(2045, 2, 1)},  {"1.2.46", QDate(1946, 2, 1)},
        {"31.02.2025", QDate()},           {"1a", QDate()},                {"14.09.1752x", QDate()},
    };
    for (const QLocale& locale : kLocales) {
        LocaleScope scope(locale);
        for (const auto& c : cases) {
            const std::optional<QDate> got = ParseDate(QString::fromUtf8(c.typed), today);
            // A refusal becomes an invalid date here, and two invalid dates compare equal, so one
            // comparison covers both kinds of case.
            EXPECT_EQ(got.value_or(QDate()), c.date) << c.typed;
        }
    }
}

// A field refuses text that is no value of its type, naming the field, before anything is
// sent; a sign alone or nothing is an empty field.
TEST(ValueText, FieldsReadTypedTextAndRefuseTheRestInNorwegian)
{
    // The stored type depends on the field: decimal and float fields keep normalised text with a
    // point, integer fields a qint64, date fields a QDate and boolean fields a bool.
    const struct {
        TFieldType type;
        const char* typed;
        QVariant stored;
        const char* refusal; // nullptr: stored
    } cases[] = {
        {TFieldType::ftBCD, "98,75", QStringLiteral("98.75"), nullptr},
        {TFieldType::ftBCD, "1 234,5", QStringLiteral("1234.5"), nullptr},
        {TFieldType::ftBCD, "-", QVariant(), nullptr},
        {TFieldType::ftBCD, "", QVariant(), nullptr},
        {TFieldType::ftBCD, "2a", QVariant(), "Kurs: «2a» er ikke et tall. Skriv tall med desimalkomma, for eksempel 98,75."},
        {TFieldType::ftFloat, "98,75", QStringLiteral("98.75"), nullptr},
        {TFieldType::ftInteger, "12", qint64(12), nullptr},
        {TFieldType::ftInteger, "2,5", QVariant(), "Kurs: «2,5» er ikke et helt tall."},
        {TFieldType::ftDate, "1.2.2025", QDate(2025, 2, 1), nullptr},
        {TFieldType::ftDate, "32.1.2025", QStringLiteral("32.1.2025"), nullptr}, // kept as typed; refused by the save
        {TFieldType::ftBoolean, "Ja", true, nullptr},
        {TFieldType::ftBoolean, "kanskje", QVariant(), "Kurs: «kanskje» er verken Ja eller Nei."},
    };
    for (const auto& c : cases) {
        // Each case gets a new dataset, so nothing from an earlier one can pass for its result.
        // Fields are declared before Open(), and Append() supplies the record to write into.
        TDataSet ds(nullptr, QStringLiteral("memTest"));
        // The label differs from the field name on purpose of the check: the messages must begin
        // with Kurs, not Verdi.
        ds.DeclareField(QStringLiteral("Verdi"), c.type)->DisplayLabel = QStringLiteral("Kurs");
        ds.Open();
        ds.Append();
        TField* f = ds.FieldByName(QStringLiteral("Verdi"));
        try {
            f->SetValue(QString::fromUtf8(c.typed));
            // Reached only when SetValue() did not throw, so a text that should have been refused
            // fails here.
            EXPECT_EQ(c.refusal, nullptr) << c.typed;
            EXPECT_EQ(f->Value(), c.stored) << c.typed;
        } catch (const Exception& e) {
            // No message reads "(stored)", so a text that should have been stored fails here and
            // shows the message it got. The field must also be left empty, with nothing of the
            // refused text in it.
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.refusal ? c.refusal : "(stored)")) << c.typed;
            EXPECT_TRUE(f->IsNull());
        }
    }
}

// A date kept as typed that is no date never reaches SQL: the save refuses it with the others.
TEST(ValueText, TheSaveRefusesDatesThatAreNone)
{
    TDataSet ds(nullptr, QStringLiteral("memTest"));
    ds.DeclareField(QStringLiteral("Fra"), TFieldType::ftDate)->DisplayLabel = QStringLiteral("Fra");
    ds.DeclareField(QStringLiteral("Til"), TFieldType::ftDate)->DisplayLabel = QStringLiteral("Til");
    ds.Open();
    ds.Append();
    // Both calls stand outside the try block: SetValue() must accept even the impossible date,
    // since refusing it is left to Post().
    ds.FieldByName(QStringLiteral("Fra"))->SetValue(QStringLiteral("32.1.2025"));
    ds.FieldByName(QStringLiteral("Til"))->SetValue(QStringLiteral("1.2"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Fra"))->DisplayText(), QStringLiteral("32.1.2025")); // shown as typed
    try {
        ds.Post();
        ADD_FAILURE() << "saved";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Fra: «32.1.2025» er ikke en dato. Skriv datoen som dd.mm.åååå."));
    }
    // A refused save leaves the record being inserted, so correcting the one field and calling
    // Post() again is enough.
    EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
    ds.FieldByName(QStringLiteral("Fra"))->SetValue(QStringLiteral("31.1.2025"));
    ds.Post();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Fra"))->Value(), QVariant(QDate(2025, 1, 31)));
    // 1.2 was typed without a year and takes the current one, so only the day is compared.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Til"))->Value().toDate().day(), 1);
}

} // namespace
