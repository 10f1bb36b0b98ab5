// The main window's texts and glyphs in the current language.
#include <vector>

#include "support/text/language_file.h"
#include "ui/main/main_form.h"
#include "ui/window_placement.h"
#include "widgets/picture_fragments.h"
#include "widgets/language_texts.h"

namespace mv {

std::array<std::string, 4> ModeNames;
std::array<std::string, 8> ColumnTitles;
std::string DismissText;

namespace {

template <typename Control>
struct Caption {
    Control* TMain::*control;
    int id;
};

const Caption<QLabel> kLabels[] = {
    {&TMain::Label91, 1506}, {&TMain::Label92, 1507}, {&TMain::Label101, 1508}, {&TMain::Label42, 1584},
};
const Caption<TMvSpeedButton> kSpeedButtons[] = {
    {&TMain::SpeedButton7, 1510}, {&TMain::SpeedButton3, 1511}, {&TMain::ShowGraph, 1572},
};
const Caption<TBitBtn> kButtonCaptions[] = {
    {&TMain::BitBtn1, 1586}, {&TMain::BitBtn2, 1587}, {&TMain::BitBtn3, 1588}, {&TMain::BitBtn4, 1589},
};
const Caption<TBitBtn> kButtonHints[] = {
    {&TMain::BitBtn1, 1501}, {&TMain::BitBtn2, 1502}, {&TMain::BitBtn3, 1503}, {&TMain::BitBtn4, 1504},
};
// Tab captions by page index.
constexpr int kPageCaptions[] = {1505, 1513, 1545, 1564, 1574, 1583};

struct Intro {
    TScrollTextPanel* TMain::*panel;
    int block;
};
const Intro kIntros[] = {{&TMain::SecretPanel2, 1}, {&TMain::SecretPanel3, 2}, {&TMain::SecretPanel1, 3}};

constexpr int kModeNameIds[] = {1169, 1175, 1171, 1172};
constexpr int kColumnTitleIds[] = {1157, 1158, 1163, 1161, 1159, 1160, 1162, 1156};

}  // namespace

void TMain::ApplyLanguage() {
    ApplySmallScreenRule(this);
    setWindowTitle(QString::fromStdString(GetText(1500, "Марволт")));
    for (const auto& entry : kButtonHints) (this->*entry.control)->setToolTip(LanguageText(entry.id));
    for (const auto& entry : kButtonCaptions) (this->*entry.control)->setText(LanguageText(entry.id));
    for (int page = 0; page < PageControl1->count(); ++page) PageControl1->setTabText(page, LanguageText(kPageCaptions[page]));
    for (const auto& entry : kLabels) (this->*entry.control)->setText(LanguageText(entry.id));
    for (const auto& entry : kSpeedButtons) (this->*entry.control)->SetCaption(LanguageText(entry.id));
    for (std::size_t i = 0; i < ModeNames.size(); ++i) ModeNames[i] = GetText(kModeNameIds[i], "");
    for (std::size_t i = 0; i < ColumnTitles.size(); ++i) ColumnTitles[i] = GetText(kColumnTitleIds[i], "");
    DismissText = GetText(1176, "");
    EconomyTab->ApplyLanguage();
    ScienceTab->ApplyLanguage();
    BordersTab->ApplyLanguage();
    CommandersTab->ApplyLanguage();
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
    if (!IconList) return;
    const struct {
        TBitmap& glyph;
        int icon;
    } glyphs[] = {
        {ShowGraph->Glyph(), 25},    {SpeedButton3->Glyph(), 17}, {SpeedButton7->Glyph(), 10},
        {BitBtn1->Glyph(), 14},      {BitBtn4->Glyph(), 15},      {BitBtn3->Glyph(), 16},
        {BitBtn2->Glyph(), 13},
    };
    // The rest, buy and take-all-off buttons (26, 27, 24) take theirs with their tabs.
    for (const auto& entry : glyphs) IconList->LoadBitmap(entry.glyph, entry.icon);
    BordersTab->AssignGlyphs();
    CommandersTab->AssignGlyphs();
}

}  // namespace mv
