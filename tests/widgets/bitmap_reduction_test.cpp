/*
 * Checks BitmapToMemoryStream, which writes a QImage into a memory stream as a DIB file at a
 * requested pixel format, reducing colours by a chosen method, and PixelFormatOf, which maps Qt
 * image formats to those pixel formats. HeaderOf reads the info header back from the stream and
 * IndexedOf parses the whole stream as an indexed picture, so each case checks the bytes actually
 * written. A null image throws EInvalidGraphic, and an unsupported format shows the player a modal
 * box and throws EAbort.
 */
#include "widgets/bitmap_reduction.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstring>

#include "harness.h"
#include "support/pictures/dib_file.h"
#include "support/pictures/graphic_errors.h"
#include "support/silent_abort.h"

namespace mv {
namespace {

using test::SolidImage;

class BitmapReduction : public test::WidgetTest {};

// Copies the info header that follows the file header; memcpy avoids an unaligned read from the
// byte buffer.
BitmapInfoHeader HeaderOf(const TgMemoryStream& stream) {
    BitmapInfoHeader header;
    std::memcpy(&header, stream.Memory().data() + kBitmapFileHeaderSize, sizeof header);
    return header;
}

// A parse failure fails the case and yields an empty picture, so the caller can go on.
IndexedPicture IndexedOf(const TgMemoryStream& stream) {
    const auto picture = ReadIndexedDibFile(stream.Memory());
    EXPECT_TRUE(picture);
    return picture.value_or(IndexedPicture());
}

// Colours left to right; two pixels of the last one so the histogram has an order.
QImage Stripes(std::initializer_list<QRgb> colors) {
    // The width is one more than the colour count: three colours give a 4 x 1 image whose last two
    // pixels share the last colour.
    QImage image(static_cast<int>(colors.size()) + 1, 1, QImage::Format_RGB32);
    int x = 0;
    for (QRgb color : colors) image.setPixel(x++, 0, color);
    image.setPixel(x, 0, *(colors.end() - 1));
    return image;
}

TEST_F(BitmapReduction, PixelFormatsOfQtImages) {
    struct Case {
        QImage::Format format;
        TPixelFormat expected;
    };
    for (const Case& c : {Case{QImage::Format_Mono, pf1bit}, Case{QImage::Format_MonoLSB, pf1bit},
                          Case{QImage::Format_Indexed8, pf8bit}, Case{QImage::Format_RGB555, pf15bit},
                          Case{QImage::Format_RGB16, pf16bit}, Case{QImage::Format_RGB888, pf24bit},
                          Case{QImage::Format_RGB32, pf32bit}, Case{QImage::Format_ARGB32, pf32bit},
                          Case{QImage::Format_Grayscale8, pfCustom}})
        EXPECT_EQ(PixelFormatOf(QImage(2, 2, c.format)), c.expected) << c.format;
    // A null image maps to pfDevice; Grayscale8, with no matching format, maps to pfCustom.
    EXPECT_EQ(PixelFormatOf(QImage()), pfDevice);
}

TEST_F(BitmapReduction, ANullBitmapIsNotValid) {
    try {
        BitmapToMemoryStream(QImage(), pf8bit, rmHistogram);
        ADD_FAILURE();
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), kBitmapNotValid);
    }
}

TEST_F(BitmapReduction, EightBitsByEachMethodWithItsPaletteAndColourCount) {
    const QImage image = Stripes({qRgb(250, 0, 0), qRgb(0, 0, 250), qRgb(10, 200, 10)});
    struct Case {
        TReductionMethod method;
        uint32_t important;
        RgbColor firstPixel;  // the palette colour the first pixel gets
    };
    // For each method: the biClrImportant written and the palette colour of the first pixel,
    // 250,0,0; the 7 x 8 x 4 cube gives 224 important colours, 6 x 6 x 6 gives 216, median cut
    // keeps 3, and grey turns 250 red into 75 (0.299 * 250).
    for (const Case& c :
         {Case{rmHistogram, 0, {250, 0, 0}}, Case{rmMedianCut, 3, {255, 15, 15}}, Case{rmTrunc784, 224, {255, 0, 0}},
          Case{rmTrunc666, 216, {255, 0, 0}}, Case{rmTriple, 0, {248, 0, 0}}, Case{rmGrayscale, 0, {75, 75, 75}}}) {
        const auto stream = BitmapToMemoryStream(image, pf8bit, c.method);
        // The returned stream is rewound to position 0.
        EXPECT_EQ(stream->Position(), 0);
        EXPECT_EQ(HeaderOf(*stream).biBitCount, 8);
        EXPECT_EQ(HeaderOf(*stream).biClrImportant, c.important) << c.method;
        const IndexedPicture picture = IndexedOf(*stream);
        ASSERT_EQ(picture.colors.size(), 256u);
        EXPECT_EQ(picture.colors[picture.at(0, 0)], c.firstPixel) << c.method;
    }
    const IndexedPicture byFrequency = IndexedOf(*BitmapToMemoryStream(image, pf8bit, rmHistogram));
    // The histogram palette is ordered by frequency: the green colour has two pixels, so it is
    // entry 0.
    EXPECT_EQ(byFrequency.colors[0], (RgbColor{10, 200, 10})) << "the most frequent first";
}

