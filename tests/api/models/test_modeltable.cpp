// Every model class, driven by its property table: a filled answer is read and written back
// to the same text, and a fresh model writes its zero state with its schema-version preset.
#include "api/models/bankwarehousemodels.h"
#include "api/models/distributionmodels.h"
#include "api/models/longrunningtaskmodels.h"
#include "api/models/modelmapping.h"
#include "api/models/objectmodel.h"
#include "api/models/ostrelposmodels.h"
#include "api/models/productitemoffermodels.h"
#include "api/models/productmodels.h"
#include "api/models/productorderdeliverymodels.h"
#include "api/models/productordermodels.h"
#include "api/models/productorderoperationmodels.h"
#include "api/models/reportmodels.h"
#include "api/models/smsmodels.h"
#include "api/models/statusmodels.h"
#include "api/models/transportmodels.h"
#include "../../support/modeltexts.h"

#include <QMap>
#include <gtest/gtest.h>

using ostrel::api::Kind;
using ostrel::api::ModelInfo;
using ostrel::api::PropertyInfo;

namespace {

using InfoFunction = const ModelInfo& (*)();

// Turns a model name into the address of its static Info function, so a name X becomes
// &TapiX::Info with a trailing comma. The list macros of the model headers apply it to each of
// their names, so a model added to one of those lists is tested here without further changes.
#define OSTREL_TEST_INFO(Name) &Tapi##Name::Info,
// Holds functions, not ModelInfo objects, so a description is fetched only when a test or the name
// generator calls the entry.
const InfoFunction kAllModels[] = {
    OSTREL_API_STATUS_MODELS(OSTREL_TEST_INFO)
    OSTREL_API_SMS_MODELS(OSTREL_TEST_INFO)
    OSTREL_API_REPORT_MODELS(OSTREL_TEST_INFO)
    OSTREL_API_PRODUCT_ORDER_MODELS(OSTREL_TEST_INFO)
    OSTREL_API_TRANSPORT_MODELS(OSTREL_TEST_INFO)
    OSTREL_API_PRODUCT_ORDER_OPERATION_MODELS(OSTREL_TEST_INFO)
    OSTREL_API_PRODUCT_ORDER_DELIVERY_MODELS(OSTREL_TEST_INFO)
    OSTREL_API_PRODUCT_ITEM_OFFER_MODELS(OSTREL_TEST_INFO)
    OSTREL_API_PRODUCT_MODELS(OSTREL_TEST_INFO)
    OSTREL_API_BANK_WAREHOUSE_MODELS(OSTREL_TEST_INFO)
    OSTREL_API_OBJECT_MODELS(OSTREL_TEST_INFO)
    OSTREL_API_LONG_RUNNING_TASK_MODELS(OSTREL_TEST_INFO)
    OSTREL_API_DISTRIBUTION_MODELS(OSTREL_TEST_INFO)
    OSTREL_API_OSTREL_POS_MODELS(OSTREL_TEST_INFO)
};
#undef OSTREL_TEST_INFO

// The schema versions that a new model carries without being asked.
const QMap<QString, int> kDtoVersions = {
    {QStringLiteral("TapiProductOrderDto"), 5},     {QStringLiteral("TapiProductOrderLineDto"), 1},
    {QStringLiteral("TapiCustomerDto"), 2},         {QStringLiteral("TapiShippingPackageDto"), 0},
    {QStringLiteral("TapiProductOrderRelationDto"), 1}, {QStringLiteral("TapiProductItemDto"), 0},
    {QStringLiteral("TapiOstrelPosExportRequest"), 1},
};

// The parameter is a function, hence the double call GetParam()() in the tests: the first gets the
// function, the second its ModelInfo.
class EveryModel : public ::testing::TestWithParam<InfoFunction> {};

// The expected text is made from the same ModelInfo that creates the model, so a new property
// needs no new case here. The comparison is byte for byte and therefore also covers the order of
// the keys.
TEST_P(EveryModel, ReadsAFilledAnswerAndWritesTheSameText)
{
    const ModelInfo& info = GetParam()();
    const QByteArray text = ostrel::test::FilledModelText(info);
    const std::shared_ptr<IapiModel> model = info.Create();
    model->Load(ostrel::api::ParseJsonObject(text));
    EXPECT_EQ(model->Serialize(), text);
}

TEST_P(EveryModel, NewModelWritesItsZeroStateAndReadsItBack)
{
    const ModelInfo& info = GetParam()();
    const QByteArray fresh = info.Create()->Serialize();
    // A model with a new or changed version preset needs its entry in kDtoVersions, or the two
    // texts differ.
    EXPECT_EQ(fresh, ostrel::test::FreshModelText(info, kDtoVersions));

    // What a fresh model writes must also be readable, zero dates and version presets included.
    const std::shared_ptr<IapiModel> reread = info.Create();
    reread->Load(ostrel::api::ParseJsonObject(fresh));
    EXPECT_EQ(reread->Serialize(), fresh);
}

INSTANTIATE_TEST_SUITE_P(Models, EveryModel, ::testing::ValuesIn(kAllModels),
                         [](const ::testing::TestParamInfo<InfoFunction>& param) {
                             // Test names must be unique, which class names are as long as no
                             // model is listed twice.
                             return std::string(param.param().ClassName.data(), param.param().ClassName.size());
                         });

TEST(ModelTable, HoldsEveryModelOnceWithDistinctKeys)
{
    QSet<QString> classes;
    int properties = 0;
    for (InfoFunction info : kAllModels) {
        EXPECT_FALSE(classes.contains(info().ClassName)) << info().ClassName.data();
        classes.insert(info().ClassName);
        QSet<QString> keys;
        for (const PropertyInfo& p : info().Properties) {
            // Keys are compared in lower case because reading ignores case: two keys that differ
            // only in case could both be filled from one member.
            EXPECT_FALSE(keys.contains(QString(p.Key).toLower())) << info().ClassName.data() << " " << p.Key.data();
            keys.insert(QString(p.Key).toLower());
            ++properties;
        }
    }
    // The totals catch a model or property that drops out of the tables, which the tests driven by
    // them wouldn't notice. Both numbers must follow when a model or property is added or removed.
    EXPECT_EQ(classes.size(), 99);
    EXPECT_EQ(properties, 543);
}

} // namespace
