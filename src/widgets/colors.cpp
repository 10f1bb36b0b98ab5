/*
 * Keeps a table of 25 system colours and resolves flagged TColor values through it, so drawing
 * code can name colour roles and get RGB. UseSystemColorsOf copies roles from a Qt palette into
 * the table, and SystemColorsPalette builds a Qt palette back from it. TColor keeps red in the low
 * byte, so conversion to and from QRgb swaps the red and blue bytes.
 */
#include "widgets/colors.h"

#include <array>

namespace mv {
namespace {

constexpr size_t kSystemColorCount = 25;

// The classic scheme: grey faces, white highlights, black frames.
std::array<TColor, kSystemColorCount> systemColors = {
    0xC8C8C8, 0x000000, 0x800000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x800000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080,
    0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xDFDFDF, 0x000000, 0xE1FFFF,
};

// The flag must be set and the low byte must be below 25. Flagged values with larger indexes are
// not system colours and pass through ColorToRGB unchanged.
bool IsSystemColor(TColor color) { return (color & kSystemColorFlag) != 0 && (color & 0xFF) < kSystemColorCount; }

}  // namespace

TColor ColorToRGB(TColor color) { return IsSystemColor(color) ? systemColors[color & 0xFF] : color; }

void SetSystemColor(TColor systemColor, TColor rgb) {
    // Values written to the table lose their top byte, and non-system targets are ignored.
    if (IsSystemColor(systemColor)) systemColors[systemColor & 0xFF] = rgb & 0xFFFFFF;
}

void UseSystemColorsOf(const QPalette& palette) {
    const auto take = [&](TColor systemColor, QPalette::ColorGroup group, QPalette::ColorRole role) {
        SetSystemColor(systemColor, ToTColor(palette.color(group, role)));
    };
    take(clBtnFace, QPalette::Active, QPalette::Button);
    take(clBtnShadow, QPalette::Active, QPalette::Dark);
    take(clBtnHighlight, QPalette::Active, QPalette::Light);
    take(clBtnText, QPalette::Active, QPalette::ButtonText);
    // Window frame and 3D dark shadow both take the palette's Shadow role.
    take(clWindowFrame, QPalette::Active, QPalette::Shadow);
    take(cl3DDkShadow, QPalette::Active, QPalette::Shadow);
    take(cl3DLight, QPalette::Active, QPalette::Midlight);
    take(clWindow, QPalette::Active, QPalette::Base);
    take(clWindowText, QPalette::Active, QPalette::Text);
    take(clHighlight, QPalette::Active, QPalette::Highlight);
    take(clHighlightText, QPalette::Active, QPalette::HighlightedText);
    // Grey text comes from the Disabled group's text colour.
    take(clGrayText, QPalette::Disabled, QPalette::Text);
    take(clInfoBk, QPalette::Active, QPalette::ToolTipBase);
    take(clInfoText, QPalette::Active, QPalette::ToolTipText);
}

QPalette SystemColorsPalette() {
    // The palette starts from button face and then has each role overridden.
    QPalette palette(ToQColor(clBtnFace), ToQColor(clBtnFace));
    const auto set = [&](QPalette::ColorRole role, TColor color) { palette.setColor(role, ToQColor(color)); };
    set(QPalette::Button, clBtnFace);
    set(QPalette::Window, clBtnFace);
    set(QPalette::Dark, clBtnShadow);
    set(QPalette::Mid, clBtnShadow);
    set(QPalette::Light, clBtnHighlight);
    set(QPalette::Midlight, cl3DLight);
    set(QPalette::Shadow, clWindowFrame);
    set(QPalette::ButtonText, clBtnText);
    set(QPalette::WindowText, clWindowText);
    set(QPalette::Base, clWindow);
    set(QPalette::Text, clWindowText);
    set(QPalette::Highlight, clHighlight);
    set(QPalette::HighlightedText, clHighlightText);
    set(QPalette::ToolTipBase, clInfoBk);
    set(QPalette::ToolTipText, clInfoText);
    // All three disabled text roles share the grey text colour.
    palette.setColor(QPalette::Disabled, QPalette::Text, ToQColor(clGrayText));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, ToQColor(clGrayText));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, ToQColor(clGrayText));
    return palette;
}

QRgb ToQRgb(TColor color) {
    const TColor rgb = ColorToRGB(color);
    // Red sits in the low byte, so 0x0000FF becomes qRgb(255, 0, 0).
    return qRgb(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>((rgb >> 16) & 0xFF));
}

QColor ToQColor(TColor color) { return QColor::fromRgb(ToQRgb(color)); }

TColor ToTColor(QRgb rgb) {
    // Alpha is dropped, and red returns to the low byte.
    return static_cast<TColor>(qRed(rgb)) | (static_cast<TColor>(qGreen(rgb)) << 8) |
           (static_cast<TColor>(qBlue(rgb)) << 16);
}

}  // namespace mv
