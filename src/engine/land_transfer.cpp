// Land changing hands after a map exists: the receiver grows into the giver
// layer by layer from their common border. No random numbers are drawn, so the
// same map and arguments always move the same squares in the same order.
#include <algorithm>
#include <stdexcept>

#include "engine/map_squares.h"

namespace mv {

void TCustomSquares::Transfer(int Giver, int Receiver, int32_t Amount) {
    if (Amount <= 0 || !IsNeighbour(Giver, Receiver)) return;
    const auto giver = static_cast<uint8_t>(Giver);
    const auto receiver = static_cast<uint8_t>(Receiver);
    TRegionRec& from = Regions[giver - 1];
    TRegionRec& to = Regions[receiver - 1];

    // The seed layer: the receiver's squares on the common border, in list order.
    TBytePointArray& front = TransferScratch.Front;
    front.clear();
    front.reserve(std::size_t{to.Count} + from.Count);
    for (std::size_t i = 0; i < to.Count; ++i) {
        const TBytePoint p = to.Squares[i];
        if (Squares[IndexOf(p)].SameCount < 4 && TouchesRegion(p, giver)) front.push_back(p);
    }
    if (front.empty()) return;
    const std::size_t seedCount = front.size();
    to.Squares.reserve(std::size_t{to.Count} + from.Count);
    for (TBytePointArray& bucket : TransferScratch.Buckets) bucket.reserve(from.Count);
    for (std::size_t i = 0; i < from.Count; ++i) Squares[IndexOf(from.Squares[i])].Mark = 0;

    std::size_t start = 0;
    while (CollectTransferLayer(start, giver)) {
        Amount = TakeTransferLayer(receiver, Amount);
        if (Amount <= 0) break;
        // Squares passed over in this layer may be collected again by the next one.
        for (const TBytePointArray& bucket : TransferScratch.Buckets)
            for (const TBytePoint p : bucket) Squares[IndexOf(p)].Mark = 0;
        while (start < front.size() && !TouchesRegion(front[start], giver)) ++start;
    }
    FinishTransfer(giver, receiver, seedCount);
}

// Fills the buckets with the giver's unmarked squares next to the front from
// frontStart on, each by its number of same-owner neighbours; false when none.
// The neighbours are looked at left, up, down, right, not in the map's usual
// order: it decides which squares go first.
bool TCustomSquares::CollectTransferLayer(std::size_t frontStart, uint8_t Giver) {
    auto& buckets = TransferScratch.Buckets;
    for (TBytePointArray& bucket : buckets) bucket.clear();
    const TBytePointArray& front = TransferScratch.Front;
    bool collected = false;
    const auto collect = [&](std::size_t at, TBytePoint q) {
        TSquareRec& sq = Squares[at];
        if (sq.Region != Giver || sq.Mark != 0) return;
        // Next to a receiver square, a giver square has at most three like neighbours.
        if (sq.SameCount > 3)
            throw std::logic_error("map bookkeeping is corrupt: SameCount above 3 at a border");
        sq.Mark = 1;
        buckets[sq.SameCount].push_back(q);
        collected = true;
    };
    const bool wraps = Cyclic == 1;
    const uint8_t lastX = Width - 1;
    // The neighbours in kCollectOrder, written out: this loop is most of a transfer's time.
    for (std::size_t i = frontStart; i < front.size(); ++i) {
        const TBytePoint p = front[i];
        const std::size_t at = IndexOf(p);
        if (p.X > 0)
            collect(at - 1, BytePoint(p.X - 1, p.Y));
        else if (wraps)
            collect(at + lastX, BytePoint(lastX, p.Y));
        if (p.Y > 0) collect(at - Width, BytePoint(p.X, p.Y - 1));
        if (p.Y + 1 < Height) collect(at + Width, BytePoint(p.X, p.Y + 1));
        if (p.X < lastX)
            collect(at + 1, BytePoint(p.X + 1, p.Y));
        else if (wraps)
            collect(at - lastX, BytePoint(0, p.Y));
    }
    return collected;
}

// Gives the layer's squares to the receiver, fewest same-owner neighbours
// first; returns what is left of Amount.
int32_t TCustomSquares::TakeTransferLayer(uint8_t Receiver, int32_t Amount) {
    const auto& buckets = TransferScratch.Buckets;
    // While the layer offers squares that barely hang on, only those are taken.
    const bool protruding = !buckets[0].empty() || !buckets[1].empty();
    const int bucketCount = protruding ? 2 : 4;
    for (int b = 0; b < bucketCount; ++b)
        for (const TBytePoint p : buckets[b]) {
            if (Amount <= 0) return Amount;
            PutSquare(p, Receiver);
            --Amount;
            TransferScratch.Front.push_back(p);
        }
    return Amount;
}

void TCustomSquares::FinishTransfer(uint8_t Giver, uint8_t Receiver, std::size_t seedCount) {
    const TBytePointArray& front = TransferScratch.Front;
    TRegionRec& to = Regions[Receiver - 1];
    to.Squares.resize(to.Count);
    to.Squares.insert(to.Squares.end(), front.begin() + static_cast<std::ptrdiff_t>(seedCount),
                      front.end());
    to.Count = static_cast<uint16_t>(to.Squares.size());

    TRegionRec& from = Regions[Giver - 1];
    from.Squares.resize(from.Count);
    std::erase_if(from.Squares, [&](TBytePoint p) { return Squares[IndexOf(p)].Region != Giver; });
    from.Count = static_cast<uint16_t>(from.Squares.size());
    CountNeighbours();
}

}  // namespace mv
