// The list box's answers to the mouse and the keyboard.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

#include "widgets/list_box_control.h"

namespace mv {

// The pending flag is cleared before the owner hears of the change, so each change is reported
// only once.
void TListBoxControl::NotifySelChange() {
    selectionChanged_ = false;
    SelChange();
}

void TListBoxControl::PressAt(const QPoint& clientPoint, Qt::KeyboardModifiers shift) {
    const int index = ItemFromPoint(clientPoint);
    // A press on no item changes nothing and starts no tracking.
    if (index < 0) return;
    switch (style_.selectMode) {
        case TListSelectMode::Single:
            if (index != curSel_) {
                SetCurSel(index);
                selectionChanged_ = true;
            }
            break;
        case TListSelectMode::Multiple:
            // In multiple mode a click toggles the item and leaves the anchor alone.
            items_[index].selected = !items_[index].selected;
            selectionChanged_ = true;
            break;
        case TListSelectMode::Extended:
            // Shift selects from the anchor to the item, replacing the old selection unless Ctrl
            // is also held; Ctrl alone toggles and moves the anchor; a plain click selects only
            // this item.
            if (shift & Qt::ShiftModifier) {
                if (!(shift & Qt::ControlModifier))
                    for (Entry& entry : items_) entry.selected = false;
                SelectRange(anchor_, index, true);
            } else if (shift & Qt::ControlModifier) {
                items_[index].selected = !items_[index].selected;
                anchor_ = index;
            } else {
                for (Entry& entry : items_) entry.selected = false;
                items_[index].selected = true;
                anchor_ = index;
            }
            selectionChanged_ = true;
            break;
    }
    caret_ = index;
    // Tracking lets mouseMoveEvent follow the drag; the change is reported once, on release.
    tracking_ = true;
    Invalidate();
}

// While the button is held, the selection follows the mouse; above or below
// the list it scrolls one item at a time.
void TListBoxControl::TrackTo(const QPoint& clientPoint) {
    if (items_.empty() || style_.selectMode == TListSelectMode::Multiple) return;
    int index = ItemFromPoint(clientPoint);
    if (index < 0) {
        // Above the list (or to its left with columns) the target is the item before top_; below
        // it, the one just past the visible items, for example 10 with top 4 and 6 visible. A
        // one-column point still inside the client does nothing.
        if (clientPoint.y() < 0 || (style_.multiColumn && clientPoint.x() < 0)) {
            index = std::max(0, top_ - 1);
        } else {
            index = std::min(Count() - 1, top_ + FullyVisibleCount());
            if (!style_.multiColumn && clientPoint.y() < ClientHeight()) return;
        }
    }
    if (index == caret_) return;
    EnsureVisible(index);
    if (style_.selectMode == TListSelectMode::Single) {
        SetCurSel(index);
    } else {
        // An extended drag rebuilds the range from the anchor, so dragging back shrinks it.
        for (Entry& entry : items_) entry.selected = false;
        SelectRange(anchor_, index, true);
    }
    caret_ = index;
    selectionChanged_ = true;
    Invalidate();
}

void TListBoxControl::mousePressEvent(QMouseEvent* event) {
    if (focusPolicy() & Qt::ClickFocus) setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) PressAt(ClientPos(event->position()), event->modifiers());
    TMvScrollWindow::mousePressEvent(event);
}

void TListBoxControl::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press is handled like a first one, so the selection matches the item before the
    // double click is reported.
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton) DblClick();
}

void TListBoxControl::mouseMoveEvent(QMouseEvent* event) {
    if (tracking_ && (event->buttons() & Qt::LeftButton)) TrackTo(ClientPos(event->position()));
    TMvScrollWindow::mouseMoveEvent(event);
}

void TListBoxControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        tracking_ = false;
        if (selectionChanged_) NotifySelChange();
    }
    TMvScrollWindow::mouseReleaseEvent(event);
}

