// The handler boundary: an exception that escapes an event handler is shown in the general
// error box (through the UI services) and the program goes on.
#pragma once
#include <exception>
#include <utility>

void reportHandlerError(const std::exception& e);
void reportUnknownHandlerError();

// Runs `f`; any exception it throws is reported and swallowed. Returns true when `f` finished.
template <class F>
bool guarded(F&& f)
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        reportHandlerError(e);
    } catch (...) {
        reportUnknownHandlerError();
    }
    return false;
}

// Wraps a handler for connect(): the slot runs under guarded().
template <class F>
auto handler(F f)
{
    return [f = std::move(f)](auto&&...) { guarded(f); };
}
