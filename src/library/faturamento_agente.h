/* The plug-in's exported functions, for hosts written in C or C++.
 *
 *   void DBSync(void *, void *handle, void *);
 *       handle: a KorvaHostHandle (platform/data/host_handle.h) naming the
 *       host's open Qt SQL connection. Call once before any other export.
 *   void Ex_F_RFaturamentoAgente(void *, unsigned char modal);
 *       opens the report form; modal != 0 waits until it closes.
 *   void LibExit(void);
 *       releases the library's global objects; the host's last call.
 *   const char *KorvaLastError(void);
 *       errors cannot cross a C boundary as exceptions: every export catches
 *       them and returns. The text (UTF-8) of the failure of the last export
 *       called is kept here; "" when it succeeded. Valid until the next
 *       export call.
 *
 * Only the argument positions that carry a value are used; the others are
 * kept for the host's calling convention.
 */
#ifndef KORVA_FATURAMENTO_AGENTE_H
#define KORVA_FATURAMENTO_AGENTE_H

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*KorvaDBSyncFn)(void *, void *, void *);
typedef void (*KorvaExFRFaturamentoAgenteFn)(void *, unsigned char);
typedef void (*KorvaLibExitFn)(void);
typedef const char *(*KorvaLastErrorFn)(void);

#ifdef __cplusplus
}
#endif

#endif
