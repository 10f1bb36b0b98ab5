// Draws the program's icon sheet: every fragment that the settings file's
// [Icons] section lists, in its rectangle, by the role the windows give its
// number. Usage: make_icon_sheet <settings file> <output picture>.
//
// The glyphs are plain shapes with 1-pixel black outlines (a disabled button
// embosses exactly its black pixels) on the magenta key colour, drawn without
// smoothing so that no edge pixel mixes with the key. Fragments twice as wide
// as high hold two cells: the glyph, then its greyed disabled look.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "support/text/ini_file_ex.h"

namespace {

using mv::TIniFileEx;

// The magenta key colour: DrawCell fills every cell with it, Run fills the whole sheet with it so
// gaps between fragments stay keyed, and Greyed leaves pixels of exactly this colour untouched.
const QColor kKey(255, 0, 255);

// Every glyph is designed on a 16 x 16 grid and scaled to its cell.
using GlyphArt = std::function<void(QPainter&)>;

// Width 0 makes a cosmetic pen, so DrawCell's scaling never thickens it: a 32-pixel cell, scaled
// by 2, still gets 1-pixel black edges.
QPen Outline() {
    QPen pen(Qt::black);
    pen.setWidth(0);  // one device pixel at any scale
    return pen;
}

// Every filled part goes through here, so the black outline pen is restored even after a glyph
// switched to a white pen or to no pen. Any line drawn after the call also keeps that black pen
// (the cable in Monitors, the crease in Map).
void Shape(QPainter& p, const QColor& fill, const std::function<void()>& draw) {
    p.setPen(Outline());
    p.setBrush(fill);
    draw();
}

// The sign of mouth picks the mouth: positive is a smile, zero a straight line, negative a frown.
// The eyes are black-filled rectangles, so they are black all through.
void Face(QPainter& p, const QColor& colour, int mouth) {
    Shape(p, colour, [&] { p.drawEllipse(QRectF(1, 1, 13, 13)); });
    p.setBrush(Qt::black);
    p.drawRect(QRectF(5, 5, 1, 2));
    p.drawRect(QRectF(9, 5, 1, 2));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, counterclockwise from 3 o'clock, so 200 to 340
    // degrees is the lower rim of the small ellipse (a smile). The negative case's 20 to 160
    // degrees is the upper rim of a lower ellipse (a frown).
    if (mouth > 0) p.drawArc(QRectF(4, 6, 7, 5), 200 * 16, 140 * 16);
    if (mouth == 0) p.drawLine(QPointF(5, 10), QPointF(10, 10));
    if (mouth < 0) p.drawArc(QRectF(4, 9, 7, 5), 20 * 16, 140 * 16);
}

// The X is one twelve-point polygon rather than two crossing bars, so only its outer edge is
// outlined and no black seam crosses the middle.
void Cross(QPainter& p, const QColor& colour) {
    const QPolygonF arm(
        {{2, 4}, {4, 2}, {8, 6}, {12, 2}, {14, 4}, {10, 8}, {14, 12}, {12, 14}, {8, 10}, {4, 14}, {2, 12}, {6, 8}});
    Shape(p, colour, [&] { p.drawPolygon(arm); });
}

void Check(QPainter& p) {
    const QPolygonF tick({{1, 8}, {3, 6}, {6, 9}, {13, 2}, {15, 4}, {6, 13}});
    Shape(p, QColor(0, 170, 0), [&] { p.drawPolygon(tick); });
}

void ArrowRight(QPainter& p, const QColor& colour) {
    const QPolygonF arrow({{1, 6}, {8, 6}, {8, 2}, {14, 8}, {8, 14}, {8, 10}, {1, 10}});
    Shape(p, colour, [&] { p.drawPolygon(arrow); });
}

// The hook and dot use a white 1.6-unit pen, which scales with the cell, not the 1-pixel outline
// pen. Being white, they are not black pixels.
void QuestionMark(QPainter& p) {
    Shape(p, QColor(40, 90, 220), [&] { p.drawEllipse(QRectF(1, 1, 13, 13)); });
    QPen white(Qt::white);
    white.setWidthF(1.6);
    p.setPen(white);
    p.setBrush(Qt::NoBrush);
    // Starting at the bottom (-90 degrees) and turning 270 degrees counterclockwise over the right
    // and the top, the arc ends at the left and leaves the lower-left quarter open. The stem hangs
    // from the bottom point (7.5, 8).
    p.drawArc(QRectF(5, 3, 5, 5), -90 * 16, 270 * 16);
    p.drawLine(QPointF(7.5, 8), QPointF(7.5, 9.5));
    p.drawPoint(QPointF(7.5, 11.5));
}

// The dot and bar are drawn with no pen, so the circle's edge is the glyph's only black.
void Info(QPainter& p) {
    Shape(p, QColor(40, 90, 220), [&] { p.drawEllipse(QRectF(1, 1, 13, 13)); });
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 4, 2, 2));
    p.drawRect(QRectF(7, 7, 2, 5));
}

