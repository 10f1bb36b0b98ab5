#include <QTest>
#include <QTimer>
#include <functional>

#include "../../engine/map_fixtures.h"
#include "../ui_test_app.h"
#include "engine/game_data.h"
#include "engine/new_game.h"
#include "engine/random.h"
#include "ui/form_registry.h"
#include "ui/qt_host.h"
#include "ui/window_placement.h"
#include "ui/windows/select_gos.h"

namespace mv::test {
namespace {

// Sends one mouse event of the given kind to the map picture at (x, y).
void SendToMap(TSelectGos& dialog, QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF at(x, y);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, dialog.MapPicture->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(dialog.MapPicture, &event);
}

// Presses and releases a mouse button over the map picture at (x, y).
void ClickMap(TSelectGos& dialog, int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    SendToMap(dialog, QEvent::MouseButtonPress, x, y, button);
    SendToMap(dialog, QEvent::MouseButtonRelease, x, y, button);
}

// Types each character as a key with that text (QTest knows keys for ASCII only).
void Type(QWidget* control, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(control, &press);
    }
}

// Three states on a map five squares wide and four high: on the 400-pixel
// picture the squares are 80 pixels each way, painted one pixel in.
class TerritoryChoiceTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        StateCount = 3;
        Map = std::make_unique<TSquares>(MakeMap({"11222",  //
                                                  "11223", "33323", "33333"},
                                                 3));
        Map->RememberOwners();
        for (int k = 1; k <= 3; ++k) {
            mGos[k].Name.assignUtf8("Страна " + std::to_string(k));
            mGos[k].Territory = Map->RegionSize(k);
        }
        dialog = std::make_unique<TSelectGos>();
        dialog->PrepareChoice(1);
    }
    void TearDown() override {
        dialog.reset();
        DestroyForms();
        AlignFormsTo(nullptr);
        ResetGameData();
    }

    std::unique_ptr<TSelectGos> dialog;
};

TEST_F(TerritoryChoiceTest, AClickPicksTheStateOfTheSquareUnderIt) {
    const struct {
        int x, y;
        Qt::MouseButton button;
        uint8_t state;
    } clicks[] = {
        {1, 1, Qt::LeftButton, 1},      {160, 80, Qt::LeftButton, 1},    {161, 80, Qt::LeftButton, 2},
        {399, 80, Qt::LeftButton, 2},   {399, 81, Qt::LeftButton, 3},    {240, 161, Qt::LeftButton, 3},
        {241, 161, Qt::RightButton, 2}, {320, 320, Qt::MiddleButton, 3}, {100, 150, Qt::LeftButton, 1},
    };
    for (const auto& click : clicks) {
        ClickMap(*dialog, click.x, click.y, click.button);
        const uint8_t s = click.state;
        ASSERT_EQ(dialog->SelectedState, s) << click.x << ", " << click.y;
        EXPECT_EQ(dialog->StateName->Caption().toStdString(), "Страна " + std::to_string(s));
        EXPECT_TRUE(dialog->StateName->isVisibleTo(dialog.get()));
        EXPECT_EQ(dialog->StateSize->Caption(), QString::number(Map->RegionSize(s)));
        EXPECT_EQ(dialog->ColourBarAbove->BrushColor(), StateColors[s]);
        EXPECT_EQ(dialog->ColourBarBelow->BrushColor(), StateColors[s]);
        EXPECT_TRUE(dialog->ConfirmButton->isVisibleTo(dialog.get()));
        EXPECT_FALSE(dialog->Prompt->isVisibleTo(dialog.get()));
    }
    // The frame and the picture below the map's last row hold no square.
    for (const QPoint none : {QPoint(0, 0), QPoint(0, 200), QPoint(200, 321), QPoint(399, 399)}) {
        ClickMap(*dialog, none.x(), none.y());
        EXPECT_EQ(dialog->SelectedState, 1) << none.x() << ", " << none.y();
    }
}

TEST_F(TerritoryChoiceTest, TheMapButtonDrawsTheMapOnePixelIn) {
    Map.reset();
    dialog->Button1Click();
    EXPECT_TRUE(dialog->MapPicture->Empty());
    Map = std::make_unique<TSquares>(MakeMap({"12", "33"}, 3));
    Map->RememberOwners();
    dialog->Button1Click();
    // Squares of 200 pixels from (1, 1): square (1, 0) starts at x = 201; the border takes 200 and 201.
    const QImage& picture = dialog->MapPicture->Picture();
    EXPECT_EQ(picture.pixel(199, 100), ToQRgb(StateColors[1]));
    EXPECT_EQ(picture.pixel(202, 100), ToQRgb(StateColors[2]));
    EXPECT_EQ(picture.pixel(100, 300), ToQRgb(StateColors[3]));
    EXPECT_NE(picture.pixel(0, 100), ToQRgb(StateColors[1]));
}

