/*
 * Lays out a grid of cells along two axes. Each axis has fixed leading cells, then scrollable
 * cells shown from a first index, with a grid line after every cell. Axis does the position,
 * hit-test and scroll-limit arithmetic for one direction. The grid builds a fresh Axis from its
 * sizes, counts, top-left cell, line width and client extent each time it needs one. Setters
 * change sizes, counts, options or the current cell, then resynchronise the scroll bars, the
 * editor and the painting. Painting walks the visible cells, draws their lines and background, and
 * passes each cell to DrawCell, which TDrawGrid forwards to its callbacks.
 */
#include "widgets/custom_grid.h"

#include <QPainter>
#include <algorithm>

#include "widgets/focus_utils.h"
#include "widgets/inplace_edit.h"
#include "widgets/qt_rect.h"

namespace mv {
namespace {

// Every invalid count or index is reported by throwing EInvalidGridOperation.
[[noreturn]] void GridError(const char* message) { throw EInvalidGridOperation(message); }

constexpr TColor kFixedLineColor = clBlack;
constexpr TColor kLineColor = clSilver;

}  // namespace

int TCustomGrid::Axis::FixedExtent() const {
    int extent = 0;
    for (int i = 0; i < fixed; ++i) extent += sizes[i] + line;
    return extent;
}

int TCustomGrid::Axis::Start(int index) const {
    if (index < 0 || index >= static_cast<int>(sizes.size())) return -1;
    if (index < fixed) {
        int position = 0;
        for (int i = 0; i < index; ++i) position += sizes[i] + line;
        return position;
    }
    // Scrollable cells before first are scrolled out of view and have no position.
    if (index < first) return -1;
    int position = FixedExtent();
    for (int i = first; i < index && position < extent; ++i) position += sizes[i] + line;
    return position < extent ? position : -1;
}

int TCustomGrid::Axis::At(int coordinate) const {
    if (coordinate < 0 || coordinate >= extent) return -1;
    int position = 0;
    for (int i = 0; i < static_cast<int>(sizes.size()); ++i) {
        // The fixed cells are walked first, then the walk jumps to first, skipping the
        // scrolled-out cells, as on screen.
        if (i == fixed && i < first) i = first;
        if (i >= static_cast<int>(sizes.size())) break;
        position += sizes[i] + line;
        // A cell owns the line after it, so a click on that line hits the cell.
        if (coordinate < position) return i;
    }
    return -1;
}

int TCustomGrid::Axis::FullyVisible() const {
    int position = FixedExtent();
    int count = 0;
    // A cell counts only if its whole size fits; the line after it need not. For example, with
    // extent 320, one fixed column and widths 64, cells end at 129, 194 and 259, and the next
    // would end at 324, so the count is 3.
    for (int i = first; i < static_cast<int>(sizes.size()) && position + sizes[i] <= extent; ++i, ++count)
        position += sizes[i] + line;
    return count;
}

std::vector<std::pair<int, int>> TCustomGrid::Axis::Visible() const {
    std::vector<std::pair<int, int>> cells;
    int position = 0;
    for (int i = 0; i < static_cast<int>(sizes.size()) && position < extent; ++i) {
        if (i == fixed && i < first) i = first;
        if (i >= static_cast<int>(sizes.size())) break;
        // Each visible cell comes with its start, fixed cells first. The last cell may be cut off
        // by extent.
        cells.emplace_back(i, position);
        position += sizes[i] + line;
    }
    return cells;
}

int TCustomGrid::Axis::FirstShowing(int index) const {
    if (index < fixed) return first;
    if (index <= first) return index;
    // The steps are tried on a copy, so the grid's own first is left alone; first advances until
    // index fits wholly or MaxFirst is reached.
    Axis probe = *this;
    const int last = MaxFirst();
    while (probe.first < index && probe.first < last) {
        const int start = probe.Start(index);
        if (start >= 0 && start + sizes[index] <= extent) break;
        ++probe.first;
    }
    return probe.first;
}

int TCustomGrid::Axis::MaxFirst() const {
    const int room = extent - FixedExtent();
    int used = 0;
    int result = static_cast<int>(sizes.size());
    while (result > fixed && used + sizes[result - 1] <= room) used += sizes[--result] + line;
    // If even the last cell does not fit, the walk never moves, and the cap makes that last cell
    // the first one shown.
    return std::min(result, std::max(fixed, static_cast<int>(sizes.size()) - 1));
}

TCustomGrid::TCustomGrid(QWidget* parent) : TMvScrollWindow(parent), colWidths_(5, 64), rowHeights_(5, 24) {
    setFocusPolicy(Qt::StrongFocus);
    resize(320, 120);
    connect(&VertBar(), &QScrollBar::valueChanged, this, [this] { ScrollBarMoved(); });
    connect(&HorzBar(), &QScrollBar::valueChanged, this, [this] { ScrollBarMoved(); });
    // Without tracking, dragging a thumb scrolls the grid only when it is released;
    // goThumbTracking turns tracking on in SetOptions.
    VertBar().setTracking(false);
    HorzBar().setTracking(false);
    UpdateScrollBars();
}

TCustomGrid::~TCustomGrid() {
    // Emptied before the editor goes, so focus moving out of it finds none.
    editor_.reset();
}

int TCustomGrid::LineWidth(bool vertical) const {
    // Fixed and normal lines of one direction share one width, so either option gives every cell
    // on that axis the line's room.
    const TGridOptions lines = vertical ? goFixedVertLine | goVertLine : goFixedHorzLine | goHorzLine;
    return (options_ & lines) ? gridLineWidth_ : 0;
}

TCustomGrid::Axis TCustomGrid::Columns() const {
    return Axis{colWidths_, fixedCols_, topLeft_.X, LineWidth(true), ClientWidth()};
}

TCustomGrid::Axis TCustomGrid::Rows() const {
    return Axis{rowHeights_, fixedRows_, topLeft_.Y, LineWidth(false), ClientHeight()};
}

void TCustomGrid::SetColCount(int count) {
    count = std::max(count, 1);
    if (count == ColCount()) return;
    colWidths_.resize(count, defaultColWidth_);
    // At least one scrollable column remains, since fixedCols_ is kept below the count.
    if (fixedCols_ >= count) fixedCols_ = count - 1;
    ClampCounts();
}

void TCustomGrid::SetRowCount(int count) {
    count = std::max(count, 1);
    if (count == RowCount()) return;
    rowHeights_.resize(count, defaultRowHeight_);
    if (fixedRows_ >= count) fixedRows_ = count - 1;
    ClampCounts();
}

void TCustomGrid::SetFixedCols(int count) {
    if (count < 0) GridError("Fixed column count must not be negative");
    if (count >= ColCount()) GridError("Fixed column count must be less than column count");
    if (count == fixedCols_) return;
    // The view and the current cell start again at the first scrollable column.
    fixedCols_ = count;
    // The view, the current cell and the anchor all move to the first scrollable column.
    topLeft_.X = current_.X = anchor_.X = count;
    ClampCounts();
}

void TCustomGrid::SetFixedRows(int count) {
    if (count < 0) GridError("Fixed row count must not be negative");
    if (count >= RowCount()) GridError("Fixed row count must be less than row count");
    if (count == fixedRows_) return;
    fixedRows_ = count;
    topLeft_.Y = current_.Y = anchor_.Y = count;
    ClampCounts();
}

// Keeps the current cell, the anchor and the top left inside the scrollable cells.
void TCustomGrid::ClampCounts() {
    const auto clamp = [&](TGridCoord& c) {
        c.X = std::clamp(c.X, fixedCols_, ColCount() - 1);
        c.Y = std::clamp(c.Y, fixedRows_, RowCount() - 1);
    };
    clamp(current_);
    clamp(anchor_);
    clamp(topLeft_);
    UpdateScrollBars();
    InvalidateEditor();
    update();
}

void TCustomGrid::SetDefaultColWidth(int width) {
    width = std::max(width, 0);
    defaultColWidth_ = width;
    // Resetting the default overwrites every column, including those given their own width.
    std::fill(colWidths_.begin(), colWidths_.end(), width);
    ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(int height) {
    height = std::max(height, 0);
    defaultRowHeight_ = height;
    std::fill(rowHeights_.begin(), rowHeights_.end(), height);
    RowHeightsChanged();
}

int TCustomGrid::ColWidths(int col) const {
    if (col < 0 || col >= ColCount()) GridError("Grid index out of range");
    return colWidths_[col];
}

void TCustomGrid::SetColWidths(int col, int width) {
    if (col < 0 || col >= ColCount()) GridError("Grid index out of range");
    width = std::max(width, 0);
    // An unchanged width returns early, with no repaint or scroll-bar update.
    if (colWidths_[col] == width) return;
    colWidths_[col] = width;
    ColWidthsChanged();
}

int TCustomGrid::RowHeights(int row) const {
    if (row < 0 || row >= RowCount()) GridError("Grid index out of range");
    return rowHeights_[row];
}

void TCustomGrid::SetRowHeights(int row, int height) {
    if (row < 0 || row >= RowCount()) GridError("Grid index out of range");
    height = std::max(height, 0);
    if (rowHeights_[row] == height) return;
    rowHeights_[row] = height;
    RowHeightsChanged();
}

void TCustomGrid::ColWidthsChanged() {
    UpdateScrollBars();
    InvalidateEditor();
    update();
}

void TCustomGrid::RowHeightsChanged() {
    UpdateScrollBars();
    InvalidateEditor();
    update();
}

void TCustomGrid::SetGridLineWidth(int width) {
    width = std::max(width, 0);
    if (gridLineWidth_ == width) return;
    gridLineWidth_ = width;
    // UpdateScrollBars recomputes both axes, so the rows follow the new line width as well.
    ColWidthsChanged();
}

void TCustomGrid::SetOptions(TGridOptions options) {
    if (options_ == options) return;
    options_ = options;
    if (options_ & goRowSelect) {
        // Row selection collapses any range onto the current cell's row and hides the editor.
        anchor_ = current_;
        HideEditor();
    }
    VertBar().setTracking(options_ & goThumbTracking);
    HorzBar().setTracking(options_ & goThumbTracking);
    // goAlwaysShowEditor opens the editor only while the grid itself has focus.
    if ((options_ & goAlwaysShowEditor) && hasFocus()) ShowEditor();
    UpdateScrollBars();
    InvalidateEditor();
    update();
}

void TCustomGrid::SetFixedColor(TColor color) {
    if (fixedColor_ == color) return;
    fixedColor_ = color;
    update();
}

void TCustomGrid::SetScrollBars(TScrollStyle style) {
    if (scrollBars_ == style) return;
    scrollBars_ = style;
    UpdateScrollBars();
}

void TCustomGrid::SetDefaultDrawing(bool on) {
    if (defaultDrawing_ == on) return;
    defaultDrawing_ = on;
    update();
}

TGridRect TCustomGrid::Selection() const {
    TGridRect selection{std::min(anchor_.X, current_.X), std::min(anchor_.Y, current_.Y),
                        std::max(anchor_.X, current_.X), std::max(anchor_.Y, current_.Y)};
    // With row selection, the selection widens to every scrollable column, whatever the anchor's
    // column.
    if (options_ & goRowSelect) {
        selection.Left = fixedCols_;
        selection.Right = ColCount() - 1;
    }
    return selection;
}

void TCustomGrid::SetSelection(const TGridRect& selection) {
    const TGridRect old = Selection();
    anchor_ = {std::clamp(selection.Left, fixedCols_, ColCount() - 1),
               std::clamp(selection.Top, fixedRows_, RowCount() - 1)};
    // Without goRangeSelect, MoveCurrent puts the anchor back on the current cell, so the
    // selection becomes the single cell at Right, Bottom.
    MoveCurrent(std::clamp(selection.Right, fixedCols_, ColCount() - 1),
                std::clamp(selection.Bottom, fixedRows_, RowCount() - 1), false, true);
    if (!(old == Selection())) update();
}

void TCustomGrid::SetCol(int col) {
    // An unchanged column makes no call, so SelectCell is not asked.
    if (col != current_.X) MoveCurrent(col, current_.Y, true, true);
}

void TCustomGrid::SetRow(int row) {
    if (row != current_.Y) MoveCurrent(current_.X, row, true, true);
}

void TCustomGrid::SetLeftCol(int col) { SetTopLeft(col, topLeft_.Y); }

void TCustomGrid::SetTopRow(int row) { SetTopLeft(topLeft_.X, row); }

int TCustomGrid::VisibleColCount() const { return Columns().FullyVisible(); }

int TCustomGrid::VisibleRowCount() const { return Rows().FullyVisible(); }

bool TCustomGrid::SelectCell(int, int) { return true; }

// The current cell moves when SelectCell allows it; the anchor with it
// unless a range is being selected.
void TCustomGrid::MoveCurrent(int col, int row, bool moveAnchor, bool show) {
    // Cells outside the scrollable range are ignored without an error.
    if (col < fixedCols_ || col >= ColCount() || row < fixedRows_ || row >= RowCount()) return;
    if (!SelectCell(col, row)) return;
    const TGridRect oldSelection = Selection();
    const TGridCoord oldCurrent = current_;
    // UpdateText runs while current_ still names the cell being left.
    if (editor_ && editor_->isVisible() && !(TGridCoord{col, row} == current_)) UpdateText();
    current_ = {col, row};
    // The anchor stays behind only when the caller asks and goRangeSelect is set, which extends a
    // range.
    if (moveAnchor || !(options_ & goRangeSelect)) anchor_ = current_;
    if (show) ScrollIntoView(col, row);
    if (!(oldSelection == Selection()) || !(oldCurrent == current_)) update();
    InvalidateEditor();
}

void TCustomGrid::ScrollIntoView(int col, int row) {
    // Row selection keeps the columns where they are.
    SetTopLeft((options_ & goRowSelect) ? topLeft_.X : Columns().FirstShowing(col), Rows().FirstShowing(row));
}

void TCustomGrid::SetTopLeft(int col, int row) {
    col = std::clamp(col, fixedCols_, std::max(fixedCols_, Columns().MaxFirst()));
    row = std::clamp(row, fixedRows_, std::max(fixedRows_, Rows().MaxFirst()));
    if (col == topLeft_.X && row == topLeft_.Y) return;
    topLeft_ = {col, row};
    UpdateScrollBars();
    update();
    InvalidateEditor();
    // TopLeftChanged comes last, after the bars, painting and editor have been updated for the new
    // view.
    TopLeftChanged();
}

void TCustomGrid::UpdateScrollBars() {
    const bool horizontalAllowed = scrollBars_ == TScrollStyle::ssHorizontal || scrollBars_ == TScrollStyle::ssBoth;
    const bool verticalAllowed = scrollBars_ == TScrollStyle::ssVertical || scrollBars_ == TScrollStyle::ssBoth;
    // Showing one bar narrows the client area and may make the other axis need a bar, so a second
    // pass settles that. The loop stops as soon as ShowScrollBars returns false.
    for (int pass = 0; pass < 2; ++pass) {
        const bool horizontal = horizontalAllowed && Columns().MaxFirst() > fixedCols_;
        const bool vertical = verticalAllowed && Rows().MaxFirst() > fixedRows_;
        if (!ShowScrollBars(horizontal, vertical)) break;
    }
    // A changed client extent can lower MaxFirst, so the top left is clamped again.
    topLeft_.X = std::clamp(topLeft_.X, fixedCols_, std::max(fixedCols_, Columns().MaxFirst()));
    topLeft_.Y = std::clamp(topLeft_.Y, fixedRows_, std::max(fixedRows_, Rows().MaxFirst()));
    // While the bars are set, valueChanged must not feed back into SetTopLeft through
    // ScrollBarMoved. The bar values are cell indices, not pixels.
    syncingBars_ = true;
    VertBar().setRange(fixedRows_, std::max(fixedRows_, Rows().MaxFirst()));
    VertBar().setPageStep(std::max(1, VisibleRowCount()));
    VertBar().setValue(topLeft_.Y);
    HorzBar().setRange(fixedCols_, std::max(fixedCols_, Columns().MaxFirst()));
    HorzBar().setPageStep(std::max(1, VisibleColCount()));
    HorzBar().setValue(topLeft_.X);
    syncingBars_ = false;
}

void TCustomGrid::ScrollBarMoved() {
    if (!syncingBars_) SetTopLeft(HorzBar().value(), VertBar().value());
}

void TCustomGrid::ClientResized() {
    UpdateScrollBars();
    InvalidateEditor();
}

TRect TCustomGrid::CellRect(int col, int row) const { return BoxRect(col, row, col, row); }

TRect TCustomGrid::BoxRect(int left, int top, int right, int bottom) const {
    // The first and the last cell of each range that are in view.
    const auto span = [](const Axis& axis, int from, int to, int& start, int& end) {
        start = -1;
        for (const auto& [index, position] : axis.Visible()) {
            if (index < from || index > to) continue;
            if (start < 0) start = position;
            end = position + axis.sizes[index];
        }
        return start >= 0;
    };
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // Only the part of a range that is in view counts; a range wholly out of view yields an empty
    // TRect.
    if (!span(Columns(), left, right, x0, x1) || !span(Rows(), top, bottom, y0, y1)) return TRect{};
    // For example, columns 2 and 3 starting at 65 and 130, each 64 wide, give x0 65 and x1 194;
    // the line after the last cell is excluded.
    return Rect(x0, y0, x1, y1);
}

TGridCoord TCustomGrid::MouseCoord(int x, int y) const {
    const int col = Columns().At(x);
    const int row = Rows().At(y);
    if (col < 0 || row < 0) return {-1, -1};
    return {col, row};
}

void TCustomGrid::MouseToCell(int x, int y, int& col, int& row) const {
    const TGridCoord cell = MouseCoord(x, y);
    col = cell.X;
    row = cell.Y;
}

void TCustomGrid::InvalidateCell(int col, int row) {
    const TRect rect = CellRect(col, row);
    // The area is widened by the line width so the lines beside the cell are repainted too.
    if (WidthOf(rect) > 0 || HeightOf(rect) > 0)
        InvalidateClientRect(ToQRect(InflateRect(rect, gridLineWidth_, gridLineWidth_)));
}

void TCustomGrid::InvalidateRow(int row) {
    const TRect rect = BoxRect(0, row, ColCount() - 1, row);
    InvalidateClientRect(QRect(0, rect.Top, ClientWidth(), HeightOf(rect) + gridLineWidth_));
}

void TCustomGrid::InvalidateCol(int col) {
    const TRect rect = BoxRect(col, 0, col, RowCount() - 1);
    InvalidateClientRect(QRect(rect.Left, 0, WidthOf(rect) + gridLineWidth_, ClientHeight()));
}

void TCustomGrid::PaintClient(QPainter& canvas, const QRect& clip) { PaintCells(canvas, clip, defaultDrawing_); }

void TCustomGrid::PaintCells(QPainter& canvas, const QRect& clip, bool defaultDrawing) {
    // The whole clip is cleared to the grid colour first, so the area past the last cell shows it.
    canvas.fillRect(clip, ToQColor(Color()));
    const Axis columns = Columns();
    const Axis rows = Rows();
    const auto visibleColumns = columns.Visible();
    const TGridRect selection = Selection();
    const bool focused = hasFocus() || (editor_ && editor_->hasFocus());
    for (const auto& [row, y] : rows.Visible()) {
        for (const auto& [col, x] : visibleColumns) {
            const TRect rect = Bounds(x, y, colWidths_[col], rowHeights_[row]);
            // Cells whose area, including their lines, misses the clip are skipped.
            if (!QRect(x, y, colWidths_[col] + columns.line, rowHeights_[row] + rows.line).intersects(clip)) continue;
            const bool fixed = col < fixedCols_ || row < fixedRows_;
            // The lines right of and below the cell, where the options draw them.
            const QColor line = ToQColor(fixed ? kFixedLineColor : kLineColor);
            // The lines are drawn before the editor check, so the current cell keeps its lines
            // under the editor.
            if (options_ & (fixed ? goFixedVertLine : goVertLine))
                canvas.fillRect(rect.Right, y, columns.line, rowHeights_[row] + rows.line, line);
            if (options_ & (fixed ? goFixedHorzLine : goHorzLine))
                canvas.fillRect(x, rect.Bottom, colWidths_[col] + columns.line, rows.line, line);

            const bool isCurrent = col == current_.X && row == current_.Y;
            // The editor covers its cell.
            if (isCurrent && editor_ && editor_->isVisible()) continue;
            // Fixed cells never take gdSelected.
            TGridDrawState state = fixed ? unsigned{gdFixed} : 0u;
            if (!fixed && col >= selection.Left && col <= selection.Right && row >= selection.Top &&
                row <= selection.Bottom)
                state |= gdSelected;
            if (isCurrent && focused) state |= gdFocused;
            canvas.save();
            // The cell's lines are inside the clip: a cell may paint over them.
            canvas.setClipRect(
                QRect(x, y, colWidths_[col] + columns.line, rowHeights_[row] + rows.line).intersected(clip));
            // The brush and pen are set before DrawCell, so a DrawCell override paints with them;
            // save and restore keep one cell's settings from reaching the next.
            canvas.setBrush(ToQColor(fixed ? fixedColor_ : Color()));
            canvas.setPen(ToQColor(FontColor()));
            if (defaultDrawing) {
                const bool highlight =
                    (state & gdSelected) && (!(state & gdFocused) || (options_ & (goDrawFocusSelected | goRowSelect)));
                if (highlight) {
                    canvas.setBrush(ToQColor(clHighlight));
                    canvas.setPen(ToQColor(clHighlightText));
                }
                canvas.fillRect(ToQRect(rect), canvas.brush());
            }
            DrawCell(col, row, rect, state);
            if (defaultDrawing && (state & gdFocused) && !(options_ & goRowSelect)) DrawFocusRect(canvas, rect);
            canvas.restore();
        }
    }
    if (gridState_ == TGridState::gsColSizing || gridState_ == TGridState::gsRowSizing) {
        const bool columnsSized = gridState_ == TGridState::gsColSizing;
        canvas.save();
        // XOR with white inverts the pixels under the sizing line, so it shows on any background.
        canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        canvas.fillRect(columnsSized ? QRect(sizingPos_, 0, 1, ClientHeight()) : QRect(0, sizingPos_, ClientWidth(), 1),
                        Qt::white);
        canvas.restore();
    }
}

void TCustomGrid::ColumnMoved(int, int) {}

void TCustomGrid::RowMoved(int, int) {}

QString TDrawGrid::GetEditText(int col, int row) {
    QString value;
    // The handler may fill value; without one the edit text stays empty.
    if (OnGetEditText) OnGetEditText(this, col, row, value);
    return value;
}

void TDrawGrid::SetEditText(int col, int row, const QString& value) {
    if (OnSetEditText) OnSetEditText(this, col, row, value);
}

void TDrawGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
}

bool TDrawGrid::SelectCell(int col, int row) {
    bool canSelect = true;
    // Without a handler every cell may be selected.
    if (OnSelectCell) OnSelectCell(this, col, row, canSelect);
    return canSelect;
}

void TDrawGrid::ColumnMoved(int from, int to) {
    if (OnColumnMoved) OnColumnMoved(this, from, to);
}

void TDrawGrid::RowMoved(int from, int to) {
    if (OnRowMoved) OnRowMoved(this, from, to);
}

}  // namespace mv
