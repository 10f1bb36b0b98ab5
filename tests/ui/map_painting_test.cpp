#include "ui/map_painting.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <set>

#include "../engine/map_fixtures.h"
#include "engine/game_data.h"
#include "ui_test_app.h"
#include "widgets/colors.h"

namespace mv::test {
namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kLine = 0x194F9B;
constexpr TColor kLightGrey = 0xD3D3D3;
constexpr TColor kDimGrey = 0x696969;
const TColor kRed = StateColors[1];
const TColor kNavy = StateColors[2];
const TColor kGreen = StateColors[3];

using Painter = std::function<void(QPainter&, const TRect&)>;

class MapPaintingTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ShowStateNamesOnMap = false;
    }
    void TearDown() override {
        ShowStateNamesOnMap = true;
        MapStyle = 2;
        ResetGameData();
    }

    static void UseMap(std::vector<std::string> rows, uint8_t regions) {
        Map = std::make_unique<TSquares>(MakeMap(std::move(rows), regions));
        Map->RememberOwners();
    }
    // Square (x, y) was taken from `home` this year.
    static void TakenFrom(uint8_t x, uint8_t y, uint8_t home) { Map->SetHome(BytePoint(x, y), home); }

    static QImage Paint(const Painter& painter, const TRect& rect, QSize size = {100, 30}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter canvas(&image);
        QFont font("Liberation Sans");
        font.setPixelSize(13);
        font.setStyleStrategy(QFont::NoAntialias);
        canvas.setFont(font);
        painter(canvas, rect);
        return image;
    }
    static TColor At(const QImage& image, int x, int y) { return ToTColor(image.pixel(x, y)); }
    static std::set<TColor> ColoursIn(const QImage& image, const TRect& r) {
        std::set<TColor> colours;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) colours.insert(At(image, x, y));
        return colours;
    }
};

// Two states side by side, 10 pixels a square, in a rectangle twice as wide as the map.
TEST_F(MapPaintingTest, WholeMapFillsSquaresDrawsTwoPixelBordersAndFramesTheRectangle) {
    UseMap({"1122", "1122"}, 2);
    const TRect r = Rect(3, 3, 83, 23);
    for (const Painter& painter :
         {Painter(DrawMapPreview), Painter([](QPainter&c, const TRect&rr) { DrawMapPlain(c, rr, 0); })}) {
        const QImage image = Paint(painter, r);
        EXPECT_EQ(At(image, 8, 8), kRed);
        EXPECT_EQ(At(image, 21, 8), kRed);
        EXPECT_EQ(At(image, 22, 8), kLine);  // the border inside state 1's cell
        EXPECT_EQ(At(image, 23, 8), kLine);  // and inside state 2's
        EXPECT_EQ(At(image, 24, 8), kNavy);
        EXPECT_EQ(At(image, 3, 3), kRed);    // no line along the map's edge
        EXPECT_EQ(At(image, 12, 12), kRed);  // nor between squares of one owner
        // Squares stop at 4 x 10 pixels; the rest of the rectangle is left as it was.
        EXPECT_EQ(At(image, 42, 22), kNavy);
        EXPECT_EQ(ColoursIn(image, Rect(43, 3, 83, 23)), std::set<TColor>{kWhite});
        // The frame follows the rectangle, two pixels outside it.
        for (const TPoint p : {TPoint{1, 10}, TPoint{2, 10}, TPoint{83, 10}, TPoint{84, 10}, TPoint{60, 1},
                               TPoint{60, 2}, TPoint{60, 23}, TPoint{60, 24}})
            EXPECT_EQ(At(image, p.X, p.Y), kLine) << p.X << "," << p.Y;
        EXPECT_EQ(At(image, 0, 10), kWhite);
        EXPECT_EQ(At(image, 85, 10), kWhite);
    }
}

TEST_F(MapPaintingTest, ScaleIsNotRoundedSoCellsTouchWithoutGaps) {
    // Four squares in 10 pixels: 2.5 a square, cell edges at 0, 2, 5, 7 and 10.
    UseMap({"1213"}, 3);
    const QImage image = Paint(DrawMapPreview, Rect(5, 5, 15, 15));
    const TColor row[10] = {kRed, kLine, kLine, kNavy, kLine, kLine, kLine, kLine, kGreen, kGreen};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(At(image, 5 + x, 6), row[x]) << x;
    EXPECT_EQ(At(image, 14, 7), kWhite);  // below the only row, two pixels high
}

