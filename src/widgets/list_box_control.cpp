/*
 * Keeps the items of the plain list box in a vector of entries (text, data word, owned object,
 * selection flag, per-item height), together with the indexes curSel_, caret_, anchor_ and top_,
 * which each editing method shifts so they keep naming the same items. Layout is built on
 * PerColumn, FullyVisibleCount and MaxTop, and GetItemRect, EnsureVisible and the scroll-bar code
 * all rest on them. UpdateScrollBars decides which bars show and clamps top_ and hpos_.
 * SyncScrollBars then copies that state into the bars with syncingBars_ set, so ScrollBarMoved
 * ignores the echo. Painting asks the owner to draw each visible item through DrawItemMessage.
 */
#include "widgets/list_box_control.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "widgets/qt_rect.h"

namespace mv {
namespace {

// One case-insensitive order serves both the sort done when sorting is switched on and AddString's
// search for its place, so the two always agree.
bool TextLess(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }

}  // namespace

TListBoxControl::TListBoxControl(QWidget* parent) : TMvScrollWindow(parent) {
    setFocusPolicy(Qt::StrongFocus);
    itemHeight_ = QFontMetrics(font()).height();
    connect(&VertBar(), &QScrollBar::valueChanged, this, [this] { ScrollBarMoved(); });
    connect(&HorzBar(), &QScrollBar::valueChanged, this, [this] { ScrollBarMoved(); });
}

TListBoxControl::~TListBoxControl() = default;

void TListBoxControl::SetCreateStyle(const TListBoxCreateStyle& style) {
    // Only a switch from unsorted to sorted reorders the items; stable_sort keeps equal texts in
    // their current order.
    const bool sortNow = style.sorted && !style_.sorted;
    style_ = style;
    ClearSelection();
    if (sortNow)
        std::stable_sort(items_.begin(), items_.end(),
                         [](const Entry& a, const Entry& b) { return TextLess(a.text, b.text); });
    // Owner-drawn fixed lists keep the height given through SetLineHeight, while standard lists
    // take it from the font again; per-item heights are asked afresh for every item, never below
    // 1.
    if (style_.drawKind == TListDrawKind::Standard) itemHeight_ = QFontMetrics(font()).height();
    if (style_.drawKind == TListDrawKind::OwnerDrawVariable)
        for (int i = 0; i < Count(); ++i) items_[i].height = std::max(1, MeasureItemMessage(i));
    // The layout may have changed completely, so scrolling restarts at the top-left before
    // integral height and the bars are recomputed.
    top_ = 0;
    hpos_ = 0;
    AdjustIntegralHeight();
    UpdateScrollBars();
    Invalidate();
}

void TListBoxControl::SetItemText(int index, const QString& text) {
    items_[index].text = text;
    InvalidateItem(index);
}

int TListBoxControl::AddString(const QString& text) {
    if (!style_.sorted) return Insert(Count(), text);
    // upper_bound puts the new text after every equal text; for example, adding "b" to a, B, c
    // gives index 2, after "B".
    const auto at = std::upper_bound(items_.begin(), items_.end(), text,
                                     [](const QString& t, const Entry& e) { return TextLess(t, e.text); });
    return Insert(static_cast<int>(at - items_.begin()), text);
}

int TListBoxControl::InsertString(int index, const QString& text) {
    return Insert(index < 0 || index > Count() ? Count() : index, text);
}

int TListBoxControl::Insert(int index, const QString& text) {
    Entry entry;
    entry.text = text;
    items_.insert(items_.begin() + index, std::move(entry));
    ItemInserted(index);
    return index;
}

void TListBoxControl::ItemInserted(int index) {
    // Indexes at or after the insertion point move down one to keep naming the same item. caret_
    // and anchor_ are 0 even in an empty list, so the first insertion leaves them at 0.
    if (curSel_ >= index) ++curSel_;
    if (Count() > 1 && caret_ >= index) ++caret_;
    if (Count() > 1 && anchor_ >= index) ++anchor_;
    if (style_.drawKind == TListDrawKind::OwnerDrawVariable)
        items_[index].height = std::max(1, MeasureItemMessage(index));
    UpdateScrollBars();
    Invalidate();
}

void TListBoxControl::DeleteString(int index) {
    items_.erase(items_.begin() + index);
    // A deleted selection is dropped and later indexes move up. caret_ and anchor_ are clamped to
    // the new last item (0 when empty), and top_ to the new maximum.
    if (curSel_ == index) curSel_ = -1;
    if (curSel_ > index) --curSel_;
    const int last = std::max(0, Count() - 1);
    if (caret_ > index) --caret_;
    if (anchor_ > index) --anchor_;
    caret_ = std::min(caret_, last);
    anchor_ = std::min(anchor_, last);
    top_ = std::min(top_, MaxTop());
    UpdateScrollBars();
    Invalidate();
}

void TListBoxControl::ResetContent() {
    items_.clear();
    curSel_ = -1;
    caret_ = anchor_ = top_ = 0;
    UpdateScrollBars();
    Invalidate();
}

void TListBoxControl::MoveItem(int from, int to) {
    if (from == to) return;
    // The entry is erased before it is reinserted, so `to` counts positions after the removal.
    // Example: moving 1 to 3 in A,B,C,D gives A,C,D,B, and a curSel_ of 2 (C) becomes 1.
    Entry entry = std::move(items_[from]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(entry));
    if (curSel_ == from) {
        curSel_ = to;
    } else if (curSel_ > from && curSel_ <= to) {
        --curSel_;
    } else if (curSel_ >= to && curSel_ < from) {
        ++curSel_;
    }
    Invalidate();
}

void TListBoxControl::ExchangeItems(int first, int second) {
    // Data, object, selection flag and height travel with the texts, and a single selection
    // follows its item.
    std::swap(items_[first], items_[second]);
    if (curSel_ == first) {
        curSel_ = second;
    } else if (curSel_ == second) {
        curSel_ = first;
    }
    Invalidate();
}

void TListBoxControl::SetItemObject(int index, std::unique_ptr<TListItemObject> object) {
    items_[index].object = std::move(object);
}

void TListBoxControl::ClearSelection() {
    for (Entry& entry : items_) entry.selected = false;
    curSel_ = -1;
}

void TListBoxControl::SetCurSel(int index) {
    // Does nothing with multiple or extended selection. An index outside the list becomes -1, so
    // the selection is cleared; caret and anchor follow only a real item.
    if (MultiSelect()) return;
    if (!ValidIndex(index)) index = -1;
    if (index == curSel_) return;
    curSel_ = index;
    if (index >= 0) {
        caret_ = anchor_ = index;
        EnsureVisible(index);
    }
    Invalidate();
}

bool TListBoxControl::GetSel(int index) const {
    if (!ValidIndex(index)) return false;
    return MultiSelect() ? items_[index].selected : index == curSel_;
}

void TListBoxControl::SetSel(int index, bool selected) {
    if (!MultiSelect()) return;
    // Index -1 sets or clears every item at once.
    if (index == -1) {
        for (Entry& entry : items_) entry.selected = selected;
    } else if (ValidIndex(index)) {
        items_[index].selected = selected;
    }
    Invalidate();
}

void TListBoxControl::SelectRange(int from, int to, bool selected) {
    // Either order is accepted and the range is clipped to the list; callers repaint.
    if (from > to) std::swap(from, to);
    for (int i = std::max(from, 0); i <= to && i < Count(); ++i) items_[i].selected = selected;
}

int TListBoxControl::SelCount() const {
    if (!MultiSelect()) return -1;
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const Entry& e) { return e.selected; }));
}

