/*
 * Tests the GIF reader and writer end to end. Pictures are encoded into frame states, written to
 * bytes, read back and decoded, and the result is compared field by field. Hand-built GifBytes
 * streams probe the reader with odd signatures, control and application blocks, misplaced or cut
 * data, and size limits. ReadGif's acceptDamaged flag decides whether a short or broken stream
 * yields frames marked damaged or raises EInvalidGraphicOperation, and ReadError turns that
 * outcome into a string the tests can compare. The last test keeps the fuzz seed folder equal to
 * the shared samples.
 */
#include "support/pictures/gif_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gif_samples.h"
#include "support/pictures/graphic_errors.h"

namespace mv {
namespace {

using test::GifBytes;
using test::Noise;
using test::Ramp;

// The text of the error reading raises, or "" when it reads.
std::string ReadError(const std::vector<uint8_t>& bytes, bool acceptDamaged = true) {
    // Only EInvalidGraphicOperation is caught, so any other exception still fails the test instead
    // of becoming a string.
    try {
        ReadGif(bytes, acceptDamaged);
        return "";
    } catch (const EInvalidGraphicOperation& e) {
        return e.what();
    }
}

// Builds an 8-bit indexed picture whose palette and pixels are moved in exactly as given.
IndexedPicture Picture(int width, int height, std::vector<RgbColor> colors, std::vector<uint8_t> pixels) {
    IndexedPicture picture(width, height, 8);
    picture.colors = std::move(colors);
    picture.pixels = std::move(pixels);
    return picture;
}

TEST(GifFile, WrittenFramesReadBackWithEverythingTheyCarry) {
    GifImageState image;
    image.looping = true;
    image.repeatCount = 7;
    const std::string longLine(300, 'x');
    // The empty comment is not expected back. The 300-byte line comes back as two lines of 255 and
    // 45 bytes, as the expectation below checks.
    image.data->comments = {"first", "", longLine};
    const std::vector<RgbColor> fourColors{{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    const std::vector<RgbColor> fiveColors{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}};
    // Three pictures with different sizes and palettes: four colours, five colours (which need 3
    // bits), and a 40x30 single-colour block.
    std::vector<IndexedPicture> pictures{Picture(5, 4, fourColors, Ramp(20, 2)),
                                         Picture(3, 3, fiveColors, {0, 1, 2, 3, 4, 4, 3, 2, 1}),
                                         Picture(40, 30, fourColors, std::vector<uint8_t>(1200, 3))};
    std::vector<GifFrameState> frames(3);
    frames[1].left = 10;
    frames[1].top = 20;
    // Transparency is set as a colour, not an index, and it is read back as that same colour.
    frames[1].transparentColor = ToGifColor(fiveColors[3]);
    frames[1].interval = 250;
    frames[1].disposal = 2;
    frames[2].interval = 9;  // below 1/100 s: no delay left
    // After the three calls the image's screen is 40x30, the size of the largest picture, as the
    // next two checks confirm.
    for (size_t i = 0; i < frames.size(); ++i) EncodeGifFrame(image, frames[i], pictures[i]);
    EXPECT_EQ(image.screenWidth, 40);
    EXPECT_EQ(image.screenHeight, 30);
    std::vector<GifFrameState*> pointers{&frames[0], &frames[1], &frames[2]};
    // Writing this image, with its loop count and frame controls, sets image.version to GIF89a.
    // The still-picture test below shows that it stays Unknown otherwise.
    const std::vector<uint8_t> bytes = WriteGif(image, pointers);
    EXPECT_EQ(image.version, GifVersion::GIF89a);

    // acceptDamaged is false, so any damage in the written stream raises here instead of loading.
    const GifFile read = ReadGif(bytes, false);
    EXPECT_EQ(read.image.version, GifVersion::GIF89a);
    EXPECT_EQ(read.image.screenWidth, 40);
    EXPECT_TRUE(read.image.looping);
    EXPECT_EQ(read.image.repeatCount, 7);
    EXPECT_EQ(read.image.data->comments,
              (std::vector<std::string>{"first", longLine.substr(0, 255), longLine.substr(255)}));
    EXPECT_EQ(read.image.data->colorMap, fourColors) << "the first frame gives the global map";
    ASSERT_EQ(read.frames.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const GifFrameState& frame = read.frames[i];
        // Only the first frame uses the global map. Later frames carry local maps, including the
        // third, whose colours equal the global map's.
        EXPECT_EQ(frame.localColors, i != 0) << i;
        EXPECT_FALSE(frame.damaged) << i;
        const DecodedFrame decoded = DecodeGifFrame(frame, false);
        EXPECT_FALSE(decoded.damaged) << i;
        EXPECT_EQ(decoded.picture.width, pictures[i].width) << i;
        EXPECT_EQ(decoded.picture.pixels, pictures[i].pixels) << i;
        for (size_t c = 0; c < pictures[i].colors.size(); ++c)
            EXPECT_EQ(decoded.picture.colors[c], pictures[i].colors[c]);
    }
    EXPECT_EQ(read.frames[1].left, 10);
    EXPECT_EQ(read.frames[1].top, 20);
    // Five colours round up to an 8-entry map, which is 3 bits per pixel.
    EXPECT_EQ(read.frames[1].item->bitsPerPixel, 3);
    EXPECT_EQ(read.frames[1].transparentColor, ToGifColor(fiveColors[3]));
    EXPECT_EQ(read.frames[1].interval, 250u);
    EXPECT_EQ(read.frames[1].disposal, 2);
    // The first frame was given no transparency or interval, so no graphic control or other
    // extension is written for it.
    EXPECT_EQ(read.frames[0].transparentColor, kGifNoColor);
    EXPECT_TRUE(read.frames[0].extensions.empty());
    EXPECT_EQ(read.frames[2].interval, 0u);
}

TEST(GifFile, AStillPictureWithoutExtensionsStays87a) {
    GifImageState image;
    GifFrameState frame;
    EncodeGifFrame(image, frame, Picture(2, 2, {{0, 0, 0}, {9, 9, 9}}, {0, 1, 1, 0}));
    GifFrameState* frames[] = {&frame};
    const std::vector<uint8_t> bytes = WriteGif(image, frames);
    // The first six bytes are the signature and version.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF87a");
    // Writing the still picture leaves image.version untouched, yet the reader reports the 87a
    // that was written.
    EXPECT_EQ(image.version, GifVersion::Unknown);
    EXPECT_EQ(ReadGif(bytes, false).image.version, GifVersion::GIF87a);
}

TEST(GifFile, SignatureAndVersionIgnoreCase) {
    struct Case {
        std::string signature;
        std::string error;
    };
    // Letter case does not matter, but GIF88a, a wrong first letter, a short signature and an
    // empty file all raise kGifUnknownVersion.
    for (const Case& c : {Case{"gif89A", ""}, Case{"Gif87a", ""}, Case{"GIF88a", kGifUnknownVersion},
                          Case{"JIF89a", kGifUnknownVersion}, Case{"GIF8", kGifUnknownVersion},
                          Case{"", kGifUnknownVersion}}) {  // an empty file reads nothing, safely
        GifBytes file(c.signature);
        // Only a full six-byte signature gets a screen, an image and a trailer, so the short cases
        // fail on the signature alone.
        if (c.signature.size() == 6) file.Screen(2, 1, 2).Image(0, 0, 2, 1, {0, 1}, 1).Trailer();
        EXPECT_EQ(ReadError(file.bytes), c.error) << c.signature;
    }
}

TEST(GifFile, AnEightColourMapDecodesAsFourBitsWithGreyAfterIt) {
    // An 8-entry global map with pixels 0..7 is read strictly.
    const GifFile file = ReadGif(GifBytes().Screen(4, 2, 8).Image(0, 0, 4, 2, Ramp(8, 3), 3).Trailer().bytes, false);
    ASSERT_EQ(file.frames.size(), 1u);
    const DecodedFrame decoded = DecodeGifFrame(file.frames[0], false);
    // Decoding widens the map to 16 entries, fills entries 8..15 with grey, reports 4 bits and
    // leaves the pixel values unchanged.
    EXPECT_EQ(decoded.picture.bitCount, 4);
    ASSERT_EQ(decoded.picture.colors.size(), 16u);
    EXPECT_EQ(decoded.picture.colors[7], (RgbColor{7, 14, 248}));
    for (int i = 8; i < 16; ++i) EXPECT_EQ(decoded.picture.colors[i], (RgbColor{128, 128, 128})) << i;
    EXPECT_EQ(decoded.picture.pixels, Ramp(8, 3));
}

TEST(GifFile, GraphicControlGivesIntervalTransparencyAndDisposal) {
    struct Case {
        int packed, delay, index;
        uint32_t interval;
        GifColor transparent;
        int disposal;
    };
    // Delay is in hundredths of a second and interval in milliseconds, so 7 gives 70 and 65535
    // gives 655350. Bit 0 of the packed byte enables transparency, and bits 2..4 hold disposal, so
    // 0x0C gives disposal 3. The transparent index becomes the colour at that index, or
    // kGifNoColor when it lies past the map.
    for (const Case& c : {Case{0x01, 7, 3, 70, ToGifColor({3, 6, 252}), 0},
                          Case{0x01, 0, 200, 0, kGifNoColor, 0},  // past the 16 colours
                          Case{0x00, 0, 3, 0, kGifNoColor, 0},    // no transparency flag
                          Case{0x0C, 65535, 0, 655350, kGifNoColor, 3}}) {
        const GifFile file = ReadGif(GifBytes()
                                         .Screen(2, 2, 16)
                                         .GraphicControl(c.packed, c.delay, c.index)
                                         .Image(0, 0, 2, 2, {0, 1, 2, 3}, 4)
                                         .Trailer()
                                         .bytes,
                                     false);
        ASSERT_EQ(file.frames.size(), 1u);
        EXPECT_EQ(file.frames[0].interval, c.interval) << c.delay;
        EXPECT_EQ(file.frames[0].transparentColor, c.transparent) << c.index;
        EXPECT_EQ(file.frames[0].disposal, c.disposal);
    }
}

TEST(GifFile, LoopCountsAreCappedAndOtherApplicationsIgnored) {
    struct Case {
        std::string identifier;
        std::vector<uint8_t> subBlock;
        bool looping;
        int repeat;
    };
    // A sub-block with id 1 followed by a little-endian count sets looping, and 0xFFFF is capped
    // at 30000. ANIMEXTS1.0 is read like NETSCAPE2.0. A two-byte sub-block, an id other than 1, or
    // another identifier leaves looping false and the repeat count at 1. The image is read in
    // every case.
    for (const Case& c : {Case{"NETSCAPE2.0", {1, 0xFF, 0xFF}, true, 30000}, Case{"NETSCAPE2.0", {1, 0, 0}, true, 0},
                          Case{"ANIMEXTS1.0", {1, 5, 0}, true, 5}, Case{"NETSCAPE2.0", {1, 5}, false, 1},
                          Case{"NETSCAPE2.0", {2, 5, 0}, false, 1}, Case{"XMP DataXMP", {1, 5, 0}, false, 1}}) {
        const GifFile file = ReadGif(
            GifBytes().Screen(1, 1, 2).Netscape(c.identifier, c.subBlock).Image(0, 0, 1, 1, {1}, 1).Trailer().bytes,
            false);
        EXPECT_EQ(file.image.looping, c.looping) << c.identifier;
        EXPECT_EQ(file.image.repeatCount, c.repeat) << c.identifier;
        EXPECT_EQ(file.frames.size(), 1u);
    }
}

TEST(GifFile, AFileCutInsideAnImageLoadsItAsDamagedUnlessRefused) {
    const std::vector<uint8_t> whole =
        GifBytes().Screen(20, 20, 16).Image(0, 0, 20, 20, Noise(400, 4, 1), 4).Trailer().bytes;
    // Offset of the image descriptor: 6 signature bytes, 7 screen bytes and a 16-entry global map
    // of 48 bytes.
    const size_t image = 6 + 7 + 48;
    // Inside the descriptor, inside the first block, inside the last block.
    for (size_t keep : {image + 5, image + 10 + 5, whole.size() - 10}) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + keep);
        const GifFile file = ReadGif(cut, true);
        ASSERT_EQ(file.frames.size(), 1u) << keep;
        EXPECT_TRUE(file.frames[0].damaged) << keep;
        const DecodedFrame decoded = DecodeGifFrame(file.frames[0], true);
        EXPECT_TRUE(decoded.damaged) << keep;
        // The last pixel lies past every cut, so it is expected to hold 0 rather than decoded
        // data.
        EXPECT_EQ(decoded.picture.pixels.back(), 0) << keep;
        // With acceptDamaged false, the same bytes raise kStreamReadError instead.
        EXPECT_EQ(ReadError(cut, false), kStreamReadError) << keep;
    }
    // Only the terminator and trailer missing: the picture is whole.
    const std::vector<uint8_t> noTrailer(whole.begin(), whole.end() - 2);
    const GifFile file = ReadGif(noTrailer, false);
    EXPECT_FALSE(DecodeGifFrame(file.frames.at(0), false).damaged);
}

TEST(GifFile, MisplacedBlocksAreRefusedOrEndTheReading) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string error;
        size_t frames;
    };
    // Each case starts from a 2x1 screen with a 2-colour map.
    const auto start = [] { return GifBytes().Screen(2, 1, 2); };
    // A bad byte before any image raises, and so does an unknown extension, whose error names its
    // label in hex. After an image, a stray byte ends the reading with the frames found so far,
    // and zero bytes between blocks are skipped.
    for (const Case& c : {
             Case{"unknown extension", start().Byte('!').Byte(0xA9).Byte(0).Trailer().bytes,
                  std::string(kGifUnknownExtension) + "A9", 0},
             Case{"stray byte after an extension", start().Comment({"a"}).Byte('x').Byte(0).Trailer().bytes,
                  kStreamReadError, 0},
             Case{"stray first block", start().Byte('x').Trailer().bytes, kStreamReadError, 0},
             Case{"stray byte after an image",
                  start().Image(0, 0, 2, 1, {0, 1}, 1).Byte('x').Image(0, 0, 2, 1, {0, 1}, 1).bytes, "", 1},
             Case{"zeros between blocks",
                  start().Byte(0).Image(0, 0, 2, 1, {0, 1}, 1).Byte(0).Byte(0).Image(0, 0, 2, 1, {1, 0}, 1).bytes, "",
                  2},
             Case{"no trailer", start().Image(0, 0, 2, 1, {0, 1}, 1).bytes, "", 1},
         }) {
        // ReadError reads with damage accepted, and the cases that succeed are then read strictly
        // to count their frames.
        EXPECT_EQ(ReadError(c.bytes), c.error) << c.what;
        if (c.error.empty()) {
            EXPECT_EQ(ReadGif(c.bytes, false).frames.size(), c.frames) << c.what;
        }
    }
}

