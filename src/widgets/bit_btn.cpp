/*
 * Turns the glyph bitmap into the button's icon again each time the bitmap reports a change. A
 * click, whether from the user or from code, sets the window's modal result before OnClick runs.
 */
#include "widgets/bit_btn.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>

#include "widgets/modal_form.h"
#include "widgets/transparent_draw.h"

namespace mv {

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {
    glyph_.OnChange = [this] { ShowGlyph(); };
    connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

void TBitBtn::Click() {
    SetParentFormModalResult(this, ModalResult);
    Fire(OnClick, this);
}

void TBitBtn::keyPressEvent(QKeyEvent* event) {
    // Only keys that produce text reach OnKeyPress, and the button still handles the key
    // afterwards.
    if (OnKeyPress && !event->text().isEmpty()) OnKeyPress(this, event->text());
    QPushButton::keyPressEvent(event);
}

void TBitBtn::ShowGlyph() {
    if (glyph_.Empty()) {
        setIcon(QIcon());
        return;
    }
    const QImage picture = WithTransparentColor(glyph_.Image(), glyph_.TransparentColor());
    const int side = picture.height();
    // For example, a 32 x 16 glyph holds two 16 x 16 pictures, and the right one becomes the
    // disabled icon. A 40 x 16 glyph stays one picture, shown at full width.
    const bool twoPictures = picture.width() == 2 * side;
    const int width = twoPictures ? side : picture.width();
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(picture.copy(0, 0, width, side)), QIcon::Normal);
    if (twoPictures) icon.addPixmap(QPixmap::fromImage(picture.copy(side, 0, side, side)), QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(width, side));
}

}  // namespace mv
