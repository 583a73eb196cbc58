// Automated warehouse (EWCS) and SAP export routes. The pick lists and goods receipts are kept
// in the ERP database for the warehouse control system to fetch and confirm: an export writes
// them through the database's functions as the user the call acts for, a cancellation removes
// the lists the warehouse has not started, and the pick status reads them back. A refusal of
// the database (an effectuated order, nothing left to pick) is the answer's ErrorMessage. The
// SAP export writes the orders to the export folder of the service's settings.
#include "apihandlers.h"
#include "sapexport.h"

#include "core/exception.h"

#include <QHash>

using namespace ostrel::api;
using namespace ostrel::apiservice;

namespace {

// Runs work in a savepoint: a refusal of the database is rolled back alone and its text
// handed back, so that the call's transaction can still answer; other faults go on.
std::optional<QString> Refused(const QString& connection, const std::function<void()>& work)
{
    TDataSet::Exec(connection, QStringLiteral("savepoint ewcs"), {});
    try {
        work();
    } catch (const EDatabaseError& e) {
        if (e.SqlState() != QLatin1String("P0001"))
            throw;
        TDataSet::Exec(connection, QStringLiteral("rollback to savepoint ewcs"), {});
        return e.Message();
    }
    TDataSet::Exec(connection, QStringLiteral("release savepoint ewcs"), {});
    return std::nullopt;
}

std::shared_ptr<IapiEwcsApiResult> Result(const std::optional<QString>& refusal)
{
    auto answer = std::make_shared<TapiEwcsApiResult>();
    answer->SetSuccess(!refusal);
    if (refusal)
        answer->SetErrorMessage(*refusal);
    return answer;
}

std::shared_ptr<IapiEwcsApiResult> Export(TApiServiceCall& call, const QString& function, qint32 orderId)
{
    return Result(Refused(call.Connection, [&] {
        TDataSet::SelectValue(call.Connection, QStringLiteral("select dbo.%1(:Or_Id)").arg(function),
                              {{QStringLiteral("Or_Id"), orderId}});
    }));
}

std::shared_ptr<IapiEwcsPickStatusResponse> PickStatus(TApiServiceCall& call,
                                                       const std::shared_ptr<IapiEwcsPickStatusRequest>& request)
{
    auto answer = std::make_shared<TapiEwcsPickStatusResponse>();
    QList<std::shared_ptr<IapiEwcsOrderPickStatusDto>> statuses;
    const QList<qint32> ids = request ? request->GetProductOrderIds().value_or(QList<qint32>()) : QList<qint32>();
    if (!ids.isEmpty()) {
        QStringList list;
        for (qint32 id : ids)
            list << QString::number(id);
        QHash<int, std::shared_ptr<TapiEwcsOrderPickStatusDto>> byOrder;
        QHash<int, QList<std::shared_ptr<IapiEwcsOrderLinePickStatusDto>>> lines;
        ForEachRow(call.Connection,
                   QStringLiteral("select Or_Id, Ol_Id, Planlagt, Bekreftet from dbo.EwcsPlukkstatus(string_to_array(:Ids, ',')::integer[])"),
                   {{QStringLiteral("Ids"), list.join(QLatin1Char(','))}}, [&](const TDataSet& row) {
                       const int orId = row.FieldByName(QStringLiteral("Or_Id"))->AsInteger();
                       if (!byOrder.contains(orId)) {
                           auto status = std::make_shared<TapiEwcsOrderPickStatusDto>();
                           status->SetOrderId(orId);
                           byOrder.insert(orId, status);
                       }
                       auto line = std::make_shared<TapiEwcsOrderLinePickStatusDto>();
                       line->SetOrderLineId(row.FieldByName(QStringLiteral("Ol_Id"))->AsInteger());
                       line->SetAutostoreScheduledCount(row.FieldByName(QStringLiteral("Planlagt"))->AsFloat());
                       line->SetAutostoreConfirmedCount(row.FieldByName(QStringLiteral("Bekreftet"))->AsFloat());
                       lines[orId].append(line);
                   });
        for (qint32 id : ids) {
            const auto it = byOrder.constFind(id);
            if (it == byOrder.constEnd())
                continue;
            std::shared_ptr<TapiEwcsOrderPickStatusDto> status = *it;
            bool scheduled = false, completed = true;
            for (const auto& l : lines.value(id)) {
                scheduled = scheduled || l->GetAutostoreScheduledCount() > l->GetAutostoreConfirmedCount();
                completed = completed && l->GetAutostoreConfirmedCount() >= l->GetAutostoreScheduledCount();
            }
            status->SetAutostoreScheduledPick(scheduled);
            status->SetAutostoreCompletedPick(completed);
            if (request->GetIncludeLines())
                status->SetLines(lines.value(id));
            else
                status->SetLines(QList<std::shared_ptr<IapiEwcsOrderLinePickStatusDto>>());
            statuses.append(status);
            byOrder.remove(id); // an order asked for twice is answered once
        }
    }
    answer->SetPickStatuses(statuses);
    return answer;
}

std::shared_ptr<IapiEwcsPicklistDeleteResult> CancelOpen(TApiServiceCall& call, qint32 orderId, bool force)
{
    auto answer = std::make_shared<TapiEwcsPicklistDeleteResult>();
    int count = 0;
    const std::optional<QString> refusal = Refused(call.Connection, [&] {
        count = TDataSet::SelectValue(call.Connection, QStringLiteral("select dbo.EwcsAvbrytPlukklister(:Or_Id, cast(:Force as boolean))"),
                                      {{QStringLiteral("Or_Id"), orderId}, {QStringLiteral("Force"), force}})
                    .toInt();
    });
    answer->SetSuccess(!refusal);
    if (refusal)
        answer->SetErrorMessage(*refusal);
    answer->SetDeleteCount(count);
    return answer;
}

} // namespace

void RegisterWarehouseRoutes(TApiRouteRegistry& registry)
{
    // Article data goes to the warehouse when it fetches it: nothing to send ahead.
    registry.Add<routes::EwcsExportModifiedProductInfo>([](TApiServiceCall&) {
        auto answer = std::make_shared<TapiEwcsApiResult>();
        answer->SetSuccess(true);
        return answer;
    });
    registry.Add<routes::EwcsExportGoodsReceival>(
        [](TApiServiceCall& call, qint32 orderId) { return Export(call, QStringLiteral("EwcsEksporterVaremottak"), orderId); });
    registry.Add<routes::EwcsExportPicklist>(
        [](TApiServiceCall& call, qint32 orderId) { return Export(call, QStringLiteral("EwcsEksporterPlukkliste"), orderId); });
    registry.Add<routes::EwcsExportPicklistEx>([](TApiServiceCall& call, const auto& request) {
        if (!request)
            return Result(QStringLiteral("Mangler ordrenummer"));
        return Export(call, QStringLiteral("EwcsEksporterPlukkliste"), request->GetProductOrderId());
    });
    registry.Add<routes::EwcsGetPickStatus>(PickStatus);
    registry.Add<routes::EwcsCancelOpenPicklists>(CancelOpen);
    registry.Add<routes::SorvexSendToSap>([](TApiServiceCall& call, const auto& request) {
        auto answer = std::make_shared<TapiSorvexSendToSapResponse>();
        const QList<qint32> ids = request ? request->GetProductOrderIds().value_or(QList<qint32>()) : QList<qint32>();
        answer->SetSuccess(WriteSapExport(call.Connection, ids));
        return answer;
    });
}
