// Long-running task routes of distribution and till export: each task has a start route
// that answers the new task id, and status, cancel and result routes that take it.
//
// What the tasks can do today: the distribution tasks check the departments they are given
// and log each one, but the sales history and distribution rules they would compute from are
// not in the ERP database yet, so they finish with no forecast lines and no orders. The till
// export reports every till as not exported, because the till databases are not set up for
// it. See the REST API service section of README.md.
#include "apidatabase.h"
#include "apihandlers.h"
#include "apitasks.h"

using namespace ostrel::api;
using namespace ostrel::apiservice;

namespace {

const QString kForecast = QStringLiteral("Forecast");
const QString kForecastNext = QStringLiteral("ForecastNext");
const QString kCreateOrders = QStringLiteral("CreateOrders");
const QString kPosExport = QStringLiteral("PosExport");

// Departments one task request may name: a chain's every store, with room to spare.
constexpr qsizetype kMaxDepartments = 2000;

QString RequireTaskId(const TNullable<QString>& id)
{
    if (id.GetValueOrDefault().isEmpty())
        throw EApiHttpError(400, QStringLiteral("Mangler oppgavens id"));
    return id.Value();
}

// Walks the departments one step each: logs whether each is known and what the task found.
void CheckDepartments(TApiTask& task, const QString& connection, const QList<qint32>& departments, const QString& found)
{
    for (qsizetype i = 0; i < departments.size() && !task.Cancelled(); ++i) {
        const qint32 id = departments[i];
        QString name;
        ForEachRow(connection, QStringLiteral("select coalesce(Ik_Butikknavn, '') from dbo.Internkunde where Ik_Ku_ID = :Id"),
                   {{QStringLiteral("Id"), id}}, [&name](const TDataSet& q) { name = q.Fields().first()->AsString() + QLatin1Char(' '); });
        task.Log(name.isEmpty() ? QStringLiteral("Avdeling %1 finnes ikke").arg(id)
                                : QStringLiteral("Avdeling %1 %2: %3").arg(id).arg(name.trimmed(), found));
        task.SetProgress(int((i + 1) * 100 / departments.size()));
    }
}

std::shared_ptr<IapiLongRunningTaskStartResponse> Started(const QString& id)
{
    auto answer = std::make_shared<TapiLongRunningTaskStartResponse>();
    answer->SetTaskId(id);
    return answer;
}

template <class I>
std::shared_ptr<I> RequireRequest(const std::shared_ptr<I>& request)
{
    if (!request)
        throw EApiHttpError(400, QStringLiteral("Mangler forespørselen"));
    return request;
}

// Queues a task of the call's user; the queue's workers are woken once the call has committed.
std::shared_ptr<IapiLongRunningTaskStartResponse> Queue(TApiServiceCall& call, const QString& kind, const IapiModel& request)
{
    const QString id = TApiTaskQueue::Enqueue(call.Connection, kind, request);
    call.TaskQueued = true;
    return Started(id);
}

// The request a task was queued with.
template <class I>
std::shared_ptr<I> TaskRequest(const TApiTask& task)
{
    return DeserializeText<typename TapiClassOf<I>::type>(task.Request());
}

// The finished result of a task (nullptr when it failed or was cancelled), removed when asked.
template <class I>
std::shared_ptr<I> TaskResult(TApiServiceCall& call, const QString& kind,
                              const std::shared_ptr<IapiLongRunningTaskResultRequest>& request)
{
    const QString id = RequireTaskId(RequireRequest(request)->GetTaskId());
    const QByteArray result = TApiTaskQueue::Result(call.Connection, id, kind, request->GetRemoveTask());
    if (result.isEmpty())
        return nullptr;
    return DeserializeText<typename TapiClassOf<I>::type>(result);
}

// The status and cancel routes of one kind of task.
template <const auto& RStatus, const auto& RCancel>
void AddFollowUp(TApiRouteRegistry& registry, const QString& kind)
{
    registry.Add<RStatus>([kind](TApiServiceCall& call, const std::shared_ptr<IapiLongRunningTaskStatusRequest>& request) {
        return TApiTaskQueue::Status(call.Connection, RequireTaskId(RequireRequest(request)->GetTaskId()), kind);
    });
    registry.Add<RCancel>([kind](TApiServiceCall& call, const std::shared_ptr<IapiLongRunningTaskCancelRequest>& request) {
        auto answer = std::make_shared<TapiLongRunningTaskCancelResponse>();
        answer->SetSuccess(TApiTaskQueue::Cancel(call.Connection, RequireTaskId(RequireRequest(request)->GetTaskId()), kind));
        return answer;
    });
}

template <const auto& RResult>
void AddResult(TApiRouteRegistry& registry, const QString& kind)
{
    using Answer = typename RouteType<RResult>::Answer::Interface;
    registry.Add<RResult>([kind](TApiServiceCall& call, const std::shared_ptr<IapiLongRunningTaskResultRequest>& request) {
        return TaskResult<Answer>(call, kind, request);
    });
}

std::shared_ptr<IapiFileResult> ForecastFile(const std::shared_ptr<IapiDistributionForecastResult>& forecast)
{
    if (!forecast)
        return nullptr;
    QByteArray csv = "Avdeling;Varenr;Dato;Antall\r\n";
    for (const auto& line : forecast->GetLines().value_or(QList<std::shared_ptr<IapiDistributionForecastLine>>()))
        csv += QStringLiteral("%1;%2;%3;%4\r\n")
                   .arg(line->GetDepartmentCustomerId())
                   .arg(line->GetProductItemId().GetValueOrDefault(), line->GetDate().toString(QStringLiteral("yyyy-MM-dd")))
                   .arg(line->GetQuantity(), 0, 'g', 15)
                   .toUtf8();
    auto file = std::make_shared<TapiFileResult>();
    file->SetFilename(QStringLiteral("Prognose.csv"));
    file->SetMimeType(QStringLiteral("text/csv; charset=utf-8"));
    file->SetStream(csv);
    return file;
}

// A distribution task of one kind: the departments its request names, the words its log gives
// each known department, and the result it leaves.
template <class Request, class Result>
struct TDepartmentTask {
    QString Kind;
    std::function<QList<qint32>(const Request&)> Departments;
    QString Found;
    std::function<std::shared_ptr<Result>(const Request&)> MakeResult;

