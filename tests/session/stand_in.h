/*
 * StandInDatabase writes the database straight through sqlite3 into erp.db in its own temporary
 * folder and closes the handle. The tests reach the file only through file() and open it with the
 * data layer. The file lives as long as the object.
 */
#pragma once
// A small ERP stand-in database for the session tests: the schema, the role
// password, two companies (one with a logo), and the stand-in's functions on
// every connection the data layer opens.
#include "erpdb/data_layer_hooks.h"
#include "erpdb/packages.h"
#include "erpdb/role_password.h"
#include "erpdb/schema.h"
#include "erpdb/sqlite_statement.h"
#include "platform/data/connection_setup.h"

#include "../support/grab.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <stdexcept>

namespace korva::testing {

// Set for KORVA_USER in the file and passed to the module by SessionTest; makeModule can pass
// another instead.
inline constexpr const char *kRolePassword = "K0JONQ3RDEELPF9IP4QNXKN26404E";

// The stand-in's functions and SET ROLE check on every connection.
inline void installStandIn()
{
    erpdb::installDataLayerHooks();
}

// A 24 by 8 BMP of one colour, held in memory as company 1's logo.
inline QByteArray bitmapBytes()
{
    QImage image(24, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

class StandInDatabase {
public:
    StandInDatabase()
    {
        installStandIn();
        file_ = dir_.filePath(QStringLiteral("erp.db"));
        sqlite3 *db = nullptr;
        if (sqlite3_open(file_.toUtf8().constData(), &db) != SQLITE_OK)
            throw std::runtime_error("cannot create the fixture database");
        // On any failure the handle is closed before the exception goes on, so no connection to
        // the file stays open.
        try {
            if (erpdb::registerErpFunctions(db) != SQLITE_OK)
                throw std::runtime_error("cannot register the ERP functions");
            erpdb::createSchema(db);
            erpdb::setRolePassword(db, QStringLiteral("KORVA_USER"),
                                   QString::fromLatin1(kRolePassword));
            // These statements bypass the data layer, so they name the table KORVA_FIS__EMPRESA,
            // not KORVA_FIS.EMPRESA as the tests' Oracle texts do.
            erpdb::exec(db, "INSERT INTO KORVA_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) "
                            "VALUES (2, 'Frigorífico ávila ltda')");
            erpdb::SqliteStatement logo(
                db, "INSERT INTO KORVA_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) "
                    "VALUES (1, 'Carnes do Vale S.A.', ?)");
            const QByteArray bytes = bitmapBytes();
            logo.bindBlob(1, bytes.constData(), static_cast<int>(bytes.size()));
            logo.run();
        } catch (...) {
            sqlite3_close(db);
            throw;
        }
        sqlite3_close(db);
    }
    const QString &file() const { return file_; }

private:
    QTemporaryDir dir_;
    QString file_;
};

}  // namespace korva::testing
