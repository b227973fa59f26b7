/* Compiled as C: the plug-in's header serves a C host as it is. */
#include "plugin_exports.h"

#include <dlfcn.h>
#include <string.h>

/* POSIX returns functions from dlsym as data pointers; ISO C has no
 * conversion between the two, so the pointer's bytes are copied. */
#define LOOK_UP(plugin, name, member)                                                              \
    do {                                                                                           \
        void *address = dlsym((plugin), (name));                                                   \
        memcpy(&(member), &address, sizeof address);                                               \
    } while (0)

int lookUpPluginExports(void *plugin, struct PluginExports *exports)
{
    LOOK_UP(plugin, "DBSync", exports->dbSync);
    LOOK_UP(plugin, "Ex_F_RFaturamentoAgente", exports->report);
    LOOK_UP(plugin, "LibExit", exports->libExit);
    LOOK_UP(plugin, "KorvaLastError", exports->lastError);
    return exports->dbSync && exports->report && exports->libExit && exports->lastError;
}
