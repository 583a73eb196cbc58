/*
 * Registers the outbound work on a task queue before starting its two threads, so that no worker
 * runs without its handlers.
 */
#include "inprocessoutbound.h"

#include "apiservice/apitasks.h"
#include "apiservice/outboundwork.h"

TInProcessOutbound::TInProcessOutbound(const ostrel::db::ConnectionParams& database)
{
    FQueue = std::make_unique<TApiTaskQueue>(database, TApiTaskQueueOptions{.Threads = 2, .LeaseMs = 5000, .PollMs = 50});
    ostrel::apiservice::RegisterOutboundWork(*FQueue);
    FQueue->Start();
}

TInProcessOutbound::~TInProcessOutbound() = default; // stops the workers
