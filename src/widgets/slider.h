#pragma once
// A track bar drawn from four small pictures: a groove stretched to the
// control's length, a thumb sliding along it and tick marks beside it. The
// player drags the thumb, holds the mouse on the groove beside it (one
// increment at once, then one every 400 ms) or uses Home, End and the arrows.
// OnChange fires at each change of Value, OnChanged once when the player lets go.
#include <QCursor>
#include <QFlags>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

#include "support/rect.h"
#include "widgets/bitmap.h"
#include "widgets/control_color.h"
#include "widgets/control_frames.h"
#include "widgets/notify_event.h"
#include "widgets/slider_geometry.h"
#include "widgets/slider_images.h"

class QPainter;

namespace mv {

enum class TSliderOrientation { soHorizontal, soVertical };
enum class TSliderOption {
    soShowFocus = 1,
    soShowPoints = 2,
    soSmooth = 4,  // the thumb rests anywhere, not only on multiples of Increment
    soRulerOpaque = 8,
    soThumbOpaque = 16,
};
using TSliderOptions = QFlags<TSliderOption>;

class TMvSlider : public QWidget {
    Q_OBJECT
public:
    explicit TMvSlider(QWidget* parent = nullptr);

    int Value() const { return value_; }
    void SetValue(int value);  // within the range; not snapped to Increment
    int MinValue() const { return minValue_; }
    void SetMinValue(int value);
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int value);
    int Increment() const { return increment_; }
    // Throws std::out_of_range outside 1 .. MaxValue - MinValue.
    void SetIncrement(int value);

    TSliderOrientation Orientation() const { return orientation_; }
    void SetOrientation(TSliderOrientation value);  // also swaps width and height
    TSliderOptions Options() const { return options_; }
    void SetOptions(TSliderOptions value);
    TBevelCut BevelStyle() const { return bevelStyle_; }
    void SetBevelStyle(TBevelCut value);
    int NumThumbStates() const { return numThumbStates_; }
    void SetNumThumbStates(int value);  // 1 or 2
    int EdgeSize() const { return edgeSize_; }
    void SetEdgeSize(int value);  // below half the groove picture's length

    TColor Color() const { return color_.Value(*this); }
    void SetColor(TColor value);
    bool ParentColor() const { return color_.ParentColor(); }
    void SetParentColor(bool value);

    // The pictures; draw into one and call its Changed() to lay out again.
    // Setting a null image brings the built-in picture back.
    TBitmap& Image(TSliderImage index) { return images_[static_cast<int>(index)]; }
    void SetImage(TSliderImage index, const QImage& image);
    bool IsUserImage(TSliderImage index) const { return (userImages_ & Bit(index)) != 0; }
    TBitmap& ImageHThumb() { return Image(TSliderImage::siHThumb); }
    TBitmap& ImageHRuler() { return Image(TSliderImage::siHRuler); }
    TBitmap& ImageVThumb() { return Image(TSliderImage::siVThumb); }
    TBitmap& ImageVRuler() { return Image(TSliderImage::siVRuler); }
    void SetImageHThumb(const QImage& image) { SetImage(TSliderImage::siHThumb, image); }
    void SetImageHRuler(const QImage& image) { SetImage(TSliderImage::siHRuler, image); }
    void SetImageVThumb(const QImage& image) { SetImage(TSliderImage::siVThumb, image); }
    void SetImageVRuler(const QImage& image) { SetImage(TSliderImage::siVRuler, image); }

    bool ReadOnly = false;  // refuses every change by the player

    TNotifyEvent OnChange;
    TNotifyEvent OnChanged;
    TNotifyEvent OnDrawPoints;  // draws the ticks instead, for example with DrawPoints

    // Ticks every `step` values (spread out to stay 4 pixels apart), the end
    // ones longer. Only while painting, that is from OnDrawPoints.
    virtual void DrawPoints(int step, int tickLength, int endTickLength);

    // The layout.
    TRect ThumbRect() const { return thumbRect_; }
    TPoint RulerOrigin() const { return rulerOrigin_; }
    TRect PointsRect() const { return pointsRect_; }
    const QImage& Ruler() const { return ruler_; }
    int RulerLength() const;

protected:
    virtual bool IsModifiable() const { return true; }
    virtual TRect GetWorkRect() const;
    virtual void LayoutChanged();
    virtual void RangeUpdated() {}
    virtual void ThumbPressed(Qt::MouseButton button, const QPoint& at);
    virtual void ThumbDragged(Qt::MouseButtons buttons, const QPoint& at);
    virtual void ThumbReleased(Qt::MouseButton button);
    virtual void Change() { Fire(OnChange, this); }
    virtual void Changed() { Fire(OnChanged, this); }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static uint8_t Bit(TSliderImage index) { return static_cast<uint8_t>(1u << static_cast<int>(index)); }
    bool Vertical() const { return orientation_ == TSliderOrientation::soVertical; }
    bool UserMayChange() const { return IsModifiable() && !ReadOnly; }
    bool CanTakeFocus() const;
    const TBitmap& ThumbImage() const;
    const TBitmap& RulerImage() const;
    int ThumbWidth() const;
    TSliderTrack Track() const;
    void LoadBuiltInImage(TSliderImage index);
    void SetRange(int minValue, int maxValue);
    void BuildRuler();
    void MoveThumbTo(int offset);
    void JumpThumb(TSliderJump jump);
    TSliderJump HitZone(const QPoint& at) const;
    bool OnGroove(const QPoint& at) const;
    void TrackStep();
    void StopTracking();
    void ShowFocusChange();
    void ShowHandOverThumb(const QPoint& at);
    void Paint(QPainter& canvas);

    std::array<TBitmap, 4> images_;
    uint8_t userImages_ = 0;
    int edgeSize_ = 2;
    QImage ruler_;
    TPoint rulerOrigin_;
    TRect thumbRect_;
    bool thumbDown_ = false;
    int numThumbStates_ = 2;
    TRect pointsRect_;
    TSliderOrientation orientation_ = TSliderOrientation::soHorizontal;
    TSliderOptions options_ = {TSliderOption::soShowFocus, TSliderOption::soShowPoints, TSliderOption::soSmooth};
    TBevelCut bevelStyle_ = TBevelCut::bvNone;
    TControlColor color_{clBtnFace};
    int minValue_ = 0;
    int maxValue_ = 100;
    int increment_ = 10;
    int value_ = 0;
    int hitOffset_ = 0;
    bool focused_ = false;
    bool sliding_ = false;
    bool tracking_ = false;
    QTimer trackTimer_;
    QPoint mousePosition_;
    TSliderJump startJump_ = TSliderJump::sjNone;
    QPainter* canvas_ = nullptr;  // while painting
    bool handShown_ = false;
    std::optional<QCursor> ownCursor_;  // the cursor the hand replaced, if one was set
};

}  // namespace mv
