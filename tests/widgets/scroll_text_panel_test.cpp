/*
 * Checks TScrollTextPanel: where the text and glyph rectangles go, vertical and horizontal scroll
 * runs, the highlight copy added by a text style, blank lines, client painting, children hidden
 * while active, a failed start, and the worker thread ending a run. The fixture places a 120 x 80
 * panel in a shown window, uses a fixed, non-antialiased font on silver so text pixels are exactly
 * black, and counts OnStopPlay calls. The scroll timer's thread is put on manual ticks, so Ticks()
 * advances frames synchronously through TimerExpired and the worker only runs when a test calls
 * Step(). InkOf measures where one colour lies inside TextRect, in that rectangle's own
 * coordinates.
 */
#include "widgets/scroll_text_panel.h"

#include <QFontMetrics>
#include <memory>
#include <stdexcept>
#include <vector>

#include "event_wait.h"
#include "harness.h"
#include "widgets/qt_rect.h"

namespace mv {
namespace {

using test::Grab;
using test::PixelOf;
using test::ProcessEventsUntil;

// Starts with left and top far out and right at -1, so the first Add sets all four bounds.
struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // inclusive; empty while right < 0
    bool Empty() const { return right < 0; }
    void Add(int x, int y) {
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x), bottom = std::max(bottom, y);
    }
};

// The pixels of one colour in the panel's text rectangle, in its coordinates.
Box InkOf(TScrollTextPanel& panel, TColor color) {
    // Scans TextRect as a half-open rectangle, so a pixel at Right or Bottom is never counted.
    const QImage image = Grab(panel);
    const TRect text = panel.TextRect();
    Box box;
    for (int y = text.Top; y < text.Bottom; ++y)
        for (int x = text.Left; x < text.Right; ++x)
            if (PixelOf(image, x, y) == color) box.Add(x - text.Left, y - text.Top);
    return box;
}

// 120 x 80 with the default lowered bevel: the text moves in (4, 4, 116, 76).
class ScrollTextPanel : public test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        window_ = std::make_unique<QWidget>();
        window_->resize(200, 120);
        panel_ = new TScrollTextPanel(window_.get());
        panel_->setGeometry(10, 10, 120, 80);
        // A fixed pixel size keeps line heights the same on every machine; without antialiasing,
        // InkOf can match the font colour exactly.
        QFont font("Liberation Sans");
        font.setPixelSize(13);
        font.setStyleStrategy(QFont::NoAntialias);
        panel_->setFont(font);
        panel_->SetColor(clSilver);
        panel_->SetFontColor(clBlack);
        panel_->OnStopPlay = [this](QObject*) { ++stops_; };
        // Without manual ticks the worker would scroll on its own and the counts checked below
        // would drift.
        panel_->ScrollTimer().Thread().SetManualTicks(true);
        window_->show();
    }
    // Deleting the window also deletes the panel, which is its child.
    void TearDown() override { window_.reset(); }

    void Ticks(int count) {
        // Each call advances one frame on the calling thread, the same as one timer expiry.
        for (int i = 0; i < count; ++i) panel_->TimerExpired(&panel_->ScrollTimer());
    }
    int BaseLineHeight() const {
        const QFontMetrics metrics(panel_->font());
        // A negative leading is ignored; the panel's LineHeight must match this value unless a
        // text style adds a pixel.
        return metrics.height() + std::max(0, metrics.leading());
    }

    std::unique_ptr<QWidget> window_;
    TScrollTextPanel* panel_ = nullptr;
    int stops_ = 0;
};