void TListBoxControl::SetCaretIndex(int index) {
    if (!ValidIndex(index) || index == caret_) return;
    caret_ = index;
    EnsureVisible(index);
    Invalidate();
}

void TListBoxControl::SetTopIndex(int index) {
    // With several columns the top is snapped to a column start; for example, with 5 per column,
    // 12 becomes 10.
    index = std::clamp(index, 0, MaxTop());
    if (style_.multiColumn) index -= index % PerColumn();
    if (index == top_) return;
    top_ = index;
    SyncScrollBars();
    Invalidate();
}

int TListBoxControl::LineHeight(int index) const {
    // An index outside the list falls back to the fixed height, which lets GetItemRect lay out
    // rows past the end.
    if (style_.drawKind == TListDrawKind::OwnerDrawVariable && ValidIndex(index)) return items_[index].height;
    return itemHeight_;
}

void TListBoxControl::SetLineHeight(int height) {
    // A new height changes how many rows fit, so top_ is re-clamped before the bars are
    // recomputed.
    if (height < 1 || height == itemHeight_) return;
    itemHeight_ = height;
    AdjustIntegralHeight();
    top_ = std::min(top_, MaxTop());
    UpdateScrollBars();
    Invalidate();
}

void TListBoxControl::SetColumnWidth(int width) {
    // A width of at least 1 keeps the layout's divisions by columnWidth_ from dividing by zero.
    width = std::max(width, 1);
    if (width == columnWidth_) return;
    columnWidth_ = width;
    UpdateScrollBars();
    Invalidate();
}

