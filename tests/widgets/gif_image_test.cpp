/*
 * Exercises the GIF image class end to end: byte streams built with GifBytes are loaded through a
 * memory stream, and frames are appended from Qt images and bitmaps. Saving and then loading again
 * must give back the same pixels and settings. Loading decodes only the first frame, and the other
 * frames are decoded when their bitmap is asked for. Transparency follows the colour-map index.
 * Damaged input either loads as far as it goes or throws, depending on the global
 * AcceptDamagedGIF, which the fixture puts back to true after every test.
 */
#include "widgets/gif_image.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <filesystem>
#include <fstream>

#include "../support/pictures/gif_samples.h"
#include "../support/temp_folder.h"
#include "harness.h"
#include "support/codecs/memory_stream.h"
#include "support/pictures/graphic_errors.h"
#include "support/temp_folder.h"
#include "widgets/picture_formats.h"

namespace mv {
namespace {

using test::GifBytes;
using test::Noise;
using test::PixelOf;
using test::Ramp;
using test::SolidImage;

class GifImage : public test::WidgetTest {
protected:
    // Tests that refuse damaged files switch this global off; resetting it here keeps that setting
    // from reaching later tests.
    void TearDown() override { AcceptDamagedGIF = true; }

    static void Load(TGIFImage& image, const std::vector<uint8_t>& bytes) {
        TgMemoryStream stream;
        stream.AttachReadOnly(bytes);
        image.LoadFromStream(stream);
    }

    static std::vector<uint8_t> Save(TGIFImage& image) {
        TgMemoryStream stream;
        image.SaveToStream(stream);
        // Detach hands back everything written, so the result can be fed straight to Load.
        return stream.Detach();
    }

