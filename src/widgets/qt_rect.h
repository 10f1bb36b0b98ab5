#pragma once
// Between our rectangles (exclusive right and bottom) and Qt's, whose right()
// and bottom() name the last pixel inside.
#include <QPoint>
#include <QRect>

#include "support/rect.h"

namespace mv {

inline QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, WidthOf(r), HeightOf(r)); }
inline TRect FromQRect(const QRect& r) { return Bounds(r.x(), r.y(), r.width(), r.height()); }
inline QPoint ToQPoint(const TPoint& p) { return QPoint(p.X, p.Y); }
inline TPoint FromQPoint(const QPoint& p) { return TPoint{p.x(), p.y()}; }

}  // namespace mv
