/*
 * Shows who plays in one league game. Each show the program makes, and each Update, starts a
 * request for the player list of the game in Game. The old rows are cleared while the request
 * runs, and StatusLine, tied to the request once in the constructor, says the wait over the empty
 * body. The answer is parsed into users_, which the owner-drawn grid reads each time it paints.
 * Hiding cancels the request and empties the list, so reopening for another game does not show the
 * old game's players.
 */
#include "ui/network/internet_game_info.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

#include "support/text/language_file.h"
#include "support/wire/league_address.h"
#include "support/wire/league_commands.h"
#include "ui/network/league_texts.h"
#include "ui/network/league_wait.h"
#include "ui/window_placement.h"
#include "widgets/language_texts.h"

namespace mv {

TInternetGameInfo::TInternetGameInfo(QWidget* parent) : TModalForm(parent) {
    setObjectName("InternetGameInfo");
    resize(320, 260);
    // Closing by the window frame gives the same result as the Close button.
    SetCloseResult(mrOk);
    PlayersGrid = new TMvDrawGrid(this);
    PlayersGrid->setObjectName("MvDrawGrid1");
    PlayersGrid->SetColCount(3);
    PlayersGrid->SetFixedCols(0);
    // There is one title row and at least one body row. SetUsers never lets the count drop below
    // two, so an empty list still shows a blank row under the titles.
    PlayersGrid->SetRowCount(2);
    PlayersGrid->SetFixedRows(1);
    PlayersGrid->SetDefaultRowHeight(18);
    const int widths[] = {40, 170, 80};
    for (int col = 0; col < 3; ++col) PlayersGrid->SetColWidths(col, widths[col]);
    PlayersGrid->SetOptions(PlayersGrid->Options() | goRowSelect);
    PlayersGrid->SetScrollBars(TScrollStyle::ssVertical);
    PlayersGrid->SetDefaultDrawing(false);
    // Default drawing is off, so every cell is painted by MvDrawGrid1DrawCell from users_; the
    // grid keeps no text of its own.
    PlayersGrid->OnDrawCell = [this](QObject*, int col, int row, const TRect& rect, TGridDrawState) {
        MvDrawGrid1DrawCell(col, row, rect);
    };
    ButUpdate = new QPushButton(this);
    ButUpdate->setObjectName("ButUpdate");
    connect(ButUpdate, &QPushButton::clicked, this, [this] { ButUpdateClick(); });
    ButClose = new QPushButton(this);
    ButClose->setObjectName("ButClose");
    connect(ButClose, &QPushButton::clicked, this, [this] { ButCloseClick(); });
    StatusLine = new QLabel(this);
    StatusLine->setObjectName("StatusLine");
    StatusLine->setWordWrap(true);
    StatusLine->setAlignment(Qt::AlignCenter);
    StatusLine->hide();
    // The status line is bound to request_ for the dialog's whole life, so every later Start and
    // Cancel is reflected there without further calls.
    ShowLeagueWaits(request_, *StatusLine);
}

void TInternetGameInfo::resizeEvent(QResizeEvent* event) {
    TModalForm::resizeEvent(event);
    const int w = width(), h = height();
    PlayersGrid->setGeometry(8, 8, w - 16, h - 50);
    // Both buttons stay in the bottom-right corner. At a width of 320, Close starts at x 212 and
    // ends 8 pixels from the edge, and Update starts at x 104, 8 pixels left of Close.
    ButUpdate->setGeometry(w - 216, h - 34, 100, 25);
    ButClose->setGeometry(w - 108, h - 34, 100, 25);
    // Below the list's title row, inside its frame.
    const int titleRow = PlayersGrid->RowHeights(0) + PlayersGrid->GridLineWidth() + 2;
    StatusLine->setGeometry(16, 8 + titleRow, w - 32, h - 58 - titleRow);
    PlayersGrid->InvalidateGrid();
}

void TInternetGameInfo::showEvent(QShowEvent* event) {
    TModalForm::showEvent(event);
    if (event->spontaneous()) return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect place = geometry();
        // Centred on the whole screen area, where the name box uses only the available area.
        place.moveCenter(screen->geometry().center());
        setGeometry(place);
    }
    FormShow();
}

void TInternetGameInfo::hideEvent(QHideEvent* event) {
    TModalForm::hideEvent(event);
    if (!event->spontaneous()) FormHide();
}

void TInternetGameInfo::FormShow() {
    setWindowTitle(LanguageText(3261, "Информация об игре"));
    ButUpdate->setText(LanguageText(3262, "Обновить"));
    ButClose->setText(LanguageText(3263, "Закрыть"));
    ApplyLanguageFont(this);
    // Every showing asks the league again for the game in Game, so the hall must set Game before
    // ShowModal.
    ButUpdateClick();
}

void TInternetGameInfo::FormHide() {
    request_.Cancel();
    SetUsers({});
    StatusLine->hide();
}

void TInternetGameInfo::ButUpdateClick() {
    // The wait is said over the list: the old rows go while the new ones come.
    if (request_.Start(LeagueURL, GameUserListRequest(Game),
                       [this](const std::string& answer) { UsersArrived(answer); }))
        SetUsers({});
}

void TInternetGameInfo::SetUsers(std::vector<TInternetUserUnit> users) {
    users_ = std::move(users);
    // The row count is the users plus the title row, never below two. Three users give 4 rows; no
    // users give 2.
    PlayersGrid->SetRowCount(std::max(2, static_cast<int>(users_.size()) + 1));
    PlayersGrid->InvalidateGrid();
}

void TInternetGameInfo::UsersArrived(const std::string& answer) {
    // The rows are replaced from the answer before any check, so an empty answer also leaves the
    // list empty.
    SetUsers(ParseUserRows(answer));
    // A league lists a game without players as "0": only a failure answers nothing.
    if (!answer.empty()) return;
    // Only an empty answer brings up the reason, which is worded from the request's outcome.
    StatusLine->setText(QString::fromStdString(NoAnswerText(request_.Outcome())));
    StatusLine->show();
}

void TInternetGameInfo::ButCloseClick() { SetModalResult(mrOk); }

void TInternetGameInfo::MvDrawGrid1DrawCell(int col, int row, const TRect& rect) {
    QPainter& canvas = *PlayersGrid->Canvas();
    canvas.save();
    canvas.fillRect(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top),
                    row == 0 ? palette().button() : palette().base());
    QFont font = PlayersGrid->font();
    font.setBold(row == 0);
    canvas.setFont(font);
    QString text;
    // The title of column 0 is left blank.
    if (row == 0) {
        if (col == 1) text = LanguageText(3162, "Name");
        if (col == 2) text = LanguageText(3163, "Рейтинг");
    } else if (row - 1 < static_cast<int>(users_.size())) {
        const TInternetUserUnit& user = users_[row - 1];
        const QString values[] = {QString::number(user.N), QString::fromStdString(user.Name),
                                  QString::number(user.Rating)};
        // The leading blank keeps the value off the cell's left grid line.
        text = " " + values[col];
    }
    PlayersGrid->DrawStr(rect, text, row == 0 ? TAlignment::taCenter : TAlignment::taLeftJustify);
    canvas.restore();
}

}  // namespace mv
