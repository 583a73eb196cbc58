// Models of the export of master data to the tills, a long-running task: the request with the
// tills to export to and the result per till.
#pragma once

#include "apimodel.h"

#define OSTREL_API_OSTREL_POS_MODELS(M) \
    M(OstrelPosExportRequest) \
    M(OstrelPosDto) \
    M(OstrelPosExportResponse) \
    M(OstrelPosDtoResult)

OSTREL_API_OSTREL_POS_MODELS(OSTREL_API_FORWARD_MODEL)

// Request body of OstrelPos/StartExport.
#define OSTREL_API_OstrelPosExportRequest(P) \
    P(TapiModelList<IapiOstrelPosDto>, PosList) \
    P(TNullable<qint32>, DtoVersion, 1)
OSTREL_API_DECLARE_MODEL(OstrelPosExportRequest)

// One till to export to.
#define OSTREL_API_OstrelPosDto(P) \
    P(qint32, InternalCustomerId) \
    P(TNullable<QString>, PosId) \
    P(bool, ClearSynchronizationVersion)
OSTREL_API_DECLARE_MODEL(OstrelPosDto)

// Answer of OstrelPos/GetExportResult; Result is the error text when Success is false.
#define OSTREL_API_OstrelPosExportResponse(P) \
    P(TapiModelList<IapiOstrelPosDtoResult>, OstrelPosDtoResults) \
    P(bool, Success) \
    P(TNullable<QString>, Result)
OSTREL_API_DECLARE_MODEL(OstrelPosExportResponse)

// The outcome for one till.
#define OSTREL_API_OstrelPosDtoResult(P) \
    P(qint32, InternalCustomerId) \
    P(TNullable<QString>, PosId) \
    P(TNullable<QString>, Name) \
    P(TNullable<QString>, Message) \
    P(double, MilliSeconds) /* time the export took */ \
    P(bool, Success)
OSTREL_API_DECLARE_MODEL(OstrelPosDtoResult)
