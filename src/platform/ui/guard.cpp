#include "platform/ui/guard.h"

#include "platform/ui/prompter.h"

#include <QString>

namespace korva::ui {
namespace {

ExceptionHandler &installed()
{
    static ExceptionHandler h;
    return h;
}

void plainMessage(const char *text) noexcept
{
    try {
        MessageRequest r;
        r.kind = MessageKind::Error;
        r.text = QString::fromUtf8(text);
        r.buttons = Button::Ok;
        prompter().message(r);
    } catch (...) {
        // Nothing is left to report to; the event loop must go on.
    }
}

}  // namespace

void abortSilently()
{
    throw SilentAbort();
}

void setExceptionHandler(ExceptionHandler handler)
{
    installed() = std::move(handler);
}

bool hasExceptionHandler()
{
    return static_cast<bool>(installed());
}

void handleException(const std::exception &e) noexcept
{
    if (dynamic_cast<const SilentAbort *>(&e) != nullptr)
        return;
    if (!installed()) {
        plainMessage(e.what());
        return;
    }
    // A handler that fails (its own database query lost, say) must not take the
    // event loop down: its failure is shown in the plain message box.
    try {
        installed()(e);
    } catch (const SilentAbort &) {
    } catch (const std::exception &inner) {
        plainMessage(inner.what());
    } catch (...) {
        plainMessage("Unknown error");
    }
}

void handleUnknownException() noexcept
{
    const std::runtime_error e("Unknown error");
    handleException(e);
}

}  // namespace korva::ui