// The meridian ellipse and the equator still use Shape's black pen. The green land patches switch
// to no pen so they add no black.
void Globe(QPainter& p) {
    Shape(p, QColor(60, 140, 230), [&] { p.drawEllipse(QRectF(1, 1, 13, 13)); });
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5, 1, 5, 13));
    p.drawLine(QPointF(1, 7.5), QPointF(14, 7.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 160, 60));
    p.drawRect(QRectF(3, 4, 2, 2));
    p.drawRect(QRectF(10, 9, 2, 3));
}

void Monitors(QPainter& p) {
    Shape(p, QColor(200, 220, 255), [&] {
        p.drawRect(QRectF(1, 2, 6, 5));
        p.drawRect(QRectF(8, 8, 6, 5));
    });
    // A cable from under the first screen towards the second screen's left edge at x 8, in the
    // black outline pen left by Shape.
    p.drawLine(QPointF(4, 8), QPointF(4, 11));
    p.drawLine(QPointF(4, 11), QPointF(7, 11));
}

// The brown pole is drawn first, so the cloth, drawn second, covers the pole's edge where they
// meet at x 4.
void Flag(QPainter& p, const QColor& colour) {
    Shape(p, QColor(120, 80, 40), [&] { p.drawRect(QRectF(3, 1, 1, 13)); });
    const QPolygonF cloth({{4, 2}, {13, 4}, {4, 7}});
    Shape(p, colour, [&] { p.drawPolygon(cloth); });
}

void Folder(QPainter& p) {
    const QPolygonF back({{1, 3}, {6, 3}, {7, 4}, {14, 4}, {14, 13}, {1, 13}});
    Shape(p, QColor(230, 190, 60), [&] { p.drawPolygon(back); });
    const QPolygonF front({{1, 13}, {3, 7}, {15, 7}, {14, 13}});
    Shape(p, QColor(250, 220, 100), [&] { p.drawPolygon(front); });
}

// Bowl, stem and base share one fill and are separately outlined. The two handles are open
// half-circle arcs: the left spans 90 to 270 degrees, the right -90 to 90.
void Cup(QPainter& p) {
    const QPolygonF bowl({{3, 1}, {12, 1}, {11, 7}, {8, 9}, {7, 9}, {4, 7}});
    Shape(p, QColor(240, 200, 40), [&] {
        p.drawPolygon(bowl);
        p.drawRect(QRectF(7, 9, 1, 3));
        p.drawRect(QRectF(4, 12, 7, 2));
    });
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(0, 2, 4, 4), 90 * 16, 180 * 16);
    p.drawArc(QRectF(11, 2, 4, 4), -90 * 16, 180 * 16);
}

// The disc is united with eight 2 x 3 teeth, each rotated 45 degrees more about the grid centre
// (7.5, 7.5). The union makes one outline without seams between tooth and rim. Subtracting the
// hole leaves it unpainted, so the key colour shows through.
void Gear(QPainter& p) {
    QPainterPath gear;
    gear.addEllipse(QRectF(3, 3, 9, 9));
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        tooth.addRect(QRectF(6.5, 0.5, 2, 3));
        gear = gear.united(QTransform().translate(7.5, 7.5).rotate(45 * i).translate(-7.5, -7.5).map(tooth));
    }
    QPainterPath hole;
    hole.addEllipse(QRectF(6, 6, 3, 3));
    Shape(p, QColor(160, 160, 170), [&] { p.drawPath(gear.subtracted(hole)); });
}