void TListBoxControl::wheelEvent(QWheelEvent* event) {
    // One notch of 120 scrolls three items, or one column with several columns; a partial notch is
    // ignored.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) return;
    if (style_.multiColumn) {
        SetTopIndex(top_ - steps * PerColumn());
    } else {
        SetTopIndex(top_ - 3 * steps);
    }
    event->accept();
}

bool TListBoxControl::NavigationTarget(int key, int& target) const {
    // A page is one less than the visible count, so one item stays in view. Left and Right move by
    // a column's worth with several columns, else by one. The target is clamped into the list.
    const int page = std::max(1, FullyVisibleCount() - 1);
    const int column = style_.multiColumn ? PerColumn() : 1;
    switch (key) {
        case Qt::Key_Up:
            target = caret_ - 1;
            break;
        case Qt::Key_Down:
            target = caret_ + 1;
            break;
        case Qt::Key_Left:
            target = caret_ - column;
            break;
        case Qt::Key_Right:
            target = caret_ + column;
            break;
        case Qt::Key_PageUp:
            target = caret_ - page;
            break;
        case Qt::Key_PageDown:
            target = caret_ + page;
            break;
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = Count() - 1;
            break;
        default:
            return false;
    }
    target = std::clamp(target, 0, Count() - 1);
    return true;
}

void TListBoxControl::MoveTo(int target, Qt::KeyboardModifiers shift) {
    switch (style_.selectMode) {
        case TListSelectMode::Single:
            // With single selection a keyboard change is reported at once.
            if (target != curSel_) {
                SetCurSel(target);
                NotifySelChange();
            }
            return;
        case TListSelectMode::Multiple:
            // In multiple mode the keys move only the caret; the space toggles instead.
            SetCaretIndex(target);
            return;
        case TListSelectMode::Extended:
            if (shift & Qt::ShiftModifier) {
                if (!(shift & Qt::ControlModifier))
                    for (Entry& entry : items_) entry.selected = false;
                SelectRange(anchor_, target, true);
            } else if (shift & Qt::ControlModifier) {
                SetCaretIndex(target);
                return;
            } else {
                for (Entry& entry : items_) entry.selected = false;
                items_[target].selected = true;
                anchor_ = target;
            }
            caret_ = target;
            EnsureVisible(target);
            Invalidate();
            NotifySelChange();
            return;
    }
}

// A typed character goes to the next item starting with it, after the caret
// and round to the first; the space toggles with multiple selection.
void TListBoxControl::TypeCharacter(QChar character) {
    if (items_.empty()) return;
    if (character == QLatin1Char(' ') && style_.selectMode == TListSelectMode::Multiple) {
        items_[caret_].selected = !items_[caret_].selected;
        InvalidateItem(caret_);
        NotifySelChange();
        return;
    }
    const QString prefix(character);
    // The search starts after the caret and wraps round, checking the caret item last; with 5
    // items and caret 3 the order is 4, 0, 1, 2, 3.
    for (int step = 1; step <= Count(); ++step) {
        const int index = (caret_ + step) % Count();
        if (items_[index].text.startsWith(prefix, Qt::CaseInsensitive)) {
            // Without modifiers, in extended mode the item found becomes the only selection.
            MoveTo(index, Qt::NoModifier);
            return;
        }
    }
}

void TListBoxControl::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers();
    KeyDown(key, shift);
    // A key of 0 after KeyDown ends the handling here.
    if (key == 0) return;
    int target = 0;
    if (!items_.empty() && NavigationTarget(key, target)) {
        MoveTo(target, shift);
        return;
    }
    const QString text = event->text();
    // Control characters and keys without text are ignored, so Qt passes them on to the parent.
    if (text.isEmpty() || text.at(0) < QLatin1Char(' ')) {
        event->ignore();
        return;
    }
    QChar character = text.at(0);
    KeyPress(character);
    // A null character after KeyPress skips the search.
    if (!character.isNull()) TypeCharacter(character);
}

}  // namespace mv