TEST(GifFile, CommentsBeforeAnImageStayWithItAndTrailingOnesGoToTheImage) {
    const GifFile file = ReadGif(GifBytes()
                                     .Screen(1, 1, 2)
                                     .Comment({"frame"})
                                     .GraphicControl(1, 0, 1)
                                     .Image(0, 0, 1, 1, {0}, 1)
                                     .Comment({"a", "b"})
                                     .GraphicControl(0, 5, 0)
                                     .Comment({"c"})
                                     .Trailer()
                                     .bytes,
                                 false);
    // The comment blocks after the last image go to the image's comments. A second comment block
    // is marked off by a "\r\n\r\n" entry before its lines.
    EXPECT_EQ(file.image.data->comments, (std::vector<std::string>{"a", "b", "\r\n\r\n", "c"}));
    ASSERT_EQ(file.frames.size(), 1u);
    // The comment and graphic control before the image stay with that frame as its two extensions.
    ASSERT_EQ(file.frames[0].extensions.size(), 2u);
    EXPECT_EQ(file.frames[0].extensions[0].lines, std::vector<std::string>{"frame"});
    EXPECT_EQ(file.frames[0].transparentColor, ToGifColor({1, 2, 254}));
}

TEST(GifFile, PlainTextDropsTheExtensionsMeantForTheNextImage) {
    GifBytes file;
    // Label 0x01 is a plain text extension: a 12-byte header block, then the sub-block "hi" and a
    // terminator.
    file.Screen(1, 1, 2).GraphicControl(1, 9, 1).Byte('!').Byte(0x01).Byte(12);
    for (int i = 0; i < 12; ++i) file.Byte(0);
    file.Byte(2).Text("hi").Byte(0).Image(0, 0, 1, 1, {0}, 1).Trailer();
    const GifFile read = ReadGif(file.bytes, false);
    ASSERT_EQ(read.frames.size(), 1u);
    // The graphic control that came before the plain text is dropped, so the image has no
    // extensions and no delay.
    EXPECT_TRUE(read.frames[0].extensions.empty());
    EXPECT_EQ(read.frames[0].interval, 0u);
}

