#pragma once
// A button's picture and caption: up to five state images cut from one
// picture, laid out beside the caption with a margin and spacing.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <array>
#include <functional>

#include "support/rect.h"
#include "widgets/bitmap.h"
#include "widgets/text_draw.h"

namespace mv {

enum class TMvButtonState { rbsUp = 0, rbsDisabled = 1, rbsDown = 2, rbsExclusive = 3, rbsInactive = 4 };
enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// Where the glyph and the caption go inside a button.
struct TButtonLayoutResult {
    TPoint glyphPos;
    TRect textRect;
    QString caption;  // shortened to fit
};

class TMvButtonGlyph {
public:
    TMvButtonGlyph();

    // The windows draw into the picture; every change remakes the state images
    // and takes the cell count from the picture's shape.
    TBitmap& Glyph() { return glyph_; }
    const TBitmap& Glyph() const { return glyph_; }

    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int count);  // 1..5: above 5 is 5, below 1 changes nothing
    TColor TransparentColor() const { return transparentColor_; }
    bool WordWrap = false;
    TAlignment Alignment = TAlignment::taCenter;

    std::function<void()> OnChange;

    // Drops every state image (they are remade on next use).
    void Invalidate();
    // The image of a state with its transparent pixels clear; null without a picture.
    const QImage* StateImage(TMvButtonState state);

    // Lays out in `client` for the font; popupMark reserves room for the drop-down mark.
    TButtonLayoutResult CalcButtonLayout(const QFont& font, const TRect& client, const QString& caption,
                                         TButtonLayout layout, int margin, int spacing, bool popupMark) const;
    // Draws the state image, the caption in textColor (embossed when disabled)
    // and the drop-down mark; returns the caption's rectangle.
    TRect Draw(QPainter& canvas, const TRect& client, const QString& caption, TButtonLayout layout, int margin,
               int spacing, bool popupMark, TMvButtonState state, const QColor& textColor);

private:
    void GlyphChanged();
    QImage Cell(int index) const;
    QImage MakeStateImage(TMvButtonState state) const;

    TBitmap glyph_;
    int numGlyphs_ = 1;
    TColor transparentColor_ = clFuchsia;
    std::array<QImage, 5> images_;
};

// The drop-down triangle with its top row at y - 1 and left end at x.
void DrawPopupMark(QPainter& canvas, int x, int y, bool disabled);

}  // namespace mv
