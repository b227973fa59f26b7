#pragma once
// Keeps exceptions from crossing the Qt event loop: guard() and guarded()
// wrap every entry from the loop, and the application's exception handler
// receives what escapes.

#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace korva::ui {

// The silent abort: ends an action without a message. The guard discards it;
// it never reaches the application's exception handler.
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

// Throws SilentAbort.
[[noreturn]] void abortSilently();

// The application's exception handler: receives every exception that escapes
// an entry from the event loop. Before one is installed, a plain message box
// shows the exception's message.
using ExceptionHandler = std::function<void(const std::exception &)>;
void setExceptionHandler(ExceptionHandler handler);
bool hasExceptionHandler();

// Routes an escaped exception: SilentAbort is dropped, anything else goes to
// the handler. Never throws.
void handleException(const std::exception &e) noexcept;
void handleUnknownException() noexcept;

// Runs `f` so that no exception crosses the event loop. Wrap the body of every
// slot, event override and timer callback in it. Returns true when `f`
// finished without an exception.
template <typename F>
bool guard(F &&f) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (const SilentAbort &) {
    } catch (const std::exception &e) {
        handleException(e);
    } catch (...) {
        handleUnknownException();
    }
    return false;
}

namespace detail {

// Calls `f` inside guard(), with the arguments when it takes them. A function
// template rather than a branch inside guarded()'s lambda: clang 14 checks a
// call of the outer lambda's capture in a nested lambda even in a discarded
// `if constexpr` branch.
template <typename F, typename... Args>
void callGuarded(const F &f, Args &&...args)
{
    if constexpr (std::is_invocable_v<const F &, Args...>) {
        auto arguments = std::forward_as_tuple(std::forward<Args>(args)...);
        guard([&] { std::apply(f, std::move(arguments)); });
    } else {
        guard([&] { f(); });
    }
}

}  // namespace detail

// A callable that runs `f` inside guard(); for connect(). `f` gets the
// signal's arguments when it takes them.
template <typename F>
auto guarded(F f)
{
    return [f = std::move(f)](auto &&...args) {
        detail::callGuarded(f, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace korva::ui
