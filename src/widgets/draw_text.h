#pragma once
// Text in a rectangle steered by format flags, the way the controls' text
// routines expect: "&" marks an underlined accelerator, CR LF, a lone CR or a
// lone LF break lines, and a measuring call reports the size the text takes.
#include <QPainter>
#include <QString>

#include "support/rect.h"

namespace mv {

// Numbered as on the platform the game came from.
inline constexpr unsigned DT_LEFT = 0x0;
inline constexpr unsigned DT_CENTER = 0x1;
inline constexpr unsigned DT_RIGHT = 0x2;
inline constexpr unsigned DT_WORDBREAK = 0x10;
inline constexpr unsigned DT_EXPANDTABS = 0x40;
inline constexpr unsigned DT_CALCRECT = 0x400;
inline constexpr unsigned DT_NOPREFIX = 0x800;
inline constexpr unsigned DT_RTLREADING = 0x20000;

// Draws text in the painter's font and pen colour, clipped to rect, from its
// top. With DT_CALCRECT nothing is drawn: rect keeps its top-left corner and
// takes the text's width and height (with DT_WORDBREAK, wrapped to rect's
// width; a word wider than that widens it). Returns the text's height; an
// empty text is 0 high and 0 wide.
int DrawText(QPainter& canvas, const QString& text, TRect& rect, unsigned format);

// A right-to-left control mirrors left and right alignment and reads right to left.
unsigned RightToLeftFlags(unsigned format, bool rightToLeft);

}  // namespace mv
