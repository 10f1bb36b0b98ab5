/*
 * Helpers for control texts: translating and mirroring alignments, finding and splitting line
 * breaks, measuring width, and shortening text with "..." to fit. WriteText takes one of two
 * paths. A single unwrapped line is positioned by hand from its measured width, and anything else
 * goes to Qt's rectangle layout. DrawCellTextEx feeds WriteText a fixed left offset of 2 and a top
 * offset from CellTextTop.
 */
#include "widgets/text_draw.h"

#include <algorithm>

#include "widgets/language_texts.h"
#include "widgets/qt_rect.h"

namespace mv {
namespace {

// Swaps left and right, and leaves centre unchanged.
TAlignment Mirrored(TAlignment alignment) {
    switch (alignment) {
        case TAlignment::taLeftJustify:
            return TAlignment::taRightJustify;
        case TAlignment::taRightJustify:
            return TAlignment::taLeftJustify;
        default:
            return alignment;
    }
}

}  // namespace

Qt::Alignment QtAlignment(TAlignment alignment) {
    switch (alignment) {
        case TAlignment::taRightJustify:
            return Qt::AlignRight;
        case TAlignment::taCenter:
            return Qt::AlignHCenter;
        default:
            return Qt::AlignLeft;
    }
}

// Text with no break yields one line, and an empty text yields one empty line.
QStringList SplitLines(const QString& text) { return WithQtLineBreaks(text).split(QLatin1Char('\n')); }

// A lone CR counts as a break too.
bool HasLineBreak(const QString& text) { return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')); }

int TextWidth(const QFontMetrics& metrics, const QString& text) { return metrics.horizontalAdvance(text); }

QString MinimizeText(const QString& text, const QFontMetrics& metrics, int maxWidth) {
    QString result = text;
    // i is the number of characters dropped. For "abcdef", the first try is "abcd...", then
    // "abc...", and so on down to "...". The loop ends once the result fits or every character has
    // been dropped.
    for (int i = 1; i <= text.size() && TextWidth(metrics, result) > maxWidth;) {
        ++i;
        int keep = std::max(0, static_cast<int>(text.size()) - i);
        // Never cut a character that takes two UTF-16 units in half.
        if (keep > 0 && text.at(keep - 1).isHighSurrogate()) --keep;
        result = text.left(keep) + QStringLiteral("...");
    }
    return result;
}

void WriteText(QPainter& canvas, const TRect& rect, int dx, int dy, const QString& text, TAlignment alignment,
               bool wordWrap, bool rightToLeft) {
    const bool painterRightToLeft = canvas.layoutDirection() == Qt::RightToLeft;
    const QRect area = ToQRect(rect);
    // The clip and layout direction set below are undone by restore.
    canvas.save();
    canvas.setClipRect(area, Qt::IntersectClip);
    if (canvas.brush().style() != Qt::NoBrush) canvas.fillRect(area, canvas.brush());
    if (!wordWrap && !HasLineBreak(text)) {
        // The alignment is mirrored for a right-to-left painter unless the text itself runs right
        // to left.
        if (painterRightToLeft && !rightToLeft) alignment = Mirrored(alignment);
        const QFontMetrics metrics(canvas.font());
        const int width = TextWidth(metrics, text);
        int x = rect.Left + dx;
        // dx applies only to left alignment. For centre, a 100-wide rect at Left 10 with a 40-wide
        // text puts x at 10 + 50 - 20 = 40.
        if (alignment == TAlignment::taRightJustify) x = rect.Right - width - 3;
        if (alignment == TAlignment::taCenter) x = rect.Left + (WidthOf(rect) >> 1) - (width >> 1);
        // The drawing point is the baseline, so the font's ascent is added to the top offset.
        canvas.drawText(QPoint(x, rect.Top + dy + metrics.ascent()), text);
    } else {
        if (painterRightToLeft) alignment = Mirrored(alignment);
        // Inset 2 pixels from the right and bottom edges.
        const QRect inner(QPoint(rect.Left + dx, rect.Top + dy), QPoint(rect.Right - 2, rect.Bottom - 2));
        // AlignAbsolute stops Qt from flipping left and right by layout direction, because the
        // mirroring was already done above.
        int flags = QtAlignment(alignment) | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextExpandTabs;
        if (wordWrap) flags |= Qt::TextWordWrap;
        canvas.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        canvas.drawText(inner, flags, WithQtLineBreaks(text));
    }
    canvas.restore();
}

int CellTextTop(int cellHeight, int textHeight, TVerticalAlignment vertical) {
    switch (vertical) {
        case TVerticalAlignment::Center:
            // A 24-pixel cell with 16-pixel text gives 4. Text taller than the cell still gives 1.
            return std::max(1, (cellHeight - textHeight) / 2);
        case TVerticalAlignment::Bottom:
            // A 24-pixel cell with 16-pixel text gives 8, and the offset never drops below 2.
            return std::max(2, cellHeight - textHeight);
        default:
            return 2;
    }
}

void DrawCellTextEx(QPainter& canvas, const TRect& rect, const QString& text, TAlignment alignment,
                    TVerticalAlignment vertical, bool wordWrap, bool rightToLeft) {
    const int textHeight = QFontMetrics(canvas.font()).height();
    WriteText(canvas, rect, 2, CellTextTop(HeightOf(rect), textHeight, vertical), text, alignment, wordWrap,
              rightToLeft);
}

}  // namespace mv
