/*
 * Exercises TMvDrawGrid, a scrolled grid whose cells the owner paints through OnDrawCell. It is
 * driven through events sent to it and through grabbed paintings. The tests cover defaults, cell
 * layout and scrolling, DrawStr text placement, and cell colours and focus frames. They also cover
 * fixed-cell buttons, column moving and sizing, the in-place editor with its button and pick list,
 * and column widths kept in an INI file. The fixture records each painted cell with its rectangle
 * and state. Paint clears that record before grabbing, and Drawn looks a cell up in it. Test
 * coordinates are client coordinates; MouseAt and At add the client rectangle's offset.
 */
#include "widgets/draw_grid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <memory>
#include <vector>

#include "harness.h"
#include "list_test_support.h"
#include "support/temp_folder.h"
#include "widgets/mv_inplace_edit.h"
#include "widgets/qt_rect.h"

namespace mv {
namespace {

using test::PixelOf;
using test::PressKey;

// The settings section checked at the end begins with this class's name, followed by the grid's
// object name.
class TMain : public QWidget {};

// Move events report no changed button, and a release reports no held button, as real events do.
// Every other event holds the given button.
void MouseAt(TMvScrollWindow& control, QEvent::Type type, QPoint client, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint at = client + control.ClientRect().topLeft();
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, control.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&control, &event);
}

// The midpoint of the rectangle's edges, rounded down by integer division.
QPoint Centre(const TRect& rect) { return QPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2); }

struct DrawnCell {
    int col, row;
    TRect rect;
    TGridDrawState state;
};

class DrawGrid : public test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        window_ = std::make_unique<TMain>();
        window_->resize(400, 300);
        grid_ = new TMvDrawGrid(window_.get());
        grid_->move(10, 10);
        grid_->OnDrawCell = [this](QObject* sender, int col, int row, const TRect& rect, TGridDrawState state) {
            EXPECT_EQ(sender, grid_);
            drawn_.push_back({col, row, rect, state});
        };
        window_->show();
    }
    void TearDown() override {
        QApplication::setActiveWindow(nullptr);
        window_.reset();
    }
    // The window is activated first, and the ASSERT stops a test that would otherwise run without
    // focus.
    void Focus() {
        QApplication::setActiveWindow(window_.get());
        grid_->setFocus();
        ASSERT_TRUE(grid_->hasFocus());
    }
    // Returns the first recorded paint of the cell, or null if the last paint did not draw it.
    const DrawnCell* Drawn(int col, int row) const {
        for (const DrawnCell& cell : drawn_)
            if (cell.col == col && cell.row == row) return &cell;
        return nullptr;
    }
    // The record is cleared first, so it holds only the cells of this grab.
    QImage Paint() {
        drawn_.clear();
        return test::Grab(*grid_);
    }
    // A pixel of the grab at client coordinates.
    TColor At(const QImage& image, int x, int y) const {
        return PixelOf(image, x + grid_->ClientRect().left(), y + grid_->ClientRect().top());
    }

    std::unique_ptr<TMain> window_;
    TMvDrawGrid* grid_ = nullptr;
    std::vector<DrawnCell> drawn_;
};

TEST_F(DrawGrid, NewGridsHaveTheirOwnDefaults) {
    EXPECT_EQ(grid_->DefaultRowHeight(), 18);
    EXPECT_EQ(grid_->RowHeights(4), 18);
    EXPECT_EQ(grid_->Options(), TMvDrawGrid::kDefaultOptions);
    EXPECT_FALSE(grid_->Options() & goRangeSelect);
    EXPECT_FALSE(grid_->FixedButtons());
    // The current cell starts at (1, 1), the first cell past the fixed column and row.
    EXPECT_EQ(grid_->Col(), 1);
    EXPECT_EQ(grid_->Row(), 1);
}