// The chevrons span x 1 to 9 and 7 to 15. The second is drawn over the first where they overlap.
void Chevrons(QPainter& p) {
    for (const double x : {1.0, 7.0}) {
        const QPolygonF chevron({{x, 2}, {x + 3, 2}, {x + 8, 8}, {x + 3, 14}, {x, 14}, {x + 5, 8}});
        Shape(p, QColor(40, 90, 220), [&] { p.drawPolygon(chevron); });
    }
}

void Floppy(QPainter& p) {
    Shape(p, QColor(50, 60, 150), [&] { p.drawRect(QRectF(1, 1, 13, 13)); });
    Shape(p, QColor(230, 230, 230), [&] { p.drawRect(QRectF(4, 1, 7, 5)); });
    Shape(p, QColor(250, 250, 250), [&] { p.drawRect(QRectF(3, 8, 9, 6)); });
}

void Map(QPainter& p) {
    Shape(p, QColor(90, 160, 230), [&] { p.drawRect(QRectF(1, 2, 13, 11)); });
    const QPolygonF land({{3, 4}, {8, 3}, {10, 6}, {13, 7}, {12, 11}, {6, 12}, {4, 9}});
    Shape(p, QColor(80, 180, 70), [&] { p.drawPolygon(land); });
    p.drawLine(QPointF(8, 3), QPointF(7, 12));
}

void Pin(QPainter& p) {
    Shape(p, QColor(80, 180, 70), [&] { p.drawRect(QRectF(1, 9, 13, 5)); });
    const QPolygonF pin({{5, 2}, {10, 2}, {11, 5}, {8, 11}, {7, 11}, {4, 5}});
    Shape(p, QColor(220, 40, 40), [&] { p.drawPolygon(pin); });
}

void RefuseSign(QPainter& p) {
    Shape(p, QColor(220, 40, 40), [&] { p.drawEllipse(QRectF(1, 1, 13, 13)); });
    Shape(p, Qt::white, [&] { p.drawEllipse(QRectF(3, 3, 9, 9)); });
    const QPolygonF bar({{4, 5}, {5, 4}, {11, 10}, {10, 11}});
    Shape(p, QColor(220, 40, 40), [&] { p.drawPolygon(bar); });
}

void ArrowDown(QPainter& p) {
    const QPolygonF arrow({{6, 1}, {10, 1}, {10, 7}, {14, 7}, {8, 14}, {2, 7}, {6, 7}});
    Shape(p, QColor(230, 140, 30), [&] { p.drawPolygon(arrow); });
}

void Bars(QPainter& p) {
    Shape(p, QColor(40, 90, 220), [&] { p.drawRect(QRectF(2, 8, 3, 6)); });
    Shape(p, QColor(220, 40, 40), [&] { p.drawRect(QRectF(6, 3, 3, 11)); });
    Shape(p, QColor(40, 170, 60), [&] { p.drawRect(QRectF(10, 6, 3, 8)); });
    p.drawLine(QPointF(1, 14), QPointF(14, 14));
}

// The larger circle, shifted up and right, is cut from the disc and leaves a crescent on the left.
// The parts of the bite outside the 16 x 16 grid remove nothing.
void Moon(QPainter& p) {
    QPainterPath moon;
    moon.addEllipse(QRectF(1, 1, 13, 13));
    QPainterPath bite;
    bite.addEllipse(QRectF(5, -1, 12, 12));
    Shape(p, QColor(250, 220, 80), [&] { p.drawPath(moon.subtracted(bite)); });
}

// The coins are drawn from the lowest (y 10) upwards, so each higher coin covers the top of the
// one below.
void Coins(QPainter& p) {
    for (const double y : {10.0, 7.0, 4.0}) Shape(p, QColor(240, 200, 40), [&] { p.drawEllipse(QRectF(2, y, 11, 4)); });
}

void Crown(QPainter& p) {
    const QPolygonF crown({{1, 4}, {4, 8}, {7.5, 2}, {11, 8}, {14, 4}, {13, 13}, {2, 13}});
    Shape(p, QColor(240, 200, 40), [&] { p.drawPolygon(crown); });
    Shape(p, QColor(220, 40, 40), [&] { p.drawRect(QRectF(6.5, 9, 2, 2)); });
}