    // Returns the thrown message, or an empty string when the action succeeds, so errors can be
    // compared with EXPECT_EQ.
    static std::string ErrorOf(const std::function<void()>& action) {
        try {
            action();
            return "";
        } catch (const std::exception& e) {
            return e.what();
        }
    }
};

// Colour entry i of the test files' maps is (i, 2i, 255 - i).
TColor MapColor(int i) { return static_cast<TColor>(i | (2 * i & 0xFF) << 8 | (255 - i) << 16); }

// An image with exactly these colours, left to right, top to bottom.
QImage Colors(int width, int height, const std::vector<TColor>& colors) {
    QImage image(width, height, QImage::Format_RGB32);
    // Colours repeat when the list is shorter than the picture: Colors(3, 2, {clRed, clBlue})
    // alternates red and blue, so pixel (1,0) is blue.
    for (int i = 0; i < width * height; ++i) image.setPixel(i % width, i / width, ToQRgb(colors[i % colors.size()]));
    return image;
}

void ExpectSamePixels(const QImage& actual, const QImage& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    // ASSERT stops at the first differing pixel, so a mismatch is reported once rather than for
    // every pixel.
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ(PixelOf(actual, x, y), PixelOf(expected, x, y)) << what << " at " << x << "," << y;
}

TEST_F(GifImage, LoadingDecodesTheFirstFrameOnly) {
    TGIFImage image;
    int changes = 0;
    image.OnChange = [&](QObject* sender) {
        EXPECT_EQ(sender, &image);
        ++changes;
    };
    Load(image,
         GifBytes().Screen(4, 2, 8).Image(0, 0, 4, 2, Ramp(8, 3), 3).Image(1, 1, 2, 1, {1, 0}, 1, 1).Trailer().bytes);
    // The whole load fires OnChange once, with the image as sender.
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(image.Count(), 2);
    EXPECT_EQ(image.FrameIndex(), 0);
    EXPECT_EQ(image.Version(), GifVersion::GIF89a);
    // Only frame 0 is decoded while loading; frame 1 has no bitmap until Bitmap() is called on it
    // below.
    EXPECT_TRUE(image.Frame(0).HasBitmap());
    EXPECT_FALSE(image.Frame(1).HasBitmap());
    EXPECT_EQ(image.Width(), 4);
    EXPECT_EQ(image.Height(), 2);
    const QImage& first = image.Frame(0).Bitmap();
    EXPECT_EQ(first.format(), QImage::Format_Indexed8);
    // The decoded table has 16 entries with entry 15 mid grey, and the image's Palette is that
    // same table.
    ASSERT_EQ(first.colorCount(), 16) << "a 4-bit colour table";
    EXPECT_EQ(first.color(15), qRgb(128, 128, 128));
    EXPECT_EQ(image.Palette(), first.colorTable());
    // Frame pixel i is map entry i; for i = 3, MapColor gives red 3, green 6 and blue 252, which
    // is 0xFC0603 as a TColor.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(PixelOf(first, i % 4, i / 4), MapColor(i)) << i;
    const QImage& second = image.Frame(1).Bitmap();
    // Frame 1 comes out as a one-bit picture whose first pixel is map entry 1.
    EXPECT_EQ(second.format(), QImage::Format_Mono);
    EXPECT_EQ(PixelOf(second, 0, 0), MapColor(1));
}

TEST_F(GifImage, FramesWrittenAndReadBackShowTheSamePictures) {
    const QImage colour = Colors(7, 5, {clRed, clLime, clBlue, 0x123456, clWhite});
    QImage mono(9, 3, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int i = 0; i < 27; ++i) mono.setPixel(i % 9, i / 9, i % 2);
    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9)});
    for (int i = 0; i < 16; ++i) indexed.setPixel(i % 4, i / 4, i % 3);
    TBitmap glyph(Colors(3, 2, {clFuchsia, clNavy}));
    glyph.SetTransparent(true);
    glyph.SetTransparentColor(clFuchsia);

    TGIFImage image;
    // AppendFrame returns the new frame's index. One frame leaves the version at GIF87a, and
    // appending the second raises it to GIF89a.
    EXPECT_EQ(image.AppendFrame(colour), 0);
    EXPECT_EQ(image.Version(), GifVersion::GIF87a);
    EXPECT_EQ(image.AppendFrame(mono), 1);
    EXPECT_EQ(image.Version(), GifVersion::GIF89a);
    image.AppendFrame(indexed);
    image.AppendFrame(glyph);
    // Moving frame 1 to left 20 widens the screen: 20 plus its width of 9 gives the ScreenWidth of
    // 29 checked after reloading.
    image.Frame(1).State().left = 20;
    image.Frame(3).SetInterval(120);
    image.Comment() = {"written by the tests"};
    image.SetLooping(true);
    image.SetRepeatCount(4);
    // The glyph frame's key is enough to make the whole image report transparency.
    EXPECT_TRUE(image.Transparent());

    TGIFImage again;
    Load(again, Save(image));
    ASSERT_EQ(again.Count(), 4);
    EXPECT_EQ(again.ScreenWidth(), 29);
    EXPECT_EQ(again.Comment(), std::vector<std::string>{"written by the tests"});
    EXPECT_TRUE(again.Looping());
    EXPECT_EQ(again.RepeatCount(), 4);
    const QImage originals[] = {colour, mono, indexed, glyph.Image()};
    // Each kind of source (24-bit colour, one-bit, 8-bit indexed and a keyed bitmap) must read
    // back with identical pixels.
    for (int i = 0; i < 4; ++i) ExpectSamePixels(again.Frame(i).Bitmap(), originals[i], "frame " + std::to_string(i));
    EXPECT_EQ(again.Frame(1).State().left, 20);
    EXPECT_EQ(again.Frame(3).TransparentColor(), clFuchsia);
    EXPECT_EQ(again.Frame(3).Interval(), 120u);
    // A frame built from a plain colour picture has no transparent colour.
    EXPECT_EQ(again.Frame(0).TransparentColor(), clNone);
}

// Qt's own GIF reader, where the platform has one, sees what ours writes.
TEST_F(GifImage, AnotherReaderSeesTheSamePixels) {
    // Skipped when Qt has no GIF reader on this platform.
    if (!QImageReader::supportedImageFormats().contains("gif")) GTEST_SKIP() << "no other GIF reader";
    std::vector<TColor> many;
    // These are 200 distinct colours, which fit one 256-entry map, and ExpectSamePixels allows no
    // rounding of any of them.
    for (int i = 0; i < 200; ++i) many.push_back(static_cast<TColor>(i * 0x010305));
    QImage noisy(300, 200, QImage::Format_RGB32);
    const std::vector<uint8_t> indices = Noise(300 * 200, 8, 5);
    // Indices from Noise are folded into the 200 colours with %.
    for (int i = 0; i < 300 * 200; ++i) noisy.setPixel(i % 300, i / 300, ToQRgb(many[indices[i] % many.size()]));

    TGIFImage image;
    image.AppendFrame(noisy);
    const std::vector<uint8_t> bytes = Save(image);
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "gif");
    const QImage read = reader.read();
    ASSERT_FALSE(read.isNull()) << reader.errorString().toStdString();
    ExpectSamePixels(read, noisy, "noise");
}

