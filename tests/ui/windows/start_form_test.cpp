#include <QTimer>

#include "../ui_test_app.h"
#include "engine/game_data.h"
#include "engine/headless_host.h"
#include "engine/map_squares.h"
#include "engine/new_game.h"
#include "engine/tactics.h"
#include "support/app_paths.h"
#include "support/text/language_file.h"
#include "ui/form_registry.h"
#include "ui/qt_host.h"
#include "ui/window_placement.h"
#include "ui/windows/preference_form.h"
#include "ui/windows/start_form.h"
#include "ui/windows/title_form.h"
#include "widgets/picture_fragments.h"

namespace mv::test {
namespace {

std::string ProgramIni() { return ProgramFolder() + "/marvolt.INI"; }

// The page whose controls lie in front at the window's centre.
QWidget* FrontPage(TStart& start) {
    for (QWidget* w = start.childAt(320, 240); w; w = w->parentWidget())
        if (w == start.Panel4 || w == start.Panel5) return w;
    return nullptr;
}

// The wait page follows the game as under the real windows; everything else is headless.
class WaitScreenHost : public HeadlessHost {
public:
    void BeginGameLoop() override {
        HeadlessHost::BeginGameLoop();
        StartForm()->BeginGameLoop();
        waitPageInFront = FrontPage(*StartForm()) == StartForm()->Panel5;
    }
    void EndGameLoop() override {
        HeadlessHost::EndGameLoop();
        StartForm()->EndGameLoop();
    }
    bool waitPageInFront = false;
};

class StartTest : public UiTest {
protected:
    void TearDown() override {
        AlignFormsTo(nullptr);
        DestroyForms();
        FreeLanguage();
        IconList.reset();
        ResetGameData();
    }
    // The window on the program's own settings file, as the program makes it.
    TStart& MakeStart() {
        CreateLanguage(ProgramIni());
        IconList = std::make_unique<TPictureFragmentList>(Language->FileName(), "Icons");
        InstallForm(FormId::Start, std::make_unique<TStart>());
        return *StartForm();
    }
    // As the player's click does.
    static void ChooseLevel(TStart& start, int level) { start.RadioGroupDiffLevel->Button(level)->click(); }
};

// A control's rectangle in the window's coordinates.
QRect InWindow(const TStart& start, const QWidget& control) {
    return {control.mapTo(&start, QPoint(0, 0)), control.size()};
}

// What the player sees of each page: every control under its own name, whole inside the
// window and over no other of its page; a shadow behind each raised panel, a frame around
// the preview, and the four buttons in two rows and two columns. Labels, sized by their
// texts and so by the fonts, are left out; the window-texts test sees their texts whole.
TEST_F(StartTest, EachPagesControlsLieWholeInTheWindowAndApart) {
    TStart& start = MakeStart();
    ASSERT_EQ(start.size(), QSize(640, 480));
    struct Named {
        QWidget* control;
        const char* name;
    };
    const std::vector<Named> pages[] = {
        {{start.RadioGroupDiffLevel, "RadioGroupDiffLevel"}, {start.SecretPanel1, "SecretPanel1"},
         {start.Panel2, "Panel2"}, {start.Panel1, "Panel1"}, {start.MvSpinEdit1, "MvSpinEdit1"},
         {start.Image1, "Image1"}, {start.MvSpeedButton1, "MvSpeedButton1"},
         {start.MvSpeedButton2, "MvSpeedButton2"}, {start.SpeedButton3, "SpeedButton3"},
         {start.SpeedButton4, "SpeedButton4"}},
        {{start.MvLabel1, "MvLabel1"}, {start.ProgressBar2, "ProgressBar2"}, {start.ProgressBar1, "ProgressBar1"}},
    };
    for (const std::vector<Named>& page : pages)
        for (std::size_t i = 0; i < page.size(); ++i) {
            const Named& c = page[i];
            EXPECT_EQ(start.findChild<QWidget*>(c.name), c.control) << c.name;
            const QRect place = InWindow(start, *c.control);
            EXPECT_TRUE(start.rect().contains(place)) << c.name;
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(place.intersects(InWindow(start, *page[j].control))) << c.name << " over " << page[j].name;
        }
    for (QWidget* filling : std::initializer_list<QWidget*>{start.Panel4, start.Panel5, start.Image3, start.Image2})
        EXPECT_EQ(InWindow(start, *filling), start.rect()) << filling->objectName().toStdString();
    for (const auto& [shadow, panel] : {std::pair<QWidget*, QWidget*>{start.Shape21, start.Panel2},
                                        {start.Shape2, start.Panel1},
                                        {start.Shape3, start.SecretPanel1}})
        EXPECT_EQ(shadow->geometry(), panel->geometry().translated(4, 4)) << shadow->objectName().toStdString();
    // The preview is square, framed two pixels wide, and covers the map's placeholder.
    EXPECT_EQ(start.Image1->width(), start.Image1->height());
    EXPECT_EQ(start.Shape1->geometry(), start.Image1->geometry().adjusted(-2, -2, 2, 2));
    EXPECT_EQ(start.Label12->geometry(), start.Image1->geometry());
    EXPECT_EQ(start.MvSpeedButton1->y(), start.MvSpeedButton2->y());
    EXPECT_EQ(start.SpeedButton3->y(), start.SpeedButton4->y());
    EXPECT_EQ(start.MvSpeedButton1->x(), start.SpeedButton3->x());
    EXPECT_EQ(start.MvSpeedButton2->x(), start.SpeedButton4->x());
}

TEST_F(StartTest, ControlsShowTheLanguagesTextsPicturesAndGlyphs) {
    TStart& start = MakeStart();
    EXPECT_EQ(start.windowTitle().toStdString(), "Новая игра");
    EXPECT_EQ(start.MvSpeedButton1->Caption().toStdString(), "Генерация\nновой карты");
    EXPECT_EQ(start.Label9->text().toStdString(), "Количество людей\nна карте:");
    EXPECT_EQ(start.RadioGroupDiffLevel->Items().join(",").toStdString(), "Тренировка,Нормальный,Эксперт");
    EXPECT_EQ(start.RadioGroupDiffLevel->ItemIndex(), 0);
    EXPECT_EQ(start.MvLabel1->Caption().toStdString(), "Пожалуйста подождите...");
    EXPECT_EQ(start.Label12->text().toStdString(), "Карта");
    EXPECT_EQ(start.SecretPanel1->Lines().size(), 18);
    EXPECT_FALSE(start.SecretPanel1->Active());
    EXPECT_GE(TacticCount, 1);
    EXPECT_FALSE(start.Image2->Empty());
    EXPECT_FALSE(start.Image3->Empty());
    const struct {
        TMvSpeedButton* button;
        int fragment;
    } glyphs[] = {{start.MvSpeedButton1, 18}, {start.MvSpeedButton2, 19}, {start.SpeedButton3, 20}, {start.SpeedButton4, 21}};
    for (const auto& g : glyphs) {
        const TRect cut = IconList->GetFragment(g.fragment).GetRect();
        EXPECT_EQ(g.button->Glyph().Image(), IconList->Sheet().copy(cut.Left, cut.Top, WidthOf(cut), HeightOf(cut)))
            << g.fragment;
    }
    // At design: sizes at their largest, one human, no map and no territory choice yet.
    EXPECT_EQ(start.MvSlider1->MinValue(), 2);
    EXPECT_EQ(start.MvSlider1->MaxValue(), 20);
    EXPECT_EQ(start.MvSlider1->Value(), 20);
    EXPECT_EQ(start.MvSlider2->MinValue(), 50);
    EXPECT_EQ(start.MvSlider2->MaxValue(), 100);
    EXPECT_EQ(start.MvSlider2->Increment(), 5);
    EXPECT_EQ(start.MvSlider2->Value(), 100);
    for (const auto& [label, text] : {std::pair{start.Label2, "2"}, {start.Label3, "20"}, {start.Label4, "20"},
                                      {start.Label6, "50"}, {start.Label7, "100"}, {start.Label8, "100"},
                                      {start.Label15, "100 %"}})
        EXPECT_EQ(label->text().toStdString(), text) << label->objectName().toStdString();
    EXPECT_EQ(start.MvSpinEdit1->AsInteger(), 1);
    EXPECT_FALSE(start.MvSpinEdit1->EditorEnabled());
    EXPECT_TRUE(start.MvSpeedButton2->isHidden());
    EXPECT_TRUE(start.Image1->isHidden());
    EXPECT_EQ(FrontPage(start), start.Panel4);
}

TEST_F(StartTest, WithoutALanguageTheDefaultsShowAndAMissingTacticsFileIsReported) {
    HeadlessHost host;
    const ScopedHost scope(host);
    TStart start;
    EXPECT_EQ(host.Texts(HostCall::Message),
              std::vector<std::string>{"У вас испорчен файл загрузки DIM.DAT\r\nФайл dim.dat не найден или не "
                                       "читается.\n\nThe file dim.dat is missing or unreadable."});
    EXPECT_EQ(start.SpeedButton3->Caption().toStdString(), "Выход");
    EXPECT_EQ(start.Label14->text().toStdString(), "Сложность игры:");
    EXPECT_TRUE(start.Image3->Empty());
    EXPECT_TRUE(start.SecretPanel1->Lines().isEmpty());
    start.RadioGroupDiffLevel->SetItemIndex(1);
    start.ApplyDifficulty();
    EXPECT_EQ(start.Label16->text().toStdString(), "2");
    EXPECT_EQ(start.LabelDiffLevel->text().toStdString(), "Нормальная игра");
}

TEST_F(StartTest, DifficultyDecidesTheLevelAndWhetherTheMapSideMayChange) {
    TStart& start = MakeStart();
    start.MvSlider2->SetValue(60);
    const struct {
        int level;
        const char* name;
        int side;
        bool sideFree;
    } steps[] = {
        {1, "Нормальная игра", 60, true},
        {2, "Профессиональная игра", 100, false},
        {0, "Тренировочная игра", 100, true},  // unlocked, the value stays
        {1, "Нормальная игра", 100, true},
    };
    for (const auto& s : steps) {
        start.MvSpeedButton2->show();
        start.MvSpeedButton1->hide();
        ChooseLevel(start, s.level);
        EXPECT_EQ(DifficultyLevel, s.level);
        EXPECT_EQ(start.LabelDiffLevel->text().toStdString(), s.name);
        EXPECT_EQ(start.Label16->text(), QString::fromStdString(GetText(2009 + s.level, "")).replace("\r\n", "\n"));
        EXPECT_EQ(start.MvSlider2->Value(), s.side) << s.level;
        EXPECT_EQ(start.Label8->text(), QString::number(s.side));
        EXPECT_EQ(start.MvSlider2->isEnabled(), s.sideFree) << s.level;
        EXPECT_TRUE(start.MvSpeedButton2->isHidden()) << s.level;
        EXPECT_FALSE(start.MvSpeedButton1->isHidden()) << s.level;
    }
}

TEST_F(StartTest, StatesSetTheGamesSizeAndBoundTheHumans) {
    TStart& start = MakeStart();
    for (const auto& [states, size] : {std::pair{20, "100 %"}, {2, "10 %"}, {7, "35 %"}}) {
        start.MvSlider1->SetValue(states);
        EXPECT_EQ(start.Label4->text(), QString::number(states));
        EXPECT_EQ(start.Label15->text().toStdString(), size);
    }
    // Up to the number of states, no further.
    for (int i = 0; i < 10; ++i) start.MvSpinEdit1->UpClick(nullptr);
    EXPECT_EQ(start.MvSpinEdit1->AsInteger(), 7);
    // Fewer states than humans: back to one human, and up to the new number again.
    start.MvSlider1->SetValue(3);
    EXPECT_EQ(start.MvSpinEdit1->AsInteger(), 1);
    for (int i = 0; i < 10; ++i) start.MvSpinEdit1->UpClick(nullptr);
    EXPECT_EQ(start.MvSpinEdit1->AsInteger(), 3);
}

TEST_F(StartTest, AnyChangeOfStatesOrSideHidesTheTerritoryChoice) {
    TStart& start = MakeStart();
    const std::function<void()> changes[] = {
        [&] { start.MvSlider1->SetValue(10); },
        [&] { start.MvSlider2->SetValue(70); },
        [&] { ChooseLevel(start, 1); },
    };
    for (const auto& change : changes) {
        start.MvSpeedButton2->show();
        change();
        EXPECT_TRUE(start.MvSpeedButton2->isHidden());
    }
}

TEST_F(StartTest, NewMapButtonMakesTheMapOfTheChosenSizesAndShowsItsPreview) {
    TStart& start = MakeStart();
    GameType = kLocalGame;
    start.MvSlider1->SetValue(5);
    start.MvSlider2->SetValue(50);
    start.MvSpeedButton1->Click();
    EXPECT_EQ(StateCount, 5);
    EXPECT_EQ(MapSize, 50);
    ASSERT_NE(Map, nullptr);
    EXPECT_EQ(Map->Width, 50);
    EXPECT_EQ(Map->RegionCount, 5);
    EXPECT_TRUE(MapAwaitingTerritories);
    EXPECT_EQ(Year, 1);
    EXPECT_FALSE(start.Image1->isHidden());
    EXPECT_FALSE(start.MvSpeedButton1->isHidden());
    EXPECT_FALSE(start.MvSpeedButton2->isHidden());
    EXPECT_EQ(start.Label12->text().toStdString(), "Карта");
    // The whole map in the 300-pixel picture from (1, 1), framed on its top and left.
    const QImage& preview = start.Image1->Picture();
    EXPECT_EQ(ToTColor(preview.pixel(0, 0)), 0x194F9Bu);
    EXPECT_EQ(ToTColor(preview.pixel(1, 1)), StateColors[Map->GetSquare(BytePoint(0, 0))]);
    EXPECT_EQ(ToTColor(preview.pixel(298, 298)), StateColors[Map->GetSquare(BytePoint(49, 49))]);

    // Under the network lobby the window's sizes and preview stay out of it.
    GameType = kNetServer;
    StateCount = 3;
    MapSize = 60;
    start.Image1->hide();
    start.MvSpeedButton2->hide();
    start.MvSpeedButton1->Click();
    EXPECT_EQ(Map->Width, 60);
    EXPECT_EQ(Map->RegionCount, 3);
    EXPECT_TRUE(start.Image1->isHidden());
    EXPECT_TRUE(start.MvSpeedButton2->isHidden());
}

TEST_F(StartTest, ARejectedMapStartsNoGameAndNeedsANewMap) {
    HeadlessHost host;
    host.territoryAnswers = {TerritoryChoice{true, 0, {}}};
    const ScopedHost scope(host);
    TStart& start = MakeStart();
    GameType = kLocalGame;
    start.MvSlider1->SetValue(4);
    start.MvSpeedButton1->Click();
    start.MvSpeedButton2->Click();
    EXPECT_EQ(host.Count(HostCall::TerritoryChoice), 1);
    EXPECT_EQ(host.Count(HostCall::BeginGameLoop), 0);
    EXPECT_TRUE(start.MvSpeedButton2->isHidden());
    EXPECT_TRUE(start.Image1->isHidden());
    EXPECT_FALSE(start.MvSpeedButton1->isHidden());
}

TEST_F(StartTest, TitleOpensTheWindowWhichPlaysTheGameOnItsWaitPageAndClosesAtItsEnd) {
    TempFolder folder;
    const std::string ini = folder.Write(
        "t.INI", "[Languages]\nCount=1\n0=Test\n[Test]\nFirstIDIntro0=9000\nCountIntro0=1\n9000=Hello\ndim.dat=dim.dat\n"
                 "[Preferences]\nShowScrollHelp=0\n" +
                     IconsSection(35));
    WaitScreenHost host;
    host.defaultMove = MoveResult::Leave;
    const ScopedHost scope(host);
    InstallForm(FormId::TitleForm, std::make_unique<TTitleForm>(ini));
    InstallForm(FormId::Start, std::make_unique<TStart>());
    // The intro follows the preferences' box, not what the file last stored.
    InstallForm(FormId::Preference, std::make_unique<TPreference>());
    Preference()->CheckBoxScroll->setChecked(true);
    TTitleForm& title = *TitleForm();
    TStart& start = *StartForm();
    title.show();
    start.RadioGroupDiffLevel->SetItemIndex(2);
    start.MvSpeedButton2->show();  // a map from an earlier visit

    bool modalWithTitleHidden = false;
    bool introRunning = false;
    bool territoryChoiceHidden = false;
    QTimer::singleShot(0, &start, [&] {
        modalWithTitleHidden = start.isVisible() && start.isModal() && !title.isVisible();
        introRunning = start.SecretPanel1->Active();
        territoryChoiceHidden = start.MvSpeedButton2->isHidden();
        start.MvSlider1->SetValue(3);
        start.MvSpeedButton1->Click();
        start.MvSpeedButton2->Click();
    });
    QTimer guard;
    guard.callOnTimeout([&] { start.done(99); });
    guard.start(20000);
    title.SpeedButton1->Click();

    EXPECT_TRUE(modalWithTitleHidden);
    EXPECT_TRUE(introRunning);
    EXPECT_TRUE(territoryChoiceHidden);
    EXPECT_EQ(DifficultyLevel, 2);
    EXPECT_EQ(host.Count(HostCall::HumanMove), 1);
    EXPECT_TRUE(host.waitPageInFront);
    EXPECT_EQ(host.Count(HostCall::EndGameLoop), 1);
    EXPECT_FALSE(start.isVisible());
    EXPECT_FALSE(start.SecretPanel1->Active());
    EXPECT_EQ(FrontPage(start), start.Panel4);
    EXPECT_TRUE(title.isVisible());
    EXPECT_EQ(start.ModalResult(), mrCancel);
}

// The territory choice hides the new-game window when it shows, as each window of the game does.
class HandOverHost : public HeadlessHost {
public:
    TerritoryChoice ChooseTerritory(int human, int suggestedName) override {
        StartForm()->hide();
        return HeadlessHost::ChooseTerritory(human, suggestedName);
    }
};

TEST_F(StartTest, WindowsOfTheGameHideItWithoutEndingIt) {
    HandOverHost host;
    host.territoryAnswers = {TerritoryChoice{true, 0, {}}};
    const ScopedHost scope(host);
    TStart& start = MakeStart();
    GameType = kLocalGame;
    bool openAfterRejection = false;
    QTimer::singleShot(0, &start, [&] {
        start.MvSpeedButton1->Click();
        start.MvSpeedButton2->Click();
        QTimer::singleShot(0, &start, [&] {
            openAfterRejection = start.isVisible() && start.InModalLoop();
            start.hide();  // and it still ends while hidden
            start.SetModalResult(mrOk);
        });
    });
    QTimer guard;
    guard.callOnTimeout([&] { start.done(99); });
    guard.start(20000);
    EXPECT_EQ(start.ShowModal(), mrOk);
    EXPECT_TRUE(openAfterRejection);
    EXPECT_EQ(host.Count(HostCall::TerritoryChoice), 1);
    EXPECT_FALSE(start.isVisible());
}

TEST_F(StartTest, TheProgramsHostDrivesTheWaitPage) {
    TStart& start = MakeStart();
    GameType = kLocalGame;
    TQtHost host;
    host.BeginGameLoop();
    EXPECT_EQ(FrontPage(start), start.Panel5);

    host.ShowWaitYear(7);
    EXPECT_EQ(start.Label13->text().toStdString(), "Год: 7");
    EXPECT_TRUE(start.isVisible());

    const struct {
        ProgressBar bar;
        QProgressBar* control;
        int position, maximum, shown;
    } steps[] = {
        {ProgressBar::Computers, start.ProgressBar2, 0, 5, 1},  // the start: the minimum
        {ProgressBar::Computers, start.ProgressBar2, 5, 5, 5},
        {ProgressBar::Battles, start.ProgressBar1, 150, 201, 150},
    };
    start.ProgressBar1->hide();
    for (const auto& s : steps) {
        host.SetProgress(s.bar, s.position, s.maximum);
        EXPECT_EQ(s.control->maximum(), s.maximum);
        EXPECT_EQ(s.control->value(), s.shown);
        EXPECT_TRUE(s.control->isVisible());
    }

    host.EndGameLoop();
    EXPECT_EQ(FrontPage(start), start.Panel4);
    EXPECT_FALSE(start.isVisible());
}

}  // namespace
}  // namespace mv::test
