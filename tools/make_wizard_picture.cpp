// Draws the connection wizard's picture, 138 x 208 in 16 colours: two towers
// under a night sky sending each other signals over the hills. It is stored
// run-length coded (RLE4) as the wizard's window has always kept it.
// Usage: make_wizard_picture <output picture>.
//
// Everything comes from fixed numbers, so the picture is the same at every build.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "picture_noise.h"
#include "support/codecs/file_stream.h"
#include "support/pictures/dib_image.h"

namespace {

constexpr int kWidth = 138;
constexpr int kHeight = 208;

// Our 16 colours; the picture is drawn with these alone, so that mapping each
// pixel to its table entry is exact.
constexpr std::array<QRgb, 16> kColors = {
    0xFF000000, 0xFF0A1030, 0xFF1C2458, 0xFF34307A, 0xFF5A3C8C, 0xFF8C4C7C, 0xFFC8644C, 0xFFF0A040,
    0xFFFFE8A0, 0xFF18401C, 0xFF2C6428, 0xFF4C3020, 0xFF6C6C74, 0xFFA8A8B4, 0xFFFFFFFF, 0xFF70C8F0,
};
enum : int {
    Black,
    Night,
    DeepBlue,
    Dusk,
    Violet,
    Plum,
    Ember,
    Amber,
    Light,
    Pine,
    Grass,
    Earth,
    Stone,
    Pale,
    White,
    Signal
};

QColor C(int index) { return QColor::fromRgb(kColors[size_t(index)]); }

void Sky(QPainter& p) {
    const int bands[] = {Night, DeepBlue, Dusk, Violet, Plum, Ember};
    for (int i = 0; i < 6; ++i) p.fillRect(0, i * 22, kWidth, 22, C(bands[i]));
    Noise noise(41);
    for (int i = 0; i < 40; ++i) {
        const int x = static_cast<int>(noise.Next() * kWidth);
        const int y = static_cast<int>(noise.Next() * 70);
        p.fillRect(x, y, 1, 1, C(i % 5 == 0 ? Light : White));
    }
    p.setBrush(C(Light));
    p.drawEllipse(QPoint(104, 26), 9, 9);
    p.setBrush(C(DeepBlue));
    p.drawEllipse(QPoint(100, 23), 8, 8);
}

void Hills(QPainter& p) {
    QPainterPath far;
    far.moveTo(0, 140);
    far.cubicTo(30, 110, 60, 120, 80, 128);
    far.cubicTo(100, 136, 120, 112, 138, 120);
    far.lineTo(138, 208);
    far.lineTo(0, 208);
    p.fillPath(far, C(Pine));
    QPainterPath near;
    near.moveTo(0, 168);
    near.cubicTo(40, 150, 90, 176, 138, 158);
    near.lineTo(138, 208);
    near.lineTo(0, 208);
    p.fillPath(near, C(Grass));
    p.fillRect(0, 196, kWidth, 12, C(Earth));
}

void Tower(QPainter& p, int left, int top, int width) {
    const int bottom = 190;
    p.fillRect(left, top, width, bottom - top, C(Stone));
    p.fillRect(left + width - 4, top, 4, bottom - top, C(Pale));
    for (int x = left; x < left + width; x += 6) p.fillRect(x, top - 5, 4, 5, C(Stone));
    for (int y = top + 10; y < bottom - 12; y += 16) p.fillRect(left + width / 2 - 2, y, 4, 7, C(Amber));
    p.fillRect(left + width / 2 - 4, bottom - 12, 8, 12, C(Black));
    p.fillRect(left + width / 2, top - 24, 1, 19, C(Pale));  // the mast
    p.fillRect(left + width / 2 - 2, top - 26, 5, 3, C(Signal));
}

void Signals(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(C(i == 1 ? White : Signal), 1));
        // Around each mast's top, opening toward the other tower.
        p.drawArc(QRect(21 - 10 * i, 28 - 10 * i, 16 + 20 * i, 16 + 20 * i), 16 * -50, 16 * 100);
        p.drawArc(QRect(99 - 10 * i, 46 - 10 * i, 16 + 20 * i, 16 + 20 * i), 16 * 130, 16 * 100);
    }
    p.setPen(QPen(C(Signal), 1, Qt::DashLine));
    p.drawLine(40, 39, 96, 51);
}

int IndexOf(QRgb rgb) {
    for (int i = 0; i < 16; ++i)
        if ((kColors[size_t(i)] & 0xFFFFFF) == (rgb & 0xFFFFFF)) return i;
    return Black;
}

// One row as runs where pixels repeat and literal groups (at least three
// pixels, padded to a 16-bit word) where they do not.
void EncodeRow(const std::vector<uint8_t>& row, std::vector<uint8_t>& out) {
    size_t x = 0;
    auto runAt = [&](size_t at) {
        size_t n = 1;
        while (at + n < row.size() && row[at + n] == row[at] && n < 255) ++n;
        return n;
    };
    while (x < row.size()) {
        const size_t run = runAt(x);
        if (run >= 3 || row.size() - x < 3) {
            const size_t n = std::min<size_t>(run, 255);
            out.push_back(static_cast<uint8_t>(n));
            out.push_back(static_cast<uint8_t>(row[x] << 4 | row[x]));
            x += n;
            continue;
        }
        size_t end = x;
        while (end < row.size() && end - x < 254 && (runAt(end) < 3 || end == x)) ++end;
        const size_t n = end - x;
        if (n < 3) {  // too short for a literal: two pixels as one alternating run
            out.push_back(static_cast<uint8_t>(n));
            out.push_back(static_cast<uint8_t>(row[x] << 4 | (n > 1 ? row[x + 1] : row[x])));
            x += n;
            continue;
        }
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(n));
        const size_t start = out.size();
        for (size_t i = 0; i < n; i += 2)
            out.push_back(static_cast<uint8_t>(row[x + i] << 4 | (i + 1 < n ? row[x + i + 1] : 0)));
        if ((out.size() - start) % 2 != 0) out.push_back(0);
        x = end;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_wizard_picture <output picture>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    {
        QPainter p(&image);
        p.setPen(Qt::NoPen);
        Sky(p);
        Hills(p);
        p.setPen(Qt::NoPen);
        Tower(p, 16, 62, 26);
        Tower(p, 96, 80, 22);
        Signals(p);
    }

    mv::DibImage dib = mv::MakeDibImage(kWidth, kHeight, 4, true, mv::kDibFormat888);
    for (int i = 0; i < 16; ++i)
        dib.colors[size_t(i)] = {uint8_t(qBlue(kColors[size_t(i)])), uint8_t(qGreen(kColors[size_t(i)])),
                                 uint8_t(qRed(kColors[size_t(i)])), 0};
    dib.tableEntries = 16;
    for (int y = kHeight - 1; y >= 0; --y) {  // bottom row first
        std::vector<uint8_t> row(kWidth);
        for (int x = 0; x < kWidth; ++x) row[size_t(x)] = static_cast<uint8_t>(IndexOf(image.pixel(x, y)));
        EncodeRow(row, dib.bits);
        dib.bits.push_back(0);
        dib.bits.push_back(y == 0 ? 1 : 0);  // end of picture after the top row, else end of line
    }
    mv::FileStream file;
    if (!file.Create(argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    mv::WriteDibFileImage(dib, file);
    return file.Close() ? 0 : 1;
}
