// The REST service's access to a loopback payment provider: the fake's address and the keys
// it expects.
#pragma once

#include "apiservice/paymentroutes.h"
#include "../fakes/fakepaymentproviders.h"

inline TPaymentProviderAccess FakeProviderAccess(const TFakePaymentProvider& fake)
{
    TPaymentProviderAccess access;
    access.EndPoint = fake.EndPoint();
    access.ClientId = TFakePaymentProvider::kClientId;
    access.MerchantSerialNumber = TFakePaymentProvider::kMerchant;
    access.Secret = TFakePaymentProvider::kSecret;
    access.SubscriptionKey = TFakePaymentProvider::kSubscriptionKey;
    return access;
}
