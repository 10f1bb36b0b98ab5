#pragma once
// The notice a network server shows while it sends the game to the other
// players: a small borderless box over the main window, shown and hidden by
// the sender around its work.
#include <QDialog>
#include <QLabel>

namespace mv {

class TDopInfo : public QDialog {
    Q_OBJECT
public:
    explicit TDopInfo(QWidget* parent = nullptr);

    QLabel* Notice;

    // The text of the current language; again after every language change.
    void ApplyLanguage();

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace mv
