/*
 * Runs the rolling text. SetActive(true) works out a layout and a background image, starts the
 * timer and hides the child controls. Each tick moves scrollCount_ on by one pixel, repaints the
 * text image from the background and asks the GUI thread to show it. Setters that change what a
 * tick reads take imageMutex_ and, while active, rebuild through Relayout. A run that is not
 * cycled ends at maxScroll, and the panel then switches itself off in the GUI thread: the images
 * are freed, hidden controls shown again and OnStopPlay fired.
 */
#include "widgets/scroll_text_panel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScopeGuard>
#include <algorithm>

#include "support/numeric.h"
#include "widgets/qt_rect.h"
#include "widgets/transparent_draw.h"

namespace mv {
namespace {

// Longer lines are cut to this many characters before drawing.
constexpr int kMaxLineLength = 255;
// A bit cleared from the glyph's transparent colour before it is used as the key.
constexpr TColor kPaletteRelativeFlag = 0x02000000;

// Blank as the text's own trimming sees it: nothing but control characters and spaces.
bool IsBlank(const QString& line) {
    // An empty line counts as blank.
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() <= u' '; });
}

int FirstNonBlankLine(const QStringList& lines) {
    for (int i = 0; i < lines.size(); ++i)
        if (!IsBlank(lines[i])) return i;
    // The line count when every line is blank, so a loop starting there draws no text.
    return static_cast<int>(lines.size());
}

int LastNonBlankLine(const QStringList& lines) {
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i)
        if (!IsBlank(lines[i])) return i;
    // -1 when every line is blank.
    return -1;
}

}  // namespace

TScrollTextPanel::TScrollTextPanel(QWidget* parent) : TCustomPanel(parent), timer_(std::make_unique<TMvTimer>()) {
    SetBevelOuter(TBevelCut::bvLowered);
    // The glyph's size moves the text rectangle, so any change to it lays the panel out again.
    glyph_.OnChange = [this] { Relayout(); };
    timer_->SetEnabled(false);
    timer_->SetOnTimer([this](QObject* sender) { TimerExpired(sender); });
    // 30 ms per pixel until SetInterval; SyncEvent false means AsyncDrawing is on from the start.
    timer_->SetInterval(30);
    timer_->SetSyncEvent(false);
}

TScrollTextPanel::~TScrollTextPanel() {
    // Set first, so switching off does not show the child controls again while the panel is going.
    destroying_ = true;
    try {
        SetActive(false);
    } catch (...) {
        // A failing OnStopPlay cannot stop the panel from going.
    }
    // Detached so that a glyph change later in destruction cannot reach Relayout.
    glyph_.OnChange = nullptr;
}

void TScrollTextPanel::SetActive(bool active) {
    // A repeated state does nothing, so OnStartPlay and OnStopPlay fire once per run.
    if (active_ == active) return;
    active_ = active;
    if (active) {
        {
            std::lock_guard lock(imageMutex_);
            scrollCount_ = 0;
        }
        // Built before the timer starts, so the first tick finds an image to paint into.
        RecalcTextImage();
        try {
            timer_->SetEnabled(true);
            StartPlay();
        } catch (...) {
            // A failing OnStartPlay undoes the whole start and passes the error on; the child
            // controls have not been hidden yet.
            active_ = false;
            timer_->SetEnabled(false);
            FreeTextImage();
            throw;
        }
        HideControls();
        update();
        return;
    }
    timer_->SetEnabled(false);  // returns once no tick is painting
    FreeTextImage();
    // The guard runs even when StopPlay throws, so the children come back whatever OnStopPlay
    // does.
    const auto restoreControls = qScopeGuard([this] {
        if (!destroying_) ShowHiddenControls();
        // The list is emptied in both cases, so a later run records afresh.
        hiddenControls_.clear();
        update();
    });
    StopPlay();
}

void TScrollTextPanel::SetAlignment(TAlignment alignment) {
    if (alignment_ == alignment) return;
    {
        std::lock_guard lock(imageMutex_);
        alignment_ = alignment;
    }
    // An inactive panel draws no text, so nothing needs repainting.
    if (active_) update();
}

void TScrollTextPanel::SetCycled(bool cycled) {
    std::lock_guard lock(imageMutex_);
    cycled_ = cycled;
}

void TScrollTextPanel::SetGlyphLayout(TGlyphLayout layout) {
    if (glyphLayout_ == layout) return;
    glyphLayout_ = layout;
    Relayout();
}

void TScrollTextPanel::SetLines(const QStringList& lines) {
    // An equal list is ignored, so a running roll does not restart.
    if (lines_ == lines) return;
    {
        std::lock_guard lock(imageMutex_);
        lines_ = lines;
        // New text starts again from the edge it enters by.
        scrollCount_ = 0;
    }
    Relayout();
}

