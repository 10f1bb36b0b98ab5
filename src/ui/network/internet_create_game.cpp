/*
 * Asks for the name of a new league game in a fixed-size modal box centred on the primary screen.
 * Each show the program makes reloads the texts from the current language and gives the name rule
 * as a tooltip and the length limit as a hint. Create ends the modal loop with mrOk only when the
 * name passes IsValidName for kLeagueGameNameLength. Otherwise ShowMessage gives the rule and the
 * box stays open. The caller reads EditName after the box closes.
 */
#include "ui/network/internet_create_game.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

#include "support/text/format.h"
#include "support/text/language_file.h"
#include "support/wire/league_encoding.h"
#include "ui/network/league_texts.h"
#include "ui/qt_host.h"
#include "ui/window_placement.h"
#include "widgets/language_texts.h"

namespace mv {

TInternetCreateGame::TInternetCreateGame(QWidget* parent) : TModalForm(parent) {
    setObjectName("InternetCreateGame");
    setFixedSize(300, 110);
    // Closing the box any other way than with a button gives the same result as Cancel.
    SetCloseResult(mrCancel);
    NameTitle = new QLabel(this);
    NameTitle->setObjectName("Label1");
    NameTitle->setGeometry(12, 12, 276, 18);
    EditName = new QLineEdit(this);
    EditName->setObjectName("EditName");
    EditName->setGeometry(12, 34, 276, 22);
    ButCreate = new QPushButton(this);
    ButCreate->setObjectName("ButCreate");
    ButCreate->setGeometry(84, 72, 100, 25);
    ButCreate->setDefault(true);
    connect(ButCreate, &QPushButton::clicked, this, [this] { ButCreateClick(); });
    ButCancel = new QPushButton(this);
    ButCancel->setObjectName("ButCancel");
    ButCancel->setGeometry(188, 72, 100, 25);
    connect(ButCancel, &QPushButton::clicked, this, [this] { ButCancelClick(); });
    // ShowMessage is a replaceable function member, so the refusal can go somewhere other than the
    // standard message box. The message box is only the default.
    ShowMessage = [](const std::string& text) { ShowMessageBox(text); };
}

void TInternetCreateGame::showEvent(QShowEvent* event) {
    TModalForm::showEvent(event);
    if (event->spontaneous()) return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect place = geometry();
        place.moveCenter(screen->availableGeometry().center());
        setGeometry(place);
    }
    FormShow();
}

void TInternetCreateGame::FormShow() {
    setWindowTitle(LanguageText(3264, "Новая игра"));
    NameTitle->setText(LanguageText(3164, "Название игры:"));
    ButCreate->setText(LanguageText(3165, "Создать"));
    ButCancel->setText(LanguageText(3166, "Отменить"));
    // The hint repeats the limit that ButCreateClick checks, so the text the player sees and the
    // check share the same kLeagueGameNameLength.
    EditName->setToolTip(QString::fromStdString(LeagueGameNameRule()));
    EditName->setPlaceholderText(
        QString::fromStdString(Format(GetText(3273, "до %s знаков"), {std::to_string(kLeagueGameNameLength)})));
    ApplyLanguageFont(this);
}

void TInternetCreateGame::ButCreateClick() {
    // The name is checked here as typed. The games form trims it after the box closes and checks
    // it again, so a name that only passes before trimming is still stopped there.
    if (IsValidName(EditName->text().toStdString(), kLeagueGameNameLength)) return SetModalResult(mrOk);
    ShowMessage(GetText(3260, "Имя не правельно") + "\n" + LeagueGameNameRule());
}

void TInternetCreateGame::ButCancelClick() { SetModalResult(mrCancel); }

}  // namespace mv
