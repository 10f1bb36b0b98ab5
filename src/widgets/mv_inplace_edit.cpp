/*
 * Extends the grid's in-cell editor with a button drawn in its right margin, whose kind
 * UpdateContents asks the grid for whenever the cell changes. An ellipsis button calls the grid's
 * EditButtonClick on a full click or on Ctrl+Enter. An arrow button drops down a popup pick list
 * filled by the grid, placed below the cell or above it near the screen's bottom. Mouse handling
 * runs through three flags: pressed_ for how the button is drawn, tracking_ while a press that
 * began on the button is held, and forwarding_ once that drag slides onto the open list, after
 * which moves and the release are resent to the list.
 */
#include "widgets/mv_inplace_edit.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "widgets/qt_rect.h"
#include "widgets/speed_button.h"
#include "widgets/text_draw.h"

namespace mv {
namespace {

// A raised two-line button face; pressed, a flat one-line frame.
void ButtonFace(QPainter& canvas, const QRect& button, bool pressed) {
    TRect r = FromQRect(button);
    canvas.fillRect(button, ToQColor(clBtnFace));
    if (pressed) {
        Frame3D(canvas, r, clBtnShadow, clBtnShadow);
        return;
    }
    // Frame3D returns the rectangle inside the frame it drew, so the second frame nests inside the
    // first to give the raised two-line edge.
    r = Frame3D(canvas, r, cl3DLight, cl3DDkShadow);
    Frame3D(canvas, r, clBtnHighlight, clBtnShadow);
}

}  // namespace

// Mouse tracking lets moves with no button held reach mouseMoveEvent, which switches the cursor
// between arrow and I-beam over the button.
TMvInplaceEdit::TMvInplaceEdit(TMvDrawGrid& grid) : TInplaceEdit(grid), grid_(grid) { setMouseTracking(true); }

TMvInplaceEdit::~TMvInplaceEdit() = default;

int TMvInplaceEdit::ButtonWidth() const { return style_ == TEditStyle::esSimple ? 0 : TMvScrollWindow::kScrollBarSize; }

QRect TMvInplaceEdit::ButtonRect() const { return QRect(width() - ButtonWidth(), 0, ButtonWidth(), height()); }

bool TMvInplaceEdit::OverButton(const QPoint& point) const {
    return style_ != TEditStyle::esSimple && ButtonRect().contains(point);
}

void TMvInplaceEdit::UpdateContents() {
    style_ = grid_.GetEditStyle(grid_.Col(), grid_.Row());
    alignment_ = grid_.GetEditAlign(grid_.Col(), grid_.Row());
    setAlignment(QtAlignment(alignment_) | Qt::AlignVCenter);
    // The right text margin equals the button width, so text never runs under the button; a plain
    // cell gets 0.
    setTextMargins(0, 0, ButtonWidth(), 0);
    // The pick list is made on the first pick-list cell and kept afterwards; a release on it
    // closes it, accepting only when the release fell inside.
    if (style_ == TEditStyle::esPickList && !pickList_) {
        pickList_ = std::make_unique<TPopupListbox>();
        pickList_->OnMouseRelease = [this](bool inside) { CloseUp(inside); };
    }
    TInplaceEdit::UpdateContents();
    update();
}

void TMvInplaceEdit::SetPressed(bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    update(ButtonRect());
}

void TMvInplaceEdit::paintEvent(QPaintEvent* event) {
    TInplaceEdit::paintEvent(event);
    if (style_ == TEditStyle::esSimple) return;
    QPainter canvas(this);
    if (style_ == TEditStyle::esEllipsis) {
        PaintEllipsis(canvas, ButtonRect());
    } else {
        PaintArrow(canvas, ButtonRect());
    }
}

// Three 2 x 2 dots, their gap shrinking with the button.
void TMvInplaceEdit::PaintEllipsis(QPainter& canvas, const QRect& button) const {
    ButtonFace(canvas, button, pressed_);
    // A 16-pixel button gives (16 - 12) / 2 = 2; wider buttons stop at 3 and narrow ones at 1.
    const int gap = std::clamp((button.width() - 12) / 2, 1, 3);
    // Centres the 6 pixels of dots plus two gaps: width 16, gap 2 gives left + (16 - 6 - 4) / 2 =
    // left + 3, one more while pressed.
    const int x = button.left() + (button.width() - 6 - 2 * gap) / 2 + (pressed_ ? 1 : 0);
    const int y = (height() - 2) / 2;
    for (int dot = 0; dot < 3; ++dot) canvas.fillRect(x + dot * (2 + gap), y, 2, 2, Qt::black);
}

// A down-pointing triangle; grey and embossed while there is no list.
void TMvInplaceEdit::PaintArrow(QPainter& canvas, const QRect& button) const {
    ButtonFace(canvas, button, pressed_);
    const int shift = pressed_ ? 1 : 0;
    const int left = button.left() + (button.width() - 7) / 2 + shift;
    const int top = button.top() + (button.height() - 4) / 2 + shift;
    const auto triangle = [&](int dx, int dy, TColor color) {
        // Each row is two pixels narrower and one further right, widths 7, 5, 3, 1, which forms
        // the point.
        for (int row = 0; row < 4; ++row)
            canvas.fillRect(left + dx + row, top + dy + row, 7 - 2 * row, 1, ToQColor(color));
    };
    if (pickList_) {
        triangle(0, 0, clBlack);
    } else {
        // The white copy one pixel down and right, under the grey one, gives the embossed look.
        triangle(1, 1, clBtnHighlight);
        triangle(0, 0, clBtnShadow);
    }
}

void TMvInplaceEdit::DropDown() {
    if (!pickList_ || ListVisible()) return;
    QStringList items;
    grid_.GetPickList(grid_.Col(), grid_.Row(), items);
    pickList_->setFont(font());
    pickList_->SetColor(grid_.Color());
    pickList_->Items().Assign(items);
    const int count = pickList_->Items().Count();
    int listWidth = width();
    // Only a list longer than kDropDownRows gets a scroll bar, so only then is it widened to the
    // widest item plus the bar, never below the editor's width.
    if (count > kDropDownRows) {
        const QFontMetrics metrics(font());
        int widest = 0;
        for (const QString& item : items) widest = std::max(widest, metrics.horizontalAdvance(item));
        listWidth = std::max(listWidth, widest + TMvScrollWindow::kScrollBarSize);
    }
    // Shows at most kDropDownRows rows plus 4 pixels; 20 items of height 16 give 8 * 16 + 4 = 132.
    const int listHeight = std::min(count, kDropDownRows) * pickList_->ItemHeight() + 4;
    // Preselects the item equal to the current text regardless of case; no match passes -1.
    pickList_->SetItemIndex(pickList_->Items().IndexOf(text()));
    QPoint at = mapToGlobal(QPoint(0, height()));
    const QScreen* display = screen();
    // QRect's bottom() is the last pixel row, hence the + 1; a list that would pass the free
    // screen area opens upward, its bottom meeting the editor's top.
    if (display && at.y() + listHeight > display->availableGeometry().bottom() + 1)
        at.setY(mapToGlobal(QPoint(0, 0)).y() - listHeight);
    pickList_->setGeometry(QRect(at, QSize(listWidth, listHeight)));
    pickList_->show();
    update(ButtonRect());
}

void TMvInplaceEdit::CloseUp(bool accept) {
    if (!ListVisible()) return;
    pickList_->hide();
    // Clearing forwarding_ here means a release that follows a close by key goes to the editor,
    // not to the hidden list.
    forwarding_ = false;
    const int index = pickList_->ItemIndex();
    // The chosen item is written only when accepting, with a selection and with the grid allowing
    // edits; the new text is then selected whole.
    if (accept && index >= 0 && grid_.CanEditModify()) {
        setText(pickList_->Items().Get(index));
        selectAll();
    }
    update(ButtonRect());
}

void TMvInplaceEdit::Forward(const QMouseEvent& event, QEvent::Type type) {
    const QPoint at = pickList_->mapFromGlobal(event.globalPosition().toPoint());
    // The list gets a left-button event at the same screen point in its own coordinates; the
    // release reports no buttons still held, press and move report the left one.
    QMouseEvent forwarded(type, QPointF(at), event.globalPosition(), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, event.modifiers());
    QCoreApplication::sendEvent(pickList_.get(), &forwarded);
}

void TMvInplaceEdit::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && OverButton(point)) {
        // A second press on the button while the list is open only closes it, choosing nothing.
        if (ListVisible()) {
            CloseUp(false);
            return;
        }
        tracking_ = true;
        SetPressed(true);
        if (style_ == TEditStyle::esPickList) DropDown();
        return;
    }
    // Any press away from the button cancels an open list before the normal editing press.
    CloseUp(false);
    TInplaceEdit::mousePressEvent(event);
}

