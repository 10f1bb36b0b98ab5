// Draws the title screen's background, 640 x 480: a dusk sky over mountain
// ranges, a fortress with the states' banners, the game's name, and a darker
// band on the right where the menu buttons' white captions stand. One picture
// per language, each with the name in its own letters.
// Usage: make_title_picture <Russian picture> <English picture>.
//
// Everything comes from fixed numbers, so the picture is the same at every build.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "picture_noise.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Fills the whole picture, though the gradient ends at y 330; below that the fill keeps the last
// orange colour, and the mountains and ground cover that part.
void Sky(QPainter& p) {
    QLinearGradient sky(0, 0, 0, 330);
    sky.setColorAt(0.0, QColor(8, 10, 36));
    sky.setColorAt(0.45, QColor(42, 28, 84));
    sky.setColorAt(0.75, QColor(128, 52, 88));
    sky.setColorAt(1.0, QColor(226, 128, 58));
    p.fillRect(0, 0, kWidth, kHeight, sky);

    // The fixed seed gives the same 140 stars at every build; Next() returns values in [0, 1), so
    // stars land in x 0..640 and y 0..200.
    Noise noise(7);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 140; ++i) {
        const double x = noise.Next() * kWidth;
        const double y = noise.Next() * 200;
        const double size = 0.6 + noise.Next() * 1.4;
        // Stars fade toward the horizon: y 0 gives alpha 255, y 115 gives 127, and y near 200
        // gives about 33, so alpha never reaches zero.
        const int alpha = static_cast<int>(255 * (1.0 - y / 230.0));
        p.setBrush(QColor(255, 250, 225, alpha));
        p.drawEllipse(QPointF(x, y), size / 2, size / 2);
    }
}

