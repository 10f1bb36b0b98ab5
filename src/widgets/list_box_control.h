#pragma once
// The plain list box the list controls are built on: a list of texts, each
// with a data word and an optional owned object, kept sorted on request;
// single, multiple (a click toggles) or extended (Shift and Ctrl) selection;
// fixed, font-given or per-item heights; one column scrolled by items and by
// pixels up to a horizontal extent, or several columns scrolled by columns.
// The owner draws every item (DrawItemMessage) and hears of selection changes
// made by the user (SelChange) and of double clicks.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "support/rect.h"
#include "widgets/scroll_window.h"

namespace mv {

enum class TListSelectMode { Single, Multiple, Extended };
enum class TListDrawKind { Standard, OwnerDrawFixed, OwnerDrawVariable };

struct TListBoxCreateStyle {
    TListSelectMode selectMode = TListSelectMode::Single;
    TListDrawKind drawKind = TListDrawKind::Standard;
    bool sorted = false;
    bool multiColumn = false;
    bool integralHeight = true;
    friend bool operator==(const TListBoxCreateStyle&, const TListBoxCreateStyle&) = default;
};

enum TOwnerDrawFlag : unsigned { odSelected = 1, odGrayed = 2, odDisabled = 4, odChecked = 8, odFocused = 16 };
using TOwnerDrawState = unsigned;

// What an owner keeps with an item; freed with the item.
class TListItemObject {
public:
    virtual ~TListItemObject() = default;
};

class TListBoxControl : public TMvScrollWindow {
    Q_OBJECT
public:
    explicit TListBoxControl(QWidget* parent = nullptr);
    ~TListBoxControl() override;

    const TListBoxCreateStyle& CreateStyle() const { return style_; }

    int Count() const { return static_cast<int>(items_.size()); }
    bool ValidIndex(int index) const { return index >= 0 && index < Count(); }
    // Any index; false outside the list.
    bool GetSel(int index) const;
    // -1 with single selection.
    int SelCount() const;
    int CaretIndex() const { return caret_; }
    int TopIndex() const { return top_; }
    void SetTopIndex(int index);
    // The fixed height, or the item's own with per-item heights.
    int LineHeight(int index = 0) const;
    int HorizontalExtent() const { return extent_; }
    int HorizontalPosition() const { return hpos_; }
    // The item's rectangle in client coordinates; also for indexes past the
    // last item, laid out as if they existed.
    QRect GetItemRect(int index) const;
    // The item whose rectangle holds the point, or -1.
    int ItemFromPoint(const QPoint& clientPoint) const;

    bool Redraw() const { return redraw_; }
    void Invalidate();
    void InvalidateItem(int index);

protected:
    // Items, data and objects stay (sorted when the new style sorts); the
    // selection is cleared.
    void SetCreateStyle(const TListBoxCreateStyle& style);

    // Item operations take a valid index unless they say otherwise.
    const QString& ItemText(int index) const { return items_[index].text; }
    void SetItemText(int index, const QString& text);
    // At its sorted place with a sorting style (after equal texts), else last.
    int AddString(const QString& text);
    // Before `index`, never sorted; -1 or Count() appends.
    int InsertString(int index, const QString& text);
    void DeleteString(int index);
    void ResetContent();
    void MoveItem(int from, int to);
    void ExchangeItems(int first, int second);
    std::intptr_t ItemDataWord(int index) const { return items_[index].data; }
    void SetItemDataWord(int index, std::intptr_t data) { items_[index].data = data; }
    TListItemObject* ItemObject(int index) const { return items_[index].object.get(); }
    void SetItemObject(int index, std::unique_ptr<TListItemObject> object);

    // Single selection: the selected item or -1; an index outside the list
    // clears the selection. The item is scrolled into view.
    int CurSel() const { return curSel_; }
    void SetCurSel(int index);
    // Multiple and extended selection; -1 is every item.
    void SetSel(int index, bool selected);
    void SetCaretIndex(int index);
    void SetLineHeight(int height);
    void SetColumnWidth(int width);
    void SetHorizontalExtent(int extent);
    // Scrolls back to the left edge.
    void ScrollToLeft();
    // Off: changes are not shown until it is turned on again.
    void SetRedraw(bool redraw);

    // Draws one item; the painter is clipped to the item's rectangle and has
    // the control's font, colour (brush) and font colour (pen). Index -1
    // asks for the focus frame of an empty list.
    virtual void DrawItemMessage(QPainter& canvas, int index, const TRect& rect, TOwnerDrawState state) = 0;
    // The height of an item of a list with per-item heights, asked once when
    // it is added.
    virtual int MeasureItemMessage(int index);
    // The user changed the selection.
    virtual void SelChange() {}

    void PaintClient(QPainter& canvas, const QRect& clip) override;
    void ClientResized() override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Entry {
        QString text;
        std::intptr_t data = 0;
        std::unique_ptr<TListItemObject> object;
        bool selected = false;
        int height = 0;
    };

    bool MultiSelect() const { return style_.selectMode != TListSelectMode::Single; }
    int PerColumn() const;
    int FullyVisibleCount() const;
    int MaxTop() const;
    void EnsureVisible(int index);
    void UpdateScrollBars();
    void SyncScrollBars();
    void ScrollBarMoved();
    void AdjustIntegralHeight();
    void ItemInserted(int index);
    int Insert(int index, const QString& text);
    void ClearSelection();
    void SelectRange(int from, int to, bool selected);

    // Input (list_box_input.cpp).
    void PressAt(const QPoint& clientPoint, Qt::KeyboardModifiers shift);
    void TrackTo(const QPoint& clientPoint);
    bool NavigationTarget(int key, int& target) const;
    void MoveTo(int target, Qt::KeyboardModifiers shift);
    void TypeCharacter(QChar character);
    void NotifySelChange();

    TListBoxCreateStyle style_;
    std::vector<Entry> items_;
    int curSel_ = -1;
    int caret_ = 0;
    int anchor_ = 0;
    int top_ = 0;
    int itemHeight_ = 16;
    int columnWidth_ = 100;
    int extent_ = 0;
    int hpos_ = 0;
    bool redraw_ = true;
    bool syncingBars_ = false;
    bool adjustingHeight_ = false;
    bool tracking_ = false;
    bool selectionChanged_ = false;
};

}  // namespace mv
