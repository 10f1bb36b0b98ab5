/*
 * Writes indexed and true-colour pictures as bitmap files and reads indexed ones back. It checks
 * the file header fields, the info header, row padding to four bytes, bottom-up row order, and
 * refusal of cut or unreadable files.
 */
#include "support/pictures/dib_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/little_endian.h"

namespace mv {
namespace {

IndexedPicture Checker(int width, int height, int bits) {
    IndexedPicture picture(width, height, bits);
    picture.colors = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // A 1-bit picture keeps only red and green, so (x + 2y) modulo the table size stays a valid
    // index.
    picture.colors.resize(std::min(3, 1 << bits));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.at(x, y) = static_cast<uint8_t>((x + 2 * y) % picture.colors.size());
    return picture;
}

BitmapInfoHeader HeaderOf(const std::vector<uint8_t>& file) {
    BitmapInfoHeader header;
    // The info header follows the file header; copying it raw relies on BitmapInfoHeader matching
    // the layout on disk.
    std::memcpy(&header, &file[kBitmapFileHeaderSize], sizeof header);
    return header;
}

TEST(DibFile, IndexedPicturesRoundTripWithPaddedBottomUpRows) {
    for (int bits : {1, 4, 8}) {
        const IndexedPicture picture = Checker(5, 3, bits);
        const std::vector<uint8_t> file = WriteDibFile(picture, 7);
        // Each table entry takes four bytes, and all 2^bits entries are written even when fewer
        // colours are used.
        const size_t table = size_t{4} << bits;
        const size_t offset = kBitmapFileHeaderSize + 40 + table;
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(GetLe32(&file[2]), file.size()) << bits;
        EXPECT_EQ(GetLe32(&file[10]), offset) << bits;
        EXPECT_EQ(file.size(), offset + 3 * DibRowBytes(5, bits)) << bits;
        // Five pixels take 5 bytes at 8 bits, padded to 8, and 3 bytes at 4 bits or 1 byte at 1
        // bit, both padded to 4.
        EXPECT_EQ(DibRowBytes(5, bits), bits == 8 ? 8u : 4u) << "rows padded to whole words";
        const BitmapInfoHeader header = HeaderOf(file);
        EXPECT_EQ(header.biBitCount, bits);
        EXPECT_EQ(header.biSizeImage, 3 * DibRowBytes(5, bits));
        // The second argument of WriteDibFile lands in biClrImportant.
        EXPECT_EQ(header.biClrImportant, 7u);
        if (bits == 8) {
            // At height 3, at(0, 2) is the bottom row.
            EXPECT_EQ(file[offset], picture.at(0, 2)) << "the bottom row is stored first";
        }

        const auto read = ReadIndexedDibFile(file);
        ASSERT_TRUE(read) << bits;
        EXPECT_EQ(read->pixels, picture.pixels) << bits;
        EXPECT_EQ(read->colors.size(), size_t{1} << bits) << "the whole table";
        EXPECT_EQ(read->colors[1], picture.colors[1]);
    }
}

TEST(DibFile, TrueColourRowsAreBlueGreenRed) {
    TrueColorPicture picture(2, 2);
    picture.at(0, 1) = {10, 20, 30};
    const std::vector<uint8_t> file = WriteDibFile(picture, 24);
    EXPECT_EQ(HeaderOf(file).biBitCount, 24);
    EXPECT_EQ(file.size(), kBitmapFileHeaderSize + 40 + 2 * 8u);
    // Each 2-pixel row is 6 bytes padded to 8. The first row stored is the bottom one, blue first,
    // so 30 comes before 10.
    const uint8_t* bottom = &file[kBitmapFileHeaderSize + 40];
    EXPECT_EQ(bottom[0], 30);
    EXPECT_EQ(bottom[2], 10);
    EXPECT_FALSE(ReadIndexedDibFile(file)) << "not an indexed bitmap";
}

TEST(DibFile, ReadingRefusesWhatItCannotHold) {
    const std::vector<uint8_t> good = WriteDibFile(Checker(9, 4, 4));
    ASSERT_TRUE(ReadIndexedDibFile(good));
    EXPECT_FALSE(ReadIndexedDibFile(std::vector<uint8_t>(good.begin(), good.end() - 1))) << "rows cut";
    EXPECT_FALSE(ReadIndexedDibFile(std::vector<uint8_t>(good.begin(), good.begin() + 30))) << "header cut";
    std::vector<uint8_t> unknownCoding = good;
    unknownCoding[kBitmapFileHeaderSize + 16] = 4;  // JPEG bits: a coding no reader here knows
    EXPECT_FALSE(ReadIndexedDibFile(unknownCoding));
    std::vector<uint8_t> hugeWidth = good;
    // The width sits 4 bytes into the info header, and biClrUsed sits 32 bytes in.
    PutLe32(&hugeWidth[kBitmapFileHeaderSize + 4], 0x7FFFFFFF);
    EXPECT_FALSE(ReadIndexedDibFile(hugeWidth));
    std::vector<uint8_t> fewColours = good;
    PutLe32(&fewColours[kBitmapFileHeaderSize + 32], 3);
    EXPECT_EQ(ReadIndexedDibFile(fewColours)->colors.size(), 3u) << "biClrUsed";
}

}  // namespace
}  // namespace mv
