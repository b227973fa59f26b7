/*
 * Points the helper's owned query at a connection alias.
 */
#include "platform/data/temp_query.h"

namespace korva::data {

TempQuery::TempQuery(const QString &alias)
{
    query_.setDatabaseName(alias);
}

}  // namespace korva::data
