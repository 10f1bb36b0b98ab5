// Draws the new-game window's two backgrounds, 640 x 480 each: the options
// page's old map on parchment (also behind the territory choice and the main
// window's tabs, so black captions must read well on it everywhere) and the
// wait page's dusk over a quiet plain (a dark sky where the white heading
// stands, light land under the dark captions and progress bars).
// Usage: make_new_game_pictures <options picture> <wait picture>.
//
// Everything comes from fixed numbers, so the pictures are the same at every build.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kPi = 3.14159265358979323846;

// A repeatable value in [0, 1) for each integer pair: texture without a generator's state.
double Hash(int x, int y, uint32_t salt) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<double>(h & 0xFFFFFFu) / 16777216.0;
}

// Smooth noise: the hashed corner values of a cell blended across it.
double ValueNoise(double x, double y, uint32_t salt) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    const double top = Hash(x0, y0, salt) + (Hash(x0 + 1, y0, salt) - Hash(x0, y0, salt)) * sx;
    const double bottom = Hash(x0, y0 + 1, salt) + (Hash(x0 + 1, y0 + 1, salt) - Hash(x0, y0 + 1, salt)) * sx;
    return top + (bottom - top) * sy;
}

// Three octaves: large stains and fine grain.
double Grain(double x, double y, uint32_t salt) {
    return 0.55 * ValueNoise(x / 90, y / 90, salt) + 0.3 * ValueNoise(x / 24, y / 24, salt + 1) +
           0.15 * ValueNoise(x / 4, y / 4, salt + 2);
}

int Clamp(double v) { return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v); }

void Parchment(QImage& picture) {
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double g = Grain(x, y, 11);
            const double dx = (x - kWidth / 2.0) / kWidth;
            const double dy = (y - kHeight / 2.0) / kHeight;
            const double edge = 1.0 - 0.9 * (dx * dx + dy * dy);  // darker towards the corners
            const double light = (0.82 + 0.22 * g) * edge;
            picture.setPixel(x, y, qRgb(Clamp(246 * light), Clamp(226 * light), Clamp(178 * light)));
        }
    }
}

// A coast: a closed wobbling line around a centre, its radius bent by noise.
QPainterPath Coast(QPointF centre, double rx, double ry, uint32_t salt) {
    QPainterPath coast;
    constexpr int kSteps = 90;
    for (int i = 0; i <= kSteps; ++i) {
        const double a = 2 * kPi * i / kSteps;
        const double bend = 0.75 + 0.5 * ValueNoise(std::cos(a) * 3 + 5, std::sin(a) * 3 + 5, salt);
        const QPointF p(centre.x() + rx * bend * std::cos(a), centre.y() + ry * bend * std::sin(a));
        if (i == 0)
            coast.moveTo(p);
        else
            coast.lineTo(p);
    }
    coast.closeSubpath();
    return coast;
}

void OldMap(QPainter& p) {
    // Meridians and parallels.
    p.setPen(QPen(QColor(120, 80, 40, 40), 1));
    for (int x = 20; x < kWidth; x += 40) p.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, kHeight));
    for (int y = 20; y < kHeight; y += 40) p.drawLine(QPointF(0, y + 0.5), QPointF(kWidth, y + 0.5));

    // Lands with a ring of shallow water around each.
    const struct {
        QPointF centre;
        double rx, ry;
        uint32_t salt;
    } lands[] = {
        {{170, 200}, 150, 110, 3},
        {{480, 320}, 170, 130, 7},
        {{560, 70}, 70, 50, 13},
        {{90, 420}, 80, 45, 17},
    };
    for (const auto& land : lands) {
        const QPainterPath coast = Coast(land.centre, land.rx, land.ry, land.salt);
        for (int ring = 3; ring >= 1; --ring) {
            p.setPen(QPen(QColor(90, 110, 120, 28), 1));
            p.setBrush(Qt::NoBrush);
            QTransform grow;
            const double k = 1 + 0.06 * ring;
            grow.translate(land.centre.x(), land.centre.y());
            grow.scale(k, k);
            grow.translate(-land.centre.x(), -land.centre.y());
            p.drawPath(grow.map(coast));
        }
        p.setPen(QPen(QColor(110, 70, 35, 120), 1.4));
        p.setBrush(QColor(170, 140, 80, 30));
        p.drawPath(coast);
    }

    // Dotted roads between the lands.
    QPen road(QColor(140, 40, 30, 90), 1.6, Qt::DotLine);
    p.setPen(road);
    p.setBrush(Qt::NoBrush);
    QPainterPath roads;
    roads.moveTo(120, 170);
    roads.cubicTo(240, 120, 330, 260, 470, 300);
    roads.moveTo(470, 300);
    roads.cubicTo(520, 200, 540, 140, 560, 80);
    roads.moveTo(170, 250);
    roads.cubicTo(130, 320, 110, 380, 90, 420);
    p.drawPath(roads);
}

