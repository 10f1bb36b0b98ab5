#pragma once
// The hall of fame: the seven best results of one-human games and the last
// such game, as a table. Its hidden buttons are the table's procedures, which
// the title screen and the game's end press from code.
#include <QLabel>
#include <QUrl>
#include <array>
#include <functional>
#include <string>

#include "engine/hall_of_fame.h"
#include "widgets/custom_panel.h"
#include "widgets/modal_form.h"
#include "widgets/shadow_label.h"
#include "widgets/speed_button.h"

namespace mv {

class TRecordTable : public TModalForm {
    Q_OBJECT
public:
    explicit TRecordTable(QWidget* parent = nullptr);

    // Each control's objectName is its original name (MvLabel1, SpeedButton4, ...).
    TMvLabel* Title;
    TCustomPanel* ColumnCaptions;
    // Panel1..Panel7 for the ranks, then Panel9 for the last game.
    std::array<TCustomPanel*, 8> RowPanels;
    QLabel* LastGameTitle;
    TMvSpeedButton* ResetButton;
    TMvSpeedButton* OnlineRecordsButton;
    TMvSpeedButton* HowToEnterButton;
    TMvSpeedButton* CloseButton;
    // Hidden: save, load, redraw, enter the last game, built-in entries.
    TMvSpeedButton* SaveButton;
    TMvSpeedButton* LoadButton;
    TMvSpeedButton* RedrawButton;
    TMvSpeedButton* EnterLastGameButton;
    TMvSpeedButton* BuiltInButton;

    // Texts and fonts of the current language; again after every language change.
    void ApplyLanguage();
    void LoadGlyphs();
    // What opening the window does first: the table is loaded and shown.
    void PrepareActivation();

    void CloseButtonClick(QObject* sender);
    void SaveButtonClick(QObject* sender);
    void LoadButtonClick(QObject* sender);
    void ResetButtonClick(QObject* sender);
    void RedrawButtonClick(QObject* sender);
    void EnterLastGameButtonClick(QObject* sender);
    void BuiltInButtonClick(QObject* sender);
    void HowToEnterButtonClick(QObject* sender);
    void OnlineRecordsButtonClick(QObject* sender);

    // The hall of fame's file: beside the program, wherever it was started from.
    std::string RecordFile = RecordFilePath();
    // The browser and the message box; tests put their own in their place.
    std::function<bool(const QUrl& address)> OpenUrl;
    std::function<void(const std::string& text)> ShowMessage;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    TCustomPanel* CreateRow(const char* name, int top, const QString& rank);
};

// The on-line list of records: [Urls] "HallOfFame" of the language file when it
// is a web address, else none.
QString HallOfFameUrl();

}  // namespace mv
