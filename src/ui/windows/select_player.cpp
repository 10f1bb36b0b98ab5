#include "ui/windows/select_player.h"

#include "engine/game_data.h"
#include "support/text/language_file.h"
#include "ui/control_look.h"
#include "ui/language_picture.h"
#include "ui/window_placement.h"

namespace mv {
namespace {

constexpr int kBackgroundKey = 6;

}  // namespace

TSelectPlayer::TSelectPlayer(QWidget* parent) : TModalForm(parent) {
    setObjectName("SelectPlayer");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(640, 480);

    Image1 = new TImage(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(0, 0, 640, 480);

    MvLabel2 = new TMvLabel(this);
    MvLabel2->setObjectName("MvLabel2");
    MvLabel2->SetAutoSize(false);
    MvLabel2->setGeometry(92, 84, 475, 222);
    MvLabel2->SetAlignment(TAlignment::taCenter);
    MvLabel2->SetWordWrap(true);
    MvLabel2->SetTransparent(true);
    MvLabel2->setFont(PixelFont(32));
    SetTextColour(MvLabel2, clBlue);

    MvLabel1 = new TMvLabel(this);
    MvLabel1->setObjectName("MvLabel1");
    MvLabel1->SetAutoSize(false);
    MvLabel1->setGeometry(320, 128, 57, 58);
    MvLabel1->SetAlignment(TAlignment::taCenter);
    MvLabel1->SetTransparent(true);
    MvLabel1->setFont(PixelFont(48));
    SetTextColour(MvLabel1, clRed);

    MvSpeedButton1 = new TMvSpeedButton(this);
    MvSpeedButton1->setObjectName("MvSpeedButton1");
    MvSpeedButton1->setGeometry(43, 376, 558, 65);
    MvSpeedButton1->SetFlat(true);
    MvSpeedButton1->SetTransparent(true);
    MvSpeedButton1->setFont(PixelFont(24));
    SetTextColour(MvSpeedButton1, clWhite);
    MvSpeedButton1->ModalResult = mrOk;

    ApplyLanguage();
}

void TSelectPlayer::ApplyLanguage() {
    ApplySmallScreenRule(this);
    setWindowTitle(QString::fromStdString(GetText(1300, "")));
    MvSpeedButton1->SetCaption(QString::fromStdString(GetText(1301, "")));
    MvLabel2->SetCaption(QString::fromStdString(GetText(1302, "")));
    StretchPicture(*Image1, LanguagePicture(kBackgroundKey));
    ApplyLanguageFont(this);
}

void TSelectPlayer::PrepareShow() { MvLabel1->SetCaption(QString::fromStdString(CurrentPlayerName)); }

}  // namespace mv