void TListBoxControl::SetHorizontalExtent(int extent) {
    extent = std::max(extent, 0);
    if (extent == extent_) return;
    extent_ = extent;
    UpdateScrollBars();
    Invalidate();
}

void TListBoxControl::ScrollToLeft() {
    // With several columns the list scrolls sideways by columns, so the left edge is top index 0;
    // one column scrolls by pixels instead.
    if (style_.multiColumn) {
        SetTopIndex(0);
        return;
    }
    if (hpos_ == 0) return;
    hpos_ = 0;
    SyncScrollBars();
    Invalidate();
}

// Whole rows that fit in the client height, at least 1; for example, 100 pixels at 16 per item
// gives 6.
int TListBoxControl::PerColumn() const { return std::max(1, ClientHeight() / std::max(1, itemHeight_)); }

int TListBoxControl::FullyVisibleCount() const {
    // With several columns this is rows times the number of whole columns that fit; with per-item
    // heights it counts items from top_ while their summed heights still fit, at least 1.
    if (style_.multiColumn) return PerColumn() * std::max(1, ClientWidth() / columnWidth_);
    if (style_.drawKind != TListDrawKind::OwnerDrawVariable) return PerColumn();
    int used = 0;
    int count = 0;
    for (int i = top_; i < Count() && used + items_[i].height <= ClientHeight(); ++i, ++count) used += items_[i].height;
    return std::max(1, count);
}

int TListBoxControl::MaxTop() const {
    if (style_.multiColumn) {
        const int per = PerColumn();
        // Example: 23 items at 5 per column make 5 columns; with 2 visible the top can reach
        // (5-2)*5 = 15.
        const int columns = (Count() + per - 1) / per;
        return std::max(0, columns - std::max(1, ClientWidth() / columnWidth_)) * per;
    }
    if (style_.drawKind != TListDrawKind::OwnerDrawVariable) return std::max(0, Count() - PerColumn());
    // With per-item heights the code walks back from the end while the items still fit, and the
    // result is capped at the last index, so an empty list gives 0.
    int used = 0;
    int top = Count();
    while (top > 0 && used + items_[top - 1].height <= ClientHeight()) used += items_[--top].height;
    return std::min(top, std::max(0, Count() - 1));
}

void TListBoxControl::EnsureVisible(int index) {
    if (!ValidIndex(index)) return;
    if (index < top_) {
        SetTopIndex(index);
        return;
    }
    // With per-item heights the top advances one item at a time until the item's bottom fits, and
    // it stops early once SetTopIndex can no longer move (top_ at MaxTop).
    if (style_.drawKind == TListDrawKind::OwnerDrawVariable && !style_.multiColumn) {
        int top = top_;
        // QRect::bottom() is inclusive, hence the +1 to get the height spanned.
        while (top < index && GetItemRect(index).bottom() + 1 - GetItemRect(top).top() > ClientHeight()) {
            SetTopIndex(++top);
            if (top_ != top) break;
        }
        return;
    }
    const int visible = FullyVisibleCount();
    if (index >= top_ + visible) {
        const int per = style_.multiColumn ? PerColumn() : 1;
        // The item becomes the last fully visible row, or its column the last visible one; for
        // example, with 6 rows, index 10 gives top 5.
        SetTopIndex((index / per) * per - visible + per);
    }
}

