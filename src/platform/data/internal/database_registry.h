#pragma once
// Databases by alias, compared case-insensitively: a query that names
// "data_base" finds the TDatabase whose alias is "Data_Base".
#include <QString>

namespace korva::data {

class TDatabase;

// nullptr when no live database has the alias.
TDatabase *findDatabase(const QString &alias);

namespace registry_detail {
// Called by TDatabase; registering a taken alias throws DatabaseError.
void registerAlias(const QString &alias, TDatabase *db);
void unregisterAlias(const QString &alias, TDatabase *db);
}  // namespace registry_detail

}  // namespace korva::data
