/*
 * Installs ERP support into the data layer's connection setup and its role switching.
 */
#include "erpdb/data_layer_hooks.h"

#include "erpdb/erp_error.h"
#include "erpdb/packages.h"
#include "erpdb/role_password.h"
#include "erpdb/schema.h"
#include "erpdb/sqlite_statement.h"
#include "platform/data/connection_setup.h"

#include <mutex>

namespace korva::erpdb {

void installDataLayerHooks()
{
    static std::once_flag once;
    // call_once stops the connection initializer from being added twice. Each new SQLite
    // connection then gets the ERP functions and session objects, and throws ErpError if the
    // functions cannot be registered.
    std::call_once(once, [] {
        data::addConnectionInitializer([](QSqlDatabase &, sqlite3 *db) {
            if (registerErpFunctions(db) != SQLITE_OK)
                throw ErpError("cannot register the ERP functions: " + lastError(db));
            createSessionObjects(db);
        });
    });
    // This sits outside call_once, so every call sets the hook again. It uses the raw SQLite
    // handle when there is one, and the Qt connection overload otherwise.
    data::setSetRoleHook(
        [](QSqlDatabase &connection, const QString &role, const QString &password) {
            if (sqlite3 *db = data::sqliteHandle(connection))
                enableRole(db, role.toStdString(), password.toStdString());
            else
                enableRole(connection, role.toStdString(), password.toStdString());
        });
}

}  // namespace korva::erpdb
