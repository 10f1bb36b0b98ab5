// Draws the player screen's background, 640 x 480: a parchment unrolled on a
// dark wooden table, a faint sketch of coasts and borders on it, a wax seal,
// and a dark plaque at the bottom where the button's white caption stands.
// Usage: make_player_picture <output picture>.
//
// Everything comes from fixed numbers, so the picture is the same at every build.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "picture_noise.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The sheet spans x 64 to 576 and y 58 to 334, centred across the 640-pixel width: (640 - 512) / 2
// = 64.
const QRectF kSheet(64, 58, 512, 276);

void Table(QPainter& p) {
    QLinearGradient wood(0, 0, 0, kHeight);
    wood.setColorAt(0.0, QColor(74, 42, 22));
    wood.setColorAt(1.0, QColor(36, 20, 10));
    p.fillRect(0, 0, kWidth, kHeight, wood);

    // Planks with their grain.
    Noise noise(5);
    // Six planks, each 80 pixels high, fill the 480-pixel height. Each gets a dark 2-pixel seam
    // along its top edge.
    for (int plank = 0; plank * 80 < kHeight; ++plank) {
        const double top = plank * 80.0;
        p.setPen(QPen(QColor(20, 10, 4, 200), 2));
        p.drawLine(QPointF(0, top), QPointF(kWidth, top));
        for (int line = 0; line < 9; ++line) {
            // Each grain line is offset 6 plus 68 times a Noise value below its plank's top. It
            // waves as a sine with amplitude 1 plus up to 3 times another value, sampled every 40
            // pixels, and its phase shifts by the line's index.
            const double y = top + 6 + noise.Next() * 68;
            const double wave = 1 + noise.Next() * 3;
            QPainterPath grain;
            grain.moveTo(0, y);
            for (int x = 0; x <= kWidth; x += 40)
                grain.lineTo(x, y + wave * std::sin(x / 70.0 + static_cast<double>(line)));
            p.setPen(QPen(QColor(110, 66, 34, 50 + static_cast<int>(noise.Next() * 60)), 1));
            p.setBrush(Qt::NoBrush);
            p.drawPath(grain);
        }
    }
}

// A rolled end of the sheet: a cylinder lit from above.
void Roll(QPainter& p, double y) {
    // The roll overhangs the sheet by 10 pixels on each side and is 18 high, centred on y.
    const QRectF roll(kSheet.left() - 10, y - 9, kSheet.width() + 20, 18);
    QLinearGradient shade(0, roll.top(), 0, roll.bottom());
    shade.setColorAt(0.0, QColor(250, 238, 206));
    shade.setColorAt(0.5, QColor(214, 188, 138));
    shade.setColorAt(1.0, QColor(150, 118, 70));
    p.setPen(QPen(QColor(110, 80, 40), 1));
    p.setBrush(shade);
    // A corner radius of 9, half the height, makes both ends fully round.
    p.drawRoundedRect(roll, 9, 9);
}

// The order is shadow, paper, stains, then rolls, so each later layer covers the earlier ones.
void Parchment(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    // The shadow is drawn first and offset by (6, 8), so the paper hides all of it except the
    // right and bottom edges.
    p.drawRect(kSheet.translated(6, 8));

    // The radius is 0.62 x 512 = 317.4. A corner lies about 290.8 from the centre (256 across, 138
    // down), so it reaches about 0.92 of the gradient, near the darkest stop.
    QRadialGradient paper(kSheet.center(), kSheet.width() * 0.62);
    paper.setColorAt(0.0, QColor(246, 236, 206));
    paper.setColorAt(0.8, QColor(232, 214, 172));
    paper.setColorAt(1.0, QColor(196, 166, 116));
    p.setBrush(paper);
    p.drawRect(kSheet);

    // Stains of age.
    Noise noise(17);
    // The pen is still none here, so each stain is only a soft gradient fading to transparent,
    // with no rim.
    for (int i = 0; i < 24; ++i) {
        const QPointF at(kSheet.left() + noise.Next() * kSheet.width(), kSheet.top() + noise.Next() * kSheet.height());
        const double radius = 6 + noise.Next() * 22;
        QRadialGradient stain(at, radius);
        stain.setColorAt(0.0, QColor(180, 140, 80, 34));
        stain.setColorAt(1.0, QColor(180, 140, 80, 0));
        p.setBrush(stain);
        p.drawEllipse(at, radius, radius);
    }
    // The rolls are drawn last, so they overlap the sheet's top and bottom edges and any stains
    // that reach them.
    Roll(p, kSheet.top());
    Roll(p, kSheet.bottom());
}

