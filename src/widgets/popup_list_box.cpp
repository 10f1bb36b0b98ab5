/*
 * Gives the in-cell editor's drop-down its window behaviour and its type-to-search. The
 * constructor makes it a frameless, always-on-top tool window that does not activate. KeyPress
 * grows a search text and selects the first matching item, KeyDown drops that text on Backspace or
 * Escape, and left-button releases are passed to OnMouseRelease with whether they landed inside.
 */
#include "widgets/popup_list_box.h"

#include <QMouseEvent>

namespace mv {

TPopupListbox::TPopupListbox() : TMvCustomListBox(nullptr) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    SetCtl3D(false);
    SetIntegralHeight(true);
    SetItemHeight(11);
}

void TPopupListbox::KeyDown(int& key, Qt::KeyboardModifiers shift) {
    if (key == Qt::Key_Backspace || key == Qt::Key_Escape) searchText_.clear();
    TMvCustomListBox::KeyDown(key, shift);
}

void TPopupListbox::KeyPress(QChar& key) {
    TMvCustomListBox::KeyPress(key);
    // A key the base class set to null, or a control character, takes no part in the search.
    if (key.isNull() || key < QLatin1Char(' ')) return;
    // No earlier key, or a pause over 4 s, starts a new text: "b" then "o" quickly searches "bo",
    // but "o" after 5 s searches "o".
    if (!lastKey_.isValid() || lastKey_.elapsed() > kSearchPauseMs) searchText_.clear();
    lastKey_.start();
    // Past 32 characters keys still search, but the text stops growing.
    if (searchText_.size() < kMaxSearchLength) searchText_ += key;
    for (int i = 0; i < Count(); ++i)
        if (Items().Get(i).startsWith(searchText_, Qt::CaseInsensitive)) {
            SetItemIndex(i);
            break;
        }
    // Consumes the key so nothing else handles it.
    key = QChar();
}

void TPopupListbox::mouseReleaseEvent(QMouseEvent* event) {
    TMvCustomListBox::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && OnMouseRelease)
        OnMouseRelease(rect().contains(event->position().toPoint()));
}

}  // namespace mv
