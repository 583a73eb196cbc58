// Automated warehouse (EWCS) and SAP export routes: neither outside system is connected to
// this service, so the exports answer Success false with the reason and nothing is sent.
#include "apihandlers.h"

using namespace ostrel::api;
using namespace ostrel::apiservice;

namespace {

const QString kEwcs = QStringLiteral("Automatlageret (EWCS)");

std::shared_ptr<IapiEwcsApiResult> NotExported()
{
    auto answer = std::make_shared<TapiEwcsApiResult>();
    answer->SetErrorMessage(NotConnected(kEwcs));
    return answer;
}

} // namespace

void RegisterWarehouseRoutes(TApiRouteRegistry& registry)
{
    registry.Add<routes::EwcsExportModifiedProductInfo>([](TApiServiceCall&) { return NotExported(); });
    registry.Add<routes::EwcsExportGoodsReceival>([](TApiServiceCall&, qint32) { return NotExported(); });
    registry.Add<routes::EwcsExportPicklist>([](TApiServiceCall&, qint32) { return NotExported(); });
    registry.Add<routes::EwcsExportPicklistEx>([](TApiServiceCall&, const auto&) { return NotExported(); });
    // Nothing was ever sent to the warehouse, so no order has a pick status there.
    registry.Add<routes::EwcsGetPickStatus>([](TApiServiceCall&, const auto&) {
        auto answer = std::make_shared<TapiEwcsPickStatusResponse>();
        answer->SetPickStatuses(QList<std::shared_ptr<IapiEwcsOrderPickStatusDto>>());
        return answer;
    });
    registry.Add<routes::EwcsCancelOpenPicklists>([](TApiServiceCall&, qint32, bool) {
        auto answer = std::make_shared<TapiEwcsPicklistDeleteResult>();
        answer->SetErrorMessage(NotConnected(kEwcs));
        return answer;
    });
    registry.Add<routes::SorvexSendToSap>([](TApiServiceCall&, const auto&) {
        return std::make_shared<TapiSorvexSendToSapResponse>(); // Success false: nothing sent
    });
}
