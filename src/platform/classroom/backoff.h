// Backoff: how long to pause before the next try at something that keeps failing. None before
// the first failure; each failure doubles the pause, starting at the first pause and never
// beyond the longest; a success ends it, so the next try comes at once.
//
// Not its job: waiting the pause (the caller does, and may cut it short), the clock, or
// deciding what counts as a failure.
#pragma once

#include <algorithm>
#include <chrono>

namespace classroom {

class Backoff {
public:
    using Pause = std::chrono::milliseconds;

    constexpr Backoff(Pause first, Pause longest) : first_(first), longest_(longest) {}

    // The pause before the next try; zero while nothing has failed since the last success.
    constexpr Pause pause() const { return pause_; }
    constexpr bool pausing() const { return pause_.count() > 0; }

    // The pause never passes the longest, so doubling it cannot overflow however long the
    // failures go on.
    constexpr void failed() { pause_ = std::min(longest_, std::max(first_, pause_ * 2)); }
    constexpr void succeeded() { pause_ = Pause{0}; }

private:
    Pause first_, longest_;
    Pause pause_{0};
};

} // namespace classroom
