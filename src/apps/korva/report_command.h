#pragma once
// `korva report` as a call, for the command and for the benchmark that
// measures it: same options, same exit status; `timings` receives where the
// time of the run went.
#include "report_run/billing_run.h"

#include <QStringList>

namespace korva::apps {

int runReportCommand(const QStringList &args, reports::RunTimings *timings = nullptr);

}  // namespace korva::apps