TEST_F(DrawGrid, CellsAreLaidOutWithTheirLinesAndScrolled) {
    grid_->resize(200, 100);
    grid_->SetRowCount(20);
    grid_->SetColWidths(0, 30);
    EXPECT_EQ(grid_->CellRect(0, 0), Rect(0, 0, 30, 18));
    // Columns are 64 wide after the 30-pixel column 0, each followed by a 1-pixel line. Column 2
    // starts at 30 + 1 + 64 + 1 = 96 and ends at 160, and row 1 spans 19..37 below the 18-pixel
    // fixed row and its line.
    EXPECT_EQ(grid_->CellRect(2, 1), Rect(31 + 65, 19, 31 + 65 + 64, 37));
    // In the 200-pixel grid, column 4 lies outside the view.
    EXPECT_EQ(grid_->CellRect(4, 1), TRect{}) << "out of view";
    EXPECT_EQ(grid_->MouseCoord(31 + 65 + 2, 20), (TGridCoord{2, 1}));
    EXPECT_EQ(grid_->MouseCoord(500, 5), (TGridCoord{-1, -1}));

    const int clientHeight = grid_->ClientHeight();
    // The fixed row with its line takes 19 pixels, and each scrolling row another 19.
    const int fullRows = (clientHeight - 19) / 19;
    EXPECT_EQ(grid_->VisibleRowCount(), fullRows);
    grid_->SetTopRow(100);
    // The top row is clamped so that the last of the 20 rows ends in view.
    EXPECT_EQ(grid_->TopRow(), 20 - fullRows) << "the last row ends in view";
    EXPECT_EQ(grid_->CellRect(1, 0).Top, 0) << "fixed rows stay";

    std::vector<int> asked;
    // The handler records every asked row and refuses column 3. SetRow(2) asks row 2, Ctrl+End
    // asks row 19, and the refused SetCol(3) asks row 19 again.
    grid_->OnSelectCell = [&](QObject*, int col, int row, bool& canSelect) {
        asked.push_back(row);
        canSelect = col != 3;
    };
    grid_->SetRow(2);
    EXPECT_EQ(grid_->TopRow(), 2) << "the current row is brought into view";
    PressKey(*grid_, Qt::Key_End, {}, Qt::ControlModifier);
    EXPECT_EQ(grid_->Row(), 19);
    grid_->SetCol(3);
    EXPECT_EQ(grid_->Col(), 1) << "OnSelectCell refused";
    EXPECT_EQ(asked, std::vector<int>({2, 19, 19}));

    // Only one row is left, so the fixed row is dropped and the current row becomes 0. A fixed row
    // could not be set back then, and column index 5 lies past the columns.
    grid_->SetRowCount(1);
    EXPECT_EQ(grid_->FixedRows(), 0) << "fewer rows take fixed rows away";
    EXPECT_EQ(grid_->Row(), 0);
    EXPECT_THROW(grid_->SetFixedRows(1), EInvalidGridOperation);
    EXPECT_THROW(grid_->ColWidths(5), EInvalidGridOperation);
}

TEST_F(DrawGrid, DrawStrPlacesOneLineTexts) {
    grid_->SetFixedCols(0);
    grid_->SetFixedRows(0);
    grid_->SetColWidths(0, 57);
    grid_->SetRow(3);
    // Liberation Sans at 13 pixels: 15 high with an ascent of 12, so the baseline
    // of a centred line in an 18-pixel row is at 1 + 12; "Год" advances 21 pixels,
    // "1234" 29 and "Wy" 19. Left: 2 pixels in; right: 3 pixels short of the
    // 57-pixel cell's edge (57 - 29 - 3); centred: 57 / 2 - 19 / 2.
    struct Case {
        TAlignment alignment;
        const char* text;
        int x;
    };
    const Case cases[] = {{TAlignment::taLeftJustify, "Год", 2},
                          {TAlignment::taRightJustify, "1234", 25},
                          {TAlignment::taCenter, "Wy", 19}};
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // The handler is replaced for each case, so only cell (0, 0) draws its text.
        grid_->OnDrawCell = [&](QObject*, int col, int row, const TRect& rect, TGridDrawState) {
            if (col == 0 && row == 0) grid_->DrawStr(rect, text, c.alignment);
        };
        const QImage image = test::Grab(*grid_);
        const TRect cell = grid_->CellRect(0, 0);

        // The expected cell draws the same text with the grid's font and colours at the worked x
        // and baseline 13, and then the two are compared pixel for pixel.
        QImage expected(57, 18, QImage::Format_RGB32);
        expected.fill(ToQColor(grid_->Color()));
        QPainter painter(&expected);
        painter.setFont(grid_->font());
        painter.setPen(ToQColor(grid_->FontColor()));
        painter.drawText(c.x, 13, text);
        painter.end();
        for (int y = 0; y < 18; ++y)
            for (int px = 0; px < 57; ++px)
                ASSERT_EQ(At(image, cell.Left + px, cell.Top + y), PixelOf(expected, px, y))
                    << c.text << " at " << px << "," << y;
    }
}

