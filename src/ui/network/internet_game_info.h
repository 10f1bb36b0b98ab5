#pragma once
// The players of one listed league game with their ratings, fetched from the
// league in the background each time the dialog is shown or refreshed. The
// wait and a failed request's reason are said over the empty list.
#include <QLabel>
#include <QPushButton>
#include <vector>

#include "net/league_request.h"
#include "support/wire/league_rows.h"
#include "widgets/draw_grid.h"
#include "widgets/modal_form.h"

namespace mv {

class TInternetGameInfo : public TModalForm {
    Q_OBJECT
public:
    explicit TInternetGameInfo(QWidget* parent = nullptr);

    TMvDrawGrid* PlayersGrid;
    QPushButton* ButUpdate;
    QPushButton* ButClose;
    QLabel* StatusLine;  // over the list's body: the wait for the league, or why a failed request left it empty
    TGUID Game{};        // set by the hall before showing

    const std::vector<TInternetUserUnit>& Users() const { return users_; }
    bool Busy() const { return request_.Busy(); }

    void FormShow();
    void FormHide();
    void ButUpdateClick();
    void ButCloseClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void MvDrawGrid1DrawCell(int col, int row, const TRect& rect);
    void SetUsers(std::vector<TInternetUserUnit> users);
    void UsersArrived(const std::string& answer);

    std::vector<TInternetUserUnit> users_;
    TLeagueRequest request_;
};

}  // namespace mv
