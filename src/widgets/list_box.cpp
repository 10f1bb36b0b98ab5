/*
 * Style settings live in fields and are turned into a creation style by CreateParams. Each setter
 * that affects that style calls RecreateWnd, which keeps the current and top item across the
 * rebuild. The widest item is tracked in maxItemWidth_ and drives the horizontal scroll extent: it
 * grows as items are added, and all items are recounted when the widest one is deleted or when the
 * font, the handlers or auto-scroll change. An item whose text is elided shows its full text as a
 * tooltip.
 */
#include "widgets/list_box.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "support/numeric.h"
#include "widgets/focus_utils.h"
#include "widgets/qt_rect.h"

namespace mv {
namespace {

// Without a tab width, tabs stop every 8 average character widths, and at least every 8 pixels.
int TabStop(int tabPixels, const QFontMetrics& metrics) {
    return tabPixels > 0 ? tabPixels : 8 * std::max(1, metrics.averageCharWidth());
}

// Tabs stop every `tabPixels` from the start of the text.
int TabbedTextWidth(const QFontMetrics& metrics, const QString& text, int tabPixels) {
    const int stop = TabStop(tabPixels, metrics);
    int x = 0;
    const QStringList parts = text.split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Each tab jumps to the next multiple of stop beyond x. With stop 32, x 40 goes to 64, and
        // x 32 also goes to 64, because a tab always moves forward.
        if (i > 0) x = (x / stop + 1) * stop;
        x += metrics.horizontalAdvance(parts[i]);
    }
    return x;
}

void TabbedTextOut(QPainter& canvas, int x, int baseline, const QString& text, int tabPixels) {
    const QFontMetrics metrics(canvas.font());
    const int stop = TabStop(tabPixels, metrics);
    int offset = 0;
    const QStringList parts = text.split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) offset = (offset / stop + 1) * stop;
        canvas.drawText(x + offset, baseline, parts[i]);
        offset += metrics.horizontalAdvance(parts[i]);
    }
}

}  // namespace

TMvCustomListBox::TMvCustomListBox(QWidget* parent) : TListBoxControl(parent) {
    resize(121, 97);
    // The creation style is applied at once, so the default select mode, draw kind and line height
    // hold before any setter runs.
    RecreateWnd();
}

TMvCustomListBox::~TMvCustomListBox() = default;

TListBoxCreateStyle TMvCustomListBox::CreateParams() const {
    TListBoxCreateStyle style;
    // With multi-select on, extendedSelect_ chooses Extended over Multiple; otherwise the style's
    // default select mode stays.
    if (multiSelect_) style.selectMode = extendedSelect_ ? TListSelectMode::Extended : TListSelectMode::Multiple;
    switch (style_) {
        case TListBoxStyle::lbStandard:
            style.drawKind = TListDrawKind::Standard;
            break;
        case TListBoxStyle::lbOwnerDrawFixed:
        case TListBoxStyle::lbVirtual:
            style.drawKind = TListDrawKind::OwnerDrawFixed;
            break;
        case TListBoxStyle::lbOwnerDrawVariable:
        case TListBoxStyle::lbVirtualOwnerDraw:
            style.drawKind = TListDrawKind::OwnerDrawVariable;
            break;
    }
    style.sorted = sorted_;
    style.multiColumn = columns_ != 0;
    style.integralHeight = integralHeight_;
    return style;
}

void TMvCustomListBox::RecreateWnd() {
    // The current and top items are captured before the style is replaced and restored afterwards,
    // so the rebuild keeps the user's place in the list.
    const int index = ItemIndex();
    const int top = TopIndex();
    SetCreateStyle(CreateParams());
    CreateWnd();
    SetTopIndex(top);
    SetItemIndex(index);
}

void TMvCustomListBox::CreateWnd() {
    UpdateColumnWidth();
    // Only the fixed-height owner-draw kind takes itemHeight_ as its line height; variable items
    // are measured one by one through MeasureItemMessage.
    if (CreateStyle().drawKind == TListDrawKind::OwnerDrawFixed) SetLineHeight(itemHeight_);
    ResetHorizontalExtent();
}

void TMvCustomListBox::SetItems(const TMvListBoxStrings& source) { items_.Assign(source); }

