// Reading numbers from any text: Val against the plain reference reading, and the roundings
// that follow it in the drills (ToSingle, CInt, CLng) against theirs. Any difference aborts.
#include "platform/value/value.h"
#include "reference.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double got = value::Val(text);
    const double want = reference::val(text);
    const bool same = got == want && std::signbit(got) == std::signbit(want);
    if (!same) {
        std::fprintf(stderr, "Val differs: got %.17g, reference %.17g for \"%.*s\"\n", got, want,
                     int(size), reinterpret_cast<const char*>(data));
        std::abort();
    }
    const float single = value::ToSingle(got);
    if (!(single == float(want) || (std::isnan(single) && std::isnan(want)))) {
        std::fprintf(stderr, "ToSingle differs for %.17g\n", got);
        std::abort();
    }
    if (value::CInt(got) != reference::round<int16_t>(got) ||
        value::CLng(got) != reference::round<int32_t>(got)) {
        std::fprintf(stderr, "CInt/CLng differ for %.17g\n", got);
        std::abort();
    }
    return 0;
}
