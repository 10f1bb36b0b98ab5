#pragma once
// Reading back the battle lines' "~" tails (battles.h says what the battle
// phase writes). The lines also come from saved games and peers, so nothing in
// a tail is trusted: a count of fields or a number that does not fit is no
// tail of that kind.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mv {

// Both armies and morales of one round, as its status line tells them.
struct TRoundStatus {
    std::array<int32_t, 3> AttackerSoldiers{};  // kinds 1..3 on its front toward the defender
    int32_t AttackerMorale = 0;
    std::array<int32_t, 3> DefenderSoldiers{};
    int32_t DefenderMorale = 0;
};

struct TBattleLine {
    std::string Text;    // field 0: what is shown
    int FieldCount = 0;  // 0 for an empty line, else 1 + the number of "~"
    // A fight's summary ("caption~number"): the fight's 0-based place among the
    // addressee's fights; numbers past any list saturate. None when the number
    // is not plain decimal digits.
    std::optional<std::size_t> FightNumber;
    // A round's status line with all eight numbers in the 32-bit range.
    std::optional<TRoundStatus> Status;
};

inline constexpr int kSummaryFieldCount = 2;
inline constexpr int kStatusFieldCount = 9;

TBattleLine ParseBattleLine(std::string_view text);

// The round view leaves out summaries (they name the fights) and five-field lines.
bool ShownInRoundView(const TBattleLine& line);

}  // namespace mv
