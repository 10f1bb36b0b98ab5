#pragma once
// The standard push button with a glyph that the game's windows use for the
// actions that end a move: it takes the focus, is pressed by Space and Enter,
// and gives its window a modal result when clicked. A glyph twice as wide as
// high holds the normal and the disabled picture side by side.
#include <QPushButton>
#include <functional>

#include "widgets/bitmap.h"
#include "widgets/notify_event.h"

namespace mv {

class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TBitBtn(QWidget* parent = nullptr);

    // The picture to draw into; the button shows what it holds after each change.
    TBitmap& Glyph() { return glyph_; }
    int HelpContext = 0;
    int ModalResult = 0;
    TNotifyEvent OnClick;
    // A typed character while the button has the focus, before the button sees the key.
    std::function<void(QObject* sender, const QString& key)> OnKeyPress;

    // Sets the window's modal result to this button's (also 0), then OnClick;
    // also on hidden and disabled buttons, so windows press them from code.
    void Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowGlyph();

    TBitmap glyph_;
};

}  // namespace mv
