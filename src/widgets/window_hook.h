#pragma once
// Lets a component see a control's events before and after the control itself
// handles them, and stop one from reaching it.
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace mv {

// handled = true stops the event: the control and later hooks do not get it.
using THookMessageEvent = std::function<void(QObject* sender, QEvent* event, bool& handled)>;

class TMvWindowHook : public QObject {
    Q_OBJECT
public:
    explicit TMvWindowHook(QObject* owner = nullptr) : QObject(owner) {}
    ~TMvWindowHook() override { SetWinControl(nullptr); }

    // The hooked control; it is let go when it is destroyed.
    QWidget* WinControl() const { return control_; }
    void SetWinControl(QWidget* control);
    bool Active() const { return active_; }
    void SetActive(bool active) { active_ = active; }

    // Hooks attached later see an event first, as with any event filter.
    THookMessageEvent BeforeMessage;
    // Runs once the control has handled an event that no BeforeMessage stopped;
    // to get there the event is delivered from inside this hook, so event
    // filters installed after the hook see it twice.
    THookMessageEvent AfterMessage;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> control_;
    bool active_ = true;
    bool delivering_ = false;
};

}  // namespace mv
