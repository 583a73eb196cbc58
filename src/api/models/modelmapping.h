// The one mapping between the model classes and JSON. Each model class has a static table
// of its properties (ModelInfo), built by OSTREL_API_DEFINE_MODEL from the same property
// list that declares the class; LoadModel and WriteModel walk that table. Per property the
// table holds two small functions that bind the class field to the reader and writer of its
// type; a hash index of the keys finds the property of each member of an answer.
#pragma once

#include "apimodel.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QLatin1StringView>
#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace ostrel::api {

enum class Kind : quint8 {
    Boolean,
    Integer,
    Double,
    DateTime,
    Enumeration,
    String,
    Model,
    ModelList,
    IntegerList,
    DateTimeList,
    StringList,
    JsonObject,
    Bytes,
};

// Members of one JSON object being written.
class ObjectOut {
public:
    explicit ObjectOut(QByteArray& out) : Out(out) { Out += '{'; }
    void Key(QLatin1StringView key);
    void End() { Out += '}'; }

    QByteArray& Out;

private:
    bool FFirst = true;
};

struct PropertyInfo {
    QLatin1StringView Name; // the property name
    QLatin1StringView Key;  // its JSON key
    Kind Type;
    bool Nullable;
    const ModelInfo& (*Element)(); // nested model or list element class, else nullptr
    // Reads the member's value; an absent member comes as an undefined value.
    void (*Read)(IapiModel& model, const QJsonValue& value);
    // Writes the member unless the value is one that is left out.
    void (*Write)(const IapiModel& model, ObjectOut& out, QLatin1StringView key);
};

class ModelInfo {
public:
    ModelInfo(QLatin1StringView className, std::span<const PropertyInfo> properties,
              std::shared_ptr<IapiModel> (*create)(), ModelRules rules = ModelRules::Rest);

    // The property whose key equals name without regard to the case of ASCII letters, or -1;
    // exact tells whether the case matched too.
    int Find(QStringView name, bool& exact) const;

    QLatin1StringView ClassName;
    std::span<const PropertyInfo> Properties;
    std::shared_ptr<IapiModel> (*Create)();
    ModelRules Rules;

private:
    std::vector<qint16> FSlots; // open addressing on a case-blind hash of the keys; -1 is free
};

// Thrown by the readers and writers below; LoadModel and WriteModel turn it into an
// EapiModelError that names the class and key.
struct ValueFailure {
    QString Reason;
};

// Readers. Plain values: an undefined value (absent member) gives the zero value.
void ReadValue(bool& field, const QJsonValue& value);
void ReadValue(qint32& field, const QJsonValue& value);
void ReadValue(double& field, const QJsonValue& value);
void ReadValue(QDateTime& field, const QJsonValue& value);
void ReadValue(quint8& field, const QJsonValue& value);
void ReadValue(TapiJsonObject& field, const QJsonValue& value);
void ReadValue(QByteArray& field, const QJsonValue& value);
QString ReadText(const QJsonValue& value);
QJsonObject ReadObject(const QJsonValue& value);
QJsonArray ReadArray(const QJsonValue& value);

// While a model loads from a body text, marks that the values read next are element index
// of the list being read, so JSON objects inside find their source text.
class RawElementScope {
public:
    explicit RawElementScope(qsizetype index);
    ~RawElementScope();
    RawElementScope(const RawElementScope&) = delete;
    RawElementScope& operator=(const RawElementScope&) = delete;

private:
    bool FActive;
};

