// The main window's texts and glyphs in the current language.
#include <vector>

#include "support/text/language_file.h"
#include "ui/main/main_form.h"
#include "ui/window_placement.h"
#include "widgets/language_texts.h"
#include "widgets/picture_fragments.h"

namespace mv {

// Filled by ApplyLanguage from GetText with an empty fallback. Their sizes match kModeNameIds (4)
// and kColumnTitleIds (8), which the fill loops index in step with these arrays.
std::array<std::string, 4> ModeNames;
std::array<std::string, 8> ColumnTitles;
std::string DismissText;

namespace {

// Pairs a pointer to a TMain member with a language text id. ApplyLanguage reaches each control
// through this->*control, so a new caption needs only a table row.
template <typename Control>
struct Caption {
    Control* TMain::*control;
    int id;
};

const Caption<QLabel> kLabels[] = {
    {&TMain::MessagesHeading, 1506},
    {&TMain::BattleSummaryHeading, 1507},
    {&TMain::BattleListHeading, 1508},
    {&TMain::ChatPlayersHeading, 1584},
};
const Caption<TMvSpeedButton> kSpeedButtons[] = {
    {&TMain::SettingsButton, 1510},
    {&TMain::SaveButton, 1511},
    {&TMain::ShowGraph, 1572},
};
const Caption<TBitBtn> kButtonCaptions[] = {
    {&TMain::NextButton, 1586},
    {&TMain::ExitButton, 1587},
    {&TMain::PassButton, 1588},
    {&TMain::HelpButton, 1589},
};
// The same four buttons as kButtonCaptions, but these ids become their tooltips.
const Caption<TBitBtn> kButtonHints[] = {
    {&TMain::NextButton, 1501},
    {&TMain::ExitButton, 1502},
    {&TMain::PassButton, 1503},
    {&TMain::HelpButton, 1504},
};
// Tab captions by page index.
constexpr int kPageCaptions[] = {1505, 1513, 1545, 1564, 1574, 1583};

// The block number that Language->LoadIntro reads into the panel's lines.
struct Intro {
    TScrollTextPanel* TMain::*panel;
    int block;
};
const Intro kIntros[] = {{&TMain::EconomyHelp, 1}, {&TMain::ScienceHelp, 2}, {&TMain::CommandersHelp, 3}};

constexpr int kModeNameIds[] = {1169, 1175, 1171, 1172};
constexpr int kColumnTitleIds[] = {1157, 1158, 1163, 1161, 1159, 1160, 1162, 1156};

}  // namespace

void TMain::ApplyLanguage() {
    ApplySmallScreenRule(this);
    setWindowTitle(LanguageText(1500, "Марволт"));
    for (const auto& entry : kButtonHints) (this->*entry.control)->setToolTip(LanguageText(entry.id));
    for (const auto& entry : kButtonCaptions) (this->*entry.control)->setText(LanguageText(entry.id));
    // Indexes kPageCaptions by page, so Pages may hold at most its six entries.
    for (int page = 0; page < Pages->count(); ++page) Pages->setTabText(page, LanguageText(kPageCaptions[page]));
    for (const auto& entry : kLabels) (this->*entry.control)->setText(LanguageText(entry.id));
    for (const auto& entry : kSpeedButtons) (this->*entry.control)->SetCaption(LanguageText(entry.id));
    for (std::size_t i = 0; i < ModeNames.size(); ++i) ModeNames[i] = GetText(kModeNameIds[i], "");
    for (std::size_t i = 0; i < ColumnTitles.size(); ++i) ColumnTitles[i] = GetText(kColumnTitleIds[i], "");
    DismissText = GetText(1176, "");
    EconomyTab->ApplyLanguage();
    ScienceTab->ApplyLanguage();
    BordersTab->ApplyLanguage();
    CommandersTab->ApplyLanguage();
    // Without a language file, the three intro panels keep whatever lines they had.
    if (Language) {
        for (const Intro& intro : kIntros) {
            std::vector<std::string> lines;
            Language->LoadIntro(intro.block, lines);
            QStringList text;
            for (const std::string& line : lines) text.append(QString::fromStdString(line));
            (this->*intro.panel)->SetLines(text);
        }
    }
    ApplyLanguageFont(this);
}

void TMain::AssignGlyphs() {
    // Without an icon list no glyph is set, including the tabs' own glyphs below.
    if (!IconList) return;
    const struct {
        TBitmap& glyph;
        int icon;
    } glyphs[] = {
        {ShowGraph->Glyph(), 25},  {SaveButton->Glyph(), 17}, {SettingsButton->Glyph(), 10}, {NextButton->Glyph(), 14},
        {HelpButton->Glyph(), 15}, {PassButton->Glyph(), 16}, {ExitButton->Glyph(), 13},
    };
    // The rest, buy and take-all-off buttons (26, 27, 24) take theirs with their tabs.
    for (const auto& entry : glyphs) IconList->LoadBitmap(entry.glyph, entry.icon);
    BordersTab->AssignGlyphs();
    CommandersTab->AssignGlyphs();
}

}  // namespace mv
