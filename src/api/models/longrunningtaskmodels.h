// The generic models of the service's long-running tasks: a start answer with the task id, then
// status, cancel and result requests with that id.
#pragma once

#include "apimodel.h"

#define OSTREL_API_LONG_RUNNING_TASK_MODELS(M) \
    M(LongRunningTaskStartResponse) \
    M(LongRunningTaskStatusResponse) \
    M(LongRunningTaskLogEntry) \
    M(LongRunningTaskStatusRequest) \
    M(LongRunningTaskCancelResponse) \
    M(LongRunningTaskCancelRequest) \
    M(LongRunningTaskResultRequest)

OSTREL_API_LONG_RUNNING_TASK_MODELS(OSTREL_API_FORWARD_MODEL)

// Answer of every start route: the id of the started task.
#define OSTREL_API_LongRunningTaskStartResponse(P) \
    P(TNullable<QString>, TaskId)
OSTREL_API_DECLARE_MODEL(LongRunningTaskStartResponse)

// Answer of every status route; Completed ends the polling.
#define OSTREL_API_LongRunningTaskStatusResponse(P) \
    P(TNullable<QString>, TaskId) \
    P(qint32, Progress) \
    P(bool, Completed) \
    P(TNullable<bool>, Success) \
    P(TNullable<QString>, ErrorMessage) \
    P(TapiModelList<IapiLongRunningTaskLogEntry>, Log)
OSTREL_API_DECLARE_MODEL(LongRunningTaskStatusResponse)

// One line of a task's log.
#define OSTREL_API_LongRunningTaskLogEntry(P) \
    P(TNullable<QString>, Message) \
    P(QDateTime, Timestamp)
OSTREL_API_DECLARE_MODEL(LongRunningTaskLogEntry)

// Request body of every status route.
#define OSTREL_API_LongRunningTaskStatusRequest(P) \
    P(TNullable<QString>, TaskId)
OSTREL_API_DECLARE_MODEL(LongRunningTaskStatusRequest)

// Answer of every cancel route.
#define OSTREL_API_LongRunningTaskCancelResponse(P) \
    P(bool, Success)
OSTREL_API_DECLARE_MODEL(LongRunningTaskCancelResponse)

// Request body of every cancel route.
#define OSTREL_API_LongRunningTaskCancelRequest(P) \
    P(TNullable<QString>, TaskId)
OSTREL_API_DECLARE_MODEL(LongRunningTaskCancelRequest)

// Request body of every result route.
#define OSTREL_API_LongRunningTaskResultRequest(P) \
    P(TNullable<QString>, TaskId) \
    P(bool, RemoveTask)
OSTREL_API_DECLARE_MODEL(LongRunningTaskResultRequest)