inline bool IsMissing(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

template <class E>
    requires std::is_enum_v<E>
void ReadValue(E& field, const QJsonValue& value)
{
    quint8 ordinal = 0;
    ReadValue(ordinal, value);
    field = static_cast<E>(ordinal);
}

template <class I>
void ReadValue(std::shared_ptr<I>& field, const QJsonValue& value)
{
    if (!IsMissing(value))
        field = TapiClassOf<I>::type::Deserialize(ReadObject(value));
}

template <class T>
void ReadValue(TNullable<T>& field, const QJsonValue& value)
{
    if (IsMissing(value))
        return;
    if constexpr (std::is_same_v<T, QString>) {
        field = ReadText(value);
    } else {
        T read{};
        ReadValue(read, value);
        field = read;
    }
}

// A list element that is not JSON null.
template <class T>
T ReadElement(const QJsonValue& value)
{
    if constexpr (std::is_same_v<T, TNullable<QString>>) {
        return ReadText(value);
    } else if constexpr (std::is_same_v<T, qint32> || std::is_same_v<T, QDateTime>) {
        T read{};
        ReadValue(read, value);
        return read;
    } else {
        return TapiClassOf<typename T::element_type>::type::Deserialize(ReadObject(value));
    }
}

template <class T>
void ReadValue(TapiList<T>& field, const QJsonValue& value);

// Readers of the payment rules where they differ; every other type reads as above.
template <class T>
void ReadPaymentValue(T& field, const QJsonValue& value)
{
    ReadValue(field, value);
}
void ReadPaymentValue(QDateTime& field, const QJsonValue& value);
void ReadPaymentValue(TNullable<QString>& field, const QJsonValue& value);
void ReadPaymentValue(TapiList<TNullable<QString>>& field, const QJsonValue& value);

// Writers of values and of whole members.
void WriteValue(QByteArray& out, bool value);
void WriteValue(QByteArray& out, qint32 value);
void WriteValue(QByteArray& out, double value);
void WriteValue(QByteArray& out, const QDateTime& value);
void WriteValue(QByteArray& out, const QString& value);
template <class E>
    requires std::is_enum_v<E>
void WriteValue(QByteArray& out, E value)
{
    WriteValue(out, qint32(static_cast<quint8>(value)));
}
inline void WriteValue(QByteArray& out, quint8 value)
{
    WriteValue(out, qint32(value));
}

template <class T>
    requires std::is_scalar_v<T> || std::is_same_v<T, QDateTime>
void WriteMember(ObjectOut& out, QLatin1StringView key, const T& value)
{
    out.Key(key);
    WriteValue(out.Out, value);
}

template <class T>
void WriteMember(ObjectOut& out, QLatin1StringView key, const TNullable<T>& value)
{
    if (!value.HasValue())
        return;
    out.Key(key);
    WriteValue(out.Out, value.Value());
}

template <class I>
void WriteMember(ObjectOut& out, QLatin1StringView key, const std::shared_ptr<I>& value)
{
    if (!value)
        return;
    out.Key(key);
    value->SerializeTo(out.Out);
}

template <class T>
void WriteElement(QByteArray& out, const T& element)
{
    if constexpr (std::is_same_v<T, TNullable<QString>>) {
        WriteValue(out, element.Value()); // an absent text cannot be written
    } else if constexpr (std::is_same_v<T, qint32> || std::is_same_v<T, QDateTime>) {
        WriteValue(out, element);
    } else if (element) {
        element->SerializeTo(out);
    } else {
        out += "null"; // read back as a skipped element
    }
}

template <class T>
void WriteMember(ObjectOut& out, QLatin1StringView key, const TapiList<T>& value)
{
    if (!value)
        return;
    out.Key(key);
    out.Out += '[';
    bool first = true;
    for (const T& element : *value) {
        if (!first)
            out.Out += ',';
        first = false;
        WriteElement(out.Out, element);
    }
    out.Out += ']';
}

void WriteMember(ObjectOut& out, QLatin1StringView key, const TapiJsonObject& value);
void WriteMember(ObjectOut& out, QLatin1StringView key, const QByteArray& value);

// What the table records about a field type.
template <class T>
struct FieldTraits;
template <Kind K, bool N = false>
struct FieldKind {
    static constexpr Kind kind = K;
    static constexpr bool nullable = N;
    static constexpr const ModelInfo& (*element)() = nullptr;
};
template <>
struct FieldTraits<bool> : FieldKind<Kind::Boolean> {};
template <>
struct FieldTraits<qint32> : FieldKind<Kind::Integer> {};
template <>
struct FieldTraits<double> : FieldKind<Kind::Double> {};
template <>
struct FieldTraits<QDateTime> : FieldKind<Kind::DateTime> {};
template <>
struct FieldTraits<quint8> : FieldKind<Kind::Enumeration> {};
template <class E>
    requires std::is_enum_v<E>
struct FieldTraits<E> : FieldKind<Kind::Enumeration> {};
template <>
struct FieldTraits<QString> : FieldKind<Kind::String> {};
template <class T>
struct FieldTraits<TNullable<T>> : FieldKind<FieldTraits<T>::kind, true> {};
template <>
struct FieldTraits<TapiJsonObject> : FieldKind<Kind::JsonObject> {};
template <>
struct FieldTraits<QByteArray> : FieldKind<Kind::Bytes> {};
template <>
struct FieldTraits<TapiList<qint32>> : FieldKind<Kind::IntegerList> {};
template <>
struct FieldTraits<TapiList<QDateTime>> : FieldKind<Kind::DateTimeList> {};
template <>
struct FieldTraits<TapiList<TNullable<QString>>> : FieldKind<Kind::StringList> {};
template <class I>
struct FieldTraits<std::shared_ptr<I>> : FieldKind<Kind::Model> {
    static constexpr const ModelInfo& (*element)() = &TapiClassOf<I>::type::Info;
};
template <class I>
struct FieldTraits<TapiModelList<I>> : FieldKind<Kind::ModelList> {
    static constexpr const ModelInfo& (*element)() = &TapiClassOf<I>::type::Info;
};

template <class>
struct MemberType;
template <class C, class T>
struct MemberType<T C::*> {
    using type = T;
};

template <class TModel, auto Member, ModelRules R>
void ReadProperty(IapiModel& model, const QJsonValue& value)
{
    if constexpr (R == ModelRules::Payment)
        ReadPaymentValue(static_cast<TModel&>(model).*Member, value);
    else
        ReadValue(static_cast<TModel&>(model).*Member, value);
}

template <class TModel, auto Member>
void WriteProperty(const IapiModel& model, ObjectOut& out, QLatin1StringView key)
{
    WriteMember(out, key, static_cast<const TModel&>(model).*Member);
}

// The key of property Name: its first letter in lower case; under the payment rules a
// trailing underscore (Type_, Label_) is dropped. The key ends at its first NUL.
template <ModelRules R = ModelRules::Rest, std::size_t N>
consteval std::array<char, N> KeyOf(const char (&name)[N])
{
    std::array<char, N> key{};
    for (std::size_t i = 0; i < N; ++i)
        key[i] = name[i];
    if (key[0] >= 'A' && key[0] <= 'Z')
        key[0] = char(key[0] - 'A' + 'a');
    if (R == ModelRules::Payment && N > 2 && key[N - 2] == '_')
        key[N - 2] = '\0';
    return key;
}

template <std::size_t N>
constexpr qsizetype KeyLength(const std::array<char, N>& key)
{
    qsizetype n = 0;
    while (n + 1 < qsizetype(N) && key[std::size_t(n)] != '\0')
        ++n;
    return n;
}

template <class TModel, auto Member, ModelRules R = ModelRules::Rest, std::size_t N>
constexpr PropertyInfo Property(const char (&name)[N], const std::array<char, N>& key)
{
    using Traits = FieldTraits<typename MemberType<decltype(Member)>::type>;
    return PropertyInfo{QLatin1StringView(name, qsizetype(N - 1)),
                        QLatin1StringView(key.data(), KeyLength(key)),
                        Traits::kind,
                        Traits::nullable,
                        Traits::element,
                        &ReadProperty<TModel, Member, R>,
                        &WriteProperty<TModel, Member>};
}

template <class TModel>
std::shared_ptr<IapiModel> CreateModel()
{
    return std::make_shared<TModel>();
}

template <class T>
void ReadValue(TapiList<T>& field, const QJsonValue& value)
{
    if (IsMissing(value))
        return;
    const QJsonArray array = ReadArray(value);
    QList<T> list;
    list.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue element = array.at(i);
        if (element.isNull())
            continue;
        const RawElementScope scope(i);
        list.append(ReadElement<T>(element));
    }
    field = std::move(list);
}

} // namespace ostrel::api

