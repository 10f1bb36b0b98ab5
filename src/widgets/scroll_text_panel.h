#pragma once
// A panel that rolls its lines of text past, one pixel per tick of its own
// timer, upward or from right to left, optionally with a picture beside them.
// With AsyncDrawing the timer's worker renders each frame into the text image
// and the GUI thread shows it, so the roll keeps its pace while the GUI thread
// is busy. While active the panel hides its child controls.
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "widgets/bitmap.h"
#include "widgets/custom_panel.h"
#include "widgets/mv_timer.h"
#include "widgets/notify_event.h"
#include "widgets/text_draw.h"

namespace mv {

enum class TGlyphLayout { glGlyphLeft, glGlyphRight, glGlyphTop, glGlyphBottom };
enum class TScrollDirection { sdVertical, sdHorizontal };

using TPanelDrawEvent = std::function<void(QObject* sender, QPainter& canvas, const TRect& rect)>;

class TScrollTextPanel : public TCustomPanel {
    Q_OBJECT
public:
    explicit TScrollTextPanel(QWidget* parent = nullptr);
    ~TScrollTextPanel() override;

    bool Active() const { return active_; }
    void SetActive(bool active);
    bool AsyncDrawing() const { return !timer_->SyncEvent(); }
    void SetAsyncDrawing(bool async) { timer_->SetSyncEvent(!async); }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    bool Cycled() const { return cycled_; }
    void SetCycled(bool cycled);
    // The picture beside the text; windows may draw into it and call Changed().
    TBitmap& Glyph() { return glyph_; }
    void SetGlyph(const QImage& picture) { glyph_.Assign(picture); }
    TGlyphLayout GlyphLayout() const { return glyphLayout_; }
    void SetGlyphLayout(TGlyphLayout layout);
    uint32_t Interval() const { return timer_->Interval(); }  // ms per pixel
    void SetInterval(uint32_t interval) { timer_->SetInterval(interval); }
    const QStringList& Lines() const { return lines_; }
    void SetLines(const QStringList& lines);
    TScrollDirection ScrollDirection() const { return scrollDirection_; }
    void SetScrollDirection(TScrollDirection direction);
    // bvLowered or bvRaised draw a highlight copy of each line one pixel
    // right-below or left-above.
    TBevelCut TextStyle() const { return textStyle_; }
    void SetTextStyle(TBevelCut style);

    // Paints the background behind the text, in panel coordinates; it runs in
    // the GUI thread, also for the background the worker's frames start from.
    TPanelDrawEvent OnPaintClient;
    TNotifyEvent OnStartPlay;
    TNotifyEvent OnStopPlay;

    // One pixel of the run: the private timer's tick.
    void TimerExpired(QObject* sender);

    // The run as it stands.
    int ScrollCount() const;
    int MaxScroll() const;
    int LineHeight() const;
    int FirstLine() const;
    TRect TextRect() const;
    TRect PaintRect() const;
    TPoint GlyphOrigin() const;
    TMvTimer& ScrollTimer() { return *timer_; }

protected:
    virtual void PaintClient(QPainter& canvas, const TRect& rect);
    virtual void StartPlay() { Fire(OnStartPlay, this); }
    virtual void StopPlay() { Fire(OnStopPlay, this); }

    void AlignControls() override;
    void ColorChanged() override;
    void FontChanged() override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Layout {
        int firstLine = 0;  // the first line that is not blank
        int lineHeight = 1;
        int maxScroll = 0;
        TRect paintRect;  // inside the frame
        TRect textRect;   // where the text moves
        TPoint glyphOrigin;
    };

    Layout RecalcLayout() const;
    void RecalcDrawRect(Layout& layout) const;
    void RecalcTextImage();
    void PaintText();
    void PresentFrame();
    void Relayout();
    void FreeTextImage();
    void HideControls();
    void ShowHiddenControls();

    bool active_ = false;
    bool destroying_ = false;
    TBitmap glyph_;
    TGlyphLayout glyphLayout_ = TGlyphLayout::glGlyphLeft;
    std::vector<QPointer<QWidget>> hiddenControls_;
    std::atomic<bool> presentPending_{false};

    // What a tick reads. The GUI thread changes it only under imageMutex_,
    // which a tick holds while it steps and paints.
    mutable std::mutex imageMutex_;
    QStringList lines_;
    TAlignment alignment_ = TAlignment::taCenter;
    bool cycled_ = false;
    TScrollDirection scrollDirection_ = TScrollDirection::sdVertical;
    TBevelCut textStyle_ = TBevelCut::bvNone;
    int scrollCount_ = 0;
    Layout layout_;
    QFont textFont_;
    QColor textColor_;
    QColor highlightColor_;
    bool rightToLeft_ = false;
    QImage background_;  // PaintClient's picture under TextRect
    QImage textImage_;   // exists only while active
    bool frameReady_ = false;

    std::unique_ptr<TMvTimer> timer_;  // last: it goes first, with its worker
};

}  // namespace mv