    QList<qint32> CheckedDepartments(const Request& request) const
    {
        QList<qint32> departments = Departments(request);
        if (departments.size() > kMaxDepartments)
            throw EApiHttpError(400, QStringLiteral("Forespørselen nevner flere enn %1 avdelinger").arg(kMaxDepartments));
        return departments;
    }

    // Walks the departments the request names and leaves the result.
    void Run(TApiTask& task, const QString& connection) const
    {
        const auto request = TaskRequest<Request>(task);
        CheckDepartments(task, connection, CheckedDepartments(*request), Found);
        task.SetResult(MakeResult(*request));
    }
};

template <const auto& RStart, class Request, class Result>
void AddStart(TApiRouteRegistry& registry, const TDepartmentTask<Request, Result>& kind)
{
    registry.Add<RStart>([kind](TApiServiceCall& call, const std::shared_ptr<Request>& request) {
        kind.CheckedDepartments(*RequireRequest(request));
        return Queue(call, kind.Kind, *request);
    });
}

const TDepartmentTask<IapiDistributionForecastRequest, IapiDistributionForecastResult>& Forecast()
{
    static const TDepartmentTask<IapiDistributionForecastRequest, IapiDistributionForecastResult> task{
        kForecast, [](const IapiDistributionForecastRequest& r) { return r.GetToDepartmentCustomerIds().value_or(QList<qint32>()); },
        QStringLiteral("ingen salgshistorikk å beregne prognose fra"), [](const IapiDistributionForecastRequest&) {
            auto result = std::make_shared<TapiDistributionForecastResult>();
            result->SetLines(QList<std::shared_ptr<IapiDistributionForecastLine>>());
            return std::shared_ptr<IapiDistributionForecastResult>(result);
        }};
    return task;
}

const TDepartmentTask<IapiDistributionForecastNextRequest, IapiDistributionForecastNextResult>& ForecastNext()
{
    static const TDepartmentTask<IapiDistributionForecastNextRequest, IapiDistributionForecastNextResult> task{
        kForecastNext, [](const IapiDistributionForecastNextRequest& r) { return QList<qint32>{r.GetFromDepartmentCustomerId()}; },
        QStringLiteral("ingen salgshistorikk å beregne neste prognose fra"), [](const IapiDistributionForecastNextRequest& r) {
            auto result = std::make_shared<TapiDistributionForecastNextResult>();
            result->SetFromDepartmentCustomerId(r.GetFromDepartmentCustomerId());
            result->SetForecastDate(r.GetForecastDate());
            return std::shared_ptr<IapiDistributionForecastNextResult>(result);
        }};
    return task;
}

const TDepartmentTask<IapiDistributionCreateOrdersRequest, IapiDistributionCreateOrdersResult>& CreateOrders()
{
    static const TDepartmentTask<IapiDistributionCreateOrdersRequest, IapiDistributionCreateOrdersResult> task{
        kCreateOrders, [](const IapiDistributionCreateOrdersRequest& r) { return r.GetToDepartmentCustomerIds().value_or(QList<qint32>()); },
        QStringLiteral("ingen distribusjonsregler, ingen ordre laget"), [](const IapiDistributionCreateOrdersRequest&) {
            auto result = std::make_shared<TapiDistributionCreateOrdersResult>();
            result->SetLines(QList<std::shared_ptr<IapiDistributionCreateOrdersResultLine>>());
            return std::shared_ptr<IapiDistributionCreateOrdersResult>(result);
        }};
    return task;
}

// The till export: reports every till it is given as not exported.
void RunPosExport(TApiTask& task, const QString& connection)
{
    const auto request = TaskRequest<IapiOstrelPosExportRequest>(task);
    const auto tills = request->GetPosList().value_or(QList<std::shared_ptr<IapiOstrelPosDto>>());
    QList<std::shared_ptr<IapiOstrelPosDtoResult>> results;
    for (qsizetype i = 0; i < tills.size() && !task.Cancelled(); ++i) {
        auto result = std::make_shared<TapiOstrelPosDtoResult>();
        result->SetInternalCustomerId(tills[i]->GetInternalCustomerId());
        result->SetPosId(tills[i]->GetPosId());
        ForEachRow(connection, QStringLiteral("select Ik_Butikknavn from dbo.Internkunde where Ik_Ku_ID = :Id"),
                   {{QStringLiteral("Id"), tills[i]->GetInternalCustomerId()}},
                   [&result](const TDataSet& q) { result->SetName(q.Fields().first()->AsString()); });
        result->SetMessage(QStringLiteral("Kassedatabasen er ikke satt opp for eksport"));
        task.Log(QStringLiteral("Kasse %1 hos avdeling %2: ikke eksportert")
                     .arg(tills[i]->GetPosId().GetValueOrDefault())
                     .arg(tills[i]->GetInternalCustomerId()));
        task.SetProgress(int((i + 1) * 100 / tills.size()));
        results << result;
    }
    auto response = std::make_shared<TapiOstrelPosExportResponse>();
    response->SetOstrelPosDtoResults(results);
    response->SetResult(QStringLiteral("Ingen kasser ble eksportert"));
    task.SetResult(response);
}

} // namespace

