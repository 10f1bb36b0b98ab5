#pragma once
// The checks every record from outside passes before it reaches the game: the
// saved-game loader and the network blocks use the same ones, so a record one
// of them refuses the other refuses too.
#include <cstdint>

#include "engine/game_data.h"
#include "engine/messages.h"

namespace mv {

enum class RecordFault : uint8_t {
    None,
    BadFloat,      // a science value or move time that is not a finite number
    BadCount,      // a computer character out of range
    BadVictims,    // a victim count or index out of range
    BadFront,      // a front naming a commander past 201
    BadCommander,  // a commander's owner, front or mode out of range
    BadName,       // a name's length byte past its 13 characters
    BadMessage,    // a message's kind or addressee out of range
    BadAmount,     // money, grain or people below zero, more than ten commanders
    BadLand,       // a living state without land, land past the map, a life flag past 1
    BadSoldiers,   // soldiers that do not add up, a front naming a commander standing elsewhere
    BadHistory,    // a yearly record of counts no year records, or of land past any map
};

// A state of a game with `stateCount` states (2..20).
RecordFault CheckStateRecord(const TGos& state, int stateCount);
RecordFault CheckCommanderRecord(const TMarvolt& commander, int stateCount);
RecordFault CheckMessageRecord(const TMesRec& message, int stateCount);

// Every state 1..stateCount and every commander slot.
RecordFault CheckStateRecords(const TStateArray& states, const TMarvoltArray& commanders, int stateCount);

// The values of one state of a game on a map of `mapSize` that no game holds:
// amounts below zero, more than ten commanders, land off the map or none while
// alive (BadAmount, BadLand).
RecordFault CheckStateValues(const TGos& state, int stateCount, int mapSize);
// A yearly record as a year played writes it.
bool HistoryRecordHeld(const THistoryRec& record, int mapSize);

// The values of a whole game in its year, beyond the records' ranges: what no
// game can hold, so that no window shows and no rule computes with it. For
// records that passed CheckStateRecords, on a map of `mapSize`.
RecordFault CheckGameValues(const TStateArray& states, const TMarvoltArray& commanders, const THistory& history,
                            int stateCount, int mapSize, int year);

}  // namespace mv
