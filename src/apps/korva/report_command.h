#pragma once
// `korva report` as a call, for the command and for the benchmark that
// measures it: same options, same exit status; `timings` receives where the
// time of the run went.
#include "billing/run/billing_run.h"

#include <QStringList>

namespace korva::apps {

int runReportCommand(const QStringList &args, billing::RunTimings *timings = nullptr);

}  // namespace korva::apps
