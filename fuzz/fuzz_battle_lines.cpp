// Battle lines as a saved game or a peer may bring them: any kinds, addressees
// and texts. The battle list made from them must stay inside the message list,
// and a report must never show a tail.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/battle_report.h"
#include "engine/messages.h"

namespace {

void Require(bool holds, const char* fault) {
    if (holds) return;
    std::fprintf(stderr, "%s\n", fault);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace mv;
    MesList.Clear();
    // Each record: kind, addressee, text length, text bytes (Windows-1251).
    for (std::size_t at = 0; at + 3 <= size;) {
        TMesRec record{};
        record.Kind = data[at] % 3;
        record.State = data[at + 1] % 4;
        const std::size_t length = std::min<std::size_t>(data[at + 2], size - at - 3);
        record.Text.assign(std::string_view(reinterpret_cast<const char*>(data + at + 3), length));
        AddMessage(record);
        at += 3 + length;
    }
    for (uint8_t state = 0; state <= 3; ++state) {
        const std::vector<TBattleUnit> units = BuildBattleUnits(MesList, state, "H");
        for (std::size_t u = 0; u < units.size(); ++u) {
            Require(units[u].FirstMessage <= units[u].LastMessage && units[u].LastMessage < MesList.Count(),
                    "a unit outside the list");
            Require(u == 0 || units[u - 1].LastMessage < units[u].FirstMessage, "units overlap");
            for (const TReportLine& line : MakeBattleReport(MesList, units[u], state).Lines)
                Require(line.Text.find('~') == std::string::npos, "a tail is shown");
        }
    }
    MesList.Clear();
    return 0;
}