// Square (1, 0) was state 2's and is now state 1's.
TEST_F(MapPaintingTest, TakenLandIsHatchedInTheLosersColourAndOutlinedOnlyWithConquests) {
    UseMap({"1122", "1122"}, 2);
    TakenFrom(1, 0, 2);
    const TRect r = Rect(3, 3, 43, 23);
    const TRect takenInside = Rect(14, 4, 21, 11);

    const QImage conquests = Paint(DrawMapPreview, r);
    EXPECT_EQ(ColoursIn(conquests, takenInside), (std::set<TColor>{kRed, kNavy}));
    // Inside one owner the outline is one pixel, in the left or upper cell.
    EXPECT_EQ(At(conquests, 12, 6), kLine);
    EXPECT_NE(At(conquests, 13, 6), kLine);
    EXPECT_EQ(At(conquests, 17, 12), kLine);
    EXPECT_EQ(At(conquests, 17, 13), kRed);
    EXPECT_EQ(At(conquests, 12, 16), kRed);  // the squares below changed nothing

    const QImage plain = Paint([](QPainter& c, const TRect& rr) { DrawMapPlain(c, rr, 0); }, r);
    EXPECT_EQ(ColoursIn(plain, takenInside), std::set<TColor>{kRed});
    EXPECT_EQ(At(plain, 12, 6), kRed);
    EXPECT_EQ(At(plain, 17, 12), kRed);
}

// States 1 | 2 | 3 in a row; 3 does not touch the focus 1. Square (7, 0) is
// state 3's but was state 2's, square (5, 1) was state 2's too.
class NeighbourhoodTest : public MapPaintingTest {
protected:
    void SetUp() override {
        MapPaintingTest::SetUp();
        UseMap({"11223333", "11223333"}, 3);
        TakenFrom(7, 0, 2);
        TakenFrom(5, 1, 2);
    }
    static bool IsBackground(TColor c) { return c == kLightGrey || c == kDimGrey; }
    const TRect r = Rect(3, 3, 83, 23);
};

TEST_F(NeighbourhoodTest, OnlyTheFocusAndItsNeighboursArePaintedOnTheHatchedBackground) {
    const QImage image = Paint([](QPainter& c, const TRect& rr) { DrawMapNeighboursPlain(c, rr, 1); }, r);
    EXPECT_EQ(At(image, 8, 8), kRed);
    EXPECT_EQ(At(image, 28, 8), kNavy);
    EXPECT_EQ(ColoursIn(image, Rect(45, 4, 82, 22)), (std::set<TColor>{kLightGrey, kDimGrey}));
    // State 2's border toward the unpainted state 3 stays two pixels wide.
    EXPECT_EQ(At(image, 42, 8), kLine);
    EXPECT_EQ(At(image, 43, 8), kLine);
    EXPECT_TRUE(IsBackground(At(image, 44, 8)));
    // Toward the painted focus the second line is its cell's own.
    EXPECT_EQ(At(image, 22, 8), kLine);
    EXPECT_EQ(At(image, 23, 8), kLine);
    // The background fills a rectangle wider than the map and the frame follows it.
    EXPECT_TRUE(IsBackground(At(image, 82, 22)));
    EXPECT_EQ(At(image, 83, 22), kLine);
}

TEST_F(NeighbourhoodTest, WithConquestsLandTakenFromANeighbourIsShownHatchedAndOutlined) {
    const QImage image = Paint([](QPainter& c, const TRect& rr) { DrawMapNeighbours(c, rr, 1); }, r);
    // Square (7, 0): state 3's colour, hatched in state 2's.
    EXPECT_EQ(ColoursIn(image, Rect(74, 4, 81, 11)), (std::set<TColor>{kGreen, kNavy}));
    EXPECT_EQ(ColoursIn(image, Rect(54, 14, 61, 21)), (std::set<TColor>{kGreen, kNavy}));
    // Square (6, 0) of state 3 stays unpainted but carries the outline of the land beside it.
    EXPECT_TRUE(IsBackground(At(image, 65, 8)));
    EXPECT_EQ(At(image, 72, 6), kLine);
    // Square (5, 0) above the taken (5, 1) gets the outline on its lower edge.
    EXPECT_EQ(At(image, 56, 12), kLine);
    EXPECT_TRUE(IsBackground(At(image, 56, 8)));
}

TEST_F(NeighbourhoodTest, WithoutAFocusOnlyTheBackgroundShows) {
    ShowStateNamesOnMap = true;
    for (const Painter& painter : {Painter([](QPainter&c, const TRect&rr) { DrawMapNeighboursPlain(c, rr, 0); }),
                                   Painter([](QPainter&c, const TRect&rr) { DrawMapNeighbours(c, rr, 0); })}) {
        const QImage image = Paint(painter, r);
        EXPECT_EQ(ColoursIn(image, r), (std::set<TColor>{kLightGrey, kDimGrey}));
    }
}

TEST_F(MapPaintingTest, NamesAreWrittenWithAHaloOnlyWhenWantedAndThePainterIsLeftAsItWas) {
    UseMap({"1122", "1122"}, 2);
    const TRect r = Rect(3, 3, 83, 43);
    EXPECT_EQ(ColoursIn(Paint(DrawMapPreview, r, {100, 50}), Rect(0, 0, 100, 50)).count(clBlack), 0u);

    ShowStateNamesOnMap = true;
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    QFont font("Liberation Sans");
    font.setPixelSize(13);
    font.setStyleStrategy(QFont::NoAntialias);
    canvas.setFont(font);
    canvas.setBrush(QBrush(Qt::red, Qt::Dense4Pattern));
    DrawMapPreview(canvas, r);
    EXPECT_FALSE(canvas.font().bold());
    EXPECT_EQ(canvas.brush().style(), Qt::Dense4Pattern);
    canvas.end();
    const std::set<TColor> colours = ColoursIn(image, r);
    EXPECT_EQ(colours.count(clBlack), 1u);
    EXPECT_EQ(colours.count(ColorToRGB(clBtnFace)), 1u);
}

