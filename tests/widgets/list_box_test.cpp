/*
 * Tests the custom list box. It covers the item list with its attached data and bounds errors,
 * case-insensitive sorting, single and multiple selection by mouse and keys, the horizontal
 * extent, item geometry and scrolling, and owner drawing. The fixture puts the box at (10, 10) in
 * a shown 300×200 window and counts OnClick calls. The window owns the box and deletes it in
 * TearDown. Clicks and keys go through the client-coordinate helpers, so item rectangles can be
 * used directly as click targets.
 */
#include "widgets/list_box.h"

#include <QFontMetrics>
#include <QPainter>
#include <functional>
#include <memory>

#include "harness.h"
#include "list_test_support.h"
#include "widgets/qt_rect.h"

namespace mv {
namespace {

using test::ClickClient;
using test::PixelOf;
using test::PressKey;

class ListBox : public test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        window_ = std::make_unique<QWidget>();
        window_->resize(300, 200);
        box_ = new TMvCustomListBox(window_.get());
        box_->move(10, 10);
        // The handler checks the sender. clicks_ lets later tests show that only changes made by
        // the user fire OnClick.
        box_->OnClick = [this](QObject* sender) {
            EXPECT_EQ(sender, box_);
            ++clicks_;
        };
        window_->show();
    }
    // Deleting the window also deletes box_ as its child, so box_ dangles after this.
    void TearDown() override { window_.reset(); }

    void Fill(std::initializer_list<const char*> texts) {
        for (const char* text : texts) box_->Items().Add(QString::fromUtf8(text));
    }
    int LineHeight() const { return QFontMetrics(box_->font()).height(); }
    // Five pixels in and two below the item's top, in client coordinates. This lands inside the
    // item whatever the line height.
    QPoint OnItem(int index) const { return QPoint(5, box_->ItemRect(index).Top + 2); }

    std::unique_ptr<QWidget> window_;
    TMvCustomListBox* box_ = nullptr;
    int clicks_ = 0;
};

// Traced: [b,a], then Insert gives [c,b,a], AddObject gives [c,b,a,d], Exchange(0,3) gives
// [d,b,a,c] and moves the 42 with "d", and Move(0,2) gives [b,a,d,c].
TEST_F(ListBox, ItemsKeepTheirDataAndRefuseBadIndexes) {
    TMvListBoxStrings& items = box_->Items();
    Fill({"b", "a"});
    items.Insert(0, "c");
    EXPECT_EQ(items.AddObject("d", 42), 3);
    items.Exchange(0, 3);
    EXPECT_EQ(items.ToStringList(), QStringList({"d", "b", "a", "c"}));
    EXPECT_EQ(items.Objects(0), 42);
    items.Move(0, 2);
    EXPECT_EQ(items.ToStringList(), QStringList({"b", "a", "d", "c"}));
    EXPECT_EQ(items.Objects(2), 42);
    items.Put(1, "Всё");
    // IndexOf ignores case beyond ASCII as well: "ВСЁ" finds "Всё".
    EXPECT_EQ(items.IndexOf("ВСЁ"), 1);
    EXPECT_EQ(items.IndexOf("x"), -1);
    items.Delete(0);
    EXPECT_EQ(items.ToStringList(), QStringList({"Всё", "d", "c"}));
    EXPECT_EQ(items.Objects(1), 42);

    // Each bad index, whether read, write, delete, insert or a selection call on the box, must
    // throw EStringListError with the index in its message.
    const std::pair<int, std::function<void()>> bad[] = {
        {3, [&] { items.Get(3); }},      {-1, [&] { items.Get(-1); }},
        {5, [&] { items.Objects(5); }},  {3, [&] { items.SetObject(3, 1); }},
        {3, [&] { items.Delete(3); }},   {4, [&] { items.Insert(4, "x"); }},
        {3, [&] { box_->Selected(3); }}, {-1, [&] { box_->SetSelected(-1, true); }},
    };
    for (const auto& [index, call] : bad) {
        try {
            call();
            ADD_FAILURE() << "no error for index " << index;
        } catch (const EStringListError& error) {
            EXPECT_EQ(std::string(error.what()), "List index out of bounds (" + std::to_string(index) + ")");
        }
    }
    // Failed calls leave the list as it was.
    EXPECT_EQ(items.Count(), 3);
}