TEST_F(ScrollTextPanel, TextAndGlyphPlaces) {
    QImage glyph = test::SolidImage(16, 10, clRed);
    // Is the glyph's key colour, so this pixel must show the silver background instead of being
    // drawn.
    glyph.setPixel(0, 9, ToQRgb(clFuchsia));  // the key colour, bottom-left
    struct Case {
        TGlyphLayout layout;
        bool withGlyph;
        TRect text;
        TPoint origin;
    };
    const Case cases[] = {
        {TGlyphLayout::glGlyphLeft, true, Rect(27, 4, 116, 76), {7, 35}},
        {TGlyphLayout::glGlyphRight, true, Rect(4, 4, 93, 76), {97, 35}},
        {TGlyphLayout::glGlyphTop, true, Rect(4, 24, 116, 76), {52, 7}},
        {TGlyphLayout::glGlyphBottom, true, Rect(4, 4, 116, 56), {52, 63}},
        {TGlyphLayout::glGlyphLeft, false, Rect(4, 4, 116, 76), {4, 40}},
    };
    panel_->SetLines({"Ab"});
    panel_->SetActive(true);
    for (const Case& c : cases) {
        panel_->SetGlyphLayout(c.layout);
        panel_->SetGlyph(c.withGlyph ? glyph : QImage());
        EXPECT_EQ(panel_->TextRect(), c.text) << static_cast<int>(c.layout);
        EXPECT_EQ(panel_->GlyphOrigin(), c.origin) << static_cast<int>(c.layout);
        // The paint rectangle stays inside the 1-pixel outer bevel, whatever the glyph layout.
        EXPECT_EQ(panel_->PaintRect(), Rect(1, 1, 119, 79));
        if (c.withGlyph) {
            const QImage image = Grab(*panel_);
            EXPECT_EQ(PixelOf(image, c.origin.X + 1, c.origin.Y), clRed);
            EXPECT_EQ(PixelOf(image, c.origin.X, c.origin.Y + 9), clSilver);
        }
    }
    panel_->SetActive(false);
    EXPECT_EQ(PixelOf(Grab(*panel_), 97 + 1, 35), clSilver);  // the glyph shows only while active

    // At 8 x 8 the insets leave no room, so TextRect is empty and ticks must paint nothing without
    // failing.
    panel_->setGeometry(10, 10, 8, 8);
    panel_->SetActive(true);
    EXPECT_EQ(panel_->TextRect(), TRect{});
    Ticks(3);  // nothing to paint into
}

TEST_F(ScrollTextPanel, VerticalRunRisesFromBelowAndEnds) {
    for (const bool cycled : {false, true}) {
        stops_ = 0;
        panel_->SetCycled(cycled);
        panel_->SetLines({" ", "Ab", "Cd"});
        panel_->SetActive(true);
        const int lineHeight = BaseLineHeight();
        EXPECT_EQ(panel_->FirstLine(), 1);
        EXPECT_EQ(panel_->LineHeight(), lineHeight);
        // A run lasts from the first line entering at the bottom until both lines have passed the
        // 72-pixel-high text area; with a line height of 15, that is 72 + 30 = 102 ticks.
        ASSERT_EQ(panel_->MaxScroll(), 72 + 2 * lineHeight);
        EXPECT_TRUE(InkOf(*panel_, clBlack).Empty());  // nothing before the first tick

        for (const int steps : {lineHeight, 40, 72 + lineHeight}) {
            // Advances to an absolute count, since ScrollCount keeps what earlier steps already
            // did.
            Ticks(steps - panel_->ScrollCount());
            const Box ink = InkOf(*panel_, clBlack);
            ASSERT_FALSE(ink.Empty()) << steps;
            // After n ticks the lines' top sits at 72 - n, one pixel per tick. With steps 40 and a
            // line height of 15, the ink must lie between 32 and 61.
            EXPECT_GE(ink.top, std::max(0, 72 - steps)) << steps;
            EXPECT_LT(ink.bottom, 72 - steps + 2 * lineHeight) << steps;
        }
        Ticks(panel_->MaxScroll() - panel_->ScrollCount());
        EXPECT_TRUE(InkOf(*panel_, clBlack).Empty());  // the last line has left the top

        // The tick after MaxScroll ends the run. A cycled panel stays active and restarts at 0;
        // otherwise it switches off and reports OnStopPlay once.
        Ticks(1);
        EXPECT_EQ(panel_->Active(), cycled);
        EXPECT_EQ(stops_, cycled ? 0 : 1);
        EXPECT_EQ(panel_->ScrollCount(), 0);
        panel_->SetActive(false);
    }
}