TEST_F(DrawGrid, CellColoursFramesAndLines) {
    Paint();
    const QImage image = Paint();
    const TRect header = grid_->CellRect(1, 0);
    const TRect current = grid_->CellRect(1, 1);
    const TRect other = grid_->CellRect(2, 2);
    // A fixed cell is raised: highlight at its top left, shadow at its bottom right and button
    // face inside. Lines beside fixed cells are black, and lines beside other cells are silver.
    EXPECT_EQ(At(image, header.Left, header.Top), ColorToRGB(clBtnHighlight)) << "raised fixed cell";
    EXPECT_EQ(At(image, header.Right - 1, header.Bottom - 1), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(image, header.Left + 5, header.Top + 5), ColorToRGB(clBtnFace));
    EXPECT_EQ(At(image, header.Right, header.Top + 5), clBlack) << "fixed lines are black";
    EXPECT_EQ(At(image, other.Right, other.Top + 5), clSilver);
    // Without focus, the current cell is still painted in the highlight colour, with gdSelected
    // alone in its state.
    EXPECT_EQ(At(image, current.Left + 5, current.Top + 5), ColorToRGB(clHighlight)) << "selected without focus";
    EXPECT_EQ(At(image, other.Left + 5, other.Top + 5), ColorToRGB(clWindow));
    ASSERT_NE(Drawn(1, 1), nullptr);
    EXPECT_EQ(Drawn(1, 1)->state, unsigned{gdSelected});
    EXPECT_EQ(Drawn(1, 0)->state, unsigned{gdFixed});

    Focus();
    QImage focused = Paint();
    // Focus adds gdFocused.
    EXPECT_EQ(Drawn(1, 1)->state, unsigned{gdSelected | gdFocused});
    EXPECT_EQ(At(focused, current.Left + 5, current.Top + 5), ColorToRGB(clHighlight)) << "goDrawFocusSelected";
    // Without goDrawFocusSelected, the focused cell is painted in the window colour and framed by
    // a dotted line. The corner pixel is a dot and the next pixel is a gap.
    grid_->SetOptions(grid_->Options() & ~goDrawFocusSelected);
    focused = Paint();
    EXPECT_EQ(At(focused, current.Left + 5, current.Top + 5), ColorToRGB(clWindow));
    EXPECT_NE(At(focused, current.Left, current.Top), ColorToRGB(clWindow)) << "the focus frame";
    EXPECT_EQ(At(focused, current.Left + 1, current.Top), ColorToRGB(clWindow)) << "dotted";
}

