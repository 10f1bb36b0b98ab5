/*
 * Builds the player-call window: a background, a centred call text, the called player's name in
 * large red letters inside the text's area, and an OK button that closes with mrOk. ApplyLanguage
 * sets the texts and the background picture. PrepareShow puts CurrentPlayerName into the name
 * label before each showing.
 */
#include "ui/windows/select_player.h"

#include "engine/game_data.h"
#include "support/text/language_file.h"
#include "ui/control_look.h"
#include "ui/language_picture.h"
#include "ui/window_placement.h"
#include "widgets/language_texts.h"

namespace mv {
namespace {

// Key of the background picture, which is fetched for the current language.
constexpr int kBackgroundKey = 6;

}  // namespace

TSelectPlayer::TSelectPlayer(QWidget* parent) : TModalForm(parent) {
    setObjectName("SelectPlayer");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(640, 480);

    Background = new TImage(this);
    Background->setObjectName("Image1");
    Background->setGeometry(0, 0, 640, 480);

    CallTitle = new TMvLabel(this);
    CallTitle->setObjectName("MvLabel2");
    CallTitle->SetAutoSize(false);
    CallTitle->setGeometry(92, 84, 475, 222);
    CallTitle->SetAlignment(TAlignment::taCenter);
    CallTitle->SetWordWrap(true);
    CallTitle->SetTransparent(true);
    CallTitle->setFont(PixelFont(32));
    SetTextColour(CallTitle, clBlue);

    PlayerName = new TMvLabel(this);
    PlayerName->setObjectName("MvLabel1");
    PlayerName->SetAutoSize(false);
    // The name label lies inside the call text's rectangle and is painted over it.
    PlayerName->setGeometry(320, 128, 57, 58);
    PlayerName->SetAlignment(TAlignment::taCenter);
    PlayerName->SetTransparent(true);
    PlayerName->setFont(PixelFont(48));
    SetTextColour(PlayerName, clRed);

    OkButton = new TMvSpeedButton(this);
    OkButton->setObjectName("MvSpeedButton1");
    OkButton->setGeometry(43, 376, 558, 65);
    OkButton->SetFlat(true);
    OkButton->SetTransparent(true);
    OkButton->setFont(PixelFont(24));
    SetTextColour(OkButton, clWhite);
    OkButton->ModalResult = mrOk;

    ApplyLanguage();
}

void TSelectPlayer::ApplyLanguage() {
    ApplySmallScreenRule(this);
    // The fallbacks are empty, so with no language text these captions show nothing.
    setWindowTitle(LanguageText(1300, ""));
    OkButton->SetCaption(LanguageText(1301, ""));
    CallTitle->SetCaption(LanguageText(1302, ""));
    // The background is reloaded here rather than once in the constructor, so it changes with the
    // language.
    StretchPicture(*Background, LanguagePicture(kBackgroundKey));
    ApplyLanguageFont(this);
}

void TSelectPlayer::PrepareShow() { PlayerName->SetCaption(QString::fromStdString(CurrentPlayerName)); }

}  // namespace mv
