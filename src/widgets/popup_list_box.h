#pragma once
// The drop-down list of an in-cell editor: a bordered window of its own above
// everything else that never takes the focus; the editor hands it the keys
// while it is open. Typed characters build a search text that selects the
// first item starting with it.
#include <QElapsedTimer>
#include <functional>

#include "widgets/list_box.h"

namespace mv {

class TPopupListbox : public TMvCustomListBox {
    Q_OBJECT
public:
    TPopupListbox();

    // Characters in one search text, and the pause that starts a new one.
    static constexpr int kMaxSearchLength = 32;
    static constexpr int kSearchPauseMs = 4000;

    QString SearchText() const { return searchText_; }
    // A mouse button was released: inside the list or not.
    std::function<void(bool inside)> OnMouseRelease;

protected:
    void KeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void KeyPress(QChar& key) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString searchText_;
    QElapsedTimer lastKey_;
};

}  // namespace mv
