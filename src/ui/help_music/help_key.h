#pragma once
// F1 opens the help page of where the player is: the nearest widget around the
// focus that carries a help context (a window, a tab, a dialog's owner); with
// none, the contents.
#include <QWidget>

namespace mv {

// The help context numbers the windows carry.
namespace HelpContext {
inline constexpr int kTitle = 7;
inline constexpr int kNewGame = 8;
inline constexpr int kTerritoryChoice = 9;
inline constexpr int kPlayerScreen = 10;  // and the main window's information tab
inline constexpr int kEconomy = 11;
inline constexpr int kScience = 12;
inline constexpr int kBorders = 13;
inline constexpr int kCommanders = 14;
inline constexpr int kChat = 15;
inline constexpr int kCharts = 16;
inline constexpr int kHallOfFame = 17;
inline constexpr int kPreferences = 18;
inline constexpr int kWizard = 19;
inline constexpr int kLobby = 20;
inline constexpr int kWaitingScreen = 21;
inline constexpr int kLeague = 22;
inline constexpr int kResult = 23;
inline constexpr int kLoadGame = 24;
inline constexpr int kAbout = 26;
}  // namespace HelpContext

// Gives a widget (a window, a tab page) the help page F1 opens inside it.
void SetHelpContext(QWidget* widget, int context);
// The context of the widget or the nearest one around it (its window, the
// window a dialog belongs to); 0 when none has one.
int HelpContextOf(const QWidget* widget);

// Makes F1 open the help in every window of the program; once is enough.
void InstallHelpKey();

}  // namespace mv
