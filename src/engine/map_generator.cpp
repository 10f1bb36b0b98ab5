// A new map: one seed square per region, all regions grown at once until the
// grid is full, then sizes evened out and borders roughened by land transfers.
// The draws and their order are fixed, so a seed always gives the same map.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/map_squares.h"
#include "engine/random.h"
#include "support/numeric.h"

namespace mv {

namespace {

constexpr int32_t kMaxSeedTries = 50;
constexpr int kMaxBalanceIters = 80;
// Large exchanges roughen the borders; the small ones after them smooth the seams.
constexpr int kExchangePercents[] = {5, 75, 55, 15, 5};
// Seeding relaxes its limits pass by pass down to these.
constexpr int32_t kLeastSeedDist = 3;
constexpr int32_t kLeastMargin = 2;

int32_t SeedDistance(TBytePoint a, TBytePoint b) {
    const int dx = a.X - b.X;
    const int dy = a.Y - b.Y;
    return static_cast<int32_t>(Round(std::sqrt(static_cast<Extended>(dx * dx + dy * dy))));
}

// Entries lo..hi, largest first. The exact partitioning is part of the rules:
// it decides the order of equal sizes.
template <typename SizeOf>
void SortRange(TByteArray& order, int lo, int hi, const SizeOf& sizeOf) {
    int i;
    do {
        i = lo;
        int j = hi;
        const uint16_t pivot = sizeOf(order[(lo + hi) / 2]);
        do {
            while (sizeOf(order[i]) > pivot) ++i;
            while (sizeOf(order[j]) < pivot) --j;
            if (i <= j) {
                std::swap(order[i], order[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (lo < j) SortRange(order, lo, j, sizeOf);
        lo = i;
    } while (i < hi);
}

struct TChainStep {
    int From;
    int To;
    int32_t Amount;
};

bool AllOnTarget(const std::vector<int32_t>& planned, const std::vector<int32_t>& target) { return planned == target; }

}  // namespace

void TCustomSquares::Make() {
    if (RegionCount < 2 || RegionCount > kMaxStates || Width < kMinMapSide || Height < kMinMapSide)
        throw std::invalid_argument("a map is generated for 2.." + std::to_string(kMaxStates) +
                                    " regions on sides of " + std::to_string(kMinMapSide) + ".." +
                                    std::to_string(kMaxMapSide));
    Clear();
    InitMakeData();
    PrepareRegions();
    PlaceSeeds();
    GrowRegions();
    CountNeighbours();
    BalanceLargest();
    for (const int percent : kExchangePercents) ExchangeBorders(percent);
    BalanceChains();
    FreeMakeData();
    RememberOwners();
}

void TCustomSquares::InitMakeData() {
    const int n = RegionCount;
    MakeData.TotalSquares = static_cast<uint16_t>(Width * Height);
    MakeData.TargetSize.assign(n, static_cast<uint16_t>(MakeData.TotalSquares / n));
    // Drawn even without a remainder, so the draws never depend on the sizes.
    int r = Random(n);
    for (int extra = MakeData.TotalSquares % n; extra > 0; --extra) {
        ++MakeData.TargetSize[r];
        r = (r + 1) % n;
    }
    MakeData.MinSeedDist = Width / n + 4;
    MakeData.Margin = 0;
    MakeData.Done.assign(n, false);
    MakeData.Cursor.assign(n, 0);
}

void TCustomSquares::PrepareRegions() {
    for (int k = 1; k <= RegionCount; ++k) {
        TRegionRec& r = Regions[k - 1];
        r.Count = 0;
        r.NeighbourCount = 0;
        r.Squares.clear();
        r.Squares.reserve(MakeData.TargetSize[k - 1]);
        r.Borders.assign(std::size_t{RegionCount} + 1, 0);
    }
}

void TCustomSquares::PlaceSeeds() {
    for (TRegionRec& r : Regions) r.Borders.assign(std::size_t{RegionCount} + 1, 0);
    const int n = RegionCount;
    const int divisor = n <= 5 ? 4 : n <= 9 ? 2 : 1;
    MakeData.Margin = Width / n / divisor + (divisor == 1 ? 1 : 0);
    // The draw ranges stay those of the first margin while the margin relaxes.
    const int32_t firstMargin = MakeData.Margin;
    const int32_t rangeX = (Width - 2 * firstMargin) / 2;
    const int32_t rangeY = (Height - 2 * firstMargin) / 2;
    for (;;) {
        const int seeded = SeedingPass(firstMargin, rangeX, rangeY);
        MakeData.MinSeedDist = std::max(MakeData.MinSeedDist - 1, kLeastSeedDist);
        MakeData.Margin = std::max(MakeData.Margin - 1, kLeastMargin);
        if (seeded == n) return;
        for (int k = 1; k <= seeded; ++k) {
            TRegionRec& r = Regions[k - 1];
            PutSquare(r.Squares[0], 0);
            r.Count = 0;
            r.Squares.clear();
        }
    }
}

// Seeds regions 1, 2, ... until one finds no place in its tries; returns how
// many were seeded.
int TCustomSquares::SeedingPass(int32_t firstMargin, int32_t rangeX, int32_t rangeY) {
    int k = 1;
    int32_t tries = 1;
    do {
        const int x = 2 * Random(rangeX) + firstMargin - 1;
        const int y = 2 * Random(rangeY) + firstMargin - 1;
        if (SeedFits(x, y, k)) {
            const TBytePoint seed = BytePoint(static_cast<uint8_t>(x), static_cast<uint8_t>(y));
            PutSquare(seed, static_cast<uint8_t>(k));
            TRegionRec& r = Regions[k - 1];
            r.Count = 1;
            r.Squares.assign(1, seed);
            tries = 1;
            ++k;
        }
        ++tries;
    } while (k <= RegionCount && tries <= kMaxSeedTries);
    return k - 1;
}

bool TCustomSquares::SeedFits(int x, int y, int region) const {
    const int32_t margin = MakeData.Margin;
    if (x <= margin || y <= margin || Width - x <= margin || Height - y <= margin) return false;
    const TBytePoint p = BytePoint(static_cast<uint8_t>(x), static_cast<uint8_t>(y));
    return GetSquare(p) == 0 && FarFromSeeds(p, region);
}

bool TCustomSquares::FarFromSeeds(TBytePoint p, int region) const {
    for (int k = 1; k < region; ++k)
        if (SeedDistance(p, Regions[k - 1].Squares[0]) < MakeData.MinSeedDist) return false;
    return true;
}

// One square per region per pass, so the regions grow at the same pace.
void TCustomSquares::GrowRegions() {
    bool grew;
    do {
        grew = false;
        for (int k = 1; k <= RegionCount; ++k) {
            if (MakeData.Done[k - 1]) continue;
            MakeData.Done[k - 1] = true;
            TRegionRec& r = Regions[k - 1];
            for (std::size_t i = MakeData.Cursor[k - 1]; i < r.Count; ++i) {
                TBytePoint open;
                if (FindFreeNeighbour(r.Squares[i], open)) {
                    PutSquare(open, static_cast<uint8_t>(k));
                    r.Squares.push_back(open);
                    ++r.Count;
                    MakeData.Done[k - 1] = false;
                    grew = true;
                    break;
                }
                // Land is only ever taken, so the squares before this one stay enclosed.
                MakeData.Cursor[k - 1] = static_cast<uint16_t>(i);
            }
        }
    } while (grew);
}

// Exactly one draw per call, found or not: the direction to look first.
bool TCustomSquares::FindFreeNeighbour(TBytePoint p, TBytePoint& found) const {
    const int first = Random(4);
    for (int turn = 0; turn < 4; ++turn) {
        const auto d = static_cast<TDirection>((first + turn) % 4);
        if (!HasNeighbour(p, d)) continue;
        const TBytePoint q = Neighbour(p, d);
        if (Squares[IndexOf(q)].Region == 0) {
            found = q;
            return true;
        }
    }
    return false;
}

void TCustomSquares::BalanceLargest() {
    const int n = RegionCount;
    TBooleanArray used(n, false);
    for (int iter = 0; iter < kMaxBalanceIters; ++iter) {
        int big = 0;
        for (int k = 1; k <= n; ++k) {
            if (big == 0 ? RegionSize(k) > MakeData.TargetSize[k - 1] : RegionSize(k) > RegionSize(big)) big = k;
        }
        if (big == 0) return;
        int small = 0;
        for (int k = 1; k <= n; ++k)
            if (!used[k - 1] && IsNeighbour(big, k) && (small == 0 || RegionSize(k) < RegionSize(small))) small = k;
        if (small == 0) {
            used.assign(n, false);
            continue;
        }
        used[big - 1] = true;
        Transfer(big, small, RegionSize(big) - MakeData.TargetSize[big - 1]);
    }
}

// Each neighbouring pair, once from each side, swaps Percent of the first
// region's size both ways: the sizes stay, the border gets ragged.
void TCustomSquares::ExchangeBorders(int Percent) {
    const double share = static_cast<double>(static_cast<Extended>(std::clamp(Percent, 0, 100)) / 100.0L);
    for (int a = 1; a <= RegionCount; ++a)
        for (int b = 1; b <= RegionCount; ++b) {
            if (!IsNeighbour(a, b)) continue;
            const int32_t size = RegionSize(a);
            // In extended precision 15 % of 100 squares is 14, as the rules have it.
            const auto amount = static_cast<int32_t>(Trunc(static_cast<Extended>(size) * static_cast<Extended>(share)));
            Transfer(a, b, amount);
            if (RegionSize(a) != size - amount) {
                BalanceLargest();
                continue;
            }
            const int32_t other = RegionSize(b);
            Transfer(b, a, amount);
            if (RegionSize(b) != other - amount) BalanceLargest();
        }
}

// Walks a chain from the largest region through neighbours with the fewest
// neighbours, each handing its surplus down the chain, until the plan is even.
void TCustomSquares::BalanceChains() {
    const int n = RegionCount;
    const int32_t base = MakeData.TotalSquares / n;
    TByteArray order(n);
    std::iota(order.begin(), order.end(), uint8_t{1});
    SortRegionsBySize(order);
    std::vector<int32_t> target(n, base);
    for (int i = 0; i < MakeData.TotalSquares % n; ++i) ++target[order[i] - 1];

    std::vector<int32_t> planned(n);
    TBooleanArray visited(n);
    std::vector<TChainStep> chain;
    for (int pass = 0; pass < kMaxBalanceIters; ++pass) {
        for (int k = 1; k <= n; ++k) planned[k - 1] = RegionSize(k);
        SortRegionsBySize(order);
        int cur = order[0];
        visited.assign(n, false);
        visited[cur - 1] = true;
        chain.clear();
        for (int steps = 0; steps < n; ++steps) {
            int next = 0;
            for (int j = 1; j <= n; ++j)
                if (!visited[j - 1] && IsNeighbour(cur, j) && (next == 0 || NeighbourCount(j) < NeighbourCount(next)))
                    next = j;
            if (next == 0) break;
            const int32_t amount = std::max(planned[cur - 1] - target[cur - 1], 0);
            planned[cur - 1] -= amount;
            planned[next - 1] += amount;
            chain.push_back({cur, next, amount});
            visited[next - 1] = true;
            cur = next;
        }
        for (const TChainStep& step : chain)
            if (step.Amount > 0) Transfer(step.From, step.To, step.Amount);
        if (AllOnTarget(planned, target)) return;
    }
}

void TCustomSquares::FreeMakeData() { MakeData = TMakeData{}; }

void TCustomSquares::SortRegionsBySize(TByteArray& Order) const {
    if (Order.empty()) return;
    SortRange(Order, 0, static_cast<int>(Order.size()) - 1, [this](uint8_t k) { return RegionSize(k); });
}

}  // namespace mv