void TScrollTextPanel::SetScrollDirection(TScrollDirection direction) {
    if (scrollDirection_ == direction) return;
    {
        std::lock_guard lock(imageMutex_);
        scrollDirection_ = direction;
        scrollCount_ = 0;
    }
    Relayout();
}

void TScrollTextPanel::SetTextStyle(TBevelCut style) {
    if (textStyle_ == style) return;
    {
        std::lock_guard lock(imageMutex_);
        textStyle_ = style;
    }
    Relayout();
}

void TScrollTextPanel::Relayout() {
    // Layout is worked out only while active; SetActive(true) does it in any case.
    if (!active_) return;
    RecalcTextImage();
    update();
}

void TScrollTextPanel::AlignControls() {
    TCustomPanel::AlignControls();
    Relayout();
}

void TScrollTextPanel::ColorChanged() {
    // Repaints even when inactive, since the background still shows.
    if (active_) RecalcTextImage();
    update();
}

void TScrollTextPanel::FontChanged() {
    if (active_) RecalcTextImage();
}

void TScrollTextPanel::changeEvent(QEvent* event) {
    TCustomPanel::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) Relayout();
}

TScrollTextPanel::Layout TScrollTextPanel::RecalcLayout() const {
    Layout layout;
    layout.firstLine = FirstNonBlankLine(lines_);
    const QFontMetrics metrics(font());
    // Font height plus non-negative leading, plus one for a bevelled style's offset copy: height
    // 13, leading 2 and bvRaised give 16.
    layout.lineHeight = metrics.height() + std::max(0, metrics.leading()) + (textStyle_ != TBevelCut::bvNone ? 1 : 0);
    RecalcDrawRect(layout);
    const int width = WidthOf(layout.textRect);
    if (scrollDirection_ == TScrollDirection::sdVertical) {
        // The text starts just below the rectangle and ends once the last line has left the top:
        // 100 px high and 10 lines of 16 px give 260; the 64-bit sum is saturated to int.
        layout.maxScroll = SaturateToI32(int64_t{HeightOf(layout.textRect)} +
                                         (int64_t{lines_.size()} - layout.firstLine) * layout.lineHeight);
    } else {
        int widest = 0;
        // The widest line travels in from the right and out past the left: a 300 px line in a 400
        // px rectangle gives 700.
        for (int i = layout.firstLine; i < lines_.size(); ++i) widest = std::max(widest, TextWidth(metrics, lines_[i]));
        layout.maxScroll = SaturateToI32(int64_t{widest} + width);
    }
    return layout;
}

void TScrollTextPanel::RecalcDrawRect(Layout& layout) const {
    const int frame = FrameWidth();
    const TRect client = Rect(0, 0, width(), height());
    layout.paintRect = InflateRect(client, -frame, -frame);
    // The text area lies 3 pixels inside the painted area.
    TRect text = InflateRect(client, -(frame + 3), -(frame + 3));
    const int glyphWidth = glyph_.Empty() ? 0 : glyph_.Width();
    const int glyphHeight = glyph_.Empty() ? 0 : glyph_.Height();
    const int inset = frame + 3;
    // Centring never puts the glyph above or left of the text area, even when the glyph is larger.
    const int middleY = std::max((text.Top + text.Bottom - glyphHeight) / 2, text.Top);
    const int middleX = std::max((text.Left + text.Right - glyphWidth) / 2, text.Left);
    TPoint& origin = layout.glyphOrigin;
    switch (glyphLayout_) {
        case TGlyphLayout::glGlyphLeft:
            origin = {text.Left, middleY};
            if (glyphWidth > 0) {
                origin.X += 3;
                // Frame 2, text.Left 5 and a 32 px glyph put the glyph at 8 and the text at 8 + 32
                // + 5 = 45.
                text.Left = origin.X + glyphWidth + inset;
            }
            break;
        case TGlyphLayout::glGlyphRight:
            origin = {text.Right - glyphWidth, middleY};
            if (glyphWidth > 0) {
                // Pulled in 3 pixels from the right, but never left of the text area.
                origin.X = std::max(origin.X - 3, text.Left);
                text.Right = origin.X - inset;
            }
            break;
        case TGlyphLayout::glGlyphTop:
            origin = {middleX, text.Top};
            if (glyphHeight > 0) {
                origin.Y += 3;
                // Top and bottom layouts leave 3 more pixels between glyph and text than left and
                // right.
                text.Top = origin.Y + glyphHeight + inset + 3;
            }
            break;
        case TGlyphLayout::glGlyphBottom:
            origin = {middleX, text.Bottom - glyphHeight};
            if (glyphHeight > 0) {
                origin.Y = std::max(origin.Y - 3, text.Top);
                text.Bottom = origin.Y - (inset + 3);
            }
            break;
    }
    if (scrollDirection_ == TScrollDirection::sdHorizontal) {
        // The lines sit in the middle of the panel's height.
        const int64_t spare =
            int64_t{HeightOf(text)} - (int64_t{LastNonBlankLine(lines_)} + 1 - layout.firstLine) * layout.lineHeight;
        if (spare > 0) text = InflateRect(text, 0, -SaturateToI32(spare / 2));
    }
    // No room left by frame or glyph gives an empty rectangle, and the run then has no image.
    if (text.Left >= text.Right || text.Top >= text.Bottom) text = TRect{};
    layout.textRect = text;
}

