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
};

// A state of a game with `stateCount` states (2..20).
RecordFault CheckStateRecord(const TGos& state, int stateCount);
RecordFault CheckCommanderRecord(const TMarvolt& commander, int stateCount);
RecordFault CheckMessageRecord(const TMesRec& message, int stateCount);

// Every state 1..stateCount and every commander slot.
RecordFault CheckStateRecords(const TStateArray& states, const TMarvoltArray& commanders, int stateCount);

}  // namespace mv