QRect TListBoxControl::GetItemRect(int index) const {
    if (style_.multiColumn) {
        const int per = PerColumn();
        const int offset = index - top_;
        // Negative offsets round towards minus infinity, so items above top_ fall into columns to
        // the left; with 5 per column, offset -1 is column -1, row 4.
        const int column = offset >= 0 ? offset / per : -((-offset + per - 1) / per);
        const int row = offset - column * per;
        return QRect(column * columnWidth_, row * itemHeight_, columnWidth_, itemHeight_);
    }
    // A single column is as wide as the client or the extent, whichever is larger, and shifted
    // left by hpos_; y is negative for items above top_.
    const int width = std::max(ClientWidth(), extent_);
    int y = 0;
    if (style_.drawKind == TListDrawKind::OwnerDrawVariable) {
        for (int i = top_; i < index && i < Count(); ++i) y += items_[i].height;
        for (int i = index; i < top_; ++i) y -= ValidIndex(i) ? items_[i].height : itemHeight_;
    } else {
        y = (index - top_) * itemHeight_;
    }
    return QRect(-hpos_, y, width, LineHeight(index));
}

int TListBoxControl::ItemFromPoint(const QPoint& clientPoint) const {
    // The scan starts at top_ and stops past the visible edge, so only visible items inside the
    // client can be hit.
    if (!QRect(0, 0, ClientWidth(), ClientHeight()).contains(clientPoint)) return -1;
    for (int i = top_; i < Count(); ++i) {
        const QRect rect = GetItemRect(i);
        if (rect.contains(clientPoint)) return i;
        if (style_.multiColumn ? rect.left() >= ClientWidth() : rect.top() >= ClientHeight()) break;
    }
    return -1;
}

void TListBoxControl::UpdateScrollBars() {
    // Showing one bar shrinks the client, which can make the other bar necessary, so the decision
    // runs a second time; the loop ends as soon as ShowScrollBars reports false.
    for (int pass = 0; pass < 2; ++pass) {
        bool horizontal = false;
        bool vertical = false;
        if (style_.multiColumn) {
            horizontal = MaxTop() > 0 || top_ > 0;
        } else {
            vertical = MaxTop() > 0;
            horizontal = extent_ > ClientWidth();
        }
        if (!ShowScrollBars(horizontal, vertical)) break;
        AdjustIntegralHeight();
    }
    // Once the bars settle, top_ and hpos_ are clamped into the new ranges.
    top_ = std::min(top_, MaxTop());
    if (style_.multiColumn) top_ -= top_ % PerColumn();
    hpos_ = std::clamp(hpos_, 0, std::max(0, extent_ - ClientWidth()));
    SyncScrollBars();
}

void TListBoxControl::SyncScrollBars() {
    // The flag keeps the valueChanged signals fired by setRange and setValue from coming back
    // through ScrollBarMoved and moving the list.
    syncingBars_ = true;
    if (style_.multiColumn) {
        const int per = PerColumn();
        // With several columns the horizontal bar counts columns, so its value is top_ divided by
        // the rows per column.
        HorzBar().setRange(0, MaxTop() / per);
        HorzBar().setPageStep(std::max(1, ClientWidth() / columnWidth_));
        HorzBar().setSingleStep(1);
        HorzBar().setValue(top_ / per);
    } else {
        VertBar().setRange(0, MaxTop());
        VertBar().setPageStep(FullyVisibleCount());
        VertBar().setSingleStep(1);
        VertBar().setValue(top_);
        HorzBar().setRange(0, std::max(0, extent_ - ClientWidth()));
        HorzBar().setPageStep(std::max(1, ClientWidth()));
        HorzBar().setSingleStep(std::max(1, QFontMetrics(font()).averageCharWidth()));
        HorzBar().setValue(hpos_);
    }
    syncingBars_ = false;
}

