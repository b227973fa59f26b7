#pragma once
// One demo stand-in on either backend, for the tests that must hold on both:
// the shared demo database file (demo_database.h), or the same demo on a
// fresh database of the test server (KORVA_TEST_PG; without it the test
// fails, it never skips). Its sessions are data-layer databases under
// aliases of their own (dataBaseOn), opened as the library opens its
// connection, with the stand-in's hooks installed.
#include "erpdb/demo_generator.h"
#include "platform/data/database.h"

#include "case_name.h"
#include "postgres_database.h"

#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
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
    // What the generator made (its base date places the demo's period).
    const DemoSummary &summary() const { return summary_; }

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
    DemoSummary summary_;
};

// The demo of `orders` orders from `seed` on the backend, made on the first
// call and kept for the rest of the test program (a server database is
// dropped when the tests end). `prepare` runs once, on the new demo's
// location, before anyone else sees it: rows a suite adds to every test's
// data.
StandInBackend &sharedStandIn(Backend backend, long long orders, std::uint64_t seed,
                              const std::function<void(const QString &location)> &prepare = {});

// Name generator for INSTANTIATE_TEST_SUITE_P over kBothBackends.
struct ByBackend {
    std::string operator()(const ::testing::TestParamInfo<Backend> &info) const
    {
        return backendName(info.param);
    }
};

// Name generator for kBothBackends combined with a table of cases: the
// row's `label`, then the backend.
struct ByLabelAndBackend {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<std::tuple<Backend, Row>> &info) const
    {
        return korva::testing::caseName(std::string(std::get<1>(info.param).label) + ' '
                                        + backendName(std::get<0>(info.param)));
    }
};

// Makes `user` the session's database user (Oracle's USER).
void setSessionUser(data::TDatabase &session, const QString &user);

// Whether the session's connection is inside a transaction.
bool inTransaction(data::TDatabase &session);

using Params = std::vector<std::pair<QString, QVariant>>;

// Runs one Oracle statement on the session: its rows with fields joined by
// '|' (NULL as "(null)") and rows by ';', "" for a statement without rows,
// "error: <message>" when it fails. Parameters bind by the value's type
// (double: float, qint64: integer, QString: string).
std::string run(data::TDatabase &session, const QString &oracleSql, const Params &params = {});

}  // namespace korva::erpdb::testing
