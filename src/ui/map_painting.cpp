/*
 * Draws the state map into a rectangle in one of four styles, and maps pixels back to squares.
 * MapPainter scales all squares by one factor, the smaller of the width and height ratios. It
 * fills each square with its owner's colour, hatches land whose owner differs from its home, draws
 * borders between owners, and last writes the state names over a light halo. The neighbourhood
 * styles fill only the focus state, its neighbours and, with conquests, land whose home is a
 * neighbour, over a hatched background. MapSquareAt uses the same truncated edges as the painter,
 * so a pixel maps to the square drawn under it.
 */
#include "ui/map_painting.h"

#include <QFontMetrics>
#include <algorithm>
#include <vector>

#include "engine/game_data.h"
#include "support/text/language_file.h"
#include "widgets/colors.h"

namespace mv {

// Read by DrawMap: 2 is neighbourhood with conquests, 3 conquests on the whole map, 4 plain, and
// any other value neighbourhood without conquests.
int MapStyle = 2;
bool ShowStateNamesOnMap = true;

namespace {

constexpr TColor kLineColour = 0x194F9B;
constexpr TColor kBackground = 0xD3D3D3;
constexpr TColor kBackgroundHatch = 0x696969;

struct Style {
    bool neighbourhood;  // only the focus state and its neighbours
    bool conquests;      // land taken since the owners were remembered: hatched and outlined
};

// A square without a state (only a damaged map has one) shows the background colour.
QColor StateColour(int state) { return ToQColor(state >= 1 && state <= kMaxStates ? StateColors[state] : kBackground); }

// Square i of a row or column starts this many pixels in.
int MapEdge(int square, Extended scale) { return static_cast<int>(Trunc(square * scale)); }

// The cell of a row or column that holds the pixel `offset` in, or -1.
int MapCellAt(int offset, int count, Extended scale) {
    // A map with zero width or height has scale 0, so no pixel finds a cell.
    if (offset < 0 || !(scale > 0)) return -1;
    // Example: scale 7.5 and offset 22 give 22 / 7.5 = 2.93, so 2. Cell 3's truncated edge is
    // Trunc(22.5) = 22 ≤ 22, so the loop moves on to cell 3.
    int cell = static_cast<int>(std::min<Extended>(Trunc(offset / scale), count));
    // The division may land one cell off the truncated edges the painter uses.
    while (cell > 0 && MapEdge(cell, scale) > offset) --cell;
    while (cell < count && MapEdge(cell + 1, scale) <= offset) ++cell;
    // Pixels at or past the last edge return -1.
    return cell < count ? cell : -1;
}

class MapPainter {
public:
    MapPainter(QPainter& canvas, const TCustomSquares& map, const TRect& rect, int focus, Style style)
        : canvas_(canvas), map_(map), rect_(rect), focus_(focus), style_(style) {
        scale_ = MapScale(map, rect);
        // Indexed by state, with index 0 unused. All entries stay false when focus is out of
        // range, so no state counts as near.
        nearFocus_.assign(map.RegionCount + 1, false);
        if (focus >= 1 && focus <= map.RegionCount)
            for (int k = 1; k <= map.RegionCount; ++k) nearFocus_[k] = map.IsNeighbour(k, focus);
    }

    void Paint() {
        // The hatch shows through only where squares are left unfilled.
        if (style_.neighbourhood) PaintBackground();
        // Two one-pixel frames, one and two pixels outside rect.
        Frame(InflateRect(rect_, 1, 1));
        Frame(InflateRect(rect_, 2, 2));
        for (uint8_t y = 0; y < map_.Height; ++y)
            for (uint8_t x = 0; x < map_.Width; ++x) PaintSquare(BytePoint(x, y));
        // Names come after every square, so no later fill covers them.
        if (ShowStateNamesOnMap) PaintNames();
    }

private:
    int Owner(TBytePoint p) const { return map_.GetSquare(p); }
    int Home(TBytePoint p) const { return map_.GetHome(p); }
    bool Conquered(TBytePoint p) const { return Owner(p) != Home(p); }
    // A neighbour of the focus state (never the focus itself).
    bool Near(int state) const {
        return state >= 1 && state < static_cast<int>(nearFocus_.size()) && nearFocus_[state];
    }

    int Edge(int square) const { return MapEdge(square, scale_); }
    TRect Cell(TBytePoint p) const {
        return OffsetRect(Rect(Edge(p.X), Edge(p.Y), Edge(p.X + 1), Edge(p.Y + 1)), rect_.Left, rect_.Top);
    }

    void Fill(const TRect& r, const QBrush& brush) { canvas_.fillRect(r.Left, r.Top, WidthOf(r), HeightOf(r), brush); }
    void Line(int left, int top, int width, int height) {
        canvas_.fillRect(left, top, width, height, ToQColor(kLineColour));
    }
    void Frame(const TRect& r) {
        Line(r.Left, r.Top, WidthOf(r), 1);
        Line(r.Left, r.Bottom - 1, WidthOf(r), 1);
        Line(r.Left, r.Top, 1, HeightOf(r));
        Line(r.Right - 1, r.Top, 1, HeightOf(r));
    }

