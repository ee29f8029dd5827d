// FIXME: stand-ins until the store keeps every problem; this file goes when it does (the
// store's own reads replace these, and the record window's tests stop skipping).
#include "platform/record/recorder.h"

namespace record {

std::vector<Fact> Recorder::facts(const Filter&, Period) {
    return {};
}
std::vector<Try> Recorder::tries(const Filter&, Period, const std::vector<std::string>&,
                                 const std::vector<std::string>&, int) {
    return {};
}
std::vector<Try> Recorder::problems(const Filter&) {
    return {};
}

} // namespace record