TEST_F(GifImage, ADamagedFileLoadsAsFarAsItGoesUnlessRefused) {
    std::vector<uint8_t> bytes = GifBytes().Screen(20, 20, 16).Image(0, 0, 20, 20, Noise(400, 4, 9), 4).Trailer().bytes;
    // Cutting the last 40 bytes removes the trailer and the end of the image data.
    bytes.resize(bytes.size() - 40);
    TGIFImage image;
    Load(image, bytes);
    ASSERT_EQ(image.Count(), 1);
    EXPECT_TRUE(image.Frame(0).Damaged());
    // Pixels past the cut read as map entry 0.
    EXPECT_EQ(PixelOf(image.Frame(0).Bitmap(), 19, 19), MapColor(0)) << "what was not decoded is colour 0";

    AcceptDamagedGIF = false;
    // With damage refused, the same bytes throw the stream error and leave the image with no
    // frames.
    EXPECT_EQ(ErrorOf([&] { Load(image, bytes); }), kStreamReadError);
    EXPECT_EQ(image.Count(), 0);
}

TEST_F(GifImage, AFirstFrameThatCannotBeDecodedIsDropped) {
    GifBytes bytes;
    // A hand-built first image that the reader rejects with kGifCodeSizeRange, followed by one
    // well-formed image.
    bytes.Screen(2, 1, 2).Byte(',').Word(0).Word(0).Word(2).Word(1).Byte(0).Byte(12).Byte(1).Byte(0).Byte(0);
    bytes.Image(0, 0, 2, 1, {1, 0}, 1).Trailer();
    AcceptDamagedGIF = false;
    TGIFImage image;
    EXPECT_EQ(ErrorOf([&] { Load(image, bytes.bytes); }), kGifCodeSizeRange);
    // The load throws, yet the image holds one frame rather than two.
    EXPECT_EQ(image.Count(), 1);
}

TEST_F(GifImage, AnEmptyImageHasNothingToShowOrWrite) {
    TGIFImage image;
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(image.Width(), 0);
    EXPECT_TRUE(image.Palette().isEmpty());
    EXPECT_FALSE(image.Transparent());
    QImage canvas = SolidImage(2, 2, clBlue);
    QPainter painter(&canvas);
    // Drawing an empty image leaves the canvas as it was.
    image.Draw(painter, QRect(0, 0, 2, 2));
    painter.end();
    EXPECT_EQ(PixelOf(canvas, 0, 0), clBlue);
    // Saving and setting either dimension both throw on an empty image.
    EXPECT_EQ(ErrorOf([&] { Save(image); }), kGifNoDataToWrite);
    EXPECT_EQ(ErrorOf([&] { image.SetWidth(5); }), kGifCannotResize);
    EXPECT_EQ(ErrorOf([&] { image.SetHeight(5); }), kGifCannotResize);
}

// A two-colour frame is a monochrome picture, yet its own colour is the see-through one.
TEST_F(GifImage, DrawsTheCurrentFrameStretchedWithItsTransparentColour) {
    TGIFImage image;
    // A 2x1 frame whose index 1 is see-through, drawn into a 4x2 rectangle so that each pixel
    // covers 2x2.
    Load(image, GifBytes().Screen(2, 1, 2).GraphicControl(1, 0, 1).Image(0, 0, 2, 1, {0, 1}, 1).Trailer().bytes);
    const auto draw = [&] {
        QImage canvas = SolidImage(4, 2, clYellow);
        QPainter painter(&canvas);
        image.Draw(painter, QRect(0, 0, 4, 2));
        return canvas;
    };
    QImage drawn = draw();
    EXPECT_EQ(PixelOf(drawn, 1, 1), MapColor(0));
    EXPECT_EQ(PixelOf(drawn, 2, 0), clYellow) << "see-through";
    EXPECT_EQ(PixelOf(drawn, 3, 1), clYellow);
    // With transparency off, index 1 is drawn in its map colour.
    image.SetTransparent(false);
    drawn = draw();
    EXPECT_EQ(PixelOf(drawn, 3, 1), MapColor(1));
}

