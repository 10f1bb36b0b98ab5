#pragma once
// The world map: a grid of squares owned by regions (region k is state k),
// with everything the game asks of it kept up to date incrementally.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/game_data.h"

namespace mv {

struct TSquareRec {
    uint8_t Region;     // owner 1..RegionCount, 0 = unowned
    uint8_t SameCount;  // existing 4-neighbours with the same Region
    uint8_t Home;       // the owner when RememberOwners last ran
    uint8_t Mark;       // scratch flag of the land transfer
    friend bool operator==(const TSquareRec&, const TSquareRec&) = default;
};
static_assert(sizeof(TSquareRec) == 4);

struct TByteRect {
    uint8_t Left;
    uint8_t Top;
    uint8_t Right;   // exclusive
    uint8_t Bottom;  // exclusive
    friend bool operator==(const TByteRect&, const TByteRect&) = default;
};

struct TLabelRun {
    uint8_t X;
    uint8_t Y;
    uint8_t Length;
    friend bool operator==(const TLabelRun&, const TLabelRun&) = default;
};

constexpr TBytePoint BytePoint(uint8_t X, uint8_t Y) { return {X, Y}; }
constexpr TByteRect ByteRect(uint8_t Left, uint8_t Top, uint8_t Right, uint8_t Bottom) {
    return {Left, Top, Right, Bottom};
}

using TByteArray = std::vector<uint8_t>;
using TBooleanArray = std::vector<bool>;
using TWordArray = std::vector<uint16_t>;
using TBytePointArray = std::vector<TBytePoint>;

struct TRegionRec {
    uint16_t Count = 0;          // squares owned; entries 0..Count-1 of Squares are valid
    int32_t NeighbourCount = 0;  // other regions sharing at least one edge
    TBytePointArray Squares;     // may hold more entries than Count
    // Entry j-1: edges shared with region j (twice the inner edges for the region
    // itself); entry RegionCount: the region's sides on the map's outer boundary.
    TWordArray Borders;
    friend bool operator==(const TRegionRec&, const TRegionRec&) = default;
};
using TRegionArray = std::vector<TRegionRec>;

// The largest side a map may have: the owner grid snapshot holds no more, and
// the 16-bit edge counters cannot overflow below it.
constexpr int kMaxMapSide = 100;

// The generator works on the game's sizes only; below them its seeding may never find room.
constexpr int kMinMapSide = 50;

// The generator's working data: filled by InitMakeData and PlaceSeeds, freed when Make ends.
struct TMakeData {
    uint16_t TotalSquares = 0;
    TWordArray TargetSize;    // wished size of region k at k-1
    int32_t MinSeedDist = 0;  // smallest distance between two seeds, relaxed while seeding
    int32_t Margin = 0;       // seeds lie farther than this from every edge
    TBooleanArray Done;       // growth: the region can grow no further
    TWordArray Cursor;        // growth: where the region's next search for free land starts
};

// Neighbour directions, in the order the map usually visits them.
enum TDirection : int { kLeft = 0, kUp = 1, kRight = 2, kDown = 3 };

class TCustomSquares {
public:
    using TSquareChangedEvent = std::function<void(TCustomSquares& Sender, TBytePoint Point)>;
    using TNotifyEvent = std::function<void(TCustomSquares& Sender)>;

    // Sides must be 1..kMaxMapSide; a wrapping map needs a width of at least 2.
    TCustomSquares(uint8_t Width, uint8_t Height, uint8_t Cyclic, uint8_t RegionCount);
    virtual ~TCustomSquares() = default;

    virtual uint8_t GetSquare(TBytePoint p) const;
    virtual void SetSquare(TBytePoint p, uint8_t Value);
    virtual void Clear();
    virtual void Update();

    void ResetSquares();
    void ResetSquaresKeepHome();
    void ResetRegions();
    void PrepareRegionsForLoad();

