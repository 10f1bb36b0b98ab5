/*
 * Checks the title window built from a settings file: where its nine menu buttons stand, with
 * their captions, glyphs and alignment, and how its texts, fonts and background pictures come from
 * the chosen language section. It also checks what the window tells when a language section is
 * missing or the settings cannot be written. Other cases press the game buttons and check the
 * globals GameType, InternetGame, DifficultyLevel and AutoPass that each click sets. They also
 * check that no game starts without a usable tactics file, that a loaded game is played with the
 * title hidden, and that Exit ends the message loop and frees Language and IconList. The headless
 * host answers the dialogs and counts their calls, and TitleTest's teardown clears AutoPass
 * because one case sets it before every click.
 */
#include "ui/windows/title_form.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <filesystem>

#include "../../engine/saved_game_fixture.h"
#include "../forms_fixture.h"
#include "../ui_test_app.h"
#include "engine/game_data.h"
#include "engine/headless_host.h"
#include "engine/saved_game.h"
#include "engine/tactics.h"
#include "support/app_paths.h"
#include "support/silent_abort.h"
#include "support/text/language_file.h"
#include "support/text/profile_file.h"
#include "ui/form_registry.h"
#include "ui/game_flags.h"
#include "ui/window_placement.h"
#include "widgets/picture_fragments.h"