// A map may hold the transparent colour at more than one index: only the
// index the file names is see-through, when drawn and when loaded.
TEST_F(GifImage, TransparencyFollowsTheIndexNotTheColour) {
    GifBytes file;
    file.Word(3).Word(1).Byte(0x80 | 0x70 | 1).Byte(0).Byte(0);  // a global map of four
    for (const int grey : {0, 255, 0, 255}) file.Byte(grey).Byte(grey).Byte(grey);
    file.GraphicControl(1, 0, 2).Image(0, 0, 3, 1, {0, 1, 2}, 2).Trailer();
    TGIFImage image;
    Load(image, file.bytes);
    QImage canvas = SolidImage(3, 1, clYellow);
    {
        QPainter painter(&canvas);
        image.Draw(painter, QRect(0, 0, 3, 1));
    }
    // Entries 0 and 2 are both black, but only index 2, the one the control block names, lets the
    // yellow through.
    EXPECT_EQ(PixelOf(canvas, 0, 0), clBlack) << "index 0 is black and shows";
    EXPECT_EQ(PixelOf(canvas, 1, 0), clWhite);
    EXPECT_EQ(PixelOf(canvas, 2, 0), clYellow) << "index 2 is see-through";

    testing::TempFolder folder;
    const std::string name = folder.Write("twice.gif", std::string(file.bytes.begin(), file.bytes.end()));
    // LoadGifPicture gives alpha 0 to index 2 only, though index 0 has the same colour.
    const QImage loaded = LoadGifPicture(name);
    EXPECT_EQ(qAlpha(loaded.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(loaded.pixel(2, 0)), 0);
}

TEST_F(GifImage, AssigningSharesDataCopiesFramesAndHandsOutBitmaps) {
    const std::vector<uint8_t> bytes = GifBytes()
                                           .Screen(3, 1, 4)
                                           .GraphicControl(1, 0, 3)
                                           .Image(0, 0, 3, 1, {0, 3, 2}, 2)
                                           .Image(0, 0, 1, 1, {1}, 2)
                                           .Trailer()
                                           .bytes;
    TGIFImage loaded, other;
    Load(loaded, bytes);
    Load(other, bytes);
    // Equals is false for two separate loads of identical bytes and true after Assign.
    EXPECT_FALSE(loaded.Equals(other));
    TGIFImage copy;
    copy.Assign(loaded);
    EXPECT_TRUE(copy.Equals(loaded));
    ASSERT_EQ(copy.Count(), 2);
    ExpectSamePixels(copy.Frame(1).Bitmap(), loaded.Frame(1).Bitmap(), "copied frame");

    TGIFImage single;
    // Assigning one frame of another image gives a one-frame GIF87a image whose frame keeps a
    // local colour map.
    single.Assign(loaded.Frame(1));
    EXPECT_EQ(single.Count(), 1);
    EXPECT_EQ(single.Version(), GifVersion::GIF87a);
    EXPECT_TRUE(single.Frame(0).State().localColors) << "a frame of another image keeps its own colours";
    // Assigning an image's own frame to it leaves that one frame in place.
    single.Assign(single.Frame(0));
    EXPECT_EQ(single.Count(), 1) << "its own frame";

    TBitmap bitmap;
    // AssignTo hands the picture out as a bitmap three pixels wide, keyed on map colour 3.
    loaded.AssignTo(bitmap);
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_TRUE(bitmap.Transparent());
    EXPECT_EQ(bitmap.TransparentColor(), MapColor(3));

    TGIFImage fromBitmap;
    // Going back from the bitmap keeps that key and sizes the screen to the bitmap.
    fromBitmap.Assign(bitmap);
    EXPECT_EQ(fromBitmap.Count(), 1);
    EXPECT_EQ(fromBitmap.Frame(0).TransparentColor(), MapColor(3));
    EXPECT_EQ(fromBitmap.ScreenWidth(), 3);

    // Assigning nullptr empties the image, and FrameIndex then reports -1.
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.Empty());
    EXPECT_EQ(copy.FrameIndex(), -1);
}

TEST_F(GifImage, SeeThroughPicturesBecomeWhiteAndTransparent) {
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
    picture.setPixel(1, 0, qRgb(10, 20, 30));
    TGIFImage image;
    image.AppendFrame(picture);
    // A fully transparent pixel is stored as white, and white becomes the key; 0x1E140A is
    // qRgb(10, 20, 30) as a TColor, with red in the low byte.
    EXPECT_EQ(image.Frame(0).TransparentColor(), clWhite);
    EXPECT_EQ(PixelOf(image.Frame(0).Bitmap(), 0, 0), clWhite);
    EXPECT_EQ(PixelOf(image.Frame(0).Bitmap(), 1, 0), 0x1E140Au);
}

TEST_F(GifImage, GreyFramesAreCodedWithGreyLevels) {
    TGIFImage image;
    image.AppendFrame(Colors(2, 1, {clRed, clWhite}));
    // With grayscale set, red is written as grey level 76 (0x4C), and white stays white.
    image.Frame(0).State().grayscale = true;
    TGIFImage again;
    Load(again, Save(image));
    const QImage& grey = again.Frame(0).Bitmap();
    EXPECT_EQ(PixelOf(grey, 0, 0), 0x4C4C4Cu);
    EXPECT_EQ(PixelOf(grey, 1, 0), clWhite);
}

