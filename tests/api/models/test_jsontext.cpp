// Exact JSON texts of the models: escaping, doubles, dates, nullables, lists, key case, the
// service's misspelt names, Base64 lines and the errors of unreadable answers.
#include "api/models/distributionmodels.h"
#include "api/models/longrunningtaskmodels.h"
#include "api/models/productitemoffermodels.h"
#include "api/models/productmodels.h"
#include "api/models/productorderdeliverymodels.h"
#include "api/models/productordermodels.h"
#include "api/models/productorderoperationmodels.h"
#include "api/models/routes.h"
#include "api/models/smsmodels.h"
#include "api/models/statusmodels.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using ostrel::api::DeserializeText;

// Readable failure output for texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Reads the text into a new TModel and writes it out again, so a difference between input and
// output shows what reading dropped, converted or filled in. Errors of either step pass to the
// caller. Each instantiation has the same signature, which lets the case tables below hold plain
// function pointers to it for models of different types.
template <class TModel>
QByteArray Reserialize(const QByteArray& text)
{
    return DeserializeText<TModel>(text)->Serialize();
}

// TError is named by the caller and TCall is deduced. Only TError and types derived from it are
// caught; another exception leaves the helper and fails the running test. The message is compared
// in full, so a changed wording breaks the callers.
template <class TError, class TCall>
void ExpectError(TCall call, const QString& message)
{
    try {
        call();
        ADD_FAILURE() << "no error, expected: " << message.toStdString();
    } catch (const TError& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

TEST(ModelText, RequestTextIsAsciiWithLowerCaseUnicodeEscapes)
{
    // As the click-and-collect frame builds it: no order id, empty department and till.
    auto sms = std::make_shared<TapiSmsRequest>();
    sms->SetMessage(QString::fromUtf8("Hei \"Ola\" \\ ø€\n\t\r\b\f") + QChar(1) + QChar(0x7f) + QString::fromUtf8("😀 /"));
    sms->SetPhoneNumber(QStringLiteral("+4791234567"));
    // Setting a null QString still counts as setting the value: the key is written with an empty
    // text. A text that was never set leaves its key out, as the untouched TapiIbanQueryRequest
    // further down shows.
    sms->SetDepartmentId(QString());
    sms->SetCashPointId(QString());
    sms->SetDepartmentEmployeeId(QStringLiteral("01"));
    const std::shared_ptr<IapiSmsRequest> request = sms;
    EXPECT_EQ(request->Serialize(),
              R"({"message":"Hei \"Ola\" \\ \u00f8\u20ac\n\t\r\b\f\u0001\u007f\ud83d\ude00 /","phoneNumber":"+4791234567",)"
              R"("departmentId":"","cashPointId":"","departmentEmployeeId":"01"})");
    // Reading the text back must give the same message, so the escapes are undone without loss,
    // the control characters and the surrogate pair included.
    EXPECT_EQ(DeserializeText<TapiSmsRequest>(request->Serialize())->GetMessage(), sms->GetMessage());
}

// A double and the exact characters expected for it in the JSON text.
struct DoubleCase {
    double value;
    const char* text;
};

class DoubleText : public ::testing::TestWithParam<DoubleCase> {};

// Compares the whole text of a line, not a parsed number, since a parser would take 1E20 and
// 100000000000000000000 for the same value. The line id was never set and is still written, as 0.
TEST_P(DoubleText, HasFifteenSignificantDigitsAndExponentForExtremes)
{
    auto line = std::make_shared<TapiAddDeliveryRequestLine>();
    line->SetDeliveredQuantity(GetParam().value);
    EXPECT_EQ(line->Serialize(), QByteArray(R"({"productOrderLineId":0,"deliveredQuantity":)") + GetParam().text + '}');
}

// The cases sit on both sides of each switch of notation. 999999999999999 has 15 digits and is
// written plainly, 1e15 needs 16 and becomes 1E15; 0.00001 is still plain, 0.000001 becomes 1E-6.
// Exponents carry no plus sign and no leading zeros. Rounding to 15 digits turns 0.1 + 0.2, which
// is stored as slightly more than 0.3, into 0.3, and 123456789012345.6 into 123456789012346.
INSTANTIATE_TEST_SUITE_P(Values, DoubleText,
                         ::testing::Values(DoubleCase{12.5, "12.5"}, DoubleCase{0.1, "0.1"}, DoubleCase{0.1 + 0.2, "0.3"},
                                           DoubleCase{1e20, "1E20"}, DoubleCase{-2.5, "-2.5"}, DoubleCase{0, "0"},
                                           DoubleCase{100, "100"}, DoubleCase{1.0 / 3, "0.333333333333333"},
                                           DoubleCase{2.0 / 3, "0.666666666666667"},
                                           DoubleCase{123456789012345.6, "123456789012346"},
                                           DoubleCase{999999999999999, "999999999999999"}, DoubleCase{1e15, "1E15"},
                                           DoubleCase{1234567890123456789.0, "1.23456789012346E18"},
                                           DoubleCase{0.00001, "0.00001"}, DoubleCase{0.0000123, "0.0000123"},
                                           DoubleCase{0.000001, "1E-6"}, DoubleCase{-1.5e-7, "-1.5E-7"},
                                           DoubleCase{1e300, "1E300"}));

TEST(ModelText, DoubleThatJsonCannotCarryFailsTheRequest)
{
    auto line = std::make_shared<TapiAddDeliveryRequestLine>();
    // JSON has no notation for NaN, so writing must fail, naming the key and the class, before a
    // text that no parser accepts can go out.
    line->SetDeliveredQuantity(std::numeric_limits<double>::quiet_NaN());
    ExpectError<EapiModelError>(
        [&] { line->Serialize(); },
        QStringLiteral("Kan ikke skrive \"deliveredQuantity\" i TapiAddDeliveryRequestLine: verdien er ikke et endelig tall"));
}

TEST(ModelText, DatesAreWrittenAsLocalTimeWithoutZone)
{
    TapiLongRunningTaskLogEntry entry;
    // A date that was never set is written as the zero date, 1899-12-30 at midnight; the key isn't
    // left out.
    EXPECT_EQ(entry.Serialize(), R"({"timestamp":"1899-12-30T00:00:00.000"})");
    // A QDateTime made without a zone is in local time, so its clock reading is written unchanged.
    entry.SetTimestamp(QDateTime(QDate(2025, 7, 3), QTime(14, 5, 9, 120)));
    EXPECT_EQ(entry.Serialize(), R"({"timestamp":"2025-07-03T14:05:09.120"})");
    // 12:00 UTC in January is written as 13:00, so the test needs a local zone that is one hour
    // ahead of UTC in winter. The date cases below also need two hours in summer.
    entry.SetTimestamp(QDateTime(QDate(2025, 1, 3), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(entry.Serialize(), R"({"timestamp":"2025-01-03T13:00:00.000"})");
    // An invalid QDateTime is written like a date that was never set, so clearing a date brings
    // back the zero date.
    entry.SetTimestamp(QDateTime());
    EXPECT_EQ(entry.Serialize(), R"({"timestamp":"1899-12-30T00:00:00.000"})");
}

// One answer text and the date it must give. The member text is pasted into the JSON as it stands:
// date texts bring their own quotes, while null and 42 stand bare.
struct DateCase {
    const char* name;
    const char* member; // the JSON text after "timestamp":, or nullptr for no member
    const char* read;   // the date as written back, or nullptr when the answer fails
};

class DateReading : public ::testing::TestWithParam<DateCase> {};

// Reads one date and compares it as written back, so the zone conversion and the output format are
// checked together. A case without an expected date must raise EapiModelError; it must not fall
// back to the zero date.
TEST_P(DateReading, TakesIsoTextAndConvertsZonesToLocalTime)
{
    const DateCase& c = GetParam();
    // Without a member text the answer is an empty object, which is how an absent key is told
    // apart from a null one: the absent key gives the zero date, null is an error.
    const QByteArray answer = c.member ? QByteArray(R"({"timestamp":)") + c.member + '}' : QByteArray("{}");
    if (!c.read) {
        EXPECT_THROW(DeserializeText<TapiLongRunningTaskLogEntry>(answer), EapiModelError);
        return;
    }
    EXPECT_EQ(Reserialize<TapiLongRunningTaskLogEntry>(answer),
              QByteArray(R"({"timestamp":")") + c.read + "\"}");
}

// Texts with a zone are converted to local time: 09:05:09-03:00 is 12:05:09 UTC and, in July,
// 14:05:09 local. Texts without a zone keep their clock reading, even 02:30 on 2025-03-30, an hour
// that the change to summer time skips. Fractions are cut to milliseconds, .1234567 to .123. A
// time alone must have seconds and lands on the zero date, while a date with a time may leave the
// seconds out.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateReading,
    ::testing::Values(
        DateCase{"local_as_written", R"("2025-07-03T14:05:09.120")", "2025-07-03T14:05:09.120"},
        DateCase{"utc_summer", R"("2025-07-03T12:05:09Z")", "2025-07-03T14:05:09.000"},
        DateCase{"utc_winter_fraction", R"("2025-01-03T12:05:09.5Z")", "2025-01-03T13:05:09.500"},
        // Seven fraction digits make the text longer than 25 characters: still local time.
        DateCase{"long_fraction_offset", R"("2025-07-03T14:05:09.1234567+02:00")", "2025-07-03T14:05:09.123"},
        DateCase{"long_fraction_utc", R"("2025-07-03T12:05:09.1234567Z")", "2025-07-03T14:05:09.123"},
        DateCase{"negative_offset", R"("2025-07-03T09:05:09-03:00")", "2025-07-03T14:05:09.000"},
        DateCase{"date_alone", R"("2025-07-03")", "2025-07-03T00:00:00.000"},
        DateCase{"minutes_only", R"("2025-07-03T14:05")", "2025-07-03T14:05:00.000"},
        DateCase{"summer_time_gap_kept", R"("2025-03-30T02:30:00")", "2025-03-30T02:30:00.000"},
        DateCase{"absent_is_zero_date", nullptr, "1899-12-30T00:00:00.000"},
        DateCase{"null_fails", "null", nullptr}, DateCase{"number_fails", "42", nullptr},
        DateCase{"norwegian_format_fails", R"("03.07.2025")", nullptr},
        DateCase{"no_such_day_fails", R"("2025-02-30")", nullptr},
        DateCase{"hour_25_fails", R"("2025-07-03T25:00:00")", nullptr},
        DateCase{"offset_without_colon_fails", R"("2025-07-03T14:05:09+0200")", nullptr},
        DateCase{"time_alone_on_the_zero_date", R"("14:05:09")", "1899-12-30T14:05:09.000"},
        DateCase{"time_without_seconds_fails", R"("14:05")", nullptr}, DateCase{"empty_fails", R"("")", nullptr}),
    [](const ::testing::TestParamInfo<DateCase>& param) { return std::string(param.param.name); });

// A missing value has two ways out: GetValueOrDefault gives the type's zero or the caller's
// default, and the conversion to the plain type throws ENullableError.
TEST(ModelText, NullableValueRules)
{
    TNullable<qint32> absent;
    EXPECT_FALSE(absent.HasValue());
    EXPECT_EQ(absent.GetValueOrDefault(), 0);
    EXPECT_EQ(absent.GetValueOrDefault(7), 7);
    // The cast to void only drops the result; it is the conversion to qint32 that throws.
    ExpectError<ENullableError>([&] { (void)qint32(absent); },
                                QStringLiteral("Invalid operation, TNullable type has no value"));
    const TNullable<qint32> five = 5;
    EXPECT_TRUE(five.HasValue());
    EXPECT_EQ(qint32(five), 5);
    // A null QString handed to Create is a value like another, so the default "x" isn't used. Only
    // a TNullable that holds nothing falls back to it.
    EXPECT_EQ(TNullable<QString>::Create(QString()).GetValueOrDefault(QStringLiteral("x")), QString());
    // The default for dates is the zero date, not the invalid QDateTime that Qt's own default
    // constructor gives.
    EXPECT_EQ(TNullable<QDateTime>().GetValueOrDefault(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));

    // A text list entry without a value cannot be written.
    TapiProductItemDeleteStatusRequestDto request;
    request.SetProductItemIds(QList<TNullable<QString>>{QStringLiteral("A1"), TNullable<QString>()});
    // The whole request fails, though "A1" alone could have been written. Reading differs: null
    // elements in an answer's list are skipped.
    EXPECT_THROW(request.Serialize(), ENullableError);
}

// An answer, the text expected after one round of reading and writing, and the Reserialize
// instantiation that picks the model.
struct TextCase {
    const char* name;
    QByteArray (*reserialize)(const QByteArray&);
    const char* answer;
    const char* written;
};

class AnswerText : public ::testing::TestWithParam<TextCase> {};

// Checks reading through the text written back, so one comparison covers the values, the order of
// the keys and which keys are left out.
TEST_P(AnswerText, IsReadAndWrittenBack)
{
    EXPECT_EQ(GetParam().reserialize(GetParam().answer), QByteArray(GetParam().written));
}

// Integers are read leniently. The number 4294967338 is 2^32 + 42 and keeps its low 32 bits, 42,
// but the same digits as text give 0, as do "abc", null and 12.5. The enumeration keeps 8 bits, so
// 257 becomes 1. Null elements drop out of lists. An empty list is still written as [], while a
// missing one leaves its key out, so the two states must stay distinct in the model.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerText,
    ::testing::Values(
        TextCase{"key_case_ignored_unknown_members_dropped", &Reserialize<TapiStatusDto>,
                 R"({"ISAVAILABLE":true,"IsOstrelUser":true,"posinternalcustomerid":4,"unknown":{"x":1}})",
                 R"({"isAvailable":true,"isPosAuthenticated":false,"isOstrelUser":true,"posInternalCustomerId":4})"},
        TextCase{"exact_key_wins_over_other_case", &Reserialize<TapiStatusDto>,
                 R"({"IsAvailable":false,"isAvailable":true})",
                 R"({"isAvailable":true,"isPosAuthenticated":false,"isOstrelUser":false})"},
        TextCase{"null_nested_models_stay_unassigned", &Reserialize<TapiStatusDto>, R"({"settings":null})",
                 R"({"isAvailable":false,"isPosAuthenticated":false,"isOstrelUser":false})"},
        TextCase{"integer_from_text", &Reserialize<TapiSmsTemplateDto>, R"({"id":"42"})", R"({"id":42,"active":false})"},
        TextCase{"integer_from_bad_text", &Reserialize<TapiSmsTemplateDto>, R"({"id":"abc"})", R"({"id":0,"active":false})"},
        TextCase{"integer_from_text_too_large", &Reserialize<TapiSmsTemplateDto>, R"({"id":"4294967338"})",
                 R"({"id":0,"active":false})"},
        TextCase{"integer_from_null", &Reserialize<TapiSmsTemplateDto>, R"({"id":null})", R"({"id":0,"active":false})"},
        TextCase{"integer_from_whole_float", &Reserialize<TapiSmsTemplateDto>, R"({"id":12.0})", R"({"id":12,"active":false})"},
        TextCase{"integer_from_fraction", &Reserialize<TapiSmsTemplateDto>, R"({"id":12.5})", R"({"id":0,"active":false})"},
        TextCase{"integer_keeps_low_32_bits", &Reserialize<TapiSmsTemplateDto>, R"({"id":4294967338})",
                 R"({"id":42,"active":false})"},
        TextCase{"enumeration_keeps_low_8_bits", &Reserialize<TapiCreateCustomReplenishmentOrderValidationEvent>,
                 R"({"eventType":257,"productItemId":null})", R"({"eventType":1})"},
        TextCase{"text_from_numbers_and_flags", &Reserialize<TapiProductOrderHistoryDto>,
                 R"({"historyType":12.5,"user":42,"description":true})",
                 R"({"id":0,"orderId":0,"historyType":"12.5","user":"42","description":"true"})"},
        TextCase{"preset_version_kept_when_absent_or_null", &Reserialize<TapiProductItemDto>, R"({"dtoVersion":null})",
                 R"({"dtoVersion":0})"},
        TextCase{"version_replaced_when_given", &Reserialize<TapiProductItemDto>, R"({"name":"x","dtoVersion":3})",
                 R"({"name":"x","dtoVersion":3})"},
        TextCase{"null_list_elements_skipped", &Reserialize<TapiProductItemDeleteStatusRequestDto>,
                 R"({"productItemIds":["A1",null,"B2"]})", R"({"productItemIds":["A1","B2"]})"},
        TextCase{"null_integer_elements_skipped", &Reserialize<TapiCreateCustomReplenishmentOrderResponse>,
                 R"({"purchaseOrderIds":[5,null,7]})", R"({"purchaseOrderIds":[5,7]})"},
        TextCase{"null_model_elements_skipped", &Reserialize<TapiProductOrderDeliveryCandidate>,
                 R"({"history":[null,{"id":3}],"order":null})",
                 R"({"history":[{"id":3,"orderId":0}],"orderId":0,"orderStatus":0,"parcelCount":0})"},
        TextCase{"date_list_elements", &Reserialize<TapiDistributionForecastRequest>,
                 R"({"forecastDates":["2025-07-03T12:00:00Z",null]})",
                 R"({"fromDepartmentCustomerId":0,"forecastDates":["2025-07-03T14:00:00.000"]})"},
        TextCase{"empty_list_stays_assigned", &Reserialize<TapiProductOrderQueryResponse>, R"({"orders":[]})",
                 R"({"orders":[]})"},
        TextCase{"missing_list_stays_unassigned", &Reserialize<TapiProductOrderQueryResponse>, R"({})", R"({})"},
        TextCase{"reasons_kept_as_empty_object", &Reserialize<TapiDistributionGetReassonsResult>,
                 R"({"reasons":{"a":1,"b":[2]}})", R"({"reasons":{}})"},
        TextCase{"null_reasons_left_out", &Reserialize<TapiDistributionGetReassonsResult>, R"({"reasons":null})", R"({})"},
        TextCase{"empty_answer_model_reads_anything", &Reserialize<TapiProductOrderSetDeliveredResponse>,
                 R"({"x":[1,2]})", R"({})"},
        TextCase{"null_text_is_an_empty_model", &Reserialize<TapiSmsResponse>, "null", R"({})"}),
    [](const ::testing::TestParamInfo<TextCase>& param) { return std::string(param.param.name); });

TEST(ModelText, ServiceSpellingsOfKeysAndNamesAreKept)
{
    // The price category is spelt without the g; the English spelling is an unknown member.
    const auto offer = DeserializeText<TapiProductItemOfferDto>(R"({"priceCategoryId":7,"priceCateoryId":3})");
    // With both spellings in the answer, 3 shows that the value came from the service's own key
    // and not from the English one.
    EXPECT_EQ(offer->GetPriceCateoryId(), 3);
    EXPECT_TRUE(offer->Serialize().contains(R"("priceCateoryId":3,)"));
    // With the English spelling alone the property keeps its 0, so correcting the key in the model
    // would lose the value the service sends.
    EXPECT_EQ(DeserializeText<TapiProductItemOfferDto>(R"({"priceCategoryId":7})")->GetPriceCateoryId(), 0);

    // VATNo travels as "vATNo"; an answer that spells it vatNo fills it too.
    const auto customer = DeserializeText<TapiCustomerDto>(R"({"vatNo":"NO999"})");
    EXPECT_EQ(customer->GetVATNo().Value(), QStringLiteral("NO999"));
    // The key is written as vATNo whichever case the answer used, because the name comes from the
    // model and not from the text read.
    EXPECT_TRUE(customer->Serialize().contains(R"("vATNo":"NO999")"));

    TapiIbanQueryRequest iban;
    // A nullable text that was never set leaves its key out, so an untouched request is an empty
    // object.
    EXPECT_EQ(iban.Serialize(), "{}");
    iban.SetbankAccount(QStringLiteral("15030012345"));
    EXPECT_EQ(iban.Serialize(), R"({"bankAccount":"15030012345"})");

    using namespace ostrel::api::routes;
    // The spelling is part of the address that is called, so correcting it would ask for another
    // path.
    EXPECT_EQ(DistributionCancelForceast.Path(), QStringLiteral("Distribution/CancelForceast"));
    EXPECT_EQ(DistributionCancelForceastNext.Path(), QStringLiteral("Distribution/CancelForceastNext"));
    EXPECT_EQ(ProductOrderPaymentUpdated.Method, ostrel::api::Verb::Put);
    // Checked when the test is compiled: a route tied to another answer type breaks the build, not
    // a test run.
    static_assert(std::is_same_v<decltype(DistributionGetReasons)::Answer, TapiDistributionGetReassonsResult>);
    static_assert(std::is_same_v<decltype(DistributionDownloadForecastResult)::Answer, TapiFileResult>);
}

// Builds an order with one line, a customer and one package, and sets no version itself. Each new
// model must bring its own dtoVersion, also when it is nested or in a list.
TEST(ModelText, NewRequestsCarryTheirSchemaVersionsDownTheTree)
{
    auto order = std::make_shared<TapiProductOrderDto>();
    order->SetOrderLines(QList<std::shared_ptr<IapiProductOrderLineDto>>{std::make_shared<TapiProductOrderLineDto>()});
    order->SetCustomer(std::make_shared<TapiCustomerDto>());
    order->SetShippingPackages(QList<std::shared_ptr<IapiShippingPackageDto>>{std::make_shared<TapiShippingPackageDto>()});
    const QByteArray text = order->Serialize();
    // The versions are looked up in the parsed object, so this part doesn't depend on where the
    // keys stand in the text.
    const QJsonObject json = ostrel::api::ParseJsonObject(text);
    EXPECT_EQ(json[QLatin1StringView("dtoVersion")].toInt(), 5);
    EXPECT_EQ(json[QLatin1StringView("orderLines")][0][QLatin1StringView("dtoVersion")].toInt(), 1);
    EXPECT_EQ(json[QLatin1StringView("customer")][QLatin1StringView("dtoVersion")].toInt(), 2);
    // toInt also gives 0 for a missing key, so this line alone doesn't show that the package
    // writes its version.
    EXPECT_EQ(json[QLatin1StringView("shippingPackages")][0][QLatin1StringView("dtoVersion")].toInt(), 0);
    // A list that was never assigned has no key at all, unlike an assigned empty one.
    EXPECT_FALSE(json.contains(QLatin1StringView("addresses")));
    // Pins the start of the text itself: plain integers are written even when 0, and in a fixed
    // order that a parsed object wouldn't show.
    EXPECT_TRUE(text.startsWith(R"({"id":0,"customerId":0,"statusId":0,"typeId":0,"typeExId":0,"customerFromId":0,)"));
}

TEST(ModelText, SignatureTravelsAsBase64InLinesOf76)
{
    // Cuts the raw value of signatureJpg out of the request, with its JSON escapes left in place,
    // so a line break appears as the four characters \r\n. The 16 is the length of the key with
    // its quotes, the colon and the opening quote. Base64 contains no quote, so the next one ends
    // the value. A missing key gives an empty result.
    auto text = [](int bytes) {
        TapiAddDeliveryRequest request;
        request.SetSignatureJpg(QByteArray(bytes, '\xff'));
        const QByteArray json = request.Serialize();
        const qsizetype start = json.indexOf(R"("signatureJpg":")");
        return start < 0 ? QByteArray() : json.mid(start + 16, json.indexOf('"', start + 16) - start - 16);
    };
    EXPECT_EQ(text(0), QByteArray()); // an empty picture sends no key
    // Two bytes of ones are 16 bits: two full groups of six give // and the last four bits, padded
    // to 111100, give 8. One equals sign fills the group.
    EXPECT_EQ(text(2), "//8=");
    // 57 bytes make exactly 76 characters, and a full line gets its break even when nothing
    // follows it.
    EXPECT_EQ(text(57), QByteArray(76, '/') + "\\r\\n");
    // 100 bytes make 136 characters: a full line of 76 from 57 bytes, then 60 from the other 43.
    // Of these, 42 bytes give 56 slashes and the last byte gives /w==. The shorter last line gets
    // no break.
    EXPECT_EQ(text(100), QByteArray(76, '/') + "\\r\\n" + QByteArray(56, '/') + "/w==");

    // Line breaks and spaces are skipped when read; null or no key keeps what the model had.
    const auto read = DeserializeText<TapiAddDeliveryRequest>(R"({"signatureJpg":"//\r\n// /w=="})");
    // Without the break and the spaces the text is /////w==, which is four bytes of 0xFF.
    EXPECT_EQ(read->GetSignatureJpg(), QByteArray(4, '\xff'));
    // Load works on the model as it is and doesn't reset it first, so null leaves the signature
    // from the earlier read in place.
    read->Load(ostrel::api::ParseJsonObject(R"({"signatureJpg":null})"));
    EXPECT_EQ(read->GetSignatureJpg(), QByteArray(4, '\xff'));
}

// An answer that must fail and the full message expected, as UTF-8, since the messages may hold
// letters outside ASCII.
struct FailureCase {
    const char* name;
    QByteArray (*reserialize)(const QByteArray&);
    const char* answer;
    const char* message;
};

class UnreadableAnswer : public ::testing::TestWithParam<FailureCase> {};

// The message must name the key and the class where reading stopped, and that is the innermost
// model: a bad stockLevelFactor inside a status answer is reported for TapiDepartmentDto, not for
// TapiStatusDto. Answers that aren't a JSON object fail before a model is involved, so their
// messages name neither.
TEST_P(UnreadableAnswer, FailsWithTheKeyAndClass)
{
    // The lambda needs no capture because GetParam is a static member of the parameterized test.
    ExpectError<EapiModelError>([] { GetParam().reserialize(GetParam().answer); }, QString::fromUtf8(GetParam().message));
}

// Marks where the lenient reading ends. Null is an error for a boolean and for a plain date,
// though an integer takes it as 0 and a nested model stays unassigned. A number given as text is
// refused for doubles but accepted for integers. In the last case the position 16 is the length of
// the whole text, the point where the value is missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableAnswer,
    ::testing::Values(
        FailureCase{"boolean_null", &Reserialize<TapiStatusDto>, R"({"isAvailable":null,"isOstrelUser":true})",
                    R"(Kan ikke lese "isAvailable" i TapiStatusDto: verdien er ikke true eller false)"},
        FailureCase{"double_as_text", &Reserialize<TapiAddDeliveryRequestLine>, R"({"deliveredQuantity":"1.5"})",
                    R"(Kan ikke lese "deliveredQuantity" i TapiAddDeliveryRequestLine: verdien er ikke et tall)"},
        FailureCase{"nested_not_object", &Reserialize<TapiStatusDto>, R"({"settings":[1]})",
                    R"(Kan ikke lese "settings" i TapiStatusDto: verdien er ikke et JSON-objekt)"},
        FailureCase{"fault_inside_nested_model", &Reserialize<TapiStatusDto>, R"({"department":{"stockLevelFactor":true}})",
                    R"(Kan ikke lese "stockLevelFactor" i TapiDepartmentDto: verdien er ikke et tall)"},
        FailureCase{"list_not_array", &Reserialize<TapiProductItemDeleteStatusRequestDto>, R"({"productItemIds":"A1"})",
                    R"(Kan ikke lese "productItemIds" i TapiProductItemDeleteStatusRequestDto: verdien er ikke en JSON-liste)"},
        FailureCase{"list_element_not_object", &Reserialize<TapiSmsTemplateQueryResponse>, R"({"smsTemplates":[1]})",
                    R"(Kan ikke lese "smsTemplates" i TapiSmsTemplateQueryResponse: verdien er ikke et JSON-objekt)"},
        FailureCase{"plain_date_null", &Reserialize<TapiProductOrderPaymentDto>, R"({"inserted":null})",
                    R"(Kan ikke lese "inserted" i TapiProductOrderPaymentDto: verdien er ikke en dato)"},
        FailureCase{"date_text", &Reserialize<TapiProductOrderPaymentDto>, R"({"inserted":"i går"})",
                    R"(Kan ikke lese "inserted" i TapiProductOrderPaymentDto: "i går" er ikke en dato)"},
        FailureCase{"not_an_object", &Reserialize<TapiSmsResponse>, "[1]", "JSON-teksten er ikke et objekt"},
        FailureCase{"not_json", &Reserialize<TapiSmsResponse>, R"({"errorMessage":)",
                    "Ugyldig JSON ved tegn 16: unterminated object"}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

// The data object of orders and order lines goes out as the very text that came in: key
// order, every digit of a number and the escapes as written (characters above 126 become
// \u escapes, as all model text is ASCII).
struct DataTextCase {
    const char* name;
    QByteArray (*reserialize)(const QByteArray&);
    // A whole answer; the data objects may stand at different depths in it.
    const char* body;
    std::vector<const char*> written; // each data text in the written order
};

// Runs each case with its own model, since the data object can belong to an order, to its lines or
// to orders nested in another answer.
class OrderDataText : public ::testing::TestWithParam<DataTextCase> {};

// Looks for each expected data text after the end of the one before, so both the content and the
// order must match. The final count then shows that no data key was written beyond those expected.
TEST_P(OrderDataText, PassesThroughExactly)
{
    const QByteArray written = GetParam().reserialize(GetParam().body);
    qsizetype from = 0;
    qsizetype members = 0;
    for (const char* text : GetParam().written) {
        // Counts the member itself and the data keys inside its text.
        // {"o":2E0,"p":{"data":{"x":1}}} adds 2, so the case with orders and lines expects 6 in
        // all from its five texts.
        members += 1 + QByteArray(text).count(R"("data":)");
        const QByteArray member = QByteArray(R"("data":)") + text;
        const qsizetype at = written.indexOf(member, from);
        ASSERT_GE(at, 0) << member.toStdString() << " not after " << from << " in " << written.toStdString();
        // Going on behind the whole member keeps a data key nested in this text from being taken
        // for the next member.
        from = at + member.size();
    }
    // Fails if an order or line that came without data, such as the line with id 2, were written
    // with a data key.
    EXPECT_EQ(written.count(R"("data":)"), members) << written.toStdString();
}

// Each case holds something a parsed object would lose: the order of the keys, 9007199254740993,
// which is 2^53 + 1 and has no exact double, or the zeros in 1.50E+300. Braces and escaped quotes
// inside texts show that the end of the object isn't found by counting brackets alone. Spaces
// inside the object are kept. In the case with orders and lines the second order has its lines
// before its data, yet its data is expected first, since the model sets the order of its own keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderDataText,
    ::testing::Values(
        DataTextCase{"unsorted_keys", &Reserialize<TapiProductOrderDto>, R"({"id":7,"data":{"b":1,"a":2,"C":{"z":0,"y":[3,1]}}})",
                     {R"({"b":1,"a":2,"C":{"z":0,"y":[3,1]}})"}},
        DataTextCase{"big_integer", &Reserialize<TapiProductOrderDto>, R"({"data":{"n":12345678901234567890,"m":-9007199254740993}})",
                     {R"({"n":12345678901234567890,"m":-9007199254740993})"}},
        DataTextCase{"long_decimals", &Reserialize<TapiProductOrderDto>,
                     R"({"data":{"x":0.1000000000000000055,"y":1.50E+300,"z":100.0}})",
                     {R"({"x":0.1000000000000000055,"y":1.50E+300,"z":100.0})"}},
        DataTextCase{"unicode_escapes", &Reserialize<TapiProductOrderDto>,
                     R"({"data":{"t":"\u00E6\ud83d\ude00 \"}{\\","k\u00e5":"\/","{":"]"}})",
                     {R"({"t":"\u00E6\ud83d\ude00 \"}{\\","k\u00e5":"\/","{":"]"})"}},
        DataTextCase{"plain_utf8_becomes_escapes", &Reserialize<TapiProductOrderDto>, "{\"data\":{\"n\":\"bl\xc3\xa5 \xe2\x82\xac\"}}",
                     {R"({"n":"bl\u00e5 \u20ac"})"}},
        DataTextCase{"spaces_kept_and_key_case_blind", &Reserialize<TapiProductOrderDto>, "{ \"Data\" : { \"a\" : [ 1 , 2 ] } }",
                     {R"({ "a" : [ 1 , 2 ] })"}},
        DataTextCase{"orders_and_lines_each_their_own", &Reserialize<TapiProductOrderQueryResponse>,
                     R"({"orders":[null,{"id":1,"data":{"o":1.10},"orderLines":[{"data":{"l":"a","k":1}},{"id":2},)"
                     R"({"data":{"l":"b"}}]},{"id":2,"orderLines":[{"data":{}}],"data":{"o":2E0,"p":{"data":{"x":1}}}}]})",
                     {R"({"o":1.10})", R"({"l":"a","k":1})", R"({"l":"b"})", R"({"o":2E0,"p":{"data":{"x":1}}})",
                      R"({})"}},
        DataTextCase{"nested_order_in_a_model", &Reserialize<TapiCreateCustomReplenishmentOrderResponse>,
                     R"({"orders":[{"data":{"b":2,"a":1}}],"purchaseOrderIds":[1]})", {R"({"b":2,"a":1})"}}),
    [](const ::testing::TestParamInfo<DataTextCase>& param) { return std::string(param.param.name); });

TEST(OrderDataTextOutsideABody, IsWrittenFromTheObject)
{
    // Built in code, or loaded from a parsed object, the data object has no source text.
    auto order = std::make_shared<TapiProductOrderDto>();
    // QJsonObject keeps its keys sorted, so b, inserted first, is written after a.
    order->SetData(QJsonObject{{QStringLiteral("b"), 1}, {QStringLiteral("a"), 2}});
    EXPECT_TRUE(order->Serialize().contains(R"("data":{"a":2,"b":1})"));
    const QByteArray body = R"({"data":{"b":1,"a":0.5}})";
    // Load gets the parsed object and never sees the body, so the keys come out sorted although
    // the body has b first. It also replaces the data set above.
    order->Load(ostrel::api::ParseJsonObject(body));
    EXPECT_TRUE(order->Serialize().contains(R"("data":{"a":0.5,"b":1})"));
    // Read from a body, the object is still there to read.
    const auto read = DeserializeText<TapiProductOrderDto>(body);
    // Keeping the source text for writing doesn't replace the parsed object, so callers can still
    // look up single values.
    EXPECT_EQ(read->GetData()->Object().value(QStringLiteral("a")).toDouble(), 0.5);
}

} // namespace
