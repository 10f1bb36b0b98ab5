#pragma once
// TGIFImage: a GIF picture with all its frames, as the picture classes use it:
// read from and written to streams, files and the clipboard, drawn (its
// current frame), assigned to and from bitmaps. The file work itself is the
// plain GIF code of the support library.
#include <QImage>
#include <QMimeData>
#include <QObject>
#include <QPainter>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "support/codecs/stream.h"
#include "support/pictures/gif_file.h"
#include "widgets/bitmap.h"
#include "widgets/colors.h"
#include "widgets/notify_event.h"

namespace mv {

// Damaged pictures (cut short, corrupt codes) load as far as they go instead
// of being refused.
inline bool AcceptDamagedGIF = true;

// The clipboard format holding a GIF file behind its 32-bit byte count.
QString GifClipboardFormat();

enum TProgressStage { psStarting, psRunning, psEnding };
using TProgressEvent =
    std::function<void(QObject* sender, TProgressStage stage, int percent, const std::string& message)>;

class TGIFImage;

class TGIFFrame {
public:
    explicit TGIFFrame(TGIFImage* owner);

    TGIFImage* Owner() const { return owner_; }

    // nullptr resets the frame; a frame is shared (its coded data) and copied
    // (the rest); an image gives its current frame; a bitmap becomes the frame's
    // picture, to be coded when the image is written.
    void Assign(std::nullptr_t);
    void Assign(const TGIFFrame& source);
    void Assign(const TGIFImage& source);
    void Assign(const TBitmap& source);
    void Assign(const QImage& source);
    // The picture with the frame's transparent colour.
    void AssignTo(TBitmap& dest);

    // The picture, decoded on first use (monochrome, or 8-bit indexed with the
    // frame's colours); decoding errors pass on.
    const QImage& Bitmap();
    // The picture with its transparent pixels see-through (ARGB).
    QImage SeeThroughPicture();
    bool HasBitmap() const { return bitmap_.has_value(); }
    int Width() const;
    int Height() const;

    GifFrameState& State() { return state_; }
    const GifFrameState& State() const { return state_; }
    TColor TransparentColor() const { return state_.transparentColor; }
    void SetTransparentColor(TColor color) { state_.transparentColor = color; }
    uint32_t Interval() const { return state_.interval; }
    void SetInterval(uint32_t milliseconds) { state_.interval = milliseconds; }
    bool Damaged() const { return state_.damaged; }

private:
    friend class TGIFImage;

    void Reset();
    void TakeBitmap(QImage image, TColor transparentColor);

    TGIFImage* owner_;
    GifFrameState state_;
    std::optional<QImage> bitmap_;
};

// A QObject only to be the sender of its events.
class TGIFImage : public QObject {
public:
    TGIFImage();
    ~TGIFImage() override;

    // The GIF file from the stream's position to its end; frame 0 is decoded at
    // once (and dropped again when that fails).
    void LoadFromStream(Stream& stream);
    void SaveToStream(Stream& stream);
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName);
    // The form-property form: a 32-bit byte count, then the file.
    void ReadData(Stream& stream);
    void WriteData(Stream& stream);
    void LoadFromClipboardFormat(const QMimeData& data);
    void SaveToClipboardFormat(QMimeData& data);

    // The current frame stretched into `rect`, its transparent colour left out
    // when the image is transparent.
    void Draw(QPainter& painter, const QRect& rect);

    bool Empty() const;
    // The current frame's size, decoding it when needed.
    int Width();
    int Height();
    // A GIF's size follows its frames: both raise EInvalidGraphicOperation.
    [[noreturn]] void SetWidth(int width);
    [[noreturn]] void SetHeight(int height);
    QList<QRgb> Palette();
    // The switch, and at least one frame with a transparent colour.
    bool Transparent() const;
    void SetTransparent(bool transparent);
    // Only an image sharing the same data.
    bool Equals(const TGIFImage& other) const;

    void Assign(std::nullptr_t);
    void Assign(const TGIFImage& source);
    void Assign(const TGIFFrame& source);
    void Assign(const TBitmap& source);
    void Assign(const QImage& source);
    void AssignTo(TBitmap& dest);

    // A new frame assigned from `source` becomes the current one; returns its index.
    template <typename Source>
    int AppendFrame(const Source& source) {
        auto frame = std::make_unique<TGIFFrame>(this);
        frame->Assign(source);
        return AddFrame(std::move(frame));
    }

    int Count() const { return static_cast<int>(frames_.size()); }
    TGIFFrame& Frame(int index) const;  // std::out_of_range outside 0..Count()-1
    int FrameIndex() const { return frameIndex_; }
    void SetFrameIndex(int index);

    GifImageState& State() { return state_; }
    const GifImageState& State() const { return state_; }
    GifVersion Version() const { return state_.version; }
    int ScreenWidth() const { return state_.screenWidth; }
    int ScreenHeight() const { return state_.screenHeight; }
    TColor BackgroundColor() const { return state_.background; }
    bool Looping() const { return state_.looping; }
    void SetLooping(bool looping) { state_.looping = looping; }
    int RepeatCount() const { return state_.repeatCount; }
    void SetRepeatCount(uint16_t count) { state_.repeatCount = count; }
    std::vector<std::string>& Comment() { return state_.data->comments; }

    TNotifyEvent OnChange;
    TProgressEvent OnProgress;

private:
    friend class TGIFFrame;

    void Clear();
    void ReadGIF(std::span<const uint8_t> bytes, bool decodeFirst);
    std::vector<uint8_t> WriteGIF();
    void EncodeFrame(TGIFFrame& frame);
    int AddFrame(std::unique_ptr<TGIFFrame> frame);
    TGIFFrame* CurrentFrame() const;  // none when the index is outside the frames
    void RecomputeScreenSize();
    void Progress(TProgressStage stage, int percent, const std::string& message);
    void Changed();

    GifImageState state_;
    std::vector<std::unique_ptr<TGIFFrame>> frames_;
    int frameIndex_ = -1;
    bool transparent_ = true;
};

// The first frame of a GIF file as the windows show it, its transparent colour
// see-through; a null image for a GIF without frames.
QImage LoadGifPicture(const std::string& fileName);

}  // namespace mv
