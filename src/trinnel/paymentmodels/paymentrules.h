// The payment models follow the payment rules of the model engine (api/models/apimodel.h).
#pragma once

#include "api/models/modelmapping.h"

#define OSTREL_PAY_DEFINE_MODEL(Name) OSTREL_API_DEFINE_MODEL_RULES(Name, ostrel::api::ModelRules::Payment)

namespace ostrel::payment {

// The model of a payment route's answer body: an empty body reads as "{}". The model is read
// from the text, not from a parsed object alone, so that of two spellings of a key the later
// counts. Throws EapiModelError for a body that is not a JSON object or not readable.
template <class TModel>
std::shared_ptr<typename TModel::Interface> DeserializeAnswer(const QByteArray& body)
{
    return ostrel::api::DeserializeText<TModel>(body.trimmed().isEmpty() ? QByteArray("{}") : body);
}

} // namespace ostrel::payment