TEST_F(MapPaintingTest, NamesAreCentredOnTheirRunAndKeptInsideTheRectangle) {
    const TRect r = Rect(10, 20, 110, 70);  // 2 pixels a square
    const struct {
        TLabelRun run;
        int width, height;
        TPoint expected;
    } cases[] = {
        {{10, 10, 20}, 30, 13, {10 + 20 + (40 - 30) / 2, 20 + 20 - 6}},
        {{10, 10, 20}, 31, 13, {10 + 20 + (40 - 31) / 2, 20 + 20 - 6}},
        {{45, 10, 5}, 30, 13, {110 - 30 - 2, 34}},  // would stick out on the right
        {{0, 24, 5}, 10, 13, {10, 70 - 13 - 2}},    // at the bottom
        {{20, 10, 5}, 31, 13, {10 + 40 - 10, 34}},  // a negative half is truncated toward zero
        {{0, 0, 2}, 30, 12, {10 + 2, 20 + 2}},      // above the top: the top edge wins
        {{0, 10, 50}, 150, 13, {10 + 2, 34}},       // wider than the rectangle
    };
    for (const auto& c : cases) {
        const TPoint at = MapNamePlace(r, 2.0L, c.run, c.width, c.height);
        EXPECT_EQ(at, c.expected) << int(c.run.X) << "," << int(c.run.Y) << " " << c.width;
    }
    // A fractional scale is truncated at the run's start and length separately.
    EXPECT_EQ(MapNamePlace(Rect(0, 0, 100, 100), 10.0L / 3, {1, 1, 2}, 4, 4), (TPoint{3 + (6 - 4) / 2, 3 - 2}));
}

TEST_F(MapPaintingTest, DrawMapPaintsInTheChosenStyleAroundTheCurrentState) {
    UseMap({"11223333", "11223333"}, 3);
    TakenFrom(7, 0, 2);
    CurrentState = 1;
    const TRect r = Rect(3, 3, 83, 23);
    const struct {
        int style;
        Painter painter;
    } cases[] = {
        {1, [](QPainter& c, const TRect& rr) { DrawMapNeighboursPlain(c, rr, 1); }},
        {2, [](QPainter& c, const TRect& rr) { DrawMapNeighbours(c, rr, 1); }},
        {3, [](QPainter& c, const TRect& rr) { DrawMapConquests(c, rr, 0); }},
        {4, [](QPainter& c, const TRect& rr) { DrawMapPlain(c, rr, 0); }},
        {0, [](QPainter& c, const TRect& rr) { DrawMapNeighboursPlain(c, rr, 1); }},
        {7, [](QPainter& c, const TRect& rr) { DrawMapNeighboursPlain(c, rr, 1); }},
    };
    for (const auto& c : cases) {
        MapStyle = c.style;
        EXPECT_EQ(Paint(DrawMap, r), Paint(c.painter, r)) << c.style;
    }
    EXPECT_NE(Paint(DrawMapPreview, r), Paint([](QPainter& c, const TRect& rr) { DrawMapPlain(c, rr, 0); }, r));
}

TEST_F(MapPaintingTest, WithoutAMapNothingIsPainted) {
    Map.reset();
    EXPECT_EQ(ColoursIn(Paint(DrawMapPreview, Rect(3, 3, 43, 23)), Rect(0, 0, 100, 30)), std::set<TColor>{kWhite});
}

// Every pixel of a painted map names the square whose colour it shows, on a
// scale that does not divide the picture evenly.
TEST_F(MapPaintingTest, ThePixelUnderThePointerNamesTheSquarePaintedThere) {
    UseMap({"1122233", "1122233", "3322211"}, 3);
    ShowStateNamesOnMap = false;
    const TRect rect = Rect(1, 1, 101, 61);  // 100 / 7 pixels a square
    const QImage image = Paint([](QPainter& c, const TRect& r) { DrawMapPlain(c, r, 0); }, rect, {102, 62});
    int checked = 0;
    for (int y = 0; y < 62; ++y)
        for (int x = 0; x < 102; ++x) {
            const auto square = MapSquareAt(*Map, rect, TPoint{x, y});
            const TColor shown = At(image, x, y);
            if (!square) {
                EXPECT_FALSE(shown == kRed || shown == kNavy || shown == kGreen) << x << ", " << y;
                continue;
            }
            if (shown == kLine) continue;  // a border drawn inside the square
            EXPECT_EQ(shown, StateColors[Map->GetSquare(*square)]) << x << ", " << y;
            ++checked;
        }
    EXPECT_GT(checked, 3000);
    EXPECT_EQ(MapSquareAt(*Map, rect, TPoint{1, 1}), BytePoint(0, 0));
    EXPECT_EQ(MapSquareAt(*Map, rect, TPoint{0, 1}), std::nullopt);
}

}  // namespace
}  // namespace mv::test
