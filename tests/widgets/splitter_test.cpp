/*
 * Exercises TMvSplitter, a bar docked beside an aligned control that resizes that control when it
 * is dragged with the mouse. Helper functions send synthetic press, move and release events
 * straight to a widget. The fixture builds a 200x200 dialog with a grid docked at the top, the bar
 * under it and a client control filling the rest, and it records every OnPosChanging point and
 * OnPosChanged call. The tests check:<br>• which control the bar picks, and the split kind and
 * cursor it derives from the alignments;<br>• the limits and the forbidden cursor;<br>• Esc
 * cancelling a drag, and a refused change;<br>• the inverted sizing line and the painted bevel.
 */
#include "widgets/splitter.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>
#include <vector>

#include "harness.h"

namespace mv {
namespace {

using test::Grab;
using test::PixelOf;

// Sends one left-button mouse event synchronously. A move carries no button of its own but reports
// the left button held, and a release reports nothing held, as in a real drag.
void Mouse(QWidget& widget, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// A whole drag in one call: a press at from, then one move and a release both at to, all in the
// widget's own coordinates.
void Drag(QWidget& widget, QPoint from, QPoint to) {
    Mouse(widget, QEvent::MouseButtonPress, from);
    Mouse(widget, QEvent::MouseMove, to);
    Mouse(widget, QEvent::MouseButtonRelease, to);
}

// Sets the geometry before the alignment, so the layout starts from those bounds when it places
// the control.
QWidget* Docked(QWidget* parent, TAlign align, QRect bounds) {
    auto* control = new QWidget(parent);
    control->setGeometry(bounds);
    SetAlign(control, align);
    return control;
}

// The battle list's arrangement: a grid docked at the top, the bar docked
// under it, the rest of the window below.
class Splitter : public test::WidgetTest {
protected:
    // The bar is moved to y 60 and then aligned to the top. The first test shows it then sits at y
    // 50, directly under the 50-pixel grid. The 1-pixel limits on each side are what the limits
    // test measures against.
    void SetUp() override {
        WidgetTest::SetUp();
        window_ = std::make_unique<QDialog>();
        window_->resize(200, 200);
        grid_ = Docked(window_.get(), TAlign::alTop, QRect(0, 0, 200, 50));
        splitter_ = new TMvSplitter(window_.get());
        splitter_->move(0, 60);
        splitter_->SetAlign(TAlign::alTop);
        splitter_->TopLeftLimit = 1;
        splitter_->BottomRightLimit = 1;
        rest_ = Docked(window_.get(), TAlign::alClient, QRect(0, 100, 10, 10));
        splitter_->OnPosChanged = [this](QObject* sender) {
            EXPECT_EQ(sender, splitter_);
            ++changed_;
        };
        // Records every proposed point and answers with allow_, so a test can refuse the change by
        // clearing allow_ before the drag.
        splitter_->OnPosChanging = [this](QObject*, int x, int y, bool& allow) {
            changing_.push_back(QPoint(x, y));
            allow = allow_;
        };
        window_->show();
    }
    // Destroying the dialog also deletes its child widgets, which the raw pointers below refer to.
    void TearDown() override { window_.reset(); }

    std::unique_ptr<QDialog> window_;
    QWidget* grid_ = nullptr;
    TMvSplitter* splitter_ = nullptr;
    QWidget* rest_ = nullptr;
    int changed_ = 0;
    std::vector<QPoint> changing_;
    bool allow_ = true;
};

TEST_F(Splitter, DockingUnderTheGridPicksItAndDraggingResizesIt) {
    EXPECT_EQ(splitter_->ControlFirst(), grid_) << "the control touching the docked side";
    EXPECT_EQ(splitter_->geometry(), QRect(0, 50, 200, 3));
    EXPECT_EQ(splitter_->SplitKind(), TSplitKind::FirstHeight);
    EXPECT_EQ(splitter_->cursor().shape(), Qt::SplitVCursor);

    // Pressing at bar y 1 and releasing at y 41 moves the bar 40 pixels down. The grid grows from
    // 50 to 90, the bar sits at 90, and the rest starts at 90 + 3 = 93 with 200 - 93 = 107 pixels
    // left.
    Drag(*splitter_, {10, 1}, {30, 41});
    EXPECT_EQ(grid_->height(), 90);
    EXPECT_EQ(splitter_->y(), 90) << "the bar docks again under the grid";
    EXPECT_EQ(rest_->geometry(), QRect(0, 93, 200, 107));
    ASSERT_EQ(changing_.size(), 1u);
    EXPECT_EQ(changing_[0], QPoint(30, 41)) << "the release point";
    EXPECT_EQ(changed_, 1);
    EXPECT_FALSE(splitter_->Active());
    EXPECT_EQ(splitter_->SizingLine(), nullptr);

    // A 30-pixel move up from the new place shrinks the grid from 90 to 60.
    Drag(*splitter_, {10, 2}, {10, -28});
    EXPECT_EQ(grid_->height(), 60);
}

TEST_F(Splitter, LimitsKeepTheBarInsideAndTheGridAtLeastOnePixel) {
    struct Case {
        int dragTo;
        int gridHeight;
    };
    // Dragging far past either side first shows the forbidden cursor, and coming back inside drops
    // it. Releasing outside still moves the bar to the nearest allowed place. Upward the grid
    // keeps 1 pixel; downward it gets 200 - 1 - 3 = 196.
    for (const Case c : {Case{-500, 1}, Case{500, 196}}) {
        Mouse(*splitter_, QEvent::MouseButtonPress, {10, 1});
        Mouse(*splitter_, QEvent::MouseMove, {10, c.dragTo});
        ASSERT_NE(QApplication::overrideCursor(), nullptr) << c.dragTo;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor) << "pulled back: no drop";
        Mouse(*splitter_, QEvent::MouseMove, {10, 5});
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "inside again: the bar's own cursor";
        Mouse(*splitter_, QEvent::MouseMove, {10, c.dragTo});
        Mouse(*splitter_, QEvent::MouseButtonRelease, {10, c.dragTo});
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(grid_->height(), c.gridHeight) << c.dragTo;
        EXPECT_GE(splitter_->y(), 1);
        EXPECT_LE(splitter_->y() + splitter_->height(), 199);
    }
}

TEST_F(Splitter, EscapeGivesUpWithoutClosingTheWindow) {
    Mouse(*splitter_, QEvent::MouseButtonPress, {10, 1});
    Mouse(*splitter_, QEvent::MouseMove, {10, 31});
    ASSERT_TRUE(splitter_->Active());
    // Esc goes to the window, not the bar. While the drag is active the bar must take the key, so
    // the dialog stays open.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &escape);
    EXPECT_FALSE(splitter_->Active());
    EXPECT_TRUE(window_->isVisible()) << "Esc ended the drag only";
    EXPECT_EQ(splitter_->SizingLine(), nullptr);
    Mouse(*splitter_, QEvent::MouseButtonRelease, {10, 31});
    EXPECT_EQ(grid_->height(), 50);
    EXPECT_EQ(changed_, 0);
    EXPECT_TRUE(changing_.empty());

    // After the drag the same key reaches the dialog again, and a dialog hides on Esc.
    QKeyEvent later(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &later);
    EXPECT_FALSE(window_->isVisible()) << "keys are the window's again after the drag";
}

TEST_F(Splitter, RefusedPositionChangesNothing) {
    allow_ = false;
    // The refused change is still offered exactly once, but the grid and OnPosChanged stay
    // untouched.
    Drag(*splitter_, {10, 1}, {10, 41});
    EXPECT_EQ(changing_.size(), 1u);
    EXPECT_EQ(grid_->height(), 50);
    EXPECT_EQ(changed_, 0);
}

TEST_F(Splitter, SizingLineInvertsAndMovesOnlyAcrossTheBar) {
    // Refusing the change keeps the window's look after the drag, so the final grab can match the
    // first one.
    allow_ = false;  // the window keeps its look after the drag
    const QImage before = Grab(*window_);
    Mouse(*splitter_, QEvent::MouseButtonPress, {10, 1});
    const QWidget* line = splitter_->SizingLine();
    ASSERT_NE(line, nullptr);
    // LinePoint is in global coordinates. At the press it sits on the bar's middle row, 50 + 1.
    const QPoint start = splitter_->LinePoint();
    EXPECT_EQ(window_->mapFromGlobal(start), QPoint(0, 51)) << "the bar's middle";

    Mouse(*splitter_, QEvent::MouseMove, {10, 21});
    const QImage during = Grab(*window_);
    EXPECT_EQ(window_->mapFromGlobal(splitter_->LinePoint()), QPoint(0, 71));
    // The line is drawn by inverting the window's pixels. Both its rows, 70 and 71, across the
    // full width differ from before by an XOR with white, while row 72 and the old row 51 are
    // unchanged.
    for (const QPoint p : {QPoint(0, 70), QPoint(199, 71)})
        EXPECT_EQ(PixelOf(during, p.x(), p.y()), PixelOf(before, p.x(), p.y()) ^ 0xFFFFFFu) << p.x() << "," << p.y();
    EXPECT_EQ(PixelOf(during, 5, 72), PixelOf(before, 5, 72)) << "two pixels thick";
    EXPECT_EQ(PixelOf(during, 5, 51), PixelOf(before, 5, 51)) << "the old place is clean";

    // Along the bar only: the line stays and is not repainted.
    QApplication::processEvents();
    // Counts the paint events that reach the line. It lets every event through.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    const_cast<QWidget*>(line)->installEventFilter(&counter);
    // A move along the bar, changing x only, must not repaint or shift the line. The next move, 10
    // pixels across the bar, must repaint it.
    Mouse(*splitter_, QEvent::MouseMove, {150, 21});
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(window_->mapFromGlobal(splitter_->LinePoint()), QPoint(0, 71));
    Mouse(*splitter_, QEvent::MouseMove, {150, 31});
    QApplication::processEvents();
    EXPECT_GT(counter.paints, 0) << "across the bar the line moves";
    Mouse(*splitter_, QEvent::MouseButtonRelease, {150, 31});
    EXPECT_EQ(Grab(*window_), before) << "the line is gone";
}

TEST_F(Splitter, SplitKindFollowsTheDocking) {
    using A = TAlign;
    using K = TSplitKind;
    struct Case {
        A first;
        bool hasSecond;
        A second;
        A bar;
        K kind;
        Qt::CursorShape cursor;
    };
    // Per these rows, a First kind needs the bar on the first control's side with no second
    // control or a client-aligned one. A Second kind needs a client-aligned first control with the
    // second on the bar's side. Every other pairing gives None and the arrow cursor. Height kinds
    // come with the vertical split cursor, width kinds with the horizontal one.
    const Case cases[] = {
        {A::alTop, false, A::alNone, A::alTop, K::FirstHeight, Qt::SplitVCursor},
        {A::alBottom, true, A::alClient, A::alBottom, K::FirstHeight, Qt::SplitVCursor},
        {A::alTop, false, A::alNone, A::alBottom, K::None, Qt::ArrowCursor},
        {A::alTop, true, A::alLeft, A::alTop, K::None, Qt::ArrowCursor},
        {A::alClient, true, A::alBottom, A::alBottom, K::SecondHeight, Qt::SplitVCursor},
        {A::alClient, true, A::alTop, A::alBottom, K::None, Qt::ArrowCursor},
        {A::alClient, false, A::alNone, A::alTop, K::None, Qt::ArrowCursor},
        {A::alLeft, false, A::alNone, A::alLeft, K::FirstWidth, Qt::SplitHCursor},
        {A::alRight, true, A::alClient, A::alRight, K::FirstWidth, Qt::SplitHCursor},
        {A::alClient, true, A::alRight, A::alRight, K::SecondWidth, Qt::SplitHCursor},
        {A::alNone, false, A::alNone, A::alNone, K::None, Qt::ArrowCursor},
    };
    QWidget parent;
    parent.resize(100, 100);
    auto* first = new QWidget(&parent);
    auto* second = new QWidget(&parent);
    auto* bar = new TMvSplitter(&parent);
    for (const Case& c : cases) {
        SetAlign(first, c.first);
        SetAlign(second, c.second);
        bar->SetAlign(c.bar);
        bar->SetControlFirst(nullptr);
        bar->SetControlFirst(first);
        bar->SetControlSecond(c.hasSecond ? second : nullptr);
        EXPECT_EQ(bar->SplitKind(), c.kind) << int(c.first) << " " << int(c.second) << " " << int(c.bar);
        EXPECT_EQ(bar->cursor().shape(), c.cursor) << int(c.first) << " " << int(c.second) << " " << int(c.bar);
    }
}

// Both bars here size the control towards the far edge, so moving a bar back towards the client
// grows that control.
TEST_F(Splitter, ControlsTowardsTheFarEdgeGrowWhenTheBarMovesBack) {
    QWidget parent;
    parent.resize(300, 200);
    QWidget* client = Docked(&parent, TAlign::alClient, QRect());
    QWidget* bottom = Docked(&parent, TAlign::alBottom, QRect(0, 150, 300, 50));
    QWidget* right = Docked(&parent, TAlign::alRight, QRect(250, 0, 50, 150));
    auto* horizontal = new TMvSplitter(&parent);
    horizontal->move(0, 140);
    horizontal->SetControlFirst(client);
    horizontal->SetControlSecond(bottom);
    horizontal->SetAlign(TAlign::alBottom);
    auto* vertical = new TMvSplitter(&parent);
    vertical->move(240, 0);
    vertical->SetControlFirst(right);
    vertical->SetAlign(TAlign::alRight);
    parent.show();
    ASSERT_EQ(horizontal->SplitKind(), TSplitKind::SecondHeight);
    ASSERT_EQ(vertical->SplitKind(), TSplitKind::FirstWidth);

    // The bottom bar moved 30 pixels up grows the bottom control from 50 to 80.
    Drag(*horizontal, {5, 1}, {5, -29});
    EXPECT_EQ(bottom->height(), 80);
    // The right bar moved 20 pixels left grows the right control from 50 to 70. The client then
    // fills the rest, less 3 pixels per bar.
    Drag(*vertical, {1, 5}, {-19, 5});
    EXPECT_EQ(right->width(), 70);
    EXPECT_EQ(client->geometry(), QRect(0, 0, 300 - 70 - 3, 200 - 80 - 3));
}

TEST_F(Splitter, ControlsAreNeverWindowsOrTheBarAndAreForgottenWhenFreed) {
    // The bar refuses itself and a top-level widget as its control, and with no control its cursor
    // is the arrow.
    splitter_->SetControlFirst(splitter_);
    EXPECT_EQ(splitter_->ControlFirst(), nullptr);
    QWidget form;
    splitter_->SetControlFirst(&form);
    EXPECT_EQ(splitter_->ControlFirst(), nullptr);
    EXPECT_EQ(splitter_->cursor().shape(), Qt::ArrowCursor);

    splitter_->SetControlFirst(grid_);
    // Deleting the chosen control clears it from the bar, so a later press finds no split kind and
    // starts no drag.
    delete grid_;
    EXPECT_EQ(splitter_->ControlFirst(), nullptr);
    Mouse(*splitter_, QEvent::MouseButtonPress, {10, 1});
    EXPECT_FALSE(splitter_->Active()) << "no split kind: the press is ignored";
    Mouse(*splitter_, QEvent::MouseButtonRelease, {10, 1});
}

// The default outer bevel draws a highlight top row, the face colour in the middle, and shadow on
// the bottom row and right column. With no bevel the bar shows the colour it was given.
TEST_F(Splitter, PaintsARaisedBar) {
    const QImage image = Grab(*splitter_);
    EXPECT_EQ(PixelOf(image, 5, 0), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(PixelOf(image, 5, 1), ColorToRGB(clBtnFace));
    EXPECT_EQ(PixelOf(image, 5, 2), ColorToRGB(clBtnShadow));
    EXPECT_EQ(PixelOf(image, 199, 1), ColorToRGB(clBtnShadow));
    splitter_->SetBevelOuter(TBevelCut::bvNone);
    splitter_->SetColor(clRed);
    EXPECT_EQ(PixelOf(Grab(*splitter_), 5, 0), clRed);
}

}  // namespace
}  // namespace mv
