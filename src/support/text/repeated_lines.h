#pragma once
// Log lines that a peer can make us repeat as fast as it sends: each is said
// the first time, then at most once a window, with how many went unsaid.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace mv {

class RepeatedLines {
public:
    using Say = std::function<void(const std::string& line)>;

    // Lines are told apart by their whole text; past `mostKept` different
    // ones, the longest unsaid is said with its count and forgotten.
    explicit RepeatedLines(int64_t windowMs = 10000, std::size_t mostKept = 256);

    // `nowMs` on any clock that never goes back.
    void Note(const std::string& line, int64_t nowMs, const Say& say);
    void Clear() { seen_.clear(); }

private:
    struct Seen {
        int64_t saidAt = 0;
        uint64_t unsaid = 0;
    };
    static std::string WithCount(const std::string& line, uint64_t unsaid);

    int64_t windowMs_;
    std::size_t mostKept_;
    std::map<std::string, Seen> seen_;
};

// Milliseconds of the steady clock, for Note.
int64_t SteadyMilliseconds();

}  // namespace mv