void TMvCustomListBox::SetAutoScroll(bool autoScroll) {
    if (autoScroll_ == autoScroll) return;
    autoScroll_ = autoScroll;
    ResetHorizontalExtent();
}

void TMvCustomListBox::SetColumns(int columns) {
    columns = std::max(columns, 0);
    if (columns_ == columns) return;
    // Only a switch between zero and non-zero columns changes the multiColumn flag and needs a
    // rebuild; going from 2 to 3 columns only resizes them.
    const bool styleChanges = columns_ == 0 || columns == 0;
    columns_ = columns;
    if (styleChanges) {
        RecreateWnd();
    } else {
        UpdateColumnWidth();
    }
}

void TMvCustomListBox::SetExtendedSelect(bool extended) {
    if (extendedSelect_ == extended) return;
    extendedSelect_ = extended;
    RecreateWnd();
}

void TMvCustomListBox::SetGraySelection(bool gray) {
    if (graySelection_ == gray) return;
    graySelection_ = gray;
    Invalidate();
}

void TMvCustomListBox::SetIntegralHeight(bool integral) {
    if (integralHeight_ == integral) return;
    integralHeight_ = integral;
    RecreateWnd();
}

void TMvCustomListBox::SetItemHeight(int height) {
    if (height < 1 || height == itemHeight_) return;
    itemHeight_ = height;
    RecreateWnd();
}

void TMvCustomListBox::SetMultiSelect(bool multiSelect) {
    if (multiSelect_ == multiSelect) return;
    multiSelect_ = multiSelect;
    RecreateWnd();
}

void TMvCustomListBox::SetSorted(bool sorted) {
    if (sorted_ == sorted) return;
    sorted_ = sorted;
    RecreateWnd();
}

void TMvCustomListBox::SetStyle(TListBoxStyle style) {
    if (style_ == style) return;
    style_ = style;
    RecreateWnd();
}

void TMvCustomListBox::SetTabWidth(int tabWidth) {
    tabWidth = std::max(tabWidth, 0);
    if (tabWidth_ == tabWidth) return;
    tabWidth_ = tabWidth;
    RecreateWnd();
}

void TMvCustomListBox::SetTabStop(bool tabStop) { setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus); }

void TMvCustomListBox::SetOnDrawItem(TDrawItemEvent handler) {
    onDrawItem_ = std::move(handler);
    ResetHorizontalExtent();
}

void TMvCustomListBox::SetOnGetItemWidth(TGetItemWidthEvent handler) {
    onGetItemWidth_ = std::move(handler);
    ResetHorizontalExtent();
}

int TMvCustomListBox::ItemIndex() const {
    // In multi-select mode the current item is the caret, not a selection, and an empty list
    // reports -1.
    if (!multiSelect_) return CurSel();
    return Count() > 0 ? CaretIndex() : -1;
}

void TMvCustomListBox::SetItemIndex(int index) {
    if (ItemIndex() == index) return;
    if (multiSelect_) {
        SetCaretIndex(index);
    } else {
        SetCurSel(index);
    }
}

bool TMvCustomListBox::Selected(int index) const {
    if (!ValidIndex(index)) ListIndexError(index);
    return GetSel(index);
}

void TMvCustomListBox::SetSelected(int index, bool selected) {
    if (!ValidIndex(index)) ListIndexError(index);
    if (multiSelect_) {
        SetSel(index, selected);
    } else if (selected) {
        SetItemIndex(index);
    } else if (ItemIndex() == index) {
        SetItemIndex(-1);
    }
}

int TMvCustomListBox::ItemAtPos(const QPoint& clientPoint, bool existing) const {
    if (QRect(0, 0, ClientWidth(), ClientHeight()).contains(clientPoint)) {
        const int index = ItemFromPoint(clientPoint);
        // With 3 items and a point inside the client area below them, the result is 3 when
        // existing is false and -1 when it is true. Any point outside the client area gives -1.
        if (index >= 0 || !existing) return index >= 0 ? index : Count();
    }
    return -1;
}

