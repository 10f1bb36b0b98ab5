/*
 * Cuts a button glyph into up to five equal cells, one per button state, and caches each state's
 * image with its transparent pixels applied. It also places the glyph and caption inside a client
 * rectangle. A change to the glyph bitmap reaches GlyphChanged, which drops the cache, recounts
 * the cells from the picture's width-to-height ratio and then calls this object's OnChange. Draw
 * calls CalcButtonLayout, then StateImage, then paints the caption and the optional drop-down
 * mark.
 */
#include "widgets/button_glyph.h"

#include <QFontMetrics>
#include <algorithm>

#include "widgets/disabled_bitmap.h"
#include "widgets/language_texts.h"
#include "widgets/qt_rect.h"
#include "widgets/transparent_draw.h"

namespace mv {
namespace {

// Captions are cut to 255 characters before any fitting.
constexpr int kMaxCaption = 255;
// This is the width kept beside the text for the drop-down triangle, which is itself 7 pixels
// wide.
constexpr int kMarkWidth = 9;

// The state values 0 to 4 serve both as cache slots and as cell indexes.
size_t Slot(TMvButtonState state) { return static_cast<size_t>(state); }

// Any colour but the key and the face colour turned to its grey.
QImage Greyed(const QImage& cell, TColor key) {
    QImage result = cell.convertToFormat(QImage::Format_RGB32);
    const QRgb keyRgb = ToQRgb(key);
    const QRgb face = ToQRgb(clBtnFace);
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x) {
            // The OR forces full alpha, so the comparison with the opaque key and face colours
            // ignores the alpha byte.
            const QRgb pixel = result.pixel(x, y) | ~RGB_MASK;
            if (pixel == keyRgb || pixel == face) continue;
            // The weights add up to 256, so the shift gives a weighted average between 0 and 255.
            // For example, pure red (255, 0, 0) gives 19635 >> 8 = 76.
            const int g = (77 * qRed(pixel) + 150 * qGreen(pixel) + 29 * qBlue(pixel)) >> 8;
            result.setPixel(x, y, qRgb(g, g, g));
        }
    return result;
}

// Lines shortened one by one to the room, joined again; no trailing breaks.
QString MinimizeCaption(const QString& caption, const QFontMetrics& metrics, int room, bool wordWrap) {
    // With word wrap the text stays whole and Qt wraps it at draw time. Otherwise each line is
    // shortened on its own.
    QString text = caption.left(kMaxCaption);
    if (wordWrap) return text;
    QStringList lines = SplitLines(text);
    for (QString& line : lines) line = MinimizeText(line, metrics, room);
    text = lines.join(QStringLiteral("\r\n"));
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) text.chop(1);
    return text;
}

int TextFlags(TAlignment alignment, bool wordWrap) {
    int flags = Qt::AlignTop | Qt::TextExpandTabs;
    // taCenter, and any value other than the two justified ones, centres the text.
    flags |= alignment == TAlignment::taLeftJustify    ? Qt::AlignLeft
             : alignment == TAlignment::taRightJustify ? Qt::AlignRight
                                                       : Qt::AlignHCenter;
    if (wordWrap) flags |= Qt::TextWordWrap;
    return flags;
}

// The size the caption takes: the widest line's advance by the lines' height,
// or with wrapping the wrapped block within maxWidth.
QSize MeasureText(const QFontMetrics& metrics, const QString& text, int maxWidth, TAlignment alignment, bool wordWrap) {
    if (wordWrap) {
        return metrics.boundingRect(QRect(0, 0, maxWidth, 0), TextFlags(alignment, true), WithQtLineBreaks(text))
            .size();
    }
    const QStringList lines = SplitLines(text);
    int width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    // The height is the line count times the font height. For example, two lines at height 15 give
    // 30.
    return QSize(width, static_cast<int>(lines.size()) * metrics.height());
}

}  // namespace

TMvButtonGlyph::TMvButtonGlyph() {
    glyph_.OnChange = [this] { GlyphChanged(); };
}

void TMvButtonGlyph::SetNumGlyphs(int count) {
    if (count < 1) return;
    count = std::min(count, 5);
    // Setting the count it already has raises no OnChange.
    if (count == numGlyphs_) return;
    numGlyphs_ = count;
    Invalidate();
    if (OnChange) OnChange();
}

void TMvButtonGlyph::Invalidate() {
    for (QImage& image : images_) image = QImage();
}

void TMvButtonGlyph::GlyphChanged() {
    Invalidate();
    if (glyph_.Height() > 0) {
        // The transparent colour is fixed at this moment, so a later edit of the bottom-left pixel
        // without Changed goes unnoticed.
        transparentColor_ = glyph_.TransparentColor();
        // The cell count is taken only from an exact multiple. A 64 x 16 picture gives 4 cells and
        // 80 x 16 gives 5. 96 x 16 would give 6, which is out of range, so the count becomes 1. A
        // 50 x 16 picture keeps the previous count.
        if (glyph_.Width() % glyph_.Height() == 0) {
            const int cells = glyph_.Width() / glyph_.Height();
            numGlyphs_ = cells > 5 || cells < 1 ? 1 : cells;
        }
    }
    if (OnChange) OnChange();
}

