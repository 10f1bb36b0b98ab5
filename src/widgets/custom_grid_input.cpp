// The grid's answers to the mouse and the keyboard, and its in-cell editor.
#include <QKeyEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "widgets/custom_grid.h"
#include "widgets/inplace_edit.h"

namespace mv {
namespace {

// How far from a grid line a press still grabs it.
constexpr int kSizingReach = 2;

}  // namespace

TGridState TCustomGrid::SizingStateAt(const QPoint& point, int* index) const {
    const auto edgeNear = [&](const Axis& axis, int coordinate) {
        for (const auto& [cell, start] : axis.Visible()) {
            const int edge = start + axis.sizes[cell];
            if (coordinate >= edge - kSizingReach && coordinate < edge + axis.line + kSizingReach) return cell;
        }
        return -1;
    };
    int cell = -1;
    TGridState state = TGridState::gsNormal;
    // Column edges are grabbed only inside the band of fixed rows at the top.
    if ((options_ & goColSizing) && point.y() >= 0 && point.y() < Rows().FixedExtent()) {
        cell = edgeNear(Columns(), point.x());
        if (cell >= 0) state = TGridState::gsColSizing;
    }
    // Row sizing is tried only when no column edge matched, and only inside the band of fixed
    // columns at the left.
    if (state == TGridState::gsNormal && (options_ & goRowSizing) && point.x() >= 0 &&
        point.x() < Columns().FixedExtent()) {
        cell = edgeNear(Rows(), point.y());
        if (cell >= 0) state = TGridState::gsRowSizing;
    }
    if (index) *index = cell;
    return state;
}

// A column moves from its header in the fixed rows, a row from its header in the fixed columns;
// the top-left corner, fixed both ways, moves nothing.
bool TCustomGrid::MoveAllowedAt(const QPoint& point) const {
    const TGridCoord cell = MouseCoord(point.x(), point.y());
    // MouseCoord gives (-1, -1) outside the cells, so checking X is enough.
    if (cell.X < 0) return false;
    return ((options_ & goColMoving) && cell.Y < fixedRows_ && cell.X >= fixedCols_) ||
           ((options_ & goRowMoving) && cell.X < fixedCols_ && cell.Y >= fixedRows_);
}

void TCustomGrid::MouseDown(const QMouseEvent& event) {
    if (focusPolicy() & Qt::ClickFocus) setFocus(Qt::MouseFocusReason);
    const QPoint point = event.position().toPoint();
    if (event.button() == Qt::LeftButton && event.type() == QEvent::MouseButtonDblClick) {
        DblClick();
    } else if (event.button() == Qt::LeftButton) {
        int index = -1;
        const TGridState sizing = SizingStateAt(point, &index);
        // Sizing wins over moving and selecting; the press position is kept in both sizingPress_
        // and sizingPos_ so the drag can be measured from it.
        if (sizing != TGridState::gsNormal) {
            gridState_ = sizing;
            sizingIndex_ = index;
            sizingPress_ = sizingPos_ = sizing == TGridState::gsColSizing ? point.x() : point.y();
            update();
        } else if (MoveAllowedAt(point)) {
            const TGridCoord cell = MouseCoord(point.x(), point.y());
            gridState_ = cell.Y < fixedRows_ ? TGridState::gsColMoving : TGridState::gsRowMoving;
            movingIndex_ = gridState_ == TGridState::gsColMoving ? cell.X : cell.Y;
        } else {
            const TGridCoord cell = MouseCoord(point.x(), point.y());
            // A press on a fixed cell that neither sizes nor moves changes nothing.
            if (cell.X >= fixedCols_ && cell.Y >= fixedRows_) {
                // A second press on the current cell of an editing grid opens the editor instead
                // of moving.
                if ((options_ & goEditing) && cell == current_ && !(options_ & goRowSelect)) {
                    ShowEditor();
                } else {
                    // With Shift and goRangeSelect the anchor stays, so the selection stretches
                    // from the anchor to the new cell.
                    const bool extend = (event.modifiers() & Qt::ShiftModifier) && (options_ & goRangeSelect);
                    MoveCurrent(cell.X, cell.Y, !extend, true);
                    // Later moves of the pressed mouse extend the selection through the
                    // gsSelecting case of MouseMove.
                    gridState_ = TGridState::gsSelecting;
                }
            }
        }
    }
    TMvScrollWindow::MouseDown(event);
}

void TCustomGrid::MouseMove(const QMouseEvent& event) {
    const QPoint point = event.position().toPoint();
    switch (gridState_) {
        case TGridState::gsColSizing:
        case TGridState::gsRowSizing:
            // Only the latest position is recorded here; the final size comes from the release
            // point in MouseUp.
            sizingPos_ = gridState_ == TGridState::gsColSizing ? point.x() : point.y();
            update();
            break;
        case TGridState::gsSelecting: {
            // Outside the cells the selection follows into the neighbouring row or column.
            const int x = std::clamp(point.x(), 0, std::max(0, ClientWidth() - 1));
            const int y = std::clamp(point.y(), 0, std::max(0, ClientHeight() - 1));
            TGridCoord cell = MouseCoord(x, y);
            if (cell.X < 0) break;
            // Below the client area the cell under the clamped point is pushed one row further, so
            // holding the mouse there keeps moving the current cell down, one row per move.
            if (point.y() >= ClientHeight()) cell.Y = std::min(RowCount() - 1, cell.Y + 1);
            // Above or left of the client area the target is the row or column just before the
            // first scrolled one, never a fixed one.
            if (point.y() < 0) cell.Y = std::max(fixedRows_, TopRow() - 1);
            if (point.x() >= ClientWidth()) cell.X = std::min(ColCount() - 1, cell.X + 1);
            if (point.x() < 0) cell.X = std::max(fixedCols_, LeftCol() - 1);
            // The anchor is kept (moveAnchor false), so dragging grows the range rather than
            // restarting it.
            if (cell.X >= fixedCols_ && cell.Y >= fixedRows_ && !(cell == current_))
                MoveCurrent(cell.X, cell.Y, false, true);
            break;
        }
        default: {
            // The sizing cursor is offered only while no button is held, so a drag that began
            // elsewhere keeps the arrow.
            const TGridState sizing = event.buttons() == Qt::NoButton ? SizingStateAt(point) : TGridState::gsNormal;
            setCursor(sizing == TGridState::gsColSizing   ? Qt::SplitHCursor
                      : sizing == TGridState::gsRowSizing ? Qt::SplitVCursor
                                                          : Qt::ArrowCursor);
            break;
        }
    }
    TMvScrollWindow::MouseMove(event);
}

void TCustomGrid::MouseUp(const QMouseEvent& event) {
    if (event.button() == Qt::LeftButton) {
        const QPoint point = event.position().toPoint();
        const TGridState state = gridState_;
        // The state goes back to normal before the setters run, so anything they call already sees
        // the press as over.
        gridState_ = TGridState::gsNormal;
        if (state == TGridState::gsColSizing || state == TGridState::gsRowSizing) {
            update();
            const bool columns = state == TGridState::gsColSizing;
            const int size = columns ? colWidths_[sizingIndex_] : rowHeights_[sizingIndex_];
            // The new size is the old one plus the distance from press to release: width 64, press
            // at x 130 and release at x 150 give 84.
            const int moved = (columns ? point.x() : point.y()) - sizingPress_;
            if (columns) {
                SetColWidths(sizingIndex_, size + moved);
            } else {
                SetRowHeights(sizingIndex_, size + moved);
            }
        } else if (state == TGridState::gsColMoving || state == TGridState::gsRowMoving) {
            FinishMoving(point, state == TGridState::gsColMoving);
        }
    }
    TMvScrollWindow::MouseUp(event);
}

void TCustomGrid::FinishMoving(const QPoint& point, bool columns) {
    const TGridCoord cell = MouseCoord(point.x(), point.y());
    const int target = columns ? cell.X : cell.Y;
    const int fixed = columns ? fixedCols_ : fixedRows_;
    // A drop outside the cells gives -1, which is below `fixed`, so it and a drop onto the same
    // index end the move with nothing changed.
    if (target < fixed || target == movingIndex_) return;
    std::vector<int>& sizes = columns ? colWidths_ : rowHeights_;
    const int size = sizes[movingIndex_];
    // Erase then insert leaves the size at index `target` of the new order: moving 2 to 5 shifts
    // columns 3 to 5 one place left. Only the sizes are reordered here; the cell contents are left
    // to ColumnMoved or RowMoved.
    sizes.erase(sizes.begin() + movingIndex_);
    sizes.insert(sizes.begin() + target, size);
    update();
    if (columns) {
        ColumnMoved(movingIndex_, target);
    } else {
        RowMoved(movingIndex_, target);
    }
}

void TCustomGrid::CancelMode() {
    // Repaints only when a press was in progress.
    if (gridState_ != TGridState::gsNormal) update();
    gridState_ = TGridState::gsNormal;
}

void TCustomGrid::mouseDoubleClickEvent(QMouseEvent* event) { MouseDown(ClientEvent(*event)); }

void TCustomGrid::wheelEvent(QWheelEvent* event) {
    // One wheel notch is 120 units and scrolls three rows; a delta of 240 moves the top row up by
    // 6, -120 moves it down by 3, and a partial notch below 120 scrolls nothing.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) SetTopRow(TopRow() - 3 * steps);
    event->accept();
}

bool TCustomGrid::MoveByKey(int key, Qt::KeyboardModifiers shift) {
    const bool ctrl = shift & Qt::ControlModifier;
    // With whole rows selected, Left and Right scroll the columns instead of moving the current
    // cell.
    if ((options_ & goRowSelect) && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        SetLeftCol(LeftCol() + (key == Qt::Key_Left ? -1 : 1));
        return true;
    }
    TGridCoord target = current_;
    const int page = std::max(1, VisibleRowCount());
    switch (key) {
        case Qt::Key_Up:
            --target.Y;
            break;
        case Qt::Key_Down:
            ++target.Y;
            break;
        case Qt::Key_PageUp:
            target.Y -= page;
            break;
        case Qt::Key_PageDown:
            target.Y += page;
            break;
        case Qt::Key_Left:
            --target.X;
            break;
        case Qt::Key_Right:
            ++target.X;
            break;
        case Qt::Key_Home:
            (ctrl ? target.Y : target.X) = ctrl ? fixedRows_ : fixedCols_;
            break;
        case Qt::Key_End:
            (ctrl ? target.Y : target.X) = ctrl ? RowCount() - 1 : ColCount() - 1;
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            if (!(options_ & goTabs)) return false;
            const bool back = key == Qt::Key_Backtab || (shift & Qt::ShiftModifier);
            target.X += back ? -1 : 1;
            // Tab wraps to the next row: with 5 columns and 1 fixed, Tab at column 4 of row 2 goes
            // to column 1 of row 3, and Backtab at column 1 goes to column 4 of the row above.
            if (target.X >= ColCount()) target = {fixedCols_, target.Y + 1};
            if (target.X < fixedCols_) target = {ColCount() - 1, target.Y - 1};
            // Wrapping past the first or last scrollable row leaves the current cell where it is
            // but still counts the key as handled.
            if (target.Y < fixedRows_ || target.Y >= RowCount()) return true;
            MoveCurrent(target.X, target.Y, true, true);
            return true;
        }
        default:
            return false;
    }
    // Every other move is clamped to the scrollable cells, so PageDown near the end stops on the
    // last row.
    target.X = std::clamp(target.X, fixedCols_, ColCount() - 1);
    target.Y = std::clamp(target.Y, fixedRows_, RowCount() - 1);
    const bool extend = (shift & Qt::ShiftModifier) && (options_ & goRangeSelect);
    MoveCurrent(target.X, target.Y, !extend, true);
    return true;
}

