// The long random-input soak: soak [--seed S] [--events N] [--minutes M] [--trace]
// Fires N events (a million unless told) at every window, or stops after M minutes, and
// prints the events fired, the time taken and the faults found (0 or 1: the run stops at the
// first, with its seed and the command that replays it). --trace prints every event.
#include "platform/forms/application.h"
#include "soak/soak_driver.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    uint64_t seed = 1;
    long long events = 1'000'000;
    double minutes = 0;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : "0";
        if (a == "--seed")
            seed = std::strtoull(next, nullptr, 10), ++i;
        else if (a == "--events")
            events = std::atoll(next), ++i;
        else if (a == "--minutes")
            minutes = std::atof(next), ++i;
        else if (a == "--trace")
            trace = true;
        else {
            std::fprintf(stderr, "usage: soak [--seed S] [--events N] [--minutes M] [--trace]\n");
            return 2;
        }
    }
    forms::startToolkit();
    const auto t0 = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 60;
    };
    soak::SoakDriver driver(seed);
    if (trace) driver.traceEvents();
    soak::Outcome out = driver.run(events, 10'000, minutes);
    std::printf("soak: seed %llu, %lld events, %.1f minutes, %lld fresh starts, %d faults\n",
                (unsigned long long)seed, out.events, elapsed(), out.restarts, out.failed ? 1 : 0);
    if (out.failed) std::printf("%s", out.failure.c_str());
    return out.failed ? 1 : 0;
}
