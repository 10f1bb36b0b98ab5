#pragma once
// The editor a grid shows over its current cell: a borderless one-line edit
// that takes its text from the grid and hands the keys it does not use
// (moves between cells, Enter, Esc) back to the grid.
#include <QLineEdit>
#include <functional>

#include "support/rect.h"

namespace mv {

class TCustomGrid;

class TInplaceEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TInplaceEdit(TCustomGrid& grid);

    TCustomGrid& Grid() const { return grid_; }
    // Text, length limit and read-only state from the grid, without a change notice.
    virtual void UpdateContents();
    // Places the editor over a cell (grid client coordinates) and shows it.
    void Move(const TRect& cellRect);
    // Whether a text change is passed on; off while the grid sets the text.
    bool Notifying() const { return notifying_; }

    // The change notification: the grid's reaction to typed text.
    std::function<void()> OnChange;
    void Change() {
        if (OnChange) OnChange();
    }

protected:
    // Keys that move between cells, and the grid's refusals of typed characters.
    void keyPressEvent(QKeyEvent* event) override;
    // Sets the text without a change notice.
    void SetTextQuietly(const QString& text);

private:
    bool PassesToGrid(const QKeyEvent& event) const;

    TCustomGrid& grid_;
    bool notifying_ = true;
};

}  // namespace mv
