/*
 * Holds a device-independent bitmap behind a shared_ptr, so copies of a TDIB share one Shared
 * block. Every default or emptied TDIB points at a single static empty block. Readers use Image()
 * as stored. Anything that changes pixels or colours goes through Writable, which first swaps in a
 * private, decoded copy. A palette handle is fetched lazily into the shared block, and the block's
 * destructor hands it back to the palette manager. Loading and saving use packed-DIB or "BM" file
 * streams, the clipboard, or a conversion from QImage.
 */
#include "widgets/dib.h"

#include <QMimeData>
#include <QPainter>

#include "support/codecs/file_stream.h"
#include "support/codecs/memory_stream.h"
#include "support/pictures/graphic_errors.h"

namespace mv {
namespace {

RgbColor ColorOf(QRgb rgb) {
    // Alpha is dropped; DIB pixels carry only red, green and blue.
    return {static_cast<uint8_t>(qRed(rgb)), static_cast<uint8_t>(qGreen(rgb)), static_cast<uint8_t>(qBlue(rgb))};
}

// The bit count and pixel format a bitmap keeps; other pictures become 24 bits.
std::pair<int, DibPixelFormat> FormatOf(const QImage& bitmap) {
    // Example: Format_RGB888, or any format not listed, takes the default case and becomes 24 bits
    // in 8-8-8 form.
    switch (bitmap.format()) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
            return {1, kDibFormat888};
        case QImage::Format_Indexed8:
            return {8, kDibFormat888};
        case QImage::Format_RGB16:
            return {16, kDibFormat565};
        case QImage::Format_RGB555:
            return {16, kDibFormat555};
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            return {32, kDibFormat888};
        default:
            return {24, kDibFormat888};
    }
}

}  // namespace

QString DibClipboardFormat() { return QStringLiteral("Device Independent Bitmap"); }

TDIB::Shared::~Shared() { TPaletteManager::Instance().Release(palette); }

const std::shared_ptr<TDIB::Shared>& TDIB::EmptyImage() {
    // Every empty TDIB shares this one block, so Writable never changes it in place.
    static const std::shared_ptr<Shared> empty = std::make_shared<Shared>();
    return empty;
}

TDIB::TDIB() : shared_(EmptyImage()) {}

TDIB::~TDIB() = default;

void TDIB::Assign(std::nullptr_t) { shared_ = EmptyImage(); }

void TDIB::Replace(DibImage image) {
    auto shared = std::make_shared<Shared>();
    shared->image = std::move(image);
    shared_ = std::move(shared);
}

DibImage& TDIB::Writable() {
    // The empty block always has a second owner in the static above, so it is copied like any
    // shared block.
    if (shared_.use_count() > 1 || shared_ == EmptyImage() || shared_->image.compressed) {
        // Only a sole owner moves its palette handle into the copy. The exchange leaves 0 behind,
        // so the old block's destructor no longer holds the handle. A shared copy starts with 0
        // and Palette fetches a new handle when asked.
        const PaletteHandle keep = shared_.use_count() > 1 ? 0 : std::exchange(shared_->palette, 0);
        auto copy = std::make_shared<Shared>();
        copy->image = Decompressed(shared_->image);
        copy->palette = keep;
        shared_ = std::move(copy);
    }
    return shared_->image;
}

void TDIB::Assign(const QImage& bitmap) {
    if (bitmap.isNull()) {
        Assign(nullptr);
        return;
    }
    const auto [bits, format] = FormatOf(bitmap);
    DibImage image = MakeDibImage(bitmap.width(), bitmap.height(), bits, false, format);
    if (bits <= 8) {
        const QList<QRgb> table = bitmap.colorTable();
        // Only as many entries as the bit count allows are kept. Example: a 1-bit image with a
        // 4-entry table keeps 2 if ColorCount is 2. Entries are stored in blue, green, red order.
        image.tableEntries = static_cast<int>(std::min<qsizetype>(table.size(), image.ColorCount()));
        for (int i = 0; i < image.tableEntries; ++i)
            image.colors[size_t(i)] = {uint8_t(qBlue(table[i])), uint8_t(qGreen(table[i])), uint8_t(qRed(table[i])), 0};
    }
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (bits <= 8) {
                // Paletted images copy indices, so the pixels keep pointing into the table copied
                // above.
                SetDibPixelIndex(image, x, y, static_cast<uint8_t>(bitmap.pixelIndex(x, y)));
            } else {
                SetDibPixel(image, x, y, ColorOf(bitmap.pixel(x, y)));
            }
        }
    }
    Replace(std::move(image));
}

