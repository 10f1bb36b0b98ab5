/*
 * Extends the plain draw grid with its own cell painting, push-button behaviour for fixed cells,
 * editor hooks and layout storage. Painting runs from PaintClient through PaintCells into DrawCell
 * for each cell. DrawCell fills the background, hands a possibly shifted rectangle to
 * CallDrawCellEvent, then draws the 3D frame and the focus frame. PaintClient stores
 * DefaultDrawing in defaultDrawing_ for those per-cell calls. A left press on a fixed cell sets
 * pressedCell_ and tracking_; moves flip pressed_ as the pointer leaves or returns, and the
 * release fires FixedCellClick only over the same cell.
 */
#include "widgets/draw_grid.h"

#include <QPainter>

#include "widgets/app_utils.h"
#include "widgets/focus_utils.h"
#include "widgets/grid_layout.h"
#include "widgets/mv_inplace_edit.h"
#include "widgets/qt_rect.h"

namespace mv {
namespace {

// One line of an edge: top and left in the light colour, bottom and right in
// the dark one, for the sides asked for.
enum EdgeSide : unsigned { bfLeft = 1, bfTop = 2, bfRight = 4, bfBottom = 8 };

// Right and bottom lines use the dark colour, left and top the light one, and sunken swaps the two
// so the button looks pushed in. The light lines go last, so at the top-right and bottom-left
// corners the light colour wins. An empty or inverted rectangle draws nothing.
void DrawInnerEdge(QPainter& canvas, const TRect& r, bool sunken, unsigned sides) {
    const QColor light = ToQColor(sunken ? clBtnShadow : clBtnHighlight);
    const QColor dark = ToQColor(sunken ? clBtnHighlight : clBtnShadow);
    const int width = WidthOf(r);
    const int height = HeightOf(r);
    if (width <= 0 || height <= 0) return;
    if (sides & bfRight) canvas.fillRect(r.Right - 1, r.Top, 1, height, dark);
    if (sides & bfBottom) canvas.fillRect(r.Left, r.Bottom - 1, width, 1, dark);
    if (sides & bfLeft) canvas.fillRect(r.Left, r.Top, 1, height, light);
    if (sides & bfTop) canvas.fillRect(r.Left, r.Top, width, 1, light);
}

}  // namespace

// A new grid starts with row height 18 and kDefaultOptions, so it has grid lines, highlights the
// focused selected cell and allows column sizing.
TMvDrawGrid::TMvDrawGrid(QWidget* parent) : TDrawGrid(parent) {
    SetDefaultRowHeight(18);
    SetOptions(kDefaultOptions);
}

TMvDrawGrid::~TMvDrawGrid() {
    // Focus events of a window being torn down must not reach its handlers.
    OnChangeFocus = nullptr;
}

// Repaints only on a real change, since the setting alters how pressed fixed cells are drawn.
void TMvDrawGrid::SetFixedButtons(bool on) {
    if (fixedButtons_ == on) return;
    fixedButtons_ = on;
    update();
}

// Setting the same storage again keeps the existing link and its callbacks. Otherwise the old link
// is dropped before any new one is made, and a null storage leaves no link, so IniStorage then
// returns null.
void TMvDrawGrid::SetIniStorage(TFormPlacement* storage) {
    if (IniStorage() == storage) return;
    iniLink_.reset();
    if (!storage) return;
    iniLink_ = std::make_unique<TIniLink>(storage);
    iniLink_->OnSave = [this] { SaveLayout(); };
    iniLink_->OnLoad = [this] { RestoreLayout(); };
}

// Runs through the link's OnSave, so iniLink_ is set when it is called; a grid without an object
// name saves nothing. The section is the link's root section followed by this grid's default
// section.
void TMvDrawGrid::SaveLayout() {
    if (objectName().isEmpty()) return;
    InternalSaveGridLayout(*this, iniLink_->IniObject(), iniLink_->RootSection() + GetDefaultSection(this));
}

// Reads back from the same section SaveLayout writes to, and likewise does nothing for a grid
// without an object name.
void TMvDrawGrid::RestoreLayout() {
    if (objectName().isEmpty()) return;
    InternalRestoreGridLayout(*this, iniLink_->IniObject(), iniLink_->RootSection() + GetDefaultSection(this));
}

// Works only while a cell is being painted and Canvas() is set; at any other time nothing is
// drawn. A right-to-left grid passes true as the last argument.
void TMvDrawGrid::DrawStr(const TRect& rect, const QString& text, TAlignment alignment) {
    if (!Canvas()) return;
    DrawCellTextEx(*Canvas(), rect, text, alignment, TVerticalAlignment::Center, false,
                   layoutDirection() == Qt::RightToLeft);
}

// Negative coordinates such as (-1, -1) are never fixed, and there is no upper bound check.
// Example: with 1 fixed column and 1 fixed row, (0, 5) and (3, 0) are fixed, but (3, 5) is not.
bool TMvDrawGrid::IsFixed(const TGridCoord& cell) const {
    return cell.X >= 0 && cell.Y >= 0 && (cell.X < FixedCols() || cell.Y < FixedRows());
}

// A cell is drawn pushed in only when it is the pressed cell and the pointer is still over it
// (pressed_). Fixed buttons, the 3D look and default drawing must also all be on.
bool TMvDrawGrid::IsDown(int col, int row) const {
    return fixedButtons_ && IsFixed({col, row}) && Ctl3D() && pressed_ && defaultDrawing_ &&
           pressedCell_ == TGridCoord{col, row};
}

void TMvDrawGrid::PaintClient(QPainter& canvas, const QRect& clip) {
    // Stored before the cells are painted, so DrawCell and IsDown read the same value for the
    // whole pass.
    defaultDrawing_ = DefaultDrawing();
    PaintCells(canvas, clip, false);
    const TGridOptions options = Options();
    // The row-wide frame needs default drawing, focus, row select without range select, and a
    // current row that is not a fixed row.
    if (!defaultDrawing_ || !hasFocus() || !(options & goRowSelect) || (options & goRangeSelect) || Row() < FixedRows())
        return;
    canvas.setPen(ToQColor(FontColor()));
    canvas.setBrush(ToQColor(Color()));
    // The frame runs from the first scrolling column to the last column of the current row,
    // covering the whole row rather than one cell.
    TRect box = BoxRect(FixedCols(), Row(), ColCount() - 1, Row());
    // Without horizontal lines the box grows by one line width at the bottom, matching the extra
    // height DrawCell gives row-selected cells in that case.
    if (!(options & goHorzLine)) box.Bottom += GridLineWidth();
    DrawFocusRect(canvas, box);
}

void TMvDrawGrid::DrawCell(int col, int row, const TRect& cellRect, TGridDrawState state) {
    QPainter& canvas = *Canvas();
    const TGridOptions options = Options();
    const bool fixed = state & gdFixed;
    TRect rect = cellRect;
    // With default drawing off, the background and colours are left to the cell handler.
    if (defaultDrawing_) {
        canvas.setFont(font());
        // In row-select mode, non-fixed cells are stretched over any grid lines that are switched
        // off, so the highlight forms one unbroken band.
        if ((options & goRowSelect) && !fixed) {
            if (!(options & goVertLine)) rect.Right += GridLineWidth();
            if (!(options & goHorzLine)) rect.Bottom += GridLineWidth();
        }
        TColor brush = fixed ? FixedColor() : Color();
        TColor text = FontColor();
        // A selected cell is highlighted unless it is the focused one, and even then it is
        // highlighted when goDrawFocusSelected or goRowSelect is set. goDrawFocusSelected is in
        // kDefaultOptions, so by default the focused cell is highlighted too.
        const bool highlight =
            (state & gdSelected) && (!(state & gdFocused) || (options & (goDrawFocusSelected | goRowSelect)));
        if (highlight) {
            brush = clHighlight;
            text = clHighlightText;
        }
        canvas.setBrush(ToQColor(brush));
        canvas.setPen(ToQColor(text));
        canvas.fillRect(ToQRect(rect), canvas.brush());
    }
    const bool down = IsDown(col, row);
    const int line = GridLineWidth();
    // A pressed fixed cell hands the handler its rectangle moved right and down by one grid-line
    // width, so its content shifts with the sunken look. The frame is still drawn on the unshifted
    // rect.
    CallDrawCellEvent(col, row, down ? OffsetRect(rect, line, line) : rect, state);
    if (defaultDrawing_ && fixed && Ctl3D()) DrawFixedFrame(canvas, rect, down);
    // The per-cell focus frame is skipped when both goEditing and goAlwaysShowEditor are set, and
    // in row-select mode, where PaintClient frames the whole row instead.
    if (defaultDrawing_ && (state & gdFocused) &&
        (options & (goEditing | goAlwaysShowEditor)) != (goEditing | goAlwaysShowEditor) && !(options & goRowSelect))
        DrawFocusRect(canvas, rect);
}

// Right and bottom first, then left and top, where the fixed lines are drawn.
void TMvDrawGrid::DrawFixedFrame(QPainter& canvas, TRect rect, bool down) const {
    // With only vertical fixed lines, the rectangle is lengthened by one line width so the
    // vertical edges of stacked fixed cells meet.
    const bool vertical = Options() & goFixedVertLine;
    const bool horizontal = Options() & goFixedHorzLine;
    if (!vertical && !horizontal) return;
    if (vertical && !horizontal) rect.Bottom += GridLineWidth();
    // Each side gets an edge only when its fixed grid line is enabled.
    DrawInnerEdge(canvas, rect, down, (vertical ? bfRight : 0u) | (horizontal ? bfBottom : 0u));
    DrawInnerEdge(canvas, rect, down, (vertical ? bfLeft : 0u) | (horizontal ? bfTop : 0u));
}

void TMvDrawGrid::CallDrawCellEvent(int col, int row, const TRect& rect, TGridDrawState state) {
    TDrawGrid::DrawCell(col, row, rect, state);
}

// The base grid decides first, and OnShowEditor can then veto the current cell; a veto also calls
// HideEditor.
bool TMvDrawGrid::CanEditShow() {
    if (!TDrawGrid::CanEditShow()) return false;
    bool allowEdit = true;
    if (OnShowEditor) OnShowEditor(this, Col(), Row(), allowEdit);
    if (!allowEdit) HideEditor();
    return allowEdit;
}

bool TMvDrawGrid::CanEditAcceptKey(QChar key) {
    return OnAcceptEditKey ? OnAcceptEditKey(this, key) : TDrawGrid::CanEditAcceptKey(key);
}

// The handler starts from the base grid's limit and may change it.
int TMvDrawGrid::GetEditLimit() {
    int limit = TDrawGrid::GetEditLimit();
    if (OnGetEditLimit) OnGetEditLimit(this, limit);
    return limit;
}

// While Escape is discarding an edit, the editor's text is not stored into the cell.
void TMvDrawGrid::SetEditText(int col, int row, const QString& value) {
    if (!cancelling_) TDrawGrid::SetEditText(col, row, value);
}

TEditStyle TMvDrawGrid::GetEditStyle(int col, int row) {
    // A plain editor unless OnGetEditStyle picks another style for the cell.
    TEditStyle style = TEditStyle::esSimple;
    if (OnGetEditStyle) OnGetEditStyle(this, col, row, style);
    return style;
}

TAlignment TMvDrawGrid::GetEditAlign(int col, int row) {
    // Left-justified unless OnGetEditAlign picks another alignment for the cell.
    TAlignment alignment = TAlignment::taLeftJustify;
    if (OnGetEditAlign) OnGetEditAlign(this, col, row, alignment);
    return alignment;
}

void TMvDrawGrid::GetPickList(int col, int row, QStringList& pickList) {
    if (OnGetPicklist) OnGetPicklist(this, col, row, pickList);
}

// With goAlwaysShowEditor the base grid handles the change; otherwise the in-place editor's Change
// runs only while the editor is visible.
void TMvDrawGrid::EditorTextChanged() {
    if (Options() & goAlwaysShowEditor) {
        TDrawGrid::EditorTextChanged();
        return;
    }
    if (InplaceEditor() && InplaceEditor()->isVisible()) InplaceEditor()->Change();
}

std::unique_ptr<TInplaceEdit> TMvDrawGrid::CreateEditor() {
    auto editor = std::make_unique<TMvInplaceEdit>(*this);
    // The editor's change notifications reach EditChange, which fires OnEditChange.
    editor->OnChange = [this] { EditChange(); };
    return editor;
}

void TMvDrawGrid::KeyDown(int& key, Qt::KeyboardModifiers shift) {
    // Escape without Ctrl discards the edit only when an editor is visible and goAlwaysShowEditor
    // is off. Every other key goes to the base grid.
    const bool discard = key == Qt::Key_Escape && !(shift & Qt::ControlModifier) && InplaceEditor() &&
                         InplaceEditor()->isVisible() && !(Options() & goAlwaysShowEditor);
    if (!discard) {
        TDrawGrid::KeyDown(key, shift);
        return;
    }
    // The edit is not written back while the editor goes.
    cancelling_ = true;
    // The guard clears cancelling_ on every way out of this function, so later edits are written
    // back again.
    struct Cancelling {
        bool& flag;
        ~Cancelling() { flag = false; }
    } cancelling{cancelling_};
    HideEditor();
    Fire(OnCancelEdit, this);
    // The key is zeroed to mark it as consumed.
    key = 0;
}

void TMvDrawGrid::FixedCellClick(int col, int row) {
    if (OnFixedCellClick) OnFixedCellClick(this, col, row);
}

void TMvDrawGrid::CheckFixedButton(int col, int row, bool& enabled) {
    // Cells outside the fixed area, or beyond the column or row count, are refused without asking
    // OnCheckButton. Otherwise the handler may switch enabled off.
    if (!IsFixed({col, row}) || col >= ColCount() || row >= RowCount()) {
        enabled = false;
        return;
    }
    if (OnCheckButton) OnCheckButton(this, col, row, enabled);
}

void TMvDrawGrid::TrackButton(const QPoint& point) {
    // pressed_ holds only while the pointer is inside the client area and over the pressed cell.
    // On a change, the cell under the pointer and the pressed cell are both repainted.
    const bool inside =
        QRect(0, 0, ClientWidth(), ClientHeight()).contains(point) && MouseCoord(point.x(), point.y()) == pressedCell_;
    if (inside == pressed_) return;
    pressed_ = inside;
    const TGridCoord under = MouseCoord(point.x(), point.y());
    InvalidateCell(under.X, under.Y);
    InvalidateCell(pressedCell_.X, pressedCell_.Y);
}

void TMvDrawGrid::StopTracking() {
    // Does nothing unless a press is being tracked. Otherwise it repaints the pressed cell raised
    // and forgets it.
    if (!tracking_) return;
    tracking_ = false;
    pressed_ = false;
    InvalidateCell(pressedCell_.X, pressedCell_.Y);
    pressedCell_ = {-1, -1};
}

void TMvDrawGrid::MouseDown(const QMouseEvent& event) {
    // Without fixed buttons, and for double clicks, the press goes to the base grid unchanged.
    if (!fixedButtons_ || event.type() == QEvent::MouseButtonDblClick) {
        TDrawGrid::MouseDown(event);
        return;
    }
    HideEditor();
    if (CanFocus(this)) {
        setFocus(Qt::MouseFocusReason);
        // If focus did not end up on this grid, the press is dropped.
        if (window()->focusWidget() != this) return;
    }
    const QPoint point = event.position().toPoint();
    const TGridCoord cell = MouseCoord(point.x(), point.y());
    // Only presses on a fixed cell away from any sizing border count as button presses.
    if (SizingStateAt(point) == TGridState::gsNormal && IsFixed(cell)) {
        // A right press with row or column moving enabled is handed on as a left press so the base
        // grid starts a move. swapButtons_ marks it so MouseUp converts the matching release.
        if (event.button() == Qt::RightButton && (Options() & (goRowMoving | goColMoving))) {
            swapButtons_ = true;
            TDrawGrid::MouseDown(QMouseEvent(event.type(), event.position(), event.globalPosition(), Qt::LeftButton,
                                             Qt::LeftButton, event.modifiers()));
            return;
        }
        if (event.button() == Qt::LeftButton) {
            bool enabled = true;
            CheckFixedButton(cell.X, cell.Y, enabled);
            // A disabled button beeps and starts no tracking.
            if (!enabled) {
                DefaultBeep();
                return;
            }
            tracking_ = true;
            pressedCell_ = cell;
            // The pointer is on pressedCell_, so this sets pressed_ and repaints the cell pushed
            // in.
            TrackButton(point);
            return;
        }
    }
    TDrawGrid::MouseDown(event);
}

void TMvDrawGrid::MouseMove(const QMouseEvent& event) {
    // Tracking is updated before the base grid sees the move.
    if (tracking_) TrackButton(event.position().toPoint());
    TDrawGrid::MouseMove(event);
}

void TMvDrawGrid::MouseUp(const QMouseEvent& event) {
    if (tracking_ && pressedCell_.X >= 0) {
        const QPoint point = event.position().toPoint();
        const TGridCoord cell = pressedCell_;
        // The release fires FixedCellClick only inside the client area, over the pressed cell, and
        // while that cell is still within the grid's size. StopTracking runs first, so the cell is
        // repainted raised before the handler runs.
        const bool over =
            QRect(0, 0, ClientWidth(), ClientHeight()).contains(point) && MouseCoord(point.x(), point.y()) == cell;
        StopTracking();
        if (over && cell.X < ColCount() && cell.Y < RowCount()) FixedCellClick(cell.X, cell.Y);
    }
    // A right release after a converted right press is passed on as a left release with no buttons
    // held, ending the base grid's move.
    if (swapButtons_) {
        swapButtons_ = false;
        if (event.button() == Qt::RightButton) {
            TDrawGrid::MouseUp(QMouseEvent(event.type(), event.position(), event.globalPosition(), Qt::LeftButton,
                                           Qt::NoButton, event.modifiers()));
            return;
        }
    }
    TDrawGrid::MouseUp(event);
}

void TMvDrawGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint point = ClientPos(event->position());
    if (!fixedButtons_ || event->button() != Qt::LeftButton || !IsFixed(MouseCoord(point.x(), point.y()))) {
        TDrawGrid::mouseDoubleClickEvent(event);
        return;
    }
    // On a fixed button the second press of a double click is one more press.
    CancelMode();
    // CancelMode first ends any tracking left from the first click. The re-sent event is a plain
    // press, because MouseDown hands double-click events to the base grid.
    MouseDown(QMouseEvent(QEvent::MouseButtonPress, QPointF(point), event->globalPosition(), event->button(),
                          event->buttons(), event->modifiers()));
}

