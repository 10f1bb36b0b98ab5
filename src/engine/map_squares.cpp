/*
 * Holds a map's owner grid together with the per-region records derived from it. Every owner
 * change goes through PutSquare, which updates in place the SameCount of the square and its four
 * neighbours and the Borders counters of each affected region. Region sizes, square lists and
 * NeighbourCount stay stale until Update recomputes them. The reset methods make all squares
 * unowned with matching counters, and the region queries read Borders and the square lists.
 */
#include "engine/map_squares.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>

namespace mv {

std::unique_ptr<TSquares> Map;

TCustomSquares::TCustomSquares(uint8_t Width, uint8_t Height, uint8_t Cyclic, uint8_t RegionCount)
    : Width(Width), Height(Height), Cyclic(Cyclic), RegionCount(RegionCount) {
    if (Width < 1 || Width > kMaxMapSide || Height < 1 || Height > kMaxMapSide)
        throw std::invalid_argument("map sides must be 1.." + std::to_string(kMaxMapSide));
    // A one-column wrapping map would make a square its own neighbour.
    if (Cyclic == 1 && Width < 2) throw std::invalid_argument("a wrapping map needs a width of 2 or more");
    // ResetSquares runs while Regions is still empty; the Borders rows are allocated only by
    // ResetRegions after it.
    Squares.resize(std::size_t{Width} * Height);
    ResetSquares();
    Regions.resize(RegionCount);
    ResetRegions();
}

// Off the map this reads as unowned instead of throwing.
uint8_t TCustomSquares::GetSquare(TBytePoint p) const { return Contains(p) ? Squares[IndexOf(p)].Region : 0; }

void TCustomSquares::SetSquare(TBytePoint p, uint8_t Value) {
    // CheckRegionValue throws for an owner above RegionCount before anything changes; PutSquare
    // itself checks nothing.
    CheckedIndex(p);
    CheckRegionValue(Value);
    PutSquare(p, Value);
}

void TCustomSquares::PutSquare(TBytePoint p, uint8_t Value) {
    // Locals first: the byte-sized stores below may alias any member.
    TSquareRec* const squares = Squares.data();
    TRegionRec* const regions = Regions.data();
    const std::size_t i = IndexOf(p);
    const uint8_t old = squares[i].Region;
    // A same-owner write returns here, so no counter moves and no callback fires.
    if (Value == old) return;
    squares[i].Region = Value;
    // A negative index marks a side past the map's edge.
    const std::ptrdiff_t around[4] = {NeighbourIndex(p, kLeft), NeighbourIndex(p, kUp), NeighbourIndex(p, kRight),
                                      NeighbourIndex(p, kDown)};
    uint16_t* const oldBorders = old != 0 ? regions[old - 1].Borders.data() : nullptr;
    uint16_t* const newBorders = Value != 0 ? regions[Value - 1].Borders.data() : nullptr;
    // Edges with the old and the new owner are counted first and added once:
    // one increment after another on the same counter waits for each.
    int outer = 0;
    int withOld = 0;
    int withNew = 0;
    for (const std::ptrdiff_t q : around) {
        if (q < 0) {
            ++outer;
            continue;
        }
        TSquareRec& next = squares[q];
        const uint8_t u = next.Region;
        const int isNew = u == Value;
        const int isOld = u == old;
        next.SameCount = static_cast<uint8_t>(next.SameCount + isNew - isOld);
        withNew += isNew;
        withOld += isOld;
        // For a third region u, an edge only moves from the old owner to the new one, on both
        // rows; edges with unowned squares are not counted anywhere.
        if (u == 0 || isNew || isOld) continue;
        uint16_t* const theirs = regions[u - 1].Borders.data();
        if (oldBorders) {
            --oldBorders[u - 1];
            --theirs[old - 1];
        }
        if (newBorders) {
            ++newBorders[u - 1];
            ++theirs[Value - 1];
        }
    }
    const std::size_t edge = RegionCount;
    if (oldBorders) {
        // Each edge to an old-owner neighbour was counted twice on the old owner's own entry, so
        // three such neighbours take 6 off it.
        oldBorders[old - 1] = static_cast<uint16_t>(oldBorders[old - 1] - 2 * withOld);
        oldBorders[edge] = static_cast<uint16_t>(oldBorders[edge] - outer);
    }
    if (newBorders) {
        newBorders[Value - 1] = static_cast<uint16_t>(newBorders[Value - 1] + 2 * withNew);
        newBorders[edge] = static_cast<uint16_t>(newBorders[edge] + outer);
    }
    // Example: with one old-owner neighbour and two new-owner ones, each owner's entry for the
    // other drops by 1.
    if (oldBorders && newBorders) {
        // Each old-owner neighbour now borders the new owner, each new-owner one no longer the old.
        oldBorders[Value - 1] = static_cast<uint16_t>(oldBorders[Value - 1] + withOld - withNew);
        newBorders[old - 1] = static_cast<uint16_t>(newBorders[old - 1] + withOld - withNew);
    }
    // No square is its own neighbour, so the count is of neighbours this change left alone.
    squares[i].SameCount = static_cast<uint8_t>(withNew);
    // Fires only after every counter agrees with the new owner.
    if (OnSquareChanged) OnSquareChanged(*this, p);
}

void TCustomSquares::Clear() {
    ResetRegions();
    ResetSquares();
    // Resets bypass PutSquare, so OnSquareChanged stays silent and OnChange fires once.
    if (OnChange) OnChange(*this);
}

// Needed after SetSquare calls, which keep only SameCount and Borders current.
void TCustomSquares::Update() {
    CountNeighbours();
    RebuildSquareLists();
}

void TCustomSquares::ResetSquares() { ResetSquareRecords(false); }

// Keeps each square's Home, the owners that RememberOwners stored.
void TCustomSquares::ResetSquaresKeepHome() { ResetSquareRecords(true); }

void TCustomSquares::ResetSquareRecords(bool keepHome) {
    for (uint8_t y = 0; y < Height; ++y)
        for (uint8_t x = 0; x < Width; ++x) {
            const TBytePoint p = BytePoint(x, y);
            TSquareRec& sq = Squares[IndexOf(p)];
            sq.Region = 0;
            sq.Mark = 0;
            if (!keepHome) sq.Home = 0;
            // All squares unowned: every existing neighbour shares the owner.
            sq.SameCount = static_cast<uint8_t>(HasLeft(p) + HasUp(p) + HasRight(p) + HasDown(p));
        }
    // No square is owned any more, so no region has an edge anywhere.
    for (TRegionRec& r : Regions) std::fill(r.Borders.begin(), r.Borders.end(), 0);
}

void TCustomSquares::ResetRegions() {
    for (TRegionRec& r : Regions) {
        r.Count = 0;
        r.NeighbourCount = 0;
        r.Squares.clear();
        // Kept allocated (as zeros) so that SetSquare never needs a preparation step.
        r.Borders.assign(std::size_t{RegionCount} + 1, 0);
    }
}

// Zeroes the counters before a load's SetSquare calls; the square lists are left for Update's
// RebuildSquareLists to clear and refill.
void TCustomSquares::PrepareRegionsForLoad() {
    for (TRegionRec& r : Regions) {
        r.Count = 0;
        r.NeighbourCount = 0;
        r.Borders.assign(std::size_t{RegionCount} + 1, 0);
    }
}

// Goes through the const overload, so the range check lives in one place.
TRegionRec& TCustomSquares::RegionAt(int k) { return const_cast<TRegionRec&>(std::as_const(*this).RegionAt(k)); }

const TRegionRec& TCustomSquares::RegionAt(int k) const {
    if (k < 1 || k > RegionCount)
        throw std::out_of_range("region " + std::to_string(k) + " outside 1.." + std::to_string(RegionCount));
    return Regions[k - 1];
}

bool TCustomSquares::IsNeighbour(int a, int b) const {
    const TRegionRec& ra = RegionAt(a);
    // Checks b too, throwing when either is out of range. A region is never its own neighbour,
    // although its own entry counts its inner edges.
    RegionAt(b);
    return a != b && ra.Borders[b - 1] != 0;
}

bool TCustomSquares::IsBorder(TBytePoint p, TDirection d) const {
    const std::size_t i = CheckedIndex(p);
    const std::ptrdiff_t q = NeighbourIndex(p, d);
    // False for a side past the map's edge.
    return q >= 0 && Squares[q].Region != Squares[i].Region;
}

TByteRect TCustomSquares::RegionBounds(int k) const {
    const TRegionRec& r = RegionAt(k);
    if (r.Count == 0) return ByteRect(0, 0, 0, 0);
    // Right and Bottom are exclusive: squares (3, 4) and (5, 4) give Left 3, Top 4, Right 6,
    // Bottom 5.
    TByteRect b = ByteRect(255, 255, 0, 0);
    for (std::size_t i = 0; i < r.Count; ++i) {
        const TBytePoint p = r.Squares[i];
        b.Left = std::min(b.Left, p.X);
        b.Top = std::min(b.Top, p.Y);
        b.Right = std::max<uint8_t>(b.Right, p.X + 1);
        b.Bottom = std::max<uint8_t>(b.Bottom, p.Y + 1);
    }
    return b;
}

// Finds the longest horizontal run that starts at the region's leftmost square in a row. On a tie
// the upper row is kept, and an empty region gives length 0.
TLabelRun TCustomSquares::RegionLabelRun(int k) const {
    const TByteRect bounds = RegionBounds(k);
    TLabelRun best{bounds.Left, bounds.Top, 0};
    // The first square of each row comes from the region's list, so no row is scanned from its
    // start.
    constexpr uint8_t kNone = 255;
    std::array<uint8_t, kMaxMapSide> firstX;
    firstX.fill(kNone);
    const TRegionRec& r = RegionAt(k);
    for (std::size_t i = 0; i < r.Count; ++i) firstX[r.Squares[i].Y] = std::min(firstX[r.Squares[i].Y], r.Squares[i].X);
    for (uint8_t y = bounds.Top; y < bounds.Bottom; ++y) {
        if (firstX[y] == kNone) continue;
        uint8_t x = firstX[y];
        while (x < Width && Squares[IndexOf(BytePoint(x, y))].Region == k) ++x;
        const uint8_t length = x - firstX[y];
        if (length > best.Length) best = {firstX[y], y, length};
    }
    return best;
}

void TCustomSquares::CountNeighbours() {
    for (int i = 1; i <= RegionCount; ++i) {
        const uint16_t* const borders = Regions[i - 1].Borders.data();
        int32_t n = 0;
        // Neither the last Borders column, for the map edge, nor the region's own entry is
        // counted.
        for (int j = 1; j <= RegionCount; ++j) n += j != i && borders[j - 1] != 0;
        Regions[i - 1].NeighbourCount = n;
    }
}

void TCustomSquares::RebuildSquareLists() {
    for (TRegionRec& r : Regions) {
        r.Count = 0;
        r.Squares.clear();
    }
    // Row by row, so each list comes out ordered by y, then x.
    for (uint8_t y = 0; y < Height; ++y)
        for (uint8_t x = 0; x < Width; ++x) {
            const uint8_t owner = Squares[IndexOf(BytePoint(x, y))].Region;
            // Owners above RegionCount are skipped rather than used as an index.
            if (owner == 0 || owner > RegionCount) continue;
            TRegionRec& r = Regions[owner - 1];
            r.Squares.push_back(BytePoint(x, y));
            ++r.Count;
        }
}

void TCustomSquares::RememberOwners() {
    // Home is kept through ResetSquaresKeepHome and cleared by ResetSquares.
    for (TSquareRec& sq : Squares) sq.Home = sq.Region;
}

void TCustomSquares::ThrowOutside(TBytePoint p) {
    throw std::out_of_range("square (" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ") outside the map");
}

void TCustomSquares::CheckRegionValue(uint8_t Value) const {
    if (Value > RegionCount)
        throw std::out_of_range("owner " + std::to_string(Value) + " outside 0.." + std::to_string(RegionCount));
}

}  // namespace mv
