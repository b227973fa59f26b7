// The main of the benchmarks that need widgets: an application object on
// the offscreen platform unless QT_QPA_PLATFORM names another.
#include <QApplication>

#include "run_benchmarks.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return korva::bench::runBenchmarks(argc, argv);
}
