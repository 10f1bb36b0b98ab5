// The economy and science tabs in the main window: their refresh buttons, and
// what their orders tell the window (Next allowed, the science tab due).
#include "ui/main/main_form.h"

namespace mv {

void TMain::CreateEconomyAndScienceTabs() {
    // Between the background and the scrolling help, which stays clickable above.
    EconomyTab = new TEconomyTab(EconomyPage);
    EconomyTab->stackUnder(EconomyHelp);
    EconomyTab->OnNextAllowed = [this] { NextButton->setEnabled(true); };
    EconomyTab->OnScientistsChanged = [] { ScienceTabStale = 1; };
    EconomyTab->OnRefreshed = [this] { ShowStatusResources(); };
    EconomyTab->AskQuestion = [this](const std::string& question) { return AskQuestion(question); };
    EconomyInfo->OnClick = [this](QObject*) { EconomyTab->Refresh(); };

    ScienceTab = new TScienceTab(SciencePage);
    ScienceTab->stackUnder(ScienceHelp);
    ScnInfo->OnClick = [this](QObject*) {
        ScienceTab->Refresh();
        ScienceTabStale = 0;
    };
}

}  // namespace mv