QImage TMvButtonGlyph::Cell(int index) const {
    // The cell width is rounded down. An index past the count falls back to cell 0, so
    // rbsExclusive with two cells shows the up picture.
    const int width = glyph_.Width() / numGlyphs_;
    if (index >= numGlyphs_) index = 0;
    return glyph_.Image().copy(index * width, 0, width, glyph_.Height());
}

QImage TMvButtonGlyph::MakeStateImage(TMvButtonState state) const {
    switch (state) {
        case TMvButtonState::rbsDisabled:
            // Cell 1 is used when it exists. With one cell, a disabled picture is generated from
            // the whole glyph, and the button face colour is treated as its transparent colour.
            if (numGlyphs_ >= 2) return WithTransparentColor(Cell(1), transparentColor_);
            return WithTransparentColor(CreateDisabledBitmap(glyph_.Image(), clBlack), clBtnFace);
        case TMvButtonState::rbsInactive:
            // The inactive state takes a fifth cell only when there are five. Otherwise cell 0 is
            // greyed, and its key pixels stay transparent.
            if (numGlyphs_ == 5) return WithTransparentColor(Cell(4), transparentColor_);
            return WithTransparentColor(Greyed(Cell(0), transparentColor_), transparentColor_);
        default:
            // Up, down and exclusive each take the cell of their own number, or cell 0 when that
            // cell is missing.
            return WithTransparentColor(Cell(static_cast<int>(state)), transparentColor_);
    }
}

const QImage* TMvButtonGlyph::StateImage(TMvButtonState state) {
    // With fewer than three cells there is no down picture, so down shares the up slot and its
    // cached image.
    if (state == TMvButtonState::rbsDown && numGlyphs_ < 3) state = TMvButtonState::rbsUp;
    // The result is also null when the cells would be zero pixels wide. For example, a 3 x 16
    // picture with five cells set by SetNumGlyphs gives 3 / 5 = 0.
    if (glyph_.Empty() || glyph_.Width() / numGlyphs_ == 0) return nullptr;
    QImage& image = images_[Slot(state)];
    if (image.isNull()) image = MakeStateImage(state);
    return &image;
}

TButtonLayoutResult TMvButtonGlyph::CalcButtonLayout(const QFont& font, const TRect& client, const QString& caption,
                                                     TButtonLayout layout, int margin, int spacing,
                                                     bool popupMark) const {
    const TPoint clientSize{WidthOf(client), HeightOf(client)};
    TPoint glyphSize{0, 0};
    if (!glyph_.Empty()) glyphSize = TPoint{glyph_.Width() / numGlyphs_, glyph_.Height()};
    const bool horizontal = layout == TButtonLayout::blGlyphLeft || layout == TButtonLayout::blGlyphRight;

    // room is the caption's space: the glyph's extent, margin, spacing and mark are taken off only
    // along the layout direction. A value of -1 means automatic and reserves nothing here.
    TPoint room{clientSize.X, clientSize.Y};
    int& along = horizontal ? room.X : room.Y;
    along -= horizontal ? glyphSize.X : glyphSize.Y;
    if (margin != -1) along -= margin;
    if (spacing != -1) along -= spacing;
    if (horizontal && popupMark) along -= kMarkWidth;
    room.X = std::max(room.X, 0);
    room.Y = std::max(room.Y, 0);

    const QFontMetrics metrics(font);
    TButtonLayoutResult result;
    result.caption = MinimizeCaption(caption, metrics, room.X, WordWrap);
    TPoint textSize{0, 0};
    if (!result.caption.isEmpty()) {
        const QSize bounds = MeasureText(metrics, result.caption, room.X, Alignment, WordWrap);
        // Clamping keeps the caption's rectangle inside the room left for it.
        textSize =
            TPoint{std::max(0, std::min(bounds.width(), room.X)), std::max(0, std::min(bounds.height(), room.Y))};
    }
    // The mark goes after the text when there is no glyph or the glyph is on the left. Otherwise
    // the glyph's width grows by 6 pixels so that the mark sits beside it.
    if (popupMark) {
        if (glyphSize.X == 0 || glyphSize.Y == 0 || layout == TButtonLayout::blGlyphLeft)
            textSize.X += kMarkWidth;
        else
            glyphSize.X += 6;
    }

    TPoint glyphPos{0, 0};
    TPoint textPos{0, 0};
    if (horizontal) {
        // Cross-axis centring rounds each half down separately. For example, a client of 23 and a
        // glyph of 16 give 11 - 8 = 3.
        glyphPos.Y = clientSize.Y / 2 - glyphSize.Y / 2;
        textPos.Y = clientSize.Y / 2 - textSize.Y / 2;
    } else {
        glyphPos.X = clientSize.X / 2 - glyphSize.X / 2;
        textPos.X = clientSize.X / 2 - textSize.X / 2;
    }

    const int clientAlong = horizontal ? clientSize.X : clientSize.Y;
    const int glyphAlong = horizontal ? glyphSize.X : glyphSize.Y;
    const int textAlong = horizontal ? textSize.X : textSize.Y;
    // When the text or the glyph is missing, there is no gap between them.
    if (textSize.X == 0 || glyphSize.X == 0) spacing = 0;
    if (margin == -1 && spacing == -1) {
        // With both values automatic, the free length is split evenly among margin, spacing and
        // the far end. For example, client 75, glyph 16 and text 29 give (75 - 16 - 29) / 3 = 10,
        // so the glyph sits at 10 and the text at 36.
        margin = (clientAlong - glyphAlong - textAlong) / 3;
        spacing = margin;
    } else if (margin == -1) {
        // With only the margin automatic, the glyph, spacing and text are centred as one block.
        margin = clientAlong / 2 - (glyphAlong + spacing + textAlong) / 2;
    } else if (spacing == -1) {
        // With only the spacing automatic, the text is centred in what is left after the margin
        // and the glyph.
        spacing = (clientAlong - margin - glyphAlong) / 2 - textAlong / 2;
    }

    int& glyphAt = horizontal ? glyphPos.X : glyphPos.Y;
    int& textAt = horizontal ? textPos.X : textPos.Y;
    if (layout == TButtonLayout::blGlyphLeft || layout == TButtonLayout::blGlyphTop) {
        glyphAt = margin;
        textAt = glyphAt + glyphAlong + spacing;
    } else {
        // Glyph-last layouts measure the margin from the far end and place the text before the
        // glyph.
        glyphAt = clientAlong - margin - glyphAlong;
        textAt = glyphAt - spacing - textAlong;
    }

    // Positions are computed relative to the client and then shifted by its top-left corner.
    result.glyphPos = TPoint{glyphPos.X + client.Left, glyphPos.Y + client.Top};
    result.textRect = OffsetRect(Bounds(textPos.X, textPos.Y, textSize.X, textSize.Y), client.Left, client.Top);
    return result;
}