TEST_F(BitmapReduction, ABitmapAlreadyInTheFormatIsWrittenAsItIsUnlessGreyIsAsked) {
    QImage indexed(3, 1, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0)});
    // Pixel indexes are written as 2, 1, 0; the image is already 8-bit, so median cut leaves the
    // same indexes.
    for (int x = 0; x < 3; ++x) indexed.setPixel(x, 0, 2 - x);
    const IndexedPicture same = IndexedOf(*BitmapToMemoryStream(indexed, pf8bit, rmMedianCut));
    EXPECT_EQ(same.pixels, (std::vector<uint8_t>{2, 1, 0}));
    EXPECT_EQ(same.colors[2], (RgbColor{255, 0, 0}));
    const IndexedPicture grey = IndexedOf(*BitmapToMemoryStream(indexed, pf8bit, rmGrayscale));
    // Grey is applied even to a matching format: black, white and red become levels 0, 255 and 76
    // (0.299 * 255 rounded).
    EXPECT_EQ(grey.pixels, (std::vector<uint8_t>{76, 255, 0}));

    const QImage rgb = SolidImage(2, 2, 0x123456);
    EXPECT_EQ(HeaderOf(*BitmapToMemoryStream(rgb, pf32bit, rmHistogram)).biBitCount, 32);
    const auto truecolor = BitmapToMemoryStream(rgb.convertToFormat(QImage::Format_RGB888), pf24bit, rmGrayscale);
    EXPECT_EQ(HeaderOf(*truecolor).biBitCount, 24);
    // The first pixel starts right after the two headers, since a 24-bit DIB has no palette.
    const uint8_t* pixel = truecolor->Memory().data() + kBitmapFileHeaderSize + sizeof(BitmapInfoHeader);
    EXPECT_EQ(pixel[0], pixel[1]) << "grey pixels";
    EXPECT_EQ(pixel[0], GreyLevel({0x56, 0x34, 0x12}));
}

TEST_F(BitmapReduction, OneAndFourBitsTakeTheNearestStandardColours) {
    const QImage image = Stripes({qRgb(250, 10, 10), qRgb(100, 100, 100), qRgb(200, 200, 200)});
    const IndexedPicture four = IndexedOf(*BitmapToMemoryStream(image, pf4bit, rmHistogram));
    EXPECT_EQ(four.bitCount, 4);
    EXPECT_EQ(four.pixels, (std::vector<uint8_t>{9, 8, 7, 7}));  // red, grey, silver
    const IndexedPicture one = IndexedOf(*BitmapToMemoryStream(image, pf1bit, rmHistogram));
    EXPECT_EQ(one.bitCount, 1);
    EXPECT_EQ(one.colors[1], (RgbColor{255, 255, 255}));
    // 250,10,10 and 100,100,100 are nearer black, the two 200,200,200 pixels nearer white.
    EXPECT_EQ(one.pixels, (std::vector<uint8_t>{0, 0, 1, 1}));
}

TEST_F(BitmapReduction, OtherFormatsAreNotImplemented) {
    bool toldThePlayer = false;
    // The box is modal, so its closing is queued to run inside its loop and records that a box was
    // shown.
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            toldThePlayer = true;
            box->close();
        }
    });
    EXPECT_THROW(BitmapToMemoryStream(SolidImage(2, 2, 0), pf16bit, rmHistogram), EAbort);
    EXPECT_TRUE(toldThePlayer);
}

}  // namespace
}  // namespace mv
