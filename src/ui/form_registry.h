#pragma once
// The sixteen long-lived windows: created once at start-up in a fixed order
// (each may use what the ones before it made), kept until the program ends,
// and found by their names. A window not created has no entry.
#include <QWidget>
#include <array>
#include <concepts>
#include <functional>
#include <memory>
#include <string>

namespace mv {

class TGraph;
class TInternetCreateGame;
class TInternetGameInfo;
class TInternetGames;
class TRecordTable;
class TTitleForm;
class TPreference;

enum class FormId : int {
    TitleForm,
    Start,
    SelectPlayer,
    SelectGos,
    Main,
    SelectMan,
    Proc,
    Graph,
    Connect,
    Preference,
    RecordTable,
    MultiPlayer,
    DopInfo,
    InternetGames,
    InternetCreateGame,
    InternetGameInfo,
};
inline constexpr int kFormCount = 16;

// The full-size windows, which share one screen position, in the order it is copied.
inline constexpr std::array<FormId, 11> kFullSizeForms = {
    FormId::TitleForm, FormId::SelectGos, FormId::SelectMan, FormId::SelectPlayer, FormId::Main,  FormId::MultiPlayer,
    FormId::Start,     FormId::Proc,      FormId::Connect,   FormId::RecordTable,  FormId::Graph,
};

// The window, or none.
QWidget* Form(FormId id);
TTitleForm* TitleForm();
TGraph* Graph();
TRecordTable* RecordTable();
TPreference* Preference();
TInternetGames* InternetGames();
TInternetCreateGame* InternetCreateGame();
TInternetGameInfo* InternetGameInfo();

// Creates every window in creation order, the title screen first, on the given
// settings file (none: the program's own). titleBuilt, when given, runs as soon
// as the title screen exists, before the other windows are built.
void CreateForms(const std::string& settingsFile = {}, const std::function<void()>& titleBuilt = {});
// Puts a window in its place, replacing (and destroying) the one there, with
// the routine that sets its texts again after a language change (if any).
void InstallForm(FormId id, std::unique_ptr<QWidget> form, std::function<void()> applyLanguage = {});
// A window with a public ApplyLanguage() brings it along.
template <std::derived_from<QWidget> Window>
void InstallForm(FormId id, std::unique_ptr<Window> form) {
    std::function<void()> applyLanguage;
    if constexpr (requires(Window & window) { window.ApplyLanguage(); })
        applyLanguage = [window = form.get()] { window->ApplyLanguage(); };
    InstallForm(id, std::unique_ptr<QWidget>(std::move(form)), std::move(applyLanguage));
}
// After a language change: the texts of the thirteen windows that live from
// start-up to exit, in their fixed order (the league dialogs set theirs
// whenever they are shown).
void ApplyLanguageToForms();
// Destroys every window, the last created first. The program calls it before
// the application object goes.
void DestroyForms();

// Creates the windows for one scope and destroys them at its end.
class TFormsLifetime {
public:
    explicit TFormsLifetime(const std::string& settingsFile = {}, const std::function<void()>& titleBuilt = {}) {
        CreateForms(settingsFile, titleBuilt);
    }
    ~TFormsLifetime() { DestroyForms(); }
    TFormsLifetime(const TFormsLifetime&) = delete;
    TFormsLifetime& operator=(const TFormsLifetime&) = delete;
};

}  // namespace mv