// Once sorted, Add places "alpha" at 0 in [alpha, Beta, zeta]. "BETA" compares equal to "Beta" and
// goes after it, at 2. Insert ignores the order.
TEST_F(ListBox, SortedListsOrderWithoutRegardToCase) {
    box_->Items().AddObject("zeta", 1);
    box_->Items().AddObject("Beta", 2);
    box_->SetItemIndex(0);
    box_->SetSorted(true);
    EXPECT_EQ(box_->Items().ToStringList(), QStringList({"Beta", "zeta"})) << "sorting keeps the data with the text";
    EXPECT_EQ(box_->Items().Objects(0), 2);
    // Item 0 changed from "zeta" to "Beta", yet the index stays 0.
    EXPECT_EQ(box_->ItemIndex(), 0) << "the index is kept, as a new window keeps it";
    EXPECT_EQ(box_->Items().Add("alpha"), 0);
    EXPECT_EQ(box_->Items().Add("BETA"), 2) << "after an equal text";
    box_->Items().Insert(0, "omega");
    EXPECT_EQ(box_->Items().ToStringList(), QStringList({"omega", "alpha", "Beta", "BETA", "zeta"}))
        << "inserting places the text where asked";
}

TEST_F(ListBox, SingleSelectionFollowsClicksAndKeys) {
    Fill({"один", "два", "три", "четыре", "дверь"});
    // A single-selection box reports -1 for SelCount.
    EXPECT_EQ(box_->SelCount(), -1);
    ClickClient(*box_, OnItem(1));
    EXPECT_EQ(box_->ItemIndex(), 1);
    EXPECT_EQ(clicks_, 1);
    ClickClient(*box_, OnItem(1));
    EXPECT_EQ(clicks_, 1) << "no change, no click";
    PressKey(*box_, Qt::Key_Down);
    EXPECT_EQ(box_->ItemIndex(), 2);
    PressKey(*box_, Qt::Key_End);
    EXPECT_EQ(box_->ItemIndex(), 4);
    PressKey(*box_, Qt::Key_Down);
    EXPECT_EQ(box_->ItemIndex(), 4);
    // From item 4, the search for "Д" wraps to the top and finds "два" at 1. Then "д" from 1 finds
    // "дверь" at 4.
    PressKey(*box_, 0, "Д");
    EXPECT_EQ(box_->ItemIndex(), 1) << "the next item starting with the letter, from the top again";
    PressKey(*box_, 0, "д");
    EXPECT_EQ(box_->ItemIndex(), 4);
    // Five clicks: the mouse click, Down, End, "Д" and "д". Down at the last item changes nothing,
    // so it does not count.
    EXPECT_EQ(clicks_, 5);
    box_->SetItemIndex(0);
    box_->SetSelected(0, false);
    // Deselecting the current item in single mode clears the index. An out-of-range SetItemIndex
    // also gives -1 instead of throwing.
    EXPECT_EQ(box_->ItemIndex(), -1);
    box_->SetItemIndex(9);
    EXPECT_EQ(box_->ItemIndex(), -1);
    EXPECT_EQ(clicks_, 5) << "changes from code do not click";
}

// Multiple selection is extended by default. Shift-click selects 0..2, Ctrl-click on 1 toggles it
// off, and Shift+Down from the caret at 1 replaces the selection with 1..2.
TEST_F(ListBox, MultipleSelectionTogglesExtendedSelectsRanges) {
    Fill({"a", "b", "c", "d"});
    box_->SetMultiSelect(true);
    ClickClient(*box_, OnItem(0));
    ClickClient(*box_, OnItem(2), Qt::ShiftModifier);
    EXPECT_EQ(box_->SelCount(), 3);
    ClickClient(*box_, OnItem(1), Qt::ControlModifier);
    EXPECT_EQ(box_->SelCount(), 2);
    EXPECT_FALSE(box_->Selected(1));
    PressKey(*box_, Qt::Key_Down, {}, Qt::ShiftModifier);
    EXPECT_EQ(box_->SelCount(), 2) << "from the anchor 1 to 2";
    EXPECT_TRUE(box_->Selected(2));
    EXPECT_EQ(box_->ItemIndex(), 2);
    ClickClient(*box_, OnItem(3));
    EXPECT_EQ(box_->SelCount(), 1);

    // In plain multiple mode each click toggles one item. Keys move the caret without selecting,
    // and space toggles the item under it, giving {2, 3} and then {1, 2, 3}.
    box_->SetExtendedSelect(false);
    EXPECT_EQ(box_->SelCount(), 0) << "a new style starts without a selection";
    ClickClient(*box_, OnItem(0));
    ClickClient(*box_, OnItem(3));
    EXPECT_EQ(box_->SelCount(), 2);
    ClickClient(*box_, OnItem(0));
    EXPECT_EQ(box_->SelCount(), 1);
    PressKey(*box_, Qt::Key_Down);
    PressKey(*box_, Qt::Key_Down);
    PressKey(*box_, 0, " ");
    EXPECT_TRUE(box_->Selected(2)) << "space toggles the item under the caret";
    box_->SetSelected(1, true);
    EXPECT_EQ(box_->SelCount(), 3);
}

