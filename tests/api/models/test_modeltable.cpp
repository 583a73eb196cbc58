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

#include <QMap>
#include <gtest/gtest.h>

using ostrel::api::Kind;
using ostrel::api::ModelInfo;
using ostrel::api::PropertyInfo;

namespace {

using InfoFunction = const ModelInfo& (*)();

#define OSTREL_TEST_INFO(Name) &Tapi##Name::Info,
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

QByteArray KeyOf(const PropertyInfo& p)
{
    QByteArray name = QByteArray(p.Name.data(), p.Name.size());
    name[0] = char(QChar::toLower(char16_t(name[0])));
    return name;
}

QByteArray ObjectText(const QList<QPair<QByteArray, QByteArray>>& members)
{
    QByteArray out = "{";
    for (const auto& [key, value] : members) {
        if (out.size() > 1)
            out += ',';
        out += '"' + key + "\":" + value;
    }
    return out + '}';
}

// A model with every property present, as the writer must reproduce it. Values differ per
// property so that a member read into or written from the wrong field shows.
QByteArray FilledText(const ModelInfo& info, int depth)
{
    QList<QPair<QByteArray, QByteArray>> members;
    int n = 0;
    for (const PropertyInfo& p : info.Properties) {
        ++n;
        const QByteArray number = QByteArray::number(100 * depth + n);
        QByteArray value;
        switch (p.Type) {
        case Kind::Boolean:
            value = p.Nullable ? "false" : "true"; // a present false is still present
            break;
        case Kind::Integer:
            value = (n % 2 ? "-" : "") + number;
            break;
        case Kind::Double:
            value = number + ".25";
            break;
        case Kind::DateTime:
            value = "\"2025-07-03T14:05:" + QByteArray::number(10 + n % 50) + ".120\"";
            break;
        case Kind::Enumeration:
            value = "1";
            break;
        case Kind::String:
            value = "\"tekst \\u00f8 " + number + "\"";
            break;
        case Kind::Model:
            if (depth < 3)
                value = FilledText(p.Element(), depth + 1);
            break;
        case Kind::ModelList:
            value = depth < 3 ? '[' + FilledText(p.Element(), depth + 1) + ',' + FilledText(p.Element(), depth + 1) + ']'
                              : QByteArray("[]");
            break;
        case Kind::IntegerList:
            value = "[" + number + ",-2,2147483647]";
            break;
        case Kind::DateTimeList:
            value = R"(["2025-01-31T23:59:59.999","1899-12-30T00:00:00.000"])";
            break;
        case Kind::StringList:
            value = "[\"A" + number + "\",\"\"]";
            break;
        case Kind::JsonObject:
            value = R"({"a":1,"b":[true,null,"\u00e6"],"c":{"d":2.5}})";
            break;
        case Kind::Bytes:
            value = "\"AQID\"";
            break;
        }
        if (!value.isEmpty())
            members.append({KeyOf(p), value});
    }
    return ObjectText(members);
}

// A new model: plain values at zero, everything else left out, the preset schema version.
QByteArray FreshText(const ModelInfo& info)
{
    QList<QPair<QByteArray, QByteArray>> members;
    for (const PropertyInfo& p : info.Properties) {
        if (p.Name == QLatin1StringView("DtoVersion")) {
            if (kDtoVersions.contains(info.ClassName))
                members.append({KeyOf(p), QByteArray::number(kDtoVersions.value(info.ClassName))});
            continue;
        }
        if (p.Nullable)
            continue;
        switch (p.Type) {
        case Kind::Boolean:
            members.append({KeyOf(p), "false"});
            break;
        case Kind::Integer:
        case Kind::Double:
        case Kind::Enumeration:
            members.append({KeyOf(p), "0"});
            break;
        case Kind::DateTime:
            members.append({KeyOf(p), "\"1899-12-30T00:00:00.000\""});
            break;
        default:
            break;
        }
    }
    return ObjectText(members);
}

class EveryModel : public ::testing::TestWithParam<InfoFunction> {};

TEST_P(EveryModel, ReadsAFilledAnswerAndWritesTheSameText)
{
    const ModelInfo& info = GetParam()();
    const QByteArray text = FilledText(info, 0);
    const std::shared_ptr<IapiModel> model = info.Create();
    model->Load(ostrel::api::ParseJsonObject(text));
    EXPECT_EQ(model->Serialize(), text);
}

TEST_P(EveryModel, NewModelWritesItsZeroStateAndReadsItBack)
{
    const ModelInfo& info = GetParam()();
    const QByteArray fresh = info.Create()->Serialize();
    EXPECT_EQ(fresh, FreshText(info));

    const std::shared_ptr<IapiModel> reread = info.Create();
    reread->Load(ostrel::api::ParseJsonObject(fresh));
    EXPECT_EQ(reread->Serialize(), fresh);
}

INSTANTIATE_TEST_SUITE_P(Models, EveryModel, ::testing::ValuesIn(kAllModels),
                         [](const ::testing::TestParamInfo<InfoFunction>& param) {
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
            EXPECT_FALSE(keys.contains(QString(p.Key).toLower())) << info().ClassName.data() << " " << p.Key.data();
            keys.insert(QString(p.Key).toLower());
            ++properties;
        }
    }
    EXPECT_EQ(classes.size(), 99);
    EXPECT_EQ(properties, 543);
}

} // namespace