void TCustomGrid::KeyDown(int& key, Qt::KeyboardModifiers shift) {
    TMvScrollWindow::KeyDown(key, shift);
    // A zero key was already handled by the base class.
    if (key == 0) return;
    if (MoveByKey(key, shift)) {
        key = 0;
    } else if (key == Qt::Key_F2) {
        SetEditorMode(true);
        key = 0;
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Return closes a shown editor, writing its text back, unless the editor is always shown;
        // otherwise it opens the editor in an editing grid. Either way the key is used up.
        if (editor_ && editor_->isVisible() && !(options_ & goAlwaysShowEditor)) {
            HideEditor();
        } else if (options_ & goEditing) {
            SetEditorMode(true);
        }
        key = 0;
    }
}

// The key is taken by value, so the editor does not learn whether the grid used it.
void TCustomGrid::EditorKeyDown(int key, Qt::KeyboardModifiers shift) { KeyDown(key, shift); }

void TCustomGrid::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    KeyDown(key, event->modifiers());
    if (key == 0) return;
    const QString text = event->text();
    // Control characters are ignored so that the event goes on to the parent.
    if (text.isEmpty() || text.at(0) < QLatin1Char(' ')) {
        event->ignore();
        return;
    }
    QChar typed = text.at(0);
    KeyPress(typed);
    // Typing in an editing grid starts the editor with the typed character.
    if (typed.isNull() || (options_ & (goEditing | goRowSelect)) != goEditing || !CanEditAcceptKey(typed)) return;
    ShowEditor();
    // ShowEditor selected all the text, so the typed character replaces the cell's old text.
    if (editor_ && editor_->isVisible() && !editor_->isReadOnly()) editor_->setText(QString(typed));
}

