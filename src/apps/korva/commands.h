#pragma once
// Sub-commands of the korva program. Each takes the arguments after its
// name and returns the process exit status.
#include <QStringList>

namespace korva::apps {

int runSql(const QStringList &args);
int runDemoDb(const QStringList &args);
int runContracts(const QStringList &args);
int runHost(const QStringList &args);
int runReport(const QStringList &args);

}  // namespace korva::apps
