#pragma once
// The grid the draw grids are built on: columns and rows of cells with fixed
// ones at the top and left, sizes per column and row, grid lines, a current
// cell and a selection, scrolling by whole columns and rows, sizing and moving
// of columns and rows with the mouse, keyboard moves, and an in-cell editor.
// Subclasses paint the cells (DrawCell) and answer the editing questions.
#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

#include "support/rect.h"
#include "widgets/scroll_window.h"

namespace mv {

enum TGridOption : unsigned {
    goFixedVertLine = 1u << 0,
    goFixedHorzLine = 1u << 1,
    goVertLine = 1u << 2,
    goHorzLine = 1u << 3,
    goRangeSelect = 1u << 4,
    goDrawFocusSelected = 1u << 5,
    goRowSizing = 1u << 6,
    goColSizing = 1u << 7,
    goRowMoving = 1u << 8,
    goColMoving = 1u << 9,
    goEditing = 1u << 10,
    goTabs = 1u << 11,
    goRowSelect = 1u << 12,
    goAlwaysShowEditor = 1u << 13,
    goThumbTracking = 1u << 14,
};
using TGridOptions = unsigned;

enum TGridDrawFlag : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = unsigned;

struct TGridCoord {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// Inclusive column and row bounds.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum class TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };
enum class TEditStyle { esSimple, esEllipsis, esPickList };

class EInvalidGridOperation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TInplaceEdit;

class TCustomGrid : public TMvScrollWindow {
    Q_OBJECT
public:
    explicit TCustomGrid(QWidget* parent = nullptr);
    ~TCustomGrid() override;

    // Shows the scroll bars the rows and columns need now. A resize does it
    // too, but for a hidden grid only once the grid shows.
    void UpdateScrollBars();

    int ColCount() const { return static_cast<int>(colWidths_.size()); }
    void SetColCount(int count);  // at least 1; fixed columns shrink to fit
    int RowCount() const { return static_cast<int>(rowHeights_.size()); }
    void SetRowCount(int count);
    // Fewer than the columns (rows), else EInvalidGridOperation.
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int count);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count);
    // Setting a default size gives it to every column (row).
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int height);
    // Indexes outside the grid raise EInvalidGridOperation.
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int width);
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions options);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor color);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);
    // Off, the cells get no colours or focus frame before DrawCell.
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool on);

    // The current cell; moving it asks SelectCell first.
    int Col() const { return current_.X; }
    void SetCol(int col);
    int Row() const { return current_.Y; }
    void SetRow(int row);
    TGridRect Selection() const;
    void SetSelection(const TGridRect& selection);
    int LeftCol() const { return topLeft_.X; }
    void SetLeftCol(int col);
    int TopRow() const { return topLeft_.Y; }
    void SetTopRow(int row);
    // Scrollable columns (rows) wholly in view.
    int VisibleColCount() const;
    int VisibleRowCount() const;

    // Client coordinates; empty for a cell out of view.
    TRect CellRect(int col, int row) const;
    // The visible part of a range of cells; empty when none is in view.
    TRect BoxRect(int left, int top, int right, int bottom) const;
    // (-1, -1) outside the cells.
    TGridCoord MouseCoord(int x, int y) const;
    void MouseToCell(int x, int y, int& col, int& row) const;
    void InvalidateCell(int col, int row);
    void InvalidateRow(int row);
    void InvalidateCol(int col);
    void InvalidateGrid() { update(); }

    bool EditorMode() const { return editorMode_; }
    void SetEditorMode(bool on);
    TInplaceEdit* InplaceEditor() const { return editor_.get(); }

    TNotifyEvent OnTopLeftChanged;

    // Editing questions, asked by the editor too.
    virtual bool CanEditAcceptKey(QChar key);
    virtual bool CanEditModify() { return true; }
    virtual int GetEditLimit() { return 0; }
    virtual QString GetEditText(int col, int row);
    // Also called with the editor's text while editing.
    virtual void SetEditText(int col, int row, const QString& value);
    virtual TEditStyle GetEditStyle(int col, int row);
    // Keys the editor does not keep.
    void EditorKeyDown(int key, Qt::KeyboardModifiers shift);
    // The editor's text was changed by the user: runs its change notification.
    virtual void EditorTextChanged();

