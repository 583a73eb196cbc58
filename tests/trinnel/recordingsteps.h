// A stand-in for the providers' steps: records every call and refresh, answers from a script,
// and fills the summary each refresh as the test set it.
#pragma once

#include "trinnel/betalemodel.h"
#include "trinnel/paymentsteps.h"

#include <QList>
#include <QString>
#include <functional>

class TRecordingSteps : public IPaymentProviderSteps {
public:
    struct TCall {
        TPaymentStep Step;
        QString Reference;
        QString Amount; // two decimals
        QString Text;
        QString Key;
        bool Partial = false;
        QString Vat, Net;
    };
    QList<TCall> Calls;
    QList<TRefresh> Refreshes;
    QList<TStepOutcome> Outcomes;                 // one per call, from the front; Done when empty
    TBetalingSammendrag Summary;                   // what every refresh reads
    std::function<void(const TPaymentCall&)> OnRun; // may throw
    QString UnavailableText;
    TStepOutcome SettleAs = TStepOutcome::Uncertain;

    QString Unavailable(TBetalingstilbyder) const override { return UnavailableText; }
    void Refresh(TBetaleModel& model, TBetalingstilbyder, const TRefresh& refresh) override
    {
        Refreshes << refresh;
        model.memBetaling = Summary;
    }
    TStepResult Run(TBetaleModel&, TBetalingstilbyder, const TPaymentCall& call) override
    {
        Calls << TCall{call.Step, call.Reference, call.Amount.ToString(2), call.Text, call.OperationKey, call.Partial,
                         call.Vat.ToString(2), call.Net.ToString(2)};
        if (OnRun)
            OnRun(call);
        const TStepOutcome outcome = Outcomes.isEmpty() ? TStepOutcome::Done : Outcomes.takeFirst();
        return {.Outcome = outcome, .Message = outcome == TStepOutcome::Done ? QString() : QStringLiteral("Avvist av betalingstilbyder")};
    }
    TStepOutcome Settle(TBetaleModel&, TBetalingstilbyder, const TUnsettledOperation&) override { return SettleAs; }
};