    uint16_t RegionSize(int k) const { return RegionAt(k).Count; }
    bool IsNeighbour(int a, int b) const;
    int32_t NeighbourCount(int k) const { return RegionAt(k).NeighbourCount; }

    bool HasLeft(TBytePoint p) const { return p.X > 0 || Cyclic == 1; }
    bool HasRight(TBytePoint p) const { return p.X + 1 < Width || Cyclic == 1; }
    bool HasUp(TBytePoint p) const { return p.Y > 0; }
    bool HasDown(TBytePoint p) const { return p.Y + 1 < Height; }
    // The neighbour helpers are inline: map generation and conquests ask millions of times.
    TBytePoint Left(TBytePoint p) const {
        if (!HasLeft(p)) return p;
        return BytePoint(p.X > 0 ? p.X - 1 : Width - 1, p.Y);
    }
    TBytePoint Right(TBytePoint p) const {
        if (!HasRight(p)) return p;
        return BytePoint(p.X + 1 < Width ? p.X + 1 : 0, p.Y);
    }
    TBytePoint Up(TBytePoint p) const { return HasUp(p) ? BytePoint(p.X, p.Y - 1) : p; }
    TBytePoint Down(TBytePoint p) const { return HasDown(p) ? BytePoint(p.X, p.Y + 1) : p; }
    bool HasNeighbour(TBytePoint p, TDirection d) const { return NeighbourIndex(p, d) >= 0; }
    // p itself when there is none.
    TBytePoint Neighbour(TBytePoint p, TDirection d) const {
        switch (d) {
            case kLeft:
                return Left(p);
            case kUp:
                return Up(p);
            case kRight:
                return Right(p);
            case kDown:
                return Down(p);
        }
        return p;
    }

    bool IsBorderLeft(TBytePoint p) const { return IsBorder(p, kLeft); }
    bool IsBorderUp(TBytePoint p) const { return IsBorder(p, kUp); }
    bool IsBorderRight(TBytePoint p) const { return IsBorder(p, kRight); }
    bool IsBorderDown(TBytePoint p) const { return IsBorder(p, kDown); }
    int CountSameNeighbours(TBytePoint p, uint8_t Value) const {
        CheckedIndex(p);
        return CountSameAround(p, Value);
    }

    uint8_t GetHome(TBytePoint p) const { return Squares[CheckedIndex(p)].Home; }
    void SetHome(TBytePoint p, uint8_t v) { Squares[CheckedIndex(p)].Home = v; }
    uint8_t GetSameCount(TBytePoint p) const { return Squares[CheckedIndex(p)].SameCount; }
    void SetSameCount(TBytePoint p, uint8_t v) { Squares[CheckedIndex(p)].SameCount = v; }
    uint8_t GetMark(TBytePoint p) const { return Squares[CheckedIndex(p)].Mark; }
    void SetMark(TBytePoint p, uint8_t v) { Squares[CheckedIndex(p)].Mark = v; }

    TByteRect RegionBounds(int k) const;
    TLabelRun RegionLabelRun(int k) const;

    void CountNeighbours();
    void RebuildSquareLists();
    void RememberOwners();

    // Moves up to Amount squares of Giver to its neighbour Receiver, growing the
    // receiver from the common border and taking the most protruding squares first.
    void Transfer(int Giver, int Receiver, int32_t Amount);

    // Fills the map with RegionCount territories of nearly equal size; the same
    // seed of the random generator always gives the same map. Needs 2..kMaxStates
    // regions and sides of kMinMapSide..kMaxMapSide (std::invalid_argument otherwise).
    void Make();
    // Largest first; equal sizes end in the order this quicksort leaves them,
    // which decides the generator's choices.
    void SortRegionsBySize(TByteArray& Order) const;
    // The steps of Make (map_generator.cpp), public so each can be run on a small map.
    void InitMakeData();
    void PrepareRegions();
    void PlaceSeeds();
    void GrowRegions();
    void BalanceLargest();
    void ExchangeBorders(int Percent);
    void BalanceChains();
    void FreeMakeData();

