#pragma once
// The local game: year after year, every human's move through the host, then
// the computers, history, battles and economy for the whole world, until the
// game is won, lost, drawn or left.
#include "engine/game_data.h"

namespace mv {

// The player moves soldiers as one kind: every front's kinds 2.. go into kind 1
// before a human's move; the move's end deals them out again.
void MergeKinds(TGos& state);

// Plays from NextHumanToMove of the current Year to the end of the game.
void PlayGame();

// The phases of a year after the humans' moves: computers, history, battles,
// economy with the consistency checks between them, then Year + 1. The owner
// snapshot and the clearing of the year's lists come before it.
void PlayWorldYear();

// What every year runs on the computer that computes it, local or network:
// computers, history, battles and economy with the consistency checks between.
void ComputeYearPhases();

// The test after every year: victory, defeat or a draw at year 120. Shows the end
// texts and the charts when the game is over.
bool IsGameOver();
// The same test, showing nothing.
bool GameOverReached();

}  // namespace mv
