/*
 * Adds a check picture in front of each list-box item and keeps each item's state, enabling and
 * data in a TCheckListBoxItem. GetCheckObject creates that object on the first write. Reads go
 * through FindCheckObject and fall back to unchecked, enabled and 0 while no object exists.
 * SetState is where states change: it keeps radio lists at one checked item, repaints only the
 * check strip and calls ChangeItemState unless loading_ is set. Clicks on the strip and Space go
 * through ToggleClickCheck, while drawing moves the text past the strip and paints the picture
 * cell into it.
 */
#include "widgets/check_list_box.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "widgets/check_images.h"
#include "widgets/qt_rect.h"
#include "widgets/transparent_draw.h"

namespace mv {
namespace {

// Index 19 of the system colour table, which ToQColor resolves through ColorToRGB;
// UseSystemColorsOf does not set this index, so it keeps its table value unless SetSystemColor
// changes it.
constexpr TColor clInactiveCaptionText = kSystemColorFlag | 19;

// Size of one picture cell: the shared bitmap's width divided by its column count, and its height
// divided by its row count.
int CellWidth() { return CheckImages().Width() / kCheckImageColumns; }
int CellHeight() { return CheckImages().Height() / kCheckImageRows; }

// Row by kind, column by state, the second three columns for disabled items.
int CheckCell(TCheckKind kind, TCheckBoxState state, bool enabled) {
    // Cells are numbered row by row, so radio (1), checked (1), disabled gives 1 * 6 + 1 + 3 = 10.
    return static_cast<int>(kind) * kCheckImageColumns + static_cast<int>(state) + (enabled ? 0 : 3);
}

// Cleared when the scope ends, also by an exception.
class FlagScope {
public:
    // UpdateCheckStates uses this scope so that SetState runs even when the state is unchanged;
    // copying is deleted because each copy would clear the same flag again.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

TMvCheckListBox::TMvCheckListBox(QWidget* parent) : TMvCustomListBox(parent) {
    SetAutoScroll(true);
    RecreateWnd();
}

TMvCheckListBox::~TMvCheckListBox() = default;

// The same width serves as the text indent, as the drawn strip and as the click zone in MouseDown.
int TMvCheckListBox::CheckWidth() const { return CellWidth() + 2; }

TListBoxCreateStyle TMvCheckListBox::CreateParams() const {
    TListBoxCreateStyle style = TMvCustomListBox::CreateParams();
    // Standard drawing becomes fixed owner draw so that DrawItem runs and can paint the check;
    // other owner-draw kinds are kept as they are.
    if (style.drawKind == TListDrawKind::Standard) style.drawKind = TListDrawKind::OwnerDrawFixed;
    return style;
}

void TMvCheckListBox::CreateWnd() {
    TMvCustomListBox::CreateWnd();
    // The item height depends on the font and the picture cell, so it is recomputed after each
    // creation.
    ResetItemHeight();
}

bool TMvCheckListBox::UsesStandardHeight() const {
    // True when this class sets the line height itself: the standard style, or fixed owner draw
    // with no OnDrawItem handler. With a handler the stored height is left as set.
    return Style() == TListBoxStyle::lbStandard || (Style() == TListBoxStyle::lbOwnerDrawFixed && !OnDrawItem());
}

void TMvCheckListBox::ResetItemHeight() {
    if (!UsesStandardHeight()) return;
    // The height is at least the font line and at least the picture cell; for example, a 15-pixel
    // font line and a 13-pixel cell give 15.
    int height = std::max(QFontMetrics(font()).height(), CellHeight());
    // In fixed owner draw a larger stored item height wins over both.
    if (Style() == TListBoxStyle::lbOwnerDrawFixed) height = std::max(height, StoredItemHeight());
    SetLineHeight(height);
}

int TMvCheckListBox::GetItemHeight() const { return UsesStandardHeight() ? LineHeight(0) : StoredItemHeight(); }

// The reported width includes the check strip, so horizontal scrolling reaches the end of the
// text.
int TMvCheckListBox::GetItemWidth(int index) const { return TMvCustomListBox::GetItemWidth(index) + CheckWidth(); }

void TMvCheckListBox::changeEvent(QEvent* event) {
    // A new font can change the line height.
    if (event->type() == QEvent::FontChange) ResetItemHeight();
    TMvCustomListBox::changeEvent(event);
}

TCheckListBoxItem* TMvCheckListBox::FindCheckObject(int index) const {
    // Out-of-range indexes go to ListIndexError; an in-range item without an object yields null.
    if (!ValidIndex(index)) ListIndexError(index);
    return static_cast<TCheckListBoxItem*>(ItemObject(index));
}

TCheckListBoxItem& TMvCheckListBox::GetCheckObject(int index) {
    if (TCheckListBoxItem* item = FindCheckObject(index)) return *item;
    // The first write creates the object with default state, enabling and data. The reference is
    // taken before ownership moves into the list.
    auto item = std::make_unique<TCheckListBoxItem>();
    TCheckListBoxItem& created = *item;
    SetItemObject(index, std::move(item));
    return created;
}

std::intptr_t TMvCheckListBox::GetItemData(int index) const {
    const TCheckListBoxItem* item = FindCheckObject(index);
    // An item that was never given data reads as 0, and reading creates no object.
    return item ? item->Data : 0;
}

void TMvCheckListBox::SetItemData(int index, std::intptr_t data) { GetCheckObject(index).Data = data; }

TCheckBoxState TMvCheckListBox::State(int index) const {
    const TCheckListBoxItem* item = FindCheckObject(index);
    // An item without an object reads as unchecked. In radio mode a grayed item also reads as
    // unchecked, so grayed states left from check boxes do not show.
    if (!item) return TCheckBoxState::cbUnchecked;
    if (checkKind_ == TCheckKind::ckRadioButtons && item->State != TCheckBoxState::cbChecked)
        return TCheckBoxState::cbUnchecked;
    return item->State;
}

void TMvCheckListBox::SetState(int index, TCheckBoxState state) {
    const TCheckBoxState current = State(index);
    // Setting the same state does nothing, except under UpdateCheckStates, which forces the pass
    // that clears the other radio items.
    if (current == state && !updatingStates_) return;
    const bool radio = checkKind_ == TCheckKind::ckRadioButtons;
    // One radio item always stays checked.
    if (radio && state != TCheckBoxState::cbChecked && current == TCheckBoxState::cbChecked) return;
    GetCheckObject(index).State = state;
    // Checking a radio item unchecks every other checked item by writing its object directly. This
    // repaints their strips but calls no ChangeItemState for them.
    if (radio && state == TCheckBoxState::cbChecked) {
        for (int i = 0; i < Count(); ++i) {
            TCheckListBoxItem* other = FindCheckObject(i);
            if (i == index || !other || other->State != TCheckBoxState::cbChecked) continue;
            other->State = TCheckBoxState::cbUnchecked;
            InvalidateCheck(i);
        }
    }
    InvalidateCheck(index);
    // No state-change event fires while ReadDescription is loading.
    if (!loading_) ChangeItemState(index);
}

void TMvCheckListBox::SetChecked(int index, bool checked) {
    SetState(index, checked ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
}

bool TMvCheckListBox::EnabledItem(int index) const {
    const TCheckListBoxItem* item = FindCheckObject(index);
    // Items without an object count as enabled.
    return !item || item->Enabled;
}

void TMvCheckListBox::SetEnabledItem(int index, bool enabled) {
    if (EnabledItem(index) == enabled) return;
    GetCheckObject(index).Enabled = enabled;
    // The whole item is repainted, because enabling changes the text colour as well as the
    // picture.
    InvalidateItem(index);
}

void TMvCheckListBox::SetCheckKind(TCheckKind kind) {
    if (checkKind_ == kind) return;
    checkKind_ = kind;
    // Switching to radio buttons cuts the checked items down to one. Switching away keeps the
    // stored states, grayed ones included.
    UpdateCheckStates();
    Invalidate();
}

int TMvCheckListBox::CheckedIndex() const {
    // Returns -1 for any non-radio kind and for a radio list with nothing checked.
    if (checkKind_ != TCheckKind::ckRadioButtons) return -1;
    for (int i = 0; i < Count(); ++i)
        if (State(i) == TCheckBoxState::cbChecked) return i;
    return -1;
}

void TMvCheckListBox::SetCheckedIndex(int index) {
    // Negative indexes select item 0; indexes past the end reach SetState's index error.
    if (checkKind_ == TCheckKind::ckRadioButtons && Count() > 0)
        SetState(std::max(index, 0), TCheckBoxState::cbChecked);
}

void TMvCheckListBox::UpdateCheckStates() {
    if (checkKind_ != TCheckKind::ckRadioButtons || Count() == 0) return;
    // The first checked item, or item 0 if none is checked, gets checked again with the flag set,
    // so every later checked item is cleared. For example, with items 2 and 4 checked, item 2
    // stays and item 4 becomes unchecked.
    const int checked = std::max(CheckedIndex(), 0);
    FlagScope updating(updatingStates_);
    SetState(checked, TCheckBoxState::cbChecked);
}

void TMvCheckListBox::ApplyStateToAll(TCheckBoxState state, bool enabledOnly) {
    // Radio lists are left alone, since their items cannot all share one state.
    if (checkKind_ == TCheckKind::ckRadioButtons) return;
    for (int i = 0; i < Count(); ++i)
        if (!enabledOnly || EnabledItem(i)) SetState(i, state);
}

void TMvCheckListBox::ToggleClickCheck(int index) {
    // Invalid indexes, including when no item is current, and disabled items ignore the toggle.
    if (!ValidIndex(index) || !EnabledItem(index)) return;
    // The cycle: unchecked becomes grayed (with AllowGrayed, not radio) or checked; checked
    // becomes unchecked; grayed becomes checked. A checked radio item stays checked, because
    // SetState refuses to uncheck it, but ClickCheck still fires.
    TCheckBoxState next = TCheckBoxState::cbChecked;
    switch (State(index)) {
        case TCheckBoxState::cbUnchecked:
            if (allowGrayed_ && checkKind_ != TCheckKind::ckRadioButtons) next = TCheckBoxState::cbGrayed;
            break;
        case TCheckBoxState::cbChecked:
            next = TCheckBoxState::cbUnchecked;
            break;
        case TCheckBoxState::cbGrayed:
            break;
    }
    SetState(index, next);
    ClickCheck();
}

void TMvCheckListBox::MouseDown(const QMouseEvent& event) {
    TMvCustomListBox::MouseDown(event);
    if (event.button() != Qt::LeftButton) return;
    const int x = event.position().toPoint().x();
    const int index = ItemAtPos(event.position().toPoint(), true);
    if (index == -1) return;
    const TRect rect = ItemRect(index);
    // In right-to-left layout the strip is the item's last CheckWidth pixels. For example, with
    // Right 200 and CheckWidth 18, x values 183 to 199 hit. Left to right, any x below Left +
    // CheckWidth hits.
    const bool onCheck = layoutDirection() == Qt::RightToLeft
                             ? x - (rect.Right - CheckWidth()) > 0 && x - (rect.Right - CheckWidth()) < CheckWidth()
                             : x - rect.Left < CheckWidth();
    if (onCheck) ToggleClickCheck(index);
}

void TMvCheckListBox::KeyPress(QChar& key) {
    TMvCustomListBox::KeyPress(key);
    if (key == QLatin1Char(' ')) {
        ToggleClickCheck(ItemIndex());
        // The key is emptied so it is not handled further.
        key = QChar();
    } else if ((key == QLatin1Char('+') || key == QLatin1Char('-')) && checkKind_ != TCheckKind::ckRadioButtons) {
        // "+" checks and "-" clears every enabled item, with one ClickCheck for the whole change.
        ApplyStateToAll(key == QLatin1Char('+') ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked, true);
        ClickCheck();
    }
}

void TMvCheckListBox::SetItems(const TMvListBoxStrings& source) {
    // Assigning the list to itself would clear it before copying.
    if (&source == &Items()) return;
    // States and enabling are copied only when the source belongs to another check list box;
    // otherwise only texts and objects are copied.
    const auto* checks = dynamic_cast<const TMvCheckListBox*>(&source.ListBox());
    Items().BeginUpdate();
    try {
        Items().Clear();
        for (int i = 0; i < source.Count(); ++i) {
            const int index = Items().AddObject(source.Get(i), source.Objects(i));
            if (!checks) continue;
            SetState(index, checks->State(i));
            SetEnabledItem(index, checks->EnabledItem(i));
        }
    } catch (...) {
        // EndUpdate runs on both the normal path and the exception path.
        Items().EndUpdate();
        throw;
    }
    Items().EndUpdate();
}

void TMvCheckListBox::DrawItemMessage(QPainter& canvas, int index, const TRect& rect, TOwnerDrawState state) {
    TRect textRect = rect;
    // The text rectangle is narrowed on the reading side by the strip, so the base class draws
    // text after it. DrawItem then paints the check just outside this rectangle.
    if (layoutDirection() == Qt::RightToLeft) {
        textRect.Right -= TextIndent();
    } else {
        textRect.Left += TextIndent();
    }
    TMvCustomListBox::DrawItemMessage(canvas, index, textRect, state);
}

void TMvCheckListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    // Indexes at or beyond Count get no check.
    if (index < Count()) {
        const int checkWidth = CheckWidth();
        const TRect checkRect = layoutDirection() == Qt::RightToLeft
                                    ? Rect(rect.Right, rect.Top, rect.Right + checkWidth, rect.Bottom)
                                    : Rect(rect.Left - checkWidth, rect.Top, rect.Left, rect.Bottom);
        DrawCheck(checkRect, State(index), EnabledItem(index));
        // Disabled items draw their text in grey, or in colour 19 on a selected line.
        if (!EnabledItem(index)) Canvas()->setPen(ToQColor((state & odSelected) ? clInactiveCaptionText : clGrayText));
    }
    // The standard style draws its texts itself, whatever the handler.
    if (Style() == TListBoxStyle::lbStandard) {
        DrawItemText(index, rect);
    } else {
        TMvCustomListBox::DrawItem(index, rect, state);
    }
}

void TMvCheckListBox::DrawCheck(const TRect& rect, TCheckBoxState state, bool enabled) {
    QPainter& canvas = *Canvas();
    // The cell is centred in the strip; for example, an 18 x 20 strip with a 16 x 13 cell places
    // it 1 pixel right and 3 pixels down.
    const int x = rect.Left + (WidthOf(rect) - CellWidth()) / 2;
    const int y = rect.Top + (HeightOf(rect) - CellHeight()) / 2;
    // workCell_ is reused as the one-cell buffer for every draw.
    AssignBitmapCell(CheckImages(), workCell_, kCheckImageColumns, kCheckImageRows,
                     CheckCell(checkKind_, state, enabled));
    // The box colour is filled first, so the picture's transparent pixels show the list
    // background.
    canvas.fillRect(x, y, CellWidth(), CellHeight(), ToQColor(Color()));
    DrawBitmapTransparent(canvas, x, y, workCell_.Image(), workCell_.TransparentColor());
}

void TMvCheckListBox::InvalidateCheck(int index) {
    // Nothing is repainted while redrawing is off.
    if (!Redraw()) return;
    const QRect item = GetItemRect(index);
    // Only the strip is repainted. In right-to-left layout it ends at the item's right edge;
    // right() + 1 turns QRect's inclusive right into an exclusive edge.
    const int left = layoutDirection() == Qt::RightToLeft ? item.right() + 1 - CheckWidth() : item.left();
    RepaintClientRect(QRect(left, item.top(), CheckWidth(), item.height()));
}

}  // namespace mv