bool TCustomGrid::focusNextPrevChild(bool next) {
    // With goTabs, Tab does not move the focus and reaches keyPressEvent, where MoveByKey steps
    // between cells.
    if (options_ & goTabs) return false;
    return TMvScrollWindow::focusNextPrevChild(next);
}

void TCustomGrid::focusInEvent(QFocusEvent* event) {
    TMvScrollWindow::focusInEvent(event);
    // An always-shown editor reappears whenever the grid gets the focus.
    if ((options_ & goAlwaysShowEditor) && (options_ & goEditing)) SetEditorMode(true);
    update();
}

void TCustomGrid::focusOutEvent(QFocusEvent* event) {
    TMvScrollWindow::focusOutEvent(event);
    // Another window took the mouse or the keyboard in the middle of a press.
    if (gridState_ != TGridState::gsNormal) CancelMode();
    update();
}

bool TCustomGrid::CanEditAcceptKey(QChar) { return true; }

TEditStyle TCustomGrid::GetEditStyle(int, int) { return TEditStyle::esSimple; }

QString TCustomGrid::GetEditText(int, int) { return {}; }

void TCustomGrid::SetEditText(int, int, const QString&) {}

std::unique_ptr<TInplaceEdit> TCustomGrid::CreateEditor() { return std::make_unique<TInplaceEdit>(*this); }

