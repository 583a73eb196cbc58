// Base of the REST API models. Every request body and answer of the API service is an
// interface Iapi<Name> implemented by a class Tapi<Name> that reads itself from a JSON
// object (Load, Deserialize) and writes itself as compact JSON text (Serialize).
//
// Models are held through std::shared_ptr<Iapi<Name>>; the last reference frees them, and
// the reference count is the only state two threads may share.
//
// A model is declared from a property table, one line per property:
//
//     #define OSTREL_API_SmsResponse(P) P(TNullable<QString>, ErrorMessage)
//
// and OSTREL_API_DECLARE_MODEL(SmsResponse) then declares IapiSmsResponse with
// GetErrorMessage/SetErrorMessage, the class TapiSmsResponse holding the value in
// _ErrorMessage, and (in the family's .cpp, OSTREL_API_DEFINE_MODEL) the table that the one
// shared mapping in modelmapping.h reads and writes. A third argument presets the property
// in the constructor: P(TNullable<qint32>, DtoVersion, 5).
//
// Property types and their state after construction:
//   bool, qint32, double         false / 0
//   QDateTime                    1899-12-30 00:00:00.000 local time (the zero date)
//   enumeration (quint8 based)   first member (0)
//   TNullable<T>                 absent; T is QString, qint32, double, bool, QDateTime or an enum
//   std::shared_ptr<IapiX>       unassigned (nested model)
//   TapiList<T>                  unassigned, which differs from an empty list; T is qint32,
//                                QDateTime, TNullable<QString> or std::shared_ptr<IapiX>
//   TapiJsonObject               unassigned; a JSON object carried as received (its exact text
//                                when read from a body text)
//   QByteArray                   empty (travels as Base64 text)
//
// JSON rules: the key of property X is X with its first letter in lower case; answer members
// are matched without regard to the case of ASCII letters (an exact match wins); members the
// model does not know are ignored. An absent plain member reads as zero (a date-time as the
// zero date); a Boolean, Double or date-time member that is null or of another kind fails
// Load with EapiModelError, while an integer or enumeration reads 0 from anything that is
// not an integer (keeping the low 32 or 8 bits of a larger one). A null or absent member
// leaves a nullable, nested model, list or JSON object as constructed; null list elements
// are skipped. Plain values are always written; nullable values only when
// present, nested models, lists and JSON objects only when assigned, bytes only when not
// empty. Date-times are written as local time yyyy-mm-ddThh:mm:ss.zzz without a zone; read
// texts with "Z" or an offset are converted to local time. Doubles are written with 15
// significant digits (12.5, 0.1, 1E20). Text is 7-bit ASCII with \u escapes.
//
// The payment routes' models (ModelRules::Payment, defined with OSTREL_API_DEFINE_MODEL_RULES)
// differ in four points: a property whose name ends in an underscore because the bare word is
// reserved (Type_) travels under the bare word ("type"); of several members that match a key
// without regard to case, the last in the received text counts (a model loaded from a parsed
// object alone, whose text order is unknown, takes the exact match); a text member given an
// object or an array reads as empty text; and a required date-time whose member is missing
// fails Load like one that is null.
#pragma once

#include "nullable.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// A list property of a model: std::nullopt while unassigned.
template <class T>
using TapiList = std::optional<QList<T>>;
template <class I>
using TapiModelList = TapiList<std::shared_ptr<I>>;

// The value of a JSON object property: the object, and the exact text it was read from when
// the model came from a body text (empty when it was built in code or from a parsed object).
// That text is what is written back, so key order and every digit of a number pass through.
class TapiJsonData {
public:
    TapiJsonData() = default;
    TapiJsonData(QJsonObject object) : FObject(std::move(object)) {}
    TapiJsonData(QJsonObject object, QByteArray text) : FObject(std::move(object)), FText(std::move(text)) {}

    const QJsonObject& Object() const { return FObject; }
    operator const QJsonObject&() const { return FObject; }
    const QByteArray& Text() const { return FText; }

    friend bool operator==(const TapiJsonData& a, const TapiJsonData& b) { return a.FObject == b.FObject; }

private:
    QJsonObject FObject;
    QByteArray FText;
};

// A JSON object property, passed through as received: std::nullopt while unassigned.
using TapiJsonObject = std::optional<TapiJsonData>;

// How accessors take and hand out a property value.
template <class T>
using TapiArg = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

// A JSON text or value that cannot be read as the model expects.
class EapiModelError : public Exception {
public:
    using Exception::Exception;
};

