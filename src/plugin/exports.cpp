// Exported entry points of the plug-in and its load-time set-up and release.
// A C host cannot catch C++ exceptions: every export catches at the boundary
// and keeps the failure's text for KorvaLastError (see faturamento_agente.h).
// The definitions sit in an extern "C" block, so a definition that does not
// match its declaration in the header is a compile error, not an overload.
#include "plugin/faturamento_agente.h"
#include "plugin/internal/plugin.h"

#include "platform/data/database_error.h"

#include <exception>
#include <string>

namespace {

std::string &lastError()
{
    static std::string text;
    return text;
}

// Why load() failed, reported by every export until the library is reloaded.
std::string &loadError()
{
    static std::string text;
    return text;
}

template <class F>
void boundary(F &&f) noexcept
{
    lastError().clear();
    if (!loadError().empty()) {
        lastError() = loadError();
        return;
    }
    try {
        f();
    } catch (const korva::data::DatabaseError &e) {
        lastError() = e.message().toStdString();
    } catch (const std::exception &e) {
        lastError() = e.what();
    } catch (...) {
        lastError() = "Unknown error";
    }
}

__attribute__((constructor)) void libraryLoaded()
{
    try {
        korva::plugin::load();
    } catch (const std::exception &e) {
        loadError() = e.what();
    } catch (...) {
        loadError() = "Unknown error while loading the library";
    }
}

__attribute__((destructor)) void libraryUnloaded()
{
    try {
        korva::plugin::unload();
    } catch (...) {
        // Nothing may escape a module finalisation.
    }
}

}  // namespace

extern "C" {

void DBSync(void *, void *handle, void *)
{
    boundary([&] { korva::plugin::DBSync(static_cast<const KorvaHostHandle *>(handle)); });
}

void Ex_F_RFaturamentoAgente(void *, unsigned char modal)
{
    boundary([&] { korva::plugin::Ex_F_RFaturamentoAgente(modal != 0); });
}

void LibExit(void)
{
    boundary([] { korva::plugin::LibExit(); });
}

const char *KorvaLastError(void)
{
    return lastError().c_str();
}

}  // extern "C"
