#pragma once
// What a fuzz target does when an input breaks the property it checks: the
// message goes to stderr and the process aborts, so libFuzzer keeps the
// input and the replay fails.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace korva::fuzz {

[[noreturn]] inline void fail(const std::string &what)
{
    std::fprintf(stderr, "fuzz property broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void check(bool holds, const std::string &what)
{
    if (!holds)
        fail(what);
}

}  // namespace korva::fuzz