// Prepares a run: everything is worked out first and then taken over at once
// under the image lock, so a tick never paints with half of it.
void TScrollTextPanel::RecalcTextImage() {
    // Worked out outside the lock; only the assignments below hold it.
    const Layout layout = RecalcLayout();
    const int width = WidthOf(layout.textRect);
    const int height = HeightOf(layout.textRect);
    // The background in panel coordinates, painted here once so that OnPaintClient stays in the GUI thread.
    QImage background;
    if (width > 0 && height > 0) {
        background = QImage(width, height, QImage::Format_RGB32);
        QPainter canvas(&background);
        // Translated so PaintClient works in panel coordinates while only the part under textRect
        // lands in the image.
        canvas.translate(-layout.textRect.Left, -layout.textRect.Top);
        canvas.setBrush(ToQColor(Color()));
        canvas.setPen(Qt::NoPen);
        PaintClient(canvas, layout.paintRect);
    }
    std::lock_guard lock(imageMutex_);
    layout_ = layout;
    textFont_ = font();
    textColor_ = ToQColor(FontColor());
    highlightColor_ = ToQColor(clBtnHighlight);
    rightToLeft_ = layoutDirection() == Qt::RightToLeft;
    // The same size as the background, and null when there is no room, in which case PaintText
    // draws nothing.
    textImage_ = background.isNull() ? QImage() : QImage(width, height, QImage::Format_RGB32);
    background_ = std::move(background);
    // Nothing is shown until a tick paints a frame, so paintEvent never draws an unpainted image.
    frameReady_ = false;
}

void TScrollTextPanel::TimerExpired(QObject*) {
    {
        std::lock_guard lock(imageMutex_);
        // A cycled run at maxScroll wraps to 0 and goes on; otherwise each tick adds one until
        // maxScroll.
        if (scrollCount_ < layout_.maxScroll || cycled_) {
            scrollCount_ = scrollCount_ < layout_.maxScroll ? scrollCount_ + 1 : 0;
            PaintText();
            return;
        }
    }
    // The end of a single run: the panel switches itself off in the GUI thread.
    timer_->Synchronize([this] { SetActive(false); });
}

// With imageMutex_ held: one frame into the text image, then shown by the GUI thread.
void TScrollTextPanel::PaintText() {
    if (lines_.isEmpty() || textImage_.isNull()) return;
    QPainter canvas(&textImage_);
    // Source mode copies the background outright, wiping the last frame.
    canvas.setCompositionMode(QPainter::CompositionMode_Source);
    canvas.drawImage(0, 0, background_);
    canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    canvas.setFont(textFont_);
    canvas.setLayoutDirection(rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight);

    const int width = WidthOf(layout_.textRect);
    const int height = HeightOf(layout_.textRect);
    const int maxScroll = layout_.maxScroll;
    const int lineHeight = layout_.lineHeight;
    TRect r = Rect(0, 0, width, height);
    if (scrollDirection_ == TScrollDirection::sdVertical) {
        // The first line's top sits scrollCount_ pixels above the bottom: height 100 and count 30
        // put it at 70.
        r.Top = r.Bottom - scrollCount_;
    } else if (!rightToLeft_) {
        r.Left = r.Right - scrollCount_;
        // Lines enter at the right and move left; the rectangle is as wide as the widest line, so
        // alignment works across the whole block.
        r.Right = r.Left + maxScroll - width;
    } else {
        r.Right = r.Left + scrollCount_;
        // Right to left mirrors it: lines enter at the left and move right.
        r.Left = r.Right - (maxScroll - width);
    }
    // One line tall; the loop moves it down line by line.
    r.Bottom = r.Top + lineHeight;

    // A right-to-left painter turns left alignment into right, as the control's reading order wants.
    const int flags = static_cast<int>(QtAlignment(alignment_) | Qt::AlignTop) | Qt::TextSingleLine |
                      Qt::TextExpandTabs | Qt::TextDontClip;
    const auto draw = [&](const TRect& at, const QColor& color, const QString& text) {
        canvas.setPen(color);
        canvas.drawText(ToQRect(at), flags, text);
    };
    // One more than the last line: the blank that follows the text.
    for (int i = layout_.firstLine; i <= lines_.size(); ++i) {
        // Lines below the image end the loop.
        if (r.Top >= height) break;
        // Lines still above the top draw nothing but still move r down.
        if (r.Bottom > 0 && i < lines_.size()) {
            const QString text = lines_[i].left(kMaxLineLength);
            if (textStyle_ == TBevelCut::bvLowered) draw(OffsetRect(r, 1, 1), highlightColor_, text);
            if (textStyle_ == TBevelCut::bvRaised) draw(OffsetRect(r, -1, -1), highlightColor_, text);
            draw(r, textColor_, text);
        }
        r = OffsetRect(r, 0, lineHeight);
    }
    canvas.end();
    // Marked ready under the lock before presenting, so the GUI repaint shows this frame.
    frameReady_ = true;
    PresentFrame();
}