TRect TMvCustomListBox::ItemRect(int index) const {
    // Index 0 goes through even in an empty list. Index Count() gets the slot just below the last
    // item, that is, the last item's rectangle moved down by its own height. Any other index gives
    // an empty rectangle.
    if (index == 0 || (index > 0 && index < Count())) return FromQRect(GetItemRect(index));
    if (index > 0 && index == Count()) {
        const QRect last = GetItemRect(index - 1);
        return FromQRect(last.translated(0, last.height()));
    }
    return TRect{};
}

std::intptr_t TMvCustomListBox::GetItemData(int index) const {
    if (!ValidIndex(index)) ListIndexError(index);
    return ItemDataWord(index);
}

void TMvCustomListBox::SetItemData(int index, std::intptr_t data) {
    if (!ValidIndex(index)) ListIndexError(index);
    SetItemDataWord(index, data);
}

int TMvCustomListBox::AddItem(const QString& text) {
    const int index = AddString(text);
    ItemAdded(index);
    return index;
}

int TMvCustomListBox::InsertItem(int index, const QString& text) {
    index = InsertString(index, text);
    ItemAdded(index);
    return index;
}

void TMvCustomListBox::ItemAdded(int index) {
    // The extent only grows here, to the widest item seen so far, and only when it is automatic.
    if (!ExtentIsAutomatic()) return;
    const int width = GetItemWidth(index);
    if (width <= maxItemWidth_) return;
    maxItemWidth_ = width;
    SetHorizontalExtent(width);
}

void TMvCustomListBox::DeleteItem(int index) {
    // The width has to be measured before the string is removed. Deleting an item at least as wide
    // as the recorded maximum forces a full recount, since a narrower item may now be the widest.
    const int width = ExtentIsAutomatic() ? GetItemWidth(index) : 0;
    DeleteString(index);
    if (ExtentIsAutomatic() && width >= maxItemWidth_) ResetHorizontalExtent();
}

void TMvCustomListBox::ResetItems() {
    ResetContent();
    ScrollToLeft();
    maxItemWidth_ = 0;
    SetHorizontalExtent(0);
}

void TMvCustomListBox::ResetHorizontalExtent() {
    // Starts from zero and, when the extent is automatic, takes the widest of all items; otherwise
    // the extent becomes 0.
    ScrollToLeft();
    maxItemWidth_ = 0;
    if (ExtentIsAutomatic())
        for (int i = 0; i < Count(); ++i) maxItemWidth_ = std::max(maxItemWidth_, GetItemWidth(i));
    SetHorizontalExtent(maxItemWidth_);
}

int TMvCustomListBox::TabPixels() const {
    const int zeroWidth = QFontMetrics(font()).horizontalAdvance(QLatin1Char('0'));
    // The tab width counts quarters of a '0': tabWidth_ 8 with a 7-pixel '0' gives 8 * 7 * 0.25 =
    // 14 pixels.
    return static_cast<int>(Round(static_cast<Extended>(tabWidth_) * zeroWidth * 0.25L));
}

int TMvCustomListBox::GetItemWidth(int index) const {
    // Handler widths apply only to a non-standard style that has both a draw and a width handler;
    // the width handler starts from 0.
    if (style_ != TListBoxStyle::lbStandard && onDrawItem_ && onGetItemWidth_) {
        int width = 0;
        onGetItemWidth_(const_cast<TMvCustomListBox*>(this), index, width);
        return width;
    }
    const QFontMetrics metrics(font());
    // The trailing 'x' adds one character's width of room to the measured text.
    const QString text = ItemText(index) + QLatin1Char('x');
    return tabWidth_ >= 1 ? TabbedTextWidth(metrics, text, TabPixels()) : metrics.horizontalAdvance(text);
}

int TMvCustomListBox::GetItemHeight() const {
    return style_ == TListBoxStyle::lbStandard ? LineHeight(0) : itemHeight_;
}

void TMvCustomListBox::UpdateColumnWidth() {
    // Divides the widget width among the columns less a small margin: width 200 with 2 columns
    // gives (200 + 2 - 3) / 2 = 99.
    if (columns_ > 0) SetColumnWidth((width() + columns_ - 3) / columns_);
}

void TMvCustomListBox::ClientResized() {
    TListBoxControl::ClientResized();
    UpdateColumnWidth();
}