bool TCustomGrid::CanEditShow() {
    // The editor counts as active while the grid or the editor has the focus, or always with
    // goAlwaysShowEditor.
    const bool active = hasFocus() || (editor_ && editor_->hasFocus()) || (options_ & goAlwaysShowEditor);
    return (options_ & (goRowSelect | goEditing)) == goEditing && editorMode_ && active;
}

void TCustomGrid::SetEditorMode(bool on) {
    if (!on) {
        HideEditor();
        return;
    }
    editorMode_ = true;
    ShowEditor();
}

void TCustomGrid::ShowEditor() {
    // Editor mode is set even when the editor cannot show yet, so a later call such as
    // focusInEvent can show it.
    editorMode_ = true;
    if (!CanEditShow()) return;
    if (!editor_) editor_ = CreateEditor();
    // The editor remembers its cell so that UpdateText writes back to the cell it was opened on.
    editorCell_ = current_;
    editor_->UpdateContents();
    editor_->Move(CellRect(current_.X, current_.Y));
    editor_->setFocus();
    editor_->selectAll();
    update();
}

void TCustomGrid::UpdateText() {
    // editorCell_ is (-1, -1) while the editor is hidden, so a hidden editor writes nothing.
    if (editor_ && editorCell_.X >= 0) SetEditText(editorCell_.X, editorCell_.Y, editor_->text());
}

void TCustomGrid::HideEditorWindow() {
    if (!editor_ || !editor_->isVisible()) return;
    // The focus returns to the grid only if the editor had it; editor mode is not changed here.
    const bool hadFocus = editor_->hasFocus();
    editor_->hide();
    editorCell_ = {-1, -1};
    if (hadFocus) setFocus();
    update();
}

void TCustomGrid::HideEditor() {
    editorMode_ = false;
    if (!editor_ || !editor_->isVisible()) return;
    // The text must be written before HideEditorWindow clears editorCell_, or UpdateText would
    // skip it.
    UpdateText();
    HideEditorWindow();
}

// Keeps a shown editor over the current cell, with that cell's text.
void TCustomGrid::InvalidateEditor() {
    if (!editor_ || !editor_->isVisible()) return;
    const TRect rect = CellRect(current_.X, current_.Y);
    // A current cell scrolled out of view has an empty rect, so the editor hides but editor mode
    // stays on.
    if (!CanEditShow() || WidthOf(rect) <= 0) {
        HideEditorWindow();
        return;
    }
    // A new current cell reloads the editor's contents before it moves there.
    if (!(editorCell_ == current_)) {
        editorCell_ = current_;
        editor_->UpdateContents();
    }
    editor_->Move(rect);
}

void TCustomGrid::EditorTextChanged() {
    // Nothing happens before the editor has been created.
    if (editor_) editor_->Change();
}

}  // namespace mv