TEST_F(ScrollTextPanel, HorizontalRunSlidesInFromTheRight) {
    panel_->SetScrollDirection(TScrollDirection::sdHorizontal);
    panel_->SetAlignment(TAlignment::taLeftJustify);
    panel_->SetLines({"", "Ab", "Cd", " "});
    panel_->SetActive(true);
    const int lineHeight = BaseLineHeight();
    // Only "Ab" and "Cd" count: blank lines at either end are dropped. The text rectangle shrinks
    // to their two heights and is centred in the 72 pixels.
    const int spare = 72 - 2 * lineHeight;
    EXPECT_EQ(panel_->TextRect(), Rect(4, 4 + spare / 2, 116, 76 - spare / 2));  // lines in the middle
    const int widest = std::max(QFontMetrics(panel_->font()).horizontalAdvance("Ab"),
                                QFontMetrics(panel_->font()).horizontalAdvance("Cd"));
    // Horizontally, a run lasts from the text entering at the right edge of the 112-pixel-wide
    // area until the widest line has left on the left.
    EXPECT_EQ(panel_->MaxScroll(), widest + 112);

    Ticks(20);
    const Box ink = InkOf(*panel_, clBlack);
    ASSERT_FALSE(ink.Empty());
    // Text moves left one pixel per tick from the right edge, so after 20 ticks it starts no
    // further left than 92.
    EXPECT_GE(ink.left, 112 - 20);
    EXPECT_GT(ink.bottom, lineHeight);  // both lines show, one below the other
}

TEST_F(ScrollTextPanel, TextStyleAddsAHighlightCopy) {
    struct Case {
        TBevelCut style;
        int dx, dy;
    };
    // The highlight copy is white: lowered puts it 1 pixel right and down, raised 1 pixel left and
    // up, and none draws no copy.
    const Case cases[] = {{TBevelCut::bvNone, 0, 0}, {TBevelCut::bvLowered, 1, 1}, {TBevelCut::bvRaised, -1, -1}};
    panel_->SetLines({"Ab"});
    panel_->SetActive(true);
    for (const Case& c : cases) {
        panel_->SetTextStyle(c.style);
        EXPECT_EQ(panel_->LineHeight(), BaseLineHeight() + (c.dx != 0 ? 1 : 0));
        // At least one tick is needed for the new style to be painted. Reaching count 40 puts the
        // line well inside the text area.
        Ticks(std::max(1, 40 - panel_->ScrollCount()));  // a new style shows from the next frame
        const Box text = InkOf(*panel_, clBlack);
        const Box copy = InkOf(*panel_, clWhite);
        ASSERT_FALSE(text.Empty());
        ASSERT_EQ(copy.Empty(), c.dx == 0) << static_cast<int>(c.style);
        if (c.dx > 0) {
            EXPECT_EQ(copy.right, text.right + 1);
            EXPECT_EQ(copy.bottom, text.bottom + 1);
        } else if (c.dx < 0) {
            EXPECT_EQ(copy.left, text.left - 1);
            EXPECT_EQ(copy.top, text.top - 1);
        }
    }
}

TEST_F(ScrollTextPanel, BlankLinesShowOnlyTheBackground) {
    panel_->SetLines({"", "  ", "\t"});
    panel_->SetActive(true);
    // All three lines are blank, tabs included, so the first shown line is past the end.
    EXPECT_EQ(panel_->FirstLine(), 3);
    // With nothing to show, a run lasts only the text area's height.
    EXPECT_EQ(panel_->MaxScroll(), 72);
    Ticks(30);
    const QImage image = Grab(*panel_);
    for (int y = 4; y < 76; ++y)
        for (int x = 4; x < 116; ++x) ASSERT_EQ(PixelOf(image, x, y), clSilver) << x << "," << y;
}

TEST_F(ScrollTextPanel, PaintClientPaintsBehindTheText) {
    std::vector<TRect> painted;
    // The handler receives the panel as sender and the paint rectangle, and may query the panel
    // while the frame is being prepared.
    panel_->OnPaintClient = [&](QObject* sender, QPainter& canvas, const TRect& rect) {
        EXPECT_EQ(sender, panel_);
        painted.push_back(rect);
        (void)panel_->TextRect();  // the panel may be asked while it prepares
        canvas.fillRect(ToQRect(rect), ToQColor(clYellow));
    };
    panel_->SetLines({"Ab"});
    panel_->SetActive(true);
    ASSERT_FALSE(painted.empty());
    // Activation alone calls the handler with the rectangle inside the bevel.
    EXPECT_EQ(painted.back(), Rect(1, 1, 119, 79));
    Ticks(20);
    const QImage image = Grab(*panel_);
    EXPECT_EQ(PixelOf(image, 2, 2), clYellow);
    // The pixel at (2, 2) lies outside the text area, (5, 5) inside it; both turning yellow shows
    // that scrolled frames also paint the client first.
    EXPECT_EQ(PixelOf(image, 5, 5), clYellow);  // from the worker's frame
    EXPECT_FALSE(InkOf(*panel_, clBlack).Empty());
}

