// Land changing hands after a map exists: the receiver grows into the giver
// layer by layer from their common border. No random numbers are drawn, so the
// same map and arguments always move the same squares in the same order.
//
// A layer is every giver square next to the receiver's front (its squares on
// the common border and those it has taken since), in the order a walk along
// the front finds them: by the first front square that touches them, then left,
// up, down, right. The front only grows at its end and only giver squares
// change hands, so that order is kept in one list: a taken square's unlisted
// giver neighbours are appended, and taken squares leave it. A square's Mark
// says it is on that list; the squares of the last layer keep it afterwards.
#include <algorithm>
#include <stdexcept>

#include "engine/map_squares.h"

namespace mv {

namespace {

// The walk's view of the map and its lists, held in locals: its byte-sized
// stores may alias any member, which would then be read again after each.
struct TLayerWalk {
    TSquareRec* squares;
    std::size_t width;
    uint8_t height;
    bool wraps;
    uint8_t giver;
    TBytePoint* layer;  // room for every giver square
    uint8_t* counts;    // same-owner neighbours of each layer square when collected
    std::size_t size = 0;

    TSquareRec& At(TBytePoint p) const { return squares[p.Y * width + p.X]; }

    // Appends p's giver neighbours not yet listed, left, up, down, right: not
    // the map's usual order, and it decides which squares go first.
    void ListNeighbours(TBytePoint p) {
        const auto list = [&](std::size_t at, TBytePoint q) {
            TSquareRec& sq = squares[at];
            if (sq.Region != giver || sq.Mark != 0) return;
            sq.Mark = 1;
            layer[size++] = q;
        };
        const auto lastX = static_cast<uint8_t>(width - 1);
        const std::size_t at = p.Y * width + p.X;
        if (p.X > 0)
            list(at - 1, BytePoint(p.X - 1, p.Y));
        else if (wraps)
            list(at + lastX, BytePoint(lastX, p.Y));
        if (p.Y > 0) list(at - width, BytePoint(p.X, p.Y - 1));
        if (p.Y + 1 < height) list(at + width, BytePoint(p.X, p.Y + 1));
        if (p.X < lastX)
            list(at + 1, BytePoint(p.X + 1, p.Y));
        else if (wraps)
            list(at - lastX, BytePoint(0, p.Y));
    }

    // Drops the taken squares from the list and notes each other's number of
    // same-owner neighbours; false when none is left.
    bool Collect() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const TSquareRec& sq = At(layer[i]);
            if (sq.Region != giver) continue;
            // Next to a receiver square, a giver square has at most three like neighbours.
            if (sq.SameCount > 3) throw std::logic_error("map bookkeeping is corrupt: SameCount above 3 at a border");
            counts[kept] = sq.SameCount;
            layer[kept++] = layer[i];
        }
        size = kept;
        return kept != 0;
    }

    // While the layer offers squares that barely hang on (one like neighbour
    // or none), only those go; then those with two, then three.
    int FirstCount() const {
        for (std::size_t i = 0; i < size; ++i)
            if (counts[i] < 2) return 0;
        return 2;
    }
};

}  // namespace

void TCustomSquares::Transfer(int Giver, int Receiver, int32_t Amount) {
    if (Amount <= 0 || !IsNeighbour(Giver, Receiver)) return;
    const auto giver = static_cast<uint8_t>(Giver);
    const auto receiver = static_cast<uint8_t>(Receiver);
    TRegionRec& from = Regions[giver - 1];
    TRegionRec& to = Regions[receiver - 1];

    TSquareRec* const squares = Squares.data();
    const std::size_t width = Width;
    // The front's first squares: the receiver's on the common border, in list order.
    TBytePointArray& taken = TransferScratch.Taken;
    taken.clear();
    const TBytePoint* const received = to.Squares.data();
    for (std::size_t i = 0, n = to.Count; i < n; ++i) {
        const TBytePoint p = received[i];
        if (squares[p.Y * width + p.X].SameCount < 4 && TouchesRegion(p, giver)) taken.push_back(p);
    }
    if (taken.empty()) return;
    const TBytePoint* const given = from.Squares.data();
    for (std::size_t i = 0, n = from.Count; i < n; ++i) squares[given[i].Y * width + given[i].X].Mark = 0;

    // Room for every square, whatever the region lists say.
    TransferScratch.Layer.resize(Squares.size());
    TransferScratch.Counts.resize(Squares.size());
    TLayerWalk walk{
        squares, width, Height, Cyclic == 1, giver, TransferScratch.Layer.data(), TransferScratch.Counts.data()};
    for (const TBytePoint p : taken) walk.ListNeighbours(p);
    taken.clear();

    std::size_t listed = 0;  // taken squares whose neighbours are on the list
    while (walk.Collect()) {
        // The layer as collected goes: the counts stay those of the walk's start.
        const int first = walk.FirstCount();
        for (int count = first; count < first + 2 && Amount > 0; ++count)
            for (std::size_t i = 0; i < walk.size && Amount > 0; ++i) {
                if (walk.counts[i] != count) continue;
                PutSquare(walk.layer[i], receiver);
                --Amount;
                taken.push_back(walk.layer[i]);
            }
        if (Amount <= 0) break;
        for (; listed < taken.size(); ++listed) {
            walk.At(taken[listed]).Mark = 0;
            walk.ListNeighbours(taken[listed]);
        }
    }
    FinishTransfer(giver, receiver);
}

void TCustomSquares::FinishTransfer(uint8_t Giver, uint8_t Receiver) {
    const TBytePointArray& taken = TransferScratch.Taken;
    TRegionRec& to = Regions[Receiver - 1];
    to.Squares.resize(to.Count);
    to.Squares.insert(to.Squares.end(), taken.begin(), taken.end());
    to.Count = static_cast<uint16_t>(to.Squares.size());

    TRegionRec& from = Regions[Giver - 1];
    from.Squares.resize(from.Count);
    const TSquareRec* const squares = Squares.data();
    const std::size_t width = Width;
    std::erase_if(from.Squares, [&](TBytePoint p) { return squares[p.Y * width + p.X].Region != Giver; });
    from.Count = static_cast<uint16_t>(from.Squares.size());
    CountNeighbours();
}

}  // namespace mv