// With goRowSelect, every cell of the current row is selected, and only the current cell is
// focused. One dotted frame runs along the whole row instead of around the cell.
TEST_F(DrawGrid, RowSelectionHasOneFocusFrameAlongTheRow) {
    grid_->resize(400, 150);
    grid_->SetOptions(grid_->Options() | goRowSelect);
    grid_->SetRow(2);
    Focus();
    const QImage image = Paint();
    const TRect first = grid_->CellRect(1, 2);
    const TRect middle = grid_->CellRect(3, 2);
    const auto dotted = [&](const QImage& picture, int x) {
        return At(picture, x, middle.Top) != ColorToRGB(clHighlight);
    };
    // Neighbouring pixels along the top of column 3 alternate between dot and gap.
    for (int x = middle.Left; x + 1 < middle.Right; ++x)
        EXPECT_NE(dotted(image, x), dotted(image, x + 1)) << "the frame runs dotted through column 3 at " << x;
    EXPECT_EQ(At(image, first.Left + 1, first.Top + 1), ColorToRGB(clHighlight)) << "no frame of the cell's own";
    EXPECT_EQ(Drawn(3, 2)->state, unsigned{gdSelected}) << "the whole row is selected";
    EXPECT_EQ(Drawn(1, 2)->state, unsigned{gdSelected | gdFocused});

    grid_->SetOptions(grid_->Options() | goRangeSelect);
    const QImage ranged = Paint();
    // Range selection drops that frame.
    for (int x = middle.Left; x < middle.Right; ++x) EXPECT_FALSE(dotted(ranged, x)) << "no frame with range selection";
}

// Fixed cells act as buttons. A press shows the cell sunken and draws its caption offset by one
// pixel. Moving off the cell lifts it and moving back presses it again. A release on the same cell
// gives one OnFixedCellClick and clears PressedCell. A release elsewhere, a column resize or an
// OnCheckButton refusal gives no click.
TEST_F(DrawGrid, FixedButtonsArePressedAndClicked) {
    grid_->SetFixedButtons(true);
    std::vector<TGridCoord> clicks;
    grid_->OnFixedCellClick = [&](QObject*, int col, int row) { clicks.push_back({col, row}); };
    const TRect header = grid_->CellRect(2, 0);
    MouseAt(*grid_, QEvent::MouseButtonPress, Centre(header));
    EXPECT_TRUE(grid_->Pressed());
    const QImage down = Paint();
    EXPECT_EQ(Drawn(2, 0)->rect, OffsetRect(header, 1, 1)) << "the caption moves one line down and right";
    EXPECT_EQ(At(down, header.Left, header.Top), ColorToRGB(clBtnShadow)) << "sunken";
    EXPECT_EQ(Drawn(3, 0)->rect, grid_->CellRect(3, 0));

    MouseAt(*grid_, QEvent::MouseMove, Centre(grid_->CellRect(3, 0)));
    EXPECT_FALSE(grid_->Pressed());
    MouseAt(*grid_, QEvent::MouseMove, Centre(header));
    EXPECT_TRUE(grid_->Pressed());
    MouseAt(*grid_, QEvent::MouseButtonRelease, Centre(header));
    EXPECT_FALSE(grid_->Pressed());
    EXPECT_EQ(grid_->PressedCell(), (TGridCoord{-1, -1}));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], (TGridCoord{2, 0}));

    MouseAt(*grid_, QEvent::MouseButtonPress, Centre(header));
    MouseAt(*grid_, QEvent::MouseButtonRelease, Centre(grid_->CellRect(3, 0)));
    EXPECT_EQ(clicks.size(), 1u) << "released elsewhere";

    MouseAt(*grid_, QEvent::MouseButtonPress, Centre(header));
    grid_->SetColWidths(1, 80);
    EXPECT_FALSE(grid_->Pressed()) << "sizing stops the press";
    MouseAt(*grid_, QEvent::MouseButtonRelease, Centre(header));
    EXPECT_EQ(clicks.size(), 1u);

    grid_->OnCheckButton = [](QObject*, int col, int, bool& enabled) { enabled = col != 2; };
    MouseAt(*grid_, QEvent::MouseButtonPress, Centre(grid_->CellRect(2, 0)));
    EXPECT_EQ(grid_->PressedCell(), (TGridCoord{-1, -1})) << "refused";
    MouseAt(*grid_, QEvent::MouseButtonRelease, Centre(grid_->CellRect(2, 0)));
    // Cell (0, 3) lies in the fixed column and is a button as well.
    MouseAt(*grid_, QEvent::MouseButtonPress, Centre(grid_->CellRect(0, 3)));
    MouseAt(*grid_, QEvent::MouseButtonRelease, Centre(grid_->CellRect(0, 3)));
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1], (TGridCoord{0, 3})) << "fixed columns are buttons too";
}

