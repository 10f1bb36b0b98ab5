#pragma once
// LZHUF's adaptive Huffman code over 314 symbols (256 literals and the match
// lengths 3..60). Coder and decoder keep identical trees by updating after every
// symbol; the node array stays sorted by frequency with siblings side by side,
// so swapping a node with the last one of its frequency keeps the tree Huffman.
#include <array>

namespace mv::lzhuf {

constexpr int kRingSize = 4096;                             // N
constexpr int kLongestMatch = 60;                           // F
constexpr int kThreshold = 2;                               // longer matches are coded as matches
constexpr int kSymbols = 256 - kThreshold + kLongestMatch;  // N_CHAR
constexpr int kTreeSize = kSymbols * 2 - 1;                 // T
constexpr int kRoot = kTreeSize - 1;                        // R
constexpr unsigned kMaxFreq = 0x8000;                       // the root's frequency that halves all

struct AdaptiveHuffman {
    // freq[kTreeSize] is a sentinel that stops the search for a node to swap with.
    std::array<unsigned, kTreeSize + 1> freq{};
    // The parent of each node; entries kTreeSize + s give the node of symbol s.
    std::array<int, kTreeSize + kSymbols> prnt{};
    // The smaller child of an inner node (the other is next to it); kTreeSize + s for a leaf.
    std::array<int, kTreeSize> son{};

    void StartHuff();
    void Update(int symbol);

private:
    void Reconst();
};

}  // namespace mv::lzhuf
