#pragma once
// A framed group of radio buttons, one per item, laid out in columns; exactly
// one item is chosen unless the list is empty. OnClick follows the player's
// clicks that change the choice; setting ItemIndex from code is silent.
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <vector>

#include "widgets/notify_event.h"

namespace mv {

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    QStringList Items() const;
    // New texts keep the choice where the item still exists.
    void SetItems(const QStringList& items);
    // -1: none chosen.
    int ItemIndex() const { return buttons_.checkedId(); }
    // An index outside the items chooses none.
    void SetItemIndex(int index);
    int Columns() const { return columns_; }
    void SetColumns(int columns);  // below 1 is ignored

    QRadioButton* Button(int index) const { return radios_.at(static_cast<std::size_t>(index)); }

    TNotifyEvent OnClick;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Arrange();

    QButtonGroup buttons_;
    std::vector<QRadioButton*> radios_;
    int columns_ = 1;
};

}  // namespace mv