TEST_F(DrawGrid, RightPressesMoveColumnsAndDoubleClicksPressAgain) {
    grid_->SetFixedButtons(true);
    grid_->SetOptions(grid_->Options() | goColMoving);
    std::vector<std::pair<int, int>> moved;
    int clicks = 0;
    grid_->OnColumnMoved = [&](QObject*, int from, int to) { moved.emplace_back(from, to); };
    grid_->OnFixedCellClick = [&](QObject*, int, int) { ++clicks; };
    // With goColMoving, a right press on column 2 released over column 3 reports the move (2, 3)
    // and presses no button.
    MouseAt(*grid_, QEvent::MouseButtonPress, Centre(grid_->CellRect(2, 0)), Qt::RightButton);
    EXPECT_FALSE(grid_->Pressed()) << "a right press moves, it does not press";
    MouseAt(*grid_, QEvent::MouseButtonRelease, Centre(grid_->CellRect(3, 0)), Qt::RightButton);
    EXPECT_EQ(moved, (std::vector<std::pair<int, int>>{{2, 3}}));
    EXPECT_EQ(clicks, 0);

    const QPoint header = Centre(grid_->CellRect(1, 0));
    MouseAt(*grid_, QEvent::MouseButtonPress, header);
    MouseAt(*grid_, QEvent::MouseButtonRelease, header);
    // The double click counts as a second press, so press, release, double click and release make
    // two clicks.
    MouseAt(*grid_, QEvent::MouseButtonDblClick, header);
    EXPECT_TRUE(grid_->Pressed()) << "the second press of a double click presses again";
    MouseAt(*grid_, QEvent::MouseButtonRelease, header);
    EXPECT_EQ(clicks, 2);
}

// Without fixed buttons, OnMouseDown receives presses in client coordinates, and nothing is
// pressed. With no handler set, a click on (3, 2) makes it the current cell.
TEST_F(DrawGrid, WithoutFixedButtonsPressesGoToTheGrid) {
    int downs = 0;
    grid_->OnMouseDown = [&](QObject*, const QMouseEvent& event) {
        ++downs;
        EXPECT_EQ(event.position().toPoint(), Centre(grid_->CellRect(2, 0))) << "client coordinates";
    };
    MouseAt(*grid_, QEvent::MouseButtonPress, Centre(grid_->CellRect(2, 0)));
    MouseAt(*grid_, QEvent::MouseButtonRelease, Centre(grid_->CellRect(2, 0)));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(grid_->PressedCell(), (TGridCoord{-1, -1}));
    grid_->OnMouseDown = nullptr;
    MouseAt(*grid_, QEvent::MouseButtonPress, Centre(grid_->CellRect(3, 2)));
    MouseAt(*grid_, QEvent::MouseButtonRelease, Centre(grid_->CellRect(3, 2)));
    EXPECT_EQ((TGridCoord{grid_->Col(), grid_->Row()}), (TGridCoord{3, 2}));

    int sized = 0;
    grid_->OnColumnSized = [&](QObject*) { ++sized; };
    const TRect header = grid_->CellRect(1, 0);
    // Pressing on the line right of column 1 and dragging 20 pixels widens it from 64 to 84, with
    // one OnColumnSized.
    MouseAt(*grid_, QEvent::MouseButtonPress, QPoint(header.Right, header.Top + 5));
    MouseAt(*grid_, QEvent::MouseMove, QPoint(header.Right + 20, header.Top + 5));
    MouseAt(*grid_, QEvent::MouseButtonRelease, QPoint(header.Right + 20, header.Top + 5));
    EXPECT_EQ(grid_->ColWidths(1), 84) << "the header line is dragged";
    EXPECT_EQ(sized, 1);
}

