#pragma once
// The demo databases of the `korva report` benchmarks and the options that
// cover a whole demo period. Files are built once in $KORVA_BENCH_DIR
// (default: a temporary folder removed at exit), as demo-<orders>.db.
#include "erpdb/demo_generator.h"
#include "erpdb/role_password.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

namespace korva::bench {

inline QString benchDir()
{
    static QTemporaryDir temp;
    const QString dir = qEnvironmentVariable("KORVA_BENCH_DIR");
    return dir.isEmpty() ? temp.path() : dir;
}

// --db, --empresa 0 and the 200 days that end on the demo's base date
// (ten years earlier with emptyPeriod: a period without orders).
inline QStringList demoReportArgs(long long orders, bool emptyPeriod = false)
{
    erpdb::DemoOptions options;
    options.orders = orders;
    const QString file = QDir(benchDir()).filePath(QStringLiteral("demo-%1.db").arg(orders));
    if (!QFileInfo::exists(file))
        erpdb::createDemoDatabase(file, options, erpdb::generateRolePassword());
    const QDate base = erpdb::demoBaseDate(options.seed).addYears(emptyPeriod ? -10 : 0);
    const QString format = QStringLiteral("dd/MM/yyyy");
    return {QStringLiteral("--db"),      file,
            QStringLiteral("--empresa"), QStringLiteral("0"),
            QStringLiteral("--de"),      base.addDays(-200).toString(format),
            QStringLiteral("--ate"),     base.toString(format)};
}

}  // namespace korva::bench
