#pragma once
// The plain panel the library's panels build on: a background colour, an outer
// and an inner bevel BevelWidth deep with a BorderWidth frame in the panel's
// colour between them, and the hooks a descendant needs when its frame, size,
// colour or font change.
#include <QWidget>

#include "support/rect.h"
#include "widgets/colors.h"
#include "widgets/control_frames.h"

namespace mv {

class TCustomPanel : public QWidget {
    Q_OBJECT
public:
    explicit TCustomPanel(QWidget* parent = nullptr);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    // The colour of the panel's text: the palette's window text, as for the other controls.
    TColor FontColor() const;
    void SetFontColor(TColor color);

    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut bevel);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut bevel);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);  // below 1 is ignored
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);  // below 0 is ignored

    // BorderWidth plus BevelWidth for each bevel that is drawn.
    int FrameWidth() const;

protected:
    // Outer bevel, border and inner bevel; returns the rectangle inside them.
    TRect PaintFrame(QPainter& canvas) const;

    // After a resize or a change of the frame: docks the child controls inside
    // the frame; a descendant adds what its own layout needs.
    virtual void AlignControls();
    virtual void ColorChanged() { update(); }
    virtual void FontChanged() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ChangeFrame(TBevelCut& field, TBevelCut value);
    void FrameChanged();

    TColor color_ = clBtnFace;
    TBevelCut bevelInner_ = TBevelCut::bvNone;
    TBevelCut bevelOuter_ = TBevelCut::bvRaised;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
};

}  // namespace mv