TEST_F(ListBox, HorizontalExtentFollowsTheWidestItem) {
    const QFontMetrics metrics(box_->font());
    const QString wide(300, QLatin1Char('w'));
    Fill({"short"});
    box_->Items().Add(wide);
    // The extent is the widest text plus the advance of one "x". It stays 0 until AutoScroll is
    // on.
    EXPECT_EQ(box_->HorizontalExtent(), 0) << "not without AutoScroll";
    box_->SetAutoScroll(true);
    EXPECT_EQ(box_->HorizontalExtent(), metrics.horizontalAdvance(wide + "x"));
    // The box is 97 high and loses 2 pixels of frame on each side. A horizontal scroll bar takes
    // kScrollBarSize more.
    EXPECT_EQ(box_->ClientHeight(), 97 - 4 - TMvScrollWindow::kScrollBarSize) << "the scroll bar shows";
    box_->Items().Delete(1);
    EXPECT_EQ(box_->HorizontalExtent(), metrics.horizontalAdvance("shortx"));
    EXPECT_EQ(box_->ClientHeight(), 97 - 4);

    const QString huge(20000, QChar(0x0416));
    box_->Items().Add(huge);
    EXPECT_EQ(box_->Items().Get(1), huge) << "any length";
    EXPECT_EQ(box_->HorizontalExtent(), metrics.horizontalAdvance(huge + "x"));
    box_->Items().Clear();
    EXPECT_EQ(box_->HorizontalExtent(), 0);

    box_->SetTabWidth(8);
    box_->Items().Add("a\tb");
    // Tab stops are TabWidth quarters of the '0' advance, rounded. For example, with '0' at 7 px,
    // tab = llrint(8 × 7 × 0.25) = 14. Then "a" at 6 px rounds up to 14, and "bx" is added after
    // it.
    const int tab = static_cast<int>(std::llrint(8 * metrics.horizontalAdvance('0') * 0.25));
    EXPECT_EQ(box_->HorizontalExtent(),
              (metrics.horizontalAdvance("a") / tab + 1) * tab + metrics.horizontalAdvance("bx"));

    box_->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    // The handler gives 500 for item 0, the only item. The width counts only once OnDrawItem is
    // also set, and multi-column boxes report 0.
    box_->SetOnGetItemWidth([](QObject*, int index, int& width) { width = 500 + index; });
    EXPECT_NE(box_->HorizontalExtent(), 500) << "only with a drawing handler too";
    box_->SetOnDrawItem([](QObject*, int, const TRect&, TOwnerDrawState) {});
    EXPECT_EQ(box_->HorizontalExtent(), 500);
    box_->SetColumns(2);
    EXPECT_EQ(box_->HorizontalExtent(), 0) << "several columns scroll by columns";
}

