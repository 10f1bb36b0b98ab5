#pragma once
// F1 in any window opens that window's page of the help; a window without a
// help context opens the contents.
#include <QWidget>

namespace mv {

// The help context numbers the windows carry.
namespace HelpContext {
inline constexpr int kTitle = 7;
inline constexpr int kNewGame = 8;
inline constexpr int kTerritoryChoice = 9;
inline constexpr int kPlayerScreen = 10;
inline constexpr int kCharts = 16;
inline constexpr int kHallOfFame = 17;
inline constexpr int kPreferences = 18;
inline constexpr int kLobby = 20;
inline constexpr int kAbout = 26;
inline constexpr int kMainWindow = 29;
}  // namespace HelpContext

// The context of a window (or of the long-lived window a dialog belongs to); 0 when it has none.
int HelpContextOf(const QWidget* window);

// Makes F1 open the help in every window of the program; once is enough.
void InstallHelpKey();

}  // namespace mv
