/*
 * Maps each alias, case-insensitively, to the one live TDatabase holding it; every access holds
 * the registry's mutex.
 */
#include "platform/data/internal/database_registry.h"

#include "platform/data/database_error.h"

#include <QHash>

#include <mutex>

namespace korva::data {

namespace {

struct Registry {
    std::mutex mutex;
    QHash<QString, TDatabase *> byAlias;  // key: alias in upper case
};

Registry &registry()
{
    static Registry r;
    return r;
}

// Trimmed and upper-cased, so " data_base" and "Data_Base" share one slot.
QString key(const QString &alias)
{
    return alias.trimmed().toUpper();
}

}  // namespace

TDatabase *findDatabase(const QString &alias)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    return r.byAlias.value(key(alias), nullptr);
}

namespace registry_detail {

void registerAlias(const QString &alias, TDatabase *db)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    // operator[] inserts an empty slot for a new key; registering the same database again changes
    // nothing, while another database throws.
    TDatabase *&slot = r.byAlias[key(alias)];
    if (slot && slot != db)
        throw DatabaseError(QStringLiteral("Duplicate database name '%1'").arg(alias));
    slot = db;
}

void unregisterAlias(const QString &alias, TDatabase *db)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    const auto it = r.byAlias.find(key(alias));
    // Only the holder removes an alias; a call from any other database leaves it.
    if (it != r.byAlias.end() && it.value() == db)
        r.byAlias.erase(it);
}

}  // namespace registry_detail

}  // namespace korva::data
