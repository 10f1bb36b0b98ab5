#pragma once
// The full-size windows are shown one after another as pages of one window:
// each opens where the previous one was, and the previous one is hidden when
// the next one shows. Also the small-screen rule for these windows and the
// language's font for every control of a window.
//
// Hand-over: before a full-size window W is shown modally in place of the
// current window C, the caller runs MoveFormsTo(C); W's showing handler hides
// C through HidePreviousForm. When W returns, the caller runs MoveFormsTo(W)
// and shows C again, whose showing handler hides W (already closed). Around
// windows that hide nothing, AlignFormsTo follows the position and forgets C.
#include <QSize>
#include <QWidget>
#include <string>

namespace mv {

// Target takes Source's place on the screen: the top-left corner inside the
// frame, as last seen while the window manager had the windows framed.
void CopyFormPosition(QWidget* source, QWidget* target);
// Remembers `form` as the one to hide next and gives its place to every full-size window.
void MoveFormsTo(QWidget* form);
// The same, but nothing is hidden afterwards.
void AlignFormsTo(QWidget* form);
// Hides (not closes) the remembered window, once.
void HidePreviousForm();
// The remembered window, or none.
QWidget* PreviousForm();

// The screen's logical resolution is 96 pixels per inch.
bool IsStandardDpi();

// A screen of exactly 640 x 480: the full-size windows fill it.
bool IsSmallScreen(QSize screen);
// On a small screen the window loses its border and moves to (0, 0); on any
// other screen nothing changes.
void ApplySmallScreenRule(QWidget* form, QSize screen);
void ApplySmallScreenRule(QWidget* form);
// The primary screen's size.
QSize ScreenSize();

// The current language's font name: "FontName" of its section, or on a screen
// that is not at 96 dpi "TTFFontName" while [Preferences] FontDefence holds.
// A name longer than 100 bytes gives that key's default instead.
std::string LanguageFontName(bool standardDpi);
// Every control of `owner`, at any depth, takes the font name; sizes and
// styles stay, and the window's own font is left as it is.
void SetControlFonts(QWidget* owner, const std::string& fontName);
// The language's font for every control of `form`; callable before any other
// window exists.
void ApplyLanguageFont(QWidget* form);

}  // namespace mv
