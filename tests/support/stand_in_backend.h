#pragma once
// One demo stand-in on either backend, for the tests that must hold on both:
// the shared demo database file (demo_database.h), or the same demo on a
// fresh database of the test server (KORVA_TEST_PG; without it the test
// fails, it never skips). Its sessions are data-layer databases under
// aliases of their own (dataBaseOn), opened as the library opens its
// connection, with the stand-in's hooks installed.
#include "platform/data/database.h"

#include "postgres_database.h"

#include <QTemporaryDir>
#include <QVariant>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korva::erpdb::testing {

enum class Backend { Sqlite, Postgres };
const char *backendName(Backend backend);
inline const Backend kBothBackends[] = {Backend::Sqlite, Backend::Postgres};

class StandInBackend {
public:
    static constexpr const char *kRolePassword = "DEMO1ROLE2PASSWORD3";

    StandInBackend(Backend backend, long long orders = 200, std::uint64_t seed = 1);
    StandInBackend(const StandInBackend &) = delete;
    StandInBackend &operator=(const StandInBackend &) = delete;

    Backend backend() const { return backend_; }
    // The file or the URI; empty when the demo could not be made (the test
    // has failed then).
    const QString &location() const { return location_; }

    // A new open session of the user under the alias.
    std::unique_ptr<data::TDatabase> session(const QString &alias,
                                             const QString &user = QStringLiteral("KORVA"));
    // Ends a session as a killed process does: its server process is
    // terminated, or its SQLite connection dropped.
    void kill(data::TDatabase &session);

private:
    Backend backend_;
    QTemporaryDir dir_;
    std::unique_ptr<korva::testing::PostgresDatabase> server_;
    QString location_;
};

using Params = std::vector<std::pair<QString, QVariant>>;

// Runs one Oracle statement on the session: its rows with fields joined by
// '|' (NULL as "(null)") and rows by ';', "" for a statement without rows,
// "error: <message>" when it fails. Parameters bind by the value's type
// (double: float, qint64: integer, QString: string).
std::string run(data::TDatabase &session, const QString &oracleSql, const Params &params = {});

}  // namespace korva::erpdb::testing
