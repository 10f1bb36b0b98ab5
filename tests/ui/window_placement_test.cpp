/*
 * Checks how windows hand their place on to each other, the rule for 640 by 480 screens, the
 * choice of the language's font name and the spreading of a font family over a window's controls.
 * PlacementTest fills the registry with plain widgets, each at its own spot, so a moved window can
 * be told from one left alone; RealWindowsTest shows the program's own windows. MoveFormsTo moves
 * the full-size windows and remembers its source for HidePreviousForm, while AlignFormsTo only
 * moves.
 */
#include "ui/window_placement.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <tuple>

#include "program_windows_fixture.h"
#include "support/text/language_file.h"
#include "ui/form_registry.h"
#include "ui_test_app.h"

namespace mv::test {
namespace {

// Window i starts at (10 * i, 20 * i), and Spot(i) returns that same point, so the expectations
// need no stored list.
class PlacementTest : public UiTest {
protected:
    // Every window of the registry, full-size or not, as a plain window at its own place.
    void SetUp() override {
        UiTest::SetUp();
        for (int i = 0; i < kFormCount; ++i) {
            auto form = std::make_unique<QWidget>();
            form->move(10 * i, 20 * i);
            InstallForm(static_cast<FormId>(i), std::move(form));
        }
        AlignFormsTo(nullptr);
    }
    void TearDown() override {
        AlignFormsTo(nullptr);
        DestroyForms();
    }
    static QPoint Spot(int i) { return {10 * i, 20 * i}; }
};

bool IsFullSize(FormId id) {
    return std::find(kFullSizeForms.begin(), kFullSizeForms.end(), id) != kFullSizeForms.end();
}

TEST_F(PlacementTest, MoveFormsToGivesTheSourcesPlaceToTheOtherFullSizeWindowsOnly) {
    // SetUp runs again for each source to put the windows back at their spots; otherwise Main
    // would already sit at the title window's place from the round before and hand that on instead
    // of its own.
    for (const FormId source : {FormId::TitleForm, FormId::Main, FormId::Graph}) {
        SetUp();
        MoveFormsTo(Form(source));
        const QPoint place = Spot(static_cast<int>(source));
        for (int i = 0; i < kFormCount; ++i) {
            const FormId id = static_cast<FormId>(i);
            // The source is full-size too, so it stays at its own spot, which is the place given;
            // a window not in kFullSizeForms keeps Spot(i).
            const QPoint expected = IsFullSize(id) ? place : Spot(i);
            EXPECT_EQ(Form(id)->pos(), expected) << "source " << static_cast<int>(source) << ", window " << i;
        }
        EXPECT_EQ(PreviousForm(), Form(source));
    }
}

TEST_F(PlacementTest, AlignFormsToMovesButRemembersNothing) {
    MoveFormsTo(Form(FormId::Start));
    Form(FormId::Connect)->move(500, 400);
    // The move above remembered the start window; after this call nothing is remembered, so
    // HidePreviousForm below leaves the shown title window alone.
    AlignFormsTo(Form(FormId::Connect));
    EXPECT_EQ(Form(FormId::TitleForm)->pos(), QPoint(500, 400));
    EXPECT_EQ(PreviousForm(), nullptr);
    QWidget* title = Form(FormId::TitleForm);
    title->show();
    HidePreviousForm();
    EXPECT_TRUE(title->isVisible());
}

TEST_F(PlacementTest, HidePreviousFormHidesTheRememberedWindowOnce) {
    QWidget* title = Form(FormId::TitleForm);
    title->show();
    HidePreviousForm();  // nothing remembered
    EXPECT_TRUE(title->isVisible());

    MoveFormsTo(title);
    HidePreviousForm();
    EXPECT_FALSE(title->isVisible());
    EXPECT_EQ(PreviousForm(), nullptr);
    title->show();
    // The first call hid the window and forgot it, so after showing it again a second call leaves
    // it shown.
    HidePreviousForm();
    EXPECT_TRUE(title->isVisible());
}

TEST_F(PlacementTest, ARememberedWindowThatIsDestroyedIsForgotten) {
    MoveFormsTo(Form(FormId::Proc));
    // Replacing Proc with nothing destroys the remembered window, and the memory of it is expected
    // to read null afterwards, so HidePreviousForm has nothing to hide.
    InstallForm(FormId::Proc, nullptr);
    EXPECT_EQ(PreviousForm(), nullptr);
    HidePreviousForm();
    // Missing windows are skipped when positions are handed on.
    Form(FormId::Main)->move(500, 400);
    MoveFormsTo(Form(FormId::Main));
    EXPECT_EQ(Form(FormId::Graph)->pos(), QPoint(500, 400));
}

TEST_F(UiTest, SmallScreenRuleAppliesToExactly640By480) {
    // Only the exact size counts: 641 wide, 479 high or the same size turned leaves the window
    // framed at (100, 50); 640 by 480 drops the frame and moves it to (0, 0).
    const struct {
        QSize screen;
        bool small;
    } cases[] = {
        {{640, 480}, true}, {{800, 600}, false}, {{641, 480}, false}, {{640, 479}, false}, {{480, 640}, false}};
    for (const auto& c : cases) {
        QWidget form;
        form.move(100, 50);
        ApplySmallScreenRule(&form, c.screen);
        EXPECT_EQ(form.windowFlags().testFlag(Qt::FramelessWindowHint), c.small) << c.screen.width();
        EXPECT_EQ(form.pos(), c.small ? QPoint(0, 0) : QPoint(100, 50)) << c.screen.width();
    }
}

// The program's own windows, with the title-bar hints each one asks for.
using RealWindowsTest = ProgramWindowsTest;

TEST_F(RealWindowsTest, OnA640By480ScreenEveryFullSizeWindowIsFramelessInTheCorner) {
    for (const FormId id : kFullSizeForms) {
        QWidget* form = Form(id);
        ASSERT_NE(form, nullptr);
        const std::string name = form->objectName().toStdString();
        form->move(100, 50);
        ApplySmallScreenRule(form, {640, 480});
        EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint)) << name;
        EXPECT_EQ(form->pos(), QPoint(0, 0)) << name;
        form->show();  // the frame must not come back when it is shown
        EXPECT_TRUE(form->windowHandle()->flags().testFlag(Qt::FramelessWindowHint)) << name;
        form->hide();
    }
}

