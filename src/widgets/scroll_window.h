#pragma once
// The base of the windowed controls that show rows of items: a border, scroll
// bars inside it as the system places them, and a client area that subclasses
// paint and handle in client coordinates. It also carries the events every
// such control has (click, mouse, keys), each fired by a virtual handler that
// subclasses extend.
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>

#include "widgets/colors.h"
#include "widgets/control_color.h"
#include "widgets/control_events.h"
#include "widgets/control_frames.h"
#include "widgets/notify_event.h"

class QPainter;

namespace mv {

class TMvScrollWindow : public QWidget {
    Q_OBJECT
public:
    explicit TMvScrollWindow(QWidget* parent = nullptr);

    // The classic width of a scroll bar; the game's layouts leave room for it.
    static constexpr int kScrollBarSize = 16;

    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    // The sunken two-pixel edge; off, a single border is a black line.
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool ctl3D);
    TColor Color() const { return color_.Value(*this); }
    void SetColor(TColor color);
    bool ParentColor() const { return color_.ParentColor(); }
    void SetParentColor(bool parentColor);
    // The colour of the texts: the palette's window text, as for the other controls.
    TColor FontColor() const;
    void SetFontColor(TColor color);

    // The vertical bar is shown (the client area is narrower by it).
    bool VerticalBarShown() const { return vertBar_->isVisibleTo(this); }
    // The area inside the border and the bars, in widget coordinates.
    QRect ClientRect() const;
    int ClientWidth() const { return ClientRect().width(); }
    int ClientHeight() const { return ClientRect().height(); }
    QPoint ClientPos(const QPointF& widgetPos) const;

    // The painter of the client area while it is painted (event handlers draw
    // with it), else none.
    QPainter* Canvas() const { return canvas_; }

    // Client coordinates.
    void InvalidateClientRect(const QRect& rect);
    void RepaintClientRect(const QRect& rect);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    // The mouse events' positions are client coordinates.
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseEvent OnMouseMove;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

protected:
    QScrollBar& HorzBar() { return *horzBar_; }
    QScrollBar& VertBar() { return *vertBar_; }
    const QScrollBar& HorzBar() const { return *horzBar_; }
    const QScrollBar& VertBar() const { return *vertBar_; }
    // Shows the bars asked for and hides the others; true when the client
    // area changed.
    bool ShowScrollBars(bool horizontal, bool vertical);

    // Paints the client area; the painter is translated to it, clipped to
    // `clip` (client coordinates), with the control's font.
    virtual void PaintClient(QPainter& canvas, const QRect& clip) = 0;
    // After the size, the border or the bars changed.
    virtual void ClientResized() {}

    virtual void Click() { Fire(OnClick, this); }
    virtual void DblClick() { Fire(OnDblClick, this); }
    // Events in client coordinates.
    virtual void MouseDown(const QMouseEvent& event) { FireMouse(OnMouseDown, this, event); }
    virtual void MouseUp(const QMouseEvent& event) { FireMouse(OnMouseUp, this, event); }
    virtual void MouseMove(const QMouseEvent& event) { FireMouse(OnMouseMove, this, event); }
    // A key that a handler sets to 0 is not handled further.
    virtual void KeyDown(int& key, Qt::KeyboardModifiers shift) {
        if (OnKeyDown) OnKeyDown(this, key, shift);
    }
    virtual void KeyPress(QChar& key) {
        if (OnKeyPress) OnKeyPress(this, key);
    }
    // The event moved to client coordinates.
    QMouseEvent ClientEvent(const QMouseEvent& event) const;

    // Fire the handlers above; subclasses call them after their own handling.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FrameChanged();
    void LayoutScrollBars();

    TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
    bool ctl3D_ = true;
    TControlColor color_{clWindow};
    QScrollBar* horzBar_;
    QScrollBar* vertBar_;
    QPainter* canvas_ = nullptr;
};

}  // namespace mv
