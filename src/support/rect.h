#pragma once
// Rectangles as the controls compute them: Right and Bottom lie just outside,
// so a rectangle's width is Right - Left.
#include <cstdint>

namespace mv {

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline constexpr TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return TRect{left, top, right, bottom};
}
inline constexpr TRect Bounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    return TRect{left, top, left + width, top + height};
}
inline constexpr int32_t WidthOf(const TRect& r) { return r.Right - r.Left; }
inline constexpr int32_t HeightOf(const TRect& r) { return r.Bottom - r.Top; }

// All four edges count as inside, the exclusive ones too: the controls' hit
// tests rely on it.
inline constexpr bool PointInRect(const TPoint& p, const TRect& r) {
    return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom;
}

inline constexpr TRect OffsetRect(const TRect& r, int32_t dx, int32_t dy) {
    return TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}
inline constexpr TRect InflateRect(const TRect& r, int32_t dx, int32_t dy) {
    return TRect{r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy};
}

}  // namespace mv
