#include "support/codecs/lzhuf_adaptive_huffman.h"

#include <algorithm>

namespace mv::lzhuf {

void AdaptiveHuffman::StartHuff() {
    for (int i = 0; i < kSymbols; ++i) {
        freq[i] = 1;
        son[i] = i + kTreeSize;
        prnt[i + kTreeSize] = i;
    }
    for (int i = 0, j = kSymbols; j <= kRoot; i += 2, ++j) {
        freq[j] = freq[i] + freq[i + 1];
        son[j] = i;
        prnt[i] = prnt[i + 1] = j;
    }
    freq[kTreeSize] = 0xFFFF;
    prnt[kRoot] = 0;
}

// Halves every leaf's frequency (rounding up) and builds the tree anew, inserting
// each inner node after the last node of no greater frequency.
void AdaptiveHuffman::Reconst() {
    int leaves = 0;
    for (int i = 0; i < kTreeSize; ++i) {
        if (son[i] >= kTreeSize) {
            freq[leaves] = (freq[i] + 1) / 2;
            son[leaves] = son[i];
            ++leaves;
        }
    }
    for (int i = 0, j = kSymbols; j < kTreeSize; i += 2, ++j) {
        const unsigned f = freq[i] + freq[i + 1];
        int k = j - 1;
        while (f < freq[k]) --k;
        ++k;
        std::copy_backward(freq.begin() + k, freq.begin() + j, freq.begin() + j + 1);
        freq[k] = f;
        std::copy_backward(son.begin() + k, son.begin() + j, son.begin() + j + 1);
        son[k] = i;
    }
    for (int i = 0; i < kTreeSize; ++i) {
        const int k = son[i];
        if (k >= kTreeSize) {
            prnt[k] = i;
        } else {
            prnt[k] = prnt[k + 1] = i;
        }
    }
}

void AdaptiveHuffman::Update(int symbol) {
    if (freq[kRoot] == kMaxFreq) Reconst();
    int c = prnt[symbol + kTreeSize];
    do {
        const unsigned k = ++freq[c];
        // The order is broken: swap c with the last node of its old frequency.
        // The frequencies stay sorted, so that node is found by galloping ahead
        // and halving back: unused symbols make long stretches of frequency 1.
        int l = c + 1;
        if (k > freq[l]) {
            int ahead = l + 1;
            for (int step = 2; k > freq[ahead]; step *= 2) {
                l = ahead;
                ahead = std::min(ahead + step, kTreeSize);
            }
            l = static_cast<int>(std::lower_bound(freq.begin() + l + 1, freq.begin() + ahead, k) - freq.begin()) - 1;
            freq[c] = freq[l];
            freq[l] = k;

            const int i = son[c];
            prnt[i] = l;
            if (i < kTreeSize) prnt[i + 1] = l;

            const int j = son[l];
            son[l] = i;
            prnt[j] = c;
            if (j < kTreeSize) prnt[j + 1] = c;
            son[c] = j;

            c = l;
        }
        c = prnt[c];
    } while (c != 0);
}

}  // namespace mv::lzhuf
