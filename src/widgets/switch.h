#pragma once
// A two-state toggle drawn as one of two pictures, with an optional caption
// beside, above or below the picture. Every change of state, by mouse, key or
// code, reports exactly one of OnOn and OnOff.
#include <QWidget>
#include <array>

#include "support/rect.h"
#include "widgets/bitmap.h"
#include "widgets/control_color.h"
#include "widgets/control_events.h"
#include "widgets/control_frames.h"
#include "widgets/focus_utils.h"
#include "widgets/repaint_on_change.h"

namespace mv {

// Where the caption goes, seen from the picture.
enum class TTextPos { tpNone, tpLeft, tpRight, tpAbove, tpBelow };

// A key with its modifiers, combined as Qt combines them; 0 is no key.
using TShortCut = int;

class TMvSwitch : public QWidget {
    Q_OBJECT
public:
    explicit TMvSwitch(QWidget* parent = nullptr);
    ~TMvSwitch() override;

    bool StateOn() const { return stateOn_; }
    void SetStateOn(bool on);
    void Toggle() { SetStateOn(!stateOn_); }

    // The pictures. A window may draw into one and then call its Changed();
    // setting a null image brings the built-in picture back.
    TBitmap& GlyphOff() { return bitmaps_[0]; }
    TBitmap& GlyphOn() { return bitmaps_[1]; }
    void SetGlyphOff(const QImage& picture) { SetGlyph(0, picture); }
    void SetGlyphOn(const QImage& picture) { SetGlyph(1, picture); }
    // The grey picture shown while disabled, remade whenever the picture
    // changes; null when none could be made (the picture shows instead).
    const QImage& DisabledGlyph(bool on) const { return disabled_[on ? 1 : 0]; }

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    TTextPos TextPosition() const { return textPosition_; }
    void SetTextPosition(TTextPos position) { ChangeAndRepaint(*this, textPosition_, position); }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style) { ChangeAndRepaint(*this, borderStyle_, style); }
    bool ShowFocus() const { return showFocus_; }
    void SetShowFocus(bool show) { ChangeAndRepaint(*this, showFocus_, show); }
    // In the tab order, and focused by a click.
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop);
    TColor Color() const { return color_.Value(*this); }
    void SetColor(TColor color);
    bool ParentColor() const { return color_.ParentColor(); }
    void SetParentColor(bool parentColor);

    TShortCut ToggleKey = Qt::Key_Space;

    TNotifyEvent OnOn;
    TNotifyEvent OnOff;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

protected:
    virtual void SwitchedOn() { Fire(OnOn, this); }
    virtual void SwitchedOff() { Fire(OnOff, this); }
    // A left press toggles before anyone hears of the press.
    virtual void MouseDown(const QMouseEvent& event);
    virtual void KeyDown(int& key, Qt::KeyboardModifiers shift);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void SetGlyph(int index, const QImage& picture);
    void GlyphChanged(int index);
    void SetFocused(bool focused);

    bool focused_ = false;
    std::array<TBitmap, 2> bitmaps_;
    std::array<QImage, 2> disabled_;
    bool stateOn_ = false;
    TTextPos textPosition_ = TTextPos::tpNone;
    TBorderStyle borderStyle_ = TBorderStyle::bsNone;
    bool showFocus_ = true;
    bool tabStop_ = true;
    QString caption_;
    TControlColor color_{clWindow};
    TClickTracker clicks_;
    TAccelerator accelerator_;
};

}  // namespace mv
