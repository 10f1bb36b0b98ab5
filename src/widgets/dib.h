#pragma once
// `TDIB`: a picture holding one device-independent bitmap. Copies share the
// bitmap until one of them changes it; a run-length coded bitmap stays coded
// (and is drawn from a decoded copy) until its pixels are asked for.
#include <QImage>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "support/codecs/stream.h"
#include "support/pictures/dib_image.h"
#include "support/pictures/palette_cache.h"

class QMimeData;
class QPainter;
class QRect;

namespace mv {

// The clipboard format of a packed DIB.
QString DibClipboardFormat();

class TDIB {
public:
    TDIB();
    ~TDIB();
    TDIB(const TDIB& other) = default;
    TDIB& operator=(const TDIB& other) = default;

    void Assign(std::nullptr_t);
    void Assign(const TDIB& source) { *this = source; }
    // A bitmap keeps its bit count (1, 8, 16, 24 or 32), colours and pixels;
    // any other kind of picture becomes 24 bits.
    void Assign(const QImage& bitmap);

    bool Empty() const { return Image().Empty(); }
    int Width() const { return Image().width; }
    int Height() const { return Image().height; }
    int BitCount() const { return Image().bitCount; }
    // Below 1 empties the picture; else a new zero-filled picture of that size
    // with the bit count (8 when empty), colours and pixel format kept.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetSize(int width, int height, int bitCount);

    // The packed DIB, as a form stores the picture; an empty stream empties it.
    void ReadData(Stream& in);
    void WriteData(Stream& out) const { WritePackedDib(Image(), out); }
    // With the "BM" file header; an empty stream leaves the picture as it was.
    void LoadFromStream(Stream& in);
    void SaveToStream(Stream& out) const { WriteDibFileImage(Image(), out); }
    // Raises EInvalidGraphic also when the file cannot be opened or written.
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;
    void LoadFromClipboardFormat(const QMimeData& data);
    void SaveToClipboardFormat(QMimeData& data) const;

    // Stretched into `rect` pixel by pixel, without smoothing; nothing when empty.
    void Draw(QPainter& painter, const QRect& rect) const;
    // The pixels as 32-bit RGB (a null image when empty).
    QImage ToImage() const;

    // As stored: possibly coded.
    const DibImage& Image() const { return shared_->image; }
    // Row y from the top, made private and decoded first.
    uint8_t* ScanLine(int y);
    std::span<const RgbQuad> ColorTable() const;
    // The palette of the colour table from the shared cache; 0 without a table.
    PaletteHandle Palette() const;
    // The first 256 colours become the colour table.
    void SetPalette(std::span<const RgbQuad> colors);

private:
    struct Shared {
        DibImage image;
        mutable PaletteHandle palette = 0;
        ~Shared();
    };
    static const std::shared_ptr<Shared>& EmptyImage();
    // Copy on write: a shared or coded image is replaced by a private plain copy.
    DibImage& Writable();
    void Replace(DibImage image);

    std::shared_ptr<Shared> shared_;
};

// The registered loader of "dib" files.
QImage LoadDibPicture(const std::string& fileName);

}  // namespace mv