void Tombstone(QPainter& p) {
    QPainterPath stone;
    stone.moveTo(3, 14);
    stone.lineTo(3, 6);
    // Unlike drawArc, QPainterPath::arcTo takes whole degrees. A -180 sweep from 180 runs
    // clockwise from the left point (3, 6) over the top to (12, 6), giving the stone's rounded
    // head.
    stone.arcTo(QRectF(3, 1, 9, 10), 180, -180);
    stone.lineTo(12, 14);
    stone.closeSubpath();
    Shape(p, QColor(150, 150, 160), [&] { p.drawPath(stone); });
    p.drawLine(QPointF(7.5, 4), QPointF(7.5, 10));
    p.drawLine(QPointF(5.5, 6), QPointF(9.5, 6));
}

void Plus(QPainter& p, const QColor& colour) {
    const QPolygonF plus(
        {{6, 1}, {9, 1}, {9, 6}, {14, 6}, {14, 9}, {9, 9}, {9, 14}, {6, 14}, {6, 9}, {1, 9}, {1, 6}, {6, 6}});
    Shape(p, colour, [&] { p.drawPolygon(plus); });
}

void Minus(QPainter& p) {
    Shape(p, QColor(220, 40, 40), [&] { p.drawRect(QRectF(1, 6, 13, 3)); });
}

// The role of every number the windows use.
std::vector<GlyphArt> Roles() {
    // Captured by value into the lambdas that draw crosses.
    const QColor red(220, 40, 40);
    return {
        [](QPainter& p) { Face(p, QColor(40, 190, 60), 1); },     // 0 trust 80..100
        [](QPainter& p) { Face(p, QColor(160, 210, 60), 1); },    // 1 trust 60..79
        [](QPainter& p) { Face(p, QColor(240, 220, 60), 0); },    // 2 trust 40..59
        [](QPainter& p) { Face(p, QColor(240, 150, 40), -1); },   // 3 trust 20..39
        [](QPainter& p) { Face(p, QColor(220, 40, 40), -1); },    // 4 trust below 20
        Globe,                                                    // 5 Internet game
        Monitors,                                                 // 6 network game
        [](QPainter& p) { Flag(p, QColor(40, 170, 60)); },        // 7 new game
        Folder,                                                   // 8 load a game
        Cup,                                                      // 9 hall of fame
        Gear,                                                     // 10 preferences
        QuestionMark,                                             // 11 help
        Info,                                                     // 12 about
        [red](QPainter& p) { Cross(p, red); },                    // 13 exit, close, abort
        [](QPainter& p) { ArrowRight(p, QColor(40, 170, 60)); },  // 14 end the move
        QuestionMark,                                             // 15 help
        Chevrons,                                                 // 16 pass the move to the computer
        Floppy,                                                   // 17 save
        Map,                                                      // 18 new map
        Pin,                                                      // 19 territory choice
        [red](QPainter& p) { Cross(p, red); },                    // 20 exit
        QuestionMark,                                             // 21 help
        Check,                                                    // 22 confirm the territory
        RefuseSign,                                               // 23 refuse the territory
        ArrowDown,                                                // 24 take all scientists off
        Bars,                                                     // 25 charts
        Moon,                                                     // 26 rest
        Coins,                                                    // 27 buy a commander
        Crown,                                                    // 28 victory
        Tombstone,                                                // 29 defeat
        Check,                                                    // 30 apply
        Info,                                                     // 31 how to get into the table
        Globe,                                                    // 32 records on line
        [](QPainter& p) { Plus(p, QColor(40, 170, 60)); },        // 33 add a server
        Minus,                                                    // 34 delete a server
    };
}

// Draws one glyph into a fresh width x height cell. With antialiasing off, each pixel is either
// the key, a fill colour or outline black.
QImage DrawCell(const GlyphArt& art, int width, int height) {
    QImage cell(width, height, QImage::Format_RGB32);
    cell.fill(kKey);
    QPainter painter(&cell);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Maps the 16-unit design grid onto the cell. For example, a 24 x 24 cell scales by 1.5, so
    // the grid point 16 lands on pixel 24. A non-square cell stretches the glyph unevenly.
    painter.scale(width / 16.0, height / 16.0);
    art(painter);
    // The painter must end before setPixel touches the image.
    painter.end();
    // The key colour is taken from the bottom-left pixel: keep it the key.
    cell.setPixel(0, height - 1, kKey.rgb());
    return cell;
}

