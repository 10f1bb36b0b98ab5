#pragma once
// The running game's map painted into a rectangle of a canvas: each square in
// its owner's colour, the state borders, the land that changed hands since the
// owners were last remembered, and the state names. Painting reads the map and
// the game data and changes nothing but the canvas; the painter's own state
// (pen, brush, font) is as the caller left it afterwards.
#include <QPainter>
#include <optional>
#include <string>

#include "engine/map_squares.h"
#include "support/numeric.h"
#include "support/rect.h"

namespace mv {

// The style DrawMap paints in: 1 the focus state's neighbourhood, 2 the same
// with the land taken this year, 3 the whole map with the land taken, 4 the
// whole map. The main window's map menu sets it.
extern int MapStyle;
// Whether the painters write the state names.
extern bool ShowStateNamesOnMap;

// In MapStyle, around CurrentState for the neighbourhood styles.
void DrawMap(QPainter& canvas, const TRect& rect);
// The whole map with the land taken: the previews of a new map.
void DrawMapPreview(QPainter& canvas, const TRect& rect);

// The four styles. `rect` is in canvas pixels (right and bottom exclusive) and
// gets a two-pixel frame around it; `focus` is the state whose neighbourhood
// styles 1 and 2 show (0: none); the whole-map styles ignore it.
void DrawMapNeighboursPlain(QPainter& canvas, const TRect& rect, int focus);
void DrawMapNeighbours(QPainter& canvas, const TRect& rect, int focus);
void DrawMapConquests(QPainter& canvas, const TRect& rect, int focus);
void DrawMapPlain(QPainter& canvas, const TRect& rect, int focus);

// Pixels per square of a map painted into `rect`: the same both ways, so that
// the squares stay square.
Extended MapScale(const TCustomSquares& map, const TRect& rect);
// The square painted under a pixel of the canvas, or none (the frame, or
// beyond the map's last row or column).
std::optional<TBytePoint> MapSquareAt(const TCustomSquares& map, const TRect& rect, TPoint pixel);

// The name the map writes for state k: the one its record holds, as every
// other window shows it (a Russian host's game keeps its Russian names for an
// English player); the language's own text while the game has not named it.
std::string MapStateName(int k);

// Where a name `width` x `height` pixels is written for a state's label run on
// a map drawn at `scale` pixels per square: centred on the run and on the top
// edge of its row, then moved inside `rect` with a two-pixel margin (the left
// and top edges win when the name is too large).
TPoint MapNamePlace(const TRect& rect, Extended scale, const TLabelRun& run, int width, int height);

}  // namespace mv
