// Writing numbers as text: Str of every single-precision bit pattern (NaN, infinities,
// subnormals, negative zero included) and of 16- and 32-bit integers, against the reference.
#include "platform/value/value.h"
#include "reference.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    float x;
    std::memcpy(&x, data, sizeof x);
    const std::string got = value::Str(x), want = reference::str(x);
    if (got != want) {
        std::fprintf(stderr, "Str differs: got \"%s\", reference \"%s\" for %a\n", got.c_str(),
                     want.c_str(), double(x));
        std::abort();
    }
    int32_t whole;
    std::memcpy(&whole, data, sizeof whole);
    const auto narrow = static_cast<value::Integer>(whole & 0xFFFF);
    if (value::Str(value::Long{whole}) != std::to_string(whole) ||
        value::Str(narrow) != std::to_string(narrow)) {
        std::fprintf(stderr, "integer Str differs for %d\n", whole);
        std::abort();
    }
    return 0;
}
