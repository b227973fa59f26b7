#pragma once
/* The handle a host passes to DBSync: it names a Qt SQL connection that the
 * host opened in this process. Plain C so that a C host can fill it.
 * TDatabase accepts it only when magic and version match, the name is
 * NUL-terminated, the connection exists and is open, and its driver is one
 * the data layer speaks (QSQLITE, QOCI, QODBC). The database never closes an
 * adopted connection. */
#include <stdint.h>

#define KORVA_HOST_HANDLE_MAGIC 0x4B525641u /* "KRVA" */
#define KORVA_HOST_HANDLE_VERSION 1u
#define KORVA_HOST_HANDLE_NAME_SIZE 128

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KorvaHostHandle {
    uint32_t magic;                                   /* KORVA_HOST_HANDLE_MAGIC */
    uint32_t version;                                 /* KORVA_HOST_HANDLE_VERSION */
    char connectionName[KORVA_HOST_HANDLE_NAME_SIZE]; /* QSqlDatabase connection name, UTF-8 */
} KorvaHostHandle;

#ifdef __cplusplus
}
#endif