void TMvInplaceEdit::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    setCursor(OverButton(point) ? Qt::ArrowCursor : Qt::IBeamCursor);
    if (forwarding_) {
        Forward(*event, QEvent::MouseMove);
        return;
    }
    if (tracking_) {
        // Dragged from the arrow onto the open list: the list takes the press.
        if (ListVisible() && pickList_->geometry().contains(event->globalPosition().toPoint())) {
            tracking_ = false;
            SetPressed(false);
            forwarding_ = true;
            Forward(*event, QEvent::MouseButtonPress);
            return;
        }
        // While tracking, the button looks pressed only while the pointer stays over it.
        SetPressed(OverButton(point));
        return;
    }
    TInplaceEdit::mouseMoveEvent(event);
}

void TMvInplaceEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (forwarding_) {
        forwarding_ = false;
        Forward(*event, QEvent::MouseButtonRelease);
        return;
    }
    if (tracking_ && event->button() == Qt::LeftButton) {
        tracking_ = false;
        // A click counts only when the pointer is released over the still-pressed button;
        // releasing elsewhere cancels it.
        const bool click = pressed_ && OverButton(event->position().toPoint());
        SetPressed(false);
        // Only the ellipsis fires here; the arrow already dropped its list on the press.
        if (click && style_ == TEditStyle::esEllipsis) grid_.EditButtonClick();
        return;
    }
    TInplaceEdit::mouseReleaseEvent(event);
}

void TMvInplaceEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (OverButton(event->position().toPoint())) return;
    TInplaceEdit::mouseDoubleClickEvent(event);
}

void TMvInplaceEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (style_ == TEditStyle::esEllipsis && enter && (shift & Qt::ControlModifier)) {
        grid_.EditButtonClick();
        return;
    }
    if (style_ == TEditStyle::esPickList) {
        // Alt+Up or Alt+Down toggles the list, accepting the choice when it closes.
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && (shift & Qt::AltModifier)) {
            if (ListVisible()) {
                CloseUp(true);
            } else {
                DropDown();
            }
            return;
        }
        if (ListVisible()) {
            // While the list shows, Enter accepts and Esc cancels; any other key, and Enter or Esc
            // with Alt, is sent to the list instead.
            if ((enter || key == Qt::Key_Escape) && !(shift & Qt::AltModifier)) {
                CloseUp(enter);
            } else {
                QCoreApplication::sendEvent(pickList_.get(), event);
            }
            return;
        }
    }
    TInplaceEdit::keyPressEvent(event);
}

void TMvInplaceEdit::focusOutEvent(QFocusEvent* event) {
    // Losing focus cancels the list and any button drag, so no pressed look is left behind.
    CloseUp(false);
    tracking_ = false;
    SetPressed(false);
    TInplaceEdit::focusOutEvent(event);
}

}  // namespace mv
