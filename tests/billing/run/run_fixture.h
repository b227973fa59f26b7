#pragma once
// The run's tests: a small demo database behind "Data_Base" (built once per
// program, with two extra cost objects: 15, and one beyond the 32-bit
// range), the session company 1, the company list, a scripted prompter and
// a fresh run per test. The tests whose subject is the data run on both
// backends (OnEitherBackend), with the same expected results.
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/ui/scripted_prompter.h"
#include "billing/run/billing_run.h"

#include "../../support/demo_database.h"
#include "../../support/stand_in_backend.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

namespace korva::billing::testing {

// Statements on "Data_Base" (tests/support/demo_database.h).
using ::korva::testing::exec;
using ::korva::testing::scalar;

inline constexpr qint64 kHugeCostObject = 3000000000LL;  // registered, beyond 32 bits

using ::korva::erpdb::testing::Backend;

class RunTest : public ::testing::Test {
protected:
    virtual Backend backend() const { return Backend::Sqlite; }
    void SetUp() override;
    void TearDown() override;

    // The database user of the session (KORVA unless changed).
    void useUser(const char *user);
    // Analytic, the demo's last 40 days, every code 0, no cost object.
    RunRequest demoRequest() const;
    // The NUMERO values under key 1 of the scratch list, in ascending order.
    std::vector<qint64> scratchCodes();
    QString file(const QString &name) const { return dir.filePath(name); }
    // A run with PDF output into `name`; returns what execute returned.
    bool runToPdf(const RunRequest &request, const QString &name = QStringLiteral("out.pdf"));

    QTemporaryDir dir;
    std::unique_ptr<data::TDatabase> database;
    std::unique_ptr<data::TQuery> empresa;
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<BillingRun> run;
    std::unique_ptr<ui::ScriptedPrompterScope> prompter;
};

// A fixture of the run on either backend, the backend the test's parameter
// (or the first element of a tuple parameter).
template <class Param = Backend>
class OnEitherBackend : public RunTest, public ::testing::WithParamInterface<Param> {
protected:
    Backend backend() const override
    {
        if constexpr (std::is_same_v<Param, Backend>)
            return this->GetParam();
        else
            return std::get<0>(this->GetParam());
    }
};

}  // namespace korva::billing::testing