void RegisterTaskRoutes(TApiRouteRegistry& registry)
{
    AddStart<routes::DistributionStartForecast>(registry, Forecast());
    AddFollowUp<routes::DistributionGetForecastStatus, routes::DistributionCancelForceast>(registry, kForecast);
    AddResult<routes::DistributionGetForecastResult>(registry, kForecast);
    registry.Add<routes::DistributionDownloadForecastResult>(
        [](TApiServiceCall& call, const std::shared_ptr<IapiLongRunningTaskResultRequest>& request) {
            return ForecastFile(TaskResult<IapiDistributionForecastResult>(call, kForecast, request));
        });

    AddStart<routes::DistributionStartForecastNext>(registry, ForecastNext());
    AddFollowUp<routes::DistributionGetForecastNextStatus, routes::DistributionCancelForceastNext>(registry, kForecastNext);
    AddResult<routes::DistributionGetForecastNextResult>(registry, kForecastNext);

    AddStart<routes::DistributionStartCreateOrder>(registry, CreateOrders());
    AddFollowUp<routes::DistributionGetCreateOrderStatus, routes::DistributionCancelCreateOrders>(registry, kCreateOrders);
    AddResult<routes::DistributionGetCreateOrderResult>(registry, kCreateOrders);

    registry.Add<routes::OstrelPosStartExport>([](TApiServiceCall& call, const std::shared_ptr<IapiOstrelPosExportRequest>& request) {
        return Queue(call, kPosExport, *RequireRequest(request));
    });
    AddFollowUp<routes::OstrelPosGetExportStatus, routes::OstrelPosCancelExport>(registry, kPosExport);
    AddResult<routes::OstrelPosGetExportResult>(registry, kPosExport);

    registry.Add<routes::DistributionGetReasons>([](TApiServiceCall&, const auto&) {
        auto answer = std::make_shared<TapiDistributionGetReassonsResult>();
        answer->SetReasons(std::make_shared<TapiObject>()); // no reason register yet
        return answer;
    });
}

void RegisterTaskWork(TApiTaskQueue& queue)
{
    queue.AddKind(kForecast, [](TApiTask& task, const QString& connection) { Forecast().Run(task, connection); });
    queue.AddKind(kForecastNext, [](TApiTask& task, const QString& connection) { ForecastNext().Run(task, connection); });
    queue.AddKind(kCreateOrders, [](TApiTask& task, const QString& connection) { CreateOrders().Run(task, connection); });
    queue.AddKind(kPosExport, RunPosExport);
}
