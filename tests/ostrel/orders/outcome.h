// What a piece of work ended with: "ok", or the message of the exception it raised.
#pragma once

#include "core/exception.h"

#include <QString>
#include <functional>

inline QString Outcome(const std::function<void()>& work)
{
    try {
        work();
        return QStringLiteral("ok");
    } catch (const Exception& e) {
        return e.Message();
    }
}
