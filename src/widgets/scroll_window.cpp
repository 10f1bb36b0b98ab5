/*
 * Lays out a bordered widget with two optional scroll bars and a client area, and turns its paint
 * and mouse events into client-coordinate calls to the subclass. ClientRect is recomputed on each
 * call from the border style and the bars' visibility, so a change to either runs LayoutScrollBars
 * and then ClientResized before the repaint. Painting draws the border and the corner square
 * itself, then hands the subclass a painter translated and clipped to the client area, which
 * Canvas exposes only during that call.
 */
#include "widgets/scroll_window.h"

#include <QPainter>

#include "widgets/qt_rect.h"

namespace mv {

TMvScrollWindow::TMvScrollWindow(QWidget* parent)
    : QWidget(parent), horzBar_(new QScrollBar(Qt::Horizontal, this)), vertBar_(new QScrollBar(Qt::Vertical, this)) {
    // The widget must cover its whole area when it paints, because Qt skips erasing the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Starts with its own colour instead of following the parent's.
    color_.SetParentColor(false);
    // The bars never take the focus and start hidden, so at first the client area is everything
    // inside the border until ShowScrollBars asks for a bar.
    for (QScrollBar* bar : {horzBar_, vertBar_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
    }
}

void TMvScrollWindow::SetBorderStyle(TBorderStyle style) {
    if (borderStyle_ == style) return;
    borderStyle_ = style;
    FrameChanged();
}

void TMvScrollWindow::SetCtl3D(bool ctl3D) {
    if (ctl3D_ == ctl3D) return;
    ctl3D_ = ctl3D;
    FrameChanged();
}

// The bars are placed before ClientResized runs, so the subclass sees the client size and bar
// positions that match the new frame.
void TMvScrollWindow::FrameChanged() {
    LayoutScrollBars();
    ClientResized();
    update();
}

void TMvScrollWindow::SetColor(TColor color) {
    if (color_.Set(color)) update();
}

void TMvScrollWindow::SetParentColor(bool parentColor) {
    if (color_.SetParentColor(parentColor)) update();
}

TColor TMvScrollWindow::FontColor() const { return ToTColor(palette().color(QPalette::Active, QPalette::WindowText)); }

void TMvScrollWindow::SetFontColor(TColor color) {
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, ToQColor(color));
    setPalette(colors);
}

QRect TMvScrollWindow::ClientRect() const {
    const int border = BorderSize(borderStyle_, ctl3D_);
    // isVisibleTo(this) tracks the bar's own shown state even before this widget is shown. For
    // example, a 200-wide widget with a 2-pixel border and the vertical bar shown gives 200 - 4 -
    // 16 = 180.
    const int barWidth = vertBar_->isVisibleTo(this) ? kScrollBarSize : 0;
    const int barHeight = horzBar_->isVisibleTo(this) ? kScrollBarSize : 0;
    // Clamped at 0 so a widget smaller than its border and bars yields an empty rectangle, not a
    // negative size.
    return QRect(border, border, std::max(0, width() - 2 * border - barWidth),
                 std::max(0, height() - 2 * border - barHeight));
}

QPoint TMvScrollWindow::ClientPos(const QPointF& widgetPos) const {
    return widgetPos.toPoint() - ClientRect().topLeft();
}

// Only the local position is shifted; the global position, buttons and modifiers are copied
// unchanged.
QMouseEvent TMvScrollWindow::ClientEvent(const QMouseEvent& event) const {
    return QMouseEvent(event.type(), QPointF(ClientPos(event.position())), event.globalPosition(), event.button(),
                       event.buttons(), event.modifiers());
}

void TMvScrollWindow::InvalidateClientRect(const QRect& rect) {
    // Shifted into widget coordinates and then cut to the client area, so a rectangle reaching
    // past the client edge never repaints the border or the bars.
    update(rect.translated(ClientRect().topLeft()).intersected(ClientRect()));
}

void TMvScrollWindow::RepaintClientRect(const QRect& rect) {
    repaint(rect.translated(ClientRect().topLeft()).intersected(ClientRect()));
}

bool TMvScrollWindow::ShowScrollBars(bool horizontal, bool vertical) {
    // Returns false without relaying out when both bars already have the requested visibility.
    if (horzBar_->isVisibleTo(this) == horizontal && vertBar_->isVisibleTo(this) == vertical) return false;
    horzBar_->setVisible(horizontal);
    vertBar_->setVisible(vertical);
    LayoutScrollBars();
    update();
    return true;
}

void TMvScrollWindow::LayoutScrollBars() {
    const QRect client = ClientRect();
    // QRect::right() is the last pixel inside, so the bar starts at right() + 1; a client area at
    // x 2 that is 180 wide puts the vertical bar at x 182.
    vertBar_->setGeometry(client.right() + 1, client.top(), kScrollBarSize, client.height());
    horzBar_->setGeometry(client.left(), client.bottom() + 1, client.width(), kScrollBarSize);
}

void TMvScrollWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutScrollBars();
    ClientResized();
}

void TMvScrollWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) update();
}

void TMvScrollWindow::paintEvent(QPaintEvent* event) {
    QPainter canvas(this);
    DrawBorder(canvas, Bounds(0, 0, width(), height()), borderStyle_, ctl3D_);
    const QRect client = ClientRect();
    // The square between the two bars belongs to neither bar, so it is filled only when both bars
    // are shown.
    if (horzBar_->isVisibleTo(this) && vertBar_->isVisibleTo(this))
        canvas.fillRect(client.right() + 1, client.bottom() + 1, kScrollBarSize, kScrollBarSize, ToQColor(clBtnFace));
    // When the damaged area misses the client area, only the border and the corner are painted.
    const QRect clip = event->rect().intersected(client);
    if (clip.isEmpty()) return;
    canvas.translate(client.topLeft());
    canvas.setClipRect(clip.translated(-client.topLeft()));
    canvas.setFont(font());
    canvas_ = &canvas;
    // The guard clears canvas_ however paintEvent leaves, so Canvas never returns a painter that
    // no longer exists.
    struct Reset {
        QPainter*& painter;
        ~Reset() { painter = nullptr; }
    } reset{canvas_};
    PaintClient(canvas, clip.translated(-client.topLeft()));
}

// Each mouse event reaches the virtual handler with its position already in client coordinates.
void TMvScrollWindow::mousePressEvent(QMouseEvent* event) { MouseDown(ClientEvent(*event)); }

void TMvScrollWindow::mouseReleaseEvent(QMouseEvent* event) { MouseUp(ClientEvent(*event)); }

void TMvScrollWindow::mouseMoveEvent(QMouseEvent* event) { MouseMove(ClientEvent(*event)); }

}  // namespace mv
