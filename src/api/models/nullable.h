// An optional value of the REST API models: a value plus a presence marker. A fresh
// TNullable is absent; assigning a T makes it present. Copied by value.
#pragma once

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

    T GetValueOrDefault() const { return FHasValue ? FValue : T{}; }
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
