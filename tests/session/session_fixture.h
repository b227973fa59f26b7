#pragma once
// The data module on a stand-in database, opening its own connection with
// the role password of the fixture.
#include "stand_in.h"

#include "../support/demo_database.h"

#include "platform/data/database.h"
#include "platform/data/temp_query.h"
#include "session/U_Datamodule_Library.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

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

}  // namespace korva::testing
