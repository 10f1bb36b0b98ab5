#include "engine/messages.h"

#include "engine/game_data.h"

namespace mv {

TMesList MesList;
TMesRec* LastMessageRec = nullptr;
uint8_t BattleAttacker = 0;
uint8_t BattleDefender = 0;

TMesRec& TMesList::Append(const TMesRec& record) { return records_.emplace_back(record); }

void TMesList::Clear() {
    records_.clear();
    if (this == &MesList) LastMessageRec = nullptr;
}

namespace {

// Every byte of a new record is set, so saving the same messages gives the same bytes.
void AddRecord(uint8_t kind, uint8_t state, uint32_t colour, std::string_view win1251Text) {
    TMesRec record{};
    record.Kind = kind;
    record.State = state;
    record.Colour = colour;
    record.Text.assign(win1251Text);
    LastMessageRec = &MesList.Append(record);
}

bool IsHumanState(uint8_t state) { return state >= 1 && state <= kMaxStates && mGos[state].HumanPlayer != 0; }

}  // namespace

void AddMessage(uint8_t kind, uint8_t state, uint32_t colour, std::string_view text) {
    AddRecord(kind, state, colour, Utf8ToWin1251(text));
}

void AddMessage(const TMesRec& record) { AddRecord(record.Kind, record.State, record.Colour, record.Text.str()); }

void BattleMessage(uint32_t colour, std::string_view text) {
    if (IsHumanState(BattleAttacker)) AddMessage(kBattleMessage, BattleAttacker, colour, text);
    if (IsHumanState(BattleDefender)) AddMessage(kBattleMessage, BattleDefender, colour, text);
}

// The two lines are joined by a carriage return and a line feed; a text
// without a break is all first line.
void BattleText(std::string_view text) {
    std::string_view first = text;
    std::string_view second;
    if (const std::size_t cr = text.find('\r'); cr != std::string_view::npos) {
        first = text.substr(0, cr);
        second = text.substr(cr + 1);
        if (!second.empty() && second.front() == '\n') second.remove_prefix(1);
    }
    BattleMessage(MessageColour::Green, first);
    BattleMessage(MessageColour::Navy, second);
}

}  // namespace mv
