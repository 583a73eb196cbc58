// An optional value of the REST API models: a value plus a presence marker. A fresh
// TNullable is absent; assigning a T makes it present. Copied by value.
#pragma once

#include <QDateTime>
#include <type_traits>

#include "core/exception.h"

#include <QString>

// Raised when the value of an absent TNullable is read.
class ENullableError : public Exception {
public:
    ENullableError() : Exception(QStringLiteral("Invalid operation, TNullable type has no value")) {}
};

template <class T>
class TNullable {
public:
    TNullable() = default;
    TNullable(const T& value) : FValue(value), FHasValue(true) {} // implicit on purpose: n = 5
    static TNullable Create(const T& value) { return TNullable(value); }

    bool HasValue() const { return FHasValue; }

    // The value; throws ENullableError when absent.
    const T& Value() const
    {
        if (!FHasValue)
            throw ENullableError();
        return FValue;
    }
    operator T() const { return Value(); }

    // Without a value: T's zero value (for a date-time the zero date, 1899-12-30 00:00).
    T GetValueOrDefault() const
    {
        if (FHasValue)
            return FValue;
        if constexpr (std::is_same_v<T, QDateTime>)
            return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::LocalTime);
        else
            return T{};
    }
    T GetValueOrDefault(const T& defaultValue) const { return FHasValue ? FValue : defaultValue; }

    friend bool operator==(const TNullable& a, const TNullable& b)
    {
        return a.FHasValue == b.FHasValue && (!a.FHasValue || a.FValue == b.FValue);
    }
    friend bool operator==(const TNullable& a, const T& b) { return a.FHasValue && a.FValue == b; }

private:
    T FValue{};
    bool FHasValue = false;
};
