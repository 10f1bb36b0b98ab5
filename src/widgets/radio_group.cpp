/*
 * Keeps one QRadioButton per item in an exclusive QButtonGroup whose ids are the item indexes, so
 * checkedId is ItemIndex directly. SetItems grows or shrinks the buttons to the new list and keeps
 * the choice when its index survives. Arrange places the buttons again after any change of items,
 * columns, size or font. OnClick comes from the group's idClicked, which Qt emits for clicks and
 * not for setChecked from code.
 */
#include "widgets/radio_group.h"

#include <QResizeEvent>

namespace mv {

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent) {
    buttons_.setExclusive(true);
    connect(&buttons_, &QButtonGroup::idClicked, this, [this](int) { Fire(OnClick, this); });
}

QStringList TRadioGroup::Items() const {
    QStringList items;
    for (const QRadioButton* radio : radios_) items << radio->text();
    return items;
}

void TRadioGroup::SetItems(const QStringList& items) {
    // Read before any button is deleted, since deleting the checked one would lose the choice.
    const int chosen = ItemIndex();
    // Removes from the end, so the remaining buttons keep ids equal to their positions; a deleted
    // button leaves the group by itself.
    while (radios_.size() > static_cast<std::size_t>(items.size())) {
        delete radios_.back();
        radios_.pop_back();
    }
    while (radios_.size() < static_cast<std::size_t>(items.size())) {
        auto* radio = new QRadioButton(this);
        // The id is the button's position, which ItemIndex and SetItemIndex rely on.
        buttons_.addButton(radio, static_cast<int>(radios_.size()));
        radios_.push_back(radio);
        // A child added to a widget already shown stays hidden until shown explicitly.
        radio->show();
    }
    for (int i = 0; i < items.size(); ++i) radios_[static_cast<std::size_t>(i)]->setText(items[i]);
    // Rechecks the old index; if it fell off the end, or nothing was chosen, no item is chosen.
    SetItemIndex(chosen);
    Arrange();
}

void TRadioGroup::SetItemIndex(int index) {
    if (index >= 0 && index < static_cast<int>(radios_.size())) {
        radios_[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; none is only reachable with the exclusivity off.
    buttons_.setExclusive(false);
    for (QRadioButton* radio : radios_) radio->setChecked(false);
    buttons_.setExclusive(true);
}

void TRadioGroup::SetColumns(int columns) {
    // Fewer than one column would divide by zero in Arrange.
    if (columns < 1 || columns == columns_) return;
    columns_ = columns;
    Arrange();
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    Arrange();
}

void TRadioGroup::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange) Arrange();
}

// The items fill the inside below the caption's line (kept even without a
// caption), column after column, in rows of equal height.
void TRadioGroup::Arrange() {
    if (radios_.empty()) return;
    // 8 px left, 4 px right and bottom, and the font's line height plus one at the top for the
    // caption line.
    const QRect inside = rect().adjusted(8, fontMetrics().height() + 1, -4, -4);
    const int count = static_cast<int>(radios_.size());
    // Rows per column, rounded up: 5 items in 2 columns give 3 rows, items 0 to 2 in the first
    // column and 3 to 4 in the second.
    const int rows = (count + columns_ - 1) / columns_;
    const int columnWidth = inside.width() / columns_;
    const int rowHeight = inside.height() / rows;
    for (int i = 0; i < count; ++i) {
        const int column = i / rows;
        const int row = i % rows;
        QRadioButton* radio = radios_[static_cast<std::size_t>(i)];
        // Each button keeps its preferred height and is centred vertically in its row.
        const int height = radio->sizeHint().height();
        radio->setGeometry(inside.left() + column * columnWidth,
                           inside.top() + row * rowHeight + (rowHeight - height) / 2, columnWidth, height);
    }
}

}  // namespace mv
