#include "platform/oracle/functions/postgres_functions.h"

#include <QFile>

namespace korva::oracle {

int postgresFunctionsVersion()
{
    return 9;
}

namespace {

QByteArray resource(const QString &name)
{
    QFile f(QStringLiteral(":/oracle/postgres/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Two files, the regular expressions in one of their own, run as one
// script.
const char *postgresFunctionsScript()
{
    static const QByteArray script = resource(QStringLiteral("korva_ora.sql")) + "-- next\n"
                                     + resource(QStringLiteral("korva_ora_regexp.sql"));
    return script.constData();
}

}  // namespace korva::oracle
