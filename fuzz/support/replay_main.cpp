// Runs a fuzz target's entry function over corpus files, without libFuzzer:
// the test command replays every input kept in the repository, so a change
// that brings back a crash, a leak (the sanitizers' leak check at exit) or a
// hang fails CI without fuzzing.
//
// Usage: <target>_replay [--slow-ms N] FILE|FOLDER...
// Folders are read one level deep, files in name order. A unit slower than
// N milliseconds (default 1000: a sanitized debug build on a busy machine is
// far slower than the fuzzer's build) fails the run; the slowest unit is
// printed either way.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
// What a target keeps for the whole run (an application object) is freed
// here, after the last input, when the target defines it.
extern "C" void korvaFuzzAtEnd() __attribute__((weak));
// libFuzzer's set-up hook, called once before the first input (and so
// outside any unit's time), when the target defines it.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) __attribute__((weak));

namespace {

std::vector<std::filesystem::path> inputFiles(const std::vector<std::string> &args)
{
    std::vector<std::filesystem::path> files;
    for (const std::string &arg : args) {
        const std::filesystem::path path(arg);
        if (std::filesystem::is_directory(path)) {
            std::vector<std::filesystem::path> inside;
            for (const auto &entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file())
                    inside.push_back(entry.path());
            std::sort(inside.begin(), inside.end());
            files.insert(files.end(), inside.begin(), inside.end());
        } else if (std::filesystem::is_regular_file(path)) {
            files.push_back(path);
        } else {
            std::fprintf(stderr, "replay: no such file or folder: %s\n", arg.c_str());
            std::exit(2);
        }
    }
    return files;
}

}  // namespace

int main(int argc, char **argv)
{
    double slowLimitMs = 1000;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--slow-ms" && i + 1 < argc)
            slowLimitMs = std::atof(argv[++i]);
        else
            args.push_back(arg);
    }
    const std::vector<std::filesystem::path> files = inputFiles(args);
    if (files.empty()) {
        std::fprintf(stderr, "replay: no input files\n");
        return 2;
    }
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    double slowestMs = 0;
    std::filesystem::path slowest;
    for (const auto &file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        const auto start = std::chrono::steady_clock::now();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (ms > slowestMs) {
            slowestMs = ms;
            slowest = file;
        }
    }
    if (korvaFuzzAtEnd)
        korvaFuzzAtEnd();
    std::printf("replay: %zu inputs, slowest %.2f ms (%s)\n", files.size(), slowestMs,
                slowest.filename().c_str());
    if (slowestMs > slowLimitMs) {
        std::fprintf(stderr, "replay: %s took %.2f ms, more than %.0f ms\n", slowest.c_str(),
                     slowestMs, slowLimitMs);
        return 1;
    }
    return 0;
}