namespace mv::test {
namespace {

// Settings file in the program folder; cases that need the program's own texts, icons and pictures
// build the title from it.
std::string ProgramIni() { return ProgramFolder() + "/marvolt.INI"; }

// Looks a button up among the title's children by object name; a missing one records a failure
// naming it, and the null pointer is still returned.
TMvSpeedButton* Button(TTitleForm& title, const char* name) {
    auto* button = title.findChild<TMvSpeedButton*>(name);
    EXPECT_NE(button, nullptr) << name;
    return button;
}

class TitleTest : public FormsTest {
protected:
    // AutoPass is a global that the game-button case sets before each click, so it is cleared here
    // to keep it from reaching the next case.
    void TearDown() override {
        FormsTest::TearDown();
        AutoPass = false;
    }
};

TEST_F(TitleTest, MenuButtonsStandInTheirPlacesWithTextsAndGlyphs) {
    TTitleForm title(ProgramIni());
    // Each row holds the object name, top edge, caption, fragment index in IconList and alignment;
    // tops step by 26 pixels from 220 to 428, while left 459, width 153 and height 25 are shared
    // by all nine buttons.
    const struct {
        const char* name;
        int top;
        const char* caption;
        int glyph;
        TAlignment alignment;
    } buttons[] = {
        {"MvSpeedButton2", 220, "Интернет игра", 5, TAlignment::taLeftJustify},
        {"MvSpeedButton6", 246, "Сетевая игра", 6, TAlignment::taLeftJustify},
        {"SpeedButton1", 272, "Новая игра", 7, TAlignment::taCenter},
        {"SpeedButton2", 298, "Загрузить игру", 8, TAlignment::taCenter},
        {"SpeedButton6", 324, "Зал славы", 9, TAlignment::taCenter},
        {"MvSpeedButton1", 350, "Настройки", 10, TAlignment::taLeftJustify},
        {"SpeedButton4", 376, "Помощь", 11, TAlignment::taCenter},
        {"SpeedButton5", 402, "Об авторах", 12, TAlignment::taCenter},
        {"SpeedButton3", 428, "Выход", 13, TAlignment::taCenter},
    };
    // Glyphs are compared with IconList's fragments, so the list must exist once the title is
    // built.
    ASSERT_NE(IconList, nullptr);
    for (const auto& b : buttons) {
        TMvSpeedButton* button = Button(title, b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->geometry(), QRect(459, b.top, 153, 25)) << b.name;
        EXPECT_EQ(button->Caption().toStdString(), b.caption);
        EXPECT_EQ(button->Alignment(), b.alignment) << b.name;
        EXPECT_TRUE(button->Flat() && button->Transparent()) << b.name;
        EXPECT_EQ(button->Layout(), TButtonLayout::blGlyphRight) << b.name;
        EXPECT_EQ(button->Margin(), 2) << b.name;
        // The expected glyph is the region of the icon sheet cut by fragment b.glyph's rectangle,
        // compared pixel for pixel with the button's image.
        const TRect cut = IconList->GetFragment(b.glyph).GetRect();
        EXPECT_EQ(button->Glyph().Image(), IconList->Sheet().copy(cut.Left, cut.Top, WidthOf(cut), HeightOf(cut)))
            << b.name;
        EXPECT_EQ(button->NumGlyphs(), 2) << b.name;
    }
    EXPECT_EQ(title.windowTitle().toStdString(), "Марволт");
    EXPECT_EQ(title.size(), QSize(640, 480));
    // Off a 640 x 480 screen: a border, centred.
    EXPECT_FALSE(title.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The window keeps its 640 x 480 size and sits centred on the primary screen's available area.
    EXPECT_EQ(title.geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    EXPECT_EQ(title.LabelGameVersion->text().toStdString(), "Версия 4.5f");
    EXPECT_EQ(title.LabelGameVersion->pos(), QPoint(11, 448));
    EXPECT_FALSE(title.Background->Empty());
    // Building the title also fills the global MarvoltBaseNames table; its first and twenty-second
    // entries are checked here.
    EXPECT_EQ(MarvoltBaseNames[0], "Аркон");
    EXPECT_EQ(MarvoltBaseNames[21], "Мстислав");
}

TEST_F(TitleTest, TextsComeFromTheLanguageWithDefaultsForMissingOnes) {
    TempFolder folder;
    // The section gives only some keys: 1002 for the new game caption, 1009 for the window title,
    // 1011 a version pattern with %s, and 1100 and 1110 for the first and eleventh base names;
    // every other text falls back to its built-in default.
    const std::string ini =
        folder.Write("t.INI",
                     "[Languages]\nCount=1\n0=Test\n[Test]\n1002=New game\n1009=Window\n1011=Build %s!\n1100=Stem\n"
                     "1110=Last\nFontName=Liberation Mono\n" +
                         IconsSection(14));
    TTitleForm title(ini);
    EXPECT_EQ(title.NewGameButton->Caption(), "New game");
    // No key is given for the exit caption, so it keeps its default.
    EXPECT_EQ(title.ExitButton->Caption().toStdString(), "Выход");
    EXPECT_EQ(title.windowTitle(), "Window");
    // The %s in key 1011 is replaced by the version, 4.5f.
    EXPECT_EQ(title.LabelGameVersion->text(), "Build 4.5f!");
    // Names 11 to 21 repeat names 0 to 10, so key 1100 fills entries 0 and 11; key 1101 is
    // missing, so entry 1 gets "?".
    for (std::size_t k = 0; k < 11; ++k) EXPECT_EQ(MarvoltBaseNames[k + 11], MarvoltBaseNames[k]) << k;
    EXPECT_EQ(MarvoltBaseNames[0], "Stem");
    EXPECT_EQ(MarvoltBaseNames[1], "?");
    EXPECT_EQ(MarvoltBaseNames[10], "Last");
    // No "Image" key: an empty background, and the window works.
    EXPECT_TRUE(title.Background->Empty());
    EXPECT_EQ(title.ExitButton->font().family(), "Liberation Mono");
    EXPECT_EQ(title.LabelGameVersion->font().pixelSize(), 19);
}

TEST_F(TitleTest, MissingLanguageSectionIsToldAndTheOtherLanguageSpeaks) {
    TempFolder folder;
    // Default=1 picks language "Gone", whose section does not exist; the window tells this in a
    // message box and speaks the other language, named in the box by its Title key.
    const std::string ini = folder.Write("t.INI",
                                         "[Languages]\nCount=2\nDefault=1\n0=Test\n1=Gone\n[Test]\nTitle=Testish\n"
                                         "1002=New game\n" +
                                             IconsSection(14));
    QString told;
    // Queues the answer for the next message box and keeps its text in told; it is set before the
    // constructor because the box appears while the title is built.
    AnswerNextMessageBox(QMessageBox::Ok, &told);
    TTitleForm title(ini);
    EXPECT_TRUE(told.contains(QString::fromStdString(ini + " has no language section [Gone]"))) << told.toStdString();
    EXPECT_TRUE(told.contains("«Testish»")) << told.toStdString();
    EXPECT_EQ(title.NewGameButton->Caption(), "New game");
}

// Root may write anywhere, so the settings file's lock is made a folder to refuse every write.
TEST_F(TitleTest, SettingsThatCannotBeKeptAreTold) {
    TempFolder folder;
    const std::string ini = folder.Write("t.INI", "[Languages]\nCount=2\n0=A\n1=B\n[A]\n[B]\n" + IconsSection(14));
    TTitleForm title(ini);
    // The folder is made after the title is built, so only the write caused by the language change
    // below meets it.
    std::filesystem::create_directories(ini + ".lock");
    QString told;
    AnswerNextMessageBox(QMessageBox::Ok, &told);
    // Changing the language saves the choice to the settings file; the failure text checked below
    // starts in Russian and also holds an English version.
    Language->SetLanguage(1);
    EXPECT_TRUE(told.startsWith(QString::fromStdString("Настройки не сохраняются: файл " + ini + " нельзя записать")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromStdString("Settings are not kept: the file " + ini))) << told.toStdString();
    // Puts in a reporter that shows nothing, so any later failed write to this file raises no box.
    SetWriteFailureReporter([](const std::string&) {});
}

TEST_F(TitleTest, BackgroundPicturesAreLaidOverEachOtherAndMissingOnesSkipped) {
    TempFolder folder;
    // A blue 640 x 480 base picture that the overlay is laid on.
    QImage base(640, 480, QImage::Format_RGB32);
    base.fill(Qt::blue);
    base.save(QString::fromStdString((folder.Path() / "base.png").string()));
    // A red square on the magenta key colour (the bottom-left pixel's).
    QImage overlay(4, 4, QImage::Format_RGB32);
    overlay.fill(Qt::magenta);
    overlay.setPixel(1, 1, qRgb(255, 0, 0));
    overlay.save(QString::fromStdString((folder.Path() / "overlay.png").string()));
    // Image3 names a file that is not a picture; it must be skipped without an error while the
    // first two are still laid.
    folder.Write("broken.png", "not a picture");
    const std::string dir = folder.Path().string() + "/";
    const std::string ini =
        folder.Write("t.INI", "[Languages]\nCount=1\n0=Test\n[Test]\nImage=" + dir + "base.png\nImage2=" + dir +
                                  "overlay.png\nImage3=" + dir + "broken.png\n" + IconsSection(14));
    TTitleForm title(ini);
    const QImage& picture = title.Background->Picture();
    // The overlay's top-left lands at 400,10: its red pixel 1,1 shows at 401,11, its magenta key
    // pixel at 400,10 lets the blue base show, and 520,90 lies outside the overlay.
    EXPECT_EQ(picture.pixel(401, 11), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(400, 10), qRgb(0, 0, 255));
    EXPECT_EQ(picture.pixel(520, 90), qRgb(0, 0, 255));
}

TEST_F(TitleTest, GameButtonsSetTheKindOfGameBeforeTheirWindows) {
    HeadlessHost host;  // the load dialog is cancelled
    const ScopedHost scope(host);
    TTitleForm title(ProgramIni());
    title.OpenSession = [](TCustomNetPlay&) { Abort(); };  // the wizard cancelled
    // Expected globals after each click: new and load set a local game and leave the difficulty at
    // 2, the network button sets difficulty 1 and no game type, and the internet button sets
    // InternetGame to 1.
    const struct {
        const char* name;
        uint8_t gameType, internetGame, difficulty;
    } cases[] = {
        {"SpeedButton1", kLocalGame, 0, 2},
        {"SpeedButton2", kLocalGame, 0, 2},
        {"MvSpeedButton6", kNoGame, 0, 1},
        {"MvSpeedButton2", kNoGame, 1, 2},
    };
    for (const auto& c : cases) {
        // InternetGame starts as the opposite of the expected value and AutoPass as true, so the
        // checks prove that the click wrote them.
        GameType = kNoGame;
        InternetGame = 1 - c.internetGame;
        DifficultyLevel = 2;
        AutoPass = true;
        Button(title, c.name)->Click();
        EXPECT_EQ(GameType, c.gameType) << c.name;
        EXPECT_EQ(InternetGame, c.internetGame) << c.name;
        EXPECT_EQ(DifficultyLevel, c.difficulty) << c.name;
        EXPECT_FALSE(AutoPass) << c.name;
    }
    // Of the four buttons only the load button reaches the saved-game dialog, so one call is
    // counted in all.
    EXPECT_EQ(host.Count(HostCall::SavedGameDialog), 1);
}

// Without battle rules a game would run year after year with no fight: none starts.
TEST_F(TitleTest, NoGameStartsWithoutAGoodTacticsFile) {
    TempFolder folder;
    // dim.dat is written as 100 zero bytes and the language section's dim.dat key points at it;
    // with KindCount and TacticCount zeroed no tactics are loaded.
    folder.Write("dim.dat", std::string(100, '\0'));
    HeadlessHost host;
    host.savedGameFiles = {folder.File("game.mvt")};
    const ScopedHost scope(host);
    TTitleForm title(folder.Write(
        "t.INI", "[Languages]\nCount=1\n0=T\n[T]\ndim.dat=" + folder.File("dim.dat") + "\n" + IconsSection(14)));
    title.OpenSession = [](TCustomNetPlay&) { ADD_FAILURE() << "a session opened"; };
    KindCount = 0;
    TacticCount = 0;
    // Each of the three game buttons must show exactly one message and must not reach the
    // saved-game dialog.
    for (const char* name : {"SpeedButton1", "SpeedButton2", "MvSpeedButton6"}) {
        // Events are cleared for each button, so the counts below belong to one click.
        host.events.clear();
        Button(title, name)->Click();
        ASSERT_EQ(host.Count(HostCall::Message), 1) << name;
        // rfind from position 0 returning 0 means the message text starts with the broken-file
        // notice.
        EXPECT_EQ(host.Texts(HostCall::Message)[0].rfind("У вас испорчен файл загрузки DIM.DAT\r\nФайл ", 0), 0u)
            << host.Texts(HostCall::Message)[0];
        EXPECT_EQ(host.Count(HostCall::SavedGameDialog), 0) << name;
    }
}

TEST_F(TitleTest, ALoadedGameIsPlayedWithTheTitleHiddenAndTheTitleComesBack) {
    TempFolder folder;
    GameShape shape;
    shape.humans = 1;
    // A one-human game is saved and the game data reset, so the state played below comes only from
    // loading the file.
    MakeGameInProgress(shape);
    const std::string file = (folder.Path() / "game.mvt").string();
    ASSERT_TRUE(SaveGame(file));
    ResetGameData();

    HeadlessHost host;
    host.savedGameFiles = {file};
    // Every human move is answered with Leave; the counts below expect one human move and one end
    // of the game loop.
    host.defaultMove = MoveResult::Leave;
    // The title is installed in the form registry, so TitleForm() returns it.
    InstallForm(FormId::TitleForm, std::make_unique<TTitleForm>(ProgramIni()));
    TTitleForm& title = *TitleForm();
    title.show();
    bool titleShownDuringMove = true;
    // giveOrders runs during the human move and records whether the title was visible then.
    host.giveOrders = [&](int, int) { titleShownDuringMove = title.isVisible(); };
    const ScopedHost scope(host);

    title.LoadButton->Click();
    EXPECT_EQ(host.Count(HostCall::HumanMove), 1);
    EXPECT_FALSE(titleShownDuringMove);
    EXPECT_TRUE(title.isVisible());
    EXPECT_EQ(host.Count(HostCall::EndGameLoop), 1);
}

TEST_F(TitleTest, ExitButtonClosesTheTitleFreesTheServicesAndEndsTheMessageLoop) {
    TTitleForm title(ProgramIni());
    title.show();
    // The click is queued to run inside the event loop started below, since Exit is what ends that
    // loop.
    QTimer::singleShot(0, &title, [&] { title.ExitButton->Click(); });
    // If Exit never ends the loop, the guard ends it with code 99 after ten seconds, so a hang
    // fails the case instead of blocking it.
    QTimer guard;
    guard.callOnTimeout([] { QCoreApplication::exit(99); });
    guard.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(title.isVisible());
    // After Exit the global Language and IconList pointers are null.
    EXPECT_EQ(Language, nullptr);
    EXPECT_EQ(IconList, nullptr);
}

}  // namespace
}  // namespace mv::test
