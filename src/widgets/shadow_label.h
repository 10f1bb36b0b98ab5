#pragma once
// The text label of the game's windows: its caption with a one-colour drop
// shadow toward a corner, opaque or see-through, wrapped or sized to its text,
// placed at the top, middle or bottom. Its accelerator gives the focus to a
// companion control, whose focus it can show with a dotted frame.
#include <QPainter>
#include <QPointer>
#include <cstdint>

#include "support/rect.h"
#include "widgets/colors.h"
#include "widgets/control_color.h"
#include "widgets/control_events.h"
#include "widgets/focus_utils.h"
#include "widgets/graphic_control.h"
#include "widgets/repaint_on_change.h"
#include "widgets/text_draw.h"

namespace mv {

enum class TShadowPosition { spLeftTop, spLeftBottom, spRightBottom, spRightTop };
enum class TTextLayout { tlTop, tlCenter, tlBottom };

// Draws text twice with DrawText and format: first in shadowColor in a copy of
// rect moved shadowSize pixels toward shadowPos, then in the pen colour in
// rect. Rect becomes the union of both rectangles (with DT_CALCRECT: the room
// text and shadow take). Returns the shadow's height plus shadowSize, 0 for
// no text.
int DrawShadowText(QPainter& canvas, const QString& text, TRect& rect, unsigned format, uint8_t shadowSize,
                   TColor shadowColor, TShadowPosition shadowPos);

class TMvCustomLabel : public TMvGraphicControl {
    Q_OBJECT
public:
    explicit TMvCustomLabel(QWidget* parent = nullptr);
    ~TMvCustomLabel() override;

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    // The label takes the size of its text; right-aligned labels keep their right edge.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    TColor Color() const { return color_.Value(*this); }
    void SetColor(TColor color);
    bool ParentColor() const { return color_.ParentColor(); }
    void SetParentColor(bool parentColor);
    QWidget* FocusControl() const { return focusControl_; }
    void SetFocusControl(QWidget* control);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout layout);
    TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor color);
    uint8_t ShadowSize() const { return shadowSize_; }  // 0: no visible shadow
    void SetShadowSize(uint8_t size);
    TShadowPosition ShadowPos() const { return shadowPos_; }
    void SetShadowPos(TShadowPosition position);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool show);
    bool ShowFocus() const { return showFocus_; }
    void SetShowFocus(bool show);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    // Where a descendant changes the drawn colour (the palette's text colour) or text.
    virtual TColor GetDefaultFontColor() const;
    virtual QString GetLabelCaption() const { return caption_; }

    // Draws (or with DT_CALCRECT measures) the caption with the label's font,
    // colours and shadow; a disabled label is grey with a light shadow.
    int DoDrawText(QPainter& canvas, TRect& rect, unsigned flags) const;
    void AdjustBounds();

    virtual void Click() { Fire(OnClick, this); }
    virtual void DblClick() { Fire(OnDblClick, this); }
    virtual void MouseDown(const QMouseEvent& event);
    virtual void MouseUp(const QMouseEvent& event);

    bool HoldsTracking() const override { return dragging_; }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void UpdateFocused();
    void UpdateAccelerator();

    QString caption_;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool autoSize_ = true;
    TControlColor color_{clWindow};
    QPointer<QWidget> focusControl_;
    TTextLayout layout_ = TTextLayout::tlTop;
    TColor shadowColor_ = clBtnHighlight;
    uint8_t shadowSize_ = 1;
    TShadowPosition shadowPos_ = TShadowPosition::spLeftTop;
    bool showAccelChar_ = true;
    bool showFocus_ = false;
    bool transparent_ = false;
    bool wordWrap_ = false;

    bool focused_ = false;
    bool dragging_ = false;
    TClickTracker clicks_;
    TAccelerator accelerator_;
    QMetaObject::Connection focusWatch_;
    QMetaObject::Connection focusControlGone_;
};

// The label the windows place; everything is its base's.
class TMvLabel : public TMvCustomLabel {
    Q_OBJECT
public:
    using TMvCustomLabel::TMvCustomLabel;
};

}  // namespace mv
