#pragma once
// The list box of the game's windows: the usual properties of a list box,
// plus scrolling sideways to its widest item, a grey selection while it has
// no focus, and an event that tells the width of an owner-drawn item.
#include <functional>

#include "widgets/list_box_control.h"
#include "widgets/list_box_strings.h"

namespace mv {

enum class TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };

// The handler draws on Canvas(), whose brush and pen hold the item's colours.
using TDrawItemEvent = std::function<void(QObject* sender, int index, const TRect& rect, TOwnerDrawState state)>;
using TMeasureItemEvent = std::function<void(QObject* sender, int index, int& height)>;
using TGetItemWidthEvent = std::function<void(QObject* sender, int index, int& width)>;

class TMvCustomListBox : public TListBoxControl {
    Q_OBJECT
public:
    explicit TMvCustomListBox(QWidget* parent = nullptr);
    ~TMvCustomListBox() override;

    TMvListBoxStrings& Items() { return items_; }
    const TMvListBoxStrings& Items() const { return items_; }
    // Copies the texts and data (and more in descendants).
    virtual void SetItems(const TMvListBoxStrings& source);
    void Clear() { items_.Clear(); }

    // Scroll sideways to the widest item; only with Columns 0.
    bool AutoScroll() const { return autoScroll_; }
    void SetAutoScroll(bool autoScroll);
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    bool ExtendedSelect() const { return extendedSelect_; }
    void SetExtendedSelect(bool extended);
    bool GraySelection() const { return graySelection_; }
    void SetGraySelection(bool gray);
    bool IntegralHeight() const { return integralHeight_; }
    void SetIntegralHeight(bool integral);
    int ItemHeight() const { return GetItemHeight(); }
    void SetItemHeight(int height);  // below 1 is ignored
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool multiSelect);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    TListBoxStyle Style() const { return style_; }
    void SetStyle(TListBoxStyle style);
    // In quarters of the width of "0"; negative becomes 0.
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int tabWidth);
    bool TabStop() const { return focusPolicy() == Qt::StrongFocus; }
    void SetTabStop(bool tabStop);

    int ItemIndex() const;
    void SetItemIndex(int index);
    // Indexes outside the list raise EStringListError.
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    // With existing false, a point below the last item gives Count().
    int ItemAtPos(const QPoint& clientPoint, bool existing) const;
    // Past the last item: the place the next one would take; further: empty.
    TRect ItemRect(int index) const;

    const TDrawItemEvent& OnDrawItem() const { return onDrawItem_; }
    void SetOnDrawItem(TDrawItemEvent handler);
    const TGetItemWidthEvent& OnGetItemWidth() const { return onGetItemWidth_; }
    void SetOnGetItemWidth(TGetItemWidthEvent handler);
    TMeasureItemEvent OnMeasureItem;

    // Item data words; indexes outside the list raise EStringListError.
    virtual std::intptr_t GetItemData(int index) const;
    virtual void SetItemData(int index, std::intptr_t data);

protected:
    virtual int GetItemHeight() const;
    virtual int GetItemWidth(int index) const;
    virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
    virtual void MeasureItem(int index, int& height);
    // The standard look: the filled rectangle and the text 2 pixels in. With
    // several columns a text wider than its column ends in "…".
    void DrawItemText(int index, const TRect& rect);
    // What stands before an item's text in its rectangle (a check picture).
    virtual int TextIndent() const { return 0; }
    // The plain list box's style for the current properties.
    virtual TListBoxCreateStyle CreateParams() const;
    // Settles the list box after its style was (re)applied.
    virtual void CreateWnd();
    // Applies changed style properties; items, TopIndex and ItemIndex stay.
    void RecreateWnd();
    // The horizontal extent from every item again, from the left edge.
    void ResetHorizontalExtent();
    int StoredItemHeight() const { return itemHeight_; }

    void DrawItemMessage(QPainter& canvas, int index, const TRect& rect, TOwnerDrawState state) override;
    int MeasureItemMessage(int index) override;
    void SelChange() override { Click(); }
    void ClientResized() override;
    void changeEvent(QEvent* event) override;
    // An item whose text is cut short shows it whole as its tool tip.
    bool event(QEvent* event) override;

private:
    friend class TMvListBoxStrings;
    // What the strings object does on the control.
    QString TextAt(int index) const { return ItemText(index); }
    int AddItem(const QString& text);
    int InsertItem(int index, const QString& text);
    void DeleteItem(int index);
    void ResetItems();
    void PutText(int index, const QString& text) { SetItemText(index, text); }
    void MoveItemTo(int from, int to) { MoveItem(from, to); }
    void ExchangeItemsAt(int first, int second) { ExchangeItems(first, second); }
    void SetRedrawState(bool redraw) { SetRedraw(redraw); }

    bool ExtentIsAutomatic() const { return autoScroll_ && columns_ == 0; }
    // Several columns share the width; one column scrolls sideways instead.
    bool ElidesTexts() const { return columns_ > 0 && tabWidth_ == 0; }
    bool TextIsCut(int index) const;
    void ItemAdded(int index);
    void UpdateColumnWidth();
    int TabPixels() const;

    TMvListBoxStrings items_{*this};
    bool autoScroll_ = false;
    int columns_ = 0;
    bool extendedSelect_ = true;
    bool graySelection_ = false;
    bool integralHeight_ = false;
    int itemHeight_ = 16;
    bool multiSelect_ = false;
    bool sorted_ = false;
    TListBoxStyle style_ = TListBoxStyle::lbStandard;
    int tabWidth_ = 0;
    int maxItemWidth_ = 0;
    TDrawItemEvent onDrawItem_;
    TGetItemWidthEvent onGetItemWidth_;
};

}  // namespace mv