    TRegionRec& RegionAt(int k);  // region k = 1..RegionCount
    const TRegionRec& RegionAt(int k) const;
    std::size_t IndexOf(TBytePoint p) const { return std::size_t{p.Y} * Width + p.X; }
    bool Contains(TBytePoint p) const { return p.X < Width && p.Y < Height; }

    uint8_t Width;
    uint8_t Height;
    uint8_t Cyclic;
    std::vector<TSquareRec> Squares;  // row after row: (X, Y) at Y * Width + X
    uint8_t RegionCount;
    TRegionArray Regions;  // region k at k-1
    TMakeData MakeData;
    TSquareChangedEvent OnSquareChanged;
    TNotifyEvent OnChange;

private:
    // Working lists of Transfer, kept so that repeated conquests do not allocate.
    struct TTransferScratch {
        TBytePointArray Layer;  // room for the giver squares next to the front
        TByteArray Counts;      // and their same-owner neighbours
        TBytePointArray Taken;  // the receiver's new squares, in the order taken
    };

    std::size_t CheckedIndex(TBytePoint p) const {
        if (!Contains(p)) ThrowOutside(p);
        return IndexOf(p);
    }
    [[noreturn]] static void ThrowOutside(TBytePoint p);
    void CheckRegionValue(uint8_t Value) const;
    // Flat index of the neighbour in direction d, or -1 at the map's edge.
    std::ptrdiff_t NeighbourIndex(TBytePoint p, TDirection d) const {
        const auto i = static_cast<std::ptrdiff_t>(IndexOf(p));
        const bool wraps = Cyclic == 1;
        switch (d) {
            case kLeft:
                return p.X > 0 ? i - 1 : wraps ? i + Width - 1 : -1;
            case kUp:
                return p.Y > 0 ? i - Width : -1;
            case kRight:
                return p.X + 1 < Width ? i + 1 : wraps ? i - (Width - 1) : -1;
            case kDown:
                return p.Y + 1 < Height ? i + Width : -1;
        }
        return -1;
    }
    // CountSameNeighbours for a square known to be on the map.
    int CountSameAround(TBytePoint p, uint8_t Value) const {
        int n = 0;
        for (TDirection d : {kLeft, kUp, kRight, kDown}) {
            const std::ptrdiff_t q = NeighbourIndex(p, d);
            if (q >= 0 && Squares[q].Region == Value) ++n;
        }
        return n;
    }
    // SetSquare for a square on the map and an owner in range, as the generator
    // and the land transfer always have: no checks and no virtual call.
    void PutSquare(TBytePoint p, uint8_t Value);
    bool IsBorder(TBytePoint p, TDirection d) const;
    void ResetSquareRecords(bool keepHome);
    bool TouchesRegion(TBytePoint p, uint8_t region) const {
        const std::size_t at = IndexOf(p);
        const bool wraps = Cyclic == 1;
        if (p.X > 0 ? Squares[at - 1].Region == region : wraps && Squares[at + Width - 1].Region == region) return true;
        if (p.Y > 0 && Squares[at - Width].Region == region) return true;
        if (p.X + 1 < Width ? Squares[at + 1].Region == region : wraps && Squares[at - (Width - 1)].Region == region)
            return true;
        return p.Y + 1 < Height && Squares[at + Width].Region == region;
    }
    void FinishTransfer(uint8_t Giver, uint8_t Receiver);
    int SeedingPass(int32_t firstMargin, int32_t rangeX, int32_t rangeY);
    bool SeedFits(int x, int y, int region) const;
    bool FarFromSeeds(TBytePoint p, int region) const;
    bool FindFreeNeighbour(TBytePoint p, TBytePoint& found) const;

    TTransferScratch TransferScratch;
};

class TSquares final : public TCustomSquares {
public:
    using TCustomSquares::TCustomSquares;
};

// The running game's map.
extern std::unique_ptr<TSquares> Map;

}  // namespace mv
