/*
 * Forecasts each science's next level and moves scientists between one science and the state's
 * FreeScientists. Every forecast divides the missing points, Cost minus Progress, by
 * PointsPerScientist, and gives a fixed fallback when that value is not above zero.
 * AssignForOneYear uses the same truncation as ExpectedProgress, so the scientists it assigns show
 * the level reached in the forecast. Each assignment adds or takes the change in a science's
 * scientists from FreeScientists.
 */
#include "engine/science_orders.h"

#include "support/numeric.h"

namespace mv {

namespace {

// Done in extended precision so that a large Cost minus Progress cannot wrap; it is negative once
// progress has passed the cost.
Extended MissingPoints(const TScience& science) { return static_cast<Extended>(science.Cost) - science.Progress; }

}  // namespace

float PointsPerScientist(const TGos& g) { return g.Science[kScienceLevel].Value; }

int32_t ScientistsNeeded(const TGos& g, int k) {
    const Extended perScientist = PointsPerScientist(g);
    // Without points per scientist no number of them will do; damaged data only.
    if (!(perScientist > 0)) return 0;
    // Rounds a positive fraction up: 10 missing points at 3 per scientist give 3.33, whole 3, so 4
    // scientists.
    const Extended exact = MissingPoints(g.Science[k]) / perScientist;
    const int64_t whole = Trunc(exact);
    return SaturateToI32(exact - static_cast<Extended>(whole) > 0 ? whole + 1 : whole);
}

int32_t YearsToLevel(const TGos& g, int k) {
    // No points per scientist, or a damaged negative number of them: the level never comes.
    if (!(PointsPerScientist(g) > 0)) return 99;
    const TScience& science = g.Science[k];
    // The 0.001 keeps the division defined with no scientists, and the huge result is then capped
    // at 99; the 1 counts the current year. Example: 10 missing, 2 scientists at 5 points gives 10
    // / 10.005 + 1 = 1.9995, truncated to 1.
    Extended years = MissingPoints(science) / ((science.Scientists + 0.001L) * PointsPerScientist(g)) + 1.0L;
    // years != years is true only for NaN.
    if (years > 99 || years != years) years = 99;
    if (years < 0) years = 0;
    return static_cast<int32_t>(Trunc(years));
}

int64_t ExpectedProgress(const TGos& g, int k) {
    const TScience& science = g.Science[k];
    // This year's gain is truncated before it is added to the progress.
    return Trunc(static_cast<Extended>(science.Scientists) * PointsPerScientist(g)) + science.Progress;
}

void AssignScientists(TGos& g, int k, int32_t count) {
    TScience& science = g.Science[k];
    if (science.Scientists < 1 && g.FreeScientists < 1) return;
    g.FreeScientists = g.FreeScientists - count + science.Scientists;
    science.Scientists = count;
}

bool AssignForOneYear(TGos& g, int k) {
    TScience& science = g.Science[k];
    const Extended perScientist = PointsPerScientist(g);
    if (!(perScientist > 0)) return false;
    // Example: cost 100, progress 90, 3 points each: 10 / 3 truncates to 3, but Trunc(9 + 90) = 99
    // is short of 100, so n becomes 4.
    int64_t n = Trunc(MissingPoints(science) / perScientist);
    if (Trunc(static_cast<Extended>(n) * perScientist + science.Progress) < science.Cost) ++n;
    const int64_t atHand = int64_t{g.FreeScientists} + science.Scientists;
    // n <= 0 means the progress already meets the cost.
    if (n <= 0 || n > atHand) return false;
    science.Scientists = static_cast<int32_t>(n);
    g.FreeScientists = static_cast<int32_t>(atHand - n);
    return true;
}

void AssignAllFree(TGos& g, int k) {
    TScience& science = g.Science[k];
    // The sum is taken in 64 bits so two large counts cannot wrap before saturation.
    const int64_t atHand = int64_t{g.FreeScientists} + science.Scientists;
    if (atHand <= 0) return;
    science.Scientists = SaturateToI32(atHand);
    g.FreeScientists = 0;
}

void ReleaseScientists(TGos& g, int k) {
    g.FreeScientists += g.Science[k].Scientists;
    g.Science[k].Scientists = 0;
}

void ReleaseAllScientists(TGos& g) {
    for (int k = 0; k < kScienceCount; ++k) ReleaseScientists(g, k);
}

}  // namespace mv