// The disabled cell: the glyph in light greys, its outline in mid grey.
QImage Greyed(const QImage& cell) {
    // Works on a copy, so the coloured cell stays usable. Because DrawCell keyed the bottom-left
    // pixel, it stays the key here too.
    QImage grey = cell;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb pixel = grey.pixel(x, y);
            if (pixel == kKey.rgb()) continue;
            // The weights sum to 256, so g runs from 0 to 255. For example, white gives g = 255,
            // and the green (0, 170, 0) gives 25500 >> 8 = 99.
            const int g = (77 * qRed(pixel) + 150 * qGreen(pixel) + 29 * qBlue(pixel)) >> 8;
            // Outline black, and any pixel whose weighted sum is below 256, become mid grey 128.
            // Everything else lands in 176 to 239: the green above becomes 176 + 24 = 200, white
            // becomes 239.
            const int shade = g == 0 ? 128 : 176 + g / 4;
            grey.setPixel(x, y, qRgb(shade, shade, shade));
        }
    return grey;
}

// Returns 0 on success and 1 when the fragment count, a fragment's placement or the write fails.
// Exceptions raised while reading the settings reach main.
int Run(const char* iniFile, const char* output) {
    TIniFileEx ini(iniFile);
    ini.SetSection("Icons");
    const std::vector<GlyphArt> roles = Roles();
    // A missing Count reads as 0 and so fails the check below, as does any count that differs from
    // the size of Roles().
    const int count = ini.ReadFieldInt("Count", 0);
    if (count != static_cast<int>(roles.size())) {
        std::fprintf(stderr, "make_icon_sheet: [Icons] lists %d fragments, the windows use %zu\n", count, roles.size());
        return 1;
    }
    struct Place {
        int x, y, w, h;
    };
    std::vector<Place> places;
    int sheetWidth = 0;
    int sheetHeight = 0;
    for (int i = 0; i < count; ++i) {
        // Fields 1 to 4 of entry i are x, y, width and height, in that order.
        const Place place{ini.ReadFieldIntByNum(i, 1), ini.ReadFieldIntByNum(i, 2), ini.ReadFieldIntByNum(i, 3),
                          ini.ReadFieldIntByNum(i, 4)};
        if (place.x < 0 || place.y < 0 || place.w < 4 || place.h < 4) {
            std::fprintf(stderr, "make_icon_sheet: fragment %d is misplaced or too small\n", i);
            return 1;
        }
        places.push_back(place);
        // The sheet grows to the farthest right and bottom edges. For example, a fragment at x 40
        // with width 48 needs a sheet at least 88 wide.
        sheetWidth = std::max(sheetWidth, place.x + place.w);
        sheetHeight = std::max(sheetHeight, place.y + place.h);
    }
    QImage sheet(sheetWidth, sheetHeight, QImage::Format_RGB32);
    sheet.fill(kKey);
    QPainter painter(&sheet);
    for (int i = 0; i < count; ++i) {
        const Place& at = places[static_cast<size_t>(i)];
        // Only an exact width of twice the height makes two cells. For example, 48 x 24 gives a 24
        // x 24 glyph at x, and its greyed copy at x + 24. Any other size gets one stretched cell.
        const bool twoCells = at.w == 2 * at.h;
        const QImage cell = DrawCell(roles[static_cast<size_t>(i)], twoCells ? at.h : at.w, at.h);
        painter.drawImage(at.x, at.y, cell);
        if (twoCells) painter.drawImage(at.x + at.h, at.y, Greyed(cell));
    }
    painter.end();
    if (!sheet.save(QString::fromLocal8Bit(output))) {
        std::fprintf(stderr, "make_icon_sheet: cannot write %s\n", output);
        return 1;
    }
    return 0;
}

}  // namespace

// Exit code 2 means wrong arguments. Any std::exception from Run is printed and turns into exit
// code 1.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon_sheet <settings file> <output picture>\n");
        return 2;
    }
    try {
        return Run(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_icon_sheet: %s\n", e.what());
        return 1;
    }
}
