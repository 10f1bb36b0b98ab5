/*
 * Tests the new-game window TStart: its layout, texts, sliders and buttons, and how it hands a
 * game to the host. Most tests build the window through MakeStart on the program's own settings
 * file, then drive its controls as a player would. They check the global game state
 * (DifficultyLevel, StateCount, MapSize, Map) and which controls and pages show. Hosts derived
 * from HeadlessHost record each call and return canned territory answers, and the subclasses here
 * add what the real windows do around the game loop. Modal runs are driven by zero-delay timers
 * queued before the blocking call, with a 20-second guard timer that ends the dialog if a test
 * stalls.
 */
#include "ui/windows/start_form.h"

#include <QTimer>

#include "../forms_fixture.h"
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
#include "ui/windows/title_form.h"
#include "widgets/picture_fragments.h"

namespace mv::test {
namespace {

// The settings file in the program's folder; MakeStart builds the language from it.
std::string ProgramIni() { return ProgramFolder() + "/marvolt.INI"; }

// The page whose controls lie in front at the window's centre.
QWidget* FrontPage(TStart& start) {
    // childAt returns the topmost widget under the window's centre, (320, 240) of a 640×480
    // window. Climbing its parents finds the page that owns it, so a page hidden behind the other
    // is never returned. The result is null when the centre lies on neither page.
    for (QWidget* w = start.childAt(320, 240); w; w = w->parentWidget())
        if (w == start.OptionsPage || w == start.WaitPage) return w;
    return nullptr;
}

// The wait page follows the game as under the real windows; everything else is headless.
class WaitScreenHost : public HeadlessHost {
public:
    // The base host records the call before the window switches pages. The flag is sampled while
    // the game runs, because by the time the test reads it the loop has ended and the options page
    // is back in front.
    void BeginGameLoop() override {
        HeadlessHost::BeginGameLoop();
        StartForm()->BeginGameLoop();
        waitPageInFront = FrontPage(*StartForm()) == StartForm()->WaitPage;
    }
    // Mirrors BeginGameLoop, so the window restores its options page and closes just as it would
    // under the real windows.
    void EndGameLoop() override {
        HeadlessHost::EndGameLoop();
        StartForm()->EndGameLoop();
    }
    bool waitPageInFront = false;
};

class StartTest : public FormsTest {
protected:
    // The window on the program's own settings file, as the program makes it.
    TStart& MakeStart() {
        // The language and the icon list must exist before the window is made, so that it can take
        // its texts and button glyphs from them. The icon list reads the "Icons" section of the
        // language's own file.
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
    // mapTo adds up the offsets of every parent, so controls nested in panels are compared in the
    // window's coordinates; the size needs no mapping.
    return {control.mapTo(&start, QPoint(0, 0)), control.size()};
}

// What the player sees of each page: every control under its own name, whole inside the
// window and over no other of its page; a shadow behind each raised panel, a frame around
// the preview, and the four buttons in two rows and two columns. Labels, sized by their
// texts and so by the fonts, are left out; the window-texts test sees their texts whole.
TEST_F(StartTest, EachPagesControlsLieWholeInTheWindowAndApart) {
    TStart& start = MakeStart();
    // The checks below and FrontPage's centre point assume this size, so the test stops here if it
    // differs.
    ASSERT_EQ(start.size(), QSize(640, 480));
    struct Named {
        QWidget* control;
        const char* name;
    };
    // The options page and then the wait page. Each name is the object name the control must
    // carry, so renaming a control's objectName fails the findChild check.
    const std::vector<Named> pages[] = {
        {{start.RadioGroupDiffLevel, "RadioGroupDiffLevel"},
         {start.Intro, "SecretPanel1"},
         {start.MapSidePanel, "Panel2"},
         {start.StatesPanel, "Panel1"},
         {start.HumansEdit, "MvSpinEdit1"},
         {start.Preview, "Image1"},
         {start.NewMapButton, "MvSpeedButton1"},
         {start.ChooseTerritoriesButton, "MvSpeedButton2"},
         {start.ExitButton, "SpeedButton3"},
         {start.HelpButton, "SpeedButton4"}},
        {{start.WaitTitle, "MvLabel1"},
         {start.ComputerMovesProgress, "ProgressBar2"},
         {start.BattlesProgress, "ProgressBar1"}},
    };
    // Each control is checked only against the ones listed before it on its page (j < i), so each
    // pair is compared once. Controls on different pages may overlap, since only one page is in
    // front at a time.
    for (const std::vector<Named>& page : pages)
        for (std::size_t i = 0; i < page.size(); ++i) {
            const Named& c = page[i];
            EXPECT_EQ(start.findChild<QWidget*>(c.name), c.control) << c.name;
            const QRect place = InWindow(start, *c.control);
            EXPECT_TRUE(start.rect().contains(place)) << c.name;
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(place.intersects(InWindow(start, *page[j].control))) << c.name << " over " << page[j].name;
        }
    // Both pages and both backgrounds must cover the window exactly.
    for (QWidget* filling : std::initializer_list<QWidget*>{start.OptionsPage, start.WaitPage, start.OptionsBackground,
                                                            start.WaitBackground})
        EXPECT_EQ(InWindow(start, *filling), start.rect()) << filling->objectName().toStdString();
    // Each shadow is its panel's rectangle moved 4 pixels right and 4 down.
    for (const auto& [shadow, panel] : {std::pair<QWidget*, QWidget*>{start.MapSideShadow, start.MapSidePanel},
                                        {start.StatesShadow, start.StatesPanel},
                                        {start.IntroShadow, start.Intro}})
        EXPECT_EQ(shadow->geometry(), panel->geometry().translated(4, 4)) << shadow->objectName().toStdString();
    // The preview is square, framed two pixels wide, and covers the map's placeholder.
    EXPECT_EQ(start.Preview->width(), start.Preview->height());
    // For example, a 300-pixel preview at (10, 10) needs a 304-pixel frame at (8, 8).
    EXPECT_EQ(start.PreviewFrame->geometry(), start.Preview->geometry().adjusted(-2, -2, 2, 2));
    // The caption sits exactly under the preview, so it shows in the preview's place until a map
    // is made.
    EXPECT_EQ(start.PreviewCaption->geometry(), start.Preview->geometry());
    EXPECT_EQ(start.NewMapButton->y(), start.ChooseTerritoriesButton->y());
    EXPECT_EQ(start.ExitButton->y(), start.HelpButton->y());
    EXPECT_EQ(start.NewMapButton->x(), start.ExitButton->x());
    EXPECT_EQ(start.ChooseTerritoriesButton->x(), start.HelpButton->x());
}

// The expected texts are those of the program's language file, not the built-in defaults checked
// in the next test.
TEST_F(StartTest, ControlsShowTheLanguagesTextsPicturesAndGlyphs) {
    TStart& start = MakeStart();
    EXPECT_EQ(start.windowTitle().toStdString(), "Новая игра");
    EXPECT_EQ(start.NewMapButton->Caption().toStdString(), "Генерация\nновой карты");
    EXPECT_EQ(start.HumansTitle->text().toStdString(), "Количество людей\nна карте:");
    EXPECT_EQ(start.RadioGroupDiffLevel->Items().join(",").toStdString(), "Тренировка,Нормальный,Эксперт");
    EXPECT_EQ(start.RadioGroupDiffLevel->ItemIndex(), 0);
    EXPECT_EQ(start.WaitTitle->Caption().toStdString(), "Пожалуйста подождите...");
    EXPECT_EQ(start.PreviewCaption->text().toStdString(), "Карта");
    EXPECT_EQ(start.Intro->Lines().size(), 18);
    // The intro scrolls only while the window is open modally, as the title test checks.
    EXPECT_FALSE(start.Intro->Active());
    // At least one tactic was read, in contrast with the missing-file test below.
    EXPECT_GE(TacticCount, 1);
    EXPECT_FALSE(start.WaitBackground->Empty());
    EXPECT_FALSE(start.OptionsBackground->Empty());
    const struct {
        TMvSpeedButton* button;
        int fragment;
    } glyphs[] = {
        {start.NewMapButton, 18}, {start.ChooseTerritoriesButton, 19}, {start.ExitButton, 20}, {start.HelpButton, 21}};
    for (const auto& g : glyphs) {
        // Each glyph must equal exactly the part of the icon sheet cut out by its fragment's
        // rectangle.
        const TRect cut = IconList->GetFragment(g.fragment).GetRect();
        EXPECT_EQ(g.button->Glyph().Image(), IconList->Sheet().copy(cut.Left, cut.Top, WidthOf(cut), HeightOf(cut)))
            << g.fragment;
    }
    // At design: sizes at their largest, one human, no map and no territory choice yet.
    EXPECT_EQ(start.StatesSlider->MinValue(), 2);
    EXPECT_EQ(start.StatesSlider->MaxValue(), 20);
    EXPECT_EQ(start.StatesSlider->Value(), 20);
    EXPECT_EQ(start.MapSideSlider->MinValue(), 50);
    EXPECT_EQ(start.MapSideSlider->MaxValue(), 100);
    EXPECT_EQ(start.MapSideSlider->Increment(), 5);
    EXPECT_EQ(start.MapSideSlider->Value(), 100);
    // Each min/max/value label mirrors its slider. At 20 states the game's size reads 100 %.
    for (const auto& [label, text] : {std::pair{start.StatesMin, "2"},
                                      {start.StatesMax, "20"},
                                      {start.StatesValue, "20"},
                                      {start.MapSideMin, "50"},
                                      {start.MapSideMax, "100"},
                                      {start.MapSideValue, "100"},
                                      {start.DifficultyPercent, "100 %"}})
        EXPECT_EQ(label->text().toStdString(), text) << label->objectName().toStdString();
    EXPECT_EQ(start.HumansEdit->AsInteger(), 1);
    // The number of humans can change only through the spin arrows, as the states test does with
    // UpClick.
    EXPECT_FALSE(start.HumansEdit->EditorEnabled());
    EXPECT_TRUE(start.ChooseTerritoriesButton->isHidden());
    EXPECT_TRUE(start.Preview->isHidden());
    EXPECT_EQ(FrontPage(start), start.OptionsPage);
}

TEST_F(StartTest, WithoutALanguageTheDefaultsShowAndAMissingTacticsFileIsReported) {
    // The host must be in scope before the window is built, because the constructor reports the
    // unreadable tactics file through it. No language is created here, so the built-in texts
    // appear.
    HeadlessHost host;
    const ScopedHost scope(host);
    TStart start;
    EXPECT_EQ(host.Texts(HostCall::Message),
              std::vector<std::string>{"У вас испорчен файл загрузки DIM.DAT\r\nФайл dim.dat не найден или не "
                                       "читается.\n\nThe file dim.dat is missing or unreadable."});
    EXPECT_EQ(start.ExitButton->Caption().toStdString(), "Выход");
    EXPECT_EQ(start.DifficultyTitle->text().toStdString(), "Сложность игры:");
    EXPECT_TRUE(start.OptionsBackground->Empty());
    EXPECT_TRUE(start.Intro->Lines().isEmpty());
    // SetItemIndex does not run the click handler, so ApplyDifficulty is called directly to
    // refresh the labels.
    start.RadioGroupDiffLevel->SetItemIndex(1);
    start.ApplyDifficulty();
    EXPECT_EQ(start.DifficultyDescription->text().toStdString(), "2");
    EXPECT_EQ(start.LabelDiffLevel->text().toStdString(), "Нормальная игра");
}

TEST_F(StartTest, DifficultyDecidesTheLevelAndWhetherTheMapSideMayChange) {
    TStart& start = MakeStart();
    // A side below 100 is set first, so the first step can show that the normal level keeps it.
    start.MapSideSlider->SetValue(60);
    const struct {
        int level;
        const char* name;
        int side;
        bool sideFree;
    } steps[] = {
        {1, "Нормальная игра", 60, true},
        {2, "Экспертная игра", 100, false},
        {0, "Тренировочная игра", 100, true},  // unlocked, the value stays
        {1, "Нормальная игра", 100, true},
    };
    for (const auto& s : steps) {
        // Before each choice, the territory button is shown and the new-map button hidden. That
        // way every step shows a level change resetting both, so a new map is needed.
        start.ChooseTerritoriesButton->show();
        start.NewMapButton->hide();
        ChooseLevel(start, s.level);
        EXPECT_EQ(DifficultyLevel, s.level);
        EXPECT_EQ(start.LabelDiffLevel->text().toStdString(), s.name);
        // The description is text 2009 + level (level 2 reads 2011), with CRLF turned into LF as
        // the label shows it.
        EXPECT_EQ(start.DifficultyDescription->text(),
                  QString::fromStdString(GetText(2009 + s.level, "")).replace("\r\n", "\n"));
        EXPECT_EQ(start.MapSideSlider->Value(), s.side) << s.level;
        EXPECT_EQ(start.MapSideValue->text(), QString::number(s.side));
        EXPECT_EQ(start.MapSideSlider->isEnabled(), s.sideFree) << s.level;
        EXPECT_TRUE(start.ChooseTerritoriesButton->isHidden()) << s.level;
        EXPECT_FALSE(start.NewMapButton->isHidden()) << s.level;
    }
}

TEST_F(StartTest, StatesSetTheGamesSizeAndBoundTheHumans) {
    TStart& start = MakeStart();
    // In these cases the size is five per cent per state: 20 gives 100 %, 2 gives 10 %, and 7
    // gives 35 %.
    for (const auto& [states, size] : {std::pair{20, "100 %"}, {2, "10 %"}, {7, "35 %"}}) {
        start.StatesSlider->SetValue(states);
        EXPECT_EQ(start.StatesValue->text(), QString::number(states));
        EXPECT_EQ(start.DifficultyPercent->text().toStdString(), size);
    }
    // Up to the number of states, no further.
    for (int i = 0; i < 10; ++i) start.HumansEdit->UpClick(nullptr);
    // Ten clicks from 1 would reach 11, but the count stops at the 7 states.
    EXPECT_EQ(start.HumansEdit->AsInteger(), 7);
    // Fewer states than humans: back to one human, and up to the new number again.
    start.StatesSlider->SetValue(3);
    EXPECT_EQ(start.HumansEdit->AsInteger(), 1);
    for (int i = 0; i < 10; ++i) start.HumansEdit->UpClick(nullptr);
    EXPECT_EQ(start.HumansEdit->AsInteger(), 3);
}

TEST_F(StartTest, AnyChangeOfStatesOrSideHidesTheTerritoryChoice) {
    TStart& start = MakeStart();
    const std::function<void()> changes[] = {
        [&] { start.StatesSlider->SetValue(10); },
        [&] { start.MapSideSlider->SetValue(70); },
        [&] { ChooseLevel(start, 1); },
    };
    for (const auto& change : changes) {
        // The button is shown again before each change, so every change is seen to hide it on its
        // own.
        start.ChooseTerritoriesButton->show();
        change();
        EXPECT_TRUE(start.ChooseTerritoriesButton->isHidden());
    }
}

TEST_F(StartTest, NewMapButtonMakesTheMapOfTheChosenSizesAndShowsItsPreview) {
    TStart& start = MakeStart();
    // In a local game the sliders decide the map. The network branch below shows they are ignored
    // there.
    GameType = kLocalGame;
    start.StatesSlider->SetValue(5);
    start.MapSideSlider->SetValue(50);
    // The click copies the slider values into StateCount and MapSize before building the map. The
    // map then waits for territories in year 1.
    start.NewMapButton->Click();
    EXPECT_EQ(StateCount, 5);
    EXPECT_EQ(MapSize, 50);
    ASSERT_NE(Map, nullptr);
    EXPECT_EQ(Map->Width, 50);
    EXPECT_EQ(Map->RegionCount, 5);
    EXPECT_TRUE(MapAwaitingTerritories);
    EXPECT_EQ(Year, 1);
    EXPECT_FALSE(start.Preview->isHidden());
    EXPECT_FALSE(start.NewMapButton->isHidden());
    EXPECT_FALSE(start.ChooseTerritoriesButton->isHidden());
    EXPECT_EQ(start.PreviewCaption->text().toStdString(), "Карта");
    // The whole map in the 300-pixel picture from (1, 1), framed on its top and left.
    const QImage& preview = start.Preview->Picture();
    // Pixel (0, 0) is the frame's colour, and the map starts at (1, 1). Pixel (298, 298) falls in
    // the last square, (49, 49).
    EXPECT_EQ(ToTColor(preview.pixel(0, 0)), 0x194F9Bu);
    EXPECT_EQ(ToTColor(preview.pixel(1, 1)), StateColors[Map->GetSquare(BytePoint(0, 0))]);
    EXPECT_EQ(ToTColor(preview.pixel(298, 298)), StateColors[Map->GetSquare(BytePoint(49, 49))]);

    // Under the network lobby the window's sizes and preview stay out of it.
    GameType = kNetServer;
    StateCount = 3;
    MapSize = 60;
    start.Preview->hide();
    start.ChooseTerritoriesButton->hide();
    start.NewMapButton->Click();
    EXPECT_EQ(Map->Width, 60);
    EXPECT_EQ(Map->RegionCount, 3);
    EXPECT_TRUE(start.Preview->isHidden());
    EXPECT_TRUE(start.ChooseTerritoriesButton->isHidden());
}

TEST_F(StartTest, ARejectedMapStartsNoGameAndNeedsANewMap) {
    HeadlessHost host;
    // The single canned answer rejects the map.
    host.territoryAnswers = {TerritoryChoice{true, 0, {}}};
    const ScopedHost scope(host);
    TStart& start = MakeStart();
    GameType = kLocalGame;
    start.StatesSlider->SetValue(4);
    start.NewMapButton->Click();
    // The host is asked once. Because the answer is a rejection, no game loop begins and the
    // window returns to needing a new map.
    start.ChooseTerritoriesButton->Click();
    EXPECT_EQ(host.Count(HostCall::TerritoryChoice), 1);
    EXPECT_EQ(host.Count(HostCall::BeginGameLoop), 0);
    EXPECT_TRUE(start.ChooseTerritoriesButton->isHidden());
    EXPECT_TRUE(start.Preview->isHidden());
    EXPECT_FALSE(start.NewMapButton->isHidden());
}

TEST_F(StartTest, TitleOpensTheWindowWhichPlaysTheGameOnItsWaitPageAndClosesAtItsEnd) {
    TempFolder folder;
    // A minimal settings file with one language, one intro line, dim.dat, scrolling help stored as
    // off, and an icon section.
    const std::string ini = folder.Write(
        "t.INI",
        "[Languages]\nCount=1\n0=Test\n[Test]\nFirstIDIntro0=9000\nCountIntro0=1\n9000=Hello\ndim.dat=dim.dat\n"
        "[Preferences]\nShowScrollHelp=0\n" +
            IconsSection(35));
    WaitScreenHost host;
    // Every human move answers Leave, so the game ends at its first human move, as the counts
    // below expect.
    host.defaultMove = MoveResult::Leave;
    const ScopedHost scope(host);
    InstallForm(FormId::TitleForm, std::make_unique<TTitleForm>(ini));
    InstallForm(FormId::Start, std::make_unique<TStart>());
    // The intro follows the preferences' box, not what the file last stored.
    InstallForm(FormId::Preference, std::make_unique<TPreference>());
    // The box is checked while the file says 0, so a running intro proves the window reads the
    // box.
    Preference()->ScrollingHelpCheck->setChecked(true);
    TTitleForm& title = *TitleForm();
    TStart& start = *StartForm();
    title.show();
    // The expert level set here must survive the opening, while the territory button left over
    // from an earlier map must be hidden by it.
    start.RadioGroupDiffLevel->SetItemIndex(2);
    start.ChooseTerritoriesButton->show();  // a map from an earlier visit

    bool modalWithTitleHidden = false;
    bool introRunning = false;
    bool territoryChoiceHidden = false;
    // This fires only once the window's modal loop is running, because NewGameButton's click
    // blocks in it. The lambda first samples the open window, then plays a whole game: new map,
    // territory choice, and the game loop under the host.
    QTimer::singleShot(0, &start, [&] {
        modalWithTitleHidden = start.isVisible() && start.isModal() && !title.isVisible();
        introRunning = start.Intro->Active();
        territoryChoiceHidden = start.ChooseTerritoriesButton->isHidden();
        start.StatesSlider->SetValue(3);
        start.NewMapButton->Click();
        start.ChooseTerritoriesButton->Click();
    });
    QTimer guard;
    // Ending with 99 rather than mrCancel makes a stalled run fail instead of hanging.
    guard.callOnTimeout([&] { start.done(99); });
    guard.start(20000);
    // Blocks until the start window closes after the game.
    title.NewGameButton->Click();

    EXPECT_TRUE(modalWithTitleHidden);
    EXPECT_TRUE(introRunning);
    EXPECT_TRUE(territoryChoiceHidden);
    EXPECT_EQ(DifficultyLevel, 2);
    EXPECT_EQ(host.Count(HostCall::HumanMove), 1);
    EXPECT_TRUE(host.waitPageInFront);
    EXPECT_EQ(host.Count(HostCall::EndGameLoop), 1);
    EXPECT_FALSE(start.isVisible());
    EXPECT_FALSE(start.Intro->Active());
    EXPECT_EQ(FrontPage(start), start.OptionsPage);
    EXPECT_TRUE(title.isVisible());
    // A game that ran to its end leaves the window with mrCancel.
    EXPECT_EQ(start.ModalResult(), mrCancel);
}

// The territory choice hides the new-game window when it shows, as each window of the game does.
class HandOverHost : public HeadlessHost {
public:
    // Hides the start window first, then answers from the canned list as the base host does.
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
    // The outer timer runs inside ShowModal's loop and gets the map rejected. The inner timer is
    // queued after that rejection, so it sees whether the window survived being hidden.
    QTimer::singleShot(0, &start, [&] {
        start.NewMapButton->Click();
        start.ChooseTerritoriesButton->Click();
        QTimer::singleShot(0, &start, [&] {
            openAfterRejection = start.isVisible() && start.InModalLoop();
            start.hide();  // and it still ends while hidden
            // Setting the result ends the modal loop even though the window is hidden.
            start.SetModalResult(mrOk);
        });
    });
    QTimer guard;
    guard.callOnTimeout([&] { start.done(99); });
    guard.start(20000);
    // The value set by the inner timer, not the guard's 99.
    EXPECT_EQ(start.ShowModal(), mrOk);
    EXPECT_TRUE(openAfterRejection);
    EXPECT_EQ(host.Count(HostCall::TerritoryChoice), 1);
    EXPECT_FALSE(start.isVisible());
}

TEST_F(StartTest, TheProgramsHostDrivesTheWaitPage) {
    TStart& start = MakeStart();
    GameType = kLocalGame;
    // The program's real host, which finds the start window through the form registry.
    TQtHost host;
    host.BeginGameLoop();
    EXPECT_EQ(FrontPage(start), start.WaitPage);

    // Showing the year also shows the window, because it was never opened here.
    host.ShowWaitYear(7);
    EXPECT_EQ(start.YearLabel->text().toStdString(), "Год: 7");
    EXPECT_TRUE(start.isVisible());

    const struct {
        ProgressBar bar;
        QProgressBar* control;
        int position, maximum, shown;
    } steps[] = {
        {ProgressBar::Computers, start.ComputerMovesProgress, 0, 5, 1},  // the start: the minimum
        {ProgressBar::Computers, start.ComputerMovesProgress, 5, 5, 5},
        {ProgressBar::Battles, start.BattlesProgress, 150, 201, 150},
    };
    // The battles bar is hidden first, so the last step shows that SetProgress reveals the bar it
    // sets.
    start.BattlesProgress->hide();
    for (const auto& s : steps) {
        host.SetProgress(s.bar, s.position, s.maximum);
        EXPECT_EQ(s.control->maximum(), s.maximum);
        EXPECT_EQ(s.control->value(), s.shown);
        EXPECT_TRUE(s.control->isVisible());
    }

    // Ending the loop brings the options page back to the front and hides the window.
    host.EndGameLoop();
    EXPECT_EQ(FrontPage(start), start.OptionsPage);
    EXPECT_FALSE(start.isVisible());
}

}  // namespace
}  // namespace mv::test