TRect TMvButtonGlyph::Draw(QPainter& canvas, const TRect& client, const QString& caption, TButtonLayout layout,
                           int margin, int spacing, bool popupMark, TMvButtonState state, const QColor& textColor) {
    const TButtonLayoutResult placed =
        CalcButtonLayout(canvas.font(), client, caption, layout, margin, spacing, popupMark);
    const QImage* image = StateImage(state);
    if (image) canvas.drawImage(ToQPoint(placed.glyphPos), *image);

    const bool disabled = state == TMvButtonState::rbsDisabled;
    if (!placed.caption.isEmpty()) {
        const int flags = TextFlags(Alignment, WordWrap);
        const QRect textRect = ToQRect(placed.textRect);
        const QString text = WithQtLineBreaks(placed.caption);
        canvas.save();
        // A disabled caption is drawn twice, highlight one pixel down and to the right and then
        // shadow, which gives an embossed look. save and restore keep the caller's pen.
        if (disabled) {
            canvas.setPen(ToQColor(clBtnHighlight));
            canvas.drawText(textRect.translated(1, 1), flags, text);
            canvas.setPen(ToQColor(clBtnShadow));
        } else {
            canvas.setPen(textColor);
        }
        canvas.drawText(textRect, flags, text);
        canvas.restore();
    }

    if (popupMark) {
        const TRect& text = placed.textRect;
        int x;
        int y;
        if (image && layout != TButtonLayout::blGlyphLeft) {
            x = placed.glyphPos.X + image->width() + 1;
            y = placed.glyphPos.Y + image->height() / 2;
        } else {
            // Without a caption the 7-pixel mark is centred across the client. With a caption it
            // starts 3 pixels after the text's right edge.
            x = placed.caption.isEmpty() ? (client.Left + client.Right - 7) / 2 : text.Right + 3;
            y = text.Top + HeightOf(text) / 2;
        }
        DrawPopupMark(canvas, x, y, disabled);
    }
    return placed.textRect;
}

void DrawPopupMark(QPainter& canvas, int x, int y, bool disabled) {
    const auto mark = [&](int left, int top, const QColor& colour) {
        // Rows of 7, 5, 3 and 1 pixels form a downward triangle whose tip is at x + 3.
        canvas.fillRect(left, top - 1, 7, 1, colour);
        canvas.fillRect(left + 1, top, 5, 1, colour);
        canvas.fillRect(left + 2, top + 1, 3, 1, colour);
        canvas.fillRect(left + 3, top + 2, 1, 1, colour);
    };
    if (disabled) {
        // The highlight copy goes one pixel down and to the right, beneath the shadow copy, as the
        // disabled caption does.
        mark(x + 1, y + 1, ToQColor(clBtnHighlight));
        mark(x, y, ToQColor(clBtnShadow));
    } else {
        mark(x, y, ToQColor(clBtnText));
    }
}

}  // namespace mv
