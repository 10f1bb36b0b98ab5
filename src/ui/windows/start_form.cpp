/*
 * Builds the new-game window and, during play, its wait screen: two full-size panels stacked in
 * one window. On the options page the human sets difficulty, state count, map side and human
 * count. NewMapButtonClick stores the sizes, builds a map and draws a preview;
 * ChooseTerritoriesButtonClick then runs the territory choice and, if it is accepted, starts play.
 * While the game loop runs, BeginGameLoop raises the wait page, ShowWaitYear and SetProgress
 * update it, and EndGameLoop brings the options page back and closes. Changing the sizes or the
 * difficulty hides the territory button, so a choice always follows a map built from the current
 * settings.
 */
#include "ui/windows/start_form.h"

#include <QPainter>
#include <QShowEvent>
#include <algorithm>
#include <array>
#include <vector>

#include "engine/game_data.h"
#include "engine/game_loop.h"
#include "engine/new_game.h"
#include "engine/tactics.h"
#include "support/text/language_file.h"
#include "ui/control_look.h"
#include "ui/form_registry.h"
#include "ui/help_music/help_key.h"
#include "ui/help_music/help_viewer.h"
#include "ui/language_picture.h"
#include "ui/map_painting.h"
#include "ui/window_placement.h"
#include "widgets/language_texts.h"
#include "widgets/picture_fragments.h"