TEST_F(ListBox, ItemRectanglesAndPositions) {
    const int h = LineHeight();
    Fill({"a", "b", "c"});
    const int width = box_->ClientWidth();
    EXPECT_EQ(box_->ItemHeight(), h);
    EXPECT_EQ(box_->ItemRect(1), Rect(0, h, width, 2 * h));
    // ItemRect gives the slot just past the last item. Any index beyond that gives an empty
    // rectangle.
    EXPECT_EQ(box_->ItemRect(3), Rect(0, 3 * h, width, 4 * h)) << "where the next item would go";
    EXPECT_EQ(box_->ItemRect(4), TRect{});
    EXPECT_EQ(box_->ItemAtPos(QPoint(3, 2 * h + 1), true), 2);
    // With true, a point past the last item gives -1. With false it gives Count, 3.
    EXPECT_EQ(box_->ItemAtPos(QPoint(3, 3 * h + 1), true), -1);
    EXPECT_EQ(box_->ItemAtPos(QPoint(3, 3 * h + 1), false), 3);
    EXPECT_EQ(box_->ItemAtPos(QPoint(3, 500), false), -1) << "outside the client area";

    for (int i = 0; i < 20; ++i) box_->Items().Add(QString::number(i));
    const int perPage = box_->ClientHeight() / h;
    box_->SetTopIndex(5);
    EXPECT_EQ(box_->ItemRect(5).Top, 0);
    box_->SetTopIndex(100);
    // 23 items fit perPage to a page, so the top index is clamped to keep the last item on the
    // bottom row.
    EXPECT_EQ(box_->TopIndex(), 23 - perPage) << "the last item at the bottom";
    box_->SetItemIndex(0);
    EXPECT_EQ(box_->TopIndex(), 0) << "the selected item is scrolled into view";

    box_->SetColumns(2);
    const int perColumn = box_->ClientHeight() / h;
    // The item at index perColumn is the first of the second column and starts at that column's
    // left edge.
    EXPECT_EQ(box_->ItemRect(perColumn), Rect(60, 0, 120, h)) << "columns of (121 + 2 - 3) / 2";
    box_->SetColumns(0);

    box_->SetIntegralHeight(true);
    EXPECT_EQ(box_->ClientHeight() % h, 0);
    // Integral height shrinks the box to whole rows. For example, h = 16 gives (93 / 16) × 16 = 80
    // rows of client area and a height of 84.
    EXPECT_EQ(box_->height(), 4 + (97 - 4) / h * h);

    box_->SetStyle(TListBoxStyle::lbOwnerDrawVariable);
    box_->OnMeasureItem = [](QObject*, int index, int& height) { height = 10 + 5 * index; };
    box_->Items().Clear();
    Fill({"a", "b", "c"});
    // Measured heights are 10, 15 and 20, so item 2 spans 10 + 15 = 25 to 45.
    EXPECT_EQ(box_->ItemRect(2), Rect(0, 25, box_->ClientWidth(), 45));
}

TEST_F(ListBox, ItemsAreDrawnInTheirColours) {
    box_->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    box_->SetItemHeight(30);
    Fill({"Жук", "Wy"});
    box_->SetItemIndex(1);
    // With items 30 high, item 1 covers y 30..60 below the 2-pixel frame, and text is centred
    // vertically within its item.
    const int textTop = (0 + 30 - LineHeight()) / 2;
    // Tells whether any of the first 60 pixels of a client row differ from the window colour.
    const auto inkIn = [](const QImage& image, int y) {
        for (int x = 0; x < 60; ++x)
            if (PixelOf(image, 2 + x, 2 + y) != ColorToRGB(clWindow)) return true;
        return false;
    };
    QImage image = test::Grab(*box_);
    EXPECT_EQ(PixelOf(image, 2, 2 + 5), ColorToRGB(clWindow));
    EXPECT_EQ(PixelOf(image, 3, 2 + 35), ColorToRGB(clHighlight));
    EXPECT_FALSE(inkIn(image, textTop - 1)) << "text starts at the centred top";
    bool text = false;
    for (int y = textTop; y < textTop + LineHeight(); ++y) text = text || inkIn(image, y);
    EXPECT_TRUE(text);
    // The first 2 pixels of item 0 stay in the window colour, because text is drawn 2 pixels in.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(PixelOf(image, 2 + x, 2 + y), ColorToRGB(clWindow)) << "2 pixels in";

    box_->SetGraySelection(true);
    image = test::Grab(*box_);
    EXPECT_EQ(PixelOf(image, 3, 2 + 35), ColorToRGB(clBtnFace)) << "grey while unfocused";

    int drawn = 0;
    // The handler runs once per item with that item's rectangle. Only item 1 is marked odSelected.
    // Its red fill on the box's Canvas replaces the default drawing.
    box_->SetOnDrawItem([&](QObject* sender, int index, const TRect& rect, TOwnerDrawState state) {
        EXPECT_EQ(sender, box_);
        EXPECT_EQ(rect, box_->ItemRect(index));
        EXPECT_EQ(state & odSelected, index == 1 ? unsigned{odSelected} : 0u);
        box_->Canvas()->fillRect(ToQRect(rect), Qt::red);
        ++drawn;
    });
    image = test::Grab(*box_);
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(PixelOf(image, 3, 2 + 35), clRed);
}

}  // namespace
}  // namespace mv
