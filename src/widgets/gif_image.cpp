/*
 * Handles GIF pictures as a list of TGIFFrame objects owned by a TGIFImage. Parsing, decoding,
 * encoding and writing are done by ReadGif, DecodeGifFrame, EncodeGifFrame and WriteGif on the
 * frame and image state structs. A frame keeps its coded data and decodes its bitmap only on the
 * first Bitmap() call, reporting progress through its owner; writing codes any frame that lacks
 * LZW data from its bitmap. Each change to a frame's picture makes the owner recompute the screen
 * size, and changes to the image fire OnChange. frameIndex_ picks the frame that is drawn,
 * measured and assigned, and -1 means none.
 */
#include "widgets/gif_image.h"

#include <algorithm>
#include <stdexcept>

#include "support/codecs/file_stream.h"
#include "support/little_endian.h"
#include "support/pictures/dib_file.h"
#include "support/pictures/graphic_errors.h"
#include "widgets/bitmap_reduction.h"
#include "widgets/picture_conversion.h"
#include "widgets/qt_rect.h"
#include "widgets/transparent_draw.h"

namespace mv {
namespace {

std::vector<uint8_t> ReadRest(Stream& stream) {
    const int64_t position = stream.Position();
    const int64_t size = stream.Size();
    if (position < 0 || size < position) throw EInvalidGraphicOperation(kStreamReadError);
    // The size is checked against kGifMaxFileSize before anything is allocated.
    if (static_cast<uint64_t>(size - position) > kGifMaxFileSize) throw EInvalidGraphicOperation(kGifTooLarge);
    std::vector<uint8_t> bytes(static_cast<size_t>(size - position));
    if (stream.Read(bytes.data(), bytes.size()) != bytes.size()) throw EInvalidGraphicOperation(kStreamReadError);
    return bytes;
}

void WriteAll(Stream& stream, const std::vector<uint8_t>& bytes) {
    if (stream.Write(bytes.data(), bytes.size()) != bytes.size()) throw EInvalidGraphicOperation("Stream write error");
}

// The byte count of the form-property and clipboard forms, then the file.
std::vector<uint8_t> Counted(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> bytes(4 + file.size());
    // A little-endian 32-bit length comes first, e.g. a 100-byte file gives 104 bytes.
    PutLe32(bytes.data(), static_cast<uint32_t>(file.size()));
    std::copy(file.begin(), file.end(), bytes.begin() + 4);
    return bytes;
}

// A monochrome picture is drawn with white left out whatever its colours; a
// frame's own transparent colour is meant, so such a picture goes in colour.
QImage InColor(const QImage& bitmap) {
    return IsMonochrome(bitmap) ? bitmap.convertToFormat(QImage::Format_RGB32) : bitmap;
}

}  // namespace

QString GifClipboardFormat() { return QStringLiteral("GIF Image"); }

TGIFFrame::TGIFFrame(TGIFImage* owner) : owner_(owner) {}

void TGIFFrame::Reset() {
    state_ = GifFrameState();
    bitmap_.reset();
}

void TGIFFrame::Assign(std::nullptr_t) {
    Reset();
    owner_->RecomputeScreenSize();
}

void TGIFFrame::Assign(const TGIFFrame& source) {
    if (&source == this) return;
    // A frame copied from another image is marked as having local colours, since that image's
    // global colour map does not come with it.
    const bool localColors = source.owner_ == owner_ ? source.state_.localColors : true;
    state_ = source.state_;
    state_.localColors = localColors;
    bitmap_ = source.bitmap_;
    owner_->RecomputeScreenSize();
}

void TGIFFrame::Assign(const TGIFImage& source) {
    if (source.frames_.empty()) return Assign(nullptr);
    // An index of -1 falls back to frame 0, and any index is capped at the last frame.
    const int index = source.frameIndex_ < 0 ? 0 : source.frameIndex_;
    Assign(*source.frames_.at(std::min(index, source.Count() - 1)));
}

void TGIFFrame::Assign(const TBitmap& source) {
    if (source.Empty()) return Assign(nullptr);
    TakeBitmap(source.Image(), source.Transparent() ? source.TransparentColor() : clNone);
}

// A picture with see-through pixels is laid on the white of a new bitmap, and
// white becomes its transparent colour.
void TGIFFrame::Assign(const QImage& source) {
    if (source.isNull()) return Assign(nullptr);
    if (!source.hasAlphaChannel()) return TakeBitmap(source, clNone);
    QImage onWhite(source.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    // Painting over white blends any partly transparent pixel with white before white becomes the
    // key colour.
    QPainter(&onWhite).drawImage(0, 0, source);
    TakeBitmap(onWhite, clWhite);
}

void TGIFFrame::TakeBitmap(QImage image, TColor transparentColor) {
    // Reset drops the coded data as well, so WriteGIF will encode this frame again from its new
    // bitmap.
    Reset();
    bitmap_ = std::move(image);
    state_.transparentColor = transparentColor;
    owner_->RecomputeScreenSize();
}

void TGIFFrame::AssignTo(TBitmap& dest) {
    if (state_.transparentColor == clNone) return dest.Assign(Bitmap());
    dest.Assign(InColor(Bitmap()));
    dest.SetTransparentColor(state_.transparentColor);
    dest.SetTransparent(true);
}

const QImage& TGIFFrame::Bitmap() {
    if (bitmap_) return *bitmap_;
    // On a decode failure the stage still ends with the error message, bitmap_ stays empty, and
    // the next call tries again.
    owner_->Progress(psStarting, 0, "");
    DecodedFrame decoded;
    try {
        decoded =
            DecodeGifFrame(state_, AcceptDamagedGIF, [this](int percent) { owner_->Progress(psRunning, percent, ""); });
    } catch (const std::exception& e) {
        owner_->Progress(psEnding, 0, e.what());
        throw;
    }
    // The damaged mark is only ever set here, never cleared by a later clean decode.
    if (decoded.damaged) state_.damaged = true;
    bitmap_ = ToQImage(decoded.picture);
    owner_->Progress(psEnding, 100, "");
    return *bitmap_;
}

QImage TGIFFrame::SeeThroughPicture() {
    const QImage& bitmap = Bitmap();
    // The file's transparent entry masks by its index: the same colour at
    // another index of the map is meant to show.
    const int index = GifTransparentIndex(state_);
    // Without a usable palette index the frame falls back to masking by colour.
    if (index < 0 || index >= bitmap.colorCount()) return WithTransparentColor(InColor(bitmap), TransparentColor());
    QImage picture = bitmap.convertToFormat(QImage::Format_Indexed8);
    QList<QRgb> table = picture.colorTable();
    // Only that palette entry gets alpha 0; other entries of the same colour stay opaque.
    table[index] = qRgba(qRed(table[index]), qGreen(table[index]), qBlue(table[index]), 0);
    picture.setColorTable(table);
    return picture.convertToFormat(QImage::Format_ARGB32);
}

// Before decoding, the size comes from the coded item.
int TGIFFrame::Width() const { return bitmap_ ? bitmap_->width() : state_.item->width; }
int TGIFFrame::Height() const { return bitmap_ ? bitmap_->height() : state_.item->height; }

TGIFImage::TGIFImage() = default;
TGIFImage::~TGIFImage() = default;

void TGIFImage::Clear() {
    state_ = GifImageState();
    frames_.clear();
    frameIndex_ = -1;
}

void TGIFImage::Changed() { Fire(OnChange, this); }

void TGIFImage::Progress(TProgressStage stage, int percent, const std::string& message) {
    if (OnProgress) OnProgress(this, stage, percent, message);
}

void TGIFImage::ReadGIF(std::span<const uint8_t> bytes, bool decodeFirst) {
    // Clearing first means a failed read leaves the image empty.
    Clear();
    GifFile file = ReadGif(bytes, AcceptDamagedGIF);
    state_ = std::move(file.image);
    for (GifFrameState& read : file.frames) {
        auto frame = std::make_unique<TGIFFrame>(this);
        frame->state_ = std::move(read);
        frames_.push_back(std::move(frame));
    }
    if (!frames_.empty()) {
        frameIndex_ = 0;
        if (decodeFirst) {
            try {
                frames_[0]->Bitmap();
            } catch (...) {
                // Only the first frame is dropped when it cannot be decoded; the other frames
                // stay, and the error goes to the caller.
                frames_.erase(frames_.begin());
                if (frames_.empty()) frameIndex_ = -1;
                throw;
            }
        }
    }
    Changed();
}

// The GIF is taken to fill the stream from its current position to its end.
void TGIFImage::LoadFromStream(Stream& stream) { ReadGIF(ReadRest(stream), true); }

void TGIFImage::SaveToStream(Stream& stream) { WriteAll(stream, WriteGIF()); }

void TGIFImage::LoadFromFile(const std::string& fileName) {
    FileStream file;
    if (!file.OpenRead(fileName)) throw EInvalidGraphic("Cannot open file \"" + fileName + "\"");
    LoadFromStream(file);
}

void TGIFImage::SaveToFile(const std::string& fileName) {
    const std::vector<uint8_t> bytes = WriteGIF();
    FileStream file;
    if (!file.Create(fileName)) throw EInvalidGraphic("Cannot create file \"" + fileName + "\"");
    WriteAll(file, bytes);
    // The close is checked so that a failure to flush the data is reported.
    if (!file.Close()) throw EInvalidGraphicOperation("Stream write error");
}

void TGIFImage::ReadData(Stream& stream) {
    uint8_t count[4];
    if (stream.Read(count, 4) != 4) throw EInvalidGraphicOperation(kStreamReadError);
    // The 4-byte count prefix, as Counted writes it for WriteData.
    const uint32_t size = GetLe32(count);
    if (size > kGifMaxFileSize) throw EInvalidGraphicOperation(kGifTooLarge);
    std::vector<uint8_t> bytes(size);
    if (stream.Read(bytes.data(), size) != size) throw EInvalidGraphicOperation(kStreamReadError);
    ReadGIF(bytes, true);
}

void TGIFImage::WriteData(Stream& stream) { WriteAll(stream, Counted(WriteGIF())); }

void TGIFImage::LoadFromClipboardFormat(const QMimeData& data) {
    if (!data.hasFormat(GifClipboardFormat())) {
        if (!data.hasImage()) throw EInvalidGraphic("Unsupported clipboard format");
        return Assign(qvariant_cast<QImage>(data.imageData()));
    }
    const QByteArray counted = data.data(GifClipboardFormat());
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(counted.constData()), counted.size());
    // The count must fit in the bytes present; any bytes past it are ignored.
    if (bytes.size() < 4 || GetLe32(bytes.data()) > bytes.size() - 4) throw EInvalidGraphicOperation(kStreamReadError);
    // Decoding is skipped here because the clipboard's own image may supply the first frame's
    // bitmap.
    ReadGIF(bytes.subspan(4, GetLe32(bytes.data())), false);
    // This bitmap stands in for decoding frame 0 while its coded data is still kept for writing.
    if (!frames_.empty() && data.hasImage()) frames_[0]->bitmap_ = qvariant_cast<QImage>(data.imageData());
}

void TGIFImage::SaveToClipboardFormat(QMimeData& data) {
    if (frames_.empty()) return;
    data.setImageData(frames_[0]->Bitmap());
    // The GIF format is offered only when every frame still has coded data; otherwise only the
    // plain image goes on the clipboard.
    const bool allCoded = std::all_of(frames_.begin(), frames_.end(),
                                      [](const auto& frame) { return !frame->state_.item->lzwData.empty(); });
    if (!allCoded) return;
    const std::vector<uint8_t> bytes = Counted(WriteGIF());
    data.setData(GifClipboardFormat(), QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Frames without coded data are coded from their pictures: 1- and 8-bit ones
// as they are, others reduced to 256 colours first.
void TGIFImage::EncodeFrame(TGIFFrame& frame) {
    if (!frame.bitmap_ || frame.bitmap_->isNull()) throw EInvalidGraphicOperation(kGifNoDataToWrite);
    const QImage& bitmap = *frame.bitmap_;
    const TPixelFormat format = PixelFormatOf(bitmap);
    std::optional<IndexedPicture> picture;
    // 1- and 8-bit pictures are indexed as they are; others go through an 8-bit DIB reduction and
    // are read back.
    if (format == pf1bit || format == pf8bit) {
        picture = ToIndexedPicture(bitmap);
    } else {
        const TReductionMethod method = frame.state_.grayscale ? rmGrayscale : DefaultReductionMethod;
        const auto dib = BitmapToMemoryStream(bitmap, pf8bit, method);
        picture = ReadIndexedDibFile(dib->Memory());
        if (!picture) throw EInvalidGraphicOperation(kGifEncodingError);
        // The grayscale mark is kept so that a later encode of this frame uses the same reduction.
        if (method == rmGrayscale) frame.state_.grayscale = true;
    }
    EncodeGifFrame(state_, frame.state_, *picture);
}

std::vector<uint8_t> TGIFImage::WriteGIF() {
    if (frames_.empty()) throw EInvalidGraphicOperation(kGifNoDataToWrite);
    std::vector<GifFrameState*> states;
    for (auto& frame : frames_) {
        // Frames that still hold coded data are written as read; only decoded or replaced ones are
        // coded again.
        if (frame->state_.item->lzwData.empty()) EncodeFrame(*frame);
        states.push_back(&frame->state_);
    }
    return WriteGif(state_, states);
}

TGIFFrame* TGIFImage::CurrentFrame() const {
    return frameIndex_ >= 0 && frameIndex_ < Count() ? frames_[frameIndex_].get() : nullptr;
}

void TGIFImage::Draw(QPainter& painter, const QRect& rect) {
    TGIFFrame* frame = CurrentFrame();
    if (!frame) return;
    // Drawing is see-through only when transparency is switched on and this frame has a
    // transparent colour.
    if (Transparent() && frame->TransparentColor() != clNone)
        painter.drawImage(rect, frame->SeeThroughPicture());
    else
        painter.drawImage(rect, frame->Bitmap());
}

bool TGIFImage::Empty() const {
    if (frames_.empty()) return true;
    const TGIFFrame* frame = CurrentFrame();
    if (!frame) frame = frames_[0].get();
    // A decoded bitmap counts as content even if the coded data is empty.
    if (frame->HasBitmap()) return false;
    return frame->state_.item->lzwData.empty();
}

// Asking for the size may decode the current frame.
int TGIFImage::Width() { return Empty() || !CurrentFrame() ? 0 : CurrentFrame()->Bitmap().width(); }
int TGIFImage::Height() { return Empty() || !CurrentFrame() ? 0 : CurrentFrame()->Bitmap().height(); }

void TGIFImage::SetWidth(int) { throw EInvalidGraphicOperation(kGifCannotResize); }
void TGIFImage::SetHeight(int) { throw EInvalidGraphicOperation(kGifCannotResize); }

QList<QRgb> TGIFImage::Palette() {
    if (frames_.empty()) return {};
    TGIFFrame* frame = CurrentFrame();
    return (frame ? frame : frames_[0].get())->Bitmap().colorTable();
}

bool TGIFImage::Transparent() const {
    // The setting alone is not enough: at least one frame must have a transparent colour.
    return transparent_ && std::any_of(frames_.begin(), frames_.end(),
                                       [](const auto& frame) { return frame->TransparentColor() != clNone; });
}

void TGIFImage::SetTransparent(bool transparent) {
    if (transparent == transparent_) return;
    transparent_ = transparent;
    Changed();
}

// Images are equal only when they hold the very same shared data object, not merely equal bytes.
bool TGIFImage::Equals(const TGIFImage& other) const { return state_.data == other.state_.data; }

void TGIFImage::Assign(std::nullptr_t) {
    Clear();
    Changed();
}

void TGIFImage::Assign(const TGIFImage& source) {
    if (&source == this) return;
    frames_.clear();
    state_ = source.state_;  // the data stays shared
    frameIndex_ = source.frameIndex_;
    for (const auto& sourceFrame : source.frames_) {
        auto frame = std::make_unique<TGIFFrame>(this);
        // The frame is added before its Assign so that the screen-size recomputation it triggers
        // already counts it.
        frames_.push_back(std::move(frame));
        frames_.back()->Assign(*sourceFrame);
    }
    Changed();
}

// The source may be one of this image's own frames, so it is copied first.
void TGIFImage::Assign(const TGIFFrame& source) {
    auto frame = std::make_unique<TGIFFrame>(this);
    frame->Assign(source);
    // The data is taken before Clear, since the source may belong to this image and Clear resets
    // its state.
    const std::shared_ptr<TGIFData> data = source.owner_->state_.data;
    Clear();
    state_.data = data;
    AddFrame(std::move(frame));
}

void TGIFImage::Assign(const TBitmap& source) {
    Clear();
    AppendFrame(source);
}

void TGIFImage::Assign(const QImage& source) {
    Clear();
    AppendFrame(source);
}

void TGIFImage::AssignTo(TBitmap& dest) {
    TGIFFrame* frame = CurrentFrame();
    if (Empty() || !frame) return dest.Assign(QImage());
    frame->AssignTo(dest);
}

int TGIFImage::AddFrame(std::unique_ptr<TGIFFrame> frame) {
    frames_.push_back(std::move(frame));
    frameIndex_ = Count() - 1;
    RecomputeScreenSize();
    // A first frame makes an image of unknown version GIF87a; two or more frames make it GIF89a.
    if (state_.version == GifVersion::Unknown) state_.version = GifVersion::GIF87a;
    if (Count() >= 2) state_.version = GifVersion::GIF89a;
    Changed();
    return frameIndex_;
}

TGIFFrame& TGIFImage::Frame(int index) const {
    if (index < 0 || index >= Count()) throw std::out_of_range("GIF frame " + std::to_string(index));
    return *frames_[index];
}

void TGIFImage::SetFrameIndex(int index) {
    // -1 is accepted and selects no frame.
    if (index < -1 || index >= Count()) throw std::out_of_range("GIF frame " + std::to_string(index));
    if (index == frameIndex_) return;
    frameIndex_ = index;
    Changed();
}

void TGIFImage::RecomputeScreenSize() {
    int width = 0;
    int height = 0;
    for (const auto& frame : frames_) {
        width = std::max(width, frame->state_.left + frame->Width());
        height = std::max(height, frame->state_.top + frame->Height());
    }
    // The sizes are capped for the 16-bit fields, e.g. left 100 plus width 70000 gives 65535.
    state_.screenWidth = static_cast<uint16_t>(std::min(width, 0xFFFF));
    state_.screenHeight = static_cast<uint16_t>(std::min(height, 0xFFFF));
}

QImage LoadGifPicture(const std::string& fileName) {
    TGIFImage image;
    image.LoadFromFile(fileName);
    if (image.Count() == 0) return QImage();
    TGIFFrame& frame = image.Frame(0);
    if (image.Transparent() && frame.TransparentColor() != clNone) return frame.SeeThroughPicture();
    // Without transparency the first frame is returned as opaque RGB32.
    return frame.Bitmap().convertToFormat(QImage::Format_RGB32);
}

}  // namespace mv
