/*
 * Tests TDIB against bitmaps written by Qt, covering several kinds of behaviour. It reads several
 * bit depths and handles failed and empty reads. Copies share data until written, and
 * run-length-coded bits stay coded. Equal colour tables share a palette, and QImages are kept in
 * their own format. The file also covers clipboard round trips and TDibPaintBox placement.
 * LoadBytes reads a byte vector through a read-only TgMemoryStream. Pattern gives each pixel a
 * colour of its own, so any misplaced pixel shows.
 */
#include "widgets/dib.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <vector>

#include "harness.h"
#include "support/codecs/memory_stream.h"
#include "support/pictures/graphic_errors.h"
#include "widgets/dib_paint_box.h"

namespace mv {
namespace {

using test::WidgetTest;

// Qt's own BMP writer stands for the pictures other programs make.
std::vector<uint8_t> QtBmp(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT rather than ASSERT, since gtest's fatal assertions cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(QImageWriter(&buffer, "bmp").write(image));
    return {bytes.begin(), bytes.end()};
}

TDIB LoadBytes(const std::vector<uint8_t>& bytes) {
    TgMemoryStream stream;
    stream.AttachReadOnly(bytes);
    TDIB dib;
    dib.LoadFromStream(stream);
    return dib;
}

// A small picture whose every pixel has a colour of its own.
QImage Pattern(QImage::Format format, int width = 5, int height = 3) {
    // The pixels are set in RGB32 and converted afterwards, so an indexed format builds its colour
    // table from them. Mono gets a black and white checkerboard.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool odd = (x + y) % 2 != 0;
            image.setPixel(x, y,
                           format == QImage::Format_Mono ? (odd ? qRgb(255, 255, 255) : qRgb(0, 0, 0))
                                                         : qRgb(20 * x, 20 * y, odd ? 255 : 0));
        }
    // These flags keep every colour exact instead of dithered, so the 5 x 3 pattern holds 15
    // colours and the 10 x 10 one 100 colours.
    return image.convertToFormat(format, Qt::ThresholdDither | Qt::AvoidDither);
}

TEST_F(WidgetTest, DibReadsBitmapsOfQtsWriterPixelForPixel) {
    struct Case {
        QImage source;
        int bitCount;  // as Qt's writer chooses it
    };
    const Case cases[] = {
        {Pattern(QImage::Format_Mono), 1},
        {Pattern(QImage::Format_Indexed8), 4},  // 15 colours
        {Pattern(QImage::Format_Indexed8, 10, 10), 8},
        {Pattern(QImage::Format_RGB32), 24},
    };
    for (const Case& c : cases) {
        const TDIB dib = LoadBytes(QtBmp(c.source));
        ASSERT_FALSE(dib.Empty()) << c.bitCount;
        EXPECT_EQ(dib.BitCount(), c.bitCount);
        const QImage read = dib.ToImage();
        for (int y = 0; y < c.source.height(); ++y)
            for (int x = 0; x < c.source.width(); ++x)
                EXPECT_EQ(read.pixel(x, y), c.source.pixel(x, y) | 0xFF000000) << c.bitCount << " at " << x << "," << y;
    }
}

TEST_F(WidgetTest, DibFailedReadsKeepThePictureAndEmptyStreamsChangeNothing) {
    TDIB dib = LoadBytes(QtBmp(Pattern(QImage::Format_Indexed8)));
    std::vector<uint8_t> damaged = QtBmp(Pattern(QImage::Format_RGB32));
    // Cutting the last byte truncates the pixel data, so the read throws. The 4-bit picture loaded
    // before stays.
    damaged.resize(damaged.size() - 1);
    TgMemoryStream stream;
    stream.AttachReadOnly(damaged);
    EXPECT_THROW(dib.LoadFromStream(stream), EInvalidGraphic);
    EXPECT_EQ(dib.BitCount(), 4);

    TgMemoryStream empty;
    // A file read of an empty stream changes nothing, but a data-block read of one clears the
    // picture.
    dib.LoadFromStream(empty);
    EXPECT_EQ(dib.Width(), 5) << "a file stream without bytes leaves it";
    dib.ReadData(empty);
    EXPECT_TRUE(dib.Empty()) << "an empty data block is an empty picture";
}

TEST_F(WidgetTest, DibCopiesShareUntilOneChangesAndCodedBitsStayCoded) {
    // 4 x 2, four bits: a run of 1 2 1 2 on the bottom row, the top row empty.
    const std::vector<uint8_t> rle = {4, 0x12, 0, 1};
    DibImage image = MakeDibImage(4, 2, 4, true, kDibFormat888);
    image.colors[1] = {0, 0, 255, 0};
    image.colors[2] = {255, 0, 0, 0};
    image.bits = rle;
    TgMemoryStream packed;
    WritePackedDib(image, packed);
    packed.Seek(0, SeekOrigin::Begin);
    TDIB first;
    first.ReadData(packed);
    TDIB second = first;
    EXPECT_EQ(&first.Image(), &second.Image());
    // Pixel (1, 1) is the second pixel of the bottom row's run, index 2. RgbQuad stores blue first
    // as in BMP colour tables, so it shows pure blue.
    EXPECT_EQ(first.ToImage().pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_TRUE(first.Image().compressed) << "drawing decodes a copy";

    // Writing through ScanLine decodes the second copy's own bits. 0x22 puts index 2 into the
    // first two pixels of row 0, which shows as the top row, while the first copy keeps that row
    // at index 0 (black).
    second.ScanLine(0)[0] = 0x22;
    EXPECT_FALSE(second.Image().compressed);
    EXPECT_TRUE(first.Image().compressed);
    EXPECT_EQ(second.ToImage().pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(first.ToImage().pixel(0, 0), qRgb(0, 0, 0));
    // Only rows 0 and 1 exist.
    EXPECT_THROW(second.ScanLine(2), EInvalidGraphicOperation);
}

TEST_F(WidgetTest, DibEqualColourTablesShareOnePalette) {
    const TDIB a = LoadBytes(QtBmp(Pattern(QImage::Format_Indexed8)));
    const TDIB b = LoadBytes(QtBmp(Pattern(QImage::Format_Indexed8)));
    ASSERT_NE(&a.Image(), &b.Image());
    EXPECT_NE(a.Palette(), 0u);
    // Two separate pictures with equal colour tables get the same palette handle, while setting a
    // table on a copy gives it a new one.
    EXPECT_EQ(a.Palette(), b.Palette());
    TDIB c = b;
    std::vector<RgbQuad> other(256, RgbQuad{1, 2, 3, 0});
    c.SetPalette(other);
    EXPECT_NE(c.Palette(), a.Palette());
    EXPECT_EQ(LoadBytes(QtBmp(Pattern(QImage::Format_RGB32))).Palette(), 0u) << "no table, no palette";
}

TEST_F(WidgetTest, DibTakesBitmapsInTheirFormatAndDrawsWithoutSmoothing) {
    QImage bitmap(2, 1, QImage::Format_RGB16);
    bitmap.setPixel(0, 0, qRgb(255, 0, 0));
    bitmap.setPixel(1, 0, qRgb(0, 0, 255));
    TDIB dib;
    dib.Assign(bitmap);
    EXPECT_EQ(dib.BitCount(), 16);
    EXPECT_EQ(dib.Image().pixelFormat, kDibFormat565);

    QImage canvas(8, 2, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        dib.Draw(painter, QRect(0, 0, 8, 2));
    }
    // The 2 x 1 picture is drawn into 8 columns without smoothing, four columns per pixel. 255
    // stored in 5 bits reads back as 31 << 3 = 0xF8.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(canvas.pixel(x, 1), x < 4 ? qRgb(0xF8, 0, 0) : qRgb(0, 0, 0xF8)) << x;

    QMimeData clip;
    dib.SaveToClipboardFormat(clip);
    TDIB pasted;
    pasted.LoadFromClipboardFormat(clip);
    // The clipboard round trip keeps the bits unchanged.
    EXPECT_EQ(pasted.Image().bits, dib.Image().bits);
    dib.SetWidth(0);
    EXPECT_TRUE(dib.Empty());
}

TEST_F(WidgetTest, DibPaintBoxPlacesThePicture) {
    struct Case {
        const char* what;
        bool autoStretch, center, keepAspect, stretch;
        int viewWidth, viewHeight;
        QRect expected;
    };
    // A 40 x 20 picture in a 100 x 60 box, and in a 30 x 60 one for AutoStretch.
    const Case cases[] = {
        {"own size", false, false, false, false, 0, 0, {0, 0, 40, 20}},
        {"centred", false, true, false, false, 0, 0, {30, 20, 40, 20}},
        {"stretched", false, false, false, true, 0, 0, {0, 0, 100, 60}},
        {"stretched in proportion, enlarged", false, true, true, true, 0, 0, {0, 5, 100, 50}},
        {"a view size wins over stretching", false, false, false, true, 50, 0, {0, 0, 50, 20}},
        {"a view height alone", false, true, false, false, 0, 31, {30, 14, 40, 31}},
        {"auto stretch keeps what fits", true, false, false, true, 0, 0, {0, 0, 40, 20}},
        {"auto stretch shrinks what does not", true, true, false, false, 0, 0, {0, 22, 30, 15}},
    };
    QImage bitmap(40, 20, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    TDIB dib;
    dib.Assign(bitmap);
    for (const Case& c : cases) {
        TDibPaintBox box;
        EXPECT_TRUE(box.PictureRect().isNull()) << "an empty picture shows nothing";
        box.SetDIB(dib);
        // The auto-stretch cases that shrink use a box 30 wide, and every other case a box 100
        // wide. Centring gives (100 - 40) / 2 = 30 and (60 - 20) / 2 = 20. Keeping the aspect at
        // 100 wide gives 50 high, so y = 5. The view height 31 centres at (60 - 31) / 2 = 14.
        // Shrinking 40 x 20 into 30 wide gives 30 x 15 at y 22.
        box.resize(c.autoStretch && c.expected.width() < 40 ? QSize(30, 60) : QSize(100, 60));
        box.SetAutoStretch(c.autoStretch);
        box.SetCenter(c.center);
        box.SetKeepAspect(c.keepAspect);
        box.SetStretch(c.stretch);
        box.SetViewWidth(c.viewWidth);
        box.SetViewHeight(c.viewHeight);
        EXPECT_EQ(box.PictureRect(), c.expected) << c.what;
    }
    TDibPaintBox box;
    // A negative view width is stored as 0, and a new box is 105 x 105.
    box.SetViewWidth(-5);
    EXPECT_EQ(box.ViewWidth(), 0);
    EXPECT_EQ(box.size(), QSize(105, 105));
}

}  // namespace
}  // namespace mv
