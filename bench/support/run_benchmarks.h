#pragma once
// What every benchmark main does once its application object exists: run
// the benchmarks the command line selects.
#include <benchmark/benchmark.h>

namespace korva::bench {

inline int runBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace korva::bench
