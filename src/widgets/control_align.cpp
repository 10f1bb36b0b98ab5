/*
 * Docks controls along their parent's edges. The docking is stored as a property on each control,
 * and one hidden AlignKeeper child per parent does the work. The keeper watches the parent and
 * every docked control through event filters and lays them out again after resizes, moves,
 * showing, hiding, removal or a change of parent. TAlignSuspension counts nested holds on the
 * keeper, so that a batch of changes is laid out only once.
 */
#include "widgets/control_align.h"

#include <QEvent>
#include <algorithm>
#include <vector>

namespace mv {
namespace {

const char* const kAlignProperty = "mvAlign";
// The keeper is found again by this object name among the parent's direct children, so a parent
// has at most one keeper.
const char* const kKeeperName = "mvAlignKeeper";

// Watches a parent and its docked controls and docks them again after a change.
class AlignKeeper : public QObject {
public:
    explicit AlignKeeper(QWidget* parent) : QObject(parent), parent_(parent) {
        setObjectName(kKeeperName);
        parent->installEventFilter(this);
    }

    // `changed` goes first among controls as far from the edge as it is.
    void Align(const QWidget* changed = nullptr);
    int suspended = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* parent_;
    bool aligning_ = false;
};

AlignKeeper* KeeperOf(QWidget* parent, bool create) {
    auto* keeper = dynamic_cast<AlignKeeper*>(parent->findChild<QObject*>(kKeeperName, Qt::FindDirectChildrenOnly));
    // A keeper is created only on request, so undocking a control never adds a keeper to a parent
    // that has none.
    if (!keeper && create) keeper = new AlignKeeper(parent);
    return keeper;
}

// The docked controls of one kind that take part, nearest to their edge first.
std::vector<QWidget*> DockedControls(QWidget* parent, TAlign align, const QWidget* changed) {
    std::vector<QWidget*> controls;
    // A parent being destroyed has null entries for the children already gone.
    for (QObject* child : parent->children()) {
        if (!child || !child->isWidgetType()) continue;
        auto* control = static_cast<QWidget*>(child);
        if (!control->isWindow() && !control->isHidden() && AlignOf(control) == align) controls.push_back(control);
    }
    // Bottom and right controls sort by their negated far edge, which puts the control nearest its
    // edge first, as for top and left.
    const auto key = [align](const QWidget* c) {
        switch (align) {
            case TAlign::alTop:
                return c->y();
            case TAlign::alBottom:
                return -(c->y() + c->height());
            case TAlign::alLeft:
                return c->x();
            case TAlign::alRight:
                return -(c->x() + c->width());
            default:
                return 0;
        }
    };
    std::stable_sort(controls.begin(), controls.end(), [&](const QWidget* a, const QWidget* b) {
        // Equal keys keep child order, except that the control just changed moves ahead of its
        // peers. Dragging a top control to the y of another therefore puts it first.
        return key(a) < key(b) || (key(a) == key(b) && a == changed && b != changed);
    });
    return controls;
}

void AlignKeeper::Align(const QWidget* changed) {
    // aligning_ stops recursion: setGeometry below sends Resize and Move to watched controls, and
    // their filter calls would otherwise dock again while the layout is half done.
    if (suspended > 0 || aligning_) return;
    aligning_ = true;
    // The guard clears the flag on every exit, including one by exception.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{aligning_};
    const QRect area = parent_->contentsRect();
    // For example, with area 0,0 100x80, a top control 20 high leaves top 20; a bottom one 10 high
    // leaves bottom 70; a left one 30 wide sits at 0,20 30x50; and a client control gets 30,20
    // 70x50.
    int left = area.x(), top = area.y(), right = area.x() + area.width(), bottom = area.y() + area.height();
    const auto place = [](QWidget* c, int x, int y, int w, int h) {
        // Widths and heights are clamped to 0 when the edges have crossed because the docked
        // controls are larger than the parent.
        c->setGeometry(x, y, std::max(0, w), std::max(0, h));
    };
    for (QWidget* c : DockedControls(parent_, TAlign::alTop, changed)) {
        place(c, left, top, right - left, c->height());
        top += c->height();
    }
    for (QWidget* c : DockedControls(parent_, TAlign::alBottom, changed)) {
        place(c, left, bottom - c->height(), right - left, c->height());
        bottom -= c->height();
    }
    for (QWidget* c : DockedControls(parent_, TAlign::alLeft, changed)) {
        place(c, left, top, c->width(), bottom - top);
        left += c->width();
    }
    for (QWidget* c : DockedControls(parent_, TAlign::alRight, changed)) {
        place(c, right - c->width(), top, c->width(), bottom - top);
        right -= c->width();
    }
    // Each client-docked control gets the whole remaining area, so several of them overlap.
    for (QWidget* c : DockedControls(parent_, TAlign::alClient, changed))
        place(c, left, top, right - left, bottom - top);
}

bool AlignKeeper::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == parent_) {
        // Returning false lets the parent and its controls handle every event as usual.
        if (type == QEvent::Resize || type == QEvent::ChildRemoved) Align();
        return false;
    }
    if (type == QEvent::ParentChange) {
        // The control moved to another parent: it is docked there now.
        watched->removeEventFilter(this);
        auto* control = static_cast<QWidget*>(watched);
        // SetAlign installs the filter of the new parent's keeper using the stored docking; Align
        // then closes the gap left in the old parent.
        if (control->parentWidget()) SetAlign(control, AlignOf(control));
        Align();
    } else if (type == QEvent::Resize || type == QEvent::Move || type == QEvent::ShowToParent ||
               type == QEvent::HideToParent) {
        // Passing the control as changed lets a control moved level with a peer take the place
        // nearer the edge.
        Align(static_cast<QWidget*>(watched));
    }
    return false;
}

}  // namespace

// A control with no stored docking reads as 0, which is alNone.
TAlign AlignOf(const QWidget* control) { return static_cast<TAlign>(control->property(kAlignProperty).toInt()); }

void SetAlign(QWidget* control, TAlign align) {
    // The docking is stored even without a parent, so it takes effect when the control is later
    // reparented.
    control->setProperty(kAlignProperty, static_cast<int>(align));
    QWidget* parent = control->parentWidget();
    if (!parent || control->isWindow()) return;
    AlignKeeper* keeper = KeeperOf(parent, align != TAlign::alNone);
    if (!keeper) return;
    // The filter is removed first, so alNone leaves the control unwatched and any other value
    // watches it once.
    control->removeEventFilter(keeper);
    if (align != TAlign::alNone) control->installEventFilter(keeper);
    keeper->Align(control);
}

void AlignControls(QWidget* parent) {
    if (AlignKeeper* keeper = KeeperOf(parent, false)) keeper->Align();
}

TAlignSuspension::TAlignSuspension(QWidget* parent) : parent_(parent) { ++KeeperOf(parent_, true)->suspended; }

TAlignSuspension::~TAlignSuspension() {
    AlignKeeper* keeper = KeeperOf(parent_, true);
    // Only the outermost suspension, when the count drops back to zero, triggers the layout.
    if (--keeper->suspended == 0) keeper->Align();
}

}  // namespace mv
