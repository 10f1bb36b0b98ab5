#pragma once
// The draw grid's in-cell editor: the plain editor plus, by the grid's answer
// for the cell, an ellipsis button that fires the grid's button event or an
// arrow that drops down a pick list under (or above) the cell.
#include <memory>

#include "widgets/draw_grid.h"
#include "widgets/inplace_edit.h"
#include "widgets/popup_list_box.h"

namespace mv {

class TMvInplaceEdit : public TInplaceEdit {
    Q_OBJECT
public:
    explicit TMvInplaceEdit(TMvDrawGrid& grid);
    ~TMvInplaceEdit() override;

    // Rows the dropped list shows at most.
    static constexpr int kDropDownRows = 8;

    TEditStyle EditStyle() const { return style_; }
    TAlignment Alignment() const { return alignment_; }
    // One scroll bar wide, at the right; none for a plain cell.
    int ButtonWidth() const;
    bool ButtonPressed() const { return pressed_; }

    // The pick list exists once a pick-list cell was edited.
    TPopupListbox* PickList() const { return pickList_.get(); }
    bool ListVisible() const { return pickList_ && pickList_->isVisible(); }
    void DropDown();
    // Accepting writes the chosen item into the text, if the cell may change.
    void CloseUp(bool accept);

    // Also the alignment and the button from the grid.
    void UpdateContents() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRect ButtonRect() const;
    bool OverButton(const QPoint& point) const;
    void SetPressed(bool pressed);
    void PaintEllipsis(QPainter& canvas, const QRect& button) const;
    void PaintArrow(QPainter& canvas, const QRect& button) const;
    // Hands a mouse event to the open list, in its coordinates.
    void Forward(const QMouseEvent& event, QEvent::Type type);

    TMvDrawGrid& grid_;
    TEditStyle style_ = TEditStyle::esSimple;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool pressed_ = false;
    bool tracking_ = false;
    bool forwarding_ = false;
    std::unique_ptr<TPopupListbox> pickList_;
};

}  // namespace mv
