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
    Squares.resize(std::size_t{Width} * Height);
    ResetSquares();
    Regions.resize(RegionCount);
    ResetRegions();
}

uint8_t TCustomSquares::GetSquare(TBytePoint p) const {
    return Contains(p) ? Squares[IndexOf(p)].Region : 0;
}

void TCustomSquares::SetSquare(TBytePoint p, uint8_t Value) {
    const std::size_t i = CheckedIndex(p);
    CheckRegionValue(Value);
    const uint8_t old = Squares[i].Region;
    if (Value == old) return;
    Squares[i].Region = Value;
    Squares[i].SameCount = static_cast<uint8_t>(CountSameNeighbours(p, Value));
    const std::size_t outer = RegionCount;
    for (TDirection d : {kLeft, kUp, kRight, kDown}) {
        const std::ptrdiff_t q = NeighbourIndex(p, d);
        if (q < 0) {
            if (old != 0) --Regions[old - 1].Borders[outer];
            if (Value != 0) ++Regions[Value - 1].Borders[outer];
            continue;
        }
        TSquareRec& next = Squares[q];
        const uint8_t u = next.Region;
        if (u == Value)
            ++next.SameCount;
        else if (u == old)
            --next.SameCount;
        if (u == 0) continue;
        if (old != 0) {
            --Regions[old - 1].Borders[u - 1];
            --Regions[u - 1].Borders[old - 1];
        }
        if (Value != 0) {
            ++Regions[Value - 1].Borders[u - 1];
            ++Regions[u - 1].Borders[Value - 1];
        }
    }
    if (OnSquareChanged) OnSquareChanged(*this, p);
}

void TCustomSquares::Clear() {
    ResetRegions();
    ResetSquares();
    if (OnChange) OnChange(*this);
}

void TCustomSquares::Update() {
    CountNeighbours();
    RebuildSquareLists();
}

void TCustomSquares::ResetSquares() { ResetSquareRecords(false); }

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

void TCustomSquares::PrepareRegionsForLoad() {
    for (TRegionRec& r : Regions) {
        r.Count = 0;
        r.NeighbourCount = 0;
        r.Borders.assign(std::size_t{RegionCount} + 1, 0);
    }
}

TRegionRec& TCustomSquares::RegionAt(int k) {
    return const_cast<TRegionRec&>(std::as_const(*this).RegionAt(k));
}

const TRegionRec& TCustomSquares::RegionAt(int k) const {
    if (k < 1 || k > RegionCount)
        throw std::out_of_range("region " + std::to_string(k) + " outside 1.." + std::to_string(RegionCount));
    return Regions[k - 1];
}

bool TCustomSquares::IsNeighbour(int a, int b) const {
    const TRegionRec& ra = RegionAt(a);
    RegionAt(b);
    return a != b && ra.Borders[b - 1] != 0;
}

TBytePoint TCustomSquares::Left(TBytePoint p) const {
    if (!HasLeft(p)) return p;
    return BytePoint(p.X > 0 ? p.X - 1 : Width - 1, p.Y);
}

TBytePoint TCustomSquares::Right(TBytePoint p) const {
    if (!HasRight(p)) return p;
    return BytePoint(p.X + 1 < Width ? p.X + 1 : 0, p.Y);
}

bool TCustomSquares::HasNeighbour(TBytePoint p, TDirection d) const {
    switch (d) {
        case kLeft: return HasLeft(p);
        case kUp: return HasUp(p);
        case kRight: return HasRight(p);
        case kDown: return HasDown(p);
    }
    return false;
}

TBytePoint TCustomSquares::Neighbour(TBytePoint p, TDirection d) const {
    switch (d) {
        case kLeft: return Left(p);
        case kUp: return Up(p);
        case kRight: return Right(p);
        case kDown: return Down(p);
    }
    return p;
}

// Worked out on the flat index directly: every SetSquare asks eight times.
std::ptrdiff_t TCustomSquares::NeighbourIndex(TBytePoint p, TDirection d) const {
    const auto i = static_cast<std::ptrdiff_t>(IndexOf(p));
    const bool wraps = Cyclic == 1;
    switch (d) {
        case kLeft: return p.X > 0 ? i - 1 : wraps ? i + Width - 1 : -1;
        case kUp: return p.Y > 0 ? i - Width : -1;
        case kRight: return p.X + 1 < Width ? i + 1 : wraps ? i - (Width - 1) : -1;
        case kDown: return p.Y + 1 < Height ? i + Width : -1;
    }
    return -1;
}

bool TCustomSquares::IsBorder(TBytePoint p, TDirection d) const {
    const std::size_t i = CheckedIndex(p);
    const std::ptrdiff_t q = NeighbourIndex(p, d);
    return q >= 0 && Squares[q].Region != Squares[i].Region;
}

int TCustomSquares::CountSameNeighbours(TBytePoint p, uint8_t Value) const {
    CheckedIndex(p);
    int n = 0;
    for (TDirection d : {kLeft, kUp, kRight, kDown}) {
        const std::ptrdiff_t q = NeighbourIndex(p, d);
        if (q >= 0 && Squares[q].Region == Value) ++n;
    }
    return n;
}

TByteRect TCustomSquares::RegionBounds(int k) const {
    const TRegionRec& r = RegionAt(k);
    if (r.Count == 0) return ByteRect(0, 0, 0, 0);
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

TLabelRun TCustomSquares::RegionLabelRun(int k) const {
    const TByteRect bounds = RegionBounds(k);
    TLabelRun best{bounds.Left, bounds.Top, 0};
    // The first square of each row comes from the region's list, so no row is scanned from its start.
    constexpr uint8_t kNone = 255;
    std::array<uint8_t, kMaxMapSide> firstX;
    firstX.fill(kNone);
    const TRegionRec& r = RegionAt(k);
    for (std::size_t i = 0; i < r.Count; ++i)
        firstX[r.Squares[i].Y] = std::min(firstX[r.Squares[i].Y], r.Squares[i].X);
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
        int32_t n = 0;
        for (int j = 1; j <= RegionCount; ++j)
            if (IsNeighbour(i, j)) ++n;
        Regions[i - 1].NeighbourCount = n;
    }
}

void TCustomSquares::RebuildSquareLists() {
    for (TRegionRec& r : Regions) {
        r.Count = 0;
        r.Squares.clear();
    }
    for (uint8_t y = 0; y < Height; ++y)
        for (uint8_t x = 0; x < Width; ++x) {
            const uint8_t owner = Squares[IndexOf(BytePoint(x, y))].Region;
            if (owner == 0 || owner > RegionCount) continue;
            TRegionRec& r = Regions[owner - 1];
            r.Squares.push_back(BytePoint(x, y));
            ++r.Count;
        }
}

void TCustomSquares::RememberOwners() {
    for (TSquareRec& sq : Squares) sq.Home = sq.Region;
}

std::size_t TCustomSquares::CheckedIndex(TBytePoint p) const {
    if (!Contains(p))
        throw std::out_of_range("square (" + std::to_string(p.X) + ", " + std::to_string(p.Y) +
                                ") outside the map");
    return IndexOf(p);
}

void TCustomSquares::CheckRegionValue(uint8_t Value) const {
    if (Value > RegionCount)
        throw std::out_of_range("owner " + std::to_string(Value) + " outside 0.." + std::to_string(RegionCount));
}

}  // namespace mv