// The base interface of every model.
class IapiModel {
public:
    virtual ~IapiModel() = default;
    // Fills the properties from an answer or request object.
    virtual void Load(const QJsonObject& json) = 0;
    // Appends the model as a compact JSON object.
    virtual void SerializeTo(QByteArray& out) const = 0;
    // The model as a compact JSON object, members in property order.
    QByteArray Serialize() const;
};

// The class that implements a model interface: TapiClassOf<IapiX>::type is TapiX.
template <class I>
struct TapiClassOf;

namespace ostrel::api {

// Which JSON rules a model class follows (see the head of this file).
enum class ModelRules : quint8 {
    Rest,
    Payment,
};

struct ModelInfo;

void LoadModel(const ModelInfo& info, IapiModel& model, const QJsonObject& json);
void WriteModel(const ModelInfo& info, const IapiModel& model, QByteArray& out);

// The date-time value 0: 1899-12-30 00:00:00.000 local time.
const QDateTime& ZeroDateTime();

// Parses a request or answer text into its JSON object; the text "null" gives an empty object.
// Throws EapiModelError for anything else that is not an object.
QJsonObject ParseJsonObject(const QByteArray& text);

// Loads model from json, the parsed form of text; JSON object properties keep the exact
// text of their member in text.
void LoadFromText(IapiModel& model, const QJsonObject& json, const QByteArray& text);

// The model of an answer or request text: DeserializeText<TapiStatusDto>(body).
template <class TModel>
std::shared_ptr<typename TModel::Interface> DeserializeText(const QByteArray& text)
{
    auto model = std::make_shared<TModel>();
    LoadFromText(*model, ParseJsonObject(text), text);
    return model;
}

template <class T, class... A>
T InitialValue(A&&... preset)
{
    if constexpr (std::is_same_v<T, QDateTime> && sizeof...(A) == 0)
        return ZeroDateTime();
    else
        return T(std::forward<A>(preset)...);
}

} // namespace ostrel::api

// Shared implementation of Load, Serialize and Deserialize for the class TSelf.
template <class TSelf, class TInterface>
class TapiModel : public TInterface {
public:
    using Interface = TInterface;

    // A new model filled from json; the error of a failed Load passes to the caller.
    static std::shared_ptr<TInterface> Deserialize(const QJsonObject& json)
    {
        auto model = std::make_shared<TSelf>();
        model->Load(json);
        return model;
    }

    void Load(const QJsonObject& json) override { ostrel::api::LoadModel(TSelf::Info(), *this, json); }
    void SerializeTo(QByteArray& out) const override { ostrel::api::WriteModel(TSelf::Info(), *this, out); }
};

#define OSTREL_API_INTERFACE_ACCESSORS(Type, Name, ...)                                                   \
    virtual TapiArg<Type> Get##Name() const = 0;                                                          \
    virtual void Set##Name(TapiArg<Type> value) = 0;

#define OSTREL_API_CLASS_ACCESSORS(Type, Name, ...)                                                       \
    TapiArg<Type> Get##Name() const override { return _##Name; }                                          \
    void Set##Name(TapiArg<Type> value) override { _##Name = value; }

#define OSTREL_API_CLASS_FIELD(Type, Name, ...) Type _##Name = ostrel::api::InitialValue<Type>(__VA_ARGS__);

#define OSTREL_API_FORWARD_MODEL(Name)                                                                    \
    class Iapi##Name;                                                                                     \
    class Tapi##Name;

// Declares Iapi<Name>, Tapi<Name> and TapiClassOf from the table OSTREL_API_<Name>.
#define OSTREL_API_DECLARE_MODEL(Name)                                                                    \
    class Iapi##Name : public IapiModel {                                                                 \
    public:                                                                                               \
        OSTREL_API_##Name(OSTREL_API_INTERFACE_ACCESSORS)                                                 \
    };                                                                                                    \
    class Tapi##Name final : public TapiModel<Tapi##Name, Iapi##Name> {                                   \
    public:                                                                                               \
        OSTREL_API_##Name(OSTREL_API_CLASS_ACCESSORS)                                                     \
        static const ostrel::api::ModelInfo& Info();                                                      \
                                                                                                          \
    private:                                                                                              \
        OSTREL_API_##Name(OSTREL_API_CLASS_FIELD)                                                         \
    };                                                                                                    \
    template <>                                                                                           \
    struct TapiClassOf<Iapi##Name> {                                                                      \
        using type = Tapi##Name;                                                                          \
    };
