/*
 * Drives a splitter bar's drag: a press decides from the two controls' alignments which size can
 * change, and the drag begins only if that size is on the bar's own side. During the drag an
 * application-wide event filter swallows tooltips and catches Esc. A SizingLineOverlay over the
 * whole window shows a XOR line that follows the mouse, held within TopLeftLimit and
 * BottomRightLimit of the parent's edges. Release asks Changing for permission, always ends the
 * drag first, and then resizes the chosen control and fires Changed. Hiding the bar or pressing
 * Esc ends the drag with no change. `active_` guards every step, and SetNoDrop pushes and pops the
 * override cursor in pairs.
 */
#include "widgets/splitter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace mv {

// Lies over the whole window during a drag and inverts the pixels under the
// sizing line, so the line shows on any background and over every control.
class SizingLineOverlay : public QWidget {
public:
    explicit SizingLineOverlay(QWidget* window) : QWidget(window) {
        // Mouse events pass through the overlay, so the controls beneath and the bar itself keep
        // receiving them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(window->rect());
        raise();
        show();
    }

    // Both the old and the new rectangle are repainted, so the previous line disappears when the
    // line moves.
    void SetLine(const QRect& line) {
        update(line_);
        line_ = line;
        update(line_);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (line_.isEmpty()) return;
        QPainter canvas(this);
        // XOR with white inverts the pixels, which keeps the line visible over any colour.
        canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        canvas.fillRect(line_, Qt::white);
    }

private:
    QRect line_;
};