void TMvDrawGrid::CancelMode() {
    TDrawGrid::CancelMode();
    StopTracking();
}

void TMvDrawGrid::TopLeftChanged() {
    // With row select and default drawing, the current row is repainted before scrolling so the
    // row-wide frame from PaintClient is redrawn.
    if ((Options() & goRowSelect) && DefaultDrawing()) InvalidateRow(Row());
    TDrawGrid::TopLeftChanged();
    // Scrolling moves cells under the pointer, so any button press in progress is given up.
    StopTracking();
}

void TMvDrawGrid::ColWidthsChanged() {
    // Sizing ends any button press, and OnColumnSized fires after the base grid has updated.
    TDrawGrid::ColWidthsChanged();
    StopTracking();
    Fire(OnColumnSized, this);
}

// Sizing ends any button press, and OnRowSized fires after the base grid has updated.
void TMvDrawGrid::RowHeightsChanged() {
    TDrawGrid::RowHeightsChanged();
    StopTracking();
    Fire(OnRowSized, this);
}

// Gaining and losing focus both fire OnChangeFocus, after the base grid's own handling.
void TMvDrawGrid::focusInEvent(QFocusEvent* event) {
    TDrawGrid::focusInEvent(event);
    Fire(OnChangeFocus, this);
}

void TMvDrawGrid::focusOutEvent(QFocusEvent* event) {
    TDrawGrid::focusOutEvent(event);
    Fire(OnChangeFocus, this);
}

}  // namespace mv
