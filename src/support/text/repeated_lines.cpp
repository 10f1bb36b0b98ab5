/*
 * Keeps, for each distinct line, when it was last said and how many repeats were held back since
 * then. Note either counts a repeat inside the window or says the line again with that count.
 */
#include "support/text/repeated_lines.h"

#include <algorithm>
#include <chrono>

namespace mv {

RepeatedLines::RepeatedLines(int64_t windowMs, std::size_t mostKept)
    : windowMs_(windowMs), mostKept_(std::max<std::size_t>(1, mostKept)) {}

std::string RepeatedLines::WithCount(const std::string& line, uint64_t unsaid) {
    return unsaid == 0 ? line : line + " (" + std::to_string(unsaid) + " more like it not shown before)";
}

void RepeatedLines::Note(const std::string& line, int64_t nowMs, const Say& say) {
    const auto it = seen_.find(line);
    if (it != seen_.end()) {
        Seen& seen = it->second;
        // A repeat inside the window is only counted. The window restarts only when the line is
        // said.
        if (nowMs - seen.saidAt < windowMs_) {
            ++seen.unsaid;
            return;
        }
        say(WithCount(line, seen.unsaid));
        seen = Seen{nowMs, 0};
        return;
    }
    if (seen_.size() >= mostKept_) {
        const auto oldest = std::min_element(
            seen_.begin(), seen_.end(), [](const auto& a, const auto& b) { return a.second.saidAt < b.second.saidAt; });
        // When the map is full, the line said longest ago is dropped. If repeats of it were held
        // back, that line is said once more, counting itself as one of them. Example: 3 unsaid
        // gives "(2 more like it ...)".
        if (oldest->second.unsaid != 0) say(WithCount(oldest->first, oldest->second.unsaid - 1));
        seen_.erase(oldest);
    }
    say(line);
    seen_[line] = Seen{nowMs, 0};
}

int64_t SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace mv
