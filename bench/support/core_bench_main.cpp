// The main of the benchmarks that need Qt's core only (no widgets): an
// application object for the data layer's drivers and events.
#include <QCoreApplication>

#include "run_benchmarks.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return korva::bench::runBenchmarks(argc, argv);
}
