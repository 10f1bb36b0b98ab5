/*
 * Draws the program's hand and drag cursors on 32x32 transparent pixmaps as white shapes with
 * black outlines, and hands them out by cursor number.
 */
#include "widgets/cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace mv {
namespace {

QPixmap CursorCanvas() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void Outline(QPainter& painter, const QPainterPath& path) {
    // Antialiasing is off so the outline is made of solid pixels, with no half-transparent edges.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPath(path);
}

// An open hand seen from the back: four fingers over a palm, thumb to the left.
QCursor MakeHandCursor() {
    QPixmap pixmap = CursorCanvas();
    QPainter painter(&pixmap);
    QPainterPath hand;
    hand.addRoundedRect(6, 13, 17, 13, 4, 4);
    for (int finger = 0; finger < 4; ++finger)
        hand.addRoundedRect(8 + finger * 4, 4 + (finger == 0 || finger == 3 ? 3 : 0), 4, 12, 2, 2);
    hand.addRoundedRect(2, 13, 6, 4, 2, 2);
    // simplified() merges the overlapping palm, finger and thumb shapes into one outline, so no
    // lines are drawn where they overlap.
    Outline(painter, hand.simplified());
    painter.end();
    // The hotspot sits inside the hand, over the palm.
    return QCursor(pixmap, 14, 12);
}

// The arrow with a small sheet under it: something is being carried.
QCursor MakeDragCursor() {
    QPixmap pixmap = CursorCanvas();
    QPainter painter(&pixmap);
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 17);
    arrow.lineTo(5, 13);
    arrow.lineTo(8, 20);
    arrow.lineTo(10, 19);
    arrow.lineTo(7, 12);
    arrow.lineTo(12, 12);
    arrow.closeSubpath();
    Outline(painter, arrow);
    QPainterPath sheet;
    sheet.addRect(12, 18, 11, 9);
    Outline(painter, sheet);
    painter.end();
    // The hotspot is the arrow's tip at (1, 1).
    return QCursor(pixmap, 1, 1);
}

}  // namespace

QCursor ScreenCursor(int id) {
    // The static locals are built on the first call, which is why a QPixmap, and with it the
    // application object, must already exist.
    static const QCursor hand = MakeHandCursor();
    static const QCursor drag = MakeDragCursor();
    if (id == crMvHand) return hand;
    if (id == crMvDrag) return drag;
    return QCursor(Qt::ArrowCursor);
}

}  // namespace mv