// A dark double rule around the edge, as on a framed map.
void MapFrame(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(90, 55, 25), 3));
    p.drawRect(QRectF(1.5, 1.5, kWidth - 3, kHeight - 3));
    p.setPen(QPen(QColor(170, 120, 50), 1));
    p.drawRect(QRectF(5.5, 5.5, kWidth - 11, kHeight - 11));
}

QImage OptionsPicture() {
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    Parchment(picture);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, true);
    OldMap(p);
    MapFrame(p);
    return picture;
}

constexpr double kHorizon = 205;

void DuskSky(QPainter& p) {
    QLinearGradient sky(0, 0, 0, kHorizon);
    sky.setColorAt(0.0, QColor(10, 14, 44));
    sky.setColorAt(0.6, QColor(36, 40, 96));
    sky.setColorAt(1.0, QColor(150, 96, 120));
    p.fillRect(QRectF(0, 0, kWidth, kHorizon), sky);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 120; ++i) {
        const double x = Hash(i, 1, 29) * kWidth;
        const double y = Hash(i, 2, 29) * kHorizon * 0.7;
        const double size = 0.5 + Hash(i, 3, 29) * 1.2;
        p.setBrush(QColor(255, 250, 230, Clamp(230 * (1 - y / kHorizon))));
        p.drawEllipse(QPointF(x, y), size / 2, size / 2);
    }
}

void Plain(QPainter& p) {
    QLinearGradient land(0, kHorizon, 0, kHeight);
    land.setColorAt(0.0, QColor(236, 214, 186));
    land.setColorAt(0.35, QColor(232, 222, 196));
    land.setColorAt(1.0, QColor(214, 200, 166));
    p.fillRect(QRectF(0, kHorizon, kWidth, kHeight - kHorizon), land);
    // The glow where the sun has set, fading out in every direction.
    QRadialGradient glow(QPointF(kWidth / 2.0, kHorizon), 280);
    glow.setColorAt(0.0, QColor(255, 214, 160, 170));
    glow.setColorAt(1.0, QColor(255, 214, 160, 0));
    p.fillRect(QRectF(0, 0, kWidth, kHeight), glow);
    p.setPen(Qt::NoPen);
    // Low hills on the horizon.
    QPainterPath hills;
    hills.moveTo(0, kHorizon + 4);
    for (int x = 0; x <= kWidth; x += 8) hills.lineTo(x, kHorizon - 14 * ValueNoise(x / 70.0, 0.5, 41) - 3);
    hills.lineTo(kWidth, kHorizon + 4);
    hills.closeSubpath();
    p.setBrush(QColor(120, 96, 120));
    p.drawPath(hills);
    // Furrows drawing the eye to the horizon.
    p.setPen(QPen(QColor(150, 120, 80, 35), 1));
    for (int i = -12; i <= 12; ++i)
        p.drawLine(QPointF(kWidth / 2.0 + i * 8, kHorizon + 6), QPointF(kWidth / 2.0 + i * 90, kHeight));
}

QImage WaitPicture() {
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, true);
    DuskSky(p);
    Plain(p);
    return picture;
}

bool Save(const QImage& picture, const char* file) {
    if (picture.save(QString::fromLocal8Bit(file))) return true;
    std::fprintf(stderr, "make_new_game_pictures: cannot write %s\n", file);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_new_game_pictures <options picture> <wait picture>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    return Save(OptionsPicture(), argv[1]) && Save(WaitPicture(), argv[2]) ? 0 : 1;
}