void TListBoxControl::ScrollBarMoved() {
    if (syncingBars_) return;
    if (style_.multiColumn) {
        SetTopIndex(HorzBar().value() * PerColumn());
        return;
    }
    SetTopIndex(VertBar().value());
    if (hpos_ != HorzBar().value()) {
        hpos_ = HorzBar().value();
        Invalidate();
    }
}

void TListBoxControl::AdjustIntegralHeight() {
    if (!style_.integralHeight || style_.drawKind == TListDrawKind::OwnerDrawVariable || adjustingHeight_) return;
    // The widget shrinks so the client holds whole rows; for example, a 100-pixel client at 16 per
    // item loses 4 pixels. adjustingHeight_ blocks re-entry while the resize runs.
    const int extra = ClientHeight() % std::max(1, itemHeight_);
    if (extra == 0 || ClientHeight() <= itemHeight_) return;
    adjustingHeight_ = true;
    resize(width(), height() - extra);
    adjustingHeight_ = false;
}

void TListBoxControl::ClientResized() {
    AdjustIntegralHeight();
    UpdateScrollBars();
}

void TListBoxControl::SetRedraw(bool redraw) {
    redraw_ = redraw;
    if (redraw) update();
}

void TListBoxControl::Invalidate() {
    if (redraw_) update();
}

void TListBoxControl::InvalidateItem(int index) {
    if (redraw_) InvalidateClientRect(GetItemRect(index));
}

int TListBoxControl::MeasureItemMessage(int) { return itemHeight_; }

void TListBoxControl::PaintClient(QPainter& canvas, const QRect& clip) {
    // The background is filled first so the space below the last item is blank.
    canvas.fillRect(clip, ToQColor(Color()));
    // Each item gets a fresh painter state, clipped to its rectangle and carrying the control's
    // colours; save and restore keep one handler's changes from reaching the next item.
    const auto prepare = [&](const QRect& rect) {
        canvas.save();
        canvas.setClipRect(rect.intersected(clip));
        canvas.setFont(font());
        canvas.setBrush(ToQColor(Color()));
        canvas.setPen(ToQColor(FontColor()));
    };
    const TOwnerDrawState disabled = isEnabled() ? 0u : unsigned{odDisabled};
    // An empty focused list passes index -1 with the first row's rectangle so the owner can draw a
    // focus frame.
    if (items_.empty()) {
        if (hasFocus()) {
            prepare(GetItemRect(0));
            DrawItemMessage(canvas, -1, FromQRect(GetItemRect(0)), odFocused | disabled);
            canvas.restore();
        }
        return;
    }
    for (int i = top_; i < Count(); ++i) {
        const QRect rect = GetItemRect(i);
        // The loop stops at the first item beyond the visible edge, while items outside the clip
        // are only skipped.
        if (style_.multiColumn ? rect.left() >= ClientWidth() : rect.top() >= ClientHeight()) break;
        if (!rect.intersects(clip)) continue;
        TOwnerDrawState state = disabled;
        if (GetSel(i)) state |= odSelected;
        if (hasFocus() && i == caret_) state |= odFocused;
        prepare(rect);
        DrawItemMessage(canvas, i, FromQRect(rect), state);
        canvas.restore();
    }
}

void TListBoxControl::changeEvent(QEvent* event) {
    TMvScrollWindow::changeEvent(event);
    // Only standard lists take their height from the font. A repaint follows font and enabled
    // changes because odDisabled and the text depend on them.
    if (event->type() == QEvent::FontChange && style_.drawKind == TListDrawKind::Standard) {
        itemHeight_ = QFontMetrics(font()).height();
        AdjustIntegralHeight();
        UpdateScrollBars();
    }
    if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange) Invalidate();
}

void TListBoxControl::focusInEvent(QFocusEvent* event) {
    // The repaint adds or removes odFocused on the caret item.
    TMvScrollWindow::focusInEvent(event);
    Invalidate();
}

void TListBoxControl::focusOutEvent(QFocusEvent* event) {
    TMvScrollWindow::focusOutEvent(event);
    Invalidate();
}

}  // namespace mv
