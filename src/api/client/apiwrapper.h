// The program's one entry to the REST API service: owns the login-ticket manager and one
// endpoint client per controller, and tells whether the service can be used.
//
// Available starts a new status check and answers what the last completed check found: true
// only when the service answered Status/GetStatus with both IsAvailable and IsOstrelUser. A
// read never waits for the network. Checks run on worker threads; their callbacks run on the
// thread that created the wrapper, which alone reads and writes the answer.
//
// The wrapper keeps the running checks. Destroying it cancels them and waits for their
// threads, and no callback of theirs runs afterwards.
#pragma once

#include "api/client/apiclient.h"

#include <QObject>
#include <list>

class TapiWrapper {
public:
    explicit TapiWrapper(TapiClientSettings settings);
    ~TapiWrapper();
    TapiWrapper(const TapiWrapper&) = delete;
    TapiWrapper& operator=(const TapiWrapper&) = delete;

    // The base address of the service from the settings row (In_ApiUrl) as stored: no "/" is
    // added and leading blanks stay (the dataset layer drops trailing ones, as for all text).
    static QString ReadApiUrl(const QString& connectionName);

    const TapiClientSettings& Settings() const { return FSettings; }

    TapiStatusClient& Status() { return FStatus; }
    TapiTestClient& Test() { return FTest; }
    TapiSmsClient& Sms() { return FSms; }
    TapiEwcsClient& Ewcs() { return FEwcs; }
    TapiDistributionClient& Distribution() { return FDistribution; }
    TapiSorvexClient& Sorvex() { return FSorvex; }
    TapiProductItemOfferClient& ProductItemOffer() { return FProductItemOffer; }
    TapiProductOrderDeliveryClient& ProductOrderDelivery() { return FProductOrderDelivery; }
    TapiProductOrderClient& ProductOrder() { return FProductOrder; }
    TapiProductClient& Product() { return FProduct; }
    TapiOstrelPosClient& OstrelPos() { return FOstrelPos; }
    TapiProductOrderParcelClient& ProductOrderParcelClient() { return FProductOrderParcel; }
    TapiIbanClient& Iban() { return FIban; }
    TapiReportClient& ReportClient() { return FReport; }
    TapiTransportAutomationClient& TransportAutomationClient() { return FTransportAutomation; }

    // Starts a check and returns the result of the last completed one.
    bool Available();
    // Starts a check without waiting for it. A blank base address makes Available false at
    // once and sends nothing.
    void StartCheckAvailable();
    // Whether a check started has not answered yet.
    bool Checking() const;

    // The program's wrapper (set by its start-up; nullptr before and after), so that every
    // window reaches the service through the same clients.
    static TapiWrapper* Instance();
    static void SetInstance(TapiWrapper* wrapper);

    // Waits behind the wait dialog, frees the call whether the wait returned or raised, and
    // returns the result.
    template <class Call>
    static auto WaitAndFree(TapiCallPtr<Call> call)
    {
        return call->WaitForResultWithDialog();
    }

private:
    void SetAvailable(bool value);
    void ReleaseFinishedChecks();

    TapiClientSettings FSettings;
    bool FAvailable = false;
    TapiStatusClient FStatus;
    TapiTestClient FTest;
    TapiSmsClient FSms;
    TapiEwcsClient FEwcs;
    TapiDistributionClient FDistribution;
    TapiSorvexClient FSorvex;
    TapiProductItemOfferClient FProductItemOffer;
    TapiProductOrderDeliveryClient FProductOrderDelivery;
    TapiProductOrderClient FProductOrder;
    TapiProductClient FProduct;
    TapiOstrelPosClient FOstrelPos;
    TapiProductOrderParcelClient FProductOrderParcel;
    TapiIbanClient FIban;
    TapiReportClient FReport;
    TapiTransportAutomationClient FTransportAutomation;
    struct Check {
        TapiCallPtr<TapiStatusGetStatusThread> Call;
        bool CallbackDone = false;
    };
    std::list<Check> FChecks; // released once their callback has run
    QObject FContext; // queued clean-ups die with the wrapper
};
