#pragma once
// Turns the pop-up hints of chosen controls on and off without touching their
// texts: while off, a control's tooltip requests are swallowed.
#include <QObject>
#include <QWidget>

namespace mv {

class THintSwitch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The control shows its hint exactly while `show` holds.
    void SetShowHint(QWidget* control, bool show);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace mv