TEST(GifFile, FramesTakeTheScreenSizeForZero) {
    // A frame with width and height 0 is decoded at the 3x2 screen size.
    const GifFile file = ReadGif(GifBytes().Screen(3, 2).Image(0, 0, 0, 0, Ramp(6, 2), 2, 2).Trailer().bytes, false);
    const DecodedFrame decoded = DecodeGifFrame(file.frames.at(0), false);
    EXPECT_EQ(decoded.picture.width, 3);
    EXPECT_EQ(decoded.picture.height, 2);
    EXPECT_EQ(decoded.picture.pixels, Ramp(6, 2));
}

TEST(GifFile, SizesBeyondTheLimitsAreRefused) {
    // A 5000x5000 descriptor reads when damage is accepted, but decoding refuses the size.
    const GifFile huge = ReadGif(GifBytes().Screen(1, 1, 2).Image(0, 0, 5000, 5000, {0}, 1).Trailer().bytes, true);
    EXPECT_THROW(DecodeGifFrame(huge.frames.at(0), true), EInvalidGraphicOperation);

    GifBytes many;
    many.Screen(1, 1, 2);
    // Each pass adds a 1x1 image at 0,0 with no local map, code size 2 and an empty data block.
    // One image past kGifMaxFrames makes the reader raise kGifTooLarge.
    for (size_t i = 0; i <= kGifMaxFrames; ++i) many.Byte(',').Word(0).Word(0).Word(1).Word(1).Byte(0).Byte(2).Byte(0);
    EXPECT_EQ(ReadError(many.Trailer().bytes), kGifTooLarge);
}

