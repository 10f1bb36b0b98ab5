#pragma once
// A thin docked bar the player drags to make the control beside it taller or
// shorter (or wider or narrower). While dragging, an inverted line follows the
// mouse over the window; the control changes size only on release, and Esc
// gives the drag up.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "widgets/control_align.h"
#include "widgets/custom_panel.h"
#include "widgets/notify_event.h"

namespace mv {

class SizingLineOverlay;

// Which size a drag changes, decided from the two controls at each press.
enum class TSplitKind { None = 0, FirstHeight = 1, SecondHeight = 2, FirstWidth = 3, SecondWidth = 4 };

// allowChange = false refuses the new position: nothing changes size.
using TSplitterMoveEvent = std::function<void(QObject* sender, int x, int y, bool& allowChange)>;

// A raised panel 3 pixels thick once docked at an edge.
class TMvSplitter : public TCustomPanel {
    Q_OBJECT
public:
    explicit TMvSplitter(QWidget* parent = nullptr);
    ~TMvSplitter() override;

    // The controls the bar resizes: never a window or the bar itself, and
    // forgotten when they are destroyed.
    QWidget* ControlFirst() const { return controlFirst_; }
    void SetControlFirst(QWidget* control);
    QWidget* ControlSecond() const { return controlSecond_; }
    void SetControlSecond(QWidget* control);

    TAlign Align() const { return AlignOf(this); }
    // Docking at an edge for the first time makes the bar 3 pixels thick; with
    // no control set, the one touching the docked side becomes ControlFirst.
    void SetAlign(TAlign align);

    // How close to the parent's edges the bar may be dragged.
    int TopLeftLimit = 20;
    int BottomRightLimit = 20;

    TNotifyEvent OnPosChanged;
    TSplitterMoveEvent OnPosChanging;

    TSplitKind SplitKind() const;
    bool Active() const { return active_; }
    // The window's overlay that shows the sizing line during a drag.
    const QWidget* SizingLine() const;
    // The line's place in screen coordinates while it shows.
    QPoint LinePoint() const { return linePoint_; }

protected:
    virtual void Changed() { Fire(OnPosChanged, this); }
    virtual void Changing(int x, int y, bool& allowChange) {
        if (OnPosChanging) OnPosChanging(this, x, y, allowChange);
    }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetControl(QPointer<QWidget>& field, QWidget* control);
    QWidget* AdjacentControl() const;
    QWidget* ResizedControl() const;
    void UpdateCursor();
    bool SplitsHeight() const;
    QPoint LimitPosition(QPoint point) const;
    void SetNoDrop(bool noDrop);

    void StartLine();
    void ShowLine(QPoint point, bool fresh);
    void EndLine();
    void StopSizing(bool apply, QPoint release);
    void ResizeControl(QPoint release);

    QPointer<QWidget> controlFirst_;
    QPointer<QWidget> controlSecond_;

    bool active_ = false;
    TSplitKind kind_ = TSplitKind::None;
    QPoint hitPoint_;
    TRect limit_;  // in the bar's coordinates
    bool noDrop_ = false;
    QPointer<SizingLineOverlay> line_;
    QPoint linePoint_;
    int lineWidth_ = 2;
};

}  // namespace mv