// F2 opens the editor with OnGetEditText's value and OnGetEditLimit's length. OnAcceptEditKey
// rejects digits, so "7" is dropped and "x" appended, which gives one OnEditChange. Esc hides the
// editor, counts a cancel and writes nothing.
TEST_F(DrawGrid, EditsAreWrittenOrDiscarded) {
    std::vector<QString> written;
    int changes = 0;
    int cancels = 0;
    grid_->SetOptions(grid_->Options() | goEditing);
    grid_->OnGetEditText = [](QObject*, int col, int row, QString& value) {
        value = QString("%1:%2").arg(col).arg(row);
    };
    grid_->OnSetEditText = [&](QObject*, int, int, const QString& value) { written.push_back(value); };
    grid_->OnEditChange = [&](QObject*) { ++changes; };
    grid_->OnCancelEdit = [&](QObject*) { ++cancels; };
    grid_->OnAcceptEditKey = [](QObject*, QChar& key) { return !key.isDigit(); };
    grid_->OnGetEditLimit = [](QObject*, int& limit) { limit = 5; };
    Focus();
    PressKey(*grid_, Qt::Key_F2);
    TInplaceEdit* editor = grid_->InplaceEditor();
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_EQ(editor->text(), "1:1");
    EXPECT_EQ(editor->maxLength(), 5);
    EXPECT_EQ(changes, 0) << "filling the editor is no change";
    editor->end(false);
    PressKey(*editor, 0, "7");
    PressKey(*editor, 0, "x");
    EXPECT_EQ(editor->text(), "1:1x");
    EXPECT_EQ(changes, 1);
    PressKey(*editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(written.empty()) << "Esc discards";

    PressKey(*grid_, Qt::Key_F2);
    PressKey(*editor, 0, "y");
    // Down moves to row 2 and writes the editor's text "y" through OnSetEditText. The editor then
    // reopens with row 2's text.
    PressKey(*editor, Qt::Key_Down);
    EXPECT_EQ(grid_->Row(), 2);
    EXPECT_EQ(written, std::vector<QString>({"y"}));
    EXPECT_EQ(editor->text(), "1:2") << "the editor follows to the next cell";

    // Moving to row 3 is refused by OnShowEditor, so the editor hides and editor mode ends.
    grid_->OnShowEditor = [](QObject*, int, int row, bool& allow) { allow = row != 3; };
    PressKey(*editor, Qt::Key_Down);
    EXPECT_FALSE(editor->isVisible()) << "OnShowEditor refused row 3";
    EXPECT_FALSE(grid_->EditorMode());
}

TEST_F(DrawGrid, EditorButtonsAndPickList) {
    grid_->SetOptions(grid_->Options() | goEditing);
    int buttonClicks = 0;
    grid_->OnEditButtonClick = [&](QObject*) { ++buttonClicks; };
    // Column 1 gets an ellipsis button, and the other columns get a pick list.
    grid_->OnGetEditStyle = [](QObject*, int col, int, TEditStyle& style) {
        style = col == 1 ? TEditStyle::esEllipsis : TEditStyle::esPickList;
    };
    grid_->OnGetEditAlign = [](QObject*, int, int, TAlignment& alignment) { alignment = TAlignment::taRightJustify; };
    grid_->OnGetEditText = [](QObject*, int, int, QString& value) { value = "Июнь"; };
    grid_->OnGetPicklist = [](QObject*, int, int, QStringList& list) {
        list = {"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август", "Сентябрь"};
    };
    Focus();
    PressKey(*grid_, Qt::Key_F2);
    auto* editor = dynamic_cast<TMvInplaceEdit*>(grid_->InplaceEditor());
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_EQ(editor->EditStyle(), TEditStyle::esEllipsis);
    EXPECT_EQ(editor->ButtonWidth(), 16);
    EXPECT_EQ(editor->Alignment(), TAlignment::taRightJustify);
    const QImage button = editor->grab().toImage();
    // The 64 x 18 editor's 16-pixel button at x 48: three 2 x 2 dots 2 pixels
    // apart, centred (3 pixels in) on the middle rows 8 and 9. Their lower right
    // pixels are black, the gap beside the first is the button's face.
    ASSERT_EQ(editor->size(), QSize(64, 18));
    for (const int x : {52, 56, 60}) EXPECT_EQ(PixelOf(button, x, 9), clBlack) << "dot at " << x;
    EXPECT_EQ(PixelOf(button, 53, 8), ColorToRGB(clBtnFace));
    // A mouse click on the button and Ctrl+Enter each click it once, which makes two in all.
    const QPoint onButton(editor->width() - 8, editor->height() / 2);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, onButton, editor->mapToGlobal(onButton), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &event);
    }
    PressKey(*editor, Qt::Key_Return, {}, Qt::ControlModifier);
    EXPECT_EQ(buttonClicks, 2);
    EXPECT_TRUE(editor->isVisible()) << "Ctrl+Enter does not end the edit";

    // Right first moves the caret. Only at the end of the text does it move to column 2.
    PressKey(*editor, Qt::Key_Right);
    EXPECT_EQ(grid_->Col(), 1) << "the caret moves first";
    editor->end(false);
    PressKey(*editor, Qt::Key_Right);
    ASSERT_EQ(grid_->Col(), 2);
    EXPECT_EQ(editor->EditStyle(), TEditStyle::esPickList);
    // Alt+Down drops the nine-item list below the editor and selects index 5, the item equal to
    // the text. The list is at most 8 items + 4 pixels high and at least as wide as the editor.
    // Down and Return take index 6.
    PressKey(*editor, Qt::Key_Down, {}, Qt::AltModifier);
    TPopupListbox* list = editor->PickList();
    ASSERT_TRUE(list && editor->ListVisible());
    EXPECT_TRUE(editor->hasFocus()) << "the editor keeps the focus";
    EXPECT_EQ(list->Items().Count(), 9);
    EXPECT_EQ(list->ItemIndex(), 5) << "the item equal to the text";
    EXPECT_EQ(list->geometry().top(), editor->mapToGlobal(QPoint(0, editor->height())).y());
    EXPECT_LE(list->height(), 8 * list->ItemHeight() + 4);
    EXPECT_GE(list->width(), editor->width());
    PressKey(*editor, Qt::Key_Down);
    PressKey(*editor, Qt::Key_Return);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->text(), "Июль");

    PressKey(*editor, Qt::Key_Down, {}, Qt::AltModifier);
    // Typed letters build an incremental search text that selects index 8. Esc then closes the
    // list and keeps the earlier text.
    PressKey(*editor, 0, "с");
    PressKey(*editor, 0, "е");
    EXPECT_EQ(list->SearchText(), "се");
    EXPECT_EQ(list->ItemIndex(), 8);
    PressKey(*editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->text(), "Июль") << "Esc closes without taking the item";
}

