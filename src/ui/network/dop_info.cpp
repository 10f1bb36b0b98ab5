/*
 * Builds the small frameless notice a server shows while sending the game. ApplyLanguage sets the
 * label's text and resizes the label to fit it, and every show the program makes centres the box
 * over the main window's frame, or over the primary screen's free area when no main window exists
 * yet.
 */
#include "ui/network/dop_info.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

#include "support/text/language_file.h"
#include "ui/form_registry.h"
#include "ui/window_placement.h"
#include "widgets/language_texts.h"

namespace mv {

TDopInfo::TDopInfo(QWidget* parent) : QDialog(parent) {
    setObjectName("DopInfo");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(249, 83);
    Notice = new QLabel(this);
    Notice->setObjectName("Label1");
    Notice->move(24, 35);
    ApplyLanguage();
}

void TDopInfo::ApplyLanguage() {
    Notice->setText(LanguageText(3137, ""));
    Notice->adjustSize();
    ApplyLanguageFont(this);
}

void TDopInfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example on restore, and keeps whatever
    // place the box already has.
    if (event->spontaneous()) return;
    // Over the main window; before that window exists, over the screen.
    QRect over;
    if (const QWidget* main = Form(FormId::Main))
        over = main->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        over = screen->availableGeometry();
    if (over.isValid()) move(over.center() - rect().center());
}

}  // namespace mv
