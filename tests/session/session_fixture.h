#pragma once
// The data module on a stand-in database, opening its own connection with
// the role password of the fixture.
#include "stand_in.h"

#include "../support/demo_database.h"
#include "../support/stand_in_backend.h"

#include "platform/data/database.h"
#include "platform/data/temp_query.h"
#include "session/U_Datamodule_Library.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <type_traits>

namespace korva::testing {

inline session::ConnectionSettings fixtureSettings(const QString &file, const QString &rolePassword)
{
    session::ConnectionSettings s;
    s.databaseFile = file;
    s.rolePassword = rolePassword;
    return s;
}

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override { module = makeModule(QString::fromLatin1(kRolePassword)); }

    std::unique_ptr<session::TDataModule_Library> makeModule(const QString &rolePassword)
    {
        module.reset();  // one "Data_Base" at a time
        return std::make_unique<session::TDataModule_Library>(
            fixtureSettings(db.file(), rolePassword), nullptr, emptyDir.path());
    }

    StandInDatabase db;
    QTemporaryDir emptyDir;
    std::unique_ptr<session::TDataModule_Library> module;
};

// The data module on the demo stand-in of either backend, for the helpers
// whose subject is the data. Company 1 is renamed "Carnes do Vale S.A." and
// loses its FANTASIA, company 2 is renamed "Frigorífico ávila ltda";
// company 1 keeps the demo's first logo, company 3 has none.
class SessionOnDemo : public ::testing::Test {
protected:
    virtual erpdb::testing::Backend backend() const = 0;

    void SetUp() override
    {
        const QString location = demo().location();
        ASSERT_FALSE(location.isEmpty());
        module = std::make_unique<session::TDataModule_Library>(
            fixtureSettings(location,
                            QString::fromLatin1(erpdb::testing::StandInBackend::kRolePassword)),
            nullptr, emptyDir.path());
    }

    const erpdb::testing::StandInBackend &demo() const
    {
        return erpdb::testing::sharedStandIn(backend(), 200, 1, [](const QString &location) {
            auto db = dataBaseOn(location, QStringLiteral("korva_session_demo"));
            for (const char *sql :
                 {"UPDATE KORVA_FIS.EMPRESA SET RAZAO_SOCIAL = 'Carnes do Vale S.A.', "
                  "FANTASIA = NULL WHERE CODIGO_EMPRESA = 1",
                  "UPDATE KORVA_FIS.EMPRESA SET RAZAO_SOCIAL = 'Frigorífico ávila ltda' "
                  "WHERE CODIGO_EMPRESA = 2"}) {
                data::TQuery q;
                q.setDatabase(db.get());
                q.setSqlText(QString::fromUtf8(sql));
                q.execSQL();
            }
        });
    }

    QTemporaryDir emptyDir;
    std::unique_ptr<session::TDataModule_Library> module;
};

// SessionOnDemo on the backend of the test's parameter (or the first element
// of a tuple parameter).
template <class Param = erpdb::testing::Backend>
class SessionOnEitherBackend : public SessionOnDemo, public ::testing::WithParamInterface<Param> {
protected:
    erpdb::testing::Backend backend() const override
    {
        if constexpr (std::is_same_v<Param, erpdb::testing::Backend>)
            return this->GetParam();
        else
            return std::get<0>(this->GetParam());
    }
};

}  // namespace korva::testing
