/*
 * Typed text reaches the grid's EditorTextChanged only while notifying_ is set, so text the grid
 * supplies through UpdateContents does not come back as an edit. Keys are handled in three ways:
 * keys accepted by PassesToGrid go to the grid's EditorKeyDown and never reach the line edit,
 * printable characters the grid refuses beep and are dropped, and everything else is edited
 * normally.
 */
#include "widgets/inplace_edit.h"

#include <QKeyEvent>

#include "widgets/app_utils.h"
#include "widgets/custom_grid.h"
#include "widgets/qt_rect.h"

namespace mv {

TInplaceEdit::TInplaceEdit(TCustomGrid& grid) : QLineEdit(&grid), grid_(grid) {
    setFrame(false);
    hide();
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (notifying_) grid_.EditorTextChanged();
    });
}

void TInplaceEdit::SetTextQuietly(const QString& text) {
    notifying_ = false;
    setText(text);
    notifying_ = true;
}

void TInplaceEdit::UpdateContents() {
    SetTextQuietly(grid_.GetEditText(grid_.Col(), grid_.Row()));
    const int limit = grid_.GetEditLimit();
    // A limit of zero or less means no limit, and 32767 is QLineEdit's own default maximum length.
    setMaxLength(limit > 0 ? limit : 32767);
    setReadOnly(!grid_.CanEditModify());
}

void TInplaceEdit::Move(const TRect& cellRect) {
    // The cell rectangle is given in grid client coordinates; shifting it by the client
    // rectangle's top-left converts it to the grid's widget coordinates.
    setGeometry(ToQRect(cellRect).translated(grid_.ClientRect().topLeft()));
    show();
}

bool TInplaceEdit::PassesToGrid(const QKeyEvent& event) const {
    switch (event.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return (grid_.Options() & goTabs) != 0;
        case Qt::Key_Left:
            // Left and Right leave the cell only at the text's edge with nothing selected; with
            // the cursor at 0, Left moves to the neighbouring cell.
            return !hasSelectedText() && cursorPosition() == 0;
        case Qt::Key_Right:
            return !hasSelectedText() && cursorPosition() == text().size();
        case Qt::Key_Home:
        case Qt::Key_End:
            return (event.modifiers() & Qt::ControlModifier) != 0;
        default:
            return false;
    }
}

void TInplaceEdit::keyPressEvent(QKeyEvent* event) {
    if (PassesToGrid(*event)) {
        grid_.EditorKeyDown(event->key(), event->modifiers());
        return;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0) >= QLatin1Char(' ') && !grid_.CanEditAcceptKey(typed.at(0))) {
        DefaultBeep();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace mv
