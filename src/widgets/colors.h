#pragma once
// Colours as the game stores them: 0x00BBGGRR (red in the low byte), or a
// system colour 0x80000000 | index resolved through this program's colour table.
#include <QColor>
#include <QPalette>
#include <QRgb>
#include <cstdint>

namespace mv {

using TColor = uint32_t;

inline constexpr TColor clNone = 0x1FFFFFFF;     // no transparent colour: draw opaquely
inline constexpr TColor clDefault = 0x20000000;  // transparent colour of the bitmap's bottom-left pixel

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

inline constexpr TColor kSystemColorFlag = 0x80000000;
inline constexpr TColor clWindow = kSystemColorFlag | 5;
inline constexpr TColor clWindowFrame = kSystemColorFlag | 6;
inline constexpr TColor clWindowText = kSystemColorFlag | 8;
inline constexpr TColor clHighlight = kSystemColorFlag | 13;
inline constexpr TColor clHighlightText = kSystemColorFlag | 14;
inline constexpr TColor clBtnFace = kSystemColorFlag | 15;
inline constexpr TColor clBtnShadow = kSystemColorFlag | 16;
inline constexpr TColor clGrayText = kSystemColorFlag | 17;
inline constexpr TColor clBtnText = kSystemColorFlag | 18;
inline constexpr TColor clBtnHighlight = kSystemColorFlag | 20;
inline constexpr TColor cl3DDkShadow = kSystemColorFlag | 21;
inline constexpr TColor cl3DLight = kSystemColorFlag | 22;
inline constexpr TColor clInfoText = kSystemColorFlag | 23;
inline constexpr TColor clInfoBk = kSystemColorFlag | 24;

// A system colour becomes its current RGB value; any other value is returned as is.
TColor ColorToRGB(TColor color);

// The system colours start as the classic grey scheme; the program may take them
// from a palette instead. SystemColorsPalette() gives Qt's own controls the same
// colours, so that our drawing and theirs match.
void SetSystemColor(TColor systemColor, TColor rgb);
void UseSystemColorsOf(const QPalette& palette);
QPalette SystemColorsPalette();

QColor ToQColor(TColor color);
QRgb ToQRgb(TColor color);  // opaque
TColor ToTColor(QRgb rgb);  // alpha dropped
inline TColor ToTColor(const QColor& color) { return ToTColor(color.rgb()); }

}  // namespace mv
