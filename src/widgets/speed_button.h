#pragma once
// The push button of the game's windows: a glyph with up to five state images
// and a caption; flat (framed only under the mouse), see-through, grouped (one
// of a group stays down), auto-repeating while held, or opening a drop-down
// menu. It paints into an off-screen image and shows it in one step.
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "widgets/button_glyph.h"
#include "widgets/graphic_control.h"
#include "widgets/repaint_on_change.h"

namespace mv {

enum class TButtonStyle { bsAutoDetect, bsWin31, bsNew };
enum class TMvDropDownMenuPos { dmpBottom, dmpRight };

class TMvSpeedButton : public TMvGraphicControl {
    Q_OBJECT
public:
    explicit TMvSpeedButton(QWidget* parent = nullptr);
    ~TMvSpeedButton() override;

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    // The picture the windows draw into (see TMvButtonGlyph).
    TBitmap& Glyph() { return glyph_.Glyph(); }
    void SetGlyph(const QImage& picture) { glyph_.Glyph().Assign(picture); }
    int NumGlyphs() const { return glyph_.NumGlyphs(); }
    void SetNumGlyphs(int count) { glyph_.SetNumGlyphs(count); }
    TAlignment Alignment() const { return glyph_.Alignment; }
    void SetAlignment(TAlignment alignment);
    bool WordWrap() const { return glyph_.WordWrap; }
    void SetWordWrap(bool wordWrap);

    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout layout);
    int Margin() const { return margin_; }
    void SetMargin(int margin);  // -1 centres; below -1 is ignored
    int Spacing() const { return spacing_; }
    void SetSpacing(int spacing);
    bool Flat() const { return flat_; }
    void SetFlat(bool flat);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    TButtonStyle Style() const { return style_; }
    void SetStyle(TButtonStyle style);
    bool GrayedInactive() const { return grayedInactive_; }
    void SetGrayedInactive(bool grayed);
    bool MarkDropDown() const { return markDropDown_; }
    void SetMarkDropDown(bool mark);

    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool allow);
    bool Down() const { return down_; }
    void SetDown(bool down);

    bool AllowTimer() const { return allowTimer_; }
    void SetAllowTimer(bool allow);
    int InitPause = 500;       // ms before the first repeat
    int RepeatInterval = 100;  // ms between repeats
    // Null until the first press with AllowTimer.
    const QTimer* RepeatTimer() const { return repeatTimer_.get(); }

    QMenu* DropDownMenu() const { return dropDownMenu_; }
    void SetDropDownMenu(QMenu* menu);
    TMvDropDownMenuPos MenuPosition = TMvDropDownMenuPos::dmpBottom;

    int ModalResult = 0;
    TNotifyEvent OnClick;

    // Sets the form's modal result to this button's (also 0), then OnClick.
    // Works on hidden and disabled buttons: windows press them from code.
    virtual void Click();

    TMvButtonState State() const { return state_; }
    // Where the drop-down menu opens, in the button's coordinates.
    QPoint MenuPoint() const;
    // Inside for presses: the row just below the button counts.
    bool HitTest(const QPoint& point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void MouseEnter() override;
    void MouseLeave() override;
    bool HoldsTracking() const override { return dragging_; }

private:
    void PaintImage(QImage& image);
    void FinishPress(const QPoint& point);
    void RepeatTick();
    void ReceiveGroupPress(TMvSpeedButton* sender);
    void UpdateExclusive();
    void PrepareStateImage();
    bool OpenDropDownMenu();

    TMvButtonGlyph glyph_;
    QString caption_;
    TButtonLayout layout_ = TButtonLayout::blGlyphTop;
    int margin_ = -1;
    int spacing_ = 1;
    bool flat_ = false;
    bool transparent_ = false;
    TButtonStyle style_ = TButtonStyle::bsAutoDetect;
    bool grayedInactive_ = true;
    bool markDropDown_ = true;
    int groupIndex_ = 0;
    bool allowAllUp_ = false;
    bool down_ = false;
    bool allowTimer_ = false;
    QPointer<QMenu> dropDownMenu_;

    TMvButtonState state_ = TMvButtonState::rbsUp;
    bool dragging_ = false;
    bool menuTracking_ = false;
    std::unique_ptr<QTimer> repeatTimer_;
};

// Draws a button frame and returns the rectangle inside it.
TRect DrawButtonFrame(QPainter& canvas, const TRect& client, bool isDown, bool isFlat, TButtonStyle style);
// One frame line of width 1 on each side: top and left in one colour, bottom
// and right in the other; returns the rectangle shrunk by 1.
TRect Frame3D(QPainter& canvas, const TRect& rect, TColor topLeft, TColor bottomRight);

}  // namespace mv
