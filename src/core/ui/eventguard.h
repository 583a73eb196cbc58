// The one guard every slot and event handler of the windows runs through. Qt must never
// see an exception leave a handler: the guard catches it, rolls back the transaction left
// open on the main connection, shows "Følgende er feil:" with the message and logs it.
// EAbort (an operation cancelled on purpose) passes silently.
//
//   connect(btnLagre, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Lagre(); }));
#pragma once

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace ostrel::ui {

// Runs work; returns false when it raised (the error has then been shown and logged).
bool RunGuarded(const std::function<void()>& work);

// A program may take over the reporting (the error log table, crash reports): the reporter
// gets the exception (null for objects that are none) after the rollback. Without one the
// guard shows and logs the error itself.
using TGuardReporter = std::function<void(const std::exception* e)>;
void SetGuardReporter(TGuardReporter reporter);

namespace detail {
// In a function template of its own, so that clang does not check the branch it discards.
template <typename F, typename... A>
void CallHandler(F& handler, A&&... args)
{
    if constexpr (std::is_invocable_v<F&, A...>)
        handler(std::forward<A>(args)...);
    else
        handler();
}
} // namespace detail

// Wraps a handler for connect(); the signal's arguments are passed on when the handler
// takes them.
template <typename F>
auto Guarded(F handler)
{
    return [handler = std::move(handler)](auto&&... args) mutable {
        RunGuarded([&] { detail::CallHandler(handler, std::forward<decltype(args)>(args)...); });
    };
}

} // namespace ostrel::ui