    void PaintBackground() {
        const TRect area = InflateRect(rect_, 1, 1);
        Fill(area, ToQColor(kBackground));
        Fill(area, QBrush(ToQColor(kBackgroundHatch), Qt::BDiagPattern));
    }

    bool Filled(TBytePoint p) const {
        if (!style_.neighbourhood) return true;
        const int owner = Owner(p);
        // With conquests, land taken from a neighbour is also filled, whoever owns it now.
        return owner == focus_ || Near(owner) || (style_.conquests && Near(Home(p)));
    }
    // A square outside the neighbourhood still carries the outline of land its
    // right or lower neighbour lost to the neighbourhood.
    bool Shown(TBytePoint p) const {
        if (Filled(p)) return true;
        if (!style_.conquests) return false;
        const auto lostToNeighbourhood = [&](bool exists, TBytePoint q) {
            return exists && Conquered(q) && Near(Home(q));
        };
        return lostToNeighbourhood(map_.HasRight(p), map_.Right(p)) ||
               lostToNeighbourhood(map_.HasDown(p), map_.Down(p));
    }

    void PaintSquare(TBytePoint p) {
        if (!Shown(p)) return;
        const TRect cell = Cell(p);
        // A square shown only for its outline gets no fill, just lines over the background.
        if (Filled(p)) Fill(cell, StateColour(Owner(p)));
        if (style_.conquests) {
            // The home state's colour is cross-hatched over the owner's fill.
            if (Conquered(p)) Fill(cell, QBrush(StateColour(Home(p)), Qt::DiagCrossPattern));
            PaintOutlines(p, cell);
        }
        PaintBorders(p, cell);
    }

    // Changed land is outlined where it meets land of another owner or of another former owner.
    void PaintOutlines(TBytePoint p, const TRect& cell) {
        const auto outlined = [&](TBytePoint q) {
            // Example: p owned by 3 with home 5, q owned by 3 with home 3. Their homes differ and
            // p is conquered, so a line is drawn. Two unconquered squares of one owner get none.
            return (Conquered(p) || Conquered(q)) && (Owner(p) != Owner(q) || Home(p) != Home(q));
        };
        // Only the right and lower sides are checked; the left and upper ones are drawn when the
        // neighbour on that side is painted.
        if (map_.HasRight(p) && outlined(map_.Right(p))) Line(cell.Right - 1, cell.Top, 1, HeightOf(cell));
        if (map_.HasDown(p) && outlined(map_.Down(p))) Line(cell.Left, cell.Bottom - 1, WidthOf(cell), 1);
    }

    // A border is a line inside the cell; where the neighbouring cell stays
    // unpainted, a second line outside keeps it two pixels wide.
    void PaintBorders(TBytePoint p, const TRect& cell) {
        const int w = WidthOf(cell);
        const int h = HeightOf(cell);
        const struct {
            TDirection side;
            TRect inside;
            TRect outside;
        } sides[] = {
            {kRight, Bounds(cell.Right - 1, cell.Top, 1, h), Bounds(cell.Right, cell.Top, 1, h)},
            {kDown, Bounds(cell.Left, cell.Bottom - 1, w, 1), Bounds(cell.Left, cell.Bottom, w, 1)},
            {kLeft, Bounds(cell.Left, cell.Top, 1, h), Bounds(cell.Left - 1, cell.Top, 1, h)},
            {kUp, Bounds(cell.Left, cell.Top, w, 1), Bounds(cell.Left, cell.Top - 1, w, 1)},
        };
        for (const auto& s : sides) {
            // Sides at the map's edge have no border.
            if (!map_.HasNeighbour(p, s.side)) continue;
            const int other = Owner(map_.Neighbour(p, s.side));
            if (other == Owner(p)) continue;
            Fill(s.inside, ToQColor(kLineColour));
            // Near is false for the focus itself, so the outer line is also drawn toward a square
            // of the focus.
            if (style_.neighbourhood && !Near(other)) Fill(s.outside, ToQColor(kLineColour));
        }
    }

    void PaintNames() {
        QFont font = canvas_.font();
        font.setBold(true);
        canvas_.setFont(font);
        if (!style_.neighbourhood) {
            for (int k = 1; k <= map_.RegionCount; ++k) PaintName(k);
            return;
        }
        // An out-of-range focus shows no names in the neighbourhood styles.
        if (focus_ < 1 || focus_ > map_.RegionCount) return;
        PaintName(focus_);
        for (int k = 1; k <= map_.RegionCount; ++k)
            if (k != focus_ && Near(k)) PaintName(k);
    }

