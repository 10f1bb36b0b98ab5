#pragma once
// The computer's husbandry of a state: people back to the fields when the
// land cannot feed the scientists, the year's sowing and grain sale, and the
// choice between buying a commander now and saving for one.
#include <cstdint>

namespace mv {

// A small, endangered state beside a bigger one turns some scientists back into peasants.
void SendScientistsToFields(int s);

// Sows every field it can and sells all the grain left.
void FarmAndSell(int s);

// A state with few commanders among distrusted or much stronger neighbours buys one at once.
void BuyUrgently(int s);

// Starts or keeps saving for a commander, or buys one as planned. Returns the
// money held back from this year's hiring (the caller gives it back afterwards).
int32_t SaveOrBuyPlanned(int s, int64_t income, int64_t pay);

}  // namespace mv
