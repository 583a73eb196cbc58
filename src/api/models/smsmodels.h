// Models of the Sms controller: sending a text message, message templates and the check of a
// phone number.
#pragma once

#include "apimodel.h"

#define OSTREL_API_SMS_MODELS(M) \
    M(SmsRequest) \
    M(SmsResponse) \
    M(SmsTemplateQueryResponse) \
    M(SmsTemplateDto) \
    M(SmsNumberValidationResponse)

OSTREL_API_SMS_MODELS(OSTREL_API_FORWARD_MODEL)

// Request body of Sms/SendSms.
#define OSTREL_API_SmsRequest(P) \
    P(TNullable<QString>, Message) \
    P(TNullable<QString>, PhoneNumber) \
    P(TNullable<qint32>, OrderId) \
    P(TNullable<QString>, DepartmentId) \
    P(TNullable<QString>, CashPointId) \
    P(TNullable<QString>, DepartmentEmployeeId)
OSTREL_API_DECLARE_MODEL(SmsRequest)

// Answer of Sms/SendSms; an ErrorMessage that is not empty means the message was not sent.
#define OSTREL_API_SmsResponse(P) \
    P(TNullable<QString>, ErrorMessage)
OSTREL_API_DECLARE_MODEL(SmsResponse)

// Answer of Sms/GetTemplateList.
#define OSTREL_API_SmsTemplateQueryResponse(P) \
    P(TapiModelList<IapiSmsTemplateDto>, SmsTemplates)
OSTREL_API_DECLARE_MODEL(SmsTemplateQueryResponse)

// One message template.
#define OSTREL_API_SmsTemplateDto(P) \
    P(qint32, Id) \
    P(TNullable<QString>, Title) \
    P(TNullable<QString>, Text) \
    P(bool, Active) \
    P(TNullable<QString>, Code) \
    P(TNullable<QString>, LanguageId)
OSTREL_API_DECLARE_MODEL(SmsTemplateDto)

// Answer of Sms/ValidatePhoneNumber.
#define OSTREL_API_SmsNumberValidationResponse(P) \
    P(bool, Result) \
    P(TNullable<QString>, ErrorMessage) \
    P(TNullable<QString>, NormalizedPhoneNumber)
OSTREL_API_DECLARE_MODEL(SmsNumberValidationResponse)