// The end of a network game: the lose page, the charts, the lobby, the main
// window and the title, each shown where the last one was after that one has
// closed. A window manager takes a hidden window's frame away, so a place read
// from a closed window must still be the place it had on the screen.
// The window system tells a window's showing and hiding by events: a place is
// read once they are in, however long they take.
bool TakenOffScreen(QWidget* form) {
    // Polls until the native window is no longer exposed, giving up after 5 seconds.
    return QTest::qWaitFor([form] { return !form->windowHandle()->isExposed(); }, 5000);
}

TEST_F(RealWindowsTest, WindowsShownOneAfterAnotherKeepOnePlace) {
    QWidget* previous = Form(FormId::TitleForm);
    previous->move(200, 150);
    previous->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(previous));
    // Read after the first window is exposed, so later windows are compared with where it really
    // came up, not with the requested (200, 150).
    const QPoint place = previous->pos();
    for (const FormId id : {FormId::Proc, FormId::Graph, FormId::Connect, FormId::Main, FormId::TitleForm,
                            FormId::RecordTable, FormId::TitleForm}) {
        QWidget* next = Form(id);
        const std::string name = next->objectName().toStdString();
        AlignFormsTo(previous);
        next->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(next)) << name;
        // The previous window is hidden only after the next is exposed, and its hiding must reach
        // the window system before the next place is read.
        previous->hide();
        ASSERT_TRUE(TakenOffScreen(previous)) << name;
        EXPECT_EQ(next->pos(), place) << name;
        EXPECT_EQ(next->frameGeometry().topLeft(), place) << name;
        next->hide();
        ASSERT_TRUE(TakenOffScreen(next)) << name;
        // The window just checked is the one the next is aligned to; the title window comes twice.
        previous = next;
    }
}