// Coasts and borders so faint that the texts above them stay clear.
void Sketch(QPainter& p) {
    // The coast runs as two cubic curves from (92, 300) to (300, 82). The three dashed border
    // lines all meet at (330, 230).
    p.setBrush(Qt::NoBrush);
    QPainterPath coast;
    coast.moveTo(92, 300);
    coast.cubicTo(130, 240, 100, 170, 150, 120);
    coast.cubicTo(190, 84, 250, 96, 300, 82);
    QPainterPath island;
    island.addEllipse(QRectF(470, 250, 70, 40));
    p.setPen(QPen(QColor(140, 100, 60, 90), 2));
    p.drawPath(coast);
    p.drawPath(island);

    QPen border(QColor(150, 70, 50, 80), 1.5, Qt::DashLine);
    p.setPen(border);
    p.drawLine(QPointF(150, 200), QPointF(330, 230));
    p.drawLine(QPointF(330, 230), QPointF(420, 150));
    p.drawLine(QPointF(330, 230), QPointF(360, 318));

    // A compass rose in the upper right corner.
    const QPointF centre(528, 104);
    p.setPen(QPen(QColor(120, 84, 50, 120), 1));
    p.setBrush(QColor(160, 110, 60, 70));
    // There are four kite-shaped points, at 0, 90, 180 and 270 degrees. Each tip is 24 out from
    // the centre, with two side points 6 out at right angles. Since y grows downwards, the
    // 90-degree point faces down.
    for (int i = 0; i < 4; ++i) {
        const double angle = i * M_PI / 2;
        const QPointF tip(centre.x() + 24 * std::cos(angle), centre.y() + 24 * std::sin(angle));
        const QPointF left(centre.x() + 6 * std::cos(angle + M_PI / 2), centre.y() + 6 * std::sin(angle + M_PI / 2));
        const QPointF right(centre.x() + 6 * std::cos(angle - M_PI / 2), centre.y() + 6 * std::sin(angle - M_PI / 2));
        p.drawPolygon(QPolygonF({tip, left, centre, right}));
    }
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 14, 14);
}

void Seal(QPainter& p) {
    const QPointF centre(566, 330);
    // Ribbons under the wax.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 24, 30));
    p.drawPolygon(QPolygonF({{-8, 6}, {-18, 40}, {-10, 36}, {-4, 44}, {2, 8}}).translated(centre));
    p.drawPolygon(QPolygonF({{2, 6}, {12, 38}, {18, 32}, {24, 38}, {12, 4}}).translated(centre));

    // Offsetting the gradient centre by (-6, -6) puts the light spot up and to the left of the
    // seal's centre.
    QRadialGradient wax(centre + QPointF(-6, -6), 26);
    wax.setColorAt(0.0, QColor(230, 70, 60));
    wax.setColorAt(1.0, QColor(130, 16, 20));
    p.setBrush(wax);
    QPainterPath blob;
    // There are 25 points for 24 steps, so the last point repeats the first and closes the
    // outline. Even steps lie at radius 22 and odd ones at 20, which gives 12 bumps around the
    // edge.
    for (int i = 0; i <= 24; ++i) {
        const double angle = i * 2 * M_PI / 24;
        const double radius = 20 + (i % 2 == 0 ? 2 : 0);
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            blob.moveTo(point);
        else
            blob.lineTo(point);
    }
    p.drawPath(blob);
    p.setPen(QPen(QColor(100, 10, 14), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 12, 12);
    // A crown pressed into the wax.
    p.drawPolyline(
        QPolygonF({{-7, 4}, {-7, -5}, {-3, -1}, {0, -7}, {3, -1}, {7, -5}, {7, 4}, {-7, 4}}).translated(centre));
}

// Keeps the button's white caption readable.
void Plaque(QPainter& p) {
    // The half-pixel coordinates put the 1-pixel inner rule on pixel centres.
    const QRectF plaque(36.5, 368.5, 567, 79);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    // The shadow is drawn first, offset by (3, 4), so the plaque covers it except at the lower
    // right.
    p.drawRoundedRect(plaque.translated(3, 4), 10, 10);
    QLinearGradient dark(0, plaque.top(), 0, plaque.bottom());
    dark.setColorAt(0.0, QColor(40, 26, 20));
    dark.setColorAt(1.0, QColor(18, 10, 8));
    p.setBrush(dark);
    p.setPen(QPen(QColor(200, 150, 60), 2));
    p.drawRoundedRect(plaque, 10, 10);
    p.setPen(QPen(QColor(200, 150, 60, 110), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(plaque.adjusted(5, 5, -5, -5), 7, 7);
}

}  // namespace

// The painting order makes the table lie under the sheet, the sketch and seal sit on the sheet,
// and the plaque cover everything at the bottom. Exit codes are 2 for wrong arguments and 1 for a
// failed write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_player_picture <output picture>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    Table(painter);
    Parchment(painter);
    Sketch(painter);
    Seal(painter);
    Plaque(painter);
    // Ending the painter finishes all drawing before the image is saved.
    painter.end();
    if (!picture.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "make_player_picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
