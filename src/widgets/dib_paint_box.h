#pragma once
// `TDibPaintBox`: a control that shows a `TDIB` at its own size, at a view size,
// or stretched to the control, kept in proportion or not, at the top left or
// centred. The picture is drawn pixel by pixel, never smoothed.
#include <QRect>
#include <QWidget>

#include "widgets/dib.h"

namespace mv {

class TDibPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TDibPaintBox(QWidget* parent = nullptr);

    // A picture wider or higher than the control is fitted into it in proportion.
    bool AutoStretch() const { return autoStretch_; }
    void SetAutoStretch(bool value);
    bool Center() const { return center_; }
    void SetCenter(bool value);
    // Only with Stretch: fitted in proportion, which may also enlarge.
    bool KeepAspect() const { return keepAspect_; }
    void SetKeepAspect(bool value);
    // Without AutoStretch and a view size: the whole control.
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    // Above 0 replaces the picture's own width or height; negative is stored as 0.
    int ViewWidth() const { return viewWidth_; }
    void SetViewWidth(int value);
    int ViewHeight() const { return viewHeight_; }
    void SetViewHeight(int value);

    const TDIB& DIB() const { return dib_; }
    // Takes a copy of the picture (sharing its bits until either changes).
    void SetDIB(const TDIB& dib);

    // Where the picture goes in the client area; empty for an empty picture.
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TDIB dib_;
    bool autoStretch_ = false;
    bool center_ = false;
    bool keepAspect_ = false;
    bool stretch_ = false;
    int viewWidth_ = 0;
    int viewHeight_ = 0;
};

}  // namespace mv
