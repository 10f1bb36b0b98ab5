#pragma once
// The spin edit's arrow button: one square cut by its diagonal into an up half
// (upper left) and a down half (lower right). A press steps at once, again
// after 400 ms and then every 100 ms while the half stays pressed.
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "widgets/bitmap.h"
#include "widgets/notify_event.h"

namespace mv {

enum class TSpinButtonState { sbNotDown, sbTopDown, sbBottomDown };

// The built-in 6 x 6 monochrome triangles; white is transparent.
QImage SpinUpGlyph();
QImage SpinDownGlyph();

// Focuses a control that takes focus with Tab, can take it now and lacks it.
void FocusIfTabStop(QWidget* control);

class TMvSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TMvSpinButton(QWidget* parent = nullptr);
    ~TMvSpinButton() override;

    const TBitmap& UpGlyph() const { return upGlyph_; }
    const TBitmap& DownGlyph() const { return downGlyph_; }
    // A copy of the picture; an empty one brings back the built-in triangle.
    void SetUpGlyph(const QImage& picture);
    void SetDownGlyph(const QImage& picture);

    // Focused when the button is pressed; forgotten when it is destroyed.
    QWidget* FocusControl() const { return focusControl_; }
    void SetFocusControl(QWidget* control) { focusControl_ = control; }

    TNotifyEvent OnTopClick;
    TNotifyEvent OnBottomClick;

    TSpinButtonState Pressed() const { return pressed_; }
    // The half a point lies in: on or above the diagonal from the bottom-left
    // corner to the top-right corner is the top half.
    TSpinButtonState HalfAt(const QPoint& point) const;
    // Null until the first press.
    const QTimer* RepeatTimer() const { return repeatTimer_.get(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void SetGlyph(TBitmap& glyph, const QImage& picture, const QImage& builtIn);
    void SetPressed(TSpinButtonState state);
    void Click(TSpinButtonState half);
    void RepeatTick();
    void EndPress();
    QImage DrawPicture(TSpinButtonState state) const;

    TBitmap upGlyph_;
    TBitmap downGlyph_;
    std::array<QImage, 3> pictures_;  // indexed by TSpinButtonState
    bool picturesStale_ = true;
    TSpinButtonState pressed_ = TSpinButtonState::sbNotDown;
    TSpinButtonState dragStart_ = TSpinButtonState::sbNotDown;
    bool dragging_ = false;
    // From the left press to its release: the button holds the mouse.
    bool leftDown_ = false;
    std::unique_ptr<QTimer> repeatTimer_;
    QPointer<QWidget> focusControl_;
};

}  // namespace mv
