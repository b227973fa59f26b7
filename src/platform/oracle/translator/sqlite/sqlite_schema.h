#pragma once
// The declared column types of an open SQLite connection, for translate().
#include "platform/oracle/translator/translator.h"

struct sqlite3;

namespace korva::oracle {

class SqliteSchema : public Schema {
public:
    explicit SqliteSchema(sqlite3 *db) : db_(db) {}
    std::string declaredType(const std::string &table, const std::string &column) const override;

private:
    sqlite3 *db_;
};

}  // namespace korva::oracle
