#pragma once
// The base of the library's windowless-looking controls: it knows whether the
// mouse is over the control, counting only while this program is the active
// one, so hover effects never light up under another program's window.
#include <QWidget>

#include "widgets/notify_event.h"

namespace mv {

class TMvGraphicControl : public QWidget {
    Q_OBJECT
public:
    explicit TMvGraphicControl(QWidget* parent = nullptr);

    bool MouseInControl() const { return mouseInControl_; }

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    // Takes MouseInControl from where the cursor is now: enabled, the topmost
    // control under the cursor (disabled ones count) and the program active.
    void UpdateTracking();

protected:
    // Sets the state; MouseEnter or MouseLeave follow when it changes.
    void SetMouseInControl(bool inside);
    virtual void MouseEnter() { Fire(OnMouseEnter, this); }
    virtual void MouseLeave() { Fire(OnMouseLeave, this); }
    // Leaving is ignored while a press is being dragged outside.
    virtual bool HoldsTracking() const { return false; }

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool mouseInControl_ = false;
};

}  // namespace mv
