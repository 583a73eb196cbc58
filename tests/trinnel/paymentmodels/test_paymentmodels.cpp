// The payment models: every class driven by its property table, then each family's edge
// cases as a table of answer texts and what the model writes back.
#include "trinnel/paymentmodels/klarnacreateordermodels.h"
#include "trinnel/paymentmodels/klarnamodels.h"
#include "trinnel/paymentmodels/netseasymodels.h"
#include "trinnel/paymentmodels/paymentrules.h"
#include "trinnel/paymentmodels/vippsmodels.h"

#include "../../support/modeltexts.h"

#include <QSet>
#include <gtest/gtest.h>

using ostrel::api::DeserializeText;
using ostrel::api::ModelInfo;
using ostrel::api::ParseJsonObject;

namespace {

using InfoFunction = const ModelInfo& (*)();

// Each of the four model-list macros applies this one to its names and so yields entries of the
// form &TapiName::Info, comma included. A model added to one of those lists is taken up by the
// three table-driven tests below without a change here.
#define OSTREL_TEST_INFO(Name) &Tapi##Name::Info,
// Holds the functions and not their results, so filling the array does not call Info() during
// static initialisation, when the order between source files is not fixed.
const InfoFunction kPaymentModels[] = {
    OSTREL_PAY_VIPPS_MODELS(OSTREL_TEST_INFO)
    OSTREL_PAY_NETS_EASY_MODELS(OSTREL_TEST_INFO)
    OSTREL_PAY_KLARNA_MODELS(OSTREL_TEST_INFO)
    OSTREL_PAY_KLARNA_CREATE_ORDER_MODELS(OSTREL_TEST_INFO)
};
#undef OSTREL_TEST_INFO

// Deep enough for the longest chain: the create-order answer down to the address of the
// selected shipping option's pick-up location.
constexpr int kNesting = 6;

// The tests of this class see a model only through its ModelInfo: the property table says what to
// expect, and Create() makes the object behind the common interface. They run for each entry of
// kPaymentModels and need no knowledge of the single class.
class EveryPaymentModel : public ::testing::TestWithParam<InfoFunction> {};

// Every member at every level is read into its own field and written back from it, and
// what Serialize gives loads into an equal model.
TEST_P(EveryPaymentModel, ReadsAFilledAnswerAndWritesTheSameText)
{
    const ModelInfo& info = GetParam()();
    // A model that carried other rules than the payment ones would be read and written by other
    // conventions than those the case tables below spell out.
    EXPECT_EQ(info.Rules, ostrel::api::ModelRules::Payment);
    // The text is built from the property table and the models nested in it, down to kNesting
    // levels, so it serves both as input and as expected output.
    const QByteArray text = ostrel::test::FilledModelText(info, kNesting);
    const std::shared_ptr<IapiModel> model = info.Create();
    model->Load(ParseJsonObject(text));
    // Compared byte for byte, so a member that is left out, written under another key or written
    // in another place shows up as a difference.
    EXPECT_EQ(model->Serialize(), text);

    const std::shared_ptr<IapiModel> again = info.Create();
    // Loads what the first model wrote instead of the input, so the output itself is shown to be
    // readable by the same class.
    again->Load(ParseJsonObject(model->Serialize()));
    EXPECT_EQ(again->Serialize(), text);
}

TEST_P(EveryPaymentModel, NewModelWritesItsPlainMembersAtZeroAndNothingElse)
{
    const ModelInfo& info = GetParam()();
    const QByteArray fresh = info.Create()->Serialize();
    // The helper works out from the table which members a new model writes. The cases further down
    // show the two kinds: TapiVippsCaptureResponseDTO writes {"statusCode":0}, while
    // TapiVippsErrorModel, whose members are optional, writes {}.
    EXPECT_EQ(fresh, ostrel::test::FreshModelText(info));

    const std::shared_ptr<IapiModel> reread = info.Create();
    // Load fails when a required date-time is missing, so this read passes only if a new model
    // writes such a member in a form it can read back.
    reread->Load(ParseJsonObject(fresh));
    EXPECT_EQ(reread->Serialize(), fresh);
}

// Members are found without regard to case, so two keys of one class must differ in more
// than case; and a reserved word's property travels under the bare word.
TEST_P(EveryPaymentModel, KeysDifferInMoreThanCase)
{
    const ModelInfo& info = GetParam()();
    // Collects the lower-cased keys seen so far. With statusCode in the set, a second property
    // keyed StatusCode would be reported, because the two could not be told apart in an answer.
    QSet<QString> keys;
    for (const ostrel::api::PropertyInfo& p : info.Properties) {
        const QString key = QString(p.Key).toLower();
        EXPECT_FALSE(keys.contains(key)) << p.Key.data();
        keys.insert(key);
        // Holds the key in the table against the one the helper derives for the property, which
        // covers the reserved words as well.
        EXPECT_EQ(QByteArray(p.Key.data(), p.Key.size()), ostrel::test::ModelKeyOf(info, p));
    }
}

INSTANTIATE_TEST_SUITE_P(Models, EveryPaymentModel, ::testing::ValuesIn(kPaymentModels),
                         [](const ::testing::TestParamInfo<InfoFunction>& param) {
                             // GoogleTest takes this as the last part of the test name, so the
                             // class names have to be unique and made of letters, digits and
                             // underscores.
                             return std::string(param.param().ClassName.data(), param.param().ClassName.size());
                         });

// Reads a text and writes the model back. Instantiated for a model it has the plain signature
// QByteArray(const QByteArray&), so one table can hold cases of many classes as function pointers.
// What the reading throws passes through to the test.
template <class TModel>
QByteArray Reserialize(const QByteArray& text)
{
    // Keys match without regard to case and the last one in the text wins, not the one spelled
    // exactly: statusCode 500, STATUSCODE 404 and statusCode 200 end in 200. The same holds inside
    // nested models and list elements: a paymentId sent as B, A and C under three spellings ends
    // in C.
    return DeserializeText<TModel>(text)->Serialize();
}

// Has the signature of Reserialize and ignores its argument, so that a freshly made model can
// stand in the same tables; the answer of such a case plays no part.
template <class TModel>
QByteArray WriteNew(const QByteArray&)
{
    return TModel().Serialize();
}

// An answer text, read by one model and written back; written nullptr: Load fails.
struct TextCase {
    // Becomes the end of the test name through CaseName, hence letters, digits and underscores. It
    // has to be unique within one instantiation, while Klarna and KlarnaCreateOrder can both have
    // new_line_writes_its_amounts.
    const char* name;
    QByteArray (*reserialize)(const QByteArray&);
    // How strictly a value is read depends on the kind of member. A plain integer takes 42 from
    // the text "42" and falls back to 0 on 4.5, true, null or "OK". A text member takes the number
    // 1.5 as "1.5" and an object or array as empty text. A date-time that is not ISO, a nested
    // model that is not an object and a list that is not an array make the reading fail.
    const char* answer;
    // Null is handled by place: an optional member or a nested model given null is left out when
    // written, a plain integer is written as 0, a null list element is dropped, and a required
    // date-time given null makes the reading fail. An empty list is kept as [], while a missing or
    // null list is not written at all.
    const char* written;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of TextCase. Without it a failure would show the case as raw bytes instead of its name.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

// Five instantiations share this class. Their prefixes keep the case names apart, and the tables
// differ in the models they cover, not in how a case is run.
class PaymentText : public ::testing::TestWithParam<TextCase> {};

TEST_P(PaymentText, IsReadAndWrittenBack)
{
    const TextCase& c = GetParam();
    // Tested before the comparison, since a case that must fail has no text to compare and the
    // exception would otherwise escape from the call below.
    if (!c.written) {
        EXPECT_THROW(c.reserialize(c.answer), EapiModelError);
        return;
    }
    // The comparison is on the exact text, so the order of members, the zeros of plain members and
    // the milliseconds of a date-time count: 2024-03-05T14:07:09.12 is written back with .120. A
    // date-time with an offset is written as local time without one: 14:07:09+02:00 is 12:07:09
    // UTC and gives 13:07:09 at UTC+1, so the cases with an offset expect the tests to run in such
    // a zone.
    EXPECT_EQ(c.reserialize(c.answer), QByteArray(c.written));
}

std::string CaseName(const ::testing::TestParamInfo<TextCase>& param)
{
    return param.param.name;
}

// The shared rules of the payment models, where they differ from the REST API's own.
INSTANTIATE_TEST_SUITE_P(
    Conventions, PaymentText,
    ::testing::Values(
        TextCase{"new_envelope_writes_status_alone", &WriteNew<TapiVippsCaptureResponseDTO>, "", R"({"statusCode":0})"},
        TextCase{"new_all_optional_model_writes_nothing", &WriteNew<TapiVippsErrorModel>, "", "{}"},
        TextCase{"null_answer_keeps_the_defaults", &Reserialize<TapiVippsCaptureResponseDTO>, "null",
                 R"({"statusCode":0})"},
        TextCase{"response_null_left_unassigned", &Reserialize<TapiVippsCaptureResponseDTO>,
                 R"({"statusCode":200,"response":null})", R"({"statusCode":200})"},
        TextCase{"error_empty_array_is_an_empty_list", &Reserialize<TapiVippsCaptureResponseDTO>,
                 R"({"statusCode":400,"error":[]})", R"({"statusCode":400,"error":[]})"},
        TextCase{"null_list_element_skipped", &Reserialize<TapiVippsCaptureResponseDTO>,
                 R"({"statusCode":400,"error":[null,{"errorMessage":"Ugyldig"}]})",
                 R"({"statusCode":400,"error":[{"errorMessage":"Ugyldig"}]})"},
        TextCase{"optional_null_is_left_out", &Reserialize<TapiVippsErrorModel>,
                 R"({"errorCode":null,"errorGroup":"Payment"})", R"({"errorGroup":"Payment"})"},
        TextCase{"key_in_other_case", &Reserialize<TapiVippsCaptureResponseDTO>, R"({"StatusCode":402})",
                 R"({"statusCode":402})"},
        TextCase{"later_of_two_cases_wins", &Reserialize<TapiVippsCaptureResponseDTO>,
                 R"({"statusCode":200,"StatusCode":500})", R"({"statusCode":500})"},
        TextCase{"later_exact_case_wins", &Reserialize<TapiVippsCaptureResponseDTO>,
                 R"({"StatusCode":500,"statusCode":200})", R"({"statusCode":200})"},
        TextCase{"later_of_the_same_key_wins", &Reserialize<TapiVippsCaptureResponseDTO>,
                 R"({"statusCode":500,"STATUSCODE":404,"statusCode":200})", R"({"statusCode":200})"},
        TextCase{"later_of_two_cases_in_a_nested_model", &Reserialize<TapiNetsEasyGetPaymentResponseDTO>,
                 R"({"payment":{"created":"2024-03-05T14:07:09","PaymentID":"B","paymentId":"A","PAYMENTID":"C"}})",
                 R"({"statusCode":0,"payment":{"created":"2024-03-05T14:07:09.000","paymentId":"C"}})"},
        TextCase{"later_of_two_cases_in_a_list_element", &Reserialize<TapiNetsEasyGetPaymentResponseDTO>,
                 R"({"payment":{"created":"2024-03-05T14:07:09","charges":[{"chargeId":"1","created":)"
                 R"("2024-03-05T14:07:09"},{"chargeId":"A","amount":7,"Amount":5,"created":"2024-03-05T14:07:09"}]}})",
                 R"({"statusCode":0,"payment":{"created":"2024-03-05T14:07:09.000","charges":[{"chargeId":"1",)"
                 R"("amount":0,"created":"2024-03-05T14:07:09.000"},{"chargeId":"A","amount":5,)"
                 R"("created":"2024-03-05T14:07:09.000"}]}})"},
        TextCase{"later_of_two_nested_objects", &Reserialize<TapiNetsEasyGetPaymentResponseDTO>,
                 R"({"payment":{"created":"2024-03-05T14:07:09","paymentId":"A"},)"
                 R"("Payment":{"created":"2024-03-06T10:00:00","paymentId":"B"}})",
                 R"({"statusCode":0,"payment":{"created":"2024-03-06T10:00:00.000","paymentId":"B"}})"},
        TextCase{"integer_from_text", &Reserialize<TapiVippsCaptureResponseDTO>, R"({"statusCode":"42"})",
                 R"({"statusCode":42})"},
        TextCase{"integer_from_fraction", &Reserialize<TapiVippsCaptureResponseDTO>, R"({"statusCode":4.5})",
                 R"({"statusCode":0})"},
        TextCase{"integer_from_boolean", &Reserialize<TapiVippsCaptureResponseDTO>, R"({"statusCode":true})",
                 R"({"statusCode":0})"},
        TextCase{"integer_from_null", &Reserialize<TapiVippsCaptureResponseDTO>, R"({"statusCode":null})",
                 R"({"statusCode":0})"},
        TextCase{"integer_from_other_text", &Reserialize<TapiVippsCaptureResponseDTO>, R"({"statusCode":"OK"})",
                 R"({"statusCode":0})"},
        TextCase{"nullable_integer_from_text", &Reserialize<TapiKlarnaLocationDTO>, R"({"price":"129"})",
                 R"({"price":129})"},
        TextCase{"enumeration_out_of_range_kept", &Reserialize<TapiKlarnaOrderDTO>, R"({"status":9})",
                 R"({"status":9})"},
        // 29 characters and 25 characters: both instants read as local time (UTC+1 in March).
        TextCase{"date_time_with_fraction_and_offset", &Reserialize<TapiNetsEasyGetPaymentResponseChargesDTO>,
                 R"({"created":"2024-03-05T14:07:09.000+02:00"})", R"({"amount":0,"created":"2024-03-05T13:07:09.000"})"},
        TextCase{"date_time_with_offset", &Reserialize<TapiNetsEasyGetPaymentResponseChargesDTO>,
                 R"({"created":"2024-03-05T14:07:09+02:00"})", R"({"amount":0,"created":"2024-03-05T13:07:09.000"})"},
        TextCase{"date_time_utc", &Reserialize<TapiNetsEasyGetPaymentResponseChargesDTO>,
                 R"({"created":"2018-12-12T11:18:38.246Z"})", R"({"amount":0,"created":"2018-12-12T12:18:38.246"})"},
        TextCase{"date_time_without_zone_as_written", &Reserialize<TapiNetsEasyGetPaymentResponseChargesDTO>,
                 R"({"created":"2024-03-05T14:07:09.12"})", R"({"amount":0,"created":"2024-03-05T14:07:09.120"})"},
        TextCase{"date_alone_at_midnight", &Reserialize<TapiNetsEasyGetPaymentResponseChargesDTO>,
                 R"({"created":"2024-03-05"})", R"({"amount":0,"created":"2024-03-05T00:00:00.000"})"},
        TextCase{"required_date_time_missing_fails", &Reserialize<TapiNetsEasyGetPaymentResponseChargesDTO>,
                 R"({"amount":5})", nullptr},
        TextCase{"required_date_time_null_fails", &Reserialize<TapiNetsEasyGetPaymentResponseChargesDTO>,
                 R"({"created":null})", nullptr},
        TextCase{"required_date_time_not_iso_fails", &Reserialize<TapiNetsEasyGetPaymentResponseChargesDTO>,
                 R"({"created":"05.03.2024"})", nullptr},
        TextCase{"optional_date_time_not_iso_fails", &Reserialize<TapiKlarnaCustomerDTO>,
                 R"({"date_of_birth":"i fjor"})", nullptr},
        TextCase{"optional_date_time_read", &Reserialize<TapiKlarnaCustomerDTO>,
                 R"({"date_of_birth":"1980-05-17"})", R"({"date_of_birth":"1980-05-17T00:00:00.000"})"},
        // Text members keep the text that was sent, also when it looks like a date.
        TextCase{"text_member_keeps_date_and_time", &Reserialize<TapiVippsErrorModel>,
                 R"({"errorMessage":"2018-12-12T11:18:38"})", R"({"errorMessage":"2018-12-12T11:18:38"})"},
        TextCase{"text_member_keeps_date", &Reserialize<TapiVippsErrorModel>, R"({"errorMessage":"2024-03-05"})",
                 R"({"errorMessage":"2024-03-05"})"},
        TextCase{"text_member_keeps_time", &Reserialize<TapiVippsErrorModel>, R"({"errorMessage":"14:07:09"})",
                 R"({"errorMessage":"14:07:09"})"},
        TextCase{"text_member_from_number", &Reserialize<TapiVippsErrorModel>, R"({"errorCode":42,"errorGroup":1.5})",
                 R"({"errorCode":"42","errorGroup":"1.5"})"},
        TextCase{"text_member_from_object_or_array_is_empty", &Reserialize<TapiVippsErrorModel>,
                 R"({"errorCode":{"a":1},"errorGroup":[1]})", R"({"errorCode":"","errorGroup":""})"},
        TextCase{"text_list_element_from_object_is_empty", &Reserialize<TapiKlarnaCreateOrderGuiDTO>,
                 R"({"options":["a",null,{"b":1},7]})", R"({"options":["a","","7"]})"},
        TextCase{"nested_model_not_an_object_fails", &Reserialize<TapiVippsCaptureResponseDTO>,
                 R"({"response":"tekst"})", nullptr},
        TextCase{"list_not_an_array_fails", &Reserialize<TapiVippsCaptureResponseDTO>, R"({"error":{}})", nullptr},
        TextCase{"list_element_not_an_object_fails", &Reserialize<TapiVippsCaptureResponseDTO>, R"({"error":[1]})",
                 nullptr},
        TextCase{"reserved_word_under_the_bare_key", &Reserialize<TapiKlarnaOrderLineDTO>,
                 R"({"type":"physical","Type_":"x"})",
                 R"({"type":"physical","quantity":0,"total_amount":0,"unit_price":0,"tax_rate":0,"total_tax_amount":0})"},
        TextCase{"members_not_known_ignored", &Reserialize<TapiNetsEasyCancelPaymentResponseDTO>,
                 R"({"statusCode":200,"error":"","paymentId":"A","extra":{"b":[1]}})",
                 R"({"statusCode":200,"error":""})"}),
    CaseName);

// The enumerations here read a text as 0: status Refund and operation CAPTURE both come back as 0.
// A number is kept as sent, so operation 7 returns as 7. Time stamps are text members, so a
// trailing Z and seven decimals return unchanged instead of being turned into local time as
// date-time members are. Amounts, operation and operationSuccess are plain and come back as 0 or
// false when missing.
INSTANTIATE_TEST_SUITE_P(
    Vipps, PaymentText,
    ::testing::Values(
        TextCase{"capture_answer", &Reserialize<TapiVippsCaptureResponseDTO>,
                 R"({"statusCode":200,"response":{"orderId":"W-1042","transactionInfo":{"amount":24950,"status":0,)"
                 R"("timeStamp":"2018-12-12T11:18:38.246Z","transactionId":"5001","transactionText":"Trukket"},)"
                 R"("transactionSummary":{"capturedAmount":24950,"refundedAmount":0,"remainingAmountToCapture":0,)"
                 R"("remainingAmountToRefund":24950}}})",
                 R"({"statusCode":200,"response":{"orderId":"W-1042","transactionInfo":{"amount":24950,"status":0,)"
                 R"("timeStamp":"2018-12-12T11:18:38.246Z","transactionId":"5001","transactionText":"Trukket"},)"
                 R"("transactionSummary":{"capturedAmount":24950,"refundedAmount":0,"remainingAmountToCapture":0,)"
                 R"("remainingAmountToRefund":24950}}})"},
        TextCase{"status_as_text_reads_the_one_value", &Reserialize<TapiVippsRefundResponseTransactionInfo>,
                 R"({"amount":100,"status":"Refund"})", R"({"amount":100,"status":0})"},
        TextCase{"status_number_kept", &Reserialize<TapiVippsCancelResponseTransactionInfo>, R"({"status":2})",
                 R"({"amount":0,"status":2})"},
        TextCase{"operation_as_text_reads_initiate", &Reserialize<TapiVippsDetailsResponseTransactionLogHistory>,
                 R"({"amount":100,"operation":"CAPTURE","operationSuccess":true})",
                 R"({"amount":100,"operation":0,"operationSuccess":true})"},
        TextCase{"operation_7_kept", &Reserialize<TapiVippsDetailsResponseTransactionLogHistory>,
                 R"({"operation":7,"operationSuccess":false})", R"({"amount":0,"operation":7,"operationSuccess":false})"},
        TextCase{"operation_success_missing_is_false", &Reserialize<TapiVippsDetailsResponseTransactionLogHistory>,
                 R"({"operation":3})", R"({"amount":0,"operation":3,"operationSuccess":false})"},
        TextCase{"long_time_stamp_kept", &Reserialize<TapiVippsDetailsResponseTransactionLogHistory>,
                 R"({"timeStamp":"2018-12-12T11:18:38.2460000+00:00"})",
                 R"({"amount":0,"operation":0,"operationSuccess":false,"timeStamp":"2018-12-12T11:18:38.2460000+00:00"})"},
        TextCase{"empty_history_is_an_empty_list", &Reserialize<TapiVippsDetailsResponse>,
                 R"({"orderId":"W-1","transactionLogHistory":[]})", R"({"orderId":"W-1","transactionLogHistory":[]})"},
        TextCase{"missing_history_left_unassigned", &Reserialize<TapiVippsDetailsResponse>, R"({"orderId":"W-1"})",
                 R"({"orderId":"W-1"})"},
        TextCase{"user_details_are_text", &Reserialize<TapiVippsDetailsResponseUserDetails>,
                 R"({"bankIdVerified":true,"dateOfBirth":"1980-05-17","ssn":"17058012345"})",
                 R"({"bankIdVerified":"true","dateOfBirth":"1980-05-17","ssn":"17058012345"})"},
        TextCase{"shipping_cost_always_written", &Reserialize<TapiVippsDetailsResponseShippingDetails>,
                 R"({"address":{"postCode":"0155"}})", R"({"address":{"postCode":"0155"},"shippingCost":0})"}),
    CaseName);

// A member of the same name can have another type in another model. The quantity of a request line
// is whole, so 1.5 becomes 0, while the quantity of a charge line in a payment answer keeps 1.5.
// The amount of the order details is text, so the number 12900 returns as "12900", whereas the
// amount of a charge is a number. Null charges are dropped and the order is kept: B, null, A gives
// B, A. A list holding one null becomes [], which is not the same as a missing list.
INSTANTIATE_TEST_SUITE_P(
    NetsEasy, PaymentText,
    ::testing::Values(
        TextCase{"charge_request_without_lines_writes_amount_alone", &Reserialize<TapiNetsEasyChargePaymentRequestDTO>,
                 R"({"amount":12900})", R"({"amount":12900})"},
        TextCase{"charge_request_with_empty_lines", &Reserialize<TapiNetsEasyChargePaymentRequestDTO>,
                 R"({"amount":12900,"orderItems":[]})", R"({"amount":12900,"orderItems":[]})"},
        TextCase{"request_line_null_skipped", &Reserialize<TapiNetsEasyRefundChargeRequestDTO>,
                 R"({"amount":100,"orderItems":[null,{"reference":"1002","quantity":2}]})",
                 R"({"amount":100,"orderItems":[{"reference":"1002","quantity":2,"unitPrice":0,"taxRate":0,)"
                 R"("taxAmount":0,"grossTotalAmount":0,"netTotalAmount":0}]})"},
        TextCase{"new_line_writes_its_amounts_as_zero", &WriteNew<TapiNetsEasyCancelPaymentRequestOrderItemDTO>, "",
                 R"({"quantity":0,"unitPrice":0,"taxRate":0,"taxAmount":0,"grossTotalAmount":0,"netTotalAmount":0})"},
        TextCase{"request_quantity_whole", &Reserialize<TapiNetsEasyChargePaymentRequestOrderItemDTO>,
                 R"({"quantity":1.5})",
                 R"({"quantity":0,"unitPrice":0,"taxRate":0,"taxAmount":0,"grossTotalAmount":0,"netTotalAmount":0})"},
        TextCase{"charge_answer_without_id", &Reserialize<TapiNetsEasyChargePaymentResponseDTO>,
                 R"({"statusCode":200})", R"({"statusCode":200})"},
        TextCase{"charge_answer_id_null", &Reserialize<TapiNetsEasyChargePaymentResponseDTO>,
                 R"({"statusCode":200,"chargeId":null})", R"({"statusCode":200})"},
        TextCase{"refund_answer", &Reserialize<TapiNetsEasyRefundChargeResponseDTO>,
                 R"({"statusCode":402,"error":"Ikke nok belastet","refundId":null})",
                 R"({"statusCode":402,"error":"Ikke nok belastet"})"},
        TextCase{"create_answer", &Reserialize<TapiNetsEasyCreatePaymentResponseDTO>,
                 R"({"hostedPaymentPageUrl":"https://betal.example/1","paymentId":"P1","statusCode":200})",
                 R"({"statusCode":200,"paymentId":"P1","hostedPaymentPageUrl":"https://betal.example/1"})"},
        TextCase{"update_answers_carry_status_and_error_alone", &Reserialize<TapiNetsEasyUpdateOrderLinesResponseDTO>,
                 R"({"statusCode":200,"orderItems":[{}],"paymentId":"P1"})", R"({"statusCode":200})"},
        TextCase{"reference_answer", &Reserialize<TapiNetsEasyUpdatePaymentReferenceResponseDTO>,
                 R"({"error":"Feil","statusCode":500,"reference":"X"})", R"({"statusCode":500,"error":"Feil"})"},
        TextCase{"refunds_null_or_missing_unassigned", &Reserialize<TapiNetsEasyGetPaymentResponsePaymentDTO>,
                 R"({"created":"2024-03-05T14:07:09","refunds":null})", R"({"created":"2024-03-05T14:07:09.000"})"},
        TextCase{"empty_refunds_and_charges", &Reserialize<TapiNetsEasyGetPaymentResponsePaymentDTO>,
                 R"({"created":"2024-03-05T14:07:09","refunds":[],"charges":[]})",
                 R"({"created":"2024-03-05T14:07:09.000","refunds":[],"charges":[]})"},
        TextCase{"null_charge_skipped_order_kept", &Reserialize<TapiNetsEasyGetPaymentResponsePaymentDTO>,
                 R"({"created":"2024-03-05T14:07:09","charges":[{"chargeId":"B","created":"2024-03-05"},null,)"
                 R"({"chargeId":"A","created":"2024-03-05"}]})",
                 R"({"created":"2024-03-05T14:07:09.000","charges":[{"chargeId":"B","amount":0,)"
                 R"("created":"2024-03-05T00:00:00.000"},{"chargeId":"A","amount":0,"created":"2024-03-05T00:00:00.000"}]})"},
        TextCase{"charge_lines_empty_and_null", &Reserialize<TapiNetsEasyGetPaymentResponseChargesDTO>,
                 R"({"created":"2024-03-05","orderItems":[null]})",
                 R"({"amount":0,"created":"2024-03-05T00:00:00.000","orderItems":[]})"},
        TextCase{"refund_lines_missing", &Reserialize<TapiNetsEasyGetPaymentResponseRefundsDTO>,
                 R"({"lastUpdated":"2024-03-05","state":"Pending"})",
                 R"({"state":"Pending","amount":0,"lastUpdated":"2024-03-05T00:00:00.000"})"},
        TextCase{"charge_line_quantity_with_fraction", &Reserialize<TapiNetsEasyGetPaymentResponseChargesOrderItemDTO>,
                 R"({"quantity":1.5})",
                 R"({"quantity":1.5,"unitPrice":0,"taxRate":0,"taxAmount":0,"grossTotalAmount":0,"netTotalAmount":0})"},
        TextCase{"order_amount_is_text", &Reserialize<TapiNetsEasyGetPaymentResponseOrderDetailsDTO>,
                 R"({"amount":"12900","currency":"NOK"})", R"({"amount":"12900","currency":"NOK"})"},
        TextCase{"order_amount_number_read_as_text", &Reserialize<TapiNetsEasyGetPaymentResponseOrderDetailsDTO>,
                 R"({"amount":12900})", R"({"amount":"12900"})"},
        TextCase{"date_of_birth_null_left_out", &Reserialize<TapiNetsEasyGetPaymentResponseConsumerPrivatePersonDTO>,
                 R"({"dateOfBirth":null,"firstName":"Kari"})", R"({"firstName":"Kari"})"},
        TextCase{"date_of_birth_read", &Reserialize<TapiNetsEasyGetPaymentResponseConsumerPrivatePersonDTO>,
                 R"({"dateOfBirth":"1980-05-17T00:00:00"})", R"({"dateOfBirth":"1980-05-17T00:00:00.000"})"},
        TextCase{"due_date_kept_as_sent", &Reserialize<TapiNetsEasyGetPaymentResponsePaymentDetailsInvoiceDetailsDTO>,
                 R"({"dueDate":"2024-05-31","ocr":"1234567"})", R"({"dueDate":"2024-05-31","ocr":"1234567"})"},
        TextCase{"no_summary_left_unassigned", &Reserialize<TapiNetsEasyGetPaymentResponseDTO>,
                 R"({"statusCode":200,"payment":{"created":"2024-03-05","paymentId":"P1"}})",
                 R"({"statusCode":200,"payment":{"created":"2024-03-05T00:00:00.000","paymentId":"P1"}})"},
        TextCase{"summary_written_whole", &Reserialize<TapiNetsEasyGetPaymentResponseSummaryDTO>,
                 R"({"chargedAmount":12900})",
                 R"({"cancelledAmount":0,"chargedAmount":12900,"refundedAmount":0,"reservedAmount":0})"}),
    CaseName);

// Several keys differ by class, down to the underscore. TapiKlarnaAddressDTO reads
// street_address__2 and ignores street_address2, while TapiKlarnaAddress2DTO does the reverse. The
// words class and end are read only as class_Mapped and end_Mapped. In order_dates_read 14:07:09Z
// in March becomes 15:07:09, and 14:07:09+02:00 in April stays 14:07:09, so the expected text
// needs a zone at UTC+1 in winter and UTC+2 in summer.
INSTANTIATE_TEST_SUITE_P(
    Klarna, PaymentText,
    ::testing::Values(
        TextCase{"new_order_writes_status_alone", &WriteNew<TapiKlarnaOrderDTO>, "", R"({"status":0})"},
        TextCase{"new_line_writes_its_amounts", &WriteNew<TapiKlarnaOrderLineDTO>, "",
                 R"({"quantity":0,"total_amount":0,"unit_price":0,"tax_rate":0,"total_tax_amount":0})"},
        TextCase{"new_addon_writes_price", &WriteNew<TapiKlarnaAddonDTO>, "", R"({"price":0})"},
        TextCase{"new_release_answer", &WriteNew<TapiKlarnaReleaseRemainingAutorizationResponseDTO>, "",
                 R"({"statusCode":0})"},
        TextCase{"status_cancelled", &Reserialize<TapiKlarnaOrderDTO>, R"({"status":3,"order_amount":12900})",
                 R"({"status":3,"order_amount":12900})"},
        TextCase{"failed_answer_without_result", &Reserialize<TapiKlarnaGetOrderResponseDTO>,
                 R"({"statusCode":404,"error":"Ordren finnes ikke"})", R"({"statusCode":404,"error":"Ordren finnes ikke"})"},
        TextCase{"result_null_unassigned", &Reserialize<TapiKlarnaGetOrderResponseDTO>,
                 R"({"statusCode":200,"result":null})", R"({"statusCode":200})"},
        TextCase{"empty_captures_list", &Reserialize<TapiKlarnaOrderDTO>, R"({"captures":[],"refunds":null})",
                 R"({"status":0,"captures":[]})"},
        TextCase{"null_elements_skipped", &Reserialize<TapiKlarnaOrderDTO>,
                 R"({"order_lines":[null],"captures":[null,{"capture_id":"C1","shipping_info":[null],)"
                 R"("order_lines":[null]}],"refunds":[null],"selected_shipping_option":{"selected_addons":[null]}})",
                 R"({"status":0,"order_lines":[],"captures":[{"capture_id":"C1","order_lines":[],"shipping_info":[]}],)"
                 R"("refunds":[],"selected_shipping_option":{"selected_addons":[]}})"},
        TextCase{"order_dates_read", &Reserialize<TapiKlarnaOrderDTO>,
                 R"({"created_at":"2024-03-05T14:07:09.000Z","expires_at":"2024-04-04T14:07:09+02:00"})",
                 R"({"status":0,"created_at":"2024-03-05T15:07:09.000","expires_at":"2024-04-04T14:07:09.000"})"},
        TextCase{"class_under_the_bare_word_not_read", &Reserialize<TapiKlarnaSelectedShippingOptionDTO>,
                 R"({"class":"express"})", "{}"},
        TextCase{"class_mapped_read", &Reserialize<TapiKlarnaSelectedShippingOptionDTO>,
                 R"({"class_Mapped":"express","type":"pickup"})", R"({"type":"pickup","class_Mapped":"express"})"},
        TextCase{"end_under_the_bare_word_not_read", &Reserialize<TapiKlarnaTimeslotDTO>,
                 R"({"end":"18:00","end_Mapped":"20:00"})", R"({"end_Mapped":"20:00"})"},
        TextCase{"second_street_line_with_one_underscore_not_read", &Reserialize<TapiKlarnaAddressDTO>,
                 R"({"street_address_2":"H0101","street_address2":"H0102"})", "{}"},
        TextCase{"second_street_line_with_two_underscores", &Reserialize<TapiKlarnaAddressDTO>,
                 R"({"street_address__2":"H0101"})", R"({"street_address__2":"H0101"})"},
        TextCase{"person_address_second_line", &Reserialize<TapiKlarnaAddress2DTO>,
                 R"({"street_address__2":"H0101","street_address2":"H0102"})", R"({"street_address2":"H0102"})"},
        TextCase{"time_slot_start_kept_as_text", &Reserialize<TapiKlarnaTimeslotDTO>,
                 R"({"start":"2024-03-05T14:07:09Z","cutoff":"2024-03-05"})",
                 R"({"start":"2024-03-05T14:07:09Z","cutoff":"2024-03-05"})"},
        TextCase{"payment_method_type", &Reserialize<TapiKlarnaInitialPaymentMethodDTO>,
                 R"({"type":"INVOICE","number_of_installments":"3"})", R"({"type":"INVOICE","number_of_installments":3})"}),
    CaseName);

// Look-alike models differ in what is optional. The merchant checkbox leaves out checked when it
// was not sent and keeps a false that was, while the options checkboxes write checked and required
// as false when they are missing. The customer's date_of_birth is text here and returns as
// 1980-05-17; in TapiKlarnaCustomerDTO it is a date-time and returns as 1980-05-17T00:00:00.000.
// Keys are written in the model's order, not the answer's: label was sent before name and is
// written after it.
INSTANTIATE_TEST_SUITE_P(
    KlarnaCreateOrder, PaymentText,
    ::testing::Values(
        TextCase{"new_order_writes_its_two_amounts", &WriteNew<TapiKlarnaCreateOrderDTO>, "",
                 R"({"order_amount":0,"order_tax_amount":0})"},
        TextCase{"new_line_writes_its_amounts", &WriteNew<TapiKlarnaCreateOrderOrderLineDTO>, "",
                 R"({"quantity":0,"unit_price":0,"tax_rate":0,"total_amount":0,"total_tax_amount":0})"},
        TextCase{"new_shipping_option", &WriteNew<TapiKlarnaCreateOrderShippingOptionDTO>, "",
                 R"({"price":0,"tax_amount":0,"tax_rate":0})"},
        TextCase{"new_options_checkbox", &WriteNew<TapiKlarnaCreateOrderOptionsCheckboxDTO>, "",
                 R"({"checked":false,"required":false})"},
        TextCase{"new_envelope", &WriteNew<TapiKlarnaCreateOrderResponseDTO>, "", R"({"statusCode":0})"},
        TextCase{"merchant_checkbox_checked_only_when_set", &Reserialize<TapiKlarnaCreateOrderMerchantRequestedCheckboxDTO>,
                 R"({"id":"nyhetsbrev"})", R"({"id":"nyhetsbrev"})"},
        TextCase{"merchant_checkbox_checked_false_kept", &Reserialize<TapiKlarnaCreateOrderMerchantRequestedCheckboxDTO>,
                 R"({"checked":false})", R"({"checked":false})"},
        TextCase{"class_and_end_only_mapped", &Reserialize<TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1DTO>,
                 R"({"class":"A","class_Mapped":"B","timeslot":{"end":"C","end_Mapped":"D","start":"2024-03-05"}})",
                 R"({"class_Mapped":"B","timeslot":{"start":"2024-03-05","end_Mapped":"D"}})"},
        TextCase{"type_and_label_bare", &Reserialize<TapiKlarnaCreateOrderPaymentProviderDTO>,
                 R"({"label":"Faktura","name":"Faktura 14 dager"})", R"({"name":"Faktura 14 dager","label":"Faktura"})"},
        TextCase{"addon_type", &Reserialize<TapiKlarnaCreateOrderShippingOptionSelectedAddonDTO>,
                 R"({"type":"sms","price":null})", R"({"type":"sms"})"},
        TextCase{"customer_birth_date_is_text", &Reserialize<TapiKlarnaCreateOrderCustomerDTO>,
                 R"({"type":"person","date_of_birth":"1980-05-17"})", R"({"type":"person","date_of_birth":"1980-05-17"})"},
        TextCase{"result_absent", &Reserialize<TapiKlarnaCreateOrderResponseDTO>, R"({"statusCode":400,"error":"x"})",
                 R"({"statusCode":400,"error":"x"})"},
        TextCase{"result_null", &Reserialize<TapiKlarnaCreateOrderResponseDTO>, R"({"statusCode":200,"result":null})",
                 R"({"statusCode":200})"},
        TextCase{"empty_shipping_options", &Reserialize<TapiKlarnaCreateOrderDTO>, R"({"shipping_options":[]})",
                 R"({"order_amount":0,"order_tax_amount":0,"shipping_options":[]})"},
        TextCase{"required_checkbox_booleans_missing_false", &Reserialize<TapiKlarnaCreateOrderOptionsCheckboxV2DTO>,
                 R"({"id":"vilkar"})", R"({"id":"vilkar","checked":false,"required":false})"}),
    CaseName);

// An answer body as the route workers get it: an empty body is an empty object, anything
// that is not an object fails.
TEST(PaymentAnswer, EmptyBodyReadsAsAnEmptyObject)
{
    using ostrel::payment::DeserializeAnswer;
    EXPECT_EQ(DeserializeAnswer<TapiKlarnaCaptureResponseDTO>("")->Serialize(), R"({"statusCode":0})");
    // Blanks and line ends alone count as no body. StatusCode then stays at its default 0 and
    // nothing is raised, so a caller can notice such an answer only by its status.
    EXPECT_EQ(DeserializeAnswer<TapiKlarnaCaptureResponseDTO>(" \r\n")->GetStatusCode(), 0);
    // Repeated keys follow the same rule as in DeserializeText: the later one counts, here 204
    // after 200, though they differ in case.
    EXPECT_EQ(DeserializeAnswer<TapiKlarnaCaptureResponseDTO>(R"({"StatusCode":200,"statusCode":204})")->GetStatusCode(),
              204);
    // Valid JSON that is no object and text that is no JSON at all both end in EapiModelError, so
    // one handler covers an array as well as an HTML error page.
    EXPECT_THROW(DeserializeAnswer<TapiKlarnaCaptureResponseDTO>("[1]"), EapiModelError);
    EXPECT_THROW(DeserializeAnswer<TapiKlarnaCaptureResponseDTO>("<html>502</html>"), EapiModelError);
}

// What the Vipps wrapper tells apart: no error list, and an error list with its messages.
TEST(VippsEnvelope, ErrorListIsUnassignedOnSuccessAndHoldsEachMessageOnFailure)
{
    const auto ok = DeserializeText<TapiVippsCaptureResponseDTO>(R"({"statusCode":200,"response":{"orderId":"W-1"}})");
    EXPECT_EQ(ok->GetStatusCode(), 200);
    // Unassigned, not an empty list, although ErrorText gives no text for either. It takes
    // has_value() to tell an answer without an error list from one whose list came without
    // messages.
    EXPECT_FALSE(ok->GetError().has_value());
    ASSERT_TRUE(ok->GetResponse());
    EXPECT_EQ(ok->GetResponse()->GetOrderId(), QStringLiteral("W-1"));

    const auto failed = DeserializeText<TapiVippsCaptureResponseDTO>(
        R"({"statusCode":400,"error":[{"errorMessage":"A","errorCode":"42"},{"errorMessage":"B"}]})");
    EXPECT_EQ(failed->GetStatusCode(), 400);
    EXPECT_FALSE(failed->GetResponse());
    // Fatal, as is the size check after it, because the following lines dereference the list and
    // index into it; a plain EXPECT would go on into a missing value.
    ASSERT_TRUE(failed->GetError().has_value());
    ASSERT_EQ(failed->GetError()->size(), 2);
    EXPECT_EQ(failed->GetError()->at(0)->GetErrorMessage(), QStringLiteral("A"));
    EXPECT_EQ(failed->GetError()->at(0)->GetErrorCode(), QStringLiteral("42"));
    EXPECT_EQ(failed->GetError()->at(1)->GetErrorMessage(), QStringLiteral("B"));
    // The second error came without a code. The member then has no value at all, which is not the
    // same as an empty text.
    EXPECT_FALSE(failed->GetError()->at(1)->GetErrorCode().HasValue());
}

// A payment read from an answer, as the dialog reads it: the totals, each charge with its
// id, amount and time, and the refunds.
TEST(NetsEasyPayment, ChargesRefundsAndSummaryReadThroughTheEnvelope)
{
    // The text nests the envelope, the payment, its charges and refunds, and the lines of a
    // charge. The charge has to carry created, since a charge without it makes the whole reading
    // fail.
    const auto answer = DeserializeText<TapiNetsEasyGetPaymentResponseDTO>(
        R"({"statusCode":200,"payment":{"paymentId":"P1","created":"2024-03-05T14:07:09.5Z",)"
        R"("summary":{"reservedAmount":24950,"chargedAmount":12900,"refundedAmount":100,"cancelledAmount":0},)"
        R"("charges":[{"chargeId":"C1","amount":12900,"created":"2024-03-06T08:00:00Z",)"
        R"("orderItems":[{"reference":"1002","quantity":1.5,"unitPrice":8600}]}],)"
        R"("refunds":[{"refundId":"R1","state":"Completed","amount":100,"lastUpdated":"2024-03-07T09:00:00"}]}})");
    ASSERT_TRUE(answer->GetPayment());
    const auto payment = answer->GetPayment();
    // The fraction .5 is read as 500 milliseconds. The expected value is made in UTC and
    // converted, so this line holds in whatever zone the test runs.
    EXPECT_EQ(payment->GetCreated(), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 500), Qt::UTC).toLocalTime());
    EXPECT_EQ(payment->GetSummary()->GetChargedAmount(), 12900);
    EXPECT_EQ(payment->GetSummary()->GetReservedAmount(), 24950);
    ASSERT_EQ(payment->GetCharges()->size(), 1);
    const auto charge = payment->GetCharges()->at(0);
    EXPECT_EQ(charge->GetChargeId(), QStringLiteral("C1"));
    // Here the local time is written out: 08:00 UTC is expected as 09:00, which holds only where
    // local time is UTC+1 on that date.
    EXPECT_EQ(charge->GetCreated(), QDateTime(QDate(2024, 3, 6), QTime(9, 0), Qt::LocalTime));
    // 1.5 has an exact binary form, so it can be compared without a tolerance. The quantity keeps
    // its fraction, as opposed to the whole quantity of a request line.
    EXPECT_EQ(charge->GetOrderItems()->at(0)->GetQuantity(), 1.5);
    ASSERT_EQ(payment->GetRefunds()->size(), 1);
    EXPECT_EQ(payment->GetRefunds()->at(0)->GetAmount(), 100);
    // The answer names no consumer, so the nested model stays unassigned; a caller has to test the
    // pointer before going further.
    EXPECT_FALSE(payment->GetConsumer());
}

// A request built in code as the payment steps build it: the caller makes the list and adds
// the lines; a line without a name writes no name.
TEST(NetsEasyRequest, BuiltLineByLineWritesTheBody)
{
    TapiNetsEasyChargePaymentRequestDTO request;
    request.SetAmount(31250);
    EXPECT_EQ(request.Serialize(), R"({"amount":31250})");
    // Assigning an empty list is a step of its own: before it the key is left out, after it
    // orderItems is written as []. It also has to come before the append below, which needs a list
    // to work on.
    request.SetOrderItems(QList<std::shared_ptr<IapiNetsEasyChargePaymentRequestOrderItemDTO>>());
    EXPECT_EQ(request.Serialize(), R"({"amount":31250,"orderItems":[]})");

    // The figures of the line agree with each other: 1 times 25000 is the net amount, a rate of
    // 2500 stands for 25 percent and gives 6250 in tax, and net plus tax is 31250, the amount of
    // the request. Each of them is set by hand here.
    auto line = std::make_shared<TapiNetsEasyChargePaymentRequestOrderItemDTO>();
    line->SetReference(QStringLiteral("1002"));
    line->SetQuantity(1);
    line->SetProductUnit(QStringLiteral("pcs"));
    line->SetUnitPrice(25000);
    line->SetTaxRate(2500);
    line->SetTaxAmount(6250);
    line->SetGrossTotalAmount(31250);
    line->SetNetTotalAmount(25000);
    // The list is taken out, added to and set again, so the request ends up with the grown list
    // without relying on GetOrderItems to hand out the request's own one.
    auto items = request.GetOrderItems();
    items->append(line);
    request.SetOrderItems(items);
    EXPECT_EQ(request.Serialize(),
              R"({"amount":31250,"orderItems":[{"reference":"1002","quantity":1,"productUnit":"pcs","unitPrice":25000,)"
              R"("taxRate":2500,"taxAmount":6250,"grossTotalAmount":31250,"netTotalAmount":25000}]})");
}

// A list of texts cannot write an element that has no value.
TEST(KlarnaCreateOrder, TextListWithAnAbsentElementFailsToWrite)
{
    TapiKlarnaCreateOrderDTO order;
    // The second element is built in code without a value. Reading does not leave one behind in
    // the options list of TapiKlarnaCreateOrderGuiDTO, where a null element is skipped; here the
    // absent element comes from the caller's own list.
    order.SetTags(QList<TNullable<QString>>{QStringLiteral("nettbutikk"), TNullable<QString>()});
    // The try block checks the message as well as the type. The exception leaves Serialize, so one
    // absent element costs the caller the whole text and not just that tag.
    try {
        order.Serialize();
        ADD_FAILURE() << "an absent text was written";
    } catch (const ENullableError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid operation, TNullable type has no value"));
    }
}

// The whole order, filled at every level, written and read back from what it wrote: equal
// member by member, down to the address of a pick-up location of the selected option.
TEST(KlarnaCreateOrder, FilledOrderRoundTripsAtEveryLevel)
{
    const QByteArray text = ostrel::test::FilledModelText(TapiKlarnaCreateOrderResponseDTO::Info(), kNesting);
    const auto first = DeserializeText<TapiKlarnaCreateOrderResponseDTO>(text);
    // Reads from what the first model wrote, not from the input, so the comparison with text
    // covers two reads and two writes.
    const auto second = TapiKlarnaCreateOrderResponseDTO::Deserialize(ParseJsonObject(first->Serialize()));
    EXPECT_EQ(second->Serialize(), text);

    const auto a = first->GetResult();
    const auto b = second->GetResult();
    // Both results are dereferenced from here on, so a missing one has to end the test.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetStarted_at(), b->GetStarted_at());
    // Two absent values would compare as equal too, so the equality above shows something only
    // together with this check. The attention of the address is treated the same way below.
    EXPECT_TRUE(a->GetStarted_at().HasValue());
    EXPECT_EQ(a->GetTags(), b->GetTags());
    // The filled text is expected to hold two elements in a list, and the index 1 used on the
    // checkboxes further down counts on that.
    ASSERT_EQ(b->GetShipping_options()->size(), 2);
    // The chain runs through answer, result, selected option, delivery details, pick-up location
    // and address, six models in all, which is the value of kNesting. With less nesting in the
    // filled text it would break off before the address.
    const auto address =
        b->GetSelected_shipping_option()->GetDelivery_details()->GetPickup_location()->GetAddress();
    ASSERT_TRUE(address);
    EXPECT_EQ(address->GetAttention(),
              a->GetSelected_shipping_option()->GetDelivery_details()->GetPickup_location()->GetAddress()->GetAttention());
    EXPECT_TRUE(address->GetAttention().HasValue());
    EXPECT_EQ(b->GetOptions()->GetAdditional_checkboxes()->at(1)->GetRequired(),
              a->GetOptions()->GetAdditional_checkboxes()->at(1)->GetRequired());
}

} // namespace
