#pragma once
// Docking of controls along their parent's edges, as the game's windows are
// laid out: top- and bottom-docked controls take the full width in the order
// they stand from the edge, left- and right-docked ones the height that is
// left, and a client-docked one the rest. The parent docks its controls again
// whenever it or one of them changes size, is shown or hidden.
#include <QWidget>

namespace mv {

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

TAlign AlignOf(const QWidget* control);
// Stores the docking and docks the parent's controls at once.
void SetAlign(QWidget* control, TAlign align);

// Lays out the docked controls of `parent` now (unless suspended).
void AlignControls(QWidget* parent);

// Holds the docking of a parent's controls while several of them change, and
// docks them once when the last suspension ends.
class TAlignSuspension {
public:
    explicit TAlignSuspension(QWidget* parent);
    ~TAlignSuspension();
    TAlignSuspension(const TAlignSuspension&) = delete;
    TAlignSuspension& operator=(const TAlignSuspension&) = delete;

private:
    QWidget* parent_;
};

}  // namespace mv
