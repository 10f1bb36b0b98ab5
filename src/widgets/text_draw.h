#pragma once
// Measuring, shortening and drawing the texts of the controls. A line break is
// CR LF, a lone CR (the windows' two-line captions use one) or a lone LF.
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <QStringList>

#include "support/rect.h"

namespace mv {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// The toolkit's horizontal alignment for ours.
Qt::Alignment QtAlignment(TAlignment alignment);

QStringList SplitLines(const QString& text);
bool HasLineBreak(const QString& text);

// The width of the text as one line.
int TextWidth(const QFontMetrics& metrics, const QString& text);

// The text itself when it fits, else ever shorter heads of it followed by
// "..." (the first try drops two characters); "..." when nothing fits.
QString MinimizeText(const QString& text, const QFontMetrics& metrics, int maxWidth);

// Fills rect with the painter's brush and draws text in the painter's font and
// pen colour, clipped to rect. A single unwrapped line is placed at
// (rect.Left + dx, rect.Top + dy) when left-aligned, 3 pixels from the right
// edge or centred otherwise; several lines or wrapped text are laid out in the
// rectangle from (dx, dy) inward. A right-to-left painter swaps left and right.
void WriteText(QPainter& canvas, const TRect& rect, int dx, int dy, const QString& text, TAlignment alignment,
               bool wordWrap, bool rightToLeft);

enum class TVerticalAlignment { Top = 0, Center = 1, Bottom = 2 };

// Offset of a cell's text from the cell's top.
int CellTextTop(int cellHeight, int textHeight, TVerticalAlignment vertical);
// A grid cell's text: 2 pixels in from the left, placed vertically by CellTextTop.
void DrawCellTextEx(QPainter& canvas, const TRect& rect, const QString& text, TAlignment alignment,
                    TVerticalAlignment vertical, bool wordWrap, bool rightToLeft);

}  // namespace mv
