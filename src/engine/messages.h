#pragma once
// The year's messages: what each human reads at his next move (notices about
// his state, the lines of his battles). The records are saved and sent as they
// lie, so their layout is a file and wire format.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "support/text/short_string.h"

namespace mv {

enum MessageKind : uint8_t { kNoticeMessage = 1, kBattleMessage = 2 };

// Line colours, 0x00BBGGRR.
namespace MessageColour {
constexpr uint32_t Black = 0x000000;
constexpr uint32_t Red = 0x0000FF;
constexpr uint32_t Green = 0x008000;
constexpr uint32_t Olive = 0x008080;
constexpr uint32_t Navy = 0x800000;
constexpr uint32_t Blue = 0xFF0000;
}  // namespace MessageColour

struct TMesRec {
    uint8_t Kind;
    uint8_t State;  // the addressee
    uint8_t Reserved[2];
    uint32_t Colour;
    ShortString<255> Text;  // Windows-1251
};
static_assert(sizeof(TMesRec) == 264);
static_assert(offsetof(TMesRec, State) == 1 && offsetof(TMesRec, Colour) == 4 && offsetof(TMesRec, Text) == 8);

// The list owns its records; a record keeps its address until the list is
// cleared, and the windows refer to records by their index.
class TMesList {
public:
    std::size_t Count() const { return records_.size(); }
    const TMesRec& operator[](std::size_t index) const { return records_.at(index); }
    auto begin() const { return records_.begin(); }
    auto end() const { return records_.end(); }

    TMesRec& Append(const TMesRec& record);
    void Clear();

private:
    std::deque<TMesRec> records_;
};

extern TMesList MesList;
// The record AddMessage made last; none after the list is cleared.
extern TMesRec* LastMessageRec;
// The states of the battle being fought.
extern uint8_t BattleAttacker;
extern uint8_t BattleDefender;

// Appends a message; the UTF-8 text is stored cut to 255 characters.
void AddMessage(uint8_t kind, uint8_t state, uint32_t colour, std::string_view text);
// Appends a copy of a record read from a saved game or a peer, text bytes as they came.
void AddMessage(const TMesRec& record);

// A battle line for each human side of the current battle.
void BattleMessage(uint32_t colour, std::string_view text);

// A two-line tactic text: its first line in green, the rest in navy.
void BattleText(std::string_view text);

}  // namespace mv