TEST_F(TerritoryChoiceTest, AReleaseOffTheMapOrWithoutAMapPicksNothing) {
    ClickMap(*dialog, 100, 150);
    for (const QPoint outside : {QPoint(-1, 50), QPoint(400, 50), QPoint(50, -3), QPoint(50, 400)}) {
        ClickMap(*dialog, outside.x(), outside.y());
        EXPECT_EQ(dialog->SelectedState, 1);
        EXPECT_EQ(dialog->ColourBarAbove->BrushColor(), StateColors[1]);
    }
    Map.reset();
    ClickMap(*dialog, 200, 50);
    EXPECT_EQ(dialog->SelectedState, 1);
}

TEST_F(TerritoryChoiceTest, ATakenStateIsRefusedAndThenKnownUntilTheNextHuman) {
    mGos[2].Alive = 1;  // an earlier human took it
    ClickMap(*dialog, 200, 50);
    // Not yet known to be taken: the human may try.
    EXPECT_TRUE(dialog->ConfirmButton->isVisibleTo(dialog.get()));
    dialog->ConfirmButton->Click();
    EXPECT_EQ(dialog->Prompt->Caption().toStdString(), "Извините\rэта территория уже выбрана");
    EXPECT_TRUE(dialog->Prompt->isVisibleTo(dialog.get()));
    EXPECT_EQ(dialog->TakenMarks[2], 1);
    EXPECT_EQ(dialog->ModalResult(), mrNone);
    EXPECT_TRUE(dialog->Answer().rejected);

    ClickMap(*dialog, 20, 20);
    EXPECT_TRUE(dialog->ConfirmButton->isVisibleTo(dialog.get()));
    EXPECT_FALSE(dialog->Prompt->isVisibleTo(dialog.get()));
    ClickMap(*dialog, 300, 10);
    EXPECT_FALSE(dialog->ConfirmButton->isVisibleTo(dialog.get()));
    EXPECT_TRUE(dialog->Prompt->isVisibleTo(dialog.get()));

    // The next human (or the next game) starts blank: no marks, no state, the first prompt.
    dialog->PrepareChoice(2);
    EXPECT_EQ(dialog->TakenMarks[2], 0);
    EXPECT_EQ(dialog->SelectedState, 0);
    EXPECT_FALSE(dialog->ConfirmButton->isVisibleTo(dialog.get()));
    EXPECT_FALSE(dialog->StateName->isVisibleTo(dialog.get()));
    EXPECT_FALSE(dialog->StateSize->isVisibleTo(dialog.get()));
    EXPECT_EQ(dialog->Prompt->Caption().toStdString(), "Выберите себе государство");
    EXPECT_TRUE(dialog->Prompt->isVisibleTo(dialog.get()));
    EXPECT_EQ(dialog->ColourBarAbove->BrushColor(), clWhite);
    ClickMap(*dialog, 200, 50);
    EXPECT_TRUE(dialog->ConfirmButton->isVisibleTo(dialog.get()));
}

// The hot-seat player screen closes on its button's release; the button lies
// over the foot of the map, so the rest of a double click lands on the map.
TEST_F(TerritoryChoiceTest, AClickThatDidNotBeginOnTheMapPicksNothing) {
    SendToMap(*dialog, QEvent::MouseButtonRelease, 200, 50);
    EXPECT_EQ(dialog->SelectedState, 0) << "a release alone";
    SendToMap(*dialog, QEvent::MouseButtonPress, 200, 50);
    SendToMap(*dialog, QEvent::MouseButtonDblClick, 200, 50);
    SendToMap(*dialog, QEvent::MouseButtonRelease, 200, 50);
    EXPECT_EQ(dialog->SelectedState, 0) << "the second click of a double click";
    EXPECT_FALSE(dialog->StateName->isVisibleTo(dialog.get()));
    EXPECT_FALSE(dialog->ConfirmButton->isVisibleTo(dialog.get()));
    ClickMap(*dialog, 200, 50);
    EXPECT_EQ(dialog->SelectedState, 2);
}