TEST_F(GifImage, TheCountedFormAndTheClipboardCarryTheFile) {
    TGIFImage image;
    image.AppendFrame(Colors(3, 2, {clRed, clBlue}));
    TgMemoryStream stream;
    // WriteData puts four bytes before the file, and their low two bytes hold the length of what
    // follows.
    image.WriteData(stream);
    const std::vector<uint8_t> counted(stream.Memory().begin(), stream.Memory().end());
    EXPECT_EQ(counted[0] | counted[1] << 8, static_cast<int>(counted.size()) - 4);
    stream.Seek(0, SeekOrigin::Begin);
    TGIFImage read;
    read.ReadData(stream);
    EXPECT_EQ(PixelOf(read.Frame(0).Bitmap(), 1, 0), clBlue);

    std::vector<uint8_t> overlong = counted;
    // Raising the count by one claims a byte more than the stream holds, so ReadData fails with
    // the stream error.
    overlong[0] += 1;
    TgMemoryStream cut;
    cut.AttachReadOnly(overlong);
    EXPECT_EQ(ErrorOf([&] { read.ReadData(cut); }), kStreamReadError);

    QMimeData clip;
    // The clipboard gets both a plain image and the GIF format.
    image.SaveToClipboardFormat(clip);
    EXPECT_TRUE(clip.hasImage());
    ASSERT_TRUE(clip.hasFormat(GifClipboardFormat()));
    TGIFImage pasted;
    pasted.LoadFromClipboardFormat(clip);
    EXPECT_EQ(pasted.Count(), 1);
    EXPECT_TRUE(pasted.Frame(0).HasBitmap()) << "the clipboard's bitmap, nothing decoded";

    QMimeData plain;
    plain.setImageData(SolidImage(2, 2, clGreen));
    // Data holding only an image, with no GIF format, still loads its pixels.
    pasted.LoadFromClipboardFormat(plain);
    EXPECT_EQ(PixelOf(pasted.Frame(0).Bitmap(), 1, 1), clGreen);
}

TEST_F(GifImage, DecodingReportsItsProgress) {
    TGIFImage image;
    std::vector<std::pair<TProgressStage, int>> stages;
    image.OnProgress = [&](QObject*, TProgressStage stage, int percent, const std::string&) {
        stages.emplace_back(stage, percent);
    };
    Load(image, GifBytes().Screen(30, 30, 16).Image(0, 0, 30, 30, Noise(900, 4, 4), 4).Trailer().bytes);
    ASSERT_GE(stages.size(), 3u);
    // Progress starts at psStarting 0, reports psRunning at least once, and finishes at psEnding
    // 100.
    EXPECT_EQ(stages.front(), std::make_pair(psStarting, 0));
    EXPECT_EQ(stages[1].first, psRunning);
    EXPECT_EQ(stages.back(), std::make_pair(psEnding, 100));
}

TEST_F(GifImage, PictureFilesWithTheGifExtensionUseOurReader) {
    const testing::TempFolder temp;
    const std::filesystem::path& folder = temp.Path();
    const std::vector<uint8_t> bytes =
        GifBytes().Screen(2, 1, 2).GraphicControl(1, 0, 0).Image(0, 0, 2, 1, {0, 1}, 1).Trailer().bytes;
    // The upper-case extension must still reach the GIF reader.
    std::ofstream((folder / "title.GIF").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    EXPECT_EQ(FileFormatDescription("gif"), "CompuServe GIF Image");

    const QImage picture = LoadPicture((folder / "title.GIF").string());
    ASSERT_EQ(picture.size(), QSize(2, 1));
    // Index 0 is the transparent one here, so it comes back with alpha 0.
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "the transparent colour";
    EXPECT_EQ(PixelOf(picture, 1, 0), MapColor(1));

    ASSERT_TRUE(SolidImage(1, 1, clRed).save(QString::fromStdString((folder / "plain.png").string())));
    EXPECT_EQ(PixelOf(LoadPicture((folder / "plain.png").string()), 0, 0), clRed);
    // A missing file throws EInvalidGraphic whether its extension is GIF or another format.
    EXPECT_THROW(LoadPicture((folder / "missing.gif").string()), EInvalidGraphic);
    EXPECT_THROW(LoadPicture((folder / "missing.bmp").string()), EInvalidGraphic);
}

}  // namespace
}  // namespace mv