protected:
    // Draws one cell; the painter clips to the visible cells.
    virtual void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) = 0;
    virtual bool SelectCell(int col, int row);
    virtual void TopLeftChanged() { Fire(OnTopLeftChanged, this); }
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual void ColumnMoved(int from, int to);
    virtual void RowMoved(int from, int to);
    virtual std::unique_ptr<TInplaceEdit> CreateEditor();
    virtual bool CanEditShow();
    void ShowEditor();
    void HideEditor();
    // Writes the editor's text to the cell.
    void UpdateText();
    void InvalidateEditor();

    // What a press at the point would size: gsColSizing, gsRowSizing or
    // gsNormal; `index` gets the column or row whose edge it is.
    TGridState SizingStateAt(const QPoint& point, int* index = nullptr) const;
    TGridState GridState() const { return gridState_; }
    // The press of a column or row move is on a fixed cell that may be moved.
    bool MoveAllowedAt(const QPoint& point) const;
    // Ends a sizing, moving or selecting press (the mouse was taken away).
    virtual void CancelMode();
    // Paints every cell in view and the grid lines; with defaultDrawing the
    // cells get their colours first and the current cell its focus frame.
    void PaintCells(QPainter& canvas, const QRect& clip, bool defaultDrawing);

    void PaintClient(QPainter& canvas, const QRect& clip) override;
    void ClientResized() override;
    void MouseDown(const QMouseEvent& event) override;
    void MouseMove(const QMouseEvent& event) override;
    void MouseUp(const QMouseEvent& event) override;
    void KeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // One direction: columns (widths, left column) or rows.
    struct Axis {
        const std::vector<int>& sizes;
        int fixed;
        int first;
        int line;
        int extent;
        int FixedExtent() const;
        // The start of cell `index` or -1 when it is out of view.
        int Start(int index) const;
        // The cell at the coordinate, or -1.
        int At(int coordinate) const;
        int FullyVisible() const;
        int MaxFirst() const;
        // The cells in view with their starts, fixed ones first.
        std::vector<std::pair<int, int>> Visible() const;
        // The first scrollable cell to show so that `index` is wholly in view.
        int FirstShowing(int index) const;
    };
    Axis Columns() const;
    Axis Rows() const;
    int LineWidth(bool vertical) const;

    void MoveCurrent(int col, int row, bool moveAnchor, bool show);
    void ScrollIntoView(int col, int row);
    void SetTopLeft(int col, int row);
    void ScrollBarMoved();
    void ClampCounts();
    void FinishMoving(const QPoint& point, bool columns);
    bool MoveByKey(int key, Qt::KeyboardModifiers shift);
    void HideEditorWindow();

    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int gridLineWidth_ = 1;
    TGridOptions options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    TColor fixedColor_ = clBtnFace;
    TScrollStyle scrollBars_ = TScrollStyle::ssBoth;
    bool defaultDrawing_ = true;

    TGridCoord current_{1, 1};
    TGridCoord anchor_{1, 1};
    TGridCoord topLeft_{1, 1};
    TGridState gridState_ = TGridState::gsNormal;
    int sizingIndex_ = -1;
    int sizingPos_ = 0;
    int sizingPress_ = 0;
    int movingIndex_ = -1;
    bool syncingBars_ = false;

    bool editorMode_ = false;
    TGridCoord editorCell_{-1, -1};
    std::unique_ptr<TInplaceEdit> editor_;
};

// The class library's owner-drawn grid: cells painted by OnDrawCell, the
// editor's text through OnGetEditText and OnSetEditText.
using TDrawCellEvent = std::function<void(QObject* sender, int col, int row, const TRect& rect, TGridDrawState state)>;
using TSelectCellEvent = std::function<void(QObject* sender, int col, int row, bool& canSelect)>;
using TGetEditEvent = std::function<void(QObject* sender, int col, int row, QString& value)>;
using TSetEditEvent = std::function<void(QObject* sender, int col, int row, const QString& value)>;
using TMovedEvent = std::function<void(QObject* sender, int fromIndex, int toIndex)>;

class TDrawGrid : public TCustomGrid {
    Q_OBJECT
public:
    explicit TDrawGrid(QWidget* parent = nullptr) : TCustomGrid(parent) {}

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;
    TMovedEvent OnColumnMoved;
    TMovedEvent OnRowMoved;

    QString GetEditText(int col, int row) override;
    void SetEditText(int col, int row, const QString& value) override;

protected:
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
    bool SelectCell(int col, int row) override;
    void ColumnMoved(int from, int to) override;
    void RowMoved(int from, int to) override;
};

}  // namespace mv
