#pragma once
// The owner-drawn grid of the game's tables. Over the plain draw grid it paints
// its own cell colours, a focus frame along the whole current row with row
// selection, can make its fixed cells behave as push buttons, offers an
// in-cell editor with an ellipsis button or a drop-down pick list, fires
// extra events, and keeps its column widths in the settings file.
#include <QStringList>
#include <functional>
#include <memory>

#include "widgets/custom_grid.h"
#include "widgets/form_placement.h"
#include "widgets/text_draw.h"

namespace mv {

using TAcceptKeyEvent = std::function<bool(QObject* sender, QChar& key)>;
using TEditLimitEvent = std::function<void(QObject* sender, int& maxLength)>;
using TFixedCellClickEvent = std::function<void(QObject* sender, int col, int row)>;
using TCheckButtonEvent = std::function<void(QObject* sender, int col, int row, bool& enabled)>;
using TShowEditorEvent = std::function<void(QObject* sender, int col, int row, bool& allowEdit)>;
using TGetEditAlignEvent = std::function<void(QObject* sender, int col, int row, TAlignment& alignment)>;
using TGetEditStyleEvent = std::function<void(QObject* sender, int col, int row, TEditStyle& style)>;
using TGetPicklistEvent = std::function<void(QObject* sender, int col, int row, QStringList& pickList)>;

class TMvDrawGrid : public TDrawGrid {
    Q_OBJECT
public:
    explicit TMvDrawGrid(QWidget* parent = nullptr);
    ~TMvDrawGrid() override;

    static constexpr TGridOptions kDefaultOptions =
        goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goDrawFocusSelected | goColSizing;

    // Fixed cells act as push buttons.
    bool FixedButtons() const { return fixedButtons_; }
    void SetFixedButtons(bool on);
    // Keeps the column widths in the storage's settings file when the grid has a name.
    TFormPlacement* IniStorage() const { return iniLink_ ? iniLink_->Storage() : nullptr; }
    void SetIniStorage(TFormPlacement* storage);

    // Draws a one-line text in a cell while it is painted: 2 pixels in from
    // the left, 3 from the right or centred, and centred from top to bottom
    // (at least 1 pixel down), clipped to the rectangle.
    void DrawStr(const TRect& rect, const QString& text, TAlignment alignment);

    TAcceptKeyEvent OnAcceptEditKey;
    TNotifyEvent OnCancelEdit;
    TCheckButtonEvent OnCheckButton;
    TNotifyEvent OnChangeFocus;
    TFixedCellClickEvent OnFixedCellClick;
    TNotifyEvent OnColumnSized;
    TNotifyEvent OnRowSized;
    TEditLimitEvent OnGetEditLimit;
    TNotifyEvent OnEditChange;
    TShowEditorEvent OnShowEditor;
    TGetEditAlignEvent OnGetEditAlign;
    TGetEditStyleEvent OnGetEditStyle;
    TGetPicklistEvent OnGetPicklist;
    TNotifyEvent OnEditButtonClick;

    // The editor's questions.
    bool CanEditAcceptKey(QChar key) override;
    int GetEditLimit() override;
    void SetEditText(int col, int row, const QString& value) override;
    TEditStyle GetEditStyle(int col, int row) override;
    void EditorTextChanged() override;
    virtual TAlignment GetEditAlign(int col, int row);
    virtual void GetPickList(int col, int row, QStringList& pickList);
    virtual void EditButtonClick() { Fire(OnEditButtonClick, this); }
    virtual void EditChange() { Fire(OnEditChange, this); }

    // The pressed fixed cell, (-1, -1) when none; whether it is drawn down.
    TGridCoord PressedCell() const { return pressedCell_; }
    bool Pressed() const { return pressed_; }

protected:
    // The plain draw grid's cell drawing: fires OnDrawCell.
    virtual void CallDrawCellEvent(int col, int row, const TRect& rect, TGridDrawState state);
    virtual void FixedCellClick(int col, int row);
    virtual void CheckFixedButton(int col, int row, bool& enabled);

    void PaintClient(QPainter& canvas, const QRect& clip) override;
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
    std::unique_ptr<TInplaceEdit> CreateEditor() override;
    bool CanEditShow() override;
    void KeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void MouseDown(const QMouseEvent& event) override;
    void MouseMove(const QMouseEvent& event) override;
    void MouseUp(const QMouseEvent& event) override;
    void TopLeftChanged() override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;
    void CancelMode() override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool IsFixed(const TGridCoord& cell) const;
    bool IsDown(int col, int row) const;
    void TrackButton(const QPoint& point);
    void StopTracking();
    void DrawFixedFrame(QPainter& canvas, TRect rect, bool down) const;
    void SaveLayout();
    void RestoreLayout();

    std::unique_ptr<TIniLink> iniLink_;
    bool fixedButtons_ = false;
    TGridCoord pressedCell_{-1, -1};
    bool pressed_ = false;
    bool tracking_ = false;
    bool swapButtons_ = false;
    bool cancelling_ = false;
    bool defaultDrawing_ = true;
};

}  // namespace mv
