#pragma once
// The help window's size: it fits the screen's free area, so that its buttons
// stay in reach on a small screen, and leaves room for the game window beside
// it on a wide one. The player's own size is kept in the settings file
// ([Help] Width and Height) for the next time.
#include <QRect>
#include <QSize>

namespace mv {

// The size to open with on a screen whose free area is `freeArea`: the
// remembered one when there is one, else the game's choice; never larger than
// the free area less a frame, never smaller than the controls need.
QSize HelpWindowSize(QSize freeArea, QSize remembered);
// Where the inside of a window of that size goes: at the top right of the free
// area, with room for the frame around it.
QPoint HelpWindowPlace(const QRect& freeArea, QSize size);
// The size kept in the settings file, or an invalid size.
QSize RememberedHelpSize();
void RememberHelpSize(QSize size);
// The primary screen's area without the desktop's panels.
QRect FreeScreenArea();

}  // namespace mv
