/*
 * Answers the translator's schema questions from SQLite's own column metadata, so translate() can
 * learn the declared type of each column.
 */
#include "platform/oracle/translator/sqlite/sqlite_schema.h"

#include <sqlite3.h>

namespace korva::oracle {

std::string SqliteSchema::declaredType(const std::string &table, const std::string &column) const
{
    const char *type = nullptr;
    // A null database name searches every attached database; a failed lookup or a null type gives
    // an empty string.
    if (sqlite3_table_column_metadata(db_, nullptr, table.c_str(), column.c_str(), &type, nullptr,
                                      nullptr, nullptr, nullptr)
            != SQLITE_OK
        || !type)
        return {};
    return type;
}

}  // namespace korva::oracle