TEST(GifFile, RewritingKeepsTheTransparentEntryAndMendsCutBlocks) {
    // Colour 1 appears again at 3; the file makes 3 transparent.
    GifBytes bytes;
    // Packed 0x81 sets the local-map flag with size bits 1, so 2^(1+1) = 4 three-byte entries
    // follow.
    bytes.Screen(2, 2).GraphicControl(1, 0, 3).Byte(',').Word(0).Word(0).Word(2).Word(2).Byte(0x81);
    bytes.Byte(0).Byte(0).Byte(0).Byte(5).Byte(5).Byte(5).Byte(9).Byte(9).Byte(9).Byte(5).Byte(5).Byte(5);
    // GifEncodeLZW writes no terminating zero block, so one is appended before the trailer.
    bytes.Append(GifEncodeLZW(std::vector<uint8_t>{0, 1, 2, 3}, 2)).Byte(0).Trailer();
    GifFile file = ReadGif(bytes.bytes, false);
    std::vector<GifFrameState*> frames{&file.frames.at(0)};
    GifFile again = ReadGif(WriteGif(file.image, frames), false);
    ASSERT_EQ(again.frames.at(0).extensions.size(), 1u);
    // The rewritten control keeps index 3 instead of 1, the first index holding the same colour.
    EXPECT_EQ(again.frames[0].extensions[0].transparentIndex, 3);

    // A frame cut inside its last block is written back as a well-formed file.
    const std::vector<uint8_t> whole =
        GifBytes().Screen(20, 20, 16).Image(0, 0, 20, 20, Noise(400, 4, 2), 4).Trailer().bytes;
    // Dropping 40 bytes cuts the image data, so this read needs acceptDamaged true.
    GifFile cut = ReadGif(std::vector<uint8_t>(whole.begin(), whole.end() - 40), true);
    frames = {&cut.frames.at(0)};
    const std::vector<uint8_t> rewritten = WriteGif(cut.image, frames);
    const GifFile mended = ReadGif(rewritten, false);
    EXPECT_FALSE(mended.frames.at(0).damaged);
    // The rewritten stream ends with the ';' trailer and reads back strictly without damage.
    EXPECT_EQ(rewritten.back(), ';');
}