namespace {

bool IsEscape(QEvent* event) {
    return (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
           static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
}

}  // namespace

TMvSplitter::TMvSplitter(QWidget* parent) : TCustomPanel(parent) {
    resize(185, 3);
    UpdateCursor();
}

TMvSplitter::~TMvSplitter() {
    // Cleanup is needed only for a drag still in progress: the forbidden cursor is popped, the
    // overlay is deleted and the filter is removed.
    if (!active_) return;
    SetNoDrop(false);
    delete line_;
    qApp->removeEventFilter(this);
}

const QWidget* TMvSplitter::SizingLine() const { return line_.data(); }

void TMvSplitter::SetControlFirst(QWidget* control) { SetControl(controlFirst_, control); }
void TMvSplitter::SetControlSecond(QWidget* control) { SetControl(controlSecond_, control); }

void TMvSplitter::SetControl(QPointer<QWidget>& field, QWidget* control) {
    if (field == control) return;
    // The bar itself and top-level windows are stored as null. Setting the same control again
    // returns early, without refreshing the cursor.
    field = control == this || (control && control->isWindow()) ? nullptr : control;
    UpdateCursor();
}

void TMvSplitter::SetAlign(TAlign align) {
    const TAlign current = Align();
    const bool atEdge = current != TAlign::alNone && current != TAlign::alClient;
    // The bar is made 3 pixels thick only when it moves from no alignment or client alignment to
    // an edge. A bar moved from one edge to another keeps its size.
    if (!atEdge) {
        if (align == TAlign::alTop || align == TAlign::alBottom) resize(width(), 3);
        if (align == TAlign::alLeft || align == TAlign::alRight) resize(3, height());
    }
    mv::SetAlign(this, align);
    // The adjacent control is picked only when neither control has been set.
    if (!controlFirst_ && !controlSecond_) SetControlFirst(AdjacentControl());
    UpdateCursor();
}

// The first control of the parent that holds the point just outside the docked side.
QWidget* TMvSplitter::AdjacentControl() const {
    QWidget* parent = parentWidget();
    if (!parent) return nullptr;
    // A point one pixel past the docked side. Example: a bar docked at the top with y = 100 tests
    // the point (x, 99).
    QPoint outside;
    switch (Align()) {
        case TAlign::alTop:
            outside = QPoint(x(), y() - 1);
            break;
        case TAlign::alBottom:
            outside = QPoint(x(), y() + height());
            break;
        case TAlign::alLeft:
            outside = QPoint(x() - 1, y());
            break;
        case TAlign::alRight:
            outside = QPoint(x() + width(), y());
            break;
        default:
            return nullptr;
    }
    // The first child in the parent's child order wins when several children cover the point.
    for (QObject* child : parent->children()) {
        if (child == this || !child->isWidgetType()) continue;
        auto* control = static_cast<QWidget*>(child);
        if (!control->isWindow() && control->geometry().contains(outside)) return control;
    }
    return nullptr;
}

TSplitKind TMvSplitter::SplitKind() const {
    // The checks go from top to bottom. Example: first control alTop with second control alClient
    // gives FirstHeight, but the bar must also be aligned alTop, or the result is None.
    if (!controlFirst_ || !parentWidget()) return TSplitKind::None;
    const TAlign first = AlignOf(controlFirst_);
    const TAlign second = controlSecond_ ? AlignOf(controlSecond_) : TAlign::alNone;
    const bool secondFree = !controlSecond_ || second == TAlign::alClient;
    TSplitKind kind = TSplitKind::None;
    TAlign resized = TAlign::alNone;
    if ((first == TAlign::alTop || first == TAlign::alBottom) && secondFree) {
        kind = TSplitKind::FirstHeight;
        resized = first;
    } else if (first == TAlign::alClient && controlSecond_ && (second == TAlign::alBottom || second == TAlign::alTop)) {
        kind = TSplitKind::SecondHeight;
        resized = second;
    } else if ((first == TAlign::alLeft || first == TAlign::alRight) && secondFree) {
        kind = TSplitKind::FirstWidth;
        resized = first;
    } else if (first == TAlign::alClient && controlSecond_ && (second == TAlign::alRight || second == TAlign::alLeft)) {
        kind = TSplitKind::SecondWidth;
        resized = second;
    }
    // The bar must lie on the same side as the control it resizes.
    return resized == Align() ? kind : TSplitKind::None;
}

bool TMvSplitter::SplitsHeight() const { return kind_ == TSplitKind::FirstHeight || kind_ == TSplitKind::SecondHeight; }

// Any kind other than the two First kinds picks the second control, including None. Callers use it
// only after a drag has begun, when kind_ is never None.
QWidget* TMvSplitter::ResizedControl() const {
    return kind_ == TSplitKind::FirstHeight || kind_ == TSplitKind::FirstWidth ? controlFirst_.data()
                                                                               : controlSecond_.data();
}

void TMvSplitter::UpdateCursor() {
    switch (SplitKind()) {
        case TSplitKind::FirstHeight:
        case TSplitKind::SecondHeight:
            setCursor(Qt::SplitVCursor);
            break;
        case TSplitKind::FirstWidth:
        case TSplitKind::SecondWidth:
            setCursor(Qt::SplitHCursor);
            break;
        case TSplitKind::None:
            unsetCursor();
            break;
    }
}

void TMvSplitter::mousePressEvent(QMouseEvent* event) {
    TCustomPanel::mousePressEvent(event);
    // Pressing again during a drag does nothing. The split kind is computed again at each press,
    // so alignments changed since the last drag are taken into account.
    if (event->button() != Qt::LeftButton || active_) return;
    kind_ = SplitKind();
    UpdateCursor();
    if (kind_ == TSplitKind::None) return;
    active_ = true;
    // Keys of the window reach the bar first (Esc gives up) and no hints show.
    qApp->installEventFilter(this);
    QToolTip::hideText();
    hitPoint_ = event->position().toPoint();
    StartLine();
}

void TMvSplitter::StartLine() {
    const QWidget* parent = parentWidget();
    // The limit rectangle is the parent's area inset by the two limits, moved into the bar's
    // coordinates. Example: a 400×300 parent with the bar at (0,150) gives left 20, top -130,
    // right 380, bottom 130.
    limit_ = OffsetRect(
        Rect(TopLeftLimit, TopLeftLimit, parent->width() - BottomRightLimit, parent->height() - BottomRightLimit), -x(),
        -y());
    const int thickness = SplitsHeight() ? height() : width();
    // Example: a 3-pixel bar draws a 2-pixel line, and a 7-pixel bar draws a 5-pixel line.
    lineWidth_ = thickness <= 3 ? 2 : thickness - 2;
    line_ = new SizingLineOverlay(window());
    linePoint_ = QPoint();
    // linePoint_ is reset and the line is drawn with `fresh` set, so the first call always draws,
    // starting from the bar's centre.
    ShowLine(QPoint(width() / 2, height() / 2), true);
}

void TMvSplitter::ShowLine(QPoint point, bool fresh) {
    const bool vertical = SplitsHeight();
    // Only the coordinate across the split counts. The line always runs from the bar's own start
    // to its far edge, and its screen position is kept inside the parent.
    point = vertical ? QPoint(0, point.y()) : QPoint(point.x(), 0);
    const QWidget* parent = parentWidget();
    const QPoint origin = parent->mapToGlobal(QPoint(0, 0));
    QPoint screen = mapToGlobal(point);
    screen.setX(std::clamp(screen.x(), origin.x(), origin.x() + std::max(0, parent->width() - 1)));
    screen.setY(std::clamp(screen.y(), origin.y(), origin.y() + std::max(0, parent->height() - 1)));
    // If the position across the split has not changed, nothing is redrawn.
    if (!fresh && (vertical ? screen.y() == linePoint_.y() : screen.x() == linePoint_.x())) return;
    linePoint_ = screen;
    const QPoint from = line_->mapFromGlobal(screen);
    const QPoint barEnd = line_->mapFromGlobal(mapToGlobal(QPoint(width(), height())));
    const int half = lineWidth_ / 2;
    line_->SetLine(vertical ? QRect(from.x(), from.y() - half, barEnd.x() - from.x(), lineWidth_)
                            : QRect(from.x() - half, from.y(), lineWidth_, barEnd.y() - from.y()));
}

void TMvSplitter::EndLine() {
    delete line_;
    SetNoDrop(false);
}

QPoint TMvSplitter::LimitPosition(QPoint point) const {
    int x = point.x();
    int y = point.y();
    // Each axis is clamped so the bar's would-be edge, the mouse minus hitPoint_, stays within
    // limit_. Example: with top -130, hitPoint_.y 1 and mouse y -200, the result is y = -129.
    if (x - hitPoint_.x() < limit_.Left)
        x = limit_.Left + hitPoint_.x();
    else if (x - hitPoint_.x() + width() > limit_.Right)
        x = limit_.Right - width() + hitPoint_.x();
    if (y - hitPoint_.y() < limit_.Top)
        y = limit_.Top + hitPoint_.y();
    else if (y - hitPoint_.y() + height() > limit_.Bottom)
        y = limit_.Bottom - height() + hitPoint_.y();
    return QPoint(x, y);
}

void TMvSplitter::SetNoDrop(bool noDrop) {
    if (noDrop_ == noDrop) return;
    noDrop_ = noDrop;
    // The guard keeps each pushed override cursor matched by exactly one restore.
    noDrop ? QApplication::setOverrideCursor(Qt::ForbiddenCursor) : QApplication::restoreOverrideCursor();
}

void TMvSplitter::mouseMoveEvent(QMouseEvent* event) {
    TCustomPanel::mouseMoveEvent(event);
    if (!active_) return;
    const QPoint mouse = event->position().toPoint();
    const QPoint limited = LimitPosition(mouse);
    // The forbidden cursor shows only while clamping moves the mouse along the axis being split.
    SetNoDrop(SplitsHeight() ? limited.y() != mouse.y() : limited.x() != mouse.x());
    ShowLine(QPoint(limited.x() - hitPoint_.x() + width() / 2, limited.y() - hitPoint_.y() + height() / 2), false);
}

void TMvSplitter::mouseReleaseEvent(QMouseEvent* event) {
    TCustomPanel::mouseReleaseEvent(event);
    // The raw release point is passed on. Changing receives it unclamped, and ResizeControl clamps
    // it again through LimitPosition.
    if (event->button() == Qt::LeftButton) StopSizing(true, event->position().toPoint());
}

void TMvSplitter::hideEvent(QHideEvent* event) {
    TCustomPanel::hideEvent(event);
    // Hiding the bar during a drag ends it without resizing anything.
    StopSizing(false, QPoint());
}

void TMvSplitter::StopSizing(bool apply, QPoint release) {
    if (!active_) return;
    const auto endDrag = [this] {
        EndLine();
        active_ = false;
        qApp->removeEventFilter(this);
    };
    // The drag always ends before resizing, so the overlay and the filter are gone even when
    // Changing refuses or throws. A throw is passed on to the caller after the cleanup.
    bool allowed = apply;
    try {
        if (apply) Changing(release.x(), release.y(), allowed);
    } catch (...) {
        endDrag();
        throw;
    }
    endDrag();
    if (!allowed) return;
    ResizeControl(release);
    Changed();
}

void TMvSplitter::ResizeControl(QPoint release) {
    QWidget* target = ResizedControl();
    QWidget* parent = parentWidget();
    if (!target || !parent) return;
    const QPoint position = LimitPosition(release);
    const auto either = [this](TAlign align) {
        return (controlFirst_ && AlignOf(controlFirst_) == align) ||
               (controlSecond_ && AlignOf(controlSecond_) == align);
    };
    // Towards the right or bottom edge a docked control grows when the bar moves back.
    const int sx = either(TAlign::alRight) ? -1 : 1;
    const int sy = either(TAlign::alBottom) ? -1 : 1;
    // The new size is at least 1 pixel. A size that reaches the room left beside the bar becomes
    // room - 3. Example: a 300-pixel parent with a 3-pixel bar has room 297, so a size of 297 or
    // more becomes 294.
    const auto newSize = [](int size, int room) {
        size = std::max(1, size);
        return std::max(1, size >= room ? room - 3 : size);
    };
    // The suspension object is held for the whole resize and ends when the function returns.
    TAlignSuspension hold(parent);
    if (SplitsHeight()) {
        const int size = target->height() + sy * (position.y() - hitPoint_.y());
        target->resize(target->width(), newSize(size, parent->height() - height()));
    } else {
        const int size = target->width() + sx * (position.x() - hitPoint_.x());
        target->resize(newSize(size, parent->width() - width()), target->height());
    }
}

bool TMvSplitter::eventFilter(QObject* watched, QEvent* event) {
    if (!active_) return false;
    // Tooltips are swallowed everywhere while a drag is in progress.
    if (event->type() == QEvent::ToolTip) return true;
    if (IsEscape(event) && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == window()) {
        // Taken here, so the window does not also close on Esc.
        event->accept();
        // Esc arrives first as ShortcutOverride and then as KeyPress. Only the KeyPress cancels
        // the drag, so the cancel happens once, while both are taken.
        if (event->type() == QEvent::KeyPress) StopSizing(false, QPoint());
        return true;
    }
    return false;
}

}  // namespace mv
