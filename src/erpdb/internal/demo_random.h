#pragma once
// The demo generator's random source: SplitMix64, so that a seed gives the
// same data on every platform and standard library.
#include <cstdint>

namespace korva::erpdb {

class DemoRandom {
public:
    explicit DemoRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 <= result < n (n > 0).
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // a <= result <= b.
    int between(int a, int b) { return a + below(b - a + 1); }
    // Uniform in [a, b).
    double real(double a, double b)
    {
        return a + (b - a) * static_cast<double>(next() >> 11) * 0x1.0p-53;
    }
    // True with the given chance in a thousand.
    bool perMille(int chance) { return below(1000) < chance; }

private:
    std::uint64_t state_;
};

}  // namespace korva::erpdb
