#pragma once
// The program's own mouse cursors, by the numbers the controls ask for.
#include <QCursor>

namespace mv {

inline constexpr int crMvHand = 14000;  // over a slider's thumb and other things to grab
inline constexpr int crMvDrag = 14001;  // while dragging

// Our hand and drag cursors for their numbers, the arrow for any other.
// Needs the application object; the pictures are drawn once, on first use.
QCursor ScreenCursor(int id);

}  // namespace mv
