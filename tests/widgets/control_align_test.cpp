/*
 * Tests SetAlign docking. Controls aligned to an edge are laid along the parent's edges, ordered
 * by where they stood, and the client control takes what remains. Docking runs again after
 * resizes, hides, deletes and reparenting, and once when the last TAlignSuspension ends. Each test
 * has a fresh parent, and Add makes a child with bounds and alignment.
 */
#include "widgets/control_align.h"

#include <memory>

#include "harness.h"

namespace mv {
namespace {

class ControlAlign : public test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        parent_ = std::make_unique<QWidget>();
    }
    // The bounds are set before SetAlign, so the starting position decides the order among
    // controls with the same alignment.
    QWidget* Add(TAlign align, QRect bounds) {
        auto* control = new QWidget(parent_.get());
        control->setGeometry(bounds);
        SetAlign(control, align);
        return control;
    }
    std::unique_ptr<QWidget> parent_;
};

TEST_F(ControlAlign, EdgesInOrderFromTheEdgeThenTheClientTakesTheRest) {
    parent_->resize(100, 80);
    QWidget* client = Add(TAlign::alClient, QRect(0, 0, 1, 1));
    // lowerTop is added first but stands at y 30, so top, at y 0, docks nearest the edge.
    QWidget* lowerTop = Add(TAlign::alTop, QRect(0, 30, 5, 10));
    QWidget* top = Add(TAlign::alTop, QRect(0, 0, 5, 20));
    QWidget* bottom = Add(TAlign::alBottom, QRect(0, 70, 5, 8));
    QWidget* left = Add(TAlign::alLeft, QRect(0, 0, 15, 5));
    QWidget* right = Add(TAlign::alRight, QRect(90, 0, 12, 5));
    QWidget* free = Add(TAlign::alNone, QRect(3, 4, 5, 6));
    parent_->show();
    EXPECT_EQ(top->geometry(), QRect(0, 0, 100, 20));
    EXPECT_EQ(lowerTop->geometry(), QRect(0, 20, 100, 10));
    // Bottom goes to 80 - 8 = 72. Left and right get the height left between 20 + 10 and 72, which
    // is 42. Right goes to x 100 - 12 = 88, and the client to 15..88, 73 wide.
    EXPECT_EQ(bottom->geometry(), QRect(0, 72, 100, 8));
    EXPECT_EQ(left->geometry(), QRect(0, 30, 15, 42));
    EXPECT_EQ(right->geometry(), QRect(88, 30, 12, 42));
    EXPECT_EQ(client->geometry(), QRect(15, 30, 73, 42));
    EXPECT_EQ(free->geometry(), QRect(3, 4, 5, 6)) << "undocked controls stay put";

    parent_->resize(120, 100);
    // In the 120 x 100 parent the client is 120 - 15 - 12 = 93 wide and 100 - 30 - 8 = 62 high.
    EXPECT_EQ(client->geometry(), QRect(15, 30, 93, 62)) << "the parent's resize docks again";
    top->resize(top->width(), 25);
    EXPECT_EQ(lowerTop->y(), 25) << "a docked control's resize docks again";
    lowerTop->hide();
    EXPECT_EQ(left->y(), 25) << "hidden ones take no room";
    delete bottom;
    // With lowerTop hidden and bottom gone, the client runs from y 25 to the bottom edge at 100.
    EXPECT_EQ(client->height(), 75) << "nor do destroyed ones";
}

TEST_F(ControlAlign, SuspensionDocksOnceAtTheEnd) {
    parent_->resize(100, 100);
    QWidget* top = Add(TAlign::alTop, QRect(0, 0, 100, 20));
    QWidget* client = Add(TAlign::alClient, QRect());
    {
        // While either suspension lives, the client keeps its old place. Docking happens once the
        // outer one ends.
        TAlignSuspension outer(parent_.get());
        TAlignSuspension inner(parent_.get());
        top->resize(100, 40);
        EXPECT_EQ(client->y(), 20);
    }
    EXPECT_EQ(client->geometry(), QRect(0, 40, 100, 60));
}

TEST_F(ControlAlign, MovingToAnotherParentDocksThere) {
    parent_->resize(100, 100);
    parent_->show();
    QWidget* control = Add(TAlign::alBottom, QRect(0, 0, 10, 10));
    QWidget other;
    other.resize(50, 60);
    other.show();
    control->setParent(&other);
    control->show();
    // The new 50 x 60 parent docks the control to its bottom: y 60 - 10 = 50, full width 50.
    EXPECT_EQ(control->geometry(), QRect(0, 50, 50, 10));
    parent_->resize(200, 200);
    EXPECT_EQ(control->geometry(), QRect(0, 50, 50, 10)) << "no longer the old parent's";
    SetAlign(control, TAlign::alNone);
    other.resize(80, 80);
    EXPECT_EQ(control->geometry(), QRect(0, 50, 50, 10));
}

}  // namespace
}  // namespace mv
