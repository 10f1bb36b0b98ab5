#pragma once
// The economy tab of the main window: the moving state's resources with next
// year's forecast, and seven order panels (sow, sell grain, train scientists,
// train soldiers, scientists and soldiers back to the fields, buy grain), each
// a slider with its amount, an OK area and a MAX label. Every order changes the
// state's record at once and refreshes the whole tab; the rules are the
// engine's (engine/economy_orders.h).
#include <QLabel>
#include <QSlider>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "engine/economy_orders.h"
#include "widgets/custom_panel.h"
#include "widgets/shadow_label.h"
#include "widgets/shape_control.h"
#include "widgets/speed_button.h"

namespace mv {

class TEconomyTab : public QWidget {
    Q_OBJECT
public:
    // Fills `page` (the main window's economy page) over its background.
    explicit TEconomyTab(QWidget* page);

    // Every label and slider from the moving state's record; the sliders go back to 0.
    void Refresh();
    void ApplyLanguage();

    // The move may end: something was sown, or nothing can be.
    std::function<void()> OnNextAllowed;
    // The tab shows the record anew, after every order: money and the rest may have moved.
    std::function<void()> OnRefreshed;
    // Scientists were trained or dismissed: the science tab is due for a recount.
    std::function<void()> OnScientistsChanged;
    // Yes or No; a message box unless replaced (tests answer without one).
    std::function<bool(const std::string& question)> AskQuestion;
    std::function<void(const std::string& text)> ShowMessage;

    enum Order { kSow, kSell, kTrainScientists, kTrainSoldiers, kDismissScientists, kDismissSoldiers, kBuy };
    static constexpr int kOrderCount = 7;

    // One order's panel.
    struct TOrderPanel {
        TCustomPanel* Panel = nullptr;
        QLabel* Title = nullptr;
        QSlider* TrackBar = nullptr;
        QLabel* MinLabel = nullptr;
        QLabel* MaxLabel = nullptr;
        QLabel* AmountLabel = nullptr;
        QLabel* ValueLabel = nullptr;  // none on the dismissal panels
        TShape* Shape = nullptr;       // the OK area
        QLabel* StaticText = nullptr;  // its "OK"
        TMvLabel* MaxButton = nullptr;
        TMvSpeedButton* Button = nullptr;      // hidden; its click gives the order
        TMvSpeedButton* MoreButton = nullptr;  // ">" of the training panels
    };
    const TOrderPanel& Panel(Order order) const { return panels_[order]; }

    // The resource column's values, beside their captions.
    struct TResourceValues {
        QLabel* Population = nullptr;
        QLabel* Peasants = nullptr;
        QLabel* Scientists = nullptr;
        QLabel* Soldiers = nullptr;
        QLabel* Territory = nullptr;
        QLabel* MaxPopulation = nullptr;
        QLabel* Money = nullptr;
        QLabel* Grain = nullptr;
        QLabel* NextGrain = nullptr;
        QLabel* Growth = nullptr;
        QLabel* ScienceCost = nullptr;
        QLabel* ArmyCost = nullptr;
        QLabel* Balance = nullptr;
    };

    // Gives the order with the slider's amount, asking first where the order asks.
    void Perform(Order order);
    // ">": the most that the money alone pays for, salaries included.
    void SetAffordable(Order order);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateResources();
    void CreateOrderPanels();
    QLabel* AddLabel(QWidget* parent, const char* name, QRect place, bool bold = false);
    void ShowAmount(Order order);
    void SetSlider(Order order, int32_t maximum);
    void SetOkPressed(Order order, bool pressed);
    // The OK area released: the colours come back, then the order is given.
    void OrderByOkArea(Order order);
    int OrderOfControl(QObject* control) const;

    std::array<TOrderPanel, kOrderCount> panels_;
    TResourceValues values_;
    QLabel* GrainUsedTitle = nullptr;  // on the sowing panel; objectName Label125
};

}  // namespace mv