TEST(GifFile, WritingNeedsFramesWithData) {
    GifImageState image;
    // An empty frame list raises. A frame that never went through EncodeGifFrame raises
    // kGifNoDataToWrite.
    EXPECT_THROW(WriteGif(image, {}), EInvalidGraphicOperation);
    GifFrameState empty;
    GifFrameState* frames[] = {&empty};
    try {
        WriteGif(image, frames);
        ADD_FAILURE();
    } catch (const EInvalidGraphicOperation& e) {
        EXPECT_STREQ(e.what(), kGifNoDataToWrite);
    }
}

// The fuzz target's seeds are these samples; MARVOLT_WRITE_GIF_SEEDS=1 writes them anew.
TEST(GifFile, FuzzSeedsAreTheSamples) {
    // Seeds are read from, and with the variable set also written to, this folder under the source
    // directory.
    const std::filesystem::path folder = std::filesystem::path(MARVOLT_SOURCE_DIR) / "fuzz/seeds/fuzz_gif_read";
    const char* write = std::getenv("MARVOLT_WRITE_GIF_SEEDS");
    for (const auto& [name, bytes] : test::SampleGifs()) {
        // Only the exact value "1" rewrites the seeds; any other value, or none, only compares
        // them.
        if (write && std::string(write) == "1") {
            std::filesystem::create_directories(folder);
            std::ofstream(folder / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        std::ifstream in(folder / name, std::ios::binary);
        // A missing seed file reads as empty and so fails the comparison.
        const std::vector<uint8_t> seed{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(seed, bytes) << name;
        // Every sample, the cut one included, must give at least one frame when damage is
        // accepted.
        const GifFile file = ReadGif(bytes, true);
        EXPECT_FALSE(file.frames.empty()) << name;
    }
}

}  // namespace
}  // namespace mv
