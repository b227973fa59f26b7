#include "platform/ui/guard.h"

#include "platform/ui/prompter.h"

#include <QCoreApplication>
#include <QString>
#include <QVariant>

namespace korva::ui {
namespace {

// The handler is kept with the application object, which the whole process
// shares: a host and a plug-in each link their own copy of this layer, and
// an exception escaping the host's event handler still reaches the handler
// the plug-in installed. The version in the name keeps a build with another
// handler type from calling it.
const char kHandlerProperty[] = "korva.ui.exceptionHandler/1";

// This copy's handler.
ExceptionHandler &own()
{
    static ExceptionHandler h;
    return h;
}

// The process's handler, or nullptr: the one published on the application
// object, else this copy's.
const ExceptionHandler *installed()
{
    if (const QCoreApplication *app = QCoreApplication::instance())
        if (void *published = app->property(kHandlerProperty).value<void *>())
            return static_cast<const ExceptionHandler *>(published);
    return own() ? &own() : nullptr;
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
    own() = std::move(handler);
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (own())
        app->setProperty(kHandlerProperty, QVariant::fromValue(static_cast<void *>(&own())));
    else if (app->property(kHandlerProperty).value<void *>() == &own())
        app->setProperty(kHandlerProperty, QVariant());  // another module's stays
}

bool hasExceptionHandler()
{
    return installed() != nullptr;
}

void handleException(const std::exception &e) noexcept
{
    if (dynamic_cast<const SilentAbort *>(&e) != nullptr)
        return;
    const ExceptionHandler *handler = installed();
    if (!handler) {
        plainMessage(e.what());
        return;
    }
    // A handler that fails (its own database query lost, say) must not take the
    // event loop down: its failure is shown in the plain message box.
    try {
        (*handler)(e);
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