// Any thread: the GUI thread repaints the text rectangle once for however many frames came meanwhile.
void TScrollTextPanel::PresentFrame() {
    // exchange returns the previous flag: true means a repaint is already queued.
    if (presentPending_.exchange(true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before update, so a frame painted after this point queues another repaint.
            presentPending_ = false;
            update(ToQRect(TextRect()));
        },
        Qt::QueuedConnection);
}

void TScrollTextPanel::FreeTextImage() {
    std::lock_guard lock(imageMutex_);
    scrollCount_ = 0;
    textImage_ = background_ = QImage();
    frameReady_ = false;
}

void TScrollTextPanel::HideControls() {
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) continue;
        // Only children visible before are remembered, so ones the owner hid stay hidden
        // afterwards.
        if (!child->isHidden()) hiddenControls_.emplace_back(child);
        child->hide();
    }
}

void TScrollTextPanel::ShowHiddenControls() {
    for (const QPointer<QWidget>& child : hiddenControls_) {
        // QPointer is null for a child deleted meanwhile, which is skipped.
        if (!child) continue;
        child->show();
        child->update();
    }
}

void TScrollTextPanel::PaintClient(QPainter& canvas, const TRect& rect) {
    if (OnPaintClient)
        OnPaintClient(this, canvas, rect);
    else
        canvas.fillRect(ToQRect(rect), canvas.brush());
}

void TScrollTextPanel::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    const TRect inside = PaintFrame(canvas);
    // Clipped so neither background nor text paints over the frame.
    canvas.setClipRect(ToQRect(inside));
    canvas.setBrush(ToQColor(Color()));
    canvas.setPen(Qt::NoPen);
    PaintClient(canvas, inside);
    // An inactive panel shows its background only.
    if (!active_) return;
    std::lock_guard lock(imageMutex_);
    if (!glyph_.Empty()) {
        const TColor key = glyph_.TransparentColor();
        DrawBitmapTransparent(canvas, layout_.glyphOrigin.X, layout_.glyphOrigin.Y, glyph_.Image(),
                              key == clNone ? key : key & ~kPaletteRelativeFlag);
    }
    // Qt repaints whole areas, so the last frame comes back with the rest.
    if (frameReady_) canvas.drawImage(layout_.textRect.Left, layout_.textRect.Top, textImage_);
}

int TScrollTextPanel::ScrollCount() const {
    // The getters take the lock, so a tick on the worker never hands them half a change.
    std::lock_guard lock(imageMutex_);
    return scrollCount_;
}

int TScrollTextPanel::MaxScroll() const {
    std::lock_guard lock(imageMutex_);
    return layout_.maxScroll;
}

int TScrollTextPanel::LineHeight() const {
    std::lock_guard lock(imageMutex_);
    return layout_.lineHeight;
}

int TScrollTextPanel::FirstLine() const {
    std::lock_guard lock(imageMutex_);
    return layout_.firstLine;
}

TRect TScrollTextPanel::TextRect() const {
    std::lock_guard lock(imageMutex_);
    return layout_.textRect;
}

TRect TScrollTextPanel::PaintRect() const {
    std::lock_guard lock(imageMutex_);
    return layout_.paintRect;
}

TPoint TScrollTextPanel::GlyphOrigin() const {
    std::lock_guard lock(imageMutex_);
    return layout_.glyphOrigin;
}

}  // namespace mv
