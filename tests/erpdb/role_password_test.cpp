#include "erpdb_fixture.h"

#include "erpdb/erp_error.h"
#include "erpdb/role_password.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace korva::erpdb {
namespace {

using testing::StandInDb;

TEST(RolePassword, OnlyTheRightPasswordEnablesTheRole)
{
    StandInDb erp;
    const QString password = generateRolePassword();
    const QString wrong = generateRolePassword();
    // The two draws must differ, or the wrong-password checks below would be given the right
    // password.
    ASSERT_NE(password, wrong);
    setRolePassword(erp.db(), QStringLiteral("KORVA_USER"), password);

    EXPECT_TRUE(checkRolePassword(erp.db(), "KORVA_USER", password.toStdString()));
    // Role names match regardless of case, while an empty or different password and an unknown
    // role are refused.
    EXPECT_TRUE(checkRolePassword(erp.db(), "korva_user", password.toStdString()));
    EXPECT_FALSE(checkRolePassword(erp.db(), "KORVA_USER", wrong.toStdString()));
    EXPECT_FALSE(checkRolePassword(erp.db(), "KORVA_USER", ""));
    EXPECT_FALSE(checkRolePassword(erp.db(), "OTHER_ROLE", password.toStdString()));

    EXPECT_NO_THROW(enableRole(erp.db(), "KORVA_USER", password.toStdString()));
    struct Case {
        const char *role;
        std::string password;
        const char *message;
    };
    // The refusal texts carry Oracle codes and show the role name in upper case even when it was
    // given in lower case; an unknown role is reported as missing, not as a bad password.
    const Case refused[] = {
        {"KORVA_USER", wrong.toStdString(),
         "ORA-01979: missing or invalid password for role 'KORVA_USER'"},
        {"korva_user", "", "ORA-01979: missing or invalid password for role 'KORVA_USER'"},
        {"GERENTE", password.toStdString(), "ORA-01919: role 'GERENTE' does not exist"},
    };
    for (const Case &c : refused) {
        try {
            enableRole(erp.db(), c.role, c.password);
            ADD_FAILURE() << c.role << " accepted";
        } catch (const ErpError &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(RolePassword, DatabaseKeepsOnlyASaltedDigest)
{
    StandInDb erp;
    const QString password = generateRolePassword();
    setRolePassword(erp.db(), QStringLiteral("KORVA_USER"), password);
    const std::string firstSalt = erp.scalar("SELECT hex(SALT) FROM ERPDB_ROLE");
    const std::string stored =
        erp.scalar("SELECT hex(SALT) || hex(HASH) || ROLE_NAME FROM ERPDB_ROLE");
    // SQLite's hex gives upper-case digits, so the password is searched for both in that hex form
    // and as plain text across the salt, hash and role name.
    EXPECT_EQ(stored.find(password.toUtf8().toHex().toUpper().toStdString()), std::string::npos);
    EXPECT_EQ(stored.find(password.toStdString()), std::string::npos);
    // Setting the same password again draws a new salt.
    setRolePassword(erp.db(), QStringLiteral("KORVA_USER"), password);
    EXPECT_NE(erp.scalar("SELECT hex(SALT) FROM ERPDB_ROLE"), firstSalt);
    // Setting the password again replaces the role's row instead of adding one.
    EXPECT_EQ(erp.scalar("SELECT count(*) FROM ERPDB_ROLE"), "1");
}

TEST(RolePassword, GeneratedPasswordsHaveTheDeployedForm)
{
    const QString password = generateRolePassword();
    // A generated password is 29 characters, each an upper-case letter or a digit; a failing
    // character is reported by its code point.
    EXPECT_EQ(password.size(), 29);
    for (QChar ch : password)
        EXPECT_TRUE((ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) || ch.isDigit())
            << int(ch.unicode());
}

TEST(RolePassword, SettingComesFromTheEnvironmentOrTheSettingsFile)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("erp.db"));
    const QString fromFile = generateRolePassword();
    const QString fromEnvironment = generateRolePassword();
    // The variable is cleared first so the machine's environment cannot mask the file, and cleared
    // again after use so later tests do not inherit it.
    qunsetenv("KORVA_ROLE_PASSWORD");

    // With neither source set, the setting is an empty string.
    EXPECT_EQ(rolePasswordSetting(database), QString());
    writeRolePasswordSetting(database, fromFile);
    EXPECT_EQ(rolePasswordSetting(database), fromFile);
    // The settings file must not be readable by group or others.
    EXPECT_EQ(
        QFile::permissions(roleSettingsFile(database)) & (QFile::ReadOther | QFile::ReadGroup), 0);

    qputenv("KORVA_ROLE_PASSWORD", fromEnvironment.toUtf8());
    // The environment value takes precedence over the file while it is set.
    EXPECT_EQ(rolePasswordSetting(database), fromEnvironment);
    qunsetenv("KORVA_ROLE_PASSWORD");

    // Writing the setting for a database whose folder does not exist throws ErpError.
    EXPECT_THROW(writeRolePasswordSetting(dir.filePath(QStringLiteral("missing/erp.db")), fromFile),
                 ErpError);
}

}  // namespace
}  // namespace korva::erpdb