void TDIB::SetSize(int width, int height, int bitCount) {
    if (width < 1 || height < 1) {
        Assign(nullptr);
        return;
    }
    const DibImage& old = Image();
    DibImage image = MakeDibImage(width, height, bitCount, false,
                                  old.Empty() ? (bitCount == 16 ? kDibFormat555 : kDibFormat888) : old.pixelFormat);
    image.colors = old.colors;
    // Colours carry over but old pixels do not. The table is cut to what the new bit count can
    // index.
    image.tableEntries = std::min(old.tableEntries, image.ColorCount());
    Replace(std::move(image));
}

// Example: SetWidth(10) on an empty picture gives 10 by 1 at 8 bits.
void TDIB::SetWidth(int width) { SetSize(width, Empty() ? 1 : Height(), Empty() ? 8 : BitCount()); }

void TDIB::SetHeight(int height) { SetSize(Empty() ? 1 : Width(), height, Empty() ? 8 : BitCount()); }

void TDIB::ReadData(Stream& in) { Replace(ReadPackedDib(in)); }

void TDIB::LoadFromStream(Stream& in) {
    std::optional<DibImage> image = ReadDibFileImage(in);
    // A failed read leaves the current picture in place.
    if (image) Replace(std::move(*image));
}

void TDIB::LoadFromFile(const std::string& fileName) {
    FileStream file;
    if (!file.OpenRead(fileName)) throw EInvalidGraphic("Cannot open the picture \"" + fileName + "\"");
    LoadFromStream(file);
}

void TDIB::SaveToFile(const std::string& fileName) const {
    FileStream file;
    if (!file.Create(fileName)) throw EInvalidGraphic("Cannot create the picture \"" + fileName + "\"");
    SaveToStream(file);
    // A failed Close also raises, so a write that fails at the end is still reported.
    if (!file.Close()) throw EInvalidGraphic("Cannot write the picture \"" + fileName + "\"");
}

void TDIB::LoadFromClipboardFormat(const QMimeData& data) {
    const QByteArray packed = data.data(DibClipboardFormat());
    TgMemoryStream stream;
    // The stream reads straight from packed. packed is declared first, so it outlives the stream.
    stream.AttachReadOnly({reinterpret_cast<const uint8_t*>(packed.constData()), size_t(packed.size())});
    ReadData(stream);
}

void TDIB::SaveToClipboardFormat(QMimeData& data) const {
    TgMemoryStream stream;
    WriteData(stream);
    const std::vector<uint8_t> bytes = stream.Detach();
    data.setData(DibClipboardFormat(),
                 QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

QImage TDIB::ToImage() const {
    if (Empty()) return {};
    // A coded picture is decoded into a temporary copy; the stored one stays coded.
    const DibImage plain = Decompressed(Image());
    QImage image(plain.width, plain.height, QImage::Format_RGB32);
    for (int y = 0; y < plain.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < plain.width; ++x) {
            const RgbColor c = DibPixel(plain, x, y);
            line[x] = qRgb(c.red, c.green, c.blue);
        }
    }
    return image;
}

void TDIB::Draw(QPainter& painter, const QRect& rect) const {
    if (Empty()) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect, ToImage());
    painter.restore();
}

uint8_t* TDIB::ScanLine(int y) {
    // The range is checked before Writable, so a bad index never forces a copy.
    if (y < 0 || y >= Height()) throw EInvalidGraphicOperation("Scan line index out of range");
    DibImage& image = Writable();
    // DIB rows are stored bottom-up: y = 0 maps to the last stored row.
    return image.Row(image.height - 1 - y);
}

std::span<const RgbQuad> TDIB::ColorTable() const {
    // The span covers ColorCount entries, which can be more than tableEntries.
    return std::span<const RgbQuad>(Image().colors.data(), size_t(Image().ColorCount()));
}

PaletteHandle TDIB::Palette() const {
    if (shared_->palette == 0 && Image().ColorCount() >= 1)
        shared_->palette = TPaletteManager::Instance().Acquire(ColorTable());
    return shared_->palette;
}

void TDIB::SetPalette(std::span<const RgbQuad> colors) {
    DibImage& image = Writable();
    // The table is cleared first, so slots beyond the copied colours are zero.
    image.colors = {};
    const size_t count = std::min<size_t>(colors.size(), image.colors.size());
    std::copy_n(colors.begin(), count, image.colors.begin());
    image.tableEntries = std::min(static_cast<int>(count), image.ColorCount());
    TPaletteManager::Instance().Release(shared_->palette);  // asked for again with the new table
}

QImage LoadDibPicture(const std::string& fileName) {
    TDIB dib;
    // Raises from LoadFromFile when the file cannot be opened.
    dib.LoadFromFile(fileName);
    return dib.ToImage();
}

}  // namespace mv
