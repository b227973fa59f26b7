#include "platform/data/read_transaction.h"

#include "platform/data/connection_setup.h"
#include "platform/data/database.h"
#include "platform/data/database_error.h"

#include <sqlite3.h>

namespace korva::data {

ReadTransaction::ReadTransaction(TDatabase &db) : db_(&db)
{
    db.open();
    if (db.dialect() != Dialect::SqliteOracle)
        return;
    sqlite3 *handle = sqliteHandle(db.connection());
    if (sqlite3_exec(handle, "SAVEPOINT korva_read", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(handle)));
    handle_ = handle;
}

ReadTransaction::~ReadTransaction()
{
    if (!handle_ || !db_ || !db_->connected() || sqliteHandle(db_->connection()) != handle_)
        return;
    if (sqlite3_exec(handle_, "RELEASE korva_read", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // something inside wrote and cannot commit now: leave nothing of it
        sqlite3_exec(handle_, "ROLLBACK TO korva_read", nullptr, nullptr, nullptr);
        sqlite3_exec(handle_, "RELEASE korva_read", nullptr, nullptr, nullptr);
    }
}

}  // namespace korva::data