TEST_F(DrawGrid, ColumnWidthsLiveInTheSettingsFile) {
    testing::TempFolder folder;
    const std::string file = folder.File("marvolt.INI");
    TFormPlacement storage(window_.get());
    storage.IniFileName = file;
    grid_->setObjectName("dgrMarvolts");
    grid_->SetIniStorage(&storage);
    grid_->SetColWidths(2, 40);
    storage.Active = false;
    storage.SaveFormPlacement();
    TIniFile ini(file);
    // Each column width is written as ItemN under the section, and untouched column 4 keeps the
    // default 64.
    EXPECT_EQ(ini.ReadInteger("TMaindgrMarvolts", "Item2", 0), 40);
    EXPECT_EQ(ini.ReadInteger("TMaindgrMarvolts", "Item4", 0), 64);

    ini.WriteString("TMaindgrMarvolts", "Item0", "99");
    ini.WriteString("TMaindgrMarvolts", "Item1", "-5");
    ini.WriteString("TMaindgrMarvolts", "Item3", "9999999");
    storage.Active = true;
    // On restore, 99 is applied, while the negative and huge widths are skipped and leave the
    // widths as they were.
    storage.RestoreFormPlacement();
    EXPECT_EQ(grid_->ColWidths(0), 99);
    EXPECT_EQ(grid_->ColWidths(1), 64) << "a negative width is skipped";
    EXPECT_EQ(grid_->ColWidths(2), 40);
    EXPECT_EQ(grid_->ColWidths(3), 64) << "an absurd width is skipped";
}

}  // namespace
}  // namespace mv