void TMvCustomListBox::changeEvent(QEvent* event) {
    TListBoxControl::changeEvent(event);
    if (event->type() == QEvent::FontChange) ResetHorizontalExtent();
}

int TMvCustomListBox::MeasureItemMessage(int index) {
    int height = itemHeight_;
    // Only lbOwnerDrawVariable asks OnMeasureItem, which starts from itemHeight_; every other
    // style gets itemHeight_ unchanged.
    if (style_ == TListBoxStyle::lbOwnerDrawVariable) MeasureItem(index, height);
    return height;
}

void TMvCustomListBox::MeasureItem(int index, int& height) {
    if (OnMeasureItem) OnMeasureItem(this, index, height);
}

void TMvCustomListBox::DrawItemMessage(QPainter& canvas, int index, const TRect& rect, TOwnerDrawState state) {
    if (state & odSelected) {
        // In an unfocused list with graySelection_, a selected item gets the button-face
        // background, and its pen switches to button text only when the font colour equals that
        // background and would otherwise vanish.
        if (graySelection_ && !hasFocus()) {
            canvas.setBrush(ToQColor(clBtnFace));
            if (FontColor() == ColorToRGB(clBtnFace)) canvas.setPen(ToQColor(clBtnText));
        } else {
            canvas.setBrush(ToQColor(clHighlight));
            canvas.setPen(ToQColor(clHighlightText));
        }
    }
    if (index >= 0) {
        DrawItem(index, rect, state);
    } else {
        canvas.fillRect(ToQRect(rect), canvas.brush());
    }
    if (state & odFocused) DrawFocusRect(canvas, rect);
}

void TMvCustomListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    // A draw handler replaces the default drawing completely, background fill included.
    if (onDrawItem_) {
        onDrawItem_(this, index, rect, state);
        return;
    }
    DrawItemText(index, rect);
}

void TMvCustomListBox::DrawItemText(int index, const TRect& rect) {
    QPainter& canvas = *Canvas();
    canvas.fillRect(ToQRect(rect), canvas.brush());
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    TRect inner = rect;
    if (rightToLeft) {
        inner.Right -= 2;
    } else {
        inner.Left += 2;
    }
    const QFontMetrics metrics(canvas.font());
    // Centres the text vertically but never starts it above the cell's top: a 16-pixel cell with a
    // 20-pixel font gives (2*Top + 16 - 20) / 2 = Top - 2, raised to Top.
    const int y = std::max(inner.Top, (inner.Top + inner.Bottom - metrics.height()) / 2);
    const QString text =
        ElidesTexts() ? metrics.elidedText(ItemText(index), Qt::ElideRight, WidthOf(inner)) : ItemText(index);
    // Right-to-left text is right-aligned by starting it its own width to the left of the inner
    // right edge, measured the same tabbed or untabbed way it is drawn.
    const int x = rightToLeft ? inner.Right - (tabWidth_ != 0 ? TabbedTextWidth(metrics, text, TabPixels())
                                                              : metrics.horizontalAdvance(text))
                              : inner.Left;
    if (tabWidth_ != 0) {
        TabbedTextOut(canvas, x, y + metrics.ascent(), text, TabPixels());
    } else {
        canvas.drawText(x, y + metrics.ascent(), text);
    }
}

bool TMvCustomListBox::TextIsCut(int index) const {
    if (!ElidesTexts() || !ValidIndex(index)) return false;
    if (onDrawItem_ && style_ != TListBoxStyle::lbStandard) return false;  // the owner draws what it likes
    const int room = GetItemRect(index).width() - TextIndent() - 2;        // as DrawItemText lays it out
    return fontMetrics().horizontalAdvance(ItemText(index)) > room;
}

bool TMvCustomListBox::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return TListBoxControl::event(event);
    const auto& help = static_cast<const QHelpEvent&>(*event);
    // Only a point on an existing item counts; every other tooltip request goes to the base class.
    const int index = ItemAtPos(ClientPos(help.pos()), true);
    if (!TextIsCut(index)) return TListBoxControl::event(event);
    // Shown while the mouse stays over the item.
    const QRect item = GetItemRect(index).translated(ClientRect().topLeft());
    QToolTip::showText(help.globalPos(), ItemText(index), this, item);
    return true;
}

}  // namespace mv