    void PaintName(int k) {
        // A state with no squares gets no name.
        if (map_.RegionSize(k) == 0) return;
        const QString name = QString::fromStdString(MapStateName(k));
        const QFontMetrics metrics(canvas_.font());
        const TPoint at =
            MapNamePlace(rect_, scale_, map_.RegionLabelRun(k), metrics.horizontalAdvance(name), metrics.height());
        const int baseline = metrics.ascent();
        canvas_.setPen(ToQColor(ColorToRGB(clBtnFace)));
        // Four copies shifted by 0 or 2 pixels in the button-face colour form a halo, and the
        // black text at (1, 1) sits in their middle.
        for (const TPoint offset : {TPoint{0, 0}, TPoint{2, 0}, TPoint{0, 2}, TPoint{2, 2}})
            canvas_.drawText(at.X + offset.X, at.Y + offset.Y + baseline, name);
        canvas_.setPen(ToQColor(clBlack));
        canvas_.drawText(at.X + 1, at.Y + 1 + baseline, name);
    }

    QPainter& canvas_;
    const TCustomSquares& map_;
    TRect rect_;
    int focus_;
    Style style_;
    Extended scale_ = 0;
    std::vector<bool> nearFocus_;  // by state, 0..RegionCount
};

void Paint(QPainter& canvas, const TRect& rect, int focus, Style style) {
    if (!Map) return;
    // save and restore undo the bold font and the pens that PaintNames sets.
    canvas.save();
    MapPainter(canvas, *Map, rect, focus, style).Paint();
    canvas.restore();
}

}  // namespace

std::string MapStateName(int k) {
    // The game record's name is used when the state is in range and named; otherwise language text
    // 1110 + k.
    if (k >= 1 && k <= StateCount && k <= kMaxStates && !mGos[k].Name.utf8().empty()) return mGos[k].Name.utf8();
    return GetText(1110 + k, "Ошибка");
}

Extended MapScale(const TCustomSquares& map, const TRect& rect) {
    if (map.Width == 0 || map.Height == 0) return 0;
    const Extended across = static_cast<Extended>(WidthOf(rect)) / map.Width;
    const Extended down = static_cast<Extended>(HeightOf(rect)) / map.Height;
    // The smaller ratio keeps squares square and the whole map inside rect. A 300×200 rect and a
    // 60×20 map give 5 and 10, so 5. An inverted rect gives 0.
    return std::max(0.0L, std::min(across, down));
}

std::optional<TBytePoint> MapSquareAt(const TCustomSquares& map, const TRect& rect, TPoint pixel) {
    const Extended scale = MapScale(map, rect);
    const int x = MapCellAt(pixel.X - rect.Left, map.Width, scale);
    const int y = MapCellAt(pixel.Y - rect.Top, map.Height, scale);
    if (x < 0 || y < 0) return std::nullopt;
    return BytePoint(static_cast<uint8_t>(x), static_cast<uint8_t>(y));
}

TPoint MapNamePlace(const TRect& rect, Extended scale, const TLabelRun& run, int width, int height) {
    // Centred across the label run and on its row: a run at X 10, Y 4, Length 6, scale 5 and a
    // 40×12 name give left + 50 + 5 and top + 20 - 6.
    TPoint at{
        rect.Left + static_cast<int>(Trunc(run.X * scale)) + (static_cast<int>(Trunc(run.Length * scale)) - width) / 2,
        rect.Top + static_cast<int>(Trunc(run.Y * scale)) - height / 2};
    // Each side is clamped with a two-pixel margin. The left check comes last, so a name wider
    // than rect starts at rect.Left + 2.
    if (at.X + width + 1 > rect.Right) at.X = rect.Right - width - 2;
    if (at.X < rect.Left) at.X = rect.Left + 2;
    if (at.Y + height + 1 > rect.Bottom) at.Y = rect.Bottom - height - 2;
    if (at.Y < rect.Top) at.Y = rect.Top + 2;
    return at;
}

void DrawMapNeighboursPlain(QPainter& canvas, const TRect& rect, int focus) {
    Paint(canvas, rect, focus, {true, false});
}
void DrawMapNeighbours(QPainter& canvas, const TRect& rect, int focus) { Paint(canvas, rect, focus, {true, true}); }
// The focus argument is ignored; the whole map is drawn.
void DrawMapConquests(QPainter& canvas, const TRect& rect, int) { Paint(canvas, rect, 0, {false, true}); }
void DrawMapPlain(QPainter& canvas, const TRect& rect, int) { Paint(canvas, rect, 0, {false, false}); }

void DrawMap(QPainter& canvas, const TRect& rect) {
    switch (MapStyle) {
        case 2:
            DrawMapNeighbours(canvas, rect, CurrentState);
            break;
        case 3:
            DrawMapConquests(canvas, rect, 0);
            break;
        case 4:
            DrawMapPlain(canvas, rect, 0);
            break;
        default:
            DrawMapNeighboursPlain(canvas, rect, CurrentState);
            break;
    }
}

// The preview always uses the conquests style, whatever MapStyle holds.
void DrawMapPreview(QPainter& canvas, const TRect& rect) { DrawMapConquests(canvas, rect, 0); }

}  // namespace mv
