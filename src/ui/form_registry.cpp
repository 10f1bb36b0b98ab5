/*
 * Keeps each long-lived window in a slot indexed by its FormId, beside an optional routine that
 * sets its texts again. CreateForms fills the slots through InstallForm and empties all of them if
 * any constructor throws. The typed accessors cast with qobject_cast, so an empty slot or a window
 * of another type gives null. ApplyLanguageToForms runs the Qt translations, then the routines in
 * a fixed order, then the help; DestroyForms empties the slots from the last index to the first.
 */
#include "ui/form_registry.h"

#include "ui/help_music/help_viewer.h"
#include "ui/main/main_form.h"
#include "ui/network/connect_form.h"
#include "ui/network/dop_info.h"
#include "ui/network/internet_create_game.h"
#include "ui/network/internet_game_info.h"
#include "ui/network/internet_games_form.h"
#include "ui/network/multi_player_form.h"
#include "ui/qt_translations.h"
#include "ui/windows/graph_form.h"
#include "ui/windows/preference_form.h"
#include "ui/windows/record_table_form.h"
#include "ui/windows/result_form.h"
#include "ui/windows/select_gos.h"
#include "ui/windows/select_man.h"
#include "ui/windows/select_player.h"
#include "ui/windows/start_form.h"
#include "ui/windows/title_form.h"

namespace mv {
namespace {

// Indexed by the FormId's value, so the enum must stay numbered 0 to kFormCount-1.
std::array<std::unique_ptr<QWidget>, kFormCount> forms;
// Each routine holds a raw pointer to the window in the same slot, so it must never outlive that
// window.
std::array<std::function<void()>, kFormCount> languageRoutines;

std::unique_ptr<QWidget>& Slot(FormId id) { return forms[static_cast<std::size_t>(id)]; }

// In the order their texts are set again after a language change.
constexpr FormId kLocalisedForms[] = {
    FormId::TitleForm,   FormId::Start,   FormId::SelectPlayer, FormId::SelectGos,  FormId::Main,
    FormId::SelectMan,   FormId::Proc,    FormId::Graph,        FormId::Preference, FormId::RecordTable,
    FormId::MultiPlayer, FormId::Connect, FormId::DopInfo,
};

}  // namespace

QWidget* Form(FormId id) { return Slot(id).get(); }

TTitleForm* TitleForm() { return qobject_cast<TTitleForm*>(Form(FormId::TitleForm)); }
TGraph* Graph() { return qobject_cast<TGraph*>(Form(FormId::Graph)); }
TRecordTable* RecordTable() { return qobject_cast<TRecordTable*>(Form(FormId::RecordTable)); }
TPreference* Preference() { return qobject_cast<TPreference*>(Form(FormId::Preference)); }
TInternetGames* InternetGames() { return qobject_cast<TInternetGames*>(Form(FormId::InternetGames)); }
TInternetCreateGame* InternetCreateGame() {
    return qobject_cast<TInternetCreateGame*>(Form(FormId::InternetCreateGame));
}
TInternetGameInfo* InternetGameInfo() { return qobject_cast<TInternetGameInfo*>(Form(FormId::InternetGameInfo)); }

void CreateForms(const std::string& settingsFile, const std::function<void()>& titleBuilt) {
    try {
        // The windows after the title screen join here, in their order, as they are built.
        InstallForm(FormId::TitleForm, std::make_unique<TTitleForm>(settingsFile));
        // Runs while only the title screen exists, before any later window is constructed.
        if (titleBuilt) titleBuilt();
        InstallForm(FormId::Start, std::make_unique<TStart>());
        InstallForm(FormId::SelectPlayer, std::make_unique<TSelectPlayer>());
        InstallForm(FormId::SelectGos, std::make_unique<TSelectGos>());
        InstallForm(FormId::Main, std::make_unique<TMain>());
        InstallForm(FormId::SelectMan, std::make_unique<TSelectMan>());
        InstallForm(FormId::Proc, std::make_unique<TProc>());
        InstallForm(FormId::Graph, std::make_unique<TGraph>());
        InstallForm(FormId::Connect, std::make_unique<TConnect>());
        InstallForm(FormId::Preference, std::make_unique<TPreference>());
        InstallForm(FormId::RecordTable, std::make_unique<TRecordTable>());
        InstallForm(FormId::MultiPlayer, std::make_unique<TMultiPlayer>());
        InstallForm(FormId::DopInfo, std::make_unique<TDopInfo>());
        InstallForm(FormId::InternetGames, std::make_unique<TInternetGames>());
        InstallForm(FormId::InternetCreateGame, std::make_unique<TInternetCreateGame>());
        InstallForm(FormId::InternetGameInfo, std::make_unique<TInternetGameInfo>());
    } catch (...) {
        // Windows must not outlive the application object that a failed start-up leaves.
        DestroyForms();
        throw;
    }
}

void InstallForm(FormId id, std::unique_ptr<QWidget> form, std::function<void()> applyLanguage) {
    const auto index = static_cast<std::size_t>(id);
    // An empty form gets no routine, so a cleared slot keeps no routine aimed at a destroyed
    // window.
    languageRoutines[index] = form ? std::move(applyLanguage) : std::function<void()>();
    // The assignment destroys any window already in the slot, after its routine has been replaced.
    forms[index] = std::move(form);
}

void ApplyLanguageToForms() {
    ApplyQtTranslations();
    // Empty routines test false and are skipped; the league dialogs are not in the list.
    for (const FormId id : kLocalisedForms)
        if (const auto& routine = languageRoutines[static_cast<std::size_t>(id)]) routine();
    // After the title screen, which names the language's help.
    ApplyLanguageToHelp();
}

void DestroyForms() {
    // "i-- > 0" counts down without wrapping the unsigned index: with 16 slots it visits 15 to 0,
    // so later windows, which may use earlier ones, go first.
    for (std::size_t i = forms.size(); i-- > 0;) {
        // The routine goes before its window so it can never reach a destroyed one.
        languageRoutines[i] = nullptr;
        forms[i].reset();
    }
}

}  // namespace mv
