#include "platform/oracle/functions/postgres_functions.h"

#include <QFile>

namespace korva::oracle {

int postgresFunctionsVersion()
{
    return 6;
}

const char *postgresFunctionsScript()
{
    static const QByteArray script = [] {
        QFile f(QStringLiteral(":/oracle/postgres/korva_ora.sql"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return script.constData();
}

}  // namespace korva::oracle
