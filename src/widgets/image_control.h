#pragma once
// A picture shown in a window. Until something is drawn it shows nothing (the
// window's background); the first drawing makes a white picture of the
// control's size. A mouse release reaches OnMouseUp, wherever the pointer is.
#include <QImage>
#include <QWidget>

#include "widgets/control_events.h"

namespace mv {

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    bool Empty() const { return picture_.isNull(); }
    // The picture to draw into; call Changed() afterwards.
    QImage& Canvas();
    void Changed() { update(); }

    TMouseEvent OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture_;
};

}  // namespace mv
