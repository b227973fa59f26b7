/* The plug-in's entry points as a host written in C looks them up. */
#ifndef KORVA_TESTS_PLUGIN_EXPORTS_H
#define KORVA_TESTS_PLUGIN_EXPORTS_H

#include "plugin/faturamento_agente.h"

#ifdef __cplusplus
extern "C" {
#endif

struct PluginExports {
    KorvaDBSyncFn dbSync;
    KorvaExFRFaturamentoAgenteFn report;
    KorvaLibExitFn libExit;
    KorvaLastErrorFn lastError;
};

/* Fills every member from a plug-in opened with dlopen; returns 0 when one
 * is missing. */
int lookUpPluginExports(void *plugin, struct PluginExports *exports);

#ifdef __cplusplus
}
#endif

#endif