namespace mv {
namespace {

// The state slider runs from 2 to kMaxStates in steps of 1, and the map side slider from 50 to 100
// in steps of 5.
constexpr int kMinStates = 2;
constexpr int kMinSide = 50;
constexpr int kMaxSide = 100;
constexpr int kSideStep = 5;
constexpr int kLevels = 3;
// The preview is 300 pixels square, with a 304-pixel frame that leaves two pixels on each side.
constexpr int kPreviewSide = 300;
constexpr int kWaitBackgroundKey = 4;     // "Image4"
constexpr int kOptionsBackgroundKey = 5;  // "Image5"

// The texts of each difficulty level (training, normal, professional): its name, its item, its description.
struct Level {
    int nameId;
    const char* name;
    int itemId;
    const char* item;
    int descriptionId;
    const char* description;
};
// Indexed by the radio group's item index 0..2, which ApplyDifficulty also stores as
// DifficultyLevel.
constexpr std::array<Level, kLevels> kLevelTexts = {{
    {3502, "Тренировочная игра", 2006, "Тренировка", 2009, "1"},
    {3500, "Нормальная игра", 2007, "Нормальный", 2010, "2"},
    {3501, "Экспертная игра", 2008, "Эксперт", 2011, "3"},
}};

// Qt paints the Window role only with auto-fill switched on, so both steps are needed.
void SetBackground(QWidget* control, TColor colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

// Creates a control parented to `parent`, so Qt deletes it along with that parent, then names and
// places it.
template <typename Control>
Control* Make(QWidget* parent, const char* name, QRect geometry) {
    auto* control = new Control(parent);
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

// QRect(at, QSize()) is empty and only fixes the top-left corner; adjustSize then sizes the label
// to its text.
QLabel* MakeLabel(QWidget* parent, const char* name, QPoint at, const QString& text = {}) {
    auto* label = Make<QLabel>(parent, name, QRect(at, QSize()));
    label->setText(text);
    label->adjustSize();
    return label;
}

// Brush and pen share one colour, so the shape is a solid block. Here that is the black shadows
// behind the panels.
TShape* MakeShape(QWidget* parent, const char* name, QRect geometry, TColor colour) {
    auto* shape = Make<TShape>(parent, name, geometry);
    shape->SetBrushColor(colour);
    shape->SetPenColor(colour);
    return shape;
}

TCustomPanel* MakePanel(QWidget* parent, const char* name, QRect geometry, TBevelCut bevel) {
    auto* panel = Make<TCustomPanel>(parent, name, geometry);
    panel->SetBevelOuter(bevel);
    return panel;
}

// The caption of a slider panel, its slider and the minimum, maximum and value under it.
TMvSlider* MakeSliderPanel(TCustomPanel* panel, std::array<QLabel**, 4> labels, std::array<const char*, 4> names,
                           const char* sliderName) {
    *labels[0] = MakeLabel(panel, names[0], {6, 4});
    // Fills the four label slots in the order caption, minimum, maximum, value. The maximum is
    // right-aligned at the panel's right edge, and the value is centred between the two.
    auto* slider = Make<TMvSlider>(panel, sliderName, QRect(4, 22, 144, 34));
    slider->SetOptions(TSliderOption::soShowPoints);
    *labels[1] = MakeLabel(panel, names[1], {8, 60});
    *labels[2] = Make<QLabel>(panel, names[2], QRect(100, 60, 44, 16));
    (*labels[2])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    *labels[3] = Make<QLabel>(panel, names[3], QRect(52, 58, 48, 18));
    (*labels[3])->setAlignment(Qt::AlignCenter);
    (*labels[3])->setFont(PixelFont(13, true));
    return slider;
}

// Sets the bounds and the step and starts the slider at its maximum. Only the minimum label is
// resized. The maximum label keeps its fixed, right-aligned geometry, so its right edge stays put
// whatever the number's width.
void SetRange(TMvSlider* slider, QLabel* minLabel, QLabel* maxLabel, int minimum, int maximum, int step) {
    slider->SetMinValue(minimum);
    slider->SetMaxValue(maximum);
    slider->SetIncrement(step);
    slider->SetValue(maximum);
    minLabel->setText(QString::number(minimum));
    minLabel->adjustSize();
    maxLabel->setText(QString::number(maximum));
}

}  // namespace

TStart* StartForm() { return qobject_cast<TStart*>(Form(FormId::Start)); }

TStart::TStart(QWidget* parent) : TModalForm(parent) {
    setObjectName("Start");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(640, 480);
    SetBackground(this, clSilver);
    setFont(PixelFont(13));
    CreateOptionsPage();
    CreateWaitPage();
    // The wait page first, so that the options page lies in front.
    WaitPage->lower();
    OptionsPage->raise();

    ApplyLanguage();
    AssignGlyphs();
    // The ranges are set after the change handlers' targets exist but before the handlers are
    // connected. That is why the value labels are filled by hand here: the states label starts at
    // kMaxStates and the map side at 100.
    SetRange(StatesSlider, StatesMin, StatesMax, kMinStates, kMaxStates, 1);
    SetRange(MapSideSlider, MapSideMin, MapSideMax, kMinSide, kMaxSide, kSideStep);
    StatesValue->setText(QString::number(StatesSlider->Value()));
    MapSideValue->setText(QString::number(MapSideSlider->Value()));
    StatesSlider->OnChange = [this](QObject* sender) { StatesSliderChange(sender); };
    MapSideSlider->OnChange = [this](QObject* sender) { MapSideSliderChange(sender); };
    HumansEdit->OnChange = [this](QObject* sender) { HumansEditChange(sender); };
    RadioGroupDiffLevel->OnClick = [this](QObject* sender) { RadioGroupDiffLevelClick(sender); };
}

void TStart::CreateOptionsPage() {
    // The panel spans the whole window, which setFixedSize has already made 640 by 480.
    OptionsPage = MakePanel(this, "Panel4", rect(), TBevelCut::bvNone);
    OptionsBackground = Make<TImage>(OptionsPage, "Image3", QRect(0, 0, 640, 480));

    // Each shadow lies 4 pixels right and down from its panel: the map side panel is at (5,165)
    // and its shadow at (9,169).
    MapSideShadow = MakeShape(OptionsPage, "Shape21", QRect(9, 169, 152, 81), clBlack);
    StatesShadow = MakeShape(OptionsPage, "Shape2", QRect(167, 169, 152, 81), clBlack);
    IntroShadow = MakeShape(OptionsPage, "Shape3", QRect(338, 16, 300, 128), clBlack);

    RadioGroupDiffLevel = Make<TRadioGroup>(OptionsPage, "RadioGroupDiffLevel", QRect(5, 13, 320, 108));
    RadioGroupDiffLevel->setAutoFillBackground(true);
    // Three empty items let index 0 be checked before ApplyLanguage supplies the real texts.
    RadioGroupDiffLevel->SetItems({QString(), QString(), QString()});
    RadioGroupDiffLevel->SetItemIndex(0);
    // The navy title bar covers the top 19 pixels of the radio group.
    DifficultyTitleBar = MakePanel(OptionsPage, "Panel3", QRect(5, 12, 320, 19), TBevelCut::bvNone);
    DifficultyTitleBar->SetColor(clNavy);
    LabelDiffLevel = Make<QLabel>(DifficultyTitleBar, "LabelDiffLevel", QRect(0, 0, 320, 19));
    LabelDiffLevel->setAlignment(Qt::AlignCenter);
    LabelDiffLevel->setFont(PixelFont(13, true));
    SetTextColour(LabelDiffLevel, clWhite);
    DifficultyDescriptionPanel = MakePanel(OptionsPage, "Panel6", QRect(116, 32, 205, 85), TBevelCut::bvLowered);
    DifficultyDescription = Make<QLabel>(DifficultyDescriptionPanel, "Label16", QRect(4, 2, 197, 81));
    DifficultyDescription->setWordWrap(true);
    DifficultyDescription->setFont(PixelFont(11));
    DifficultyDescription->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    Intro = Make<TScrollTextPanel>(OptionsPage, "SecretPanel1", QRect(334, 12, 300, 128));
    Intro->SetBevelOuter(TBevelCut::bvRaised);
    Intro->SetBevelInner(TBevelCut::bvLowered);
    Intro->SetCycled(true);
    Intro->SetInterval(70);
    Intro->SetTextStyle(TBevelCut::bvLowered);
    Intro->SetAlignment(TAlignment::taLeftJustify);
    Intro->setFont(PixelFont(13));
    Intro->SetFontColor(clNavy);

    MapSidePanel = MakePanel(OptionsPage, "Panel2", QRect(5, 165, 152, 81), TBevelCut::bvRaised);
    MapSideSlider = MakeSliderPanel(MapSidePanel, {&MapSideTitle, &MapSideMin, &MapSideMax, &MapSideValue},
                                    {"Label5", "Label6", "Label7", "Label8"}, "MvSlider2");
    StatesPanel = MakePanel(OptionsPage, "Panel1", QRect(163, 165, 152, 81), TBevelCut::bvRaised);
    StatesSlider = MakeSliderPanel(StatesPanel, {&StatesTitle, &StatesMin, &StatesMax, &StatesValue},
                                   {"Label1", "Label2", "Label3", "Label4"}, "MvSlider1");

    HumansTitle = MakeLabel(OptionsPage, "Label9", {26, 285});
    // The human count starts at 1..2 and can only be changed with the arrows. HumansEditChange
    // raises the maximum to the current state count.
    HumansEdit = Make<TMvSpinEdit>(OptionsPage, "MvSpinEdit1", QRect(142, 283, 65, 29));
    HumansEdit->SetMinValue(1);
    HumansEdit->SetMaxValue(2);
    HumansEdit->SetValue(1);
    HumansEdit->SetEditorEnabled(false);
    DifficultyTitle = MakeLabel(OptionsPage, "Label14", {209, 277});
    DifficultyPercent = MakeLabel(OptionsPage, "Label15", {233, 293}, "100 %");

    // The preview's frame, two pixels wide around it.
    PreviewFrame = MakeShape(OptionsPage, "Shape1", QRect(332, 162, kPreviewSide + 4, kPreviewSide + 4), clBlack);
    PreviewCaption = Make<QLabel>(OptionsPage, "Label12", QRect(334, 164, kPreviewSide, kPreviewSide));
    SetBackground(PreviewCaption, clWhite);
    PreviewCaption->setAlignment(Qt::AlignCenter);
    PreviewCaption->setWordWrap(true);
    PreviewCaption->setFont(PixelFont(16, true));
    // The preview is created after its caption in the same rectangle, so it covers the caption
    // while shown; hidden, it lets the caption show through.
    Preview = Make<TImage>(OptionsPage, "Image1", QRect(334, 164, kPreviewSide, kPreviewSide));
    Preview->hide();

    CreateButtons();
}

void TStart::CreateButtons() {
    // A pointer-to-member table gives the four buttons the same setup, and each one lands in its
    // own TStart field.
    const struct {
        TMvSpeedButton* TStart::*field;
        const char* name;
        QRect geometry;
    } buttons[] = {
        {&TStart::NewMapButton, "MvSpeedButton1", QRect(9, 348, 155, 48)},
        {&TStart::ChooseTerritoriesButton, "MvSpeedButton2", QRect(172, 348, 155, 48)},
        {&TStart::ExitButton, "SpeedButton3", QRect(9, 408, 155, 49)},
        {&TStart::HelpButton, "SpeedButton4", QRect(172, 408, 155, 49)},
    };
    for (const auto& b : buttons) {
        auto* button = Make<TMvSpeedButton>(OptionsPage, b.name, b.geometry);
        button->SetLayout(TButtonLayout::blGlyphLeft);
        button->setFont(PixelFont(13, true));
        this->*b.field = button;
    }
    // The territory button stays hidden until a map has been built.
    ChooseTerritoriesButton->hide();
    NewMapButton->OnClick = [this](QObject* sender) { NewMapButtonClick(sender); };
    ChooseTerritoriesButton->OnClick = [this](QObject* sender) { ChooseTerritoriesButtonClick(sender); };
    ExitButton->OnClick = [this](QObject* sender) { ExitButtonClick(sender); };
    HelpButton->OnClick = [](QObject*) { ShowHelpContext(HelpContext::kNewGame); };
}

void TStart::CreateWaitPage() {
    WaitPage = MakePanel(this, "Panel5", rect(), TBevelCut::bvNone);
    WaitBackground = Make<TImage>(WaitPage, "Image2", WaitPage->rect());
    WaitTitle = Make<TMvLabel>(WaitPage, "MvLabel1", QRect(124, 128, 421, 37));
    WaitTitle->SetAutoSize(false);
    WaitTitle->SetTransparent(true);
    WaitTitle->SetAlignment(TAlignment::taCenter);
    WaitTitle->setFont(PixelFont(24, true));
    SetTextColour(WaitTitle, clWhite);
    WaitTitle->SetShadowColor(clBlack);
    WaitTitle->SetShadowPos(TShadowPosition::spRightBottom);

    const auto bar = [this](const char* name, int top) {
        // Range 1..100 starting at 1. SetProgress later changes the maximum to each phase's size.
        auto* progress = Make<QProgressBar>(WaitPage, name, QRect(120, top, 441, 16));
        progress->setTextVisible(false);
        progress->setRange(1, 100);
        progress->setValue(1);
        return progress;
    };
    ComputerMovesTitle = MakeLabel(WaitPage, "Label11", {120, 232});
    ComputerMovesProgress = bar("ProgressBar2", 256);
    BattlesTitle = MakeLabel(WaitPage, "Label10", {120, 288});
    BattlesProgress = bar("ProgressBar1", 312);
    YearLabel = MakeLabel(WaitPage, "Label13", {288, 392});
    YearLabel->setFont(PixelFont(13, true));
}

void TStart::ApplyLanguage() {
    ApplySmallScreenRule(this);
    setWindowTitle(LanguageLines(2000, "Новая игра"));
    NewMapButton->SetCaption(LanguageLines(2001, "Генерация\rновой карты"));
    ChooseTerritoriesButton->SetCaption(LanguageLines(2002, "Выбор\rтерритории"));
    ExitButton->SetCaption(LanguageLines(2003, "Выход"));
    HelpButton->SetCaption(LanguageLines(2004, "Помощь"));
    PreviewCaption->setText(LanguageLines(2005, "Карта"));
    QStringList items;
    for (const Level& level : kLevelTexts) items << LanguageLines(level.itemId, level.item);
    RadioGroupDiffLevel->SetItems(items);
    // The descriptions are kept so ApplyDifficulty can show them without reading the language
    // again.
    for (int i = 0; i < kLevels; ++i)
        difficultyDescriptions_[static_cast<std::size_t>(i)] =
            LanguageLines(kLevelTexts[static_cast<std::size_t>(i)].descriptionId,
                          kLevelTexts[static_cast<std::size_t>(i)].description);
    const struct {
        QLabel* label;
        int id;
        const char* text;
    } labels[] = {
        {MapSideTitle, 2012, "Размер территории"},
        {StatesTitle, 2013, "Количество государств"},
        {HumansTitle, 2014, "Количество людей\rна карте:"},
        {DifficultyTitle, 2015, "Сложность игры:"},
        {ComputerMovesTitle, 2017, "Ходят компьютерные игроки"},
        {BattlesTitle, 2018, "Просчитываются сражения"},
    };
    for (const auto& l : labels) {
        l.label->setText(LanguageLines(l.id, l.text));
        l.label->adjustSize();
    }
    WaitTitle->SetCaption(LanguageLines(2016, "Пожалуйста подождите..."));
    StretchPicture(*WaitBackground, LanguagePicture(kWaitBackgroundKey));
    std::vector<std::string> intro;
    // With no language loaded, the intro has no lines.
    if (Language) Language->LoadIntro(0, intro);
    QStringList lines;
    for (const std::string& line : intro) lines << QString::fromStdString(line);
    Intro->SetLines(lines);
    LoadTactics();
    StretchPicture(*OptionsBackground, LanguagePicture(kOptionsBackgroundKey));
    ApplyLanguageFont(this);
}

void TStart::AssignGlyphs() {
    if (!IconList) return;
    // Icon indexes 18 to 21, in button order: new map, territories, exit, help.
    IconList->LoadBitmap(NewMapButton->Glyph(), 18);
    IconList->LoadBitmap(ChooseTerritoriesButton->Glyph(), 19);
    IconList->LoadBitmap(ExitButton->Glyph(), 20);
    IconList->LoadBitmap(HelpButton->Glyph(), 21);
}

void TStart::ApplyDifficulty() {
    int level = RadioGroupDiffLevel->ItemIndex();
    // An index outside 0..2, such as -1 with nothing checked, falls back to level 0 and checks
    // item 0 again.
    if (level < 0 || level >= kLevels) {
        level = 0;
        RadioGroupDiffLevel->SetItemIndex(0);
    }
    const Level& texts = kLevelTexts[static_cast<std::size_t>(level)];
    LabelDiffLevel->setText(LanguageLines(texts.nameId, texts.name));
    DifficultyLevel = static_cast<uint8_t>(level);
    // Professional games are always played on the largest map.
    if (level == 2) MapSideSlider->SetValue(MapSideSlider->MaxValue());
    // Levels 0 and 1 re-enable the slider but keep whatever value it holds, including a maximum
    // forced by level 2.
    MapSideSlider->setEnabled(level != 2);
    DifficultyDescription->setText(difficultyDescriptions_[static_cast<std::size_t>(level)]);
    NewMapButton->show();
}

// A fresh showing starts with no stale preview and no way to choose territories on an old map.
void TStart::PrepareShow() {
    Preview->hide();
    ChooseTerritoriesButton->hide();
}

void TStart::showEvent(QShowEvent* event) {
    TModalForm::showEvent(event);
    // A window coming back from the task bar is no hand-over.
    if (!event->spontaneous()) HidePreviousForm();
}

void TStart::StatesSliderChange(QObject*) {
    const int states = StatesSlider->Value();
    StatesValue->setText(QString::number(states));
    // Five percent per state: 8 states show "40 %".
    DifficultyPercent->setText(QString::number(states * 5) + " %");
    DifficultyPercent->adjustSize();
    // The human count goes back to 1 on every change, which never exceeds the new state count,
    // since that is at least 2.
    HumansEdit->SetValue(1);
    ChooseTerritoriesButton->hide();
}

void TStart::MapSideSliderChange(QObject*) {
    MapSideValue->setText(QString::number(MapSideSlider->Value()));
    ChooseTerritoriesButton->hide();
}

// Never more humans than states.
void TStart::HumansEditChange(QObject*) { HumansEdit->SetMaxValue(StatesSlider->Value()); }

void TStart::RadioGroupDiffLevelClick(QObject*) {
    ApplyDifficulty();
    ChooseTerritoriesButton->hide();
}

void TStart::NewMapButtonClick(QObject*) {
    if (GameType != kLocalGame) {
        // The lobby has set the sizes and shows the map itself.
        NewMap();
        return;
    }
    NewMapButton->hide();
    ChooseTerritoriesButton->hide();
    Preview->hide();
    // The caption is saved before the waiting text replaces it. The repaint puts that text on
    // screen before NewMap runs.
    const QString caption = PreviewCaption->text();
    PreviewCaption->setText(LanguageLines(3108, ""));
    OptionsPage->repaint();
    // A failed map leaves the window as it was, without a map to choose from.
    struct Restore {
        TStart* form;
        QString caption;
        ~Restore() {
            form->PreviewCaption->setText(caption);
            form->NewMapButton->show();
        }
    } restore{this, caption};
    // The sizes are set just before NewMap, in the same fields the lobby fills in a network game.
    StateCount = static_cast<uint8_t>(StatesSlider->Value());
    MapSize = static_cast<uint8_t>(MapSideSlider->Value());
    NewMap();
    DrawPreview();
    // Reached only when NewMap and DrawPreview both return, so the button always has a map behind
    // it.
    ChooseTerritoriesButton->show();
}

void TStart::DrawPreview() {
    QImage& picture = Preview->Canvas();
    // The image is cleared to white each time, so nothing of an earlier map remains. The painter
    // is ended before Changed, so all drawing is finished by then.
    picture.fill(Qt::white);
    QPainter canvas(&picture);
    canvas.setFont(PixelFont(11));
    DrawMapPreview(canvas, Rect(1, 1, kPreviewSide, kPreviewSide));
    canvas.end();
    Preview->Changed();
    Preview->show();
}

void TStart::ChooseTerritoriesButtonClick(QObject*) {
    Preview->hide();
    // The preview is hidden during the choice. Afterwards this window is shown again with the
    // territory button hidden, so the same map cannot be chosen a second time. PlayGame runs only
    // for an accepted choice.
    const bool accepted = ChooseTerritories(HumansEdit->AsInteger());
    show();
    ChooseTerritoriesButton->hide();
    if (accepted) PlayGame();
}

void TStart::ExitButtonClick(QObject*) { close(); }

// Raising the wait page puts it above the options page; CreateWaitPage had lowered it.
void TStart::BeginGameLoop() { WaitPage->raise(); }

void TStart::ShowWaitYear(int year) {
    // Shown as the language's year word, a space, then the number.
    YearLabel->setText(LanguageLines(2019, "Год:") + " " + QString::number(year));
    YearLabel->adjustSize();
    // In a local game each move's window hides this one; it comes back as the wait screen.
    if (GameType == kLocalGame && !isVisible()) show();
    WaitPage->repaint();
}

// The maximum is never allowed below the minimum of 1, so a maximum of 0 becomes 1. The position
// is clamped into the range: position 7 with maximum 5 shows 5.
void TStart::SetProgress(ProgressBar bar, int position, int maximum) {
    QProgressBar* progress = bar == ProgressBar::Computers ? ComputerMovesProgress : BattlesProgress;
    progress->setMaximum(std::max(progress->minimum(), maximum));
    progress->setValue(std::clamp(position, progress->minimum(), progress->maximum()));
    progress->show();
}

// Puts the options page back on top and shows the window, so MoveFormsTo is called with it
// visible, then closes it.
void TStart::EndGameLoop() {
    OptionsPage->raise();
    show();
    MoveFormsTo(this);
    close();
}

// The intro stops scrolling whenever the dialog finishes, whatever the result.
void TStart::done(int result) {
    Intro->SetActive(false);
    TModalForm::done(result);
}

}  // namespace mv
