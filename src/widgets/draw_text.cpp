/*
 * Maps the format flags onto Qt's text flags, then either draws or measures the text with the
 * painter. The painter's state is saved and restored around each call. RightToLeftFlags adjusts
 * the flags for a mirrored control before they reach DrawText.
 */
#include "widgets/draw_text.h"

#include "widgets/language_texts.h"
#include "widgets/qt_rect.h"

namespace mv {
namespace {

int QtFlags(unsigned format) {
    // AlignAbsolute keeps left meaning left under a right-to-left layout, so mirroring is decided
    // by the flags alone. DT_RIGHT wins over DT_CENTER.
    int flags = Qt::AlignAbsolute | Qt::AlignTop;
    flags |= (format & DT_RIGHT) ? Qt::AlignRight : (format & DT_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
    if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    if (format & DT_EXPANDTABS) flags |= Qt::TextExpandTabs;
    if (!(format & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;
    return flags;
}

}  // namespace

int DrawText(QPainter& canvas, const QString& text, TRect& rect, unsigned format) {
    if (text.isEmpty()) {
        if (format & DT_CALCRECT) rect = Bounds(rect.Left, rect.Top, 0, 0);
        return 0;
    }
    const QString lines = WithQtLineBreaks(text);
    const int flags = QtFlags(format);
    canvas.save();
    canvas.setLayoutDirection((format & DT_RTLREADING) ? Qt::RightToLeft : Qt::LeftToRight);
    const QRect area = ToQRect(rect);
    // Measured in both modes, so the returned height is the same whether or not the text is drawn.
    const QRect bounds = canvas.boundingRect(area, flags, lines);
    if (format & DT_CALCRECT) {
        rect = Bounds(rect.Left, rect.Top, bounds.width(), bounds.height());
    } else {
        canvas.setClipRect(area, Qt::IntersectClip);
        canvas.drawText(area, flags, lines);
    }
    canvas.restore();
    return bounds.height();
}

unsigned RightToLeftFlags(unsigned format, bool rightToLeft) {
    if (!rightToLeft) return format;
    // Example: a left-aligned format (0) gains DT_RIGHT, a DT_RIGHT format loses it, and a centred
    // one stays centred.
    if (format & DT_RIGHT)
        format &= ~DT_RIGHT;
    else if (!(format & DT_CENTER))
        format |= DT_RIGHT;
    return format | DT_RTLREADING;
}

}  // namespace mv
