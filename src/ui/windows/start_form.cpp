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
#include "widgets/picture_fragments.h"
#include "widgets/language_texts.h"

namespace mv {
namespace {

constexpr int kMinStates = 2;
constexpr int kMinSide = 50;
constexpr int kMaxSide = 100;
constexpr int kSideStep = 5;
constexpr int kLevels = 3;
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
constexpr std::array<Level, kLevels> kLevelTexts = {{
    {3502, "Тренировочная игра", 2006, "Тренировка", 2009, "1"},
    {3500, "Нормальная игра", 2007, "Нормальный", 2010, "2"},
    {3501, "Профессиональная игра", 2008, "Эксперт", 2011, "3"},
}};

void SetBackground(QWidget* control, TColor colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

template <typename Control>
Control* Make(QWidget* parent, const char* name, QRect geometry) {
    auto* control = new Control(parent);
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

QLabel* MakeLabel(QWidget* parent, const char* name, QPoint at, const QString& text = {}) {
    auto* label = Make<QLabel>(parent, name, QRect(at, QSize()));
    label->setText(text);
    label->adjustSize();
    return label;
}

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
    Panel5->lower();
    Panel4->raise();

    ApplyLanguage();
    AssignGlyphs();
    SetRange(MvSlider1, Label2, Label3, kMinStates, kMaxStates, 1);
    SetRange(MvSlider2, Label6, Label7, kMinSide, kMaxSide, kSideStep);
    Label4->setText(QString::number(MvSlider1->Value()));
    Label8->setText(QString::number(MvSlider2->Value()));
    MvSlider1->OnChange = [this](QObject* sender) { MvSlider1Change(sender); };
    MvSlider2->OnChange = [this](QObject* sender) { MvSlider2Change(sender); };
    MvSpinEdit1->OnChange = [this](QObject* sender) { MvSpinEdit1Change(sender); };
    RadioGroupDiffLevel->OnClick = [this](QObject* sender) { RadioGroupDiffLevelClick(sender); };
}

void TStart::CreateOptionsPage() {
    Panel4 = MakePanel(this, "Panel4", rect(), TBevelCut::bvNone);
    Image3 = Make<TImage>(Panel4, "Image3", QRect(0, 0, 640, 480));

    Shape21 = MakeShape(Panel4, "Shape21", QRect(9, 169, 152, 81), clBlack);
    Shape2 = MakeShape(Panel4, "Shape2", QRect(167, 169, 152, 81), clBlack);
    Shape3 = MakeShape(Panel4, "Shape3", QRect(338, 16, 300, 128), clBlack);

    RadioGroupDiffLevel = Make<TRadioGroup>(Panel4, "RadioGroupDiffLevel", QRect(5, 13, 320, 108));
    RadioGroupDiffLevel->setAutoFillBackground(true);
    RadioGroupDiffLevel->SetItems({QString(), QString(), QString()});
    RadioGroupDiffLevel->SetItemIndex(0);
    Panel3 = MakePanel(Panel4, "Panel3", QRect(5, 12, 320, 19), TBevelCut::bvNone);
    Panel3->SetColor(clNavy);
    LabelDiffLevel = Make<QLabel>(Panel3, "LabelDiffLevel", QRect(0, 0, 320, 19));
    LabelDiffLevel->setAlignment(Qt::AlignCenter);
    LabelDiffLevel->setFont(PixelFont(13, true));
    SetTextColour(LabelDiffLevel, clWhite);
    Panel6 = MakePanel(Panel4, "Panel6", QRect(116, 32, 205, 85), TBevelCut::bvLowered);
    Label16 = Make<QLabel>(Panel6, "Label16", QRect(4, 2, 197, 81));
    Label16->setWordWrap(true);
    Label16->setFont(PixelFont(11));
    Label16->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    SecretPanel1 = Make<TScrollTextPanel>(Panel4, "SecretPanel1", QRect(334, 12, 300, 128));
    SecretPanel1->SetBevelOuter(TBevelCut::bvRaised);
    SecretPanel1->SetBevelInner(TBevelCut::bvLowered);
    SecretPanel1->SetCycled(true);
    SecretPanel1->SetInterval(70);
    SecretPanel1->SetTextStyle(TBevelCut::bvLowered);
    SecretPanel1->SetAlignment(TAlignment::taLeftJustify);
    SecretPanel1->setFont(PixelFont(13));
    SecretPanel1->SetFontColor(clNavy);

    Panel2 = MakePanel(Panel4, "Panel2", QRect(5, 165, 152, 81), TBevelCut::bvRaised);
    MvSlider2 = MakeSliderPanel(Panel2, {&Label5, &Label6, &Label7, &Label8}, {"Label5", "Label6", "Label7", "Label8"},
                                "MvSlider2");
    Panel1 = MakePanel(Panel4, "Panel1", QRect(163, 165, 152, 81), TBevelCut::bvRaised);
    MvSlider1 = MakeSliderPanel(Panel1, {&Label1, &Label2, &Label3, &Label4}, {"Label1", "Label2", "Label3", "Label4"},
                                "MvSlider1");

    Label9 = MakeLabel(Panel4, "Label9", {26, 285});
    MvSpinEdit1 = Make<TMvSpinEdit>(Panel4, "MvSpinEdit1", QRect(142, 283, 65, 29));
    MvSpinEdit1->SetMinValue(1);
    MvSpinEdit1->SetMaxValue(2);
    MvSpinEdit1->SetValue(1);
    MvSpinEdit1->SetEditorEnabled(false);
    Label14 = MakeLabel(Panel4, "Label14", {209, 277});
    Label15 = MakeLabel(Panel4, "Label15", {233, 293}, "100 %");

    // The preview's frame, two pixels wide around it.
    Shape1 = MakeShape(Panel4, "Shape1", QRect(332, 162, kPreviewSide + 4, kPreviewSide + 4), clBlack);
    Label12 = Make<QLabel>(Panel4, "Label12", QRect(334, 164, kPreviewSide, kPreviewSide));
    SetBackground(Label12, clWhite);
    Label12->setAlignment(Qt::AlignCenter);
    Label12->setWordWrap(true);
    Label12->setFont(PixelFont(16, true));
    Image1 = Make<TImage>(Panel4, "Image1", QRect(334, 164, kPreviewSide, kPreviewSide));
    Image1->hide();

    CreateButtons();
}

void TStart::CreateButtons() {
    const struct {
        TMvSpeedButton* TStart::*field;
        const char* name;
        QRect geometry;
    } buttons[] = {
        {&TStart::MvSpeedButton1, "MvSpeedButton1", QRect(9, 348, 155, 48)},
        {&TStart::MvSpeedButton2, "MvSpeedButton2", QRect(172, 348, 155, 48)},
        {&TStart::SpeedButton3, "SpeedButton3", QRect(9, 408, 155, 49)},
        {&TStart::SpeedButton4, "SpeedButton4", QRect(172, 408, 155, 49)},
    };
    for (const auto& b : buttons) {
        auto* button = Make<TMvSpeedButton>(Panel4, b.name, b.geometry);
        button->SetLayout(TButtonLayout::blGlyphLeft);
        button->setFont(PixelFont(13, true));
        this->*b.field = button;
    }
    MvSpeedButton2->hide();
    MvSpeedButton1->OnClick = [this](QObject* sender) { MvSpeedButton1Click(sender); };
    MvSpeedButton2->OnClick = [this](QObject* sender) { MvSpeedButton2Click(sender); };
    SpeedButton3->OnClick = [this](QObject* sender) { SpeedButton3Click(sender); };
    SpeedButton4->OnClick = [](QObject*) { ShowHelpContext(HelpContext::kNewGame); };
}

void TStart::CreateWaitPage() {
    Panel5 = MakePanel(this, "Panel5", rect(), TBevelCut::bvNone);
    Image2 = Make<TImage>(Panel5, "Image2", Panel5->rect());
    MvLabel1 = Make<TMvLabel>(Panel5, "MvLabel1", QRect(124, 128, 421, 37));
    MvLabel1->SetAutoSize(false);
    MvLabel1->SetTransparent(true);
    MvLabel1->SetAlignment(TAlignment::taCenter);
    MvLabel1->setFont(PixelFont(24, true));
    SetTextColour(MvLabel1, clWhite);
    MvLabel1->SetShadowColor(clBlack);
    MvLabel1->SetShadowPos(TShadowPosition::spRightBottom);

    const auto bar = [this](const char* name, int top) {
        auto* progress = Make<QProgressBar>(Panel5, name, QRect(120, top, 441, 16));
        progress->setTextVisible(false);
        progress->setRange(1, 100);
        progress->setValue(1);
        return progress;
    };
    Label11 = MakeLabel(Panel5, "Label11", {120, 232});
    ProgressBar2 = bar("ProgressBar2", 256);
    Label10 = MakeLabel(Panel5, "Label10", {120, 288});
    ProgressBar1 = bar("ProgressBar1", 312);
    Label13 = MakeLabel(Panel5, "Label13", {288, 392});
    Label13->setFont(PixelFont(13, true));
}

void TStart::ApplyLanguage() {
    ApplySmallScreenRule(this);
    setWindowTitle(LanguageLines(2000, "Новая игра"));
    MvSpeedButton1->SetCaption(LanguageLines(2001, "Генерация\rновой карты"));
    MvSpeedButton2->SetCaption(LanguageLines(2002, "Выбор\rтерритории"));
    SpeedButton3->SetCaption(LanguageLines(2003, "Выход"));
    SpeedButton4->SetCaption(LanguageLines(2004, "Помощь"));
    Label12->setText(LanguageLines(2005, "Карта"));
    QStringList items;
    for (const Level& level : kLevelTexts) items << LanguageLines(level.itemId, level.item);
    RadioGroupDiffLevel->SetItems(items);
    for (int i = 0; i < kLevels; ++i)
        difficultyDescriptions_[static_cast<std::size_t>(i)] =
            LanguageLines(kLevelTexts[static_cast<std::size_t>(i)].descriptionId, kLevelTexts[static_cast<std::size_t>(i)].description);
    const struct {
        QLabel* label;
        int id;
        const char* text;
    } labels[] = {
        {Label5, 2012, "Размер территории"},      {Label1, 2013, "Количество государств"},
        {Label9, 2014, "Количество людей\rна карте:"}, {Label14, 2015, "Сложность игры:"},
        {Label11, 2017, "Ходят компьютерные игроки"}, {Label10, 2018, "Просчитываются сражения"},
    };
    for (const auto& l : labels) {
        l.label->setText(LanguageLines(l.id, l.text));
        l.label->adjustSize();
    }
    MvLabel1->SetCaption(LanguageLines(2016, "Пожалуйста подождите..."));
    StretchPicture(*Image2, LanguagePicture(kWaitBackgroundKey));
    std::vector<std::string> intro;
    if (Language) Language->LoadIntro(0, intro);
    QStringList lines;
    for (const std::string& line : intro) lines << QString::fromStdString(line);
    SecretPanel1->SetLines(lines);
    LoadTactics();
    StretchPicture(*Image3, LanguagePicture(kOptionsBackgroundKey));
    ApplyLanguageFont(this);
}

void TStart::AssignGlyphs() {
    if (!IconList) return;
    IconList->LoadBitmap(MvSpeedButton1->Glyph(), 18);
    IconList->LoadBitmap(MvSpeedButton2->Glyph(), 19);
    IconList->LoadBitmap(SpeedButton3->Glyph(), 20);
    IconList->LoadBitmap(SpeedButton4->Glyph(), 21);
}

void TStart::ApplyDifficulty() {
    int level = RadioGroupDiffLevel->ItemIndex();
    if (level < 0 || level >= kLevels) {
        level = 0;
        RadioGroupDiffLevel->SetItemIndex(0);
    }
    const Level& texts = kLevelTexts[static_cast<std::size_t>(level)];
    LabelDiffLevel->setText(LanguageLines(texts.nameId, texts.name));
    DifficultyLevel = static_cast<uint8_t>(level);
    // Professional games are always played on the largest map.
    if (level == 2) MvSlider2->SetValue(MvSlider2->MaxValue());
    MvSlider2->setEnabled(level != 2);
    Label16->setText(difficultyDescriptions_[static_cast<std::size_t>(level)]);
    MvSpeedButton1->show();
}

void TStart::PrepareShow() {
    Image1->hide();
    MvSpeedButton2->hide();
}

void TStart::showEvent(QShowEvent* event) {
    TModalForm::showEvent(event);
    // A window coming back from the task bar is no hand-over.
    if (!event->spontaneous()) HidePreviousForm();
}

void TStart::MvSlider1Change(QObject*) {
    const int states = MvSlider1->Value();
    Label4->setText(QString::number(states));
    Label15->setText(QString::number(states * 5) + " %");
    Label15->adjustSize();
    MvSpinEdit1->SetValue(1);
    MvSpeedButton2->hide();
}

void TStart::MvSlider2Change(QObject*) {
    Label8->setText(QString::number(MvSlider2->Value()));
    MvSpeedButton2->hide();
}

// Never more humans than states.
void TStart::MvSpinEdit1Change(QObject*) { MvSpinEdit1->SetMaxValue(MvSlider1->Value()); }

void TStart::RadioGroupDiffLevelClick(QObject*) {
    ApplyDifficulty();
    MvSpeedButton2->hide();
}

void TStart::MvSpeedButton1Click(QObject*) {
    if (GameType != kLocalGame) {
        // The lobby has set the sizes and shows the map itself.
        NewMap();
        return;
    }
    MvSpeedButton1->hide();
    MvSpeedButton2->hide();
    Image1->hide();
    const QString caption = Label12->text();
    Label12->setText(LanguageLines(3108, ""));
    Panel4->repaint();
    // A failed map leaves the window as it was, without a map to choose from.
    struct Restore {
        TStart* form;
        QString caption;
        ~Restore() {
            form->Label12->setText(caption);
            form->MvSpeedButton1->show();
        }
    } restore{this, caption};
    StateCount = static_cast<uint8_t>(MvSlider1->Value());
    MapSize = static_cast<uint8_t>(MvSlider2->Value());
    NewMap();
    DrawPreview();
    MvSpeedButton2->show();
}

void TStart::DrawPreview() {
    QImage& picture = Image1->Canvas();
    picture.fill(Qt::white);
    QPainter canvas(&picture);
    canvas.setFont(PixelFont(11));
    DrawMapPreview(canvas, Rect(1, 1, kPreviewSide, kPreviewSide));
    canvas.end();
    Image1->Changed();
    Image1->show();
}

void TStart::MvSpeedButton2Click(QObject*) {
    Image1->hide();
    const bool accepted = ChooseTerritories(MvSpinEdit1->AsInteger());
    show();
    MvSpeedButton2->hide();
    if (accepted) PlayGame();
}

void TStart::SpeedButton3Click(QObject*) { close(); }

void TStart::BeginGameLoop() { Panel5->raise(); }

void TStart::ShowWaitYear(int year) {
    Label13->setText(LanguageLines(2019, "Год:") + " " + QString::number(year));
    Label13->adjustSize();
    // In a local game each move's window hides this one; it comes back as the wait screen.
    if (GameType == kLocalGame && !isVisible()) show();
    Panel5->repaint();
}

void TStart::SetProgress(ProgressBar bar, int position, int maximum) {
    QProgressBar* progress = bar == ProgressBar::Computers ? ProgressBar2 : ProgressBar1;
    progress->setMaximum(std::max(progress->minimum(), maximum));
    progress->setValue(std::clamp(position, progress->minimum(), progress->maximum()));
    progress->show();
}

void TStart::EndGameLoop() {
    Panel4->raise();
    show();
    MoveFormsTo(this);
    close();
}

void TStart::done(int result) {
    SecretPanel1->SetActive(false);
    TModalForm::done(result);
}

}  // namespace mv