void Moon(QPainter& p, QPointF centre, double radius) {
    // The halo is three times the disc radius and fades from alpha 120 to fully clear at its edge.
    QRadialGradient glow(centre, radius * 3);
    glow.setColorAt(0.0, QColor(255, 240, 200, 120));
    glow.setColorAt(1.0, QColor(255, 240, 200, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius * 3, radius * 3);
    p.setBrush(QColor(250, 238, 205));
    p.drawEllipse(centre, radius, radius);
    p.setBrush(QColor(225, 210, 175));
    // The crater offsets are fixed pixels while the crater sizes scale with the radius; with
    // radius 26 they are about 5.7 and 3.9 pixels and stay inside the disc.
    p.drawEllipse(centre + QPointF(-8, -6), radius * 0.22, radius * 0.22);
    p.drawEllipse(centre + QPointF(9, 7), radius * 0.15, radius * 0.15);
}

// A ridge line by repeated midpoint displacement, closed down to the bottom edge.
QPolygonF Ridge(uint32_t seed, double baseY, double roughness) {
    Noise noise(seed);
    // Sixty-five heights give 64 segments of 10 pixels across the 640-pixel width.
    std::vector<double> heights(65, 0.0);
    heights.front() = (noise.Next() - 0.5) * roughness;
    heights.back() = (noise.Next() - 0.5) * roughness;
    // Step halves from 32 down to 1 and stops when integer division makes it 0. Each pass sets
    // only the points midway between ones already set, and i + step never passes index 64. Spread
    // halves with the step, so at step 32 a point moves up to ±roughness/2 and at step 1 up to
    // ±roughness/64.
    for (std::size_t step = 32; step >= 1; step /= 2) {
        const double spread = roughness * static_cast<double>(step) / 32.0;
        for (std::size_t i = step; i < heights.size(); i += 2 * step)
            heights[i] = (heights[i - step] + heights[i + step]) / 2 + (noise.Next() - 0.5) * spread;
    }
    QPolygonF ridge;
    // The bottom-left and bottom-right corners close the ridge into a filled shape down to the
    // bottom edge.
    ridge << QPointF(0, kHeight);
    for (std::size_t i = 0; i < heights.size(); ++i)
        ridge << QPointF(static_cast<double>(i) * kWidth / 64.0, baseY + heights[i]);
    ridge << QPointF(kWidth, kHeight);
    return ridge;
}

void Mountains(QPainter& p) {
    struct Range {
        uint32_t seed;
        double baseY;
        double roughness;
        QColor colour;
    };
    // The ranges are painted back to front: each is lower, smoother and darker than the one
    // before, and each covers the lower part of the one behind it.
    const Range ranges[] = {
        {11, 265, 150, QColor(92, 52, 96)},
        {23, 305, 110, QColor(58, 34, 70)},
        {37, 350, 70, QColor(34, 22, 46)},
    };
    p.setPen(Qt::NoPen);
    for (const Range& range : ranges) {
        p.setBrush(range.colour);
        p.drawPolygon(Ridge(range.seed, range.baseY, range.roughness));
    }
}

// A tower of the fortress: wall, crenellations, a lit window.
void Tower(QPainter& p, double x, double top, double width, double bottom, const QColor& stone) {
    p.setBrush(stone);
    p.drawRect(QRectF(x, top, width, bottom - top));
    const double merlon = width / 5;
    // Only i = 0, 2 and 4 are drawn, so there are three merlons with two gaps, each one fifth of
    // the width. The brush is set here, but the pen is left as the caller set it.
    for (int i = 0; i < 5; i += 2) p.drawRect(QRectF(x + i * merlon, top - merlon, merlon, merlon));
    p.setBrush(QColor(255, 196, 90));
    p.drawRect(QRectF(x + width / 2 - 2, top + 12, 4, 7));
}

void Banner(QPainter& p, double x, double top, const QColor& colour) {
    p.setBrush(QColor(30, 20, 20));
    p.drawRect(QRectF(x, top - 26, 1.5, 26));
    // The cloth is a triangle hanging from the top of the pole and pointing right, about 15.5
    // pixels long.
    const QPolygonF cloth({{x + 1.5, top - 26}, {x + 17, top - 22}, {x + 1.5, top - 17}});
    p.setBrush(colour);
    p.drawPolygon(cloth);
}

void Fortress(QPainter& p) {
    const QColor stone(22, 15, 30);
    p.setPen(Qt::NoPen);
    // The hill it stands on.
    QPainterPath hill;
    hill.moveTo(40, kHeight);
    hill.cubicTo(110, 372, 300, 360, 420, kHeight);
    p.setBrush(QColor(24, 16, 32));
    p.drawPath(hill);

    p.setBrush(stone);
    p.drawRect(QRectF(120, 318, 180, 60));
    // Even i from 0 to 16 gives nine merlons at x 120, 140, …, 280 along the wall top.
    for (int i = 0; i < 18; i += 2) p.drawRect(QRectF(120 + i * 10, 312, 10, 6));
    // The side towers overlap the wall's ends, and the taller keep rises above the wall from x 176
    // to 222.
    Tower(p, 104, 280, 30, 380, stone);
    Tower(p, 286, 286, 30, 380, stone);
    Tower(p, 176, 238, 46, 330, stone);
    // The gate.
    p.setBrush(QColor(10, 6, 14));
    QPainterPath gate;
    gate.moveTo(192, 378);
    gate.lineTo(192, 352);
    // The arc starts at the left point (192, 352) and sweeps 180 degrees clockwise over the top to
    // (214, 352), which rounds the gate's head.
    gate.arcTo(QRectF(192, 342, 22, 20), 180, -180);
    gate.lineTo(214, 378);
    gate.closeSubpath();
    p.drawPath(gate);

    // Each banner stands at about the merlon line of one tower: left, keep, right.
    Banner(p, 118, 274, QColor(220, 40, 40));
    Banner(p, 198, 230, QColor(240, 200, 40));
    Banner(p, 300, 280, QColor(40, 110, 220));
}

void Foreground(QPainter& p) {
    QLinearGradient ground(0, 400, 0, kHeight);
    ground.setColorAt(0.0, QColor(16, 10, 22));
    ground.setColorAt(1.0, QColor(6, 4, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawPolygon(Ridge(53, 425, 30));
}

void GameName(QPainter& p, const QString& title) {
    QFont font("Liberation Serif");
    font.setPixelSize(76);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    QPainterPath name;
    // addText puts the baseline at y 0, so the bounds start at a negative top.
    name.addText(0, 0, font, title);
    const QRectF bounds = name.boundingRect();
    // Centres the name and sets its baseline at y 112. For example, with a bounds width of 400 and
    // a left of 5, the shift is 115 and the name spans x 120 to 520.
    name.translate((kWidth - bounds.width()) / 2 - bounds.left(), 112);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 150));
    // The shadow is drawn first, offset (4, 5), so the gold name covers all of it except its
    // lower-right edge.
    p.drawPath(name.translated(4, 5));
    QLinearGradient gold(0, 112 - bounds.height(), 0, 112);
    gold.setColorAt(0.0, QColor(255, 236, 150));
    gold.setColorAt(0.55, QColor(228, 170, 50));
    gold.setColorAt(1.0, QColor(150, 90, 20));
    p.setBrush(gold);
    p.setPen(QPen(QColor(60, 30, 6), 2));
    p.drawPath(name);

    // A thin rule under the name.
    p.setPen(QPen(QColor(228, 170, 50, 200), 1.5));
    p.drawLine(QPointF(170, 130), QPointF(470, 130));
    p.setBrush(QColor(228, 170, 50));
    // The dot in the middle of the rule still has the 1.5-pixel rule pen, so it gets the same gold
    // outline.
    p.drawEllipse(QPointF(320, 130), 3, 3);
}

// Keeps the white captions readable over any part of the picture.
void MenuBand(QPainter& p) {
    p.setPen(QPen(QColor(228, 170, 50, 150), 1));
    p.setBrush(QColor(6, 4, 16, 165));
    // The half-pixel coordinates put the 1-pixel border on pixel centres, so antialiasing keeps it
    // sharp. It is drawn last, so the band dims everything under it.
    p.drawRoundedRect(QRectF(450.5, 210.5, 170, 252), 8, 8);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_title_picture <Russian picture> <English picture>\n");
        return 2;
    }
    // The name's letters need the font database.
    QGuiApplication app(argc, argv);
    const struct {
        const char* file;
        QString title;
    } pictures[] = {{argv[1], QString::fromUtf8("МАРВОЛТ")}, {argv[2], QStringLiteral("MARVOLT")}};
    // Each picture is painted in full, layer by layer; a later layer covers the earlier ones where
    // they overlap.
    for (const auto& entry : pictures) {
        QImage picture(kWidth, kHeight, QImage::Format_RGB32);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, true);
        Sky(painter);
        Moon(painter, QPointF(548, 168), 26);
        Mountains(painter);
        Fortress(painter);
        Foreground(painter);
        GameName(painter, entry.title);
        MenuBand(painter);
        // Painting must end before the image is saved.
        painter.end();
        // The file format comes from the name's suffix. The first failure returns 1, so if the
        // Russian picture cannot be written, the English one is not attempted.
        if (!picture.save(QString::fromLocal8Bit(entry.file))) {
            std::fprintf(stderr, "make_title_picture: cannot write %s\n", entry.file);
            return 1;
        }
    }
    return 0;
}
