#pragma once
// The standard up-down arrows a spin edit may use instead of its diagonal
// button: two stacked arrow buttons that report each step, repeating while held.
#include <QAbstractButton>
#include <QWidget>
#include <functional>

namespace mv {

enum class TUDBtnType { btNext, btPrev };
using TUDClickEvent = std::function<void(QObject* sender, TUDBtnType button)>;

class TMvUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TMvUpDown(QWidget* parent = nullptr);

    // btNext for the upper arrow, btPrev for the lower one.
    TUDClickEvent OnClick;

    // The width of a vertical scroll bar, at most 15 pixels.
    static int StandardWidth();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Step(TUDBtnType button);

    QAbstractButton* up_;
    QAbstractButton* down_;
    // A step's handler may run events (a dialog); steps arriving meanwhile are dropped.
    bool stepping_ = false;
};

}  // namespace mv
