/*
 * Helpers the controls share for keyboard focus: a test of whether a control can take the focus, a
 * dotted frame XORed onto a painter, and an accelerator that holds at most one grabbed shortcut id
 * for its owner. Each new grab is made only after the old one is released.
 */
#include "widgets/focus_utils.h"

#include <QKeySequence>
#include <QShortcutEvent>

#include "widgets/qt_rect.h"

namespace mv {
namespace {

// White pixels invert under XOR, black ones leave the picture alone.
QBrush InvertingDots() {
    // A 2x2 checkerboard tiled from the origin: pixels whose x+y is even are white, so every other
    // pixel along each edge is inverted.
    QImage pattern(2, 2, QImage::Format_RGB32);
    pattern.fill(Qt::black);
    pattern.setPixel(0, 0, qRgb(255, 255, 255));
    pattern.setPixel(1, 1, qRgb(255, 255, 255));
    return QBrush(pattern);
}

}  // namespace

bool CanFocus(const QWidget* control) { return control && control->isVisible() && control->isEnabled(); }

void DrawFocusRect(QPainter& canvas, const TRect& rect) {
    const int width = WidthOf(rect);
    const int height = HeightOf(rect);
    if (width <= 0 || height <= 0) return;
    canvas.save();
    // Pinning the brush origin keeps the dots on the same device pixels on every call, so a second
    // draw inverts exactly the pixels the first one did.
    canvas.setBrushOrigin(0, 0);
    canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QBrush dots = InvertingDots();
    canvas.fillRect(rect.Left, rect.Top, width, 1, dots);
    // The bottom edge is drawn only when it is a different row, since XORing one row twice would
    // cancel it; the sides likewise skip the corner pixels already drawn.
    if (height > 1) canvas.fillRect(rect.Left, rect.Bottom - 1, width, 1, dots);
    if (height > 2) {
        canvas.fillRect(rect.Left, rect.Top + 1, 1, height - 2, dots);
        if (width > 1) canvas.fillRect(rect.Right - 1, rect.Top + 1, 1, height - 2, dots);
    }
    canvas.restore();
}

void TAccelerator::Update(QWidget& owner, const QString& caption, bool active) {
    const QKeySequence key = active ? QKeySequence::mnemonic(caption) : QKeySequence();
    // An id of 0 means nothing is grabbed; the old shortcut is always given up before the new one
    // is grabbed.
    if (id_ != 0) owner.releaseShortcut(id_);
    id_ = key.isEmpty() ? 0 : owner.grabShortcut(key);
}

bool TAccelerator::IsMine(const QEvent* event) const {
    // The id and the event type are checked before the cast, which is valid only for a shortcut
    // event.
    return id_ != 0 && event->type() == QEvent::Shortcut &&
           static_cast<const QShortcutEvent*>(event)->shortcutId() == id_;
}

}  // namespace mv
