#include "ui/form_registry.h"

#include "ui/dop_info.h"
#include "ui/main_form.h"
#include "ui/select_gos.h"
#include "ui/select_man.h"
#include "ui/select_player.h"
#include "ui/start_form.h"
#include "ui/title_form.h"

namespace mv {
namespace {

std::array<std::unique_ptr<QWidget>, kFormCount> forms;

std::unique_ptr<QWidget>& Slot(FormId id) { return forms[static_cast<std::size_t>(id)]; }

}  // namespace

QWidget* Form(FormId id) { return Slot(id).get(); }

TTitleForm* TitleForm() { return qobject_cast<TTitleForm*>(Form(FormId::TitleForm)); }

void CreateForms() {
    try {
        // The windows after the title screen join here, in their order, as they are built.
        InstallForm(FormId::TitleForm, std::make_unique<TTitleForm>());
        InstallForm(FormId::Start, std::make_unique<TStart>());
        InstallForm(FormId::SelectPlayer, std::make_unique<TSelectPlayer>());
        InstallForm(FormId::SelectGos, std::make_unique<TSelectGos>());
        InstallForm(FormId::Main, std::make_unique<TMain>());
        InstallForm(FormId::SelectMan, std::make_unique<TSelectMan>());
        InstallForm(FormId::DopInfo, std::make_unique<TDopInfo>());
    } catch (...) {
        // Windows must not outlive the application object that a failed start-up leaves.
        DestroyForms();
        throw;
    }
}

void InstallForm(FormId id, std::unique_ptr<QWidget> form) { Slot(id) = std::move(form); }

void DestroyForms() {
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) it->reset();
}

}  // namespace mv
