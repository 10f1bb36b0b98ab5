#pragma once
// A sunken one-pixel frame that sets a part of a window apart (shadow colour
// on the top and left, highlight on the bottom and right).
#include <QWidget>

namespace mv {

class TBevel : public QWidget {
    Q_OBJECT
public:
    explicit TBevel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace mv