#define OSTREL_API_PROPERTY_KEY(Type, Name, ...) static constexpr auto key_##Name = ostrel::api::KeyOf<kRules>(#Name);
#define OSTREL_API_PROPERTY_COUNT(Type, Name, ...) +1
#define OSTREL_API_PROPERTY_INFO(Type, Name, ...) ostrel::api::Property<Self, &Self::_##Name, kRules>(#Name, key_##Name),

// Defines Tapi<Name>::Info(), the property table of the model, in the family's .cpp; the
// model follows the JSON rules Rules (ostrel::api::ModelRules).
#define OSTREL_API_DEFINE_MODEL_RULES(Name, Rules)                                                        \
    const ostrel::api::ModelInfo& Tapi##Name::Info()                                                      \
    {                                                                                                     \
        using Self = Tapi##Name;                                                                          \
        static constexpr ostrel::api::ModelRules kRules = Rules;                                          \
        OSTREL_API_##Name(OSTREL_API_PROPERTY_KEY)                                                        \
        static constexpr std::array<ostrel::api::PropertyInfo, 0 OSTREL_API_##Name(OSTREL_API_PROPERTY_COUNT)> \
            properties{{OSTREL_API_##Name(OSTREL_API_PROPERTY_INFO)}};                                    \
        static const ostrel::api::ModelInfo info{QLatin1StringView("Tapi" #Name), properties,               \
                                                 &ostrel::api::CreateModel<Self>, kRules};                \
        return info;                                                                                      \
    }

// The same for a model of the REST API service's own rules.
#define OSTREL_API_DEFINE_MODEL(Name) OSTREL_API_DEFINE_MODEL_RULES(Name, ostrel::api::ModelRules::Rest)