TEST_F(ScrollTextPanel, ChildrenHideWhileActive) {
    auto* shown = new QWidget(panel_);
    auto* hidden = new QWidget(panel_);
    shown->show();
    panel_->SetActive(true);
    // Visible children are hidden while the panel scrolls.
    EXPECT_TRUE(shown->isHidden());
    panel_->SetActive(false);
    EXPECT_FALSE(shown->isHidden());
    // Only children that were visible before activation are shown again; one that was hidden stays
    // hidden.
    EXPECT_TRUE(hidden->isHidden());

    panel_->SetActive(true);
    // A child deleted while hidden must not disturb restoring the others.
    delete shown;  // gone meanwhile
    panel_->SetActive(false);
    EXPECT_TRUE(hidden->isHidden());
}

TEST_F(ScrollTextPanel, FailedStartLeavesThePanelOff) {
    panel_->SetLines({"Ab"});
    panel_->OnStartPlay = [](QObject*) { throw std::runtime_error("no start"); };
    // The handler's exception leaves SetActive, and the panel must be left fully off: inactive,
    // timer disabled, worker not running.
    EXPECT_THROW(panel_->SetActive(true), std::runtime_error);
    EXPECT_FALSE(panel_->Active());
    EXPECT_FALSE(panel_->ScrollTimer().Enabled());
    EXPECT_FALSE(panel_->ScrollTimer().Thread().Running());
    panel_->OnStartPlay = nullptr;
    // With the handler gone, a second start succeeds, so the failure left no stale state behind.
    panel_->SetActive(true);
    EXPECT_TRUE(panel_->ScrollTimer().Thread().Running());
}

// The default: the timer's worker paints the frames, the GUI thread shows them
// and switches the panel off at the end of a single run.
TEST_F(ScrollTextPanel, WorkerPaintsAndEndsTheRun) {
    for (const bool offFirst : {false, true}) {
        stops_ = 0;
        panel_->SetLines({"Ab"});
        panel_->SetActive(true);
        TTimerThread& worker = panel_->ScrollTimer().Thread();
        // Runs one step of the worker. The new count reaches the panel through the event loop,
        // hence the wait.
        ASSERT_TRUE(worker.Step());
        ASSERT_TRUE(ProcessEventsUntil([&] { return panel_->ScrollCount() == 1; }));
        while (panel_->ScrollCount() < 72 - 2) ASSERT_TRUE(worker.Step());
        // Delivers the frames the worker posted, so the grab shows current text.
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(InkOf(*panel_, clBlack).Empty());

        while (panel_->ScrollCount() < panel_->MaxScroll()) ASSERT_TRUE(worker.Step());
        // The step after MaxScroll ends the run on the worker side, but the panel stays active
        // until the posted event runs on the GUI thread.
        ASSERT_TRUE(worker.Step());  // now waits for the GUI thread to stop the panel
        EXPECT_TRUE(panel_->Active());
        // Even when the panel is switched off before that event arrives, OnStopPlay must fire
        // exactly once.
        if (offFirst) panel_->SetActive(false);
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(panel_->Active());
        EXPECT_EQ(stops_, 1);
    }
}

TEST_F(ScrollTextPanel, RunsOnItsOwnAndGoesWhileActive) {
    for (const bool async : {true, false}) {
        auto* panel = new TScrollTextPanel(window_.get());
        panel->setGeometry(10, 10, 120, 40);
        panel->SetAsyncDrawing(async);
        panel->SetCycled(true);
        // Uses the real timer at 1 ms per tick, with both asynchronous and synchronous drawing.
        panel->SetInterval(1);
        panel->SetLines({"Ab", "Cd"});
        panel->SetActive(true);
        ASSERT_TRUE(ProcessEventsUntil([&] { return panel->ScrollCount() > 3; })) << async;
        // Changing lines and style while the panel scrolls must keep it scrolling. The delete then
        // destroys a panel that is still active.
        panel->SetLines({"Ef"});
        panel->SetTextStyle(TBevelCut::bvRaised);
        ASSERT_TRUE(ProcessEventsUntil([&] { return panel->ScrollCount() > 3; })) << async;
        delete panel;
    }
}

}  // namespace
}  // namespace mv
