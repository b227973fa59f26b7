/* The plug-in's exported functions, for hosts written in C or C++.
 *
 * The plug-in includes this header where it defines them, so the compiler
 * checks that the definitions match these declarations; a host loads the
 * plug-in with dlopen and takes the functions with dlsym as the pointer
 * types below, which are derived from the same declarations.
 *
 * Only the argument positions that carry a value are used; the others are
 * kept for the host's calling convention. Errors cannot cross a C boundary
 * as exceptions: every export catches them and returns, and KorvaLastError
 * gives the failure's text. */
#ifndef KORVA_FATURAMENTO_AGENTE_H
#define KORVA_FATURAMENTO_AGENTE_H

/* Marks the plug-in's entry points: exported where the plug-in is built,
 * plain declarations for a host. */
#if defined(_WIN32)
#if defined(KORVA_BUILDING_PLUGIN)
#define KORVA_EXPORT __declspec(dllexport)
#else
#define KORVA_EXPORT __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define KORVA_EXPORT __attribute__((visibility("default")))
#else
#define KORVA_EXPORT
#endif

#ifdef __cplusplus
#define KORVA_TYPE_OF(expression) decltype(expression)
extern "C" {
#else
#define KORVA_TYPE_OF(expression) __typeof__(expression)
#endif

/* handle: a KorvaHostHandle (platform/data/host_handle.h) naming the host's
 * open Qt SQL connection. Call once before any other export. */
KORVA_EXPORT void DBSync(void *, void *handle, void *);

/* Opens the report form; modal != 0 waits until it closes. */
KORVA_EXPORT void Ex_F_RFaturamentoAgente(void *, unsigned char modal);

/* Releases the library's global objects; the host's last call. */
KORVA_EXPORT void LibExit(void);

/* The text (UTF-8) of the failure of the last export called; "" when it
 * succeeded. Valid until the next export call. */
KORVA_EXPORT const char *KorvaLastError(void);

typedef KORVA_TYPE_OF(&DBSync) KorvaDBSyncFn;
typedef KORVA_TYPE_OF(&Ex_F_RFaturamentoAgente) KorvaExFRFaturamentoAgenteFn;
typedef KORVA_TYPE_OF(&LibExit) KorvaLibExitFn;
typedef KORVA_TYPE_OF(&KorvaLastError) KorvaLastErrorFn;

#ifdef __cplusplus
}
#endif

#endif