TEST_F(TerritoryChoiceTest, TheNameTakesAtMostThirteenRecordCharacters) {
    dialog->NameEdit->clear();
    Type(dialog->NameEdit, QString::fromUtf8("Александр Вели"));
    EXPECT_EQ(dialog->NameEdit->text().toStdString(), "Александр Вел");
    // A character outside the basic plane is two UTF-16 units but one record character.
    dialog->NameEdit->setText(QString::fromUtf8("Александр Ве"));
    dialog->NameEdit->insert(QString::fromUtf8("\U0001F451"));
    EXPECT_EQ(dialog->NameEdit->text().toStdString(), "Александр Ве\U0001F451");
    dialog->NameEdit->insert("x");
    EXPECT_EQ(dialog->NameEdit->text().toStdString(), "Александр Ве\U0001F451");
}

// What a whole modal run through the host answers, ended by `act` once the dialog is open.
TerritoryChoice RunThroughHost(int suggestedName, const std::function<void(TSelectGos&)>& act) {
    auto* dialog = qobject_cast<TSelectGos*>(Form(FormId::SelectGos));
    QTimer::singleShot(0, dialog, [dialog, act] { act(*dialog); });
    TQtHost host;
    return host.ChooseTerritory(1, suggestedName);
}

TEST_F(TerritoryChoiceTest, TheHostAnswersTheConfirmedStateAndName) {
    InstallForm(FormId::SelectGos, std::move(dialog));
    auto* shown = qobject_cast<TSelectGos*>(Form(FormId::SelectGos));
    shown->DefaultPlayerNames[7] = "Седьмой";
    const TerritoryChoice choice = RunThroughHost(7, [](TSelectGos& d) {
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.NameEdit->text().toStdString(), "Седьмой");
        ClickMap(d, 320, 320);
        d.ConfirmButton->Click();
    });
    EXPECT_FALSE(choice.rejected);
    EXPECT_EQ(choice.state, 3);
    EXPECT_EQ(choice.playerName, "Седьмой");
    EXPECT_FALSE(shown->isVisible());
    // The dialog only answers: the engine writes the choice.
    EXPECT_EQ(mGos[3].Alive, 0);

    const TerritoryChoice unnamed = RunThroughHost(1, [](TSelectGos& d) {
        ClickMap(d, 1, 1);
        d.NameEdit->clear();
        d.ConfirmButton->Click();
    });
    EXPECT_EQ(unnamed.state, 1);
    EXPECT_EQ(unnamed.playerName, "");
}

TEST_F(TerritoryChoiceTest, RejectingTheMapOrClosingTheDialogAnswersARejection) {
    InstallForm(FormId::SelectGos, std::move(dialog));
    const std::function<void(TSelectGos&)> endings[] = {
        [](TSelectGos& d) { d.RejectButton->Click(); },
        [](TSelectGos& d) { d.close(); },
        [](TSelectGos& d) { QTest::keyClick(&d, Qt::Key_Escape); },
    };
    for (const auto& end : endings) {
        // A state picked but not confirmed earlier must not come back as the answer.
        const TerritoryChoice choice = RunThroughHost(1, [&end](TSelectGos& d) {
            ClickMap(d, 1, 1);
            end(d);
        });
        EXPECT_TRUE(choice.rejected);
    }
    auto* shown = qobject_cast<TSelectGos*>(Form(FormId::SelectGos));
    RunThroughHost(1, [](TSelectGos& d) { d.RejectButton->Click(); });
    EXPECT_EQ(shown->ModalResult(), mrAbort);
}

TEST_F(TerritoryChoiceTest, ANewGamesHumanTakesTheStateHeClicked) {
    InstallForm(FormId::SelectGos, std::move(dialog));
    StateCount = 4;
    MapSize = 50;
    RandSeed = 42;
    NewMap();
    // The state under the picture's centre.
    const uint8_t clicked = Map->GetSquare(BytePoint(25, 25));
    auto* shown = qobject_cast<TSelectGos*>(Form(FormId::SelectGos));
    QTimer::singleShot(0, shown, [shown] {
        ClickMap(*shown, 200, 200);
        shown->NameEdit->setText(QString::fromUtf8("Игорь"));
        shown->ConfirmButton->Click();
    });
    TQtHost host;
    const ScopedHost scope(host);
    ASSERT_TRUE(ChooseTerritories(1));
    EXPECT_EQ(mGos[clicked].HumanPlayer, 1u);
    EXPECT_EQ(mGos[clicked].PlayerName.utf8(), "Игорь");
    for (int k = 1; k <= StateCount; ++k) EXPECT_EQ(mGos[k].Alive, 1) << k;
}

}  // namespace
}  // namespace mv::test