TEST_F(UiTest, LanguageFontNameFollowsResolutionAndFontDefence) {
    TempFolder folder;
    // Keys names both a bitmap and a vector face, Bare names none; in the second loop, which never
    // calls SetLanguage, Default=0 picks Keys.
    const std::string languages = "[Languages]\nCount=2\nDefault=0\n0=Keys\n1=Bare\n";
    const std::string keys = "[Keys]\nFontName=Bitmap Face\nTTFFontName=Vector Face\n";
    // At standard dpi the bitmap face wins; otherwise the vector face wins unless FontDefence=0
    // brings the bitmap face back; without the keys the built-in MS Sans Serif or Arial is used.
    const struct {
        const char* preferences;
        bool withKeys;
        bool standardDpi;
        const char* expected;
    } cases[] = {
        {"", true, true, "Bitmap Face"},
        {"", true, false, "Vector Face"},
        {"[Preferences]\nFontDefence=1\n", true, false, "Vector Face"},
        {"[Preferences]\nFontDefence=0\n", true, false, "Bitmap Face"},
        {"[Preferences]\nFontDefence=0\n", true, true, "Bitmap Face"},
        {"", false, true, "MS Sans Serif"},
        {"", false, false, "Arial"},
    };
    for (const auto& c : cases) {
        // The same file is rewritten for every case and read anew by CreateLanguage.
        const std::string file = folder.Write("fonts.INI", languages + keys + "[Bare]\nTitle=x\n" + c.preferences);
        CreateLanguage(file);
        Language->SetLanguage(c.withKeys ? 0 : 1);
        EXPECT_EQ(LanguageFontName(c.standardDpi), c.expected) << c.preferences << c.withKeys << c.standardDpi;
    }
    // A damaged file's endless name would keep the font matcher busy for minutes at start-up.
    const std::string longest(100, 'F');
    const std::string tooLong = longest + "x";
    // A name of exactly 100 characters is kept; at 101 both lookups fall back to the built-in
    // faces.
    for (const auto& [name, standard, vector] :
         {std::tuple{longest, longest, longest},
          std::tuple{tooLong, std::string("MS Sans Serif"), std::string("Arial")}}) {
        CreateLanguage(
            folder.Write("fonts.INI", languages + "[Keys]\nFontName=" + name + "\nTTFFontName=" + name + "\n"));
        EXPECT_EQ(LanguageFontName(true), standard) << name.size();
        EXPECT_EQ(LanguageFontName(false), vector) << name.size();
    }
    FreeLanguage();
    EXPECT_EQ(LanguageFontName(true), "MS Sans Serif");
}

// Each child control is expected to take the family while keeping its own size and boldness; the
// window's font and a child that is a window of its own stay unchanged.
TEST_F(UiTest, SetControlFontsReachesEveryControlAndKeepsSizesAndTheFormsOwnFont) {
    QWidget form;
    QFont formFont("Liberation Serif");
    formFont.setPixelSize(17);
    form.setFont(formFont);
    auto* label = new QLabel("a", &form);
    QFont bold("Liberation Mono");
    bold.setPixelSize(19);
    bold.setBold(true);
    label->setFont(bold);
    auto* panel = new QWidget(&form);
    auto* button = new QPushButton("b", panel);
    auto* inner = new QLabel("c", panel);
    QWidget ownWindow(&form, Qt::Window);

    SetControlFonts(&form, "DejaVu Sans");

    for (QWidget* control :
         {static_cast<QWidget*>(label), panel, static_cast<QWidget*>(button), static_cast<QWidget*>(inner)})
        EXPECT_EQ(control->font().family(), "DejaVu Sans") << control->metaObject()->className();
    EXPECT_EQ(label->font().pixelSize(), 19);
    EXPECT_TRUE(label->font().bold());
    // The button had no font of its own, so its 17-pixel size comes from the form's font.
    EXPECT_EQ(button->font().pixelSize(), 17);
    EXPECT_EQ(form.font().family(), "Liberation Serif");
    EXPECT_NE(ownWindow.font().family(), "DejaVu Sans");
    // The controls no longer follow the window's font family.
    QFont other("Liberation Mono");
    other.setPixelSize(17);
    form.setFont(other);
    EXPECT_EQ(inner->font().family(), "DejaVu Sans");
}

}  // namespace
}  // namespace mv::test
